// Two hot paths of the kill and skill messages: the per-frame sweep of the death events
// with 200 queued (each keyed to an actor that is gone, so all of them run and go; goal
// 20 us a sweep), and 18/44 with 300 cool-time entries over the demo skills (goal 100 us
// a message). "goal_ratio" is the measured time over the goal (below 1 meets it).

#include "actors/CharacterManager.h"
#include "actors/ICharDeadEvent.h"
#include "actors/MainChar.h"
#include "bench/BenchBrief.h"
#include "data/DataServices.h"
#include "data/DataTableRegistry.h"
#include "data/LearnedSkills.h"
#include "data/SkillTables.h"
#include "game/GameFrameWork.h"
#include "game/GameMessageTable.h"
#include "platform/Log.h"
#include "platform/PathResolver.h"
#include "tests/support/TestTempFolder.h"
#include "tests/support/DemoDataCopy.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

// Both benchmarks hand prepared bytes to the game code and time only the call under test with
// their own steady clock. The summed microseconds go to DeadReport, which turns them into the
// counters; the time the benchmark library prints covers the whole loop body, so in the sweep it
// also holds the queueing. The framework, the manager and the other locals live in an inner block
// between the two SetLogSink calls, so whatever their destructors log is dropped too.
constexpr double kDeadSweepGoalUs = 20.0;
constexpr int kDeadEvents = 200;
constexpr double kCoolListGoalUs = 100.0;
constexpr int kCoolListEntries = 300;
constexpr std::uint16_t kDemoSkills[] = {1, 2, 3, 10, 11, 12, 13, 20, 21};

// Averages over the iterations and compares with the goal: 30,000 us over 2,000 sweeps is 15 us
// each, a ratio of 0.75 against 20. With no iterations it reports 0 and does not divide by zero.
void DeadReport(benchmark::State& state, double totalUs, double goalUs) {
    const double each = state.iterations() ? totalUs / static_cast<double>(state.iterations()) : 0.0;
    state.counters["us"] = each;
    state.counters["goal_ratio"] = each / goalUs;
}

void BM_DeadEventSweepOf200(benchmark::State& state) {
    platform::SetLogSink([](platform::LogLevel, std::string_view) {});
    {
        auto manager = std::make_unique<CharacterManager>();
        manager->CreateMainChar();
        GameFrameWork game;
        std::uint8_t body[CharDeadEvent_SomeoneLevelUp::kBodySize] = {};
        double totalUs = 0.0;
        for (auto _ : state) {
            // The sweep uses the events up, so each iteration queues a new set before the clock
            // starts. The low byte runs from 100 to 149, so four of the 200 events share each
            // handle.
            for (int i = 0; i < kDeadEvents; ++i) {
                // Keyed to handles no actor has.
                body[0] = body[2] = static_cast<std::uint8_t>(100 + i % 50);
                body[1] = body[3] = 0x30;
                CharDeadEvent_SomeoneLevelUp::Queue(&game, body, sizeof(body));
            }
            const auto start = std::chrono::steady_clock::now();
            ICharDeadEvent::ProcessQueue();
            totalUs +=
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        }
        DeadReport(state, totalUs, kDeadSweepGoalUs);
        ICharDeadEvent::ClearQueue();
        manager.reset();
    }
    platform::SetLogSink(nullptr);
}
BENCHMARK(BM_DeadEventSweepOf200)->Unit(benchmark::kMicrosecond)->Iterations(BenchAmount(2000, 10));

void BM_CoolTimeListOf300(benchmark::State& state) {
    platform::SetLogSink([](platform::LogLevel, std::string_view) {});
    {
        TestTempFolder folder{"cool_time_bench"};
        std::string error;
        WriteDemoDataCopy(folder.Path().string(), error);
        // The root has to point at the copied demo data, and older listings have to be dropped,
        // before LoadSkillTables looks for its files.
        platform::PathResolver::Instance().SetDataRoot(folder.Path().string());
        platform::PathResolver::Instance().ForgetListings();
        LoadSkillTables();
        auto manager = std::make_unique<CharacterManager>();
        manager->CreateMainChar();
        GameFrameWork game;
        // The count goes low byte first: 300 is 0x012C, sent as 0x2C, 0x01. With 8 bytes an entry
        // the message is 2,402 bytes long.
        std::vector<std::uint8_t> message = {static_cast<std::uint8_t>(kCoolListEntries),
                                             static_cast<std::uint8_t>(kCoolListEntries >> 8)};
        for (int i = 0; i < kCoolListEntries; ++i) {
            // Nine skills serve 300 entries, so each comes back 33 or 34 times with another time,
            // from 1,000 ms for the first entry to 12,063 ms for the last.
            const std::uint16_t skill = kDemoSkills[i % std::size(kDemoSkills)];
            const std::uint32_t ms = 1000u + 37u * static_cast<std::uint32_t>(i);
            message.insert(message.end(), {static_cast<std::uint8_t>(skill), static_cast<std::uint8_t>(skill >> 8), 0,
                                           0, static_cast<std::uint8_t>(ms), static_cast<std::uint8_t>(ms >> 8),
                                           static_cast<std::uint8_t>(ms >> 16), static_cast<std::uint8_t>(ms >> 24)});
        }
        const auto length = static_cast<std::int32_t>(message.size());
        GameMessageTable::Route(game, 18, 44, length, message.data(), -1); // warm-up
        double totalUs = 0.0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            GameMessageTable::Route(game, 18, 44, length, message.data(), -1);
            totalUs +=
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        }
        DeadReport(state, totalUs, kCoolListGoalUs);
        // The skill lists are cleared while the manager and the tables still exist. The temporary
        // folder was declared first, so it is destroyed last, after the tables are released.
        ClearSkillLists();
        manager.reset();
        ReleaseDataTables();
        platform::PathResolver::Instance().ForgetListings();
    }
    platform::SetLogSink(nullptr);
}
BENCHMARK(BM_CoolTimeListOf300)->Unit(benchmark::kMicrosecond)->Iterations(BenchAmount(2000, 10));

} // namespace
