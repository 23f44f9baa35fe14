// The abnormal states a char holds: list order, counters and sums, the key-29 total,
// visibility, the freezing state and the key reactions, over tables of our own writer.

#include "actors/AbStateInfectee.h"
#include "actors/CharJump.h"
#include "actors/MainChar.h"
#include "tests/actors/CharTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A jump controller whose phase the test sets (it adds no members to the char's own).
class PhasedJump : public CharJump {
public:
    // Tests move the jump from IN_AIR to NONE by hand, so a landing happens exactly when they want
    // it, without simulating one.
    void SetPhase(std::uint32_t phase) { m_uiPhase = phase; }
};

// These are row ids, not keys. AddAbState, RemoveAbState and FindHeldState take an id, while
// OnAbStateViewStart, HasAbState and SetRemainingOfKey take the key set in SetUp: ST_FREEZE is id
// 6 but key 358.
enum TestState : std::uint16_t {
    ST_B1 = 1,
    ST_D1 = 2,
    ST_B2 = 3,
    ST_D2 = 4,
    ST_AURA = 5,
    ST_FREEZE = 6,
    ST_HIDE = 7,
    ST_SNEAK = 8,
    ST_SPEED = 9,
    ST_HEAD = 10,
    ST_LIFT = 11,
    ST_ICE = 12,
    ST_GLOW = 13,
    ST_SLOW_TOO = 14,
    ST_UNTOUCHABLE = 15,
    ST_CANCEL = 16,
    ST_SCAN = 17,
};

// The default sub name "-" matches no sub-state row in the tables below, so whatever such a state
// does must come from its own key or category.
AbStateDesc State(std::uint16_t id, std::uint16_t key, const char* name, const char* category,
                  const char* sub = "-") {
    AbStateDesc desc;
    desc.m_usId = id;
    desc.m_usKey = key;
    desc.m_kName = name;
    desc.m_kCategory = category;
    desc.m_kSubName = sub;
    return desc;
}

class AbStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // B2 is built apart because State() sets no tint, and it stays the sole tinted row, so the
        // flags can be compared with one exact colour.
        AbStateDesc b2 = State(ST_B2, 103, "B2", "BUFF");
        b2.m_uiTint = 0x00FF00;
        // The first list holds the states, the second their sub-states: name, level, type, time in
        // milliseconds, then key and value pairs. "Slow" has two levels with different pairs, so a
        // lookup that uses the wrong level shows up in the counters.
        m_kTables.LoadAbStates(
            {State(ST_B1, 101, "B1", "BUFF"), State(ST_D1, 102, "D1", "DEBUFF", "Stun"), b2,
             State(ST_D2, 104, "D2", "DEBUFF", "Slow"), State(ST_AURA, 105, "Aura", "AURA", "Root"),
             State(ST_FREEZE, 358, "Freeze", "DEBUFF"), State(ST_HIDE, 75, "Hide", "BUFF"),
             State(ST_SNEAK, 77, "Sneak", "BUFF"), State(ST_SPEED, 367, "Speed", "BUFF"),
             State(ST_HEAD, 376, "Head", "BUFF"), State(ST_LIFT, 463, "Lift", "DEBUFF", "Lift"),
             State(ST_ICE, 120, "Ice", "DEBUFF", "Ice"), State(ST_GLOW, 373, "Glow", "BUFF"),
             State(ST_SLOW_TOO, 106, "SlowToo", "DEBUFF", "Slow"),
             State(ST_UNTOUCHABLE, 335, "Untouchable", "BUFF"),
             State(ST_CANCEL, 372, "Cancel", "DEBUFF"), State(ST_SCAN, 374, "Scan", "BUFF")},
            {{"Stun", 1, 67, 2000, {}},
             {"Slow", 1, 0, 2000, {{19, 1}, {29, 30}}},
             {"Slow", 2, 0, 2000, {{25, 1}, {29, 80}}},
             {"Root", 1, 68, 1000, {{38, 1}}},
             {"Lift", 1, 0, 1500, {}},
             {"Ice", 1, 0, 1000, {{110, 1}}}});
    }
    // Some tests point the global at a MainChar on their own stack. It must be cleared here, or
    // the next test would follow a pointer to a destroyed object.
    void TearDown() override { g_pkMainChar = nullptr; }

    std::vector<std::uint16_t> Listed(const AbStateInfectee& holder) const {
        std::vector<std::uint16_t> ids;
        for (const auto& state : holder.GetAbStateList()) {
            ids.push_back(state->m_usId);
        }
        return ids;
    }

    CharTestTables m_kTables;
};

