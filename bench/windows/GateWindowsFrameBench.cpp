// Both gate windows open on the demo data: the gate channel question offering two maps
// and the town portal after its fade. One frame of the window manager's update (the gate
// window's range and navigator checks, the portal's fade and level checks). Goal: under
// 20 us a frame; "goal_ratio" is the measured time over the goal (below 1 meets it).

#include "bench/BenchBrief.h"
#include "bench/windows/BenchDemoScreen.h"
#include "data/AccountCharData.h"
#include "data/RowScanTables.h"
#include "data/TextData.h"
#include "data/WorldTables.h"
#include "windows/system/GateChannelWin.h"
#include "windows/system/MapLinkGateWin.h"
#include "world/FieldScene.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>

namespace {

constexpr double kGateFrameGoalUs = 20.0;

struct GateBenchScreen : BenchDemoScreen {
    GateBenchScreen() : BenchDemoScreen("gate_bench") {
        MapInfoTab::Load("ResSystem\\MapInfo.zrn");
        TownPortalInfoTable::Load("ResSystem\\TownPortal.zrn");
        FieldScene::Instance().SetMapName("Rou");
        AccountCharData::Instance().SetLevel(10);
        m_pkGate = GateChannelWin::New(nullptr);
        m_pkPortal = MapLinkGateWin::New(nullptr);
        if (m_pkGate) {
            std::uint8_t aucBody[GateRecord::kSize] = {1,    0, 0x10, 0x0E, 0,    0, 0x74,
                                                       0x0E, 0, 0,    0x58, 0x02, 2};
            std::memcpy(aucBody + 13, "Eld", 3);
            std::memcpy(aucBody + 25, "RouN", 4);
            m_pkGate->Open(aucBody, sizeof(aucBody));
        }
        if (m_pkPortal) {
            m_kMgr.Open(m_pkPortal);
            m_pkPortal->AdvanceFade(MapLinkGateWin::kFadeSeconds);
        }
    }
    ~GateBenchScreen() { FieldScene::Instance().SetMapName("nonMap"); }

    GateChannelWin* m_pkGate = nullptr;
    MapLinkGateWin* m_pkPortal = nullptr;
};

void BM_GateWindowsFrame(benchmark::State& state) {
    GateBenchScreen kScreen;
    if (!kScreen.m_pkGate || !kScreen.m_pkPortal) {
        state.SkipWithError("no gate windows");
        return;
    }
    double totalUs = 0.0;
    float fTime = 0.0f;
    for (auto _ : state) {
        fTime += 0.016f;
        const auto start = std::chrono::steady_clock::now();
        kScreen.m_kMgr.Update(fTime);
        totalUs +=
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count();
    }
    const double each =
        state.iterations() ? totalUs / static_cast<double>(state.iterations()) : 0.0;
    state.counters["us"] = each;
    state.counters["goal_ratio"] = each / kGateFrameGoalUs;
}
BENCHMARK(BM_GateWindowsFrame)->Iterations(BenchAmount(20000, 10));

} // namespace
