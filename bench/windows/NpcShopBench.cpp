// The NPC shops on the demo data: the skill trainer's table of 200 scrolls sorted into its
// lists (what 15/10 does before the window opens; goal under 100 us), and the special
// shop's general list of 200 entries shown from its last page (the list walked to the
// page and its slots filled; goal under 20 us a page). "goal_ratio" is the measured time
// over the goal (below 1 meets it).

#include "bench/BenchBrief.h"
#include "bench/windows/DemoWindowBenchScreen.h"
#include "data/ItemInfoTab.h"
#include "data/SkillTables.h"
#include "data/UseClassType.h"
#include "windows/items/NPCItemWin.h"
#include "windows/items/NpcShopLists.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace {

constexpr double kSkillTableGoalUs = 100.0;
constexpr double kLastPageGoalUs = 20.0;
constexpr std::size_t kShopBenchEntries = 200;

struct NpcShopBenchScreen : DemoWindowBenchScreen {
    NpcShopBenchScreen() : DemoWindowBenchScreen("npc_shop_bench") {
        TextData3::Load("ResSystem\\TextData3.zrn");
        ItemInfoTab::Load("ResSystem\\ItemInfo.zrn");
        ItemViewInfoTab::Load("ResSystem\\ItemViewInfo.zrn");
        LoadSkillTables();
        UseCalssTypeTable::Load("ResSystem\\UseClassTypeInfo.zrn");
    }
    ~NpcShopBenchScreen() { NpcShopLists::ReleaseNpcShopLists(); }
};

// 200 entries of 3 bytes: places 0, 1, 2 ... of the item, a new list every `every`.
std::vector<std::uint8_t> ShopBenchEntries(std::uint16_t usItem, std::size_t every) {
    std::vector<std::uint8_t> entries;
    for (std::size_t i = 0; i < kShopBenchEntries; ++i) {
        entries.insert(entries.end(), {static_cast<std::uint8_t>(i % every), static_cast<std::uint8_t>(usItem),
                                       static_cast<std::uint8_t>(usItem >> 8)});
    }
    return entries;
}

void BM_SkillShopTableOf200Scrolls(benchmark::State& state) {
    NpcShopBenchScreen kScreen;
    // Slash01's scroll: an active skill of the first class line.
    const std::vector<std::uint8_t> kEntries = ShopBenchEntries(280, kShopBenchEntries);
    double totalUs = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        NpcShopLists::FillSkillShopLists(kEntries.data(), kShopBenchEntries);
        totalUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    if (NpcShopLists::GetSkillShopList(0, true).GetCount() != kShopBenchEntries) {
        state.SkipWithError("the scrolls did not reach their list");
        return;
    }
    const double each = state.iterations() ? totalUs / static_cast<double>(state.iterations()) : 0.0;
    state.counters["us"] = each;
    state.counters["goal_ratio"] = each / kSkillTableGoalUs;
}
BENCHMARK(BM_SkillShopTableOf200Scrolls)->Iterations(BenchAmount(2000, 10));

void BM_SpecialShopLastPageOf200(benchmark::State& state) {
    NpcShopBenchScreen kScreen;
    NPCItemWin* pkWin = NPCItemWin::New(nullptr);
    if (!pkWin) {
        state.SkipWithError("no special shop window");
        return;
    }
    // The travel bread: general goods, one list of 200 places.
    const std::vector<std::uint8_t> kEntries = ShopBenchEntries(296, kShopBenchEntries);
    NpcShopLists::FillNpcGeneralList(kEntries.data(), kShopBenchEntries);
    pkWin->SetShopKind(0);
    for (int i = 0; i < 4; ++i) {
        pkWin->OnCommand(NPCItemWin::CMD_NEXT_PAGE, 0);
    }
    double totalUs = 0.0;
    for (auto _ : state) {
        // Back a page and forward again: two pages drawn, the last one of them.
        const auto start = std::chrono::steady_clock::now();
        pkWin->OnCommand(NPCItemWin::CMD_PREV_PAGE, 0);
        pkWin->OnCommand(NPCItemWin::CMD_NEXT_PAGE, 0);
        totalUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    if (pkWin->GetPage() != 4) {
        state.SkipWithError("not on the last page");
        return;
    }
    const double each = state.iterations() ? totalUs / (2.0 * static_cast<double>(state.iterations())) : 0.0;
    state.counters["us"] = each;
    state.counters["goal_ratio"] = each / kLastPageGoalUs;
}
BENCHMARK(BM_SpecialShopLastPageOf200)->Iterations(BenchAmount(2000, 10));

} // namespace