// Each buff goes to the front, each debuff behind the earlier debuffs but before any other
// category. The aura is added third and D2 last, yet D2 is listed ahead of the aura.
TEST_F(AbStateTest, BuffsComeFirstNewestFirstAndOtherCategoriesLast) {
    Char actor;
    for (const std::uint16_t id : {ST_B1, ST_D1, ST_AURA, ST_B2, ST_D2}) {
        EXPECT_TRUE(actor.AddAbState(id, 10.0f, true));
    }
    EXPECT_EQ(Listed(actor), (std::vector<std::uint16_t>{ST_B2, ST_B1, ST_D1, ST_D2, ST_AURA}));
    EXPECT_EQ(actor.GetAbStateFlags(), 0x00FF00u) << "the tint of the tinted buff";

    // A state of another category is held like the rest: its counters come and go.
    EXPECT_EQ(actor.GetActLockCount(), 1);
    actor.RemoveAbState(ST_AURA, true);
    EXPECT_EQ(Listed(actor), (std::vector<std::uint16_t>{ST_B2, ST_B1, ST_D1, ST_D2}));
    EXPECT_EQ(actor.GetActLockCount(), 0);

    actor.RemoveAbState(ST_B2, true);
    EXPECT_EQ(actor.GetAbStateFlags(), 0u) << "no tinted state is left";

    // A second start only refreshes the time.
    actor.AddAbState(ST_D1, 4.0f, true);
    // The restarted D1 keeps its place in the list. Were it counted again, the move lock below
    // would be 3 instead of 2.
    EXPECT_EQ(Listed(actor), (std::vector<std::uint16_t>{ST_B1, ST_D1, ST_D2}));
    EXPECT_EQ(actor.FindHeldState(ST_D1)->m_fRemaining, 4.0f);
    EXPECT_EQ(actor.GetMoveLockCount(), 2) << "the stun and the slow, once each";

    // The argument is a clock reading, not a step. The first call only sets the starting point;
    // the second finds 2.5 - 1.0 = 1.5 seconds gone, which leaves 4.0 - 1.5 = 2.5.
    actor.UpdateTimes(1.0f);
    actor.UpdateTimes(2.5f);
    EXPECT_FLOAT_EQ(actor.FindHeldState(ST_D1)->m_fRemaining, 2.5f);
    actor.RemoveAll(true);
    EXPECT_EQ(actor.GetStateCount(), 0u);
    EXPECT_EQ(actor.GetMoveLockCount(), 0);
}

// D2 and SlowToo share the sub-state "Slow" but have different keys, so the test shows that the
// time is matched by the state's key and not by its sub-state.
TEST_F(AbStateTest, TheServersRemainingTimeReachesTheStatesOfItsKey) {
    Char actor;
    // B2 (key 103) and the two slows (keys 104 and 106) are held.
    for (const std::uint16_t id : {ST_B2, ST_D2, ST_SLOW_TOO}) {
        actor.AddAbState(id, 10.0f, true);
    }
    actor.SetRemainingOfKey(104, 2500);
    EXPECT_FLOAT_EQ(actor.FindHeldState(ST_D2)->m_fRemaining, 2.5f) << "milliseconds to seconds";
    EXPECT_FLOAT_EQ(actor.FindHeldState(ST_SLOW_TOO)->m_fRemaining, 10.0f) << "another key";
    EXPECT_FLOAT_EQ(actor.FindHeldState(ST_B2)->m_fRemaining, 10.0f);
    actor.SetRemainingOfKey(999, 1);
    EXPECT_EQ(actor.GetStateCount(), 3u) << "a key nobody holds changes nothing";
}

