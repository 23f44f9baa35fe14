// The sight messages at their largest: a player list 7/7 and a mob list 7/9 as full as one
// 32,765-byte frame holds (139 players, 219 mobs), handled by the game framework with the
// character manager, models already cached (players' models load later, paced, so no
// model is read in these frames). Goal: 2 ms a message; "goal_ratio" is the measured time
// over the goal (below 1 meets it).
//
// And the worst frame when 30 mobs of 30 looks never seen arrive in one 7/9: the message's
// frame and the manager's updates after it, until every model is loaded; the counter
// "worst_ms" is the longest of those frames (goal 50 ms, "goal_ratio" again).

#include "actors/ActorModelCache.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "bench/BenchBrief.h"
#include "data/ActorTables.h"
#include "data/DataFileCheckList.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "game/GameFrameWork.h"
#include "game/GameMessageTable.h"
#include "platform/Log.h"
#include "tests/support/TestDataRoot.h"
#include "tools/demodata/CharModelWriter.h"
#include "tools/devserver/DevSight.h"
#include "tools/zrn/ZrnWriter.h"
#include "world/FieldScene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kSightListGoalMs = 2.0;
constexpr double kNewLooksGoalMs = 50.0;
constexpr int kFramePlayers = 139;
constexpr int kFrameMobs = 219;
constexpr int kNewLooks = 30;
// Mob ids 1-3 are the cached looks; 100 on are looks never seen.
constexpr std::uint16_t kFirstNewLook = 100;

using SightBenchBytes = std::vector<std::uint8_t>;

std::string SightBenchFolder(std::uint16_t id) {
    return "BenchMob" + std::to_string(id);
}

// The data the actors read: MobInfo and MobViewInfo rows and a model folder per look.
class SightBenchWorld {
public:
    SightBenchWorld() {
        platform::SetLogSink([](platform::LogLevel, std::string_view) {});
        NiMainInit();
        NiAnimationInit();
        NiCollisionInit();
        NiGeometryInit();
        DataFileCheckList::Instance().Reset();
        std::vector<std::uint16_t> ids = {1, 2, 3};
        for (int i = 0; i < kNewLooks; ++i) {
            ids.push_back(static_cast<std::uint16_t>(kFirstNewLook + i));
        }
        ZrnWriter infos(MobInfoTab::kTableId);
        ZrnWriter views(MobViewInfoTab::kTableId);
        for (std::uint16_t id : ids) {
            ZrnRowBuilder info(120);
            info.U16(0, id).Text(2, 32, SightBenchFolder(id)).Text(34, 32, "Mob").I32(66, 5)
                .U32(70, 100).U32(74, 60).U32(78, 115).U32(83, 1000);
            infos.AddRow(info);
            ZrnRowBuilder view(200);
            view.U16(0, id).Text(2, 32, SightBenchFolder(id)).Text(34, 32, SightBenchFolder(id));
            views.AddRow(view);
            for (charmodel::File& file : charmodel::BuildMobFolder(SightBenchFolder(id), 90, 90, 90)) {
                m_kData.WriteBytes(file.m_kPath, file.m_kBytes);
            }
        }
        m_kData.WriteBytes("ResSystem/MobInfo.zrn", infos.Build());
        m_kData.WriteBytes("ResSystem/MobViewInfo.zrn", views.Build());
        MobInfoTab::Load("ResSystem\\MobInfo.zrn");
        MobViewInfoTab::Load("ResSystem\\MobViewInfo.zrn");
        m_pkCache = std::make_unique<ActorModelCache>();
        m_pkManager = std::make_unique<CharacterManager>();
        m_pkManager->CreateMainChar();
    }
    ~SightBenchWorld() {
        m_pkManager.reset();
        FieldScene::Instance().ClearCharNodes();
        m_pkCache.reset();
        MobInfoTab::ReleaseInstance();
        MobViewInfoTab::ReleaseInstance();
        NiGeometryShutdown();
        NiCollisionShutdown();
        NiAnimationShutdown();
        NiMainShutdown();
        platform::SetLogSink(nullptr);
    }
    std::int32_t Send(std::uint32_t command, const SightBenchBytes& body) {
        return GameMessageTable::Route(m_kGame, 7, command, static_cast<std::int32_t>(body.size()),
                                       body.data(), -1);
    }
    // A fresh cache: every look is new again.
    void ForgetLooks() {
        m_pkManager->RemoveAll();
        m_pkCache.reset();
        m_pkCache = std::make_unique<ActorModelCache>();
    }

