// The action manager: the effect keys of the animation clips reaching the effect manager
// through a real actor manager, the keyed effect lists, the projectile key, and the jump
// sequence on the demo writer's "jump.nif".

#include "actors/ActionMgr.h"
#include "actors/Char.h"
#include "tests/actors/ActionModelSupport.h"

#include "platform/Log.h"
#include "platform/MessageBox.h"
#include "tests/support/GridTerrain.h"
#include "world/CRkTerrain.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

TEST(ActorTextKeyMatch, EffectKeysAndTheirIds) {
    const struct {
        const char* m_pcKey;
        bool m_bMatch;
        std::uint16_t m_usId;
    } cases[] = {
        {"AE12345", true, 12345}, {"AE1234", true, 0},    {"DE00042", true, 42},
        {"xxSS017", true, 0},     {"SS00017", true, 17},  {"AE9999x", true, 0},
        {"AE99999", true, 0},     {"Hit", false, 0},      {"Jump", false, 0},
        {"SE00017", false, 17},   {"", false, 0},         {"ae12345", false, 12345},
    };
    ActorTextKeyMatch match;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcKey);
        EXPECT_EQ(match.IsKeyMatch(c.m_pcKey), c.m_bMatch);
        EXPECT_EQ(ActorTextKeyMatch::ParseEffectId(c.m_pcKey), c.m_usId);
    }
    EXPECT_FALSE(match.IsKeyMatch(nullptr));
    EXPECT_STREQ(match.GetLastMatchedText(), "AE99999") << "the last match is remembered";
    EXPECT_EQ(ActorTextKeyMatch::GetInstance(), ActorTextKeyMatch::GetInstance());
}

// A run of the game counts the engine's objects as it begins and ends: the shared matcher
// exists before either count, so registering the first actor adds no object. The first
// use in a fresh process shows it.
TEST(ActorTextKeyMatchDeathTest, ExistsBeforeItsFirstUse) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::uint32_t before = NiRefObject::GetLiveObjectCount();
            const bool made = ActorTextKeyMatch::GetInstance() != nullptr;
            std::exit(made && NiRefObject::GetLiveObjectCount() == before ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ActionMgr, KeyedEffectsAreTakenInOrderAndCleared) {
    ActionMgr actions;
    const std::uint8_t rows[3] = {1, 2, 3};
    EXPECT_EQ(actions.TakeKeyedEffect(0, true), nullptr) << "the key exists but is empty";
    EXPECT_EQ(actions.TakeKeyedEffect(9, false), nullptr) << "no such key";
    actions.AddKeyedEffect(1, 0.5f, &rows[0]);
    actions.AddKeyedEffect(1, 0.2f, &rows[1]);
    actions.AddKeyedEffect(4, 0.0f, &rows[2]);
    EXPECT_EQ(actions.TakeKeyedEffect(1, false), &rows[0]) << "a peek keeps it";
    EXPECT_EQ(actions.TakeKeyedEffect(1, true), &rows[0]);
    EXPECT_EQ(actions.TakeKeyedEffect(1, true), &rows[1]);
    EXPECT_EQ(actions.TakeKeyedEffect(1, true), nullptr);
    actions.ClearKeyedEffects();
    EXPECT_EQ(actions.TakeKeyedEffect(4, true), nullptr);
    EXPECT_EQ(actions.GetKeyedEffects(0).count(4), 1u) << "keys stay, their lists empty";
    EXPECT_EQ(actions.GetKeyedEffects(2).count(1), 1u) << "keys 0 and 1 exist from the start";
}

class ActionMgrModelTest : public ActionModelTest {};

