#pragma once
// The holy promise window, a community tab window: the player's master (the upper list,
// at most one) and disciples (the lower list, up to 20) with their online state, level
// and last login. The player asks someone to become a partner (through the holy-promise
// request window), whispers to a partner, or ends a bond (after a confirmation while the
// partner was seen in the last five days), and answers other players' requests.
//
// The game framework keeps the list (GameFrameWork::SocialLists) from the department-37
// messages and tells the window to redraw; it hands the window each request with the
// number of the box that asks the player about it.

#include "data/CharName.h"
#include "game/SocialWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstdint>
#include <map>

class HolyPromiseList;
class IDirectMessenger;
class PopupMenuWin;
class SlideBar;
class SlideListWin;

class HolyPromiseWin : public RkWinFrame, public IHolyPromiseView {
public:
    static constexpr const char* kLayoutFile = "Game\\HolyPromis.nif";
    enum Command : std::int32_t {
        CMD_DISCIPLE_LEFT = 0,
        CMD_DISCIPLE_RIGHT = 1,
        CMD_MASTER_LEFT = 2,
        CMD_MASTER_RIGHT = 3,
        CMD_CLOSE = 4,
        CMD_SORT_FIRST = 5,
        CMD_SORT_LAST = 8,
        CMD_SCROLL = 9,
        CMD_FRIEND_TAB = 10,
        CMD_PARTY_MATCH_TAB = 14,
        CMD_OWN_TAB = 15,
        CMD_ASK = 16,
        CMD_WHISPER = 17,
        CMD_END = 18,
        CMD_HELP = 19,
    };
    enum PopupMessage : std::uint32_t { MSG_WHISPER = 69, MSG_END = 70 };
    static constexpr std::uint32_t kAnswerMessage = 27;
    // The answer of a request box (a: its number, b: 0 yes, 1 no).
    static constexpr std::int32_t kRequestAnswerEvent = 37;
    static constexpr std::uint32_t kOnlineText = 0x95F9F1F2;
    static constexpr std::uint32_t kOfflineText = 0xF6FF3844;
    static constexpr std::uint32_t kNoDateText = 0xDA01413E;
    static constexpr std::uint32_t kLeaveQuestion = 0x9DF3B9E1;
    static constexpr std::uint32_t kRemoveQuestion = 0x8FC3BDED;

    struct Request {
        std::uint32_t m_uiNumber = 0;
        CharName m_kRequester{};
        CharName m_kTarget{};
    };

    // Registered and built; null when the layout, "Frame" or "WinTitle" is missing.
    static HolyPromiseWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void OnBringToFront() override;
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;
    void OnEvent(std::int32_t iKind, std::int32_t a, std::intptr_t b) override;

    // Both lists redrawn from the framework's list; the disciples sorted by the column.
    void RebuildLists() override;
    void SortBy(std::int32_t iColumn);
    void WhisperSelected();
    void EndSelected();
    // A request of `kRequester` to `kTarget`, answered by the box numbered `uiNumber`.
    void AddRequest(const CharName& kRequester, const CharName& kTarget, std::uint32_t uiNumber) override;
    void ClearRequests();
    // 37/5 for the request of the box (yes or no); a number without a request sends
    // nothing.
    void AnswerRequest(std::uint32_t uiNumber, bool bYes);

    SlideListWin* GetMasterList() const { return m_pMasterListWin; }
    SlideListWin* GetDiscipleList() const { return m_pDiscipleListWin; }
    bool IsLeavePending() const { return m_bLeavePending; }
    bool IsRemovalPending() const { return m_bRemovalPending; }
    std::size_t GetRequestCount() const { return m_kRequests.size(); }

private:
    const HolyPromiseList* Model() const;
    // The record of the selected row of the list last clicked; null when none.
    bool SelectedPartner(CharName& kName, std::uint32_t& uiStamp, bool& bMaster) const;

    SlideListWin* m_pMasterListWin = nullptr;
    SlideListWin* m_pDiscipleListWin = nullptr;
    SlideBar* m_pSlideBar = nullptr;
    PopupMenuWin* m_pPopup = nullptr;
    CharName m_kLastRequester{};
    CharName m_kLastRequestTarget{};
    CharName m_kPendingRemoval{};
    std::uint8_t m_iSelectedList = 0;
    bool m_bLeavePending = false;
    bool m_bRemovalPending = false;
    std::int32_t m_iSortColumn = 0;
    bool m_bSortNumeric = false;
    std::map<std::uint32_t, Request> m_kRequests;
};
