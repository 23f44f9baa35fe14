// The staging sequences a Char owns (played through its own action set and stepped by its
// turning update), its shake tables, and its target found through the character manager.

#include "actors/Char.h"
#include "actors/CharacterManager.h"
#include "actors/ObjectChar.h"
#include "effects/DirectionControllers.h"
#include "tests/actors/CharTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A Char over the animated fixture whose action set names the staging actions.
class CharStagingTest : public CharModelTest {
protected:
    // The second argument is the name a staging sequence asks for. The codes are borrowed from the
    // fixture and serve only to tell the three actions apart in GetCurrentCode.
    void AddActions(ActionFileWriter& writer) override {
        writer.Add("Stand", "ActionStand", -1, CODE_IDLE);
        writer.Add("Meta", "Metamorphosis", -1, CODE_SWING);
        writer.Add("Bird", "bird_idle", -1, CODE_BATTLE);
        writer.Add("UnMeta", "UnMetamorphosis", -1, CODE_WALK);
    }
};

TEST_F(CharStagingTest, MetamorphosisPlaysItsActionsOnTheTurningUpdate) {
    Char& actor = *m_pkChar;
    ASSERT_NE(actor.GetDirections(), nullptr) << "every char has its staging sequences";
    EXPECT_FALSE(actor.StartDirection("Unknown"));
    ASSERT_TRUE(actor.StartDirection("Metamorphosis"));
    EXPECT_TRUE(actor.IsDirectionRunning());
    EXPECT_FALSE(actor.StartDirection("UnMetamorphosis")) << "one sequence at a time";

    // Each step (time in seconds) and the code current after it.
    const struct {
        float time;
        std::int32_t code;
        bool running;
    } steps[] = {{5.0f, CODE_SWING, true},
                 {6.0f, CODE_SWING, true},
                 {7.0f, CODE_BATTLE, false}};
    for (const auto& step : steps) {
        actor.UpdateRotation(step.time);
        EXPECT_EQ(actor.GetCurrentCode(), step.code) << "at " << step.time;
        EXPECT_EQ(actor.IsDirectionRunning(), step.running) << "at " << step.time;
    }
    EXPECT_TRUE(actor.StartDirection("Metamorphosis")) << "free again once it ended";
}

TEST_F(CharStagingTest, ModeStatesAndObjectsDoNotStepTheirSequences) {
    Char& actor = *m_pkChar;
    actor.SetState(4);
    ASSERT_TRUE(actor.StartDirection("Metamorphosis"));
    // The two updates span three seconds, more than the two in which the sequence ended in the
    // test above. If it is still running, it was never stepped.
    actor.UpdateRotation(1.0f);
    actor.UpdateRotation(4.0f);
    EXPECT_TRUE(actor.IsDirectionRunning()) << "state 4 skips the turning update";

    ObjectChar object;
    // The object was given no action set, yet the start succeeds: whether a sequence can start
    // does not depend on having its actions.
    ASSERT_TRUE(object.StartDirection("Metamorphosis"));
    object.UpdateRotation(1.0f);
    object.UpdateRotation(4.0f);
    EXPECT_TRUE(object.IsDirectionRunning()) << "an object never turns";
}

