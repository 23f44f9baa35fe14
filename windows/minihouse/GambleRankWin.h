#pragma once
// The hall of fame of a gamble game ("Game\DiceGameHallOfFame.nif"), the twin base of the
// dice game's (mhDiceRankWin) and the slot machine's (GBSlotRankWin): two tabs, each a
// list of players and their scores in the server's order, ranked with equal scores sharing
// a rank. Outside a gamble-house game the dice window puts gold, silver and bronze medals
// on the first three ranks instead of their numbers.

#include "game/DiceGameWinViews.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ColumnBut;
class IDirectMessenger;
class RkWinSpr;
class RkWinText;
class SlideBar;
class SlideListWin;

// One row of a ranking list as the messages carry it: a name of 20 bytes (not always
// terminated) and an unsigned 32-bit score.
struct RankEntry {
    static constexpr std::size_t kSize = 24;
    static constexpr std::size_t kNameSize = 20;
    std::string m_kName;
    std::uint32_t m_uiScore = 0;
};

// A list's rows: rank texts, names and scores, and for the medals the 1-based index of the
// last row of ranks 1, 2 and 3 (0 when none).
struct RankRows {
    struct Row {
        std::string m_kRank;
        std::string m_kName;
        std::string m_kScore;
    };
    std::vector<Row> m_kRows;
    std::array<std::int32_t, 3> m_aiMedalRow{};
};

class GambleRankWin : public RkWinFrame, public IDiceRankView {
public:
    static constexpr const char* kLayoutFile = "Game\\DiceGameHallOfFame.nif";
    enum Command : std::int32_t { CMD_TAB1 = 0, CMD_TAB2 = 1, CMD_SCROLL = 2, CMD_CLOSE = 4, CMD_OK = 5 };
    static constexpr std::size_t kMedalCount = 20;
    static constexpr std::uint32_t kTitleText = 0x38956697; // second table
    static constexpr std::uint32_t kOkText = 0x4F5F499F;    // first table
    static constexpr std::uint32_t kTab2Text = 0x41382D9E;  // second table
    static constexpr std::uint32_t kHead1Text = 0x91B1F3ED; // first table
    static constexpr std::uint32_t kHead2Text = 0x1F4282A9; // first table
    static constexpr std::uint32_t kHead3Text = 0xF7402742; // second table
    static constexpr std::uint32_t kGambleDepartment = 47;

    // What the two windows do differently.
    struct Spec {
        const char* m_pcWindowName;
        std::uint32_t m_uiTab1Text;     // second table
        std::uint32_t m_uiHead3Tab1Text; // second table: the third head while tab 1 shows
        bool m_bMedals;
        std::array<std::uint16_t, 2> m_ausRequests; // gamble-house list requests of the tabs
        bool m_bRequestByte;                        // the requests carry one byte
    };

    explicit GambleRankWin(const Spec& kSpec) : m_kSpec(kSpec) {}
    ~GambleRankWin() override;
    bool Create(IDirectMessenger* pkOwner);

    // The rows of a list: equal scores share a rank and ranks count without gaps. In a
    // gamble-house game every rank reads "<rank>  "; outside it the medal window leaves
    // ranks 1 to 3 empty (the medal shows) and the other window leaves every rank empty.
    static RankRows BuildRows(const std::vector<RankEntry>& kEntries, bool bInRound, bool bMedals);
    // The tab's list replaced by the entries.
    void SetEntries(std::int32_t iTab, std::vector<RankEntry> kEntries);
    // Both lists replaced (the mini house's answer brings both at once) and the shown tab
    // refilled; the tab shown does not change.
    void SetAllEntries(const std::vector<DiceRankEntry>& kTab1, const std::vector<DiceRankEntry>& kTab2) override;
    // A message's row: the name cut at its 20 bytes or its first zero.
    static RankEntry FromMessage(const DiceRankEntry& kEntry);
    // A list of one tab arrived: the window comes up, shows that tab and its rows.
    void ShowList(std::int32_t iTab, std::vector<RankEntry> kEntries);
    void ShowTabList(std::int32_t iTab, const std::vector<DiceRankEntry>& kEntries) override;
    void ShowTab(std::int32_t iTab);
    void Refresh();

    std::int32_t GetCurrentTab() const { return m_iCurrentTab; }
    const std::vector<RankEntry>& GetEntries(std::int32_t iTab) const { return iTab == 2 ? m_kEntries2 : m_kEntries1; }
    const std::array<std::int32_t, 3>& GetMedalRows() const { return m_aiMedalRow; }
    SlideListWin* GetList() const { return m_pkList; }
    SlideBar* GetBar() const { return m_pkBar; }
    ColumnBut* GetTab(std::int32_t iTab) const { return iTab == 2 ? m_pkTab2 : m_pkTab1; }
    RkWinText* GetHead3() const { return m_pkHead3; }
    // The medal shown on a visible row: 0 none, 1 gold, 2 silver, 3 bronze.
    int GetShownMedal(std::size_t uiRowControl) const;

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void Update(float fTime) override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;

    // Every frame outside a gamble-house game: each visible row gets the medal of its rank.
    void PlaceMedals();

protected:
    // Whether a gamble-house game runs (the lists then come one tab at a time, by request).
    static bool IsInGambleRound();

private:
    Spec m_kSpec;
    ColumnBut* m_pkTab1 = nullptr;
    ColumnBut* m_pkTab2 = nullptr;
    SlideListWin* m_pkList = nullptr;
    SlideBar* m_pkBar = nullptr;
    RkWinText* m_pkHead3 = nullptr;
    std::int32_t m_iCurrentTab = 1;
    std::vector<RankEntry> m_kEntries1;
    std::vector<RankEntry> m_kEntries2;
    std::array<std::int32_t, 3> m_aiMedalRow{};
    std::array<std::array<RkWinSpr*, kMedalCount>, 3> m_apkMedals{};
    std::int32_t m_iSelectedRow = -1;
};
