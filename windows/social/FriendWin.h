#pragma once
// The friend list window, the first of the community tab windows. Its list page shows up
// to 100 friends (name, class, level and mark, or map and last login in the more-info
// view), optionally only those online, sorted by a column; a right click on a friend opens
// a menu to invite, whisper or delete. Its finder page lists the characters the server
// proposes, each visible row with an add button that asks before the friend request goes
// out. Both pages show the friend points and the button that spends them. A row of tabs
// switches to the other community windows.
//
// The game framework keeps the lists (GameFrameWork::SocialLists: the friends and the
// proposed characters) from the department-21 messages and tells the window what changed.

#include "data/CharName.h"
#include "game/SocialWinViews.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>
#include <vector>

class ColumnBut;
class FriendList;
class FriendPointTipMsg;
class FriendRecord;
class IDirectMessenger;
class PopupMenuWin;
class RkWinBut;
class RkWinText;
class SlideBar;
class SlideListWin;

class FriendWin : public RkWinFrame, public IFriendView {
public:
    static constexpr const char* kLayoutFile = "Game\\FriendList.nif";
    enum Command : std::int32_t {
        CMD_FRIEND_TAB = 10,
        CMD_CLOSE = 11,
        CMD_ADD_FRIEND = 12,
        CMD_VIEW = 13,
        CMD_ONLINE_ONLY = 14,
        CMD_SCROLL = 16,
        CMD_SORT_NAME = 19,
        CMD_SORT_CLASS = 20,
        CMD_SORT_LEVEL = 21,
        CMD_SORT_MARK = 22,
        CMD_ROW_RIGHT = 23,
        CMD_ROW_LEFT = 24,
        CMD_GUILD_TAB = 25,
        CMD_ACADEMY_TAB = 29,
        CMD_ACCEPT = 30,
        CMD_HELP = 31,
        CMD_LIST_TAB = 32,
        CMD_FINDER_TAB = 33,
        CMD_USE_POINTS = 34,
        CMD_POINT_HELP = 35,
        CMD_ADD_CANDIDATE = 36,
        CMD_ADD_INVITEE = 37,
        CMD_INVITE_LEFT = 38,
        CMD_INVITE_RIGHT = 39,
        CMD_SORT_MAP = 40,
        CMD_SORT_LOGIN = 41,
    };
    // The popup entries' messages.
    enum PopupMessage : std::uint32_t { MSG_DELETE = 18, MSG_PARTY = 20, MSG_WHISPER = 21 };
    static constexpr std::uint32_t kAnswerMessage = 27;
    static constexpr std::int32_t kAddButtons = 27;
    static constexpr std::int32_t kColumns = 6;

    // Texts (TextData unless named 2 or 3).
    static constexpr std::uint32_t kTitleText = 0xE3504941;
    static constexpr std::uint32_t kOnlineText = 0x95F9F1F2;
    static constexpr std::uint32_t kNoDateText = 0xDA01413E;
    static constexpr std::uint32_t kOnlineOnlyText = 0x28344C40;
    static constexpr std::uint32_t kShowAllText = 0x708D957F;
    static constexpr std::uint32_t kViewTextA = 0xD8E95635;
    static constexpr std::uint32_t kViewTextB = 0x352A3F47;
    static constexpr std::uint32_t kAcceptOnText2 = 0x2D524575;
    static constexpr std::uint32_t kAcceptOnTip2 = 0x7AB19781;
    static constexpr std::uint32_t kAcceptOnMessage2 = 0x2C41241E;
    static constexpr std::uint32_t kAcceptOffText2 = 0x3552452F;
    static constexpr std::uint32_t kAcceptOffTip2 = 0x72B197C7;
    static constexpr std::uint32_t kAcceptOffMessage2 = 0xCAF12016;
    static constexpr std::uint32_t kPointsText3 = 0x9BE4C2CD;
    static constexpr std::uint32_t kAddCandidateQuestion3 = 0x60807D89;
    static constexpr std::uint32_t kUsePointsTip3 = 0xDAFD1A23;

    FriendWin();
    ~FriendWin() override;

    // Registered and built; null when the layout, the frame, "WinTitle", "FindPlane" or the
    // friend-point window is missing.
    static FriendWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void OnOpen() override;
    void OnBringToFront() override;
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;

