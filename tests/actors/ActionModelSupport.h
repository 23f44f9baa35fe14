#pragma once
// Fixture of the action-manager, jump and idle-action tests: the actor tables, the
// ActionEffectInfo and ActionViewInfo tables, "ResCtrl/jump.nif" from the demo writer,
// and an animated model whose clips carry the codes and text keys these actions use,
// written by our KF and KFM writers. The frame clock is the fixture's.

#include "actors/Char.h"
#include "data/ActionViewTable.h"
#include "data/WorldTables.h"
#include "effects/EffectMgr.h"
#include "tests/actors/CharTestSupport.h"
#include "tools/demodata/JumpNifWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Codes of the fixture's clips.
enum ActionModelCode : std::uint32_t {
    AM_IDLE = 101000,
    AM_BATTLE = 102000,
    AM_LOOP_A = 103000,
    AM_LOOP_B = 104000,
    AM_LOOP_C = 105000,
    AM_WALK = 201000,
    AM_RUN = 202000,
    AM_SWING = 301000,     // keys "Hit" at 0.2, 0.4, 0.4; "AE12345", "DE1234", "SS00017"
    AM_SIT = 401000,
    AM_DEATH = 501000,
    AM_JUMP_STAND = 100300, // "Jump" key at 0.2 s; 0.5 s, once
    AM_JUMP_RUN = 100310,
    AM_JUMP_AIR = 100320,
    AM_LAND_STAND = 100330, // 0.3 s, once
    AM_LAND_RUN = 100340,
    AM_EMOTE_START = 802000, // 0.5 s, once
    AM_EMOTE_LOOP = 803000,
    AM_EMOTE_PLAIN = 804000, // 0.5 s, once, no loop
    AM_LOOK_YAW_A = 203020,
    AM_LOOK_YAW_B = 203010,
    AM_LOOK_PITCH_A = 203030,
    AM_LOOK_PITCH_B = 203040,
    AM_SHAKE = 305000, // shakes: "FMyCamOsc" 0.1 s (id 4), "MyCamOsc" 0.2 s (9), "DmgOsc" 0.3 s (4)
};

// ActionViewInfo ids of the fixture.
enum ActionModelEmote : std::uint16_t {
    EMOTE_PLAIN = 5, // no start row, no loop
    EMOTE_LOOPED = 6, // start row 7; its own code is the loop
    EMOTE_START = 7,  // the start of EMOTE_LOOPED, looping into AM_EMOTE_LOOP
};

// ActionEffectInfo ids of the fixture (row 0 exists too).
constexpr std::uint16_t kActionModelEffect = 12345;
constexpr std::uint16_t kActionModelSoundEffect = 17;

inline ZrnRowBuilder ActionModelViewRow(std::uint16_t id, std::uint16_t startRow,
                                        std::int32_t code, std::int32_t loop) {
    ZrnRowBuilder row(120);
    row.U16(0, id).Text(2, 32, "emote").U16(65, startRow).I32(105, code).I32(109, loop);
    return row;
}

inline ZrnRowBuilder ActionModelEffectRow(std::uint16_t id, const char* sound) {
    ZrnRowBuilder row(391);
    row.U16(0, id).Text(2, 32, "effect").Text(36, 20, "Chest").Text(56, 32, sound);
    return row;
}

inline void WriteActionModel(const TestDataRoot& root) {
    std::filesystem::create_directories(root.Root() / "Act" / "kf");
    platform::PathResolver::Instance().ForgetListings();
    {
        NiStream stream;
        stream.InsertObject(MakeCharTestBoneModel());
        ASSERT_TRUE(stream.Save("Act/model.nif"));
    }
    struct Clip {
        std::uint32_t m_uiCode;
        float m_fLength;
        bool m_bOnce;
        std::vector<std::pair<float, const char*>> m_kKeys;
    };
    const std::vector<Clip> clips = {
        {AM_IDLE, 2.0f, false, {}},
        {AM_BATTLE, 2.0f, false, {}},
        {AM_LOOP_A, 1.0f, false, {}},
        {AM_LOOP_B, 1.0f, false, {}},
        {AM_LOOP_C, 1.0f, false, {}},
        {AM_WALK, 1.0f, false, {}},
        {AM_RUN, 1.0f, false, {}},
        {AM_SWING,
         2.0f,
         true,
         {{0.2f, "Hit"}, {0.4f, "Hit"}, {0.4f, "Hit"}, {0.5f, "AE12345"}, {1.0f, "DE1234"}, {1.5f, "SS00017"}}},
        {AM_SIT, 1.0f, true, {}},
        {AM_DEATH, 1.0f, true, {}},
        {AM_JUMP_STAND, 0.5f, true, {{0.2f, "Jump"}}},
        {AM_JUMP_RUN, 0.5f, true, {{0.2f, "Jump"}}},
        {AM_JUMP_AIR, 1.0f, false, {}},
        {AM_LAND_STAND, 0.3f, true, {}},
        {AM_LAND_RUN, 0.3f, true, {}},
        {AM_EMOTE_START, 0.5f, true, {}},
        {AM_EMOTE_LOOP, 1.0f, false, {}},
        {AM_EMOTE_PLAIN, 0.5f, true, {}},
        {AM_LOOK_YAW_A, 1.0f, false, {}},
        {AM_LOOK_YAW_B, 1.0f, false, {}},
        {AM_LOOK_PITCH_A, 1.0f, false, {}},
        {AM_LOOK_PITCH_B, 1.0f, false, {}},
        {AM_SHAKE,
         1.0f,
         true,
         {{0.1f, "FMyCamOsc"}, {0.1f, "04"}, {0.2f, "MyCamOsc"}, {0.2f, "09"}, {0.3f, "DmgOsc"}, {0.3f, "04"}}},
    };
    std::vector<KfWriter> writers;
    for (const Clip& clip : clips) {
        KfWriter writer(std::to_string(clip.m_uiCode));
        KfWriter::TransformChannel channel;
        channel.m_kObjectName = "Bip01";
        channel.m_kTranslations = {{0.0f, NiPoint3(0, 0, 0)}, {clip.m_fLength, NiPoint3(1, 0, 0)}};
        writer.AddChannel(channel);
        writer.AddTextKey(0.0f, "start");
        for (const auto& [time, text] : clip.m_kKeys) {
            writer.AddTextKey(time, text);
        }
        writer.AddTextKey(clip.m_fLength, "end");
        writer.SetKeyRange(0.0f, clip.m_fLength);
        if (clip.m_bOnce) {
            writer.SetCycleType(NiControllerSequence::CLAMP);
        }
        writers.push_back(std::move(writer));
    }
    std::vector<const KfWriter*> pointers;
    for (const KfWriter& writer : writers) {
        pointers.push_back(&writer);
    }
    ASSERT_TRUE(KfmWriter::WriteSequences("Act/kf/all.kf", pointers));
    KfmWriter set;
    set.m_kModelPath = "model.nif";
    set.m_kModelRoot = "Scene Root";
    for (std::size_t i = 0; i < clips.size(); ++i) {
        set.AddSequence(clips[i].m_uiCode, "kf\\all.kf", static_cast<int>(i));
    }
    // Every clip blends quickly into every other.
    for (const Clip& from : clips) {
        for (const Clip& to : clips) {
            if (from.m_uiCode != to.m_uiCode) {
                set.AddTransition(from.m_uiCode, to.m_uiCode, NiKFMTool::TRANS_BLEND, 0.05f);
            }
        }
    }
    ASSERT_TRUE(KfmWriter::WriteFile("Act/actor.kfm", set.SaveBinary("2.0.0.0")));
}