    TestDataRoot m_kData{"sight_bench"};
    std::unique_ptr<ActorModelCache> m_pkCache;
    std::unique_ptr<CharacterManager> m_pkManager;
    GameFrameWork m_kGame;
};

// A list message of `count` records made by the devserver's sight scenario's writer.
SightBenchBytes SightBenchList(int count, bool players, int firstMobId, int mobIds) {
    SightBenchBytes body{static_cast<std::uint8_t>(count)};
    for (int i = 0; i < count; ++i) {
        const int index = players ? i : devserver::DevSight::kPlayerCount + i % devserver::DevSight::kMobCount;
        SightBenchBytes record = players ? devserver::DevSight::PlayerRecord(i % 50, 500, 500)
                                         : devserver::DevSight::MobRecord(index, 500, 500);
        const auto handle = static_cast<std::uint16_t>((players ? 1000 : 3000) + i);
        record[0] = static_cast<std::uint8_t>(handle);
        record[1] = static_cast<std::uint8_t>(handle >> 8);
        if (!players) {
            const auto id = static_cast<std::uint16_t>(firstMobId + i % mobIds);
            record[3] = static_cast<std::uint8_t>(id);
            record[4] = static_cast<std::uint8_t>(id >> 8);
        } else {
            record[2 + 8] = static_cast<std::uint8_t>('A' + i / 50); // names stay unique
        }
        body.insert(body.end(), record.begin(), record.end());
    }
    return body;
}

void ReportGoal(benchmark::State& state, double totalMs, double goalMs) {
    const double each = state.iterations() ? totalMs / static_cast<double>(state.iterations()) : 0.0;
    state.counters["ms"] = each;
    state.counters["goal_ratio"] = each / goalMs;
}

// A list message handled over and over, its actors removed between the runs.
void RunSightListBench(benchmark::State& state, SightBenchWorld& world, std::uint32_t command,
                       const SightBenchBytes& list) {
    if (list.size() > 32765) {
        state.SkipWithError("the list outgrows a frame");
        return;
    }
    double totalMs = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        world.Send(command, list);
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        state.counters["actors"] = static_cast<double>(world.m_pkManager->GetCharCount() - 1);
        world.m_pkManager->RemoveAll();
        state.ResumeTiming();
    }
    ReportGoal(state, totalMs, kSightListGoalMs);
}

void BM_SightPlayerListFullFrame(benchmark::State& state) {
    SightBenchWorld world;
    RunSightListBench(state, world, 7, SightBenchList(kFramePlayers, true, 0, 0));
}
BENCHMARK(BM_SightPlayerListFullFrame)->Unit(benchmark::kMillisecond)->Iterations(BenchAmount(50, 1));

void BM_SightMobListFullFrame(benchmark::State& state) {
    SightBenchWorld world;
    const SightBenchBytes list = SightBenchList(kFrameMobs, false, 1, 3);
    // The three looks into the cache first.
    world.Send(9, list);
    while (world.m_pkManager->GetPendingMobLoadCount() != 0) {
        world.m_pkManager->Update(1.0f);
    }
    world.m_pkManager->RemoveAll();
    RunSightListBench(state, world, 9, list);
}
BENCHMARK(BM_SightMobListFullFrame)->Unit(benchmark::kMillisecond)->Iterations(BenchAmount(50, 1));

void BM_SightThirtyNewMobLooks(benchmark::State& state) {
    SightBenchWorld world;
    const SightBenchBytes list = SightBenchList(kNewLooks, false, kFirstNewLook, kNewLooks);
    double worstSumMs = 0.0;
    double worstMs = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        world.ForgetLooks();
        state.ResumeTiming();
        double worst = 0.0;
        auto start = std::chrono::steady_clock::now();
        world.Send(9, list);
        float time = 1.0f;
        for (int frame = 0; frame < 200; ++frame) {
            world.m_pkManager->Update(time);
            const auto end = std::chrono::steady_clock::now();
            worst = std::max(worst, std::chrono::duration<double, std::milli>(end - start).count());
            start = end;
            time += 1.0f / 60.0f;
            if (world.m_pkManager->GetPendingMobLoadCount() == 0) {
                break;
            }
        }
        worstSumMs += worst;
        worstMs = std::max(worstMs, worst);
        state.counters["actors"] = static_cast<double>(world.m_pkManager->GetCharCount() - 1);
    }
    ReportGoal(state, worstSumMs, kNewLooksGoalMs);
    state.counters["worst_ms"] = worstMs;
}
BENCHMARK(BM_SightThirtyNewMobLooks)->Unit(benchmark::kMillisecond)->Iterations(BenchAmount(10, 1));

} // namespace
