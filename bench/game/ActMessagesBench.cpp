// The walks of a crowd: 200 other players each sending a walk 8/24 in one frame, handled by
// the game framework with the character manager on flat ground (speeds scaled, ground
// heights found, moves started). Goal: 1 ms for the 200; "goal_ratio" is the measured
// time over the goal (below 1 meets it).

#include "actors/ActorRecords.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "bench/BenchBrief.h"
#include "game/GameFrameWork.h"
#include "game/GameMessageTable.h"
#include "platform/Log.h"
#include "tests/support/GridTerrain.h"
#include "tests/support/TestDataRoot.h"
#include "tools/devserver/DevSight.h"
#include "world/FieldScene.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr double kCrowdWalkGoalMs = 1.0;
constexpr int kCrowdWalkers = 200;
// The crowd takes the handles 5000 to 5199, one for each walker.
constexpr std::uint16_t kFirstCrowdHandle = 5000;

// Packs a walk as 20 bytes, low byte first: the handle (2), the start x and y (4 each), the target
// x and y (4 each) and a last value of 60 (2). Handle 5000 is 0x1388 and goes out as 88 13. The y
// runs from 800 to 900 in each walk.
std::vector<std::uint8_t> CrowdWalk(std::uint16_t handle, std::uint32_t fromX, std::uint32_t toX) {
    std::vector<std::uint8_t> body;
    const auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            body.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    };
    put(handle, 2);
    put(fromX, 4);
    put(800, 4);
    put(toX, 4);
    put(900, 4);
    put(60, 2);
    return body;
}

// Sets up flat ground, a main character and 200 players, then routes one prepared walk per player
// in each pass. Records and message bodies are built before the loop, so only the handling is
// timed.
void BM_ActCrowdWalksInOneFrame(benchmark::State& state) {
    // Drops log lines, so that writing them does not count towards the handling time.
    platform::SetLogSink([](platform::LogLevel, std::string_view) {});
    TestDataRoot data("act_bench");
    RkWdTerrain::CRkTerrain ground;
    if (!LoadGridTerrain(ground, data, 17, 17, 100.0f, 100.0f, std::vector<float>(17 * 17, 0.0f))) {
        state.SkipWithError("no ground");
        return;
    }
    FieldScene::Instance().SetTerrain(&ground);
    {
        // The manager and the framework live in this inner block so that they are gone before the
        // terrain is detached below.
        auto manager = std::make_unique<CharacterManager>();
        manager->CreateMainChar();
        GameFrameWork game;
        for (int i = 0; i < kCrowdWalkers; ++i) {
            // Only 50 different records are asked for, so the handle and one letter are patched in
            // to tell the copies apart. For i = 123 that is record 23 with handle 5123 (bytes 03
            // 14) and the letter 'C', since 123 / 50 is 2.
            std::vector<std::uint8_t> bytes = devserver::DevSight::PlayerRecord(i % 50, 800, 800);
            const auto handle = static_cast<std::uint16_t>(kFirstCrowdHandle + i);
            bytes[0] = static_cast<std::uint8_t>(handle);
            bytes[1] = static_cast<std::uint8_t>(handle >> 8);
            bytes[2 + 8] = static_cast<std::uint8_t>('A' + i / 50);
            PlayerRecord record;
            record.Decode(bytes.data(), bytes.size());
            manager->CreatePlayerChar(record);
        }
        // Two walks each, so that every frame moves the crowd somewhere new.
        std::vector<std::vector<std::uint8_t>> walks[2];
        for (int i = 0; i < kCrowdWalkers; ++i) {
            const auto handle = static_cast<std::uint16_t>(kFirstCrowdHandle + i);
            // The second walk starts at the x where the first one ends, 1200, and leads back past
            // the first start to 400.
            walks[0].push_back(CrowdWalk(handle, 700, 1200));
            walks[1].push_back(CrowdWalk(handle, 1200, 400));
        }
        double totalMs = 0.0;
        int frame = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            for (const std::vector<std::uint8_t>& walk : walks[frame % 2]) {
                GameMessageTable::Route(game, 8, 24, static_cast<std::int32_t>(walk.size()),
                                        walk.data(), -1);
            }
            // Summed apart from the library's own timing, because the goal ratio needs the mean in
            // milliseconds as a plain number.
            totalMs +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            ++frame;
        }
        // Without the test, a run of no iterations would divide by zero.
        const double each =
            state.iterations() ? totalMs / static_cast<double>(state.iterations()) : 0.0;
        state.counters["ms"] = each;
        state.counters["goal_ratio"] = each / kCrowdWalkGoalMs;
        // One less than the manager's count, which includes the main character; 200 shows that
        // every walker was created.
        state.counters["walkers"] = static_cast<double>(manager->GetCharCount() - 1);
        // The characters go first, then the nodes left in the scene.
        manager.reset();
        FieldScene::Instance().ClearCharNodes();
    }
    // The scene holds a plain pointer to the local terrain, so it is cleared before that object
    // ends.
    FieldScene::Instance().SetTerrain(nullptr);
    platform::SetLogSink(nullptr);
}
BENCHMARK(BM_ActCrowdWalksInOneFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchAmount(200, 1));

} // namespace