// A Char that can lose one clip (as a metamorphosed char that does not load missing ones).
class ActionModelChar : public Char {
public:
    NiControllerSequence* FindActionSequence(std::uint32_t code) override {
        return code == m_uiHiddenCode ? nullptr : Char::FindActionSequence(code);
    }
    std::uint32_t m_uiHiddenCode = 0;
};

// A Char over the fixture's model with the tables loaded and a clock the test moves.
class ActionModelTest : public CharEngineTest {
protected:
    void SetUp() override {
        CharEngineTest::SetUp();
        m_pkTables = std::make_unique<CharTestTables>();
        const TestDataRoot& root = m_pkTables->Root();
        m_pkTables->Write("ActionViewInfo", ActionViewTable::kTableId,
                          {ActionModelViewRow(EMOTE_PLAIN, 0xFFFF, AM_EMOTE_PLAIN, 0),
                           ActionModelViewRow(EMOTE_LOOPED, EMOTE_START, AM_EMOTE_LOOP, 0),
                           ActionModelViewRow(EMOTE_START, 0xFFFF, AM_EMOTE_START, AM_EMOTE_LOOP)});
        ASSERT_TRUE(ActionViewTable::Load("ResSystem\\ActionViewInfo.zrn"));
        m_pkTables->Write("ActionEffectInfo", ActionEffectInfoTab::kTableId,
                          {ActionModelEffectRow(0, "-"),
                           ActionModelEffectRow(kActionModelEffect, "swing"),
                           ActionModelEffectRow(kActionModelSoundEffect, "clap")});
        ASSERT_TRUE(ActionEffectInfoTab::Load("ResSystem\\ActionEffectInfo.zrn"));
        root.WriteBytes("ResCtrl/jump.nif", jumpnif::BuildJumpNif(40.0f, 0.8f));
        WriteActionModel(root);
        m_spActor = NiActorManager::Create("Act\\actor.kfm");
        ASSERT_NE(m_spActor, nullptr);
        m_pkChar = std::make_unique<ActionModelChar>();
        m_pkChar->SetActorManager(m_spActor);
        Char::GetServices().m_kFrameTime = [this] { return m_fNow; };
    }
    void TearDown() override {
        Char::GetServices().m_kFrameTime = nullptr;
        m_pkChar.reset();
        m_spActor = nullptr;
        ActionViewTable::ReleaseInstance();
        ActionEffectInfoTab::ReleaseInstance();
        m_pkTables.reset();
        CharEngineTest::TearDown();
    }
    // Moves the clock on by `step` and updates the char's animation.
    void Advance(float step) {
        m_fNow += step;
        m_pkChar->Update(m_fNow);
        // The animation step (the char's SetEffectRoot, which skips chars out of sight) and,
        // as the model is not under the char's nodes here, its sequences stepped apart.
        if (NiActorManager* manager = m_pkChar->GetActorManager()) {
            manager->Update(m_fNow);
            manager->GetControllerManager()->Update(m_fNow);
        }
    }
    // Only the animation, in 1/60 s frames for `seconds`: the char's own frame (which also
    // returns finished actions to idle) does not run.
    void RunAnimationOnly(float seconds) {
        NiActorManager* manager = m_pkChar->GetActorManager();
        for (float t = 0.0f; manager && t < seconds; t += 1.0f / 60.0f) {
            m_fNow += 1.0f / 60.0f;
            manager->Update(m_fNow);
            manager->GetControllerManager()->Update(m_fNow);
        }
    }
    // Advances in 1/60 s frames for `seconds`.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            Advance(1.0f / 60.0f);
        }
    }

    float m_fNow = 0.0f;
    std::unique_ptr<CharTestTables> m_pkTables;
    NiActorManagerPtr m_spActor;
    std::unique_ptr<ActionModelChar> m_pkChar;
    EffectMgr m_kEffects;
};
