#pragma once
// The guild list ("Game\GuildList.nif"): every guild of the world with its master, kind
// and two numbers, in six columns. The headers sort (the first click of the run
// descending, the next ascending), a search by guild or master name filters the rows and
// marks the first match, and "show all" lists everything again. The guild list task
// keeps the entries and hands them over; the window shows them and sorts and searches
// them.

#include "ui/RkWinFrame.h"
#include "windows/guild/GuildListEntries.h"

#include <cstdint>
#include <string>
#include <vector>

class EditWin;
class IDirectMessenger;
class PopupMenuWin;
class RkWinText;
class SlideBar;
class SlideListWin;

class GuildListWin : public RkWinFrame {
public:
    enum Command : std::int32_t {
        CMD_SCROLL = 13,
        CMD_SORT_NUMBER = 14,
        CMD_SORT_GUILD = 15,
        CMD_SORT_MASTER = 16,
        CMD_SORT_KIND = 17,
        CMD_SORT_NUMBER_A = 18,
        CMD_SORT_NUMBER_B = 19,
        CMD_SEARCH_KIND = 20,
        CMD_SEARCH = 21,
        CMD_SHOW_ALL = 22,
        CMD_HELP = 25,
    };
    // The search-kind menu's entries (message 15 tags).
    static constexpr std::int32_t kMenuGuildName = 74;
    static constexpr std::int32_t kMenuMasterName = 75;
    static constexpr std::uint32_t kTitleText2 = 0x2C5335A1;
    static constexpr std::uint32_t kCountText2 = 0x3B544247;
    static constexpr std::uint32_t kGuildNameText2 = 0xD90AE9EE;
    static constexpr std::uint32_t kMasterNameText2 = 0xE012F32C;
    static constexpr std::uint32_t kShowAllText2 = 0x4A8E7A8A;
    // The kind cell: 0 and 1 have texts (TextData), other kinds leave it empty.
    static constexpr std::uint32_t kKindTexts[2] = {0x3E3D34A2, 0x3E486D96};
    static constexpr std::size_t kColumnCount = 6;

    ~GuildListWin() override;

    // Registered and built; null without the layout, interface texture 4 or "WinTitle".
    static GuildListWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The entries the window sorts and searches (the task's; not owned).
    void SetEntries(GuildListEntries* pkEntries) { m_pkEntries = pkEntries; }
    GuildListEntries* GetEntries() const { return m_pkEntries; }
    // The rows listed (the count text follows them).
    void ShowRows(const std::vector<GuildListEntries::Row>& kRows);
    // A transfer's total number of guilds (0 leaves the count text).
    void ShowTotal(std::uint32_t uiTotal);
    // The rows again from the entries: unfiltered (none while a search is in force) or
    // filtered by the search.
    void Rebuild(bool bFilter);
    // The search text of the edit box; nothing without one.
    void Search();
    // The search dropped and every entry listed by guild name, descending.
    void ShowAll();

    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;
    void OnEditNotify(std::int32_t a, std::intptr_t b) override;
    // The next transfer gets the default order once more; the search kind goes back to the
    // guild name and the search text is emptied. The entries stay.
    void OnClose() override;

    SlideListWin* GetList() const { return m_pList; }
    EditWin* GetSearchEdit() const { return m_pSearchEdit; }
    const char* GetCountText() const;
    const char* GetSearchKindText() const;
    std::int32_t GetShownCount() const { return m_iShownCount; }
    // The text of a kind cell.
    static const char* KindText(std::int32_t iKind);

private:
    void SetSearchKind(std::int32_t iKind);
    void ShowCount(std::uint32_t uiCount);
    void ScrollToTop();

    GuildListEntries* m_pkEntries = nullptr;
    SlideListWin* m_pList = nullptr;
    SlideBar* m_pSlideBar = nullptr;
    NiPointer<PopupMenuWin> m_spSearchKindMenu;
    RkWinText* m_pCountText = nullptr;
    RkWinText* m_pSearchKindText = nullptr;
    EditWin* m_pSearchEdit = nullptr;
    std::int32_t m_iShownCount = 0;
};
