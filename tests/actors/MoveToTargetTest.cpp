// The actors' move controllers: every point on the ground plane, speed changes and holds
// that restart a running move from where it stands.

#include "actors/Char.h"
#include "actors/MoveToTarget.h"

#include <gtest/gtest.h>

namespace {

class MoveToTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Calls without a time argument, such as SetSpeedAndRetime and SetSpeedHold, take the time
        // from this service, so a test has to set m_fNow before them.
        Char::GetServices().m_kFrameTime = [this] { return m_fNow; };
    }
    // The service captures the fixture and must not outlive it.
    void TearDown() override { Char::GetServices() = {}; }
    float m_fNow = 0.0f;
};

TEST_F(MoveToTargetTest, FlatMovesKeepEveryPointOnTheGround) {
    Wd_XYFlatMoveToTarget move;
    move.Start(0.0f, NiPoint3(0, 0, 5), NiPoint3(30, 40, 9));
    EXPECT_EQ(move.GetStart().z, 0.0f);
    EXPECT_EQ(move.GetTarget().z, 0.0f);
    EXPECT_FLOAT_EQ(move.GetDistance(), 50.0f) << "measured on the ground";
    move.SetSpeed(10.0f);
    // Ten units of the 50 are covered after one second, a fifth of the way, so x is 30 / 5 = 6.
    EXPECT_TRUE(move.Update(1.0f));
    EXPECT_EQ(move.GetAppliedPositionRef().z, 0.0f);
    EXPECT_FLOAT_EQ(move.GetPositionRef().x, 6.0f);
    move.StartFromTo(NiPoint3(1, 1, 7), NiPoint3(2, 8, -3));
    EXPECT_EQ(move.GetStart().z, 0.0f);
    EXPECT_EQ(move.GetTarget().z, 0.0f);
    move.StartAt(2.0f, NiPoint3(5, 5, 5));
    EXPECT_EQ(move.GetTarget().z, 0.0f);
    move.StartTo(NiPoint3(6, 6, 6));
    EXPECT_EQ(move.GetTarget().z, 0.0f);
    move.ApplyPosition(NiPoint3(1, 2, 3));
    EXPECT_EQ(move.GetAppliedPositionRef(), NiPoint3(1, 2, 0));
}

TEST_F(MoveToTargetTest, SpeedChangesAndHoldsRestartFromTheCurrentPoint) {
    MoveToTarget move;
    move.SetSpeed(10.0f);
    move.Start(0.0f, NiPoint3(0, 0, 0), NiPoint3(100, 0, 0));
    move.Update(2.0f);
    ASSERT_FLOAT_EQ(move.GetPositionRef().x, 20.0f);

    m_fNow = 2.0f;
    // The move restarts at time 2 from x = 20, so one second at 30 leads to 50. Applying the new
    // speed from the old start would give 3 * 30 = 90.
    move.SetSpeedAndRetime(30.0f);
    EXPECT_EQ(move.GetStartTime(), 2.0f);
    EXPECT_FLOAT_EQ(move.GetStart().x, 20.0f) << "the rest of the way from here";
    move.Update(3.0f);
    EXPECT_FLOAT_EQ(move.GetPositionRef().x, 50.0f);

    m_fNow = 3.0f;
    move.SetSpeedHold(true);
    EXPECT_EQ(move.GetSpeed(), 0.0f);
    EXPECT_EQ(move.GetSavedSpeed(), 30.0f);
    EXPECT_TRUE(move.Update(10.0f)) << "a held move stands and keeps running";
    EXPECT_FLOAT_EQ(move.GetPositionRef().x, 50.0f);
    move.SetSpeed(5.0f);
    EXPECT_EQ(move.GetSpeed(), 0.0f) << "while held only the saved speed changes";
    move.SetSpeedHold(true);
    EXPECT_EQ(move.GetSavedSpeed(), 5.0f) << "a second hold keeps the saved speed";
    m_fNow = 10.0f;
    // The release restarts the move at time 10 from x = 50, so the held seconds cover no distance:
    // two seconds at speed 5 give 60.
    move.SetSpeedHold(false);
    EXPECT_EQ(move.GetSpeed(), 5.0f);
    move.Update(12.0f);
    EXPECT_FLOAT_EQ(move.GetPositionRef().x, 60.0f);

    MoveToTarget idle;
    idle.SetSpeed(7.0f);
    idle.SetSpeedHold(true);
    EXPECT_FALSE(idle.IsMoving());
    // The clock stands at 10 here, so a restart caused by the hold would show as a start time of
    // 10.
    EXPECT_EQ(idle.GetStartTime(), 0.0f) << "no move: only the speed fields change";
    idle.SetSpeedHold(false);
    EXPECT_EQ(idle.GetSpeed(), 7.0f);
}

} // namespace
