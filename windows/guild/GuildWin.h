#pragma once
// The guild page of the community windows: the own guild in three tabs. Tab 0 shows seven
// information lines and the notice, tab 1 the members (sortable by five columns, with a
// popup of member commands by the own grade), tab 2 the guild's history. The window only
// reads the guild task's model and the member list; member commands start the guild
// request tasks, other buttons open other windows through the game framework.

#include "game/GuildWinViews.h"
#include "game/SocialWinViews.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class ColumnBut;
class GuildEmblemIcon;
class IDirectMessenger;
class RkFont;
class RkWinBut;
class RkWinText;
class SlideBar;
class SlideListWin;

class GuildWin : public RkWinFrame, public IGuildListView, public INameListView {
public:
    enum Command : std::int32_t {
        CMD_OWN_PAGE = 10,
        CMD_CLOSE = 11,
        CMD_WAR = 12,
        CMD_MENU = 14,
        CMD_MEMBER_SCROLL = 17,
        CMD_NOTICE_SCROLL = 18,
        CMD_SORT_FIRST = 19,
        CMD_SORT_LAST = 23,
        CMD_MEMBER_MENU = 24,
        CMD_MEMBER_CLICK = 25,
        CMD_NOTICE_EDIT = 26,
        CMD_FRIENDS = 27,
        CMD_PARTY_MATCH = 28,
        CMD_WEDDING = 29,
        CMD_MASTER = 30,
        CMD_ACADEMY = 31,
        CMD_HELP = 32,
        CMD_TOURNAMENT = 33,
        CMD_INFO_TAB = 34,
        CMD_MEMBER_TAB = 35,
        CMD_HISTORY_TAB = 36,
        CMD_HISTORY_SCROLL = 40,
        CMD_EMBLEM = 41,
    };
    // The emblem states the guild's emblem message gives the master: 0 an emblem, 1 one
    // waiting (dimmed), 3 one refused, 4 none yet (the start), 255 none, to be chosen.
    static constexpr std::uint8_t kEmblemStart = 4;
    static constexpr std::uint8_t kEmblemNone = 255;
    static constexpr std::uint16_t kEmblemRequest = 257;
    static constexpr int kInfoLines = 7;
    static constexpr int kTabCount = 3;
    // The messages the window posts to the game framework: a system text, another
    // community page, the guild war window.
    static constexpr std::uint32_t kPostText = 25;
    static constexpr std::uint32_t kPostPage = 40;
    static constexpr std::uint32_t kPostWarWin = 45;
    // The game-wide message that opens the guild menu (the guild task hears it).
    static constexpr std::int32_t kOpenGuildMenu = 42;
    // The popup's answer: the chosen entry's command.
    static constexpr std::uint32_t kPopupChosen = 15;
    static constexpr std::uint32_t kGuildChanged = 41;

    GuildWin();
    ~GuildWin() override;

    static GuildWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void OnOpen() override;
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;

    // Rebuilds what the current tab shows from the guild model.
    void Refresh() override;
    void ShowInfoTab() { ShowTab(0); }
    void ShowMemberTab() { ShowTab(1); }
    void ShowHistoryTab() { ShowTab(2); }
    std::int32_t GetTab() const { return m_iTab; }
    // A character renamed or deleted (45/13): the member's row follows.
    void RenameName(const CharName& kOld, const CharName& kNew) override;
    void RemoveName(const CharName& kName) override;

    // The own guild's emblem (29/266): its atlas and cell, and the state for the master.
    void SetGuildEmblem(std::uint8_t ucNumber, std::uint8_t ucFrame, std::uint8_t ucState);
    // The emblem forgotten and its controls hidden (the player left the guild).
    void ClearGuildEmblem();
    bool IsEmblemShown() const { return m_bEmblemShown; }
    bool IsEmblemDimmed() const { return m_bEmblemDimmed; }
    std::uint8_t GetEmblemState() const { return m_byEmblemState; }
    ColumnBut* GetEmblemButton() const { return m_pEmblemBut; }
    GuildEmblemIcon* GetEmblemIcon() const { return m_pEmblemIcon; }
    RkWin* GetNoticeEditor() const { return m_spNoticeEditor; }

