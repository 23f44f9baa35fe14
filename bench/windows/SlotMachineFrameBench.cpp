// The slot machine open on the demo data with its nine reels spinning, its 32 bets placed
// and its coin counters rolling: one frame of the window manager's update (each reel's
// strip moved, the six button fades, the three counters). Goal: under 0.5 ms a frame;
// "goal_ratio" is the measured time over the goal (below 1 meets it).

#include "bench/BenchBrief.h"
#include "bench/windows/DemoWindowBenchScreen.h"
#include "bench/windows/GambleBenchBoards.h"
#include "game/ITask.h"
#include "game/MHDiceGameTask.h"
#include "windows/minihouse/SlotMachineWin.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr double kSlotMachineFrameGoalUs = 500.0;

void BM_SlotMachineFrame(benchmark::State& state) {
    DemoWindowBenchScreen kScreen("slot_machine_bench");
    NiPointer<ITask> spRoot = new ITask();
    ITask::SetRootTask(spRoot);
    MHDiceGameTask::Create(nullptr);
    SlotMachineWin* pkWin = SlotMachineWin::New(nullptr);
    if (!pkWin) {
        state.SkipWithError("no slot machine");
        MHDiceGameTask::Release();
        ITask::SetRootTask(nullptr);
        return;
    }
    kScreen.m_kMgr.Open(pkWin);
    BenchSlotMachineSpinning(*pkWin);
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
    state.counters["goal_ratio"] = each / kSlotMachineFrameGoalUs;
    MHDiceGameTask::Release();
    ITask::FinishTree(spRoot);
    ITask::SetRootTask(nullptr);
}
BENCHMARK(BM_SlotMachineFrame)->Iterations(BenchAmount(20000, 10));

} // namespace
