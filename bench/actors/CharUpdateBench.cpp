// The characters' frame: CharacterManager::Update over a crowded map of 300 players made
// from the generated class model: 100 in sight and animating (20 of them running), 100
// beyond the sight range and 100 stealthed. Goal: at most 2 ms a frame. Beside it the same
// frame with only the far and stealthed 200, which should cost next to nothing. The name
// boards' places and the eye blinks of the 100 in sight (goal: under 0.1 ms each). And the
// swings of 200 fighters, each hitting its neighbour without pause: the swing step and the
// hit keys of a frame (the animation itself is not counted). Goal: under 0.2 ms a frame.
// And the skill phases of 200 fighters, each using a skill at its neighbour again as soon
// as the last one ends (half of them with a cast-start and a hit on each key): the phase step
// and the hit keys of a frame, the animation again not counted. Goal: under 0.2 ms a frame.

#include "actors/ActionInfoSet.h"
#include "actors/ActorModelCache.h"
#include "actors/AttackSequenceManager.h"
#include "actors/CharacterManager.h"
#include "bench/actors/CharBenchRecords.h"
#include "data/RowScanTables.h"
#include "data/SkillTables.h"
#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "platform/PathResolver.h"
#include "tests/support/TestTempFolder.h"
#include "tools/actionfile/ActionFileWriter.h"
#include "tools/demodata/CharModelWriter.h"
#include "tools/zrn/ZrnWriter.h"
#include "world/FieldScene.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <vector>

