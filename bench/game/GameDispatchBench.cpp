// Time per server message on the game screen: the offer to a task tree of 20 tasks, then
// the department/command table to its row. The messages are synthetic: 10^6 of them spread
// over every routed row and a share of unrouted pairs, in a shuffled order. The handlers
// that are not built yet only log, so the log goes to a silent sink here.

#include "bench/BenchBrief.h"
#include "game/GameFrameWork.h"
#include "game/GameMessageTable.h"
#include "game/ITask.h"
#include "platform/Log.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

// Looks at every message as a feature task does and takes the departments of the dice game.
class GameDispatchBenchTask : public ITask {
public:
    using ITask::ITask;
    bool OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t,
                  const void*) override {
        m_uiSeen += static_cast<std::uint32_t>(iCommand);
        return iDepartment == 43 || iDepartment == 47;
    }
    std::uint32_t m_uiSeen = 0;
};

struct GameDispatchBenchMessage {
    std::uint16_t usDepartment;
    std::uint16_t usCommand;
};

std::vector<GameDispatchBenchMessage> MakeGameDispatchMessages(std::size_t uiCount) {
    std::vector<GameDispatchBenchMessage> kRouted;
    for (const GameMessageRow& kRow : GameMessageTable::Rows()) {
        kRouted.push_back({kRow.usDepartment, kRow.usCommand});
    }
    std::mt19937 kRandom(49);
    std::vector<GameDispatchBenchMessage> kMessages;
    kMessages.reserve(uiCount);
    for (std::size_t i = 0; i < uiCount; ++i) {
        if (i % 8 == 7) { // one in eight is not routed: dice departments and stray commands
            kMessages.push_back({static_cast<std::uint16_t>(i % 16 == 15 ? 43 : 2),
                                 static_cast<std::uint16_t>(kRandom() % 1024)});
        } else {
            kMessages.push_back(kRouted[i % kRouted.size()]);
        }
    }
    std::shuffle(kMessages.begin(), kMessages.end(), kRandom);
    return kMessages;
}

void BM_GameDispatchTwentyTasks(benchmark::State& kState) {
    const platform::LogSink kPrevious =
        platform::SetLogSink([](platform::LogLevel, std::string_view) {});
    NiPointer<ITask> spRoot = new ITask;
    ITask::SetRootTask(spRoot);
    // 20 tasks: ten under the root, each with one child.
    for (int i = 0; i < 10; ++i) {
        new GameDispatchBenchTask(new GameDispatchBenchTask(nullptr));
    }
    GameFrameWork kGame;
    const std::size_t uiCount = BenchAmount<std::size_t>(1000000, 10000);
    const std::vector<GameDispatchBenchMessage> kMessages = MakeGameDispatchMessages(uiCount);
    const std::uint8_t aucPayload[64] = {};
    for (auto _ : kState) {
        std::int64_t iTotal = 0;
        for (const GameDispatchBenchMessage& kMessage : kMessages) {
            iTotal += kGame.OnPacket(kMessage.usDepartment, kMessage.usCommand, sizeof(aucPayload),
                                     aucPayload);
        }
        benchmark::DoNotOptimize(iTotal);
    }
    const double dMessages = static_cast<double>(kState.iterations()) * uiCount;
    kState.SetItemsProcessed(static_cast<std::int64_t>(dMessages));
    kState.counters["ns_per_message"] = benchmark::Counter(
        dMessages * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    FinishAllTasks();
    ITask::SetRootTask(nullptr);
    platform::SetLogSink(kPrevious);
}
BENCHMARK(BM_GameDispatchTwentyTasks)->Unit(benchmark::kMillisecond);

} // namespace
