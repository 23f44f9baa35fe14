// The skill phase machine over the animated fixture: one phase step a frame, the cast
// loop's hold, multi-hit damage on the execute action's "Hit" keys and the charge skills.

#include "actors/Char.h"
#include "data/SkillTables.h"
#include "tests/actors/CharTestSupport.h"

#include <gtest/gtest.h>

namespace {

enum PhaseSkill : std::uint16_t {
    SKILL_PLAIN = 50,  // no cast-start: executes "ActionSword"
    SKILL_CAST = 51,   // cast-start "ActionSwing", loop "ActionGoal", then "ActionSword"
    SKILL_MULTI = 52,  // as SKILL_PLAIN, one damage record per hit key
    SKILL_CHARGE = 53, // kind 36
    SKILL_CHARGE_B = 54, // kind 38
};

// Builds a skill row with the id and name that PhaseViewRow also uses. multiHit is signed, but the
// writer takes unsigned 16-bit values, so the cast passes its bit pattern on unchanged.
ZrnRowBuilder PhaseSkillRow(std::uint16_t id, std::int32_t kind, std::int16_t multiHit) {
    ZrnRowBuilder row(700);
    row.U16(0, id).Text(2, 32, "PhaseSkill01").I32(531, kind).U16(669,
                                                                static_cast<std::uint16_t>(multiHit));
    return row;
}

// The three texts are the cast-start, loop and execute actions, in that order, and "-" stands for
// no action. The names have to match the second argument of the entries in AddActions, or the
// phase machine finds nothing to play.
ZrnRowBuilder PhaseViewRow(std::uint16_t id, bool castStart) {
    ZrnRowBuilder row(400);
    row.U16(0, id).Text(2, 32, "PhaseSkill01").I32(87, castStart ? 1 : 0).I32(91, 0);
    row.Text(95, 32, castStart ? "ActionSwing" : "-")
        .Text(127, 32, castStart ? "ActionGoal" : "-")
        .Text(159, 32, "ActionSword");
    return row;
}

// A char whose idle plays nothing, so that every action of a test starts at once rather
// than through a transition from the idle.
class PhaseChar : public Char {
public:
    bool PlayIdle() override { return false; }
};

class CharSkillPhasesTest : public CharModelTest {
protected:
    // Replaces the char made by the base fixture with a PhaseChar. The new object knows neither
    // model nor actions, so the actor manager and the action set have to be handed over again
    // before a skill can play.
    void SetUp() override {
        CharModelTest::SetUp();
        m_pkChar = std::make_unique<PhaseChar>();
        m_pkChar->SetActorManager(m_spActor);
        m_pkChar->SetActionSet(m_pkSet.get());
        m_pkTables->Write("ActiveSkill", ActSkillInfoTab::kTableId,
                          {PhaseSkillRow(SKILL_PLAIN, 0, 0), PhaseSkillRow(SKILL_CAST, 0, 0),
                           PhaseSkillRow(SKILL_MULTI, 0, 1), PhaseSkillRow(SKILL_CHARGE, 36, 0),
                           PhaseSkillRow(SKILL_CHARGE_B, 38, 0)});
        ASSERT_TRUE(ActSkillInfoTab::Load("ResSystem\\ActiveSkill.zrn"));
        m_pkTables->Write("ActiveSkillView", ActSkillViewInfoTab::kTableId,
                          {PhaseViewRow(SKILL_PLAIN, false), PhaseViewRow(SKILL_CAST, true),
                           PhaseViewRow(SKILL_MULTI, false), PhaseViewRow(SKILL_CHARGE, false),
                           PhaseViewRow(SKILL_CHARGE_B, false)});
        ASSERT_TRUE(ActSkillViewInfoTab::Load("ResSystem\\ActiveSkillView.zrn"));
        // Damage records find no char through this hook, so the tests can count how records are
        // used up without needing real targets.
        AttackSequenceManager::GetHooks().m_kFindChar = [](std::uint16_t) { return nullptr; };
    }
    // The hooks are shared by all sequences and outlive the test, so they are put back to their
    // defaults before the next one runs.
    void TearDown() override {
        AttackSequenceManager::GetHooks() = AttackSequenceManager::Hooks{};
        ActSkillViewInfoTab::ReleaseInstance();
        CharModelTest::TearDown();
    }
    // Gives each clip its own code, so that GetCurrentCode tells a test which phase's action is
    // playing.
    void AddActions(ActionFileWriter& writer) override {
        writer.Add("Stand", "ActionStand", -1, CODE_IDLE);
        writer.Add("Swing", "ActionSwing", -1, CODE_SWING);
        writer.Add("Goal", "ActionGoal", -1, CODE_GOAL);
        writer.Add("Sword", "ActionSword", -1, CODE_SWORD);
    }
    // One frame: the phase step at the clock, then the animation to it.
    void Frame(float step = 1.0f / 30.0f) {
        // The phase step comes before the animation, so it sees the clips as the previous frame
        // left them. An action started by the step is first advanced in the same frame.
        m_fClock += step;
        m_pkChar->UpdateAttackSequence(m_fClock);
        m_spActor->Update(m_fClock);
        m_spActor->GetControllerManager()->Update(m_fClock);
    }
    // The animation alone moves on to the clock.
    void Animate(float seconds) {
        // Moves in whole ticks of 1/30 second and may overshoot slightly. The phase machine is not
        // stepped, so hit keys passed here stay queued until the next Frame.
        for (float t = 0.0f; t < seconds; t += 1.0f / 30.0f) {
            m_fClock += 1.0f / 30.0f;
            m_spActor->Update(m_fClock);
            m_spActor->GetControllerManager()->Update(m_fClock);
        }
    }
    // Looks up sequence 7, the id that QueueDamage assigns. Zero can mean either that its records
    // are used up or that the sequence itself is gone.
    std::size_t QueuedDamage() {
        SkillSequence* sequence = m_pkChar->FindSkillSequence(7);
        return sequence ? sequence->m_kDamage.GetCount() : 0;
    }
    // The sequence needs the skill's id and must be queued before the execute action reaches its
    // first key. Ownership passes to the char.
    void QueueDamage(int records) {
        auto sequence = std::make_unique<SkillSequence>();
        sequence->m_usSkillId = SKILL_MULTI;
        sequence->m_sSequenceId = 7;
        for (int i = 0; i < records; ++i) {
            sequence->m_kDamage.Add(0, static_cast<std::uint16_t>(100 + i), 0xFFFF, 10, 1, false, 7);
        }
        m_pkChar->QueueSkillSequence(std::move(sequence));
    }