    // The list page redrawn from the friend list (nothing on the finder page).
    void RebuildList() override;
    // The current list sorted by the column: the level as a number, the others as text.
    void SortBy(std::int32_t iColumn);
    void ToggleView();
    void ToggleOnlineOnly();
    // The accept flag flips, is kept in the friend/party list record and announced.
    void ToggleAcceptRequests();
    // The flag, after taking the friend/party list record's value (set at login).
    bool IsAcceptingRequests() override;
    void ShowListPage();
    void ShowFinderPage() override;
    // The finder page's rows rebuilt from the proposed characters (the friends among them
    // left out); the add buttons follow the visible rows.
    void RebuildFinder() override;
    // The points shown; the use button enabled when they reach the constant. Negative
    // points change nothing.
    void SetPoints(std::int32_t iPoints) override;
    // Asks whether to befriend the candidate of add button `iIndex` (the row `iIndex` plus
    // the scroll position).
    void ConfirmAddCandidate(std::int32_t iIndex);

    std::int32_t GetPage() const override { return m_iPage; }
    std::int32_t GetView() const { return m_iView; }
    std::int32_t GetSortColumn() const { return m_iSortColumn; }
    bool IsOnlineOnly() const { return m_bOnlineOnly; }
    std::int32_t GetFriendPoints() const { return m_iFriendPoints; }
    SlideListWin* GetFriendList() const { return m_pFriendListWin; }
    SlideListWin* GetFinderList() const { return m_pFinderListWin; }
    RkWinBut* GetUseButton() const { return m_pUseBut; }
    RkWinBut* GetAddButton(std::int32_t iIndex) const;
    RkWinText* GetPointText() const { return m_pPointText; }
    RkWinText* GetOnlineCaption() const { return m_pOnlineCaption; }
    RkWinText* GetAcceptCaption() const { return m_pAcceptCaption; }
    PopupMenuWin* GetListPopup() const { return m_pListPopup; }

private:
    bool CreateFinderControls(class UIUtil& kBuilder, NiSourceTexture* pkTheme);
    const FriendList* Friends() const;
    const FriendList* Candidates() const;
    // The name of the selected row of the list a popup or a confirmation refers to.
    bool SelectedName(CharName& kName) const;
    void ShowGroup(std::vector<RkWin*>& kGroup, bool bShow);
    void HideAddButtons();
    void AddFinderRow(std::int32_t iRow);
    void ApplyAcceptCaption();
    void HideOwnTooltip();

    std::int32_t m_iSortColumn = 0;
    bool m_bSortNumeric = false;
    SlideBar* m_pCurSlideBar = nullptr;
    SlideListWin* m_pCurList = nullptr;
    bool m_bOnlineOnly = false;
    RkWinText* m_pViewCaption = nullptr;
    std::int32_t m_iView = 0;
    RkWinText* m_pOnlineCaption = nullptr;
    PopupMenuWin* m_pListPopup = nullptr;
    RkWinBut* m_pAcceptBut = nullptr;
    RkWinText* m_pAcceptCaption = nullptr;
    bool m_bAcceptRequests = true;
    std::uint8_t m_iPopupSource = 0;
    std::int32_t m_iFriendPoints = 0;
    std::uint16_t m_usFriendUsePoint = 0;
    std::int32_t m_iPage = 0;
    ColumnBut* m_pListTab = nullptr;
    ColumnBut* m_pFinderTab = nullptr;
    RkWinBut* m_pUseBut = nullptr;
    RkWinBut* m_pNameTitleBut = nullptr;
    RkWinBut* m_pInviteAddBut = nullptr;
    std::array<RkWinBut*, kAddButtons> m_apAddBut{};
    RkWinText* m_pPointText = nullptr;
    RkWinText* m_pNameTitleCaption = nullptr;
    SlideBar* m_pFriendSlideBar = nullptr;
    SlideBar* m_pFinderSlideBar = nullptr;
    SlideListWin* m_pFriendListWin = nullptr;
    SlideListWin* m_pFinderListWin = nullptr;
    SlideListWin* m_pInviteListWin = nullptr;
    PopupMenuWin* m_pFinderPopup = nullptr;
    std::array<std::vector<RkWin*>, 3> m_akViewGroup;
    std::array<std::vector<RkWin*>, 2> m_akPageGroup;
    FriendPointTipMsg* m_pPointTipWin = nullptr;
};
