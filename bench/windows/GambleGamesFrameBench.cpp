// The gamble games all alive on the demo data in one frame of the window manager's update:
// the mini-house dice board in its result phase (the dice shown, the winnings counting up,
// every kind marked, the light ring blinking), the gamble-house dice board when its class
// makes one (it joins the frame by itself; counter "gamble_board" 1), and the slot machine
// with its reels spinning, its lever pulled, 32 bets placed and its counters rolling.
// Goal: under 0.5 ms a frame; "goal_ratio" is the measured time over the goal (below 1
// meets it).

#include "bench/BenchBrief.h"
#include "bench/windows/DemoWindowBenchScreen.h"
#include "bench/windows/GambleBenchBoards.h"
#include "game/ITask.h"
#include "windows/minihouse/GambleDiceGameWin.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr double kGambleGamesFrameGoalUs = 500.0;

void BM_GambleGamesFrame(benchmark::State& state) {
    DemoWindowBenchScreen kScreen("gamble_games_bench");
    NiPointer<ITask> spRoot = new ITask();
    ITask::SetRootTask(spRoot);
    MHDiceGameTask::Create(nullptr);
    const auto finish = [&spRoot] {
        MHDiceGameTask::Release();
        ITask::FinishTree(spRoot);
        ITask::SetRootTask(nullptr);
    };
    MiniHouseDiceGameWin* pkHouseBoard = MiniHouseDiceGameWin::New(nullptr);
    SlotMachineWin* pkSlot = SlotMachineWin::New(nullptr);
    if (!pkHouseBoard || !pkSlot) {
        state.SkipWithError("no dice board or slot machine");
        finish();
        return;
    }
    kScreen.m_kMgr.Open(pkHouseBoard);
    BenchDiceBoardAtResult(*pkHouseBoard);
    // The gamble house's board, once its class makes one, is open and running beside them.
    GambleDiceGameWin* pkGambleBoard = GambleDiceGameWin::New(nullptr);
    if (pkGambleBoard) {
        kScreen.m_kMgr.Open(pkGambleBoard);
    }
    kScreen.m_kMgr.Open(pkSlot);
    BenchSlotMachineSpinning(*pkSlot);
    double totalUs = 0.0;
    float fTime = 0.0f;
    for (auto _ : state) {
        fTime += 0.016f;
        const auto start = std::chrono::steady_clock::now();
        kScreen.m_kMgr.Update(fTime);
        pkHouseBoard->UpdateResultLights(false, false, true);
        totalUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    const double each = state.iterations() ? totalUs / static_cast<double>(state.iterations()) : 0.0;
    state.counters["us"] = each;
    state.counters["goal_ratio"] = each / kGambleGamesFrameGoalUs;
    state.counters["gamble_board"] = pkGambleBoard ? 1.0 : 0.0;
    finish();
}
BENCHMARK(BM_GambleGamesFrame)->Iterations(BenchAmount(20000, 10));

} // namespace
