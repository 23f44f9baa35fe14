// The inventory open on the demo data with a full page of items, and its compensation
// side inventory shown instead of the bag: one frame of the window manager's update (the
// money line, the tabs, every slot icon re-reading its container slot). Goal: under
// 0.1 ms a frame each; "goal_ratio" is the measured time over the goal (below 1 meets it).

#include "bench/BenchBrief.h"
#include "bench/windows/BenchDemoScreen.h"
#include "data/ChargedEffectTable.h"
#include "data/ItemContainer.h"
#include "data/ItemFactory.h"
#include "data/ItemInfoTab.h"
#include "data/ItemTables.h"
#include "data/TextData.h"
#include "windows/items/InventoryWin.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

constexpr double kInventoryFrameGoalUs = 100.0;

struct InventoryBenchScreen : BenchDemoScreen {
    InventoryBenchScreen() : BenchDemoScreen("inventory_bench") {
        ItemInfoTab::Load("ResSystem\\ItemInfo.zrn");
        BuildItemNameIndex();
        ItemViewInfoTab::Load("ResSystem\\ItemViewInfo.zrn");
        ItemShopViewTable::Load("ResSystem\\ItemShopView.zrn");
        ChargedEffectTable::Load("ResSystem\\ChargedEffect.zrn");
        // A full first page and a full compensation page of potions and swords.
        for (std::uint32_t i = 0; i < InventoryWin::kPageSlots; ++i) {
            const std::uint16_t usId = i % 2 ? 211 : 143;
            ItemContainer::Instance().StoreItem(9, NiPointer<Item>(ItemFactory::CreateById(usId)), i);
            ItemContainer::Instance().StoreSecondArray(NiPointer<Item>(ItemFactory::CreateById(usId)), i);
        }
        m_pkWin = InventoryWin::New(nullptr);
        if (m_pkWin) {
            m_kMgr.Open(m_pkWin);
        }
    }
    ~InventoryBenchScreen() { ItemContainer::Instance().ClearAll(); }
    // The frames' mean in microseconds and its ratio to the goal.
    void Measure(benchmark::State& state) {
        double totalUs = 0.0;
        float fTime = 0.0f;
        for (auto _ : state) {
            fTime += 0.016f;
            const auto start = std::chrono::steady_clock::now();
            m_kMgr.Update(fTime);
            totalUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        }
        const double each = state.iterations() ? totalUs / static_cast<double>(state.iterations()) : 0.0;
        state.counters["us"] = each;
        state.counters["goal_ratio"] = each / kInventoryFrameGoalUs;
    }

    InventoryWin* m_pkWin = nullptr;
};

void BM_InventoryFrame(benchmark::State& state) {
    InventoryBenchScreen kScreen;
    if (!kScreen.m_pkWin) {
        state.SkipWithError("no inventory");
        return;
    }
    kScreen.m_pkWin->ShowPage(0);
    kScreen.Measure(state);
}
BENCHMARK(BM_InventoryFrame)->Iterations(BenchAmount(20000, 10));

void BM_CompensationInventoryFrame(benchmark::State& state) {
    InventoryBenchScreen kScreen;
    if (!kScreen.m_pkWin) {
        state.SkipWithError("no inventory");
        return;
    }
    kScreen.m_pkWin->ShowCompensationInventory();
    for (std::uint32_t i = 0; i < InventoryWin::kPageSlots; ++i) {
        kScreen.m_pkWin->SetItemAt(2, ItemContainer::Instance().GetBagItem(i), static_cast<std::int32_t>(i));
    }
    kScreen.Measure(state);
}
BENCHMARK(BM_CompensationInventoryFrame)->Iterations(BenchAmount(20000, 10));

} // namespace
