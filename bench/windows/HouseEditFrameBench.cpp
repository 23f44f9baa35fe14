// The mini house's edit page open on the demo data with all four stores full (392 pieces,
// the first store's first page on show, every other piece standing in the room): one frame
// of the window manager's update (the tab look, the web view's place and every one of the
// 392 icons re-reading its store slot). Goal: under 0.2 ms a frame; "goal_ratio" is the
// measured time over the goal (below 1 meets it).

#include "bench/BenchBrief.h"
#include "bench/windows/DemoWindowBenchScreen.h"
#include "data/ItemContainer.h"
#include "data/ItemFactory.h"
#include "data/ItemInfoTab.h"
#include "windows/minihouse/mhEditRoomWin.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr double kHouseEditFrameGoalUs = 200.0;

void BM_HouseEditFrame(benchmark::State& state) {
    DemoWindowBenchScreen kScreen("house_edit_bench");
    ItemInfoTab::Load("ResSystem\\ItemInfo.zrn");
    ItemViewInfoTab::Load("ResSystem\\ItemViewInfo.zrn");
    ItemContainer& items = ItemContainer::Instance();
    for (const std::int32_t iKind : mhEditRoomWin::kStoreKinds) {
        for (std::int32_t i = 0; i < mhEditRoomWin::kStoreSlots; ++i) {
            NiPointer<Item> spPiece = ItemFactory::CreateById(i % 2 ? 320 : 321);
            if (spPiece) {
                spPiece->GetRecord().m_aucBytes[2] = static_cast<std::uint8_t>(i % 2);
            }
            items.StoreFurniture(static_cast<std::uint8_t>(iKind), static_cast<std::uint32_t>(i), spPiece);
        }
    }
    mhEditRoomWin* pkWin = mhEditRoomWin::New(nullptr);
    if (!pkWin) {
        state.SkipWithError("no edit page");
        items.ClearAll();
        return;
    }
    kScreen.m_kMgr.Open(pkWin);
    pkWin->ShowInventory(true);
    pkWin->SelectStore(3, 0);
    double totalUs = 0.0;
    float fTime = 0.0f;
    for (auto _ : state) {
        fTime += 0.016f;
        const auto start = std::chrono::steady_clock::now();
        kScreen.m_kMgr.Update(fTime);
        totalUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    const double each = state.iterations() ? totalUs / static_cast<double>(state.iterations()) : 0.0;
    state.counters["us"] = each;
    state.counters["goal_ratio"] = each / kHouseEditFrameGoalUs;
    items.ClearAll();
}
BENCHMARK(BM_HouseEditFrame)->Iterations(BenchAmount(20000, 10));

} // namespace