    // The status lines (status line 2 from the guild storage message).
    void SetStatusLine(const char* pcText);
    void ClearStatusLines();

    // The member commands the popup offered for the selected row (empty when none opened).
    const std::vector<std::int32_t>& GetMenuCommands() const { return m_kMenuCommands; }
    SlideListWin* GetMemberList() const { return m_pMemberList; }
    SlideListWin* GetNoticeList() const { return m_pNoticeList; }
    SlideListWin* GetHistoryList() const { return m_pHistoryList; }
    RkWinText* GetInfoLine(int i) const { return m_apInfoLine[static_cast<std::size_t>(i)]; }
    RkWinBut* GetNoticeButton() const { return m_pNoticeBut; }
    // The notice text broken into rows that fit `iWidth` pixels of the font: at line
    // feeds and at the widest fitting prefix of whole characters.
    static std::vector<std::string> WrapNotice(const char* pcText, RkFont* pkFont, std::int32_t iWidth);

private:
    void ShowTab(std::int32_t iTab);
    void FillMemberList();
    void FillNotice();
    void FillInfoLines();
    void FillHistoryList();
    void OpenMemberMenu();
    void ChooseMemberCommand(std::int32_t iCommand);
    // The selected member row's record, or null.
    const std::uint8_t* SelectedMember() const;
    void Post(std::uint32_t uiId, void* pvData);
    void ScrollList(SlideListWin* pkList, SlideBar* pkBar);
    void Register(RkWin* pkWin, std::int32_t iTab);
    void CreateEmblemControls(NiNode* pkLayout, std::int32_t fx, std::int32_t fy);
    // Shows the stored emblem (on the information tab only), or the button that asks for
    // one where the guild has none.
    void ShowEmblem(bool bShow);
    // The master's view of the emblem's state: tooltips, dimming, the button.
    void ShowEmblemState(std::uint8_t ucState);
    void SetEmblemDimmed(bool bDimmed);
    // The master asks for the emblem picker (29/257) while the emblem may be changed.
    void OnEmblemCommand();
    // The tooltip a member sees over the emblem, or over the button without one.
    void ShowMemberEmblemTooltip();

    IDirectMessenger* m_pOwner = nullptr;
    std::int32_t m_iSortColumn = 0;
    std::int32_t m_iTab = 0;
    std::array<ColumnBut*, kTabCount> m_apTabBut{};
    std::map<RkWin*, std::int32_t> m_TabControls;
    SlideListWin* m_pMemberList = nullptr;
    SlideListWin* m_pNoticeList = nullptr;
    SlideListWin* m_pHistoryList = nullptr;
    SlideBar* m_pMemberBar = nullptr;
    SlideBar* m_pNoticeBar = nullptr;
    SlideBar* m_pHistoryBar = nullptr;
    std::array<RkWinText*, kInfoLines> m_apInfoLine{};
    RkWinText* m_pStatusLine1 = nullptr;
    RkWinText* m_pStatusLine2 = nullptr;
    RkWinBut* m_pNoticeBut = nullptr;
    RkWinPtr m_spNoticeEditor;
    ColumnBut* m_pEmblemBut = nullptr;
    GuildEmblemIcon* m_pEmblemIcon = nullptr;
    bool m_bEmblemShown = false;
    bool m_bEmblemDimmed = false;
    std::uint8_t m_byEmblemState = kEmblemStart;
    std::uint8_t m_byEmblemNo = 0xFF;
    std::uint8_t m_byEmblemFrame = 0xFF;
    std::vector<std::int32_t> m_kMenuCommands;
    // The records behind the member rows (row data indexes into it).
    std::vector<const std::uint8_t*> m_kRowRecords;
    std::string m_kPostText;
};