TEST_F(AbStateTest, CountersAndQueriesFollowTheSubStates) {
    Char actor;
    actor.AddAbState(ST_D1, -1.0f, true); // type 67: movement and skills
    EXPECT_EQ(actor.GetMoveLockCount(), 1);
    EXPECT_EQ(actor.GetSkillBlockCount(), 1);
    actor.AddAbState(ST_AURA, -1.0f, true); // type 68 and pair key 38
    EXPECT_EQ(actor.GetMoveLockCount(), 2);
    // Type 68 locks movement but blocks no skills, so this is still the one block from the stun.
    EXPECT_EQ(actor.GetSkillBlockCount(), 1);
    EXPECT_FALSE(actor.IsFreeToAct());
    EXPECT_TRUE(actor.HasAbState(102));
    EXPECT_FALSE(actor.HasAbState(101));
    // The stun comes first because debuffs are listed ahead of the aura.
    EXPECT_TRUE(actor.FirstAbStateIs(102));
    EXPECT_TRUE(actor.HasSubStateKey(38));
    EXPECT_TRUE(actor.HasSubStateType(68));
    // The view is looked up by the sub-state's type, 68 from "Root", and not by the aura's own key
    // 105.
    EXPECT_EQ(actor.FindAbStateByView(68), actor.FindHeldState(ST_AURA));
    EXPECT_EQ(actor.FindAbStateByView(1), nullptr);
    std::vector<DataRow> views;
    actor.CollectViews(views);
    EXPECT_EQ(views.size(), 2u);

    // This state has no sub-state row, so the sum of 1 comes from its key 335 alone.
    actor.AddAbState(ST_UNTOUCHABLE, -1.0f, true);
    EXPECT_EQ(actor.GetKind335Sum(), 1);
    actor.RemoveAll(true);
    EXPECT_EQ(actor.GetKind335Sum(), 0);
    EXPECT_EQ(actor.GetMoveLockCount(), 0);
    EXPECT_EQ(actor.GetSkillBlockCount(), 0);
    EXPECT_TRUE(actor.IsFreeToAct());
}

// Both states use level 1 of "Slow", whose pair key 29 is worth 30, so the total starts at 30 + 30
// = 60.
TEST_F(AbStateTest, TheCastDelayTotalNeverGoesBelowZero) {
    Char actor;
    actor.AddAbState(ST_D2, -1.0f, true);
    actor.AddAbState(ST_SLOW_TOO, -1.0f, true);
    EXPECT_EQ(actor.GetKey29Total(), 60);
    EXPECT_EQ(actor.GetCastDelay(), 60);

    // The server gives one state a level whose row differs: its remove still takes back
    // exactly what its add counted.
    actor.FindHeldState(ST_D2)->m_iSubLevel = 2;
    // Taking back the level 2 value would give 60 - 80, clamped to 0, instead of 30. The level 2
    // row also lacks key 19, so reading it here would leave the move lock at 2.
    actor.RemoveAbState(ST_D2, true);
    EXPECT_EQ(actor.GetKey29Total(), 30);
    EXPECT_EQ(actor.GetMoveLockCount(), 1);
    EXPECT_EQ(actor.GetSkillBlockCount(), 0);

    AbStateInst& held = *actor.FindHeldState(ST_SLOW_TOO);
    // The callback is run directly, twice for the same held state: the first call takes 30 down to
    // 0, the second must find nothing left to take back. The two RemoveAbState calls after it
    // repeat the check through the normal path, the last with the state no longer held.
    actor.OnAbStateRemoved(held, true);
    actor.OnAbStateRemoved(held, true);
    EXPECT_EQ(actor.GetKey29Total(), 0) << "a double remove, not -30";
    EXPECT_EQ(actor.GetMoveLockCount(), 0);
    actor.RemoveAbState(ST_SLOW_TOO, true);
    actor.RemoveAbState(ST_SLOW_TOO, true);
    EXPECT_EQ(actor.GetKey29Total(), 0);
    EXPECT_EQ(actor.GetCastDelay(), 0);
}

// IsActionBlocked answers true here while the local player can see the char, so false means
// hidden. The answer depends on the viewer, which is why g_pkMainChar is set first.
TEST_F(AbStateTest, HidingStatesAndTheSeeingClass) {
    MainChar main;
    g_pkMainChar = &main;
    Char other;
    EXPECT_TRUE(other.IsActionBlocked()) << "seen without states";
    other.OnAbStateViewStart(75, -1.0f, true);
    EXPECT_FALSE(other.IsActionBlocked());
    other.OnAbStateViewEnd(75);
    EXPECT_TRUE(other.IsActionBlocked());

    other.OnAbStateViewStart(77, -1.0f, true);
    EXPECT_FALSE(other.IsActionBlocked()) << "hidden from others";
    // Only the viewer changes here, not the state: visibility is worked out from the local
    // player's class at the time of the question.
    main.SetSavedClass(15);
    EXPECT_TRUE(other.IsActionBlocked()) << "class 15 sees through it";
    // The key-77 state is still held, so this also shows that key 75 wins when both are present.
    other.OnAbStateViewStart(75, -1.0f, true);
    EXPECT_FALSE(other.IsActionBlocked()) << "not even class 15 sees a key-75 state";
}

