// The keyboard movement record: when a walk is issued, how far ahead it reaches, where a
// blocked way cuts it, which way the side keys go, and auto-run.

#include "game/AutoMode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr float kTolerance = 1e-4f;

void ExpectNear(const NiPoint3& actual, const NiPoint3& expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

// A world whose points at x >= wall are blocked (none when the wall is negative).
AutoMode::World WallAt(float wall) {
    AutoMode::World world;
    world.m_kIsBlocked = [wall](float x, float) { return wall >= 0.0f && x >= wall; };
    return world;
}

// A record as the input step leaves it each frame: the character at the origin, the
// camera looking along the direction.
AutoMode Looking(const NiPoint3& direction) {
    AutoMode mode;
    mode.SetViewDirection(direction);
    mode.SetPosition(NiPoint3::ZERO);
    return mode;
}

} // namespace

TEST(AutoModeTest, NewRecordIsIdleAndReleaseFollowsAnActiveFrame) {
    AutoMode mode = Looking(NiPoint3::UNIT_X);
    const AutoMode::World world = WallAt(-1.0f);
    EXPECT_EQ(mode.Update(world), AutoMode::IDLE);
    mode.PressKey(AutoMode::FORWARD);
    EXPECT_EQ(mode.Update(world), AutoMode::NEW_WALK);
    EXPECT_EQ(mode.Update(world), AutoMode::RELEASED);
    EXPECT_EQ(mode.Update(world), AutoMode::IDLE);
    EXPECT_FALSE(mode.IsKeyHeld(AutoMode::FORWARD)) << "the keys clear after every update";
}

TEST(AutoModeTest, HeldKeysReissueOnlyAfterMovingMoreThanFiftyUnits) {
    struct Case {
        float moved;
        std::int32_t result;
    };
    for (const Case& c : {Case{0.0f, AutoMode::HELD}, Case{50.0f, AutoMode::HELD},
                          Case{50.5f, AutoMode::NEW_WALK}}) {
        AutoMode mode = Looking(NiPoint3::UNIT_X);
        const AutoMode::World world = WallAt(-1.0f);
        mode.PressKey(AutoMode::FORWARD);
        ASSERT_EQ(mode.Update(world), AutoMode::NEW_WALK);
        ExpectNear(mode.GetDestination(), NiPoint3(100.0f, 0.0f, 0.0f));
        mode.SetPosition(NiPoint3(c.moved, 0.0f, 0.0f));
        mode.PressKey(AutoMode::FORWARD);
        EXPECT_EQ(mode.Update(world), c.result) << "moved " << c.moved;
    }
    // Another key combination is a new walk at once.
    AutoMode mode = Looking(NiPoint3::UNIT_X);
    mode.PressKey(AutoMode::FORWARD);
    mode.Update(WallAt(-1.0f));
    mode.PressKey(AutoMode::FORWARD);
    mode.PressKey(AutoMode::SIDE_A);
    EXPECT_EQ(mode.Update(WallAt(-1.0f)), AutoMode::NEW_WALK);
}

TEST(AutoModeTest, BlockedWayCutsTheWalkToTheLastFreeUnitStep) {
    struct Case {
        float wall;
        float reach;
    };
    // The character stands at 0.25; the wall at 100.1 blocks only the destination
    // itself, so 99 free steps remain.
    for (const Case& c : {Case{-1.0f, 100.0f}, Case{30.5f, 30.0f}, Case{0.5f, 0.0f},
                          Case{100.1f, 99.0f}}) {
        AutoMode mode = Looking(NiPoint3::UNIT_X);
        const float start = 0.25f;
        mode.SetPosition(NiPoint3(start, 0.0f, 0.0f));
        mode.PressKey(AutoMode::FORWARD);
        ASSERT_EQ(mode.Update(WallAt(c.wall)), AutoMode::NEW_WALK);
        ExpectNear(mode.GetDestination(), NiPoint3(start + c.reach, 0.0f, 0.0f));
        ExpectNear(mode.GetLastStart(), NiPoint3(start, 0.0f, 0.0f));
    }
}

