#pragma once
// The guild tournament's battle boards. GTStatusMiniWin ("Game\GuildTBattleStatusMin.nif")
// holds the two guilds' names, scores and third counts; GTStatusWin
// ("Game\GuildTBattleStatus.nif") the same header and every fighter in seven sortable
// columns, filtered by three tabs (all, own guild, the other guild). The guild task feeds
// both from the status message (29/221); a button on each switches to the other.

#include "ui/RkWinFrame.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class IDirectMessenger;
class RkWinAbbreviateText;
class RkWinText;
class SlideBar;
class SlideListWin;

// The side a guild's header takes and its colour: the own guild (or, watching, the match's
// first guild) on the left; the match's first guild red, any other blue.
struct GTStatusSide {
    bool m_bShown = false;
    bool m_bLeft = false;
    bool m_bRed = false;
};
GTStatusSide ChooseGTStatusSide(std::uint32_t uiGuild);

class GTStatusMiniWin : public RkWinFrame {
public:
    enum Command : std::int32_t { CMD_MAXIMISE = 0, CMD_HELP = 1 };
    // The status message's head: mode (0), guild (1), score (5), third count (9).
    static constexpr std::size_t kHeadSize = 13;

    static GTStatusMiniWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    void Clear();
    // The header of the message's guild on its side.
    void UpdateGuild(const std::uint8_t* pucBody, std::size_t uiLength);
    void Reset() {}
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void Update(float) override {}

    // 0 the left side, 1 the right: name, score, count.
    const char* GetName(int iSide) const;
    const char* GetScore(int iSide) const;
    const char* GetCount(int iSide) const;

private:
    std::array<RkWinAbbreviateText*, 2> m_pGuildNames{};
    std::array<RkWinText*, 2> m_pScores{};
    std::array<RkWinText*, 2> m_pCounts{};
};

struct GTMemberStatus {
    static constexpr std::size_t kWireSize = 44;
    static constexpr std::size_t kNameSize = 20;
    std::string m_strName;
    std::int32_t m_iValue1 = 0;
    std::int32_t m_iValue2 = 0;
    std::int32_t m_iValue3 = 0;
    std::int32_t m_iValue4 = 0;
    std::int32_t m_iGrade = 0;
    std::int32_t m_iValue5 = 0;
    std::uint32_t m_iGuild = 0;
    static GTMemberStatus FromWire(const std::uint8_t* pucRecord, std::uint32_t uiGuild);
};

class GTStatusWin : public RkWinFrame {
public:
    enum Command : std::int32_t {
        CMD_TAB_ALL = 0,
        CMD_TAB_OWN = 1,
        CMD_TAB_OTHER = 2,
        CMD_SCROLL = 3,
        CMD_SORT_FIRST = 4, // to 10, one per column
        CMD_MINIMISE = 11,
        CMD_HELP = 12,
    };
    static constexpr std::size_t kColumnCount = 7;

    ~GTStatusWin() override;
    static GTStatusWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void ClearMembers();
    // A fighter of the guild: a known name is replaced in place, a new one appended; after
    // a reset the first one sorts the list by the first value, descending.
    bool AddMember(const std::uint8_t* pucRecord, std::uint32_t uiGuild);
    // The fighters of one message (44-byte records, one after another) as AddMember takes
    // them one by one, the rows shown once at the end.
    void AddMembers(const std::uint8_t* pucRecords, std::size_t uiCount, std::uint32_t uiGuild);
    void SetGuildScore(std::uint32_t uiGuild, std::uint32_t uiScore);
    void ResetDefaultOrder() { m_bSorted = false; }
    void ShowRows();

    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    const std::vector<GTMemberStatus>& GetMembers() const { return m_vecMembers; }
    std::int32_t GetTab() const { return m_iTab; }
    SlideListWin* GetList() const { return m_pList; }
    const char* GetName(int iSide) const;
    const char* GetScore(int iSide) const;
    // The shown rows' names, in order, and a row's colour (r, g, b).
    std::vector<std::string> GetRowNames() const;
    std::array<std::int32_t, 3> GetRowColour(std::size_t uiRow) const;
    // Forgets the column toggles of the run (tests; the game never resets them).
    static void ResetToggles();

private:
    using Order = std::function<bool(const GTMemberStatus&, const GTMemberStatus&)>;
    void SelectTab(std::int32_t iTab);
    void AddRow(const GTMemberStatus& kMember, bool bOwnRow);

    std::array<RkWinText*, 3> m_pTabTexts{};
    SlideListWin* m_pList = nullptr;
    SlideBar* m_pSlideBar = nullptr;
    std::array<RkWinText*, 2> m_pGuildNames{};
    std::array<RkWinText*, 2> m_pScores{};
    std::vector<GTMemberStatus> m_vecMembers;
    std::int32_t m_iTab = 0;
    Order m_fnSort;
    bool m_bSorted = false;
    std::vector<std::array<std::int32_t, 3>> m_kRowColours;
};