TEST_F(AbStateTest, AFreezeWaitsForTheJumpToEnd) {
    Char actor;
    // The "Freeze" row has no sub-state, so key 358 itself causes this freeze.
    actor.OnAbStateViewStart(358, -1.0f, true);
    EXPECT_TRUE(actor.IsFrozen());
    actor.OnAbStateViewEnd(358);
    EXPECT_FALSE(actor.IsFrozen());
    EXPECT_EQ(actor.GetStateCount(), 0u);

    auto& jump = static_cast<PhasedJump&>(actor.GetJump());
    jump.SetPhase(CharJump::IN_AIR);
    actor.OnAbStateViewStart(358, -1.0f, true);
    EXPECT_FALSE(actor.IsFrozen()) << "not while the jump runs";
    EXPECT_TRUE(actor.IsFreezeDeferred());
    jump.SetPhase(CharJump::NONE);
    // The deferred freeze is applied by Update, once it finds that the jump is over. Changing the
    // phase alone freezes nothing.
    actor.Update(1.0f);
    EXPECT_TRUE(actor.IsFrozen()) << "the landing freezes";
    EXPECT_FALSE(actor.IsFreezeDeferred());
    // The first freeze has to end before the next case, or IsFrozen would be true whatever key 120
    // did.
    actor.OnAbStateViewEnd(358);

    // A sub-state with pair key 110 freezes as well.
    actor.OnAbStateViewStart(120, -1.0f, true);
    EXPECT_TRUE(actor.IsFrozen());
    actor.OnAbStateViewEnd(120);
    EXPECT_FALSE(actor.IsFrozen());
    EXPECT_FALSE(actor.OnAbStateViewStart(999, -1.0f, true)) << "no row for the key";
}

TEST_F(AbStateTest, KeyReactions) {
    Char actor;
    actor.OnAbStateViewStart(367, -1.0f, true);
    EXPECT_TRUE(actor.IsSpeedTrailOn());
    // The rate is raised after the state began, so the 1.0 below shows that the end of key 367
    // resets the rate.
    actor.SetActionRate(2.0f);
    actor.OnAbStateViewEnd(367);
    EXPECT_FALSE(actor.IsSpeedTrailOn());
    EXPECT_EQ(actor.GetClockRate(), 1.0f);

    actor.OnAbStateViewStart(376, -1.0f, true);
    EXPECT_TRUE(actor.GetShape().AreHeadItemsHidden());
    actor.OnAbStateViewEnd(376);
    EXPECT_FALSE(actor.GetShape().AreHeadItemsHidden());

    actor.OnAbStateViewStart(463, -1.0f, true);
    EXPECT_TRUE(actor.IsKnockUpActive());

    // Stealth in the local player's own guild: others still see the char, and it glows.
    MainChar main;
    g_pkMainChar = &main;
    Char member;
    member.OnAbStateViewStart(373, -1.0f, true);
    EXPECT_TRUE(member.IsVisibleUnderStates());
    EXPECT_TRUE(member.IsActionBlocked());
    member.OnAbStateViewEnd(373);
    EXPECT_TRUE(member.IsVisibleUnderStates());
    main.OnAbStateViewStart(373, -1.0f, true);
    EXPECT_FALSE(main.IsVisibleUnderStates()) << "the local player is hidden from others";
    main.OnAbStateViewEnd(373);
    EXPECT_TRUE(main.IsVisibleUnderStates());
}