TEST_F(ActionMgrModelTest, ClipKeysPlayTheirEffectRowsAtTheirFrames) {
    Char& actor = *m_pkChar;
    ASSERT_EQ(m_spActor->GetCallbackObject(), &actor.GetActionMgr(0));
    ASSERT_TRUE(actor.PlayAction(AM_SWING, false, false));
    Advance(0.0f);
    Run(0.3f);
    EXPECT_EQ(m_kEffects.GetSkillEffectCount(), 0u) << "before the first key";

    Run(0.45f); // past 0.5 s into the clip: "AE12345"
    ASSERT_EQ(m_kEffects.GetSkillEffectCount(), 1u);
    const EffectMgr::SkillEffectRequest first = m_kEffects.GetLastSkillEffect();
    EXPECT_EQ(first.m_usRowId, kActionModelEffect);
    EXPECT_EQ(first.m_iActionCode, static_cast<std::int32_t>(AM_SWING));
    EXPECT_EQ(first.m_pkCaster, &actor);
    EXPECT_EQ(first.m_usSkillId, 0xFFFF) << "no skill";
    EXPECT_EQ(first.m_pkSequence, nullptr);

    Run(0.5f); // "DE1234": six characters, row 0
    ASSERT_EQ(m_kEffects.GetSkillEffectCount(), 2u);
    EXPECT_EQ(m_kEffects.GetLastSkillEffect().m_usRowId, 0);

    // Under a skill the skill's id and the keyed sequence go with the effect.
    actor.GetActionMgr(0).m_iSkillId = kCharTestSkill;
    actor.GetActionMgr(0).m_iEntryCode = 600000;
    Run(0.5f); // "SS00017"
    ASSERT_EQ(m_kEffects.GetSkillEffectCount(), 3u);
    const EffectMgr::SkillEffectRequest skill = m_kEffects.GetLastSkillEffect();
    EXPECT_EQ(skill.m_usRowId, kActionModelSoundEffect);
    EXPECT_EQ(skill.m_usSkillId, kCharTestSkill);
    EXPECT_EQ(skill.m_iActionCode, 600000) << "the current entry's code";
    EXPECT_EQ(skill.m_pkSequence, m_spActor->GetSequence(AM_SWING));

    // A skill without its ActiveSkill row plays nothing.
    actor.GetActionMgr(0).m_iSkillId = 999;
    actor.GetActionMgr(0).OnTextKey(m_spActor, AM_SWING, "AE12345", nullptr, 0.0f, 0.0f);
    EXPECT_EQ(m_kEffects.GetSkillEffectCount(), 3u);
    // Missing key or manager: ignored.
    actor.GetActionMgr(0).m_iSkillId = -1;
    actor.GetActionMgr(0).OnTextKey(nullptr, AM_SWING, "AE12345", nullptr, 0.0f, 0.0f);
    actor.GetActionMgr(0).OnTextKey(m_spActor, AM_SWING, nullptr, nullptr, 0.0f, 0.0f);
    EXPECT_EQ(m_kEffects.GetSkillEffectCount(), 3u);
    // An id without a row reaches no effect.
    actor.GetActionMgr(0).OnTextKey(m_spActor, AM_SWING, "AE00099", nullptr, 0.0f, 0.0f);
    EXPECT_EQ(m_kEffects.GetSkillEffectCount(), 3u);
}

TEST_F(ActionMgrModelTest, AManagerThatOutlivesItsCharNoLongerReportsToIt) {
    m_pkChar.reset();
    EXPECT_EQ(m_spActor->GetCallbackObject(), nullptr);
    m_pkChar = std::make_unique<ActionModelChar>();
    m_pkChar->SetActorManager(m_spActor);
    Char other;
    other.SetActorManager(m_spActor);
    m_pkChar->SetActorManager(nullptr);
    EXPECT_EQ(m_spActor->GetCallbackObject(), &other.GetActionMgr(0)) << "not the last one's";
    other.SetActorManager(nullptr);
}

TEST_F(ActionMgrModelTest, TheProjectileLeavesFromTheFirstSevenCharacterSeKey) {
    const struct {
        std::vector<const char*> m_kKeys;
        std::uint16_t m_usRow; // 0xFFFF: none
    } cases[] = {
        {{"start", "SE_Swing", "SE00017", "SE12345"}, kActionModelSoundEffect},
        {{"SE12345", "SE00017"}, kActionModelEffect},
        {{"AE12345", "Hit"}, 0xFFFF},
        {{"SE00099"}, 0xFFFF},
        {{}, 0xFFFF},
    };
    for (const auto& c : cases) {
        KfWriter writer("shot");
        KfWriter::TransformChannel channel;
        channel.m_kObjectName = "Bip01";
        channel.m_kTranslations = {{0.0f, NiPoint3(0, 0, 0)}, {1.0f, NiPoint3(1, 0, 0)}};
        writer.AddChannel(channel);
        float time = 0.0f;
        for (const char* key : c.m_kKeys) {
            writer.AddTextKey(time += 0.1f, key);
        }
        const NiControllerSequencePtr sequence = writer.Build();
        const DataRow row = ActionMgr::GetProjectileEffect(sequence);
        EXPECT_EQ(row ? row.U16(0) : 0xFFFF, c.m_usRow);
    }
    EXPECT_FALSE(ActionMgr::GetProjectileEffect(nullptr));
}

// ---- the jump ------------------------------------------------------------------------------

