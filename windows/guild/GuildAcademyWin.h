#pragma once
// The guild academy page of the community windows ("Game\GuildAcademyWin.nif"): the own
// academy in three tabs. Tab 0 shows five information lines (master, members, values A, B
// and C) and the academy notice, tab 1 the members (sortable by five columns, with a
// member menu by the own guild grade on the right button), tab 2 the academy's history.
// Three buttons show on every tab (academy list, the master's member action, party
// invitation), the notice button on the information tab for the guild master. The window
// reads the academy task's model and the own guild's rights; it keeps no academy data.

#include "data/CharName.h"
#include "game/GuildWinViews.h"
#include "game/SocialWinViews.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class ColumnBut;
class GuildAcademyNoticeEditorWin;
class IDirectMessenger;
class PopupMenuWin;
class RkWinBut;
class RkWinText;
class SlideBar;
class SlideListWin;

class GuildAcademyWin : public RkWinFrame, public IGuildListView, public INameListView {
public:
    enum Command : std::int32_t {
        CMD_OWN_PAGE = 10,
        CMD_CLOSE = 11,
        CMD_NOTICE = 12,
        CMD_LIST = 13,
        CMD_MASTER_ACTION = 14,
        CMD_PARTY = 15,
        CMD_MEMBER_SCROLL = 18,
        CMD_NOTICE_SCROLL = 19,
        CMD_SORT_FIRST = 20,
        CMD_SORT_LEVEL = 22,
        CMD_SORT_LAST = 24,
        CMD_MEMBER_MENU = 25,
        CMD_MEMBER_CLICK = 26,
        CMD_FRIENDS = 27,
        CMD_GUILD = 28,
        CMD_WEDDING = 29,
        CMD_PARTY_MATCH = 30,
        CMD_MASTER = 31,
        CMD_HELP = 32,
        CMD_INFO_TAB = 33,
        CMD_MEMBER_TAB = 34,
        CMD_HISTORY_TAB = 35,
        CMD_HISTORY_SCROLL = 39,
    };
    // The member menu's entries.
    enum MenuCode : std::int32_t {
        MENU_WHISPER = 1006,
        MENU_ASK_41 = 1007,
        MENU_ASK_33 = 1008,
        MENU_ASK_138 = 1009,
        MENU_EXPEL = 1010,
    };
    static constexpr int kInfoLines = 5;
    static constexpr int kTabCount = 3;
    static constexpr std::uint32_t kPostText = 25;
    static constexpr std::uint32_t kPostPage = 40;
    static constexpr std::uint32_t kAcademyChanged = 71;
    static constexpr std::uint32_t kPopupChosen = 15;
    static constexpr std::uint32_t kMouseDown = 9;
    static constexpr std::uint32_t kRightMouseDown = 12;
    // A notice row holds at most this many bytes.
    static constexpr std::size_t kNoticeRowBytes = 255;

    GuildAcademyWin();
    ~GuildAcademyWin() override;

    static GuildAcademyWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // Asks for the history and shows the current tab again; no opening sound.
    void OnOpen() override;
    void Update(float fTime) override;
    void ProcessInput(bool& bTook) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;

    // The member list, and on the information tab the lines and the notice; the history.
    void Refresh() override;
    void ShowTab(std::int32_t iTab);
    std::int32_t GetTab() const { return m_iCurTab; }
    // A character deleted or renamed (45/13).
    void RemoveName(const CharName& kName) override;
    void RenameName(const CharName& kOld, const CharName& kNew) override;

    // The notice text broken into rows by `fit` (the bytes of the leading part that fit one
    // row, 0 when nothing fits): at line feeds and where a line is full; the rest, usually
    // empty, as the last row. Rows hold at most 255 bytes, cut on a character boundary.
    template <class Fit> static std::vector<std::string> WrapNotice(const std::string& kText, Fit fit);