    // Absolute time for the phase machine and the animation alike. It only moves forward, and both
    // helpers advance it, so they can be mixed freely.
    float m_fClock = 0.0f;
};

TEST_F(CharSkillPhasesTest, WithoutCastStartTheExecuteActionPlaysOnTheThirdFrame) {
    Char& actor = *m_pkChar;
    actor.OnMoveReport(0.0f, 10.0f, false, SKILL_PLAIN);
    EXPECT_FALSE(actor.HasActionSkill()) << "only an ok report starts the skill";
    actor.OnMoveReport(0.0f, 10.0f, true, SKILL_PLAIN);
    ASSERT_TRUE(actor.HasActionSkill());
    EXPECT_EQ(actor.GetSkillPhase(), 0);
    // Without a cast-start the phases run 0, 1, 5, 6, one step a frame. Phase 5 still plays
    // nothing; the sword starts on the step into 6.
    Frame();
    EXPECT_EQ(actor.GetSkillPhase(), 1);
    Frame();
    EXPECT_EQ(actor.GetSkillPhase(), 5);
    EXPECT_NE(actor.GetCurrentCode(), static_cast<std::int32_t>(CODE_SWORD));
    Frame();
    EXPECT_EQ(actor.GetSkillPhase(), 6);
    EXPECT_EQ(actor.GetCurrentCode(), static_cast<std::int32_t>(CODE_SWORD));
    EXPECT_EQ(actor.GetHitKeys().size(), 2u);
    EXPECT_TRUE(actor.IsSkillInProgress());
    EXPECT_FALSE(actor.IsSkillCasting());

    // Both keys pass, one a frame: the skill is no longer in progress (the looping
    // sword clip never finishes, so the skill stays current until it is ended).
    Animate(1.2f);
    Frame();
    EXPECT_EQ(actor.GetHitKeys().size(), 1u);
    Frame();
    EXPECT_EQ(actor.GetHitKeys().size(), 0u);
    EXPECT_FALSE(actor.IsSkillInProgress());
    actor.CancelAction(false);
    EXPECT_FALSE(actor.HasActionSkill());
    EXPECT_EQ(actor.GetSkillPhase(), 0);
}

// A swing and a skill share one hit-key queue: the execute action's keys replace what the
// swing left, they count as the queued keys, and the skill's end empties the queue.
TEST_F(CharSkillPhasesTest, TheExecuteActionsKeysTakeTheOneHitKeyQueue) {
    Char& actor = *m_pkChar;
    // Plays the sword as an ordinary swing and uses up its first key, so the queue holds just 1.0
    // when the skill arrives.
    ASSERT_TRUE(actor.PlayAction(CODE_SWORD, false, false));
    actor.RestartActionEffects();
    actor.RemoveActionEffect(0);
    ASSERT_EQ(actor.GetHitKeys(), (std::vector<float>{1.0f})) << "a swing's key is left";
    actor.OnMoveReport(0.0f, 10.0f, true, SKILL_PLAIN);
    Frame();
    Frame();
    Frame();
    ASSERT_EQ(actor.GetSkillPhase(), 6);
    // Had the skill added its keys to the queue instead of replacing it, the old 1.0 would stand
    // in front and the count would be three.
    EXPECT_EQ(actor.GetHitKeys(), (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(actor.GetActionEffectCount(0), 2u);
    // 0.6 seconds lie between the two keys, so exactly one is due on the next frame.
    Animate(0.6f);
    Frame();
    EXPECT_EQ(actor.GetActionEffectCount(0), 1u) << "the first key is consumed";
    EXPECT_TRUE(actor.IsSkillInProgress());
    actor.EndSkill();
    EXPECT_EQ(actor.GetActionEffectCount(0), 0u);
}

TEST_F(CharSkillPhasesTest, AHoldDuringTheCastExecutesWithTheNextStep) {
    Char& actor = *m_pkChar;
    actor.OnMoveReport(0.0f, 10.0f, true, SKILL_CAST);
    Frame();
    Frame();
    EXPECT_EQ(actor.GetSkillPhase(), 2);
    EXPECT_EQ(actor.GetCurrentCode(), static_cast<std::int32_t>(CODE_SWING));
    EXPECT_TRUE(actor.IsSkillCasting());
    Frame();
    EXPECT_EQ(actor.GetSkillPhase(), 2) << "the cast-start is still playing";
    // The hold moves the phase from 2 to 5 at once, without waiting for a frame or for the
    // cast-start to finish. The loop action is passed over, and the next step starts the sword.
    actor.SetActionHold(1);
    EXPECT_EQ(actor.GetSkillPhase(), 5);
    Frame();
    EXPECT_EQ(actor.GetSkillPhase(), 6);
    EXPECT_EQ(actor.GetCurrentCode(), static_cast<std::int32_t>(CODE_SWORD));
    actor.SetActionHold(1);
    EXPECT_EQ(actor.GetSkillPhase(), 6) << "a second hold changes nothing";
}

TEST_F(CharSkillPhasesTest, AMultiHitSkillShowsOneRecordPerKeyAndTheRestOnTheNextFrame) {
    Char& actor = *m_pkChar;
    actor.OnMoveReport(0.0f, 10.0f, true, SKILL_MULTI);
    // Three records against two keys: the first key takes one, the second takes one and stays
    // queued, and the next frame uses it again for the last. No Animate is needed before that
    // frame, because the key has already been passed.
    QueueDamage(3);
    Frame();
    Frame();
    Frame();
    ASSERT_EQ(actor.GetSkillPhase(), 6);
    EXPECT_EQ(QueuedDamage(), 3u);
    Animate(0.5f);
    Frame();
    EXPECT_EQ(QueuedDamage(), 2u) << "the first key";
    EXPECT_EQ(actor.GetHitKeys().size(), 1u);
    Animate(0.5f);
    Frame();
    EXPECT_EQ(QueuedDamage(), 1u) << "the second key";
    EXPECT_EQ(actor.GetHitKeys().size(), 1u) << "the last key stays while records remain";
    Frame();
    EXPECT_EQ(QueuedDamage(), 0u) << "the third record on the following frame";
    EXPECT_EQ(actor.GetHitKeys().size(), 0u);
}

TEST_F(CharSkillPhasesTest, ChargeSkillsRunTenTimesAsFastFromFortyUnits) {
    // The default speeds are shared by all chars and have to be set before the runner is created.
    // The end of the test sets them back to zero for the tests that follow.
    Char::SetDefaultSpeeds(60.0f, 100.0f);
    for (const std::uint16_t skill : {SKILL_CHARGE, SKILL_CHARGE_B}) {
        SCOPED_TRACE(skill);
        Char runner;
        const float speed = runner.GetRunSpeed();
        runner.UseSkill(0.0f, 39.0f, skill);
        EXPECT_FALSE(runner.IsDashing()) << "nearer than 40 the char is placed";
        // The limit is inclusive: 39 does not start a dash and 40 does.
        runner.UseSkill(0.0f, 40.0f, skill);
        EXPECT_TRUE(runner.IsDashing());
        EXPECT_FLOAT_EQ(runner.GetRunSpeed(), speed * 10.0f);
        // A second use during the dash must not multiply again, or the speed would reach a hundred
        // times the original.
        runner.UseSkill(0.0f, 400.0f, skill);
        EXPECT_FLOAT_EQ(runner.GetRunSpeed(), speed * 10.0f) << "not again while it runs";
    }
    // Another kind is placed at any distance.
    Char walker;
    walker.UseSkill(0.0f, 400.0f, SKILL_PLAIN);
    EXPECT_FALSE(walker.IsDashing());
    Char::SetDefaultSpeeds(0.0f, 0.0f);
}

TEST_F(CharSkillPhasesTest, TheCastDelayOfTheStatesSlowsTheCastStart) {
    AbStateDesc slow;
    slow.m_usId = 1;
    slow.m_usKey = 200;
    slow.m_kSubName = "Slow";
    // The state's description and its effect row are joined by the name "Slow". The value 1000 in
    // that row is what GetCastDelay returns once the state is added.
    m_pkTables->LoadAbStates({slow}, {{"Slow", 1, 0, 0, {{29, 1000}}}});
    // Writes the skill again with a cast time of 1000 ms, and below it a view row whose loop
    // action is replaced by "-". That leaves the cast-start as the only action to be stretched.
    m_pkTables->Write("ActiveSkill", ActSkillInfoTab::kTableId,
                      {PhaseSkillRow(SKILL_PLAIN, 0, 0), PhaseSkillRow(SKILL_CAST, 0, 0).U32(203, 1000)});
    ASSERT_TRUE(ActSkillInfoTab::Load("ResSystem\\ActiveSkill.zrn"));
    m_pkTables->Write("ActiveSkillView", ActSkillViewInfoTab::kTableId,
                      {PhaseViewRow(SKILL_PLAIN, false),
                       PhaseViewRow(SKILL_CAST, true).Text(127, 32, "-")});
    ASSERT_TRUE(ActSkillViewInfoTab::Load("ResSystem\\ActiveSkillView.zrn"));
    Char& actor = *m_pkChar;
    actor.AddAbState(1, -1.0f, true);
    EXPECT_EQ(actor.GetCastDelay(), 1000);
    actor.OnMoveReport(0.0f, 10.0f, true, SKILL_CAST);
    Frame();
    Frame();
    EXPECT_EQ(actor.GetSkillPhase(), 2);
    // The rate is the plain cast time divided by cast time plus delay: 1000 / (1000 + 1000) = 0.5.
    EXPECT_FLOAT_EQ(actor.GetClockRate(), 0.5f) << "1000 ms cast over 2000 ms";
}

} // namespace
