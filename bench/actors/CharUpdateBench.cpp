// The characters' frame: CharacterManager::Update over a crowded map of 300 players made
// from the generated class model: 100 in sight and animating (20 of them running), 100
// beyond the sight range and 100 stealthed. Goal: at most 2 ms a frame. Beside it the same
// frame with only the far and stealthed 200, which should cost next to nothing. And the
// swings of 200 fighters, each hitting its neighbour without pause: the swing step and the
// hit keys of a frame (the animation itself is not counted). Goal: under 0.2 ms a frame.

#include "actors/ActorModelCache.h"
#include "actors/AttackSequenceManager.h"
#include "actors/CharacterManager.h"
#include "bench/actors/CharBenchRecords.h"
#include "data/RowScanTables.h"
#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "platform/PathResolver.h"
#include "tests/support/TestTempFolder.h"
#include "tools/demodata/CharModelWriter.h"
#include "tools/zrn/ZrnWriter.h"
#include "world/FieldScene.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

constexpr int kCharUpdateBenchGroup = 100;
constexpr int kCharUpdateBenchMoving = 20;
constexpr float kCharUpdateBenchFrame = 1.0f / 60.0f;
constexpr std::uint32_t kCharUpdateBenchIdle = 101000;
constexpr std::uint32_t kCharUpdateBenchRun = 202000;