TEST_F(CharStagingTest, UnMetamorphosisEndsTheShapeChangeTwoSecondsLater) {
    Char& actor = *m_pkChar;
    // The class byte differs from the saved class, so a 3 found in it later can only have been
    // restored from there.
    actor.GetShape().SetClassByte(0);
    actor.SetSavedClass(3);
    actor.SetMobId(MOB_WOLF);
    actor.SetMetamorphActionSet(m_pkSet.get());
    ASSERT_TRUE(actor.IsMetamorphosed());

    ASSERT_TRUE(actor.StartDirection("Metamorphosis"));
    EXPECT_FALSE(actor.StartUnmetamorphosis()) << "refused while a sequence runs";
    // Lets the first sequence run out, since StartUnmetamorphosis is refused until then.
    actor.UpdateRotation(1.0f);
    actor.UpdateRotation(4.0f);
    ASSERT_FALSE(actor.IsDirectionRunning());

    ASSERT_TRUE(actor.StartUnmetamorphosis());
    // This update fixes the start at 10.0, so the change is due at 12.0: 11.9 still shows the
    // monster and 12.5 no longer does.
    actor.UpdateRotation(10.0f);
    EXPECT_EQ(actor.GetCurrentCode(), static_cast<std::int32_t>(CODE_WALK))
        << "played from the monster's action set";
    actor.UpdateRotation(11.9f);
    EXPECT_TRUE(actor.IsMetamorphosed());
    actor.UpdateRotation(12.5f);
    EXPECT_FALSE(actor.IsMetamorphosed());
    EXPECT_FALSE(actor.IsDirectionRunning());
    // The end of the sequence has to undo every part of the shape change: the saved class returns
    // to the shape and is then cleared, and the mob id, mob info and monster action set are
    // dropped together.
    EXPECT_EQ(actor.GetShape().GetClassByte(), 3);
    EXPECT_EQ(actor.GetShape().GetMobId(), 0xFFFF);
    EXPECT_EQ(actor.GetMobInfo(), nullptr);
    EXPECT_EQ(actor.GetActionMgr(1).m_pkActionSet, nullptr);
    EXPECT_EQ(actor.GetSavedClass(), 0);
    EXPECT_EQ(actor.GetClassId(), 3);

    // Ending again changes nothing; a char that is not metamorphosed has nothing to stage.
    actor.GetShape().SetClassByte(5);
    actor.EndMetamorphosis();
    EXPECT_EQ(actor.GetShape().GetClassByte(), 5);
    EXPECT_FALSE(actor.StartUnmetamorphosis());
    EXPECT_FALSE(actor.IsDirectionRunning());
}

TEST(CharShakeTables, NineKindsEachWithItsOwnTimes) {
    Char actor;
    for (int kind = 0; kind < 9; ++kind) {
        // The pointer leads to the actor's own map from time to value, so the entry written
        // through it below stays in the actor.
        Char::ShakeTimes* times = actor.GetShakeTimes(kind);
        ASSERT_NE(times, nullptr) << kind;
        EXPECT_TRUE(times->empty());
        (*times)[0.1f * static_cast<float>(kind)] = static_cast<std::int16_t>(kind);
    }
    EXPECT_EQ(actor.GetShakeTimes(-1), nullptr);
    EXPECT_EQ(actor.GetShakeTimes(9), nullptr);
    // Checked in a second loop, after all the writes: a map shared by all kinds would hold nine
    // entries here instead of one.
    for (int kind = 0; kind < 9; ++kind) {
        ASSERT_EQ(actor.GetShakeTimes(kind)->size(), 1u) << "kinds share no map";
        EXPECT_EQ(actor.GetShakeTimes(kind)->begin()->second, kind);
    }
    actor.ClearShakeEvents();
    for (int kind = 0; kind < 9; ++kind) {
        EXPECT_TRUE(actor.GetShakeTimes(kind)->empty()) << kind;
    }
}

TEST(CharTargets, FoundThroughTheHandleMapThenTheMainCharacter) {
    CharTestTables tables;
    Char actor;
    // Asked before a manager exists, which must give no target instead of failing.
    EXPECT_EQ(actor.GetTarget(), nullptr) << "no character manager";

    CharacterManager manager;
    ASSERT_TRUE(manager.CreateMainChar());
    ASSERT_NE(g_pkMainChar, nullptr);
    // The main character took its handle after it was registered: the handle map lacks it.
    ASSERT_TRUE(g_pkMainChar->InitFromMobInfo(MOB_WOLF, 7));
    Char* wolf = manager.CreatePlayerChar(CharTestPlayerRecord(42, "Wolf"));
    ASSERT_NE(wolf, nullptr);

    const struct {
        std::uint16_t handle;
        const Char* found;
    } cases[] = {{42, wolf}, {7, g_pkMainChar}, {8, nullptr}, {0xFFFF, nullptr}};
    for (const auto& c : cases) {
        EXPECT_EQ(manager.FindByHandle(c.handle), c.found) << c.handle;
        actor.SetTargetHandle(c.handle);
        EXPECT_EQ(actor.GetTarget(), c.found) << c.handle;
    }

    // A later char with the handle and another name replaces the first; a removed char is
    // gone.
    Char* other = manager.CreatePlayerChar(CharTestPlayerRecord(42, "Other"));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(manager.FindByHandle(42), other);
    const std::uint16_t handle = 42;
    EXPECT_TRUE(manager.RemoveByHandle(&handle));
    EXPECT_EQ(manager.FindByHandle(42), nullptr);
    // The last case above left the handle at 0xFFFF, which would give null anyway. Setting 42
    // again makes the check depend on the removal.
    actor.SetTargetHandle(42);
    EXPECT_EQ(actor.GetTarget(), nullptr);
}

} // namespace
