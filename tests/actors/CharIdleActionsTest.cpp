// The everyday actions of a Char through a real actor manager: returning to idle, the
// emote state machine over ActionViewInfo rows, walking and running, the damage reaction,
// the automatic return to idle, the look blend, moving to a point, and the hit and shot
// points.

#include "actors/Char.h"
#include "tests/actors/ActionModelSupport.h"
#include "world/Oscillation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class CharIdleActionsTest : public ActionModelTest {
protected:
    void SetUp() override {
        ActionModelTest::SetUp();
        m_pkChar->PlayAction(AM_IDLE, false, false);
        Advance(0.0f);
        Advance(0.1f);
    }
    std::int32_t Current() const { return static_cast<std::int32_t>(m_spActor->GetCurrentSequenceID()); }
    // Frames of `seconds` with the per-frame emote step.
    void RunEmote(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            Advance(1.0f / 60.0f);
            m_pkChar->UpdateWeaponVisibility();
        }
    }
};

TEST_F(CharIdleActionsTest, ReturnToIdleChoosesTheBattleIdleByKind) {
    const struct {
        const char* m_pcName;
        std::uint16_t m_usMob; // 0: a player without class
        bool m_bBattle;
        std::int32_t m_iCode;
    } cases[] = {
        {"player, peaceful", 0, false, AM_IDLE},
        {"player, battle", 0, true, AM_BATTLE},
        {"NPC, battle", MOB_NPC, true, AM_IDLE},
        {"mob, battle", MOB_WOLF, true, AM_BATTLE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        Char actor;
        if (c.m_usMob) {
            ASSERT_TRUE(actor.InitFromMobInfo(c.m_usMob, 9));
        }
        actor.SetActorManager(m_spActor);
        actor.PlayAction(AM_WALK, false, false);
        actor.ReturnToIdle(c.m_bBattle);
        EXPECT_EQ(actor.GetCurrentCode(), c.m_iCode);
        EXPECT_EQ(m_spActor->GetTargetSequenceID(), static_cast<std::uint32_t>(c.m_iCode));
        const NiControllerSequence* idle = m_spActor->GetSequence(static_cast<std::uint32_t>(c.m_iCode));
        EXPECT_GE(idle->GetTimeOffset(), 0.0f) << "a random phase within the clip";
        EXPECT_LT(idle->GetTimeOffset(), idle->GetEndKeyTime());
        actor.SetActorManager(nullptr);
    }
    m_pkChar->SetActorManager(m_spActor);
}

TEST_F(CharIdleActionsTest, EmoteStartsRunsIntoItsLoopAndSuspends) {
    Char& actor = *m_pkChar;
    actor.GetStanceCode(EMOTE_LOOPED);
    // The start row's loop is not playing: the start row's action plays first.
    EXPECT_EQ(actor.GetEmoteId(), EMOTE_START);
    EXPECT_EQ(actor.GetEmoteState(), 1);
    EXPECT_EQ(actor.GetEmoteCode(), static_cast<std::int32_t>(AM_EMOTE_START));
    RunEmote(0.3f);
    EXPECT_EQ(actor.GetEmoteState(), 1) << "the start is still playing";
    RunEmote(0.5f);
    EXPECT_EQ(actor.GetEmoteState(), 3) << "the start ended and the loop plays";
    EXPECT_EQ(actor.GetEmoteCode(), static_cast<std::int32_t>(AM_EMOTE_LOOP));
    RunEmote(0.2f);
    ASSERT_EQ(Current(), static_cast<std::int32_t>(AM_EMOTE_LOOP));

    // With the loop playing the emote goes on with its own action.
    actor.GetStanceCode(EMOTE_LOOPED);
    EXPECT_EQ(actor.GetEmoteId(), EMOTE_LOOPED);
    EXPECT_EQ(actor.GetEmoteCode(), static_cast<std::int32_t>(AM_EMOTE_LOOP));

    // Suspended: emotes are ignored and idling keeps the suspension.
    actor.SuspendAction();
    EXPECT_EQ(actor.GetEmoteState(), 4);
    actor.GetStanceCode(EMOTE_PLAIN);
    EXPECT_EQ(actor.GetEmoteState(), 4);
    EXPECT_EQ(actor.GetEmoteId(), 0xFFFF);
    actor.PlayIdle();
    EXPECT_EQ(actor.GetEmoteState(), 4);
    actor.ResumeAction();
    EXPECT_EQ(actor.GetEmoteState(), 1) << "cleared, then running";
}

TEST_F(CharIdleActionsTest, EmoteOfAPlayerRecordStartsThroughItsRowAndSeeksIntoIt) {
    // The record names the emote row, not an action code: a looped emote begins with its
    // start row's action.
    Char& actor = *m_pkChar;
    ASSERT_TRUE(actor.StartEmoteAt(EMOTE_LOOPED, 250));
    EXPECT_EQ(actor.GetEmoteId(), EMOTE_START);
    EXPECT_EQ(actor.GetEmoteCode(), static_cast<std::int32_t>(AM_EMOTE_START));
    RunEmote(0.1f);
    EXPECT_EQ(Current(), static_cast<std::int32_t>(AM_EMOTE_START));

    // No row, or the "none" byte: nothing starts.
    EXPECT_FALSE(actor.StartEmoteAt(0xFF, 0));
    EXPECT_FALSE(actor.StartEmoteAt(99, 0));
    EXPECT_EQ(actor.GetEmoteId(), EMOTE_START);
    EXPECT_EQ(actor.GetEmoteCode(), static_cast<std::int32_t>(AM_EMOTE_START));
}

TEST_F(CharIdleActionsTest, AnEmoteWithoutLoopReturnsToIdleAndAFrozenOneResumes) {
    Char& actor = *m_pkChar;
    actor.GetStanceCode(EMOTE_PLAIN);
    EXPECT_EQ(actor.GetEmoteId(), EMOTE_PLAIN);
    RunEmote(0.3f);
    ASSERT_EQ(Current(), static_cast<std::int32_t>(AM_EMOTE_PLAIN));
    // Asking what remains freezes it; a new emote request resumes it instead.
    EXPECT_GT(actor.GetActionRemaining(), 0.0f);
    EXPECT_EQ(actor.GetEmoteState(), 2);
    actor.GetStanceCode(EMOTE_LOOPED);
    EXPECT_EQ(actor.GetEmoteState(), 1);
    EXPECT_EQ(actor.GetEmoteId(), EMOTE_PLAIN) << "resumed, not replaced";
    EXPECT_EQ(m_spActor->GetSequence(AM_EMOTE_PLAIN)->GetFrequency(), 1.0f);
    RunEmote(0.6f);
    EXPECT_EQ(actor.GetEmoteState(), 0);
    EXPECT_EQ(actor.GetEmoteId(), 0xFFFF);
    // A classless player's stand is the battle stand.
    EXPECT_EQ(m_spActor->GetTargetSequenceID(), static_cast<std::uint32_t>(AM_BATTLE));

    // Walking, running and jumping clear the emote; the move mode picks the clip.
    const struct {
        std::uint32_t m_uiMode;
        std::int32_t m_iCode;
    } moves[] = {{0, AM_WALK}, {1, AM_RUN}};
    for (const auto& move : moves) {
        actor.GetStanceCode(EMOTE_PLAIN);
        ASSERT_EQ(actor.GetEmoteState(), 1);
        actor.SetMoveMode(move.m_uiMode);
        EXPECT_TRUE(actor.PlayMoveAction());
        EXPECT_EQ(actor.GetEmoteState(), 0);
        EXPECT_EQ(actor.GetCurrentCode(), move.m_iCode);
        actor.PlayIdle();
        Advance(0.1f);
    }
}

TEST_F(CharIdleActionsTest, AHitSitsAnIdleCharButNotAWalkingOne) {
    ZrnWriter writer(ShakeEffectViewInfoTab::kTableId);
    writer.AddColumn("id", zrn::kColumnU16, 0, 2);
    writer.SetRowSize(18);
    for (const std::uint16_t id : {4, 5}) {
        ZrnRowBuilder row(18);
        row.U16(0, id).U32(2, 400).U32(6, 20).U32(10, 150).U32(14, 1);
        writer.AddRow(row);
    }
    m_pkTables->Root().WriteBytes("ResSystem/EffectViewInfo.zrn", writer.Build());
    ASSERT_TRUE(ShakeEffectViewInfoTab::Load("ResSystem\\EffectViewInfo.zrn"));
    Char& actor = *m_pkChar;
    const struct {
        const char* m_pcName;
        std::int32_t m_iBefore;
        bool m_bExplicit;
        std::int32_t m_iAfter;
        float m_fAmplitude;
    } cases[] = {
        {"idle", AM_IDLE, false, AM_SIT, 4.0f},
        {"battle idle, explicit values", AM_BATTLE, true, AM_SIT, 1.0f},
        {"walking", AM_WALK, false, AM_WALK, 4.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        actor.PlayAction(c.m_iBefore, false, false);
        actor.ShakeOnDamage(0, c.m_bExplicit);
        EXPECT_EQ(actor.GetCurrentCode(), c.m_iAfter);
        EXPECT_FLOAT_EQ(actor.GetOscillation().GetAmplitude(), c.m_fAmplitude);
    }
    ShakeEffectViewInfoTab::ReleaseInstance();
}

TEST_F(CharIdleActionsTest, FinishedActionsReturnToIdleEveryFrame) {
    Char& actor = *m_pkChar;
    const struct {
        const char* m_pcName;
        std::int32_t m_iCode;
        float m_fPlayed;
        bool m_bReturns;
    } cases[] = {
        {"a walk without moving", AM_WALK, 0.1f, true},
        {"a sit that has not ended", AM_SIT, 0.3f, false},
        {"a sit that has ended", AM_SIT, 1.3f, true},
        {"death stays", AM_DEATH, 1.3f, false},
        {"idle stays", AM_BATTLE, 0.1f, false},
        {"a lower-body loop outside a skill", AM_LOOP_A, 0.1f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        actor.PlayAction(c.m_iCode, false, false);
        RunAnimationOnly(c.m_fPlayed);
        actor.UpdateIdleReturn();
        EXPECT_EQ(actor.GetCurrentCode() != c.m_iCode, c.m_bReturns);
        if (c.m_bReturns) {
            EXPECT_EQ(CharIdleActionsTest::Current() / 10000 * 10000, c.m_iCode / 10000 * 10000)
                << "the switch is asked of the actor, not yet made";
            EXPECT_EQ(actor.GetCurrentCode(), static_cast<std::int32_t>(AM_IDLE));
        }
        actor.PlayAction(AM_IDLE, false, false);
        Run(0.1f);
    }
}

TEST_F(CharIdleActionsTest, TheLookBlendStepsPastTheTargetAndIsClamped) {
    Char& actor = *m_pkChar;
    ASSERT_TRUE(actor.EnableLookBlend());
    const struct {
        const char* m_pcName;
        float m_fYaw, m_fPitch;
        std::int32_t m_iHP;
        float m_fYawWeight, m_fPitchWeight;
    } cases[] = {
        // From the weights 1.0: new = target + (target - 1) x 0.006.
        {"alive", 0.8f, 0.7f, 10, 0.8f - 0.2f * 0.006f, 0.5f - 0.5f * 0.006f},
        {"dead looks ahead", 0.1f, 0.1f, 0, 0.5f - 0.5f * 0.006f, 0.25f - 0.75f * 0.006f},
        {"below zero clamps", -1.0f, -1.0f, 10, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        for (const std::uint32_t code : {AM_LOOK_YAW_A, AM_LOOK_YAW_B, AM_LOOK_PITCH_A, AM_LOOK_PITCH_B}) {
            m_spActor->GetSequence(code)->SetSequenceWeight(1.0f);
        }
        actor.SetHP(c.m_iHP);
        actor.SetLookTargets(c.m_fYaw, c.m_fPitch);
        actor.UpdateMovement();
        EXPECT_NEAR(m_spActor->GetSequence(AM_LOOK_YAW_A)->GetSequenceWeight(), c.m_fYawWeight, 1e-5f);
        EXPECT_NEAR(m_spActor->GetSequence(AM_LOOK_YAW_B)->GetSequenceWeight(), 1.0f - c.m_fYawWeight, 1e-5f);
        EXPECT_NEAR(m_spActor->GetSequence(AM_LOOK_PITCH_A)->GetSequenceWeight(), c.m_fPitchWeight, 1e-5f);
        EXPECT_NEAR(m_spActor->GetSequence(AM_LOOK_PITCH_B)->GetSequenceWeight(), 0.5f - c.m_fPitchWeight, 1e-5f);
        EXPECT_NEAR(actor.GetLookTarget(0), c.m_fYawWeight, 1e-5f) << "the target follows";
    }
    Char bare;
    EXPECT_FALSE(bare.EnableLookBlend());
    bare.UpdateMovement();
}

TEST_F(CharIdleActionsTest, MoveToRunsFacesAndIgnoresTinySteps) {
    Char& actor = *m_pkChar;
    actor.SetPositionAndHeading({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    EXPECT_FALSE(actor.MoveToChecked({0.5f, 0.0f, 0.0f}, false, {}, true)) << "under one unit";
    EXPECT_FALSE(actor.IsMovingNow());

    actor.GetStanceCode(EMOTE_PLAIN);
    ASSERT_TRUE(actor.MoveToChecked({100.0f, 0.0f, 0.0f}, false, {}, true));
    EXPECT_TRUE(actor.IsMovingNow());
    EXPECT_EQ(actor.GetEmoteState(), 0) << "moving clears the emote";
    EXPECT_NEAR(actor.GetFacing().x, 1.0f, 1e-5f);
    EXPECT_EQ(actor.GetCurrentCode(), static_cast<std::int32_t>(AM_RUN));

    // Facing a point: the heading is away from it and no move action is asked for.
    actor.PlayAction(AM_IDLE, false, false);
    actor.MoveTo({0.0f, 100.0f, 0.0f}, false, {0.0f, 50.0f, 0.0f}, true);
    EXPECT_NEAR(actor.GetFacing().y, -1.0f, 1e-5f);
    EXPECT_EQ(actor.GetCurrentCode(), static_cast<std::int32_t>(AM_IDLE));

    // The far point (9999.9, 9999.9, 9999.9) stands for no face point: the walk faces its
    // own way and runs.
    actor.MoveTo({100.0f, 0.0f, 0.0f}, false, {9999.9f, 9999.9f, 9999.9f}, true);
    EXPECT_NEAR(actor.GetFacing().x, 1.0f, 1e-5f);
    EXPECT_NEAR(actor.GetFacing().y, 0.0f, 1e-5f);
    EXPECT_EQ(actor.GetCurrentCode(), static_cast<std::int32_t>(AM_RUN));

    // Stopping idles a char that is not idling.
    actor.PlayAction(AM_RUN, false, false);
    actor.StopMoving(0);
    EXPECT_FALSE(actor.IsMovingNow());
    EXPECT_EQ(actor.GetCurrentCode(), static_cast<std::int32_t>(AM_BATTLE));
}

TEST_F(CharIdleActionsTest, AMoveEndingWithinOneFrameStillMovesTheChar) {
    Char& actor = *m_pkChar;
    actor.SetWalkSpeed(60.0f);
    actor.SetRunSpeed(60.0f);
    actor.SetPositionAndHeading({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    actor.UpdateEffects(0.0f);
    // Each move is shorter than one frame's way: it starts and ends in the same frame,
    // the first after standing still, the second right after the first ended.
    float now = 0.0f;
    for (const float x : {10.0f, 20.0f}) {
        SCOPED_TRACE(x);
        actor.MoveTo({x, 0.0f, 0.0f}, false, Char::kUnsetPoint, true);
        now += 1.0f;
        actor.UpdateEffects(now);
        EXPECT_FALSE(actor.IsMovingNow());
        EXPECT_FLOAT_EQ(actor.GetNodePosition()->x, x);
    }
}

TEST(CharIdleActions, HitAndShotPointsWithoutLinksRiseAboveTheNode) {
    Char actor;
    actor.SetNodePosition({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(actor.GetHitPoint(), NiPoint3(1.0f, 2.0f, 33.0f));
    EXPECT_EQ(actor.GetShotPoint(), NiPoint3(1.0f, 2.0f, 28.0f));
}

} // namespace