namespace {

constexpr int kCharUpdateBenchGroup = 100;
constexpr int kCharUpdateBenchMoving = 20;
constexpr float kCharUpdateBenchFrame = 1.0f / 60.0f;
constexpr std::uint32_t kCharUpdateBenchIdle = 101000;
constexpr std::uint32_t kCharUpdateBenchRun = 202000;
// The bench skills: one executes at once, one has a cast-start and hits once per key.
constexpr std::uint16_t kCharUpdateBenchSkill = 60;
constexpr std::uint16_t kCharUpdateBenchCastSkill = 61;

// The fighter's class model in a private data root, with the engine libraries.
class CharUpdateBenchData {
public:
    CharUpdateBenchData() : m_kFolder("char_update_bench") {
        NiMainInit();
        NiGeometryInit();
        NiAnimationInit();
        NiCollisionInit();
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
        const std::vector<std::uint8_t> actions = ActionFileWriter::DemoClassSet().Build();
        for (const ActionInfoSets::ClassSetName& set : ActionInfoSets::kClassSets) {
            Write(std::string("ResChar/Action/") + set.m_pcName + ".dat", actions);
        }
        ZrnWriter skills(ActSkillInfoTab::kTableId);
        ZrnWriter views(ActSkillViewInfoTab::kTableId);
        for (const std::uint16_t id : {kCharUpdateBenchSkill, kCharUpdateBenchCastSkill}) {
            const bool cast = id == kCharUpdateBenchCastSkill;
            ZrnRowBuilder skill(700);
            skill.U16(0, id).Text(2, 32, "BenchSkill").U16(669, cast ? 1 : 0);
            skills.AddRow(skill);
            ZrnRowBuilder view(400);
            view.U16(0, id).Text(2, 32, "BenchSkill").I32(87, cast ? 1 : 0).I32(91, 0);
            view.Text(95, 32, cast ? "ActionAttack" : "-")
                .Text(127, 32, "-")
                .Text(159, 32, "ActionAttack");
            views.AddRow(view);
        }
        Write("ResSystem/ActiveSkill.zrn", skills.Build());
        Write("ResSystem/ActiveSkillView.zrn", views.Build());
        platform::PathResolver::Instance().ForgetListings();
        CharClass::Load("ResSystem\\ClassName.zrn");
        ActionInfoSets::LoadClassSets();
        ActSkillInfoTab::Load("ResSystem\\ActiveSkill.zrn");
        ActSkillViewInfoTab::Load("ResSystem\\ActiveSkillView.zrn");
    }
    ~CharUpdateBenchData() {
        ActSkillViewInfoTab::ReleaseInstance();
        ActSkillInfoTab::ReleaseInstance();
        ActionInfoSets::ReleaseAll();
        CharClass::ReleaseInstance();
        NiCollisionShutdown();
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

// The boards' and the blinks' share of a frame for the 100 characters in sight: where each
// one's name board stands (the board manager asks every frame), and each one's eyes closed
// and opened again (a blink's two steps). Goal: under 0.1 ms for the 100 each.
void CharUpdateBenchNear(benchmark::State& state, const std::function<void(Char&)>& kStep) {
    CharUpdateBenchData data;
    ActorModelCache cache;
    CharacterManager manager;
    CharUpdateBenchPopulate(manager, true);
    manager.Update(kCharUpdateBenchFrame);
    std::vector<Char*> kNear;
    for (std::uint16_t handle = 1; handle <= kCharUpdateBenchGroup; ++handle) {
        if (Char* actor = manager.FindByHandle(handle)) {
            kNear.push_back(actor);
        }
    }
    for (auto _ : state) {
        for (Char* actor : kNear) {
            kStep(*actor);
        }
    }
    state.counters["actors"] = static_cast<double>(kNear.size());
    state.counters["goal_us"] = 100.0;
    manager.ReleaseAll();
}

void BM_NameBoardPositions100(benchmark::State& state) {
    CharUpdateBenchNear(state, [](Char& actor) { benchmark::DoNotOptimize(actor.GetNameBoardPosition()); });
}
BENCHMARK(BM_NameBoardPositions100)->Unit(benchmark::kMicrosecond);

void BM_EyeBlinks100(benchmark::State& state) {
    CharUpdateBenchNear(state, [](Char& actor) {
        actor.GetShape().SetEyeState(0x11);
        actor.GetShape().SetEyeState(0x00);
    });
}
BENCHMARK(BM_EyeBlinks100)->Unit(benchmark::kMicrosecond);

constexpr int kCharUpdateBenchFighters = 200;

// The fighters of the class model in their idle with HP to spare, one at each place;
// none (and the run skipped) when the model or its action set is missing.
std::vector<Char*> CharUpdateBenchFighters(CharacterManager& manager, benchmark::State& state,
                                           NiPoint3 (*place)(int)) {
    Char::SetDefaultSpeeds(60.0f, 115.0f);
    manager.CreateMainChar();
    std::vector<Char*> fighters;
    for (int i = 0; i < kCharUpdateBenchFighters; ++i) {
        Char* actor = manager.CreatePlayerChar(CharBenchPlayerRecord(static_cast<std::uint16_t>(i + 1)));
        if (!actor || !actor->LoadModel(true, 0) || !actor->GetActionSet()) {
            state.SkipWithError("no fighter model or action set");
            return {};
        }
        actor->PlayAction(static_cast<std::int32_t>(kCharUpdateBenchIdle), false, false);
        actor->SetPositionAndHeading(place(i), NiPoint3(0, 1, 0));
        actor->SetMaxHP(1000000);
        actor->SetHP(1000000);
        fighters.push_back(actor);
    }
    return fighters;
}

// The animation step the field scene runs (the models are not in a scene here), kept out
// of the measured time.
void CharUpdateBenchAnimate(const std::vector<Char*>& fighters, float time, benchmark::State& state,
                            bool measured) {
    if (measured) {
        state.PauseTiming();
    }
    for (Char* actor : fighters) {
        if (NiActorManager* animation = actor->GetActorManager()) {
            animation->Update(time);
            animation->GetControllerManager()->Update(time);
        }
    }
    if (measured) {
        state.ResumeTiming();
    }
}

void BM_Swings200(benchmark::State& state) {
    CharUpdateBenchData data;
    ActorModelCache cache;
    CharacterManager manager;
    const std::vector<Char*> fighters = CharUpdateBenchFighters(
        manager, state, [](int i) { return NiPoint3(static_cast<float>(i) * 30.0f, 0.0f, 0.0f); });
    if (fighters.empty()) {
        return;
    }
    float time = 0.0f;
    std::uint32_t hits = 0;
    auto frame = [&](bool measured) {
        time += kCharUpdateBenchFrame;
        CharUpdateBenchAnimate(fighters, time, state, measured);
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

void BM_SkillPhases200(benchmark::State& state) {
    CharUpdateBenchData data;
    ActorModelCache cache;
    CharacterManager manager;
    // A block of 20 by 10 around the player, all in sight: a skill is used only there.
    const std::vector<Char*> fighters = CharUpdateBenchFighters(manager, state, [](int i) {
        return NiPoint3(static_cast<float>(i % 20) * 30.0f - 300.0f,
                        static_cast<float>(i / 20) * 30.0f - 150.0f, 0.0f);
    });
    if (fighters.empty()) {
        return;
    }
    float time = 0.0f;
    std::uint32_t uses = 0;
    std::int16_t sequenceId = 0;
    auto frame = [&](bool measured) {
        time += kCharUpdateBenchFrame;
        CharUpdateBenchAnimate(fighters, time, state, measured);
        for (std::size_t i = 0; i < fighters.size(); ++i) {
            Char* actor = fighters[i];
            if (actor->HasActionSkill() && !actor->IsSkillInProgress()) {
                // Every key has passed: the use ends as the char's next action ends it
                // (the execute clip loops).
                actor->CancelAction(false);
            }
            if (!actor->HasActionSkill()) {
                // The server's damage for the use comes first; then the use at the
                // neighbour's place.
                const Char* target = fighters[(i + 1) % fighters.size()];
                const std::uint16_t skill = i % 2 ? kCharUpdateBenchCastSkill : kCharUpdateBenchSkill;
                auto sequence = std::make_unique<SkillSequence>();
                sequence->m_usSkillId = skill;
                sequenceId = static_cast<std::int16_t>((sequenceId + 1) & 0x7FFF);
                sequence->m_sSequenceId = sequenceId;
                for (int hit = 0; hit < 3; ++hit) {
                    sequence->m_kDamage.Add(20, target->GetHandle(), DamageInfo::kSerialNone, 999000,
                                            1, false, sequenceId);
                }
                actor->QueueSkillSequence(std::move(sequence));
                const NiPoint3* at = target->GetNodePosition();
                actor->OnMoveReport(at ? at->x : 0.0f, at ? at->y : 0.0f, true, skill);
                ++uses;
            }
            actor->UpdateAttackSequence(time);
        }
    };
    for (int warm = 0; warm < 120; ++warm) {
        frame(false);
    }
    uses = 0;
    for (auto _ : state) {
        frame(true);
    }
    state.counters["uses"] = benchmark::Counter(static_cast<double>(uses), benchmark::Counter::kIsRate);
    // Damage the uses never took would pile up; what is left stays small.
    std::size_t left = 0;
    for (const Char* actor : fighters) {
        left += actor->GetSkillCount();
    }
    state.counters["sequences_left"] = static_cast<double>(left);
    manager.ReleaseAll();
}
BENCHMARK(BM_SkillPhases200)->Unit(benchmark::kMicrosecond);

} // namespace
