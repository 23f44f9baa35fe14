// The gamble games all alive on the demo data in one frame of the window manager's update:
// both dice boards, the mini house's and the gamble house's, in their result phase (the dice
// shown, the winnings counting up, every kind marked, the light rings blinking), and the slot
// machine with its reels spinning, its lever pulled, 32 bets placed and its counters rolling.
// The boards' winnings count up again and again (their target swaps every 256 frames), so
// no frame is one where everything has come to rest. Goal: under 0.5 ms a frame;
// "goal_ratio" is the measured time over the goal (below 1 meets it). What the frame held
// is counted after the run: "shown" the windows still shown (3), "spinning" the slot
// machine's cells still spinning (9).

#include "bench/BenchBrief.h"
#include "bench/windows/DemoWindowBenchScreen.h"
#include "bench/windows/GambleBenchBoards.h"
#include "game/ITask.h"
#include "windows/minihouse/GambleDiceGameWin.h"
#include "windows/minihouse/MiniHouseDiceGameWin.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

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
    GambleDiceGameWin* pkGambleBoard = GambleDiceGameWin::New(nullptr);
    SlotMachineWin* pkSlot = SlotMachineWin::New(nullptr);
    if (!pkHouseBoard || !pkGambleBoard || !pkSlot) {
        state.SkipWithError("no dice boards or slot machine");
        finish();
        return;
    }
    DiceGameWinBase* const apkBoards[] = {pkHouseBoard, pkGambleBoard};
    for (DiceGameWinBase* pkBoard : apkBoards) {
        kScreen.m_kMgr.Open(pkBoard);
        BenchDiceBoardAtResult(*pkBoard);
    }
    kScreen.m_kMgr.Open(pkSlot);
    BenchSlotMachineSpinning(*pkSlot);
    double totalUs = 0.0;
    float fTime = 0.0f;
    std::uint32_t uiFrame = 0;
    for (auto _ : state) {
        fTime += 0.016f;
        if ((++uiFrame & 255u) == 0) {
            for (DiceGameWinBase* pkBoard : apkBoards) {
                pkBoard->SetShownAmountTarget(pkBoard->GetShownAmount() == 0 ? 99999999 : 0);
            }
        }
        const auto start = std::chrono::steady_clock::now();
        kScreen.m_kMgr.Update(fTime);
        for (DiceGameWinBase* pkBoard : apkBoards) {
            pkBoard->UpdateResultLights(false, false, true);
        }
        totalUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    const double each = state.iterations() ? totalUs / static_cast<double>(state.iterations()) : 0.0;
    state.counters["us"] = each;
    state.counters["goal_ratio"] = each / kGambleGamesFrameGoalUs;
    state.counters["shown"] = static_cast<double>(pkHouseBoard->IsShown() + pkGambleBoard->IsShown() + pkSlot->IsShown());
    state.counters["spinning"] = BenchSpinningCells(*pkSlot);
    finish();
}
BENCHMARK(BM_GambleGamesFrame)->Iterations(BenchAmount(20000, 10));

} // namespace