// The knock-up keys hold the char up for a sub-state's time: 463 and 558 both take key
// 463's row and leave a running knock-up alone; 636, 637 and 755 take their own rows and
// start again.
TEST_F(AbStateTest, KnockUpKeysHoldForTheirRowsTime) {
    // Ids 1 to 5 get other keys here, so the TestState names do not apply in this test. "Long"
    // lasts 9000 ms so that key 558 reading its own row would give 9.0 and not the expected 1.5.
    m_kTables.LoadAbStates({State(1, 463, "Lift", "DEBUFF", "Lift"),
                            State(2, 558, "Lift2", "DEBUFF", "Long"),
                            State(3, 636, "Toss", "DEBUFF", "Toss"),
                            State(4, 637, "Flip", "DEBUFF", "Short"),
                            State(5, 755, "Fling", "DEBUFF", "Fling")},
                           {{"Lift", 1, 0, 1500, {}},
                            {"Long", 1, 0, 9000, {}},
                            {"Toss", 1, 0, 2500, {}},
                            {"Short", 1, 0, 500, {}},
                            {"Fling", 1, 0, 3000, {}}});
    const struct {
        std::uint16_t m_usKey;
        float m_fHold;
    } kCases[] = {{463, 1.5f}, {558, 1.5f}, {636, 2.5f}, {637, 0.5f}, {755, 3.0f}};
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.m_usKey);
        // Each key needs a fresh char, because 463 and 558 would leave a knock-up from the
        // previous case running and keep its hold.
        Char actor;
        actor.OnAbStateViewStart(kCase.m_usKey, -1.0f, true);
        EXPECT_TRUE(actor.IsKnockUpActive());
        EXPECT_FLOAT_EQ(actor.GetKnockUpHold(), kCase.m_fHold);
    }
    // One char now takes three keys in a row: 636 sets 2.5, 463 must not shorten it to 1.5, and
    // 755 starts again with 3000 ms, which is 3.0.
    Char actor;
    actor.OnAbStateViewStart(636, -1.0f, true);
    actor.OnAbStateViewStart(463, -1.0f, true);
    EXPECT_FLOAT_EQ(actor.GetKnockUpHold(), 2.5f) << "the running knock-up goes on";
    actor.OnAbStateViewStart(755, -1.0f, true);
    EXPECT_FLOAT_EQ(actor.GetKnockUpHold(), 3.0f);
}

// Key 372 cancels what the char is doing (a running skill ends); key 374 runs the mini
// map's scan for the local player only, from its start to its end.
TEST_F(AbStateTest, TheCancelAndScanStates) {
    Char actor;
    // A skill id set by hand stands for a running skill. The ASSERT makes sure it counts as one,
    // since otherwise the check after the cancel would pass without proving anything.
    actor.GetActionMgr(0).m_iSkillId = 5;
    ASSERT_TRUE(actor.HasActionSkill());
    actor.OnAbStateViewStart(372, -1.0f, true);
    EXPECT_TRUE(actor.HasAbState(372));
    EXPECT_FALSE(actor.HasActionSkill()) << "the skill was cancelled";
    actor.OnAbStateViewEnd(372);
    EXPECT_FALSE(actor.HasAbState(372));

    std::vector<bool> scans;
    // The hooks are shared by every char and this one refers to a local vector, so it must be
    // cleared before the test returns.
    AbStateInfectee::GetHooks().m_kMiniMapScan = [&scans](bool on) { scans.push_back(on); };
    MainChar main;
    g_pkMainChar = &main;
    actor.OnAbStateViewStart(374, -1.0f, true);
    actor.OnAbStateViewEnd(374);
    EXPECT_TRUE(scans.empty()) << "another char's scan shows nothing";
    main.OnAbStateViewStart(374, -1.0f, true);
    main.OnAbStateViewEnd(374);
    EXPECT_EQ(scans, (std::vector<bool>{true, false}));
    AbStateInfectee::GetHooks().m_kMiniMapScan = nullptr;
}

TEST_F(AbStateTest, TheGuildQuitStateCallsItsPanel) {
    std::vector<bool> panel;
    // This hook also captures a local by reference; the reset of all hooks at the end keeps later
    // tests from calling into it.
    AbStateInfectee::GetHooks().m_kGuildQuitPanel = [&](bool shown) { panel.push_back(shown); };
    // With no sub-state rows loaded, key 289 alone has to drive the panel: true at the start,
    // false at the end.
    m_kTables.LoadAbStates({State(1, 289, "GuildQuit", "DEBUFF")}, {});
    Char actor;
    actor.OnAbStateViewStart(289, -1.0f, true);
    actor.OnAbStateViewEnd(289);
    EXPECT_EQ(panel, (std::vector<bool>{true, false}));
    AbStateInfectee::GetHooks() = AbStateInfectee::Hooks{};
}

} // namespace
