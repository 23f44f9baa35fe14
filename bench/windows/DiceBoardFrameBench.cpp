// The mini-house dice board on the demo data in its result phase: the dice shown, the
// winnings counting up, every kind marked (a third won and blinking, the rest fading or
// frozen) and the light ring blinking: one frame of the window manager's update plus the
// ring's step. Goal: under 0.3 ms a frame; "goal_ratio" is the measured time over the goal
// (below 1 meets it).

#include "bench/BenchBrief.h"
#include "bench/windows/DemoWindowBenchScreen.h"
#include "bench/windows/GambleBenchBoards.h"
#include "game/MHDiceGameTask.h"
#include "windows/minihouse/MiniHouseDiceGameWin.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr double kDiceBoardFrameGoalUs = 300.0;

void BM_DiceBoardResultFrame(benchmark::State& state) {
    DemoWindowBenchScreen kScreen("dice_board_bench");
    MiniHouseDiceGameWin* pkBoard = MiniHouseDiceGameWin::New(nullptr);
    if (!pkBoard) {
        state.SkipWithError("no dice board");
        return;
    }
    kScreen.m_kMgr.Open(pkBoard);
    BenchDiceBoardAtResult(*pkBoard);
    double totalUs = 0.0;
    float fTime = 0.0f;
    for (auto _ : state) {
        fTime += 0.016f;
        const auto start = std::chrono::steady_clock::now();
        kScreen.m_kMgr.Update(fTime);
        pkBoard->UpdateResultLights(false, false, true);
        totalUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    const double each = state.iterations() ? totalUs / static_cast<double>(state.iterations()) : 0.0;
    state.counters["us"] = each;
    state.counters["goal_ratio"] = each / kDiceBoardFrameGoalUs;
}
BENCHMARK(BM_DiceBoardResultFrame)->Iterations(BenchAmount(20000, 10));

} // namespace