class CharJumpModelTest : public ActionModelTest {
protected:
    void SetUp() override {
        ActionModelTest::SetUp();
        m_pkChar->GetJump().Configure(AM_JUMP_STAND, AM_JUMP_RUN, AM_JUMP_AIR, AM_LAND_STAND,
                                      AM_LAND_RUN);
        m_pkChar->PlayAction(AM_IDLE, false, false);
        Advance(0.0f);
    }
    // One frame: the animation, then the jump step alone, probing the ground at the char's
    // place (the char's own frame steps the jump itself; see the last test).
    float Step() {
        RunAnimationOnly(1.0f / 60.0f);
        m_pkChar->GetJump().SetCurrentPosition(*m_pkChar->GetNodePosition());
        return m_pkChar->GetJump().Update();
    }
};

TEST_F(CharJumpModelTest, StandingJumpRisesOnTheCurveFallsAndLands) {
    CharJump& jump = m_pkChar->GetJump();
    // The ground lies 30 below the start: the char comes down past its base height. The
    // char's frame hands the jump its place on the ground.
    RkWdTerrain::CRkTerrain ground;
    ASSERT_TRUE(LoadGridTerrain(ground, m_pkTables->Root(), 2, 2, 1000.0f, 1000.0f,
                                {-30.0f, -30.0f, -30.0f, -30.0f}));
    FieldScene::Instance().SetTerrain(&ground);
    struct GroundReset {
        ~GroundReset() { FieldScene::Instance().SetTerrain(nullptr); }
    } groundReset;
    m_pkChar->SetPositionAndHeading({10.0f, 10.0f, -30.0f}, {0.0f, 1.0f, 0.0f});
    ASSERT_TRUE(jump.Start(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(Step(), 0.0f);
    EXPECT_EQ(jump.GetPhase(), CharJump::STARTING);
    EXPECT_EQ(m_pkChar->GetCurrentCode(), static_cast<std::int32_t>(AM_JUMP_STAND));
    ASSERT_NE(jump.GetJumpNode(), nullptr) << "jump.nif is loaded";
    EXPECT_FLOAT_EQ(jump.GetRiseTime(), 0.8f);

    std::vector<std::uint32_t> states;
    float peak = 0.0f;
    float lowest = 0.0f;
    float previous = 0.0f;
    bool fellAtSpeed = false;
    for (int frame = 0; frame < 240 && jump.IsJumping(); ++frame) {
        const float height = Step();
                if (states.empty() || states.back() != jump.GetPhase()) {
            states.push_back(jump.GetPhase());
        }
        peak = std::max(peak, height);
        lowest = std::min(lowest, height);
        // After the rise time the fall is 200 units per second, 1/60 s a frame.
        if (previous < -1.0f && height < previous - 3.0f && height > -30.0f) {
            EXPECT_NEAR(previous - height, 200.0f / 60.0f, 0.05f);
            fellAtSpeed = true;
        }
        previous = height;
    }
    EXPECT_FALSE(jump.IsJumping());
    EXPECT_EQ(states, (std::vector<std::uint32_t>{CharJump::STARTING, CharJump::IN_AIR,
                                                  CharJump::LANDING, CharJump::NONE}));
    EXPECT_NEAR(peak, 40.0f, 2.0f) << "the curve's top";
    EXPECT_FLOAT_EQ(lowest, -30.0f) << "the fall stops on the ground";
    EXPECT_TRUE(fellAtSpeed);
    EXPECT_FLOAT_EQ(jump.GetStartZ(), -30.0f) << "the base height snapped to the ground";
    EXPECT_TRUE(jump.TakeEnded());
    EXPECT_NE(m_pkChar->GetCurrentCode(), static_cast<std::int32_t>(AM_LAND_STAND))
        << "the char idles after landing";
}

TEST_F(CharJumpModelTest, RunningJumpUsesTheMovingCodes) {
    CharJump& jump = m_pkChar->GetJump();
    m_pkChar->GetMover().SetSpeed(50.0f);
    m_pkChar->GetMover().StartFromTo({0.0f, 0.0f, 0.0f}, {5000.0f, 0.0f, 0.0f});
    ASSERT_TRUE(m_pkChar->IsMovingNow());
    ASSERT_TRUE(jump.Start(0.0f, 0.0f, 0.0f, 0.0f));
    Step();
    EXPECT_EQ(m_pkChar->GetCurrentCode(), static_cast<std::int32_t>(AM_JUMP_RUN));
    std::vector<std::int32_t> codes;
    for (int frame = 0; frame < 240 && jump.IsJumping(); ++frame) {
        Step();
        if (jump.GetPhase() == CharJump::LANDING && codes.empty()) {
            codes.push_back(m_pkChar->GetCurrentCode());
        }
    }
    EXPECT_EQ(codes, (std::vector<std::int32_t>{AM_LAND_RUN}));
    EXPECT_FALSE(jump.IsJumping());
}

TEST_F(CharJumpModelTest, MissingStartActionOrAnimationEndsTheJump) {
    CharJump& jump = m_pkChar->GetJump();
    ASSERT_TRUE(jump.Start(0.0f, 0.0f, 0.0f, 0.0f));
    Step();
    ASSERT_EQ(jump.GetPhase(), CharJump::STARTING);
    // The start clip goes missing under the jump: -1 and the jump is over.
    m_pkChar->m_uiHiddenCode = AM_JUMP_STAND;
    EXPECT_FLOAT_EQ(Step(), -1.0f);
    EXPECT_FALSE(jump.IsJumping());
    EXPECT_TRUE(jump.TakeEnded());
    m_pkChar->m_uiHiddenCode = 0;

    // Losing the animation mid-jump is logged, never shown in a box, and ends the jump.
    ASSERT_TRUE(jump.Start(0.0f, 0.0f, 0.0f, 0.0f));
    Step();
    ASSERT_EQ(jump.GetPhase(), CharJump::STARTING);
    std::vector<std::string> lines;
    const platform::LogSink previous = platform::SetLogSink(
        [&lines](platform::LogLevel, std::string_view text) { lines.emplace_back(text); });
    const platform::MessageBoxPresenter previousBox = platform::SetMessageBoxPresenter(
        [&lines](std::string_view, std::string_view) { lines.emplace_back("box"); });
    m_pkChar->SetActorManager(nullptr);
    EXPECT_FLOAT_EQ(jump.Update(), 0.0f);
    EXPECT_FALSE(jump.IsJumping());
    EXPECT_TRUE(jump.TakeEnded());
    jump.Update();
    platform::SetLogSink(previous);
    platform::SetMessageBoxPresenter(previousBox);
    ASSERT_EQ(lines.size(), 1u) << "reported once, in the log";
    EXPECT_NE(lines[0].find("Jump error"), std::string::npos);

    // Reset clears everything but the owner and the codes.
    jump.SetCurrentPosition({1.0f, 2.0f, 3.0f});
    jump.Reset();
    EXPECT_EQ(jump.GetJumpNode(), nullptr);
    EXPECT_EQ(jump.GetStartPosition().z, 0.0f);
    EXPECT_FALSE(jump.IsActive());
    EXPECT_EQ(jump.GetOwner(), m_pkChar.get());
    EXPECT_EQ(jump.GetAction(CharJump::RUN_LAND), static_cast<std::uint32_t>(AM_LAND_RUN));
}

TEST_F(CharJumpModelTest, TheCharsFrameCarriesItThroughTheJumpAndBackOntoTheGround) {
    // Ground 20 above the origin: the jump starts from the ground under the char, the
    // char stands at the jump's height in the air and on the ground again after landing.
    RkWdTerrain::CRkTerrain ground;
    ASSERT_TRUE(LoadGridTerrain(ground, m_pkTables->Root(), 2, 2, 1000.0f, 1000.0f,
                                {20.0f, 20.0f, 20.0f, 20.0f}));
    FieldScene::Instance().SetTerrain(&ground);
    struct GroundReset {
        ~GroundReset() { FieldScene::Instance().SetTerrain(nullptr); }
    } groundReset;
    m_pkChar->SetPositionAndHeading({10.0f, 10.0f, 20.0f}, {0.0f, 1.0f, 0.0f});
    CharJump& jump = m_pkChar->GetJump();
    ASSERT_TRUE(jump.Start(0.0f, 10.0f, 10.0f, 0.0f));
    float peak = -1000.0f;
    bool storedFollowsBase = true;
    for (int frame = 0; frame < 240 && (frame == 0 || jump.IsJumping()); ++frame) {
        Advance(1.0f / 60.0f);
        peak = std::max(peak, m_pkChar->GetNodePosition()->z);
        if (jump.UsesOwnHeight()) {
            storedFollowsBase &= m_pkChar->GetStoredPosition()->z == jump.GetStartZ();
        }
    }
    EXPECT_FALSE(jump.IsJumping()) << "the frame alone brings the jump to its end";
    EXPECT_NEAR(peak, 60.0f, 2.0f) << "the curve's top above the ground the jump started from";
    EXPECT_TRUE(storedFollowsBase) << "the stored height is the jump's base while in the air";
    EXPECT_FLOAT_EQ(m_pkChar->GetNodePosition()->z, 20.0f);
    EXPECT_FLOAT_EQ(jump.GetStartZ(), 20.0f);
}

} // namespace