// The fighter's class model in a private data root, with the engine libraries.
class CharUpdateBenchData {
public:
    CharUpdateBenchData() : m_kFolder("char_update_bench") {
        NiMainInit();
        NiGeometryInit();
        NiAnimationInit();
        platform::PathResolver::Instance().SetDataRoot(m_kFolder.Path().string());
        ZrnWriter classes(CharClass::kTableId);
        for (int i = 0; i < 28; ++i) {
            ZrnRowBuilder row(64);
            row.U8(0, static_cast<std::uint8_t>(i));
            if (i == 1) {
                row.Text(5, 16, "Fighter");
            }
            classes.AddRow(row);
        }
        Write("ResSystem/ClassName.zrn", classes.Build());
        for (const charmodel::File& file : charmodel::BuildClassFolder("Fighter", true)) {
            Write(file.m_kPath, file.m_kBytes);
        }
        Write("ResCtrl/CharDamageShake.nif", charmodel::BuildDamageShakeNif());
        platform::PathResolver::Instance().ForgetListings();
        CharClass::Load("ResSystem\\ClassName.zrn");
    }
    ~CharUpdateBenchData() {
        CharClass::ReleaseInstance();
        NiAnimationShutdown();
        NiGeometryShutdown();
        NiMainShutdown();
    }
    CharUpdateBenchData(const CharUpdateBenchData&) = delete;
    CharUpdateBenchData& operator=(const CharUpdateBenchData&) = delete;

private:
    void Write(const std::string& path, const std::vector<std::uint8_t>& bytes) const {
        const std::filesystem::path full = m_kFolder.Path() / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    TestTempFolder m_kFolder;
};

// Makes the three groups (or only the far and stealthed ones) around the view centre.
void CharUpdateBenchPopulate(CharacterManager& manager, bool withNear) {
    Char::SetDefaultSpeeds(60.0f, 115.0f);
    manager.CreateMainChar();
    g_pkMainChar->SetViewDistance(3000);
    FieldScene::Instance().SetViewCenter(NiPoint3(0, 0, 0));
    std::uint16_t handle = 1;
    for (int group = withNear ? 0 : 1; group < 3; ++group) {
        for (int i = 0; i < kCharUpdateBenchGroup; ++i) {
            Char* actor = manager.CreatePlayerChar(CharBenchPlayerRecord(handle++));
            if (!actor || !actor->LoadModel(true, 0)) {
                continue;
            }
            actor->PlayAction(static_cast<std::int32_t>(kCharUpdateBenchIdle), false, false);
            const float angle = static_cast<float>(i) * 0.0628f;
            const float radius = group == 1 ? 1500.0f : 50.0f + static_cast<float>(i) * 4.0f;
            const NiPoint3 place(radius * std::cos(angle), radius * std::sin(angle), 0.0f);
            actor->SetPositionAndHeading(place, NiPoint3(0, 1, 0));
            if (group == 2) {
                actor->SetShownToOthers(false);
            }
            if (group == 0 && i < kCharUpdateBenchMoving) {
                actor->PlayAction(static_cast<std::int32_t>(kCharUpdateBenchRun), false, false);
                actor->GetMover().StartAt(0.0f, place + NiPoint3(50000.0f, 0.0f, 0.0f));
            }
        }
    }
}

void CharUpdateBenchRun(benchmark::State& state, bool withNear) {
    CharUpdateBenchData data;
    ActorModelCache cache;
    CharacterManager manager;
    CharUpdateBenchPopulate(manager, withNear);
    float time = 0.0f;
    // Let the fades settle before measuring.
    for (int frame = 0; frame < 180; ++frame) {
        time += kCharUpdateBenchFrame;
        manager.Update(time);
    }
    for (auto _ : state) {
        time += kCharUpdateBenchFrame;
        manager.Update(time);
    }
    state.counters["actors"] = static_cast<double>(manager.GetCharCount() - 1);
    manager.ReleaseAll();
}

void BM_CharacterManagerUpdate300(benchmark::State& state) {
    CharUpdateBenchRun(state, true);
}
BENCHMARK(BM_CharacterManagerUpdate300)->Unit(benchmark::kMillisecond);

void BM_CharacterManagerUpdateFarAndHidden200(benchmark::State& state) {
    CharUpdateBenchRun(state, false);
}
BENCHMARK(BM_CharacterManagerUpdateFarAndHidden200)->Unit(benchmark::kMicrosecond);

void BM_Swings200(benchmark::State& state) {
    constexpr int kFighters = 200;
    CharUpdateBenchData data;
    ActorModelCache cache;
    CharacterManager manager;
    Char::SetDefaultSpeeds(60.0f, 115.0f);
    manager.CreateMainChar();
    std::vector<Char*> fighters;
    for (int i = 0; i < kFighters; ++i) {
        Char* actor = manager.CreatePlayerChar(CharBenchPlayerRecord(static_cast<std::uint16_t>(i + 1)));
        if (!actor || !actor->LoadModel(true, 0)) {
            state.SkipWithError("no fighter model");
            return;
        }
        actor->PlayAction(static_cast<std::int32_t>(kCharUpdateBenchIdle), false, false);
        actor->SetPositionAndHeading(NiPoint3(static_cast<float>(i) * 30.0f, 0.0f, 0.0f), NiPoint3(0, 1, 0));
        actor->SetMaxHP(1000000);
        actor->SetHP(1000000);
        fighters.push_back(actor);
    }
    float time = 0.0f;
    std::uint32_t hits = 0;
    auto frame = [&](bool measured) {
        time += kCharUpdateBenchFrame;
        if (measured) {
            state.PauseTiming();
        }
        for (Char* actor : fighters) {
            // The animation step the field scene runs (the model is not in a scene here).
            if (NiActorManager* animation = actor->GetActorManager()) {
                animation->Update(time);
                animation->GetControllerManager()->Update(time);
            }
        }
        if (measured) {
            state.ResumeTiming();
        }
        for (std::size_t i = 0; i < fighters.size(); ++i) {
            Char* actor = fighters[i];
            const AttackSequence* oldest = actor->GetOldestSequence();
            if (oldest && oldest->m_kDamage.IsEmpty() && actor->GetHitKeys().empty()) {
                // The hit landed: the attack ends as the server's end of attack ends it.
                actor->EndSequence();
                actor->PlayIdle();
            }
            if (actor->GetQueuedCount() == 0) {
                // A new swing at the neighbour with its hit reported.
                auto swing = std::make_unique<AttackSequence>();
                swing->m_fStartTime = time;
                swing->m_fDuration = 0.8f;
                swing->m_ucDamageArrived = 1;
                swing->m_sSequenceId = 1;
                const std::uint16_t target = fighters[(i + 1) % fighters.size()]->GetHandle();
                swing->m_kDamage.Add(20, target, DamageInfo::kSerialNone, 999000, 1, false, 0);
                actor->BeginSequence(std::move(swing), time);
                ++hits;
            }
            actor->AttackSequenceManager::Update(time);
            actor->UpdateTargetTracking(time);
        }
    };
    for (int warm = 0; warm < 120; ++warm) {
        frame(false);
    }
    hits = 0;
    for (auto _ : state) {
        frame(true);
    }
    state.counters["swings"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kIsRate);
    manager.ReleaseAll();
}
BENCHMARK(BM_Swings200)->Unit(benchmark::kMicrosecond);

} // namespace