    // The entries the member menu offers, by the own guild grade (0-4; -1 no guild).
    static std::vector<std::int32_t> MenuEntriesFor(std::int32_t iGuildGrade);
    // Value C in seconds as hours and minutes.
    static std::string PlayTimeText(std::uint32_t uiSeconds);

    SlideListWin* GetMemberList() const { return m_pkMemberList; }
    SlideListWin* GetNoticeList() const { return m_pkInfoList; }
    SlideListWin* GetHistoryList() const { return m_pkHistoryList; }
    RkWinText* GetInfoLine(int i) const { return i >= 0 && i < kInfoLines ? m_apkInfoLine[i] : nullptr; }
    RkWinBut* GetNoticeButton() const { return m_pkNoticeBtn; }
    PopupMenuWin* GetMemberMenu() const { return m_pkMemberMenu; }
    GuildAcademyNoticeEditorWin* GetNoticeEditor() const { return m_pkNoticeEditor; }
    bool IsLevelSortDescending() const { return m_bLevelSortDesc; }

private:
    void Register(RkWin* pkWin, std::int32_t iTab);
    void RebuildMemberList();
    void AddMemberRow(const std::uint8_t* pucRecord);
    void FillInfoLines();
    void FillNotice();
    void RebuildHistoryList();
    void SortMembers(std::int32_t iCommand);
    void OpenMemberMenu();
    void ChooseMenuEntry(std::int32_t iCode);
    // The selected member row's 109-byte record, or null.
    const std::uint8_t* SelectedMember() const;
    void Post(std::uint32_t uiId, void* pvData);
    void PostText(const char* pcText);
    void FollowBar(SlideListWin* pkList, SlideBar* pkBar);

    std::int32_t m_iSortColumn = 0;
    std::array<ColumnBut*, kTabCount> m_apkTab{};
    std::int32_t m_iCurTab = 0;
    std::map<RkWin*, std::int32_t> m_kTabOf;
    SlideListWin* m_pkMemberList = nullptr;
    SlideListWin* m_pkInfoList = nullptr;
    SlideBar* m_pkMemberBar = nullptr;
    SlideBar* m_pkInfoBar = nullptr;
    SlideListWin* m_pkHistoryList = nullptr;
    SlideBar* m_pkHistoryBar = nullptr;
    bool m_bLevelSortDesc = false;
    std::array<RkWinText*, kInfoLines> m_apkInfoLine{};
    GuildAcademyNoticeEditorWin* m_pkNoticeEditor = nullptr;
    RkWinBut* m_pkNoticeBtn = nullptr;
    PopupMenuWin* m_pkMemberMenu = nullptr;
    std::array<RkWinPtr, 5> m_aspMenuEntry;
    // The member records of the rows (a row's data is its index here).
    std::vector<const std::uint8_t*> m_kRowRecords;
    std::string m_kPostText;
    std::int32_t m_iPostPage = 0;
};

template <class Fit> std::vector<std::string> GuildAcademyWin::WrapNotice(const std::string& kText, Fit fit) {
    std::vector<std::string> rows;
    const auto addRow = [&rows](const std::string& piece) {
        // At most 255 bytes, and never half a double-byte character.
        std::size_t length = 0;
        while (length < piece.size()) {
            const std::size_t step = static_cast<std::uint8_t>(piece[length]) >= 0x81 ? 2 : 1;
            if (length + step > kNoticeRowBytes || length + step > piece.size()) {
                break;
            }
            length += step;
        }
        rows.push_back(piece.substr(0, length));
    };
    std::string rest = kText;
    for (;;) {
        const std::size_t fitting = rest.empty() ? 0 : fit(rest);
        if (fitting == 0) {
            break;
        }
        const std::size_t feed = rest.find('\n');
        const bool atFeed = feed <= fitting;
        const std::size_t length = std::min(atFeed ? feed : fitting, rest.size());
        addRow(rest.substr(0, length));
        rest.erase(0, std::min(rest.size(), atFeed ? length + 1 : length));
    }
    addRow(rest);
    return rows;
}
