#pragma once
// The guild war board: the upper list shows the wars of the own guild with their running
// countdown, kill totals and state; the lower list the guilds of the world, with a search
// box and a button that declares war on the chosen guild. Everything comes from the guild
// task's model; opening asks the world manager for both lists (29/36) at most once every
// five seconds, and the game redraws the lists on messages 50 and 51.

#include "game/GuildWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstdint>
#include <string>
#include <vector>

class EditWin;
class IDirectMessenger;
class SlideBar;
class SlideListWin;

class GuildWarStateWin : public RkWinFrame, public IGuildWarStateView {
public:
    enum Command : std::int32_t {
        CMD_WAR_SCROLL = 2,
        CMD_GUILD_SCROLL = 5,
        CMD_DECLARE = 8,
        CMD_WAR_SORT_FIRST = 9,
        CMD_WAR_SORT_LAST = 14,
        CMD_GUILD_SORT_FIRST = 15,
        CMD_GUILD_SORT_LAST = 19,
        CMD_HELP = 22,
        CMD_SEARCH = 23,
        CMD_REFRESH = 24,
    };
    static constexpr std::uint16_t kDepartment = 29;
    static constexpr std::uint16_t kRefreshRequest = 36;
    static constexpr std::uint16_t kDeclareRequest = 34;
    static constexpr std::size_t kGuildNameSize = 16;
    // Both lists are asked for again at most this often.
    static constexpr float kRefreshInterval = 5.0f;
    // The guild list's rows that fit without scrolling.
    static constexpr std::int32_t kGuildPageRows = 9;
    static constexpr std::uint32_t kPostText = 25;
    static constexpr std::uint32_t kNoTime = 0xFFFFFFFF;
    static constexpr std::int32_t kWarColumns = 6;
    static constexpr std::int32_t kGuildColumns = 5;

    GuildWarStateWin();
    ~GuildWarStateWin() override;

    static GuildWarStateWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void OnOpen() override;
    void OnClose() override;
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnEditNotify(std::int32_t a, std::intptr_t b) override;

    // Message 50 (0) or 51 (1).
    void RefreshList(std::int32_t iList) override;
    void RebuildWarList();
    void RebuildGuildList();

    // Whether opening may ask for the lists now (the clock is the guild task's).
    bool IsRefreshReady(float fNow) const;
    SlideListWin* GetWarList() const { return m_pWarList; }
    SlideListWin* GetGuildList() const { return m_pGuildList; }
    SlideBar* GetGuildBar() const { return m_pGuildSlideBar; }
    EditWin* GetSearchEdit() const { return m_pSearchEdit; }

    // The guilds whose names hold the text, case-folded, shown alone (the search box's
    // text goes through here).
    void SearchFor(const char* pcText);
    // The text case-folded for the search: the single-byte letters only, so that the
    // trail byte of a double-byte character is never changed.
    static std::string FoldForSearch(const std::string& kText);

private:
    // Both lists asked for again and emptied until they come, unless the last request was
    // less than five seconds ago (then a text says to wait and the lists stay).
    void RequestLists();
    void DeclareWar();
    void Search();
    void AddGuildRow(const std::uint8_t* pucEntry);
    void SortGuildList();
    void FinishGuildList(std::int32_t iRange);
    void ShowText(std::uint32_t uiText, int iTable);
    // The countdown of each war row, from its own war (the row keeps the declaring guild).
    bool UpdateCountdowns();

    SlideListWin* m_pWarList = nullptr;
    SlideBar* m_pWarSlideBar = nullptr;
    SlideListWin* m_pGuildList = nullptr;
    SlideBar* m_pGuildSlideBar = nullptr;
    std::int32_t m_iGuildScrollPos = 0;
    std::int32_t m_iWarSortColumn = 0;
    std::int32_t m_iGuildSortColumn = 0;
    EditWin* m_pSearchEdit = nullptr;
    bool m_bRefreshReady = true;
    float m_fRefreshTime = 0.0f;
    std::string m_kPostText;
};