TEST(AutoModeTest, KeysWalkRelativeToTheFlattenedViewDirection) {
    struct Case {
        std::vector<AutoMode::Key> keys;
        NiPoint3 direction;
    };
    const float h = std::sqrt(0.5f);
    const std::vector<Case> cases = {
        {{AutoMode::FORWARD}, NiPoint3(1.0f, 0.0f, 0.0f)},
        {{AutoMode::BACKWARD}, NiPoint3(-1.0f, 0.0f, 0.0f)},
        // Side A is forward x up (to the right), side B up x forward (to the left).
        {{AutoMode::SIDE_A}, NiPoint3(0.0f, -1.0f, 0.0f)},
        {{AutoMode::SIDE_B}, NiPoint3(0.0f, 1.0f, 0.0f)},
        {{AutoMode::FORWARD, AutoMode::SIDE_B}, NiPoint3(h, h, 0.0f)},
        {{AutoMode::FORWARD, AutoMode::BACKWARD}, NiPoint3(0.0f, 0.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        // The camera looks down at the ground: only the flat part counts.
        AutoMode mode = Looking(NiPoint3(0.6f, 0.0f, -0.8f));
        for (AutoMode::Key key : c.keys) {
            mode.PressKey(key);
        }
        ASSERT_EQ(mode.Update(WallAt(-1.0f)), AutoMode::NEW_WALK);
        ExpectNear(mode.GetWalkDirection(), c.direction);
        ExpectNear(mode.GetDestination(), c.direction * 100.0f);
    }
}

TEST(AutoModeTest, FollowModeWalksAlongTheHeadingButSidesStayWithTheCamera) {
    AutoMode mode = Looking(NiPoint3::UNIT_X);
    AutoMode::World world = WallAt(-1.0f);
    world.m_bFollowHeading = true;
    world.m_kHeading = NiPoint3::UNIT_Y;
    mode.PressKey(AutoMode::FORWARD);
    mode.Update(world);
    ExpectNear(mode.GetWalkDirection(), NiPoint3::UNIT_Y);
    mode.PressKey(AutoMode::SIDE_A);
    mode.Update(world);
    ExpectNear(mode.GetWalkDirection(), NiPoint3(0.0f, -1.0f, 0.0f));
}

TEST(AutoModeTest, AutoRunKeepsWalkingTheStoredDirection) {
    AutoMode mode = Looking(NiPoint3::UNIT_Y);
    EXPECT_TRUE(mode.Set(true));
    EXPECT_FALSE(mode.Set(true)) << "only a change counts";
    EXPECT_TRUE(mode.IsPressed());
    ExpectNear(mode.GetWalkDirection(), NiPoint3::UNIT_Y);
    ASSERT_EQ(mode.Update(WallAt(-1.0f)), AutoMode::NEW_WALK);
    ExpectNear(mode.GetDestination(), NiPoint3(0.0f, 100.0f, 0.0f));
    // The camera turns: auto-run presses forward along the view again once it re-issues.
    mode.SetViewDirection(NiPoint3::UNIT_X);
    EXPECT_EQ(mode.Update(WallAt(-1.0f)), AutoMode::HELD) << "no key held, none changed";
    mode.SetPosition(NiPoint3(0.0f, 60.0f, 0.0f));
    ASSERT_EQ(mode.Update(WallAt(-1.0f)), AutoMode::NEW_WALK);
    ExpectNear(mode.GetDestination(), NiPoint3(100.0f, 60.0f, 0.0f));
    // With the input blocked nothing is pressed: the stored direction goes on.
    AutoMode::World blocked = WallAt(-1.0f);
    blocked.m_bInputBlocked = true;
    mode.SetViewDirection(NiPoint3(-1.0f, 0.0f, 0.0f));
    mode.SetPosition(NiPoint3(100.0f, 60.0f, 0.0f));
    ASSERT_EQ(mode.Update(blocked), AutoMode::NEW_WALK);
    ExpectNear(mode.GetDestination(), NiPoint3(200.0f, 60.0f, 0.0f));
    EXPECT_TRUE(mode.Set(false));
    EXPECT_FALSE(mode.IsAutoRun());
}

TEST(AutoModeTest, NewRecordHoldsTheUnsetPointAndItsFirstHeldKeyWalks) {
    AutoMode mode = Looking(NiPoint3::UNIT_X);
    ExpectNear(mode.GetDestination(), NiPoint3(9999.9f, 9999.9f, 9999.9f));
    ExpectNear(mode.GetLastStart(), NiPoint3(9999.9f, 9999.9f, 9999.9f));
    ExpectNear(mode.GetWalkDirection(), NiPoint3(9999.9f, 9999.9f, 9999.9f));
    // A character standing at the origin with forward held walks 100 ahead at once.
    mode.SetPosition(NiPoint3::ZERO);
    mode.PressKey(AutoMode::FORWARD);
    EXPECT_EQ(mode.Update(WallAt(-1.0f)), AutoMode::NEW_WALK);
    ExpectNear(mode.GetDestination(), NiPoint3(100.0f, 0.0f, 0.0f));
    mode.Reset();
    ExpectNear(mode.GetLastStart(), NiPoint3(9999.9f, 9999.9f, 9999.9f));
}
