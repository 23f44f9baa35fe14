// The minimon's automatic item use window on the demo data with both lists full (twelve
// kinds each, in a bag of 96 items): one refresh of all 24 slots' counts from the bag, as
// the slots do every 0.1 s. Goal: under 20 us; "goal_ratio" is the measured time over the
// goal (below 1 meets it).

#include "bench/BenchBrief.h"
#include "bench/windows/DemoWindowBenchScreen.h"
#include "data/ItemContainer.h"
#include "data/ItemFactory.h"
#include "data/ItemInfoTab.h"
#include "data/ItemTables.h"
#include "windows/items/MinimonAutoItemUseWin.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

constexpr double kAutoUseCountsGoalUs = 20.0;
constexpr std::uint32_t kAutoUseBagItems = 96;

struct AutoUseBenchScreen : DemoWindowBenchScreen {
    AutoUseBenchScreen() : DemoWindowBenchScreen("autouse_bench") {
        ItemInfoTab::Load("ResSystem\\ItemInfo.zrn");
        BuildItemNameIndex();
        ItemViewInfoTab::Load("ResSystem\\ItemViewInfo.zrn");
        TextData3::Load("ResSystem\\TextData3.zrn");
        // Bag items of many kinds; the lists name 24 of them (ids 100-123 and their count).
        for (std::uint32_t i = 0; i < kAutoUseBagItems; ++i) {
            ItemContainer::Instance().StoreItem(
                9, NiPointer<Item>(ItemFactory::CreateById(static_cast<std::uint16_t>(100 + i % 39))), i);
        }
        m_pkWin = MinimonAutoItemUseWin::New(nullptr);
        if (!m_pkWin) {
            return;
        }
        m_kMgr.Open(m_pkWin);
        std::vector<std::uint8_t> kSaved(MinimonAutoItemUseWin::kSavedSize, 0);
        for (std::size_t i = 0; i < 24; ++i) {
            kSaved[2 + 2 * i] = static_cast<std::uint8_t>(100 + i);
        }
        m_pkWin->ApplySavedLists(kSaved.data());
    }
    ~AutoUseBenchScreen() { ItemContainer::Instance().ClearAll(); }

    MinimonAutoItemUseWin* m_pkWin = nullptr;
};

void BM_MinimonAutoUseCounts(benchmark::State& state) {
    AutoUseBenchScreen kScreen;
    if (!kScreen.m_pkWin) {
        state.SkipWithError("no automatic use window");
        return;
    }
    double totalUs = 0.0;
    float fTime = 0.0f;
    for (auto _ : state) {
        fTime += 0.1f;
        const auto start = std::chrono::steady_clock::now();
        kScreen.m_pkWin->RefreshCounts(fTime);
        totalUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    const double each = state.iterations() ? totalUs / static_cast<double>(state.iterations()) : 0.0;
    state.counters["us"] = each;
    state.counters["goal_ratio"] = each / kAutoUseCountsGoalUs;
}
BENCHMARK(BM_MinimonAutoUseCounts)->Iterations(BenchAmount(20000, 10));

} // namespace
