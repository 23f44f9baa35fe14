// A skill's damage for a sequence its caster does not have (9/82 with 100 entries), shown
// at once: goal 30 us a message, and after the first message no allocation ("allocs" is
// the count over the timed messages; 0 meets it). "goal_ratio" is the measured time over
// the goal (below 1 meets it).

#include "actors/ActorRecords.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "bench/BenchAllocations.h"
#include "bench/BenchBrief.h"
#include "game/GameFrameWork.h"
#include "game/GameMessageTable.h"
#include "platform/Log.h"
#include "tools/devserver/DevSight.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

// Times how long the message table takes to route one hand-built skill damage message against live
// characters. The message names handle 6000 as the caster and 6001 to 6010 as the targets, so the
// loop that creates the characters and the message builder must agree on those handles. Logging is
// silenced and one message is routed before the timed loop, which keeps log output and first-use
// allocations out of the counters.
constexpr double kSkillDamageGoalUs = 30.0;
constexpr int kSkillDamageEntries = 100;
constexpr std::uint16_t kSkillDamageCaster = 6000;
constexpr std::uint16_t kSkillDamageFirstTarget = 6001;

// Values go in low byte first. The head takes 5 bytes and an entry 14, so 100 entries make 1405
// bytes. The entry count has a single byte, which caps it at 255.
std::vector<std::uint8_t> SkillDamageMessage() {
    std::vector<std::uint8_t> body;
    const auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            body.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    };
    put(999, 2); // no such sequence
    put(kSkillDamageCaster, 2);
    put(kSkillDamageEntries, 1);
    for (int i = 0; i < kSkillDamageEntries; ++i) {
        // Ten targets share the hundred entries: entries 0, 10, 20 and so on name 6001, so a
        // target is hit ten times by one message.
        put(kSkillDamageFirstTarget + i % 10, 2);
        put(1, 1);
        put(0, 1);
        put(25, 4);
        put(900, 4);
        put(static_cast<std::uint32_t>(i), 2);
    }
    return body;
}

void BM_SkillDamageOfAnUnknownSequence(benchmark::State& state) {
    platform::SetLogSink([](platform::LogLevel, std::string_view) {});
    {
        auto manager = std::make_unique<CharacterManager>();
        manager->CreateMainChar();
        GameFrameWork game;
        // The bound is inclusive: index 0 is the caster and 1 to 10 are the targets.
        for (int i = 0; i <= 10; ++i) {
            std::vector<std::uint8_t> bytes = devserver::DevSight::PlayerRecord(i, 800, 800);
            const auto handle = static_cast<std::uint16_t>(kSkillDamageCaster + i);
            // The handle replaces the record's first two bytes, low byte first, before decoding:
            // 6000 is 0x1770 and becomes 0x70, 0x17.
            bytes[0] = static_cast<std::uint8_t>(handle);
            bytes[1] = static_cast<std::uint8_t>(handle >> 8);
            PlayerRecord record;
            record.Decode(bytes.data(), bytes.size());
            if (Char* actor = manager->CreatePlayerChar(record)) {
                actor->SetMaxHP(1000);
            }
        }
        const std::vector<std::uint8_t> message = SkillDamageMessage();
        const auto length = static_cast<std::int32_t>(message.size());
        GameMessageTable::Route(game, 9, 82, length, message.data(), -1); // warm-up
        std::size_t allocations = 0;
        double totalUs = 0.0;
        for (auto _ : state) {
            // Counting is switched on before the first clock reading and off after the second, so
            // the switching itself is not timed.
            bench::StartCountingAllocations();
            const auto start = std::chrono::steady_clock::now();
            GameMessageTable::Route(game, 9, 82, length, message.data(), -1);
            totalUs +=
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                    .count();
            allocations += bench::StopCountingAllocations();
        }
        const double each =
            state.iterations() ? totalUs / static_cast<double>(state.iterations()) : 0.0;
        state.counters["us"] = each;
        state.counters["goal_ratio"] = each / kSkillDamageGoalUs;
        state.counters["allocs"] = static_cast<double>(allocations);
        // Without this the manager would outlive the game, since locals are destroyed in reverse
        // order of declaration.
        manager.reset();
    }
    platform::SetLogSink(nullptr);
}
BENCHMARK(BM_SkillDamageOfAnUnknownSequence)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(BenchAmount(2000, 10));

} // namespace
