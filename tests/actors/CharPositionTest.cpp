// Where a char stands and faces: placing and turning, the speed factor, the position
// step on the ground (terrain heights, a failed lookup, action state 4), the server's path
// points, the knock-up arc and the speed trail.

#include "actors/Char.h"
#include "engine/core/NiMatrix3.h"
#include "tests/support/GridTerrain.h"
#include "world/CRkTerrain.h"
#include "world/FieldScene.h"
#include "world/WdFadeNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The frame clock the char reads, and a terrain the field scene stands the chars on.
class CharPositionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Char::SetDefaultSpeeds(60.0f, 115.0f);
        Char::GetServices().m_kFrameTime = [this] { return m_fNow; };
    }
    void TearDown() override {
        FieldScene::Instance().SetTerrain(nullptr);
        Char::GetServices().m_kFrameTime = nullptr;
        Char::SetCharEffectStarter(nullptr);
        Char::SetDefaultSpeeds(0.0f, 0.0f);
    }
    // A 3 x 3 grid of 100-unit cells rising 10 units per cell towards +x.
    void UseSlopeTerrain() {
        std::vector<float> heights;
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                heights.push_back(10.0f * static_cast<float>(column));
            }
        }
        ASSERT_TRUE(LoadGridTerrain(m_kTerrain, m_kRoot, 3, 3, 100.0f, 100.0f, heights));
        FieldScene::Instance().SetTerrain(&m_kTerrain);
    }
    // Frames of 0.1 s up to `until`.
    void RunFrames(Char& actor, float until) {
        while (m_fNow + 0.05f < until) {
            m_fNow += 0.1f;
            actor.UpdateEffects(m_fNow);
        }
    }

    float m_fNow = 0.0f;
    TestDataRoot m_kRoot{"char_position"};
    RkWdTerrain::CRkTerrain m_kTerrain;
};

TEST_F(CharPositionTest, HeadingRefusesZeroAndVerticalFacings) {
    Char actor;
    actor.SetPositionAndHeading(NiPoint3(5, 6, 7), NiPoint3(1, 0, 0));
    EXPECT_EQ(*actor.GetNodePosition(), NiPoint3(5, 6, 7));
    EXPECT_EQ(*actor.GetStoredPosition(), NiPoint3(5, 6, 7));
    // The model faces its own +Y: facing +x turns +Y onto +x.
    NiMatrix3 rotation;
    actor.GetRotation(rotation);
    const NiPoint3 forward = rotation * NiPoint3(0, 1, 0);
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f);

    actor.SetHeading(NiPoint3(0, 0, 0));
    EXPECT_EQ(actor.GetFacing(), NiPoint3(1, 0, 0)) << "a zero vector changes nothing";

    // A facing along the up axis is taken, but the drawn rotation stays as it was, both
    // when placed and in the turning step.
    actor.SetPositionAndHeading(NiPoint3(5, 6, 7), NiPoint3(0, 0, 1));
    actor.GetRotation(rotation);
    EXPECT_NEAR((rotation * NiPoint3(0, 1, 0)).x, 1.0f, 1e-5f);
    actor.UpdateRotation(1.0f);
    actor.GetRotation(rotation);
    EXPECT_NEAR((rotation * NiPoint3(0, 1, 0)).x, 1.0f, 1e-5f);
}

TEST_F(CharPositionTest, DirectionHelpersFallBackToTheFacingWhenTooClose) {
    Char self;
    Char other;
    self.SetPositionAndHeading(NiPoint3(0, 0, 0), NiPoint3(0, 1, 0));
    const struct {
        NiPoint3 m_kOther;
        NiPoint3 m_kExpected;
    } cases[] = {
        {NiPoint3(0.5f, 0, 0), NiPoint3(0, 1, 0)},
        {NiPoint3(3, 0, 0), NiPoint3(3, 0, 0)},
    };
    for (const auto& test : cases) {
        other.SetPositionAndHeading(test.m_kOther, NiPoint3(0, 1, 0));
        EXPECT_EQ(self.GetDirectionTo(&other), test.m_kExpected);
        EXPECT_EQ(self.GetDirectionToPoint(test.m_kOther), test.m_kExpected);
    }
    EXPECT_EQ(self.GetDirectionTo(nullptr), NiPoint3(0, 1, 0));
}

TEST_F(CharPositionTest, SpeedFactorKeepsWalkOrRunWhileMoving) {
    const struct {
        const char* m_pcName;
        bool m_bMoving;
        float m_fMoverSpeed;
        float m_fExpected;
    } cases[] = {
        {"running", true, 115.0f, 230.0f},
        {"walking", true, 60.0f, 120.0f},
        {"standing", false, 115.0f, 115.0f},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.m_pcName);
        Char actor;
        actor.SetPosition(NiPoint3(0, 0, 0));
        if (test.m_bMoving) {
            actor.GetMover().StartAt(0.0f, NiPoint3(1000, 0, 0));
        }
        actor.GetMover().SetSpeed(test.m_fMoverSpeed);
        actor.SetSpeedFactor(2.0f);
        EXPECT_FLOAT_EQ(actor.GetMover().GetSpeed(), test.m_fExpected);
        EXPECT_FLOAT_EQ(actor.GetRunSpeed(), 230.0f);
        EXPECT_FLOAT_EQ(actor.GetWalkSpeed(), 120.0f);
    }
}

TEST_F(CharPositionTest, PositionStepStandsTheCharOnTheGround) {
    UseSlopeTerrain();
    Char actor;
    actor.SetPositionAndHeading(NiPoint3(50, 50, 99), NiPoint3(1, 0, 0));
    actor.SetMoveMode(0);
    actor.SetActionState(0);
    // Without an actor manager the char stands frozen; the test's char moves freely.
    actor.SetActorManager(nullptr);
    actor.GetMover().StartAt(0.0f, NiPoint3(150, 50, 0));
    actor.UpdateEffects(0.0f);
    EXPECT_EQ(actor.GetMover().GetSpeed(), 0.0f) << "no actor manager: frozen";
    EXPECT_FLOAT_EQ(actor.GetNodePosition()->z, 5.0f) << "the frozen char still meets the ground";
}

TEST_F(CharPositionTest, GroundFollowingKeepsHeightWhereNoGroundIsFound) {
    UseSlopeTerrain();
    Char actor;
    actor.SetPositionAndHeading(NiPoint3(150, 50, 40), NiPoint3(1, 0, 0));
    // A move off the grid (x > 200): the last height found stays.
    actor.GetMover().SetSpeed(100.0f);
    actor.GetMover().StartAt(0.0f, NiPoint3(400, 50, 0));
    actor.UpdateEffects(0.0f);
    EXPECT_FLOAT_EQ(actor.GetNodePosition()->z, 15.0f);
    actor.UpdateEffects(1.0f);
    // The frozen char's mover speed is 0, so place it by hand past the edge.
    actor.GetMover().SetPosition(NiPoint3(300, 50, 0));
    actor.GetMover().StartAt(1.0f, NiPoint3(400, 50, 0));
    actor.UpdateEffects(1.0f);
    EXPECT_FLOAT_EQ(actor.GetNodePosition()->x, 300.0f);
    EXPECT_FLOAT_EQ(actor.GetNodePosition()->z, 15.0f) << "no ground: the previous height stays";

    // In action state 4 (seated on an object) the mover's own z is kept.
    actor.SetActionState(4);
    actor.GetMover().SetPosition(NiPoint3(150, 50, 0));
    actor.GetMover().StartAt(1.0f, NiPoint3(160, 50, 0));
    actor.UpdateEffects(1.0f);
    EXPECT_FLOAT_EQ(actor.GetNodePosition()->z, 0.0f);
}

TEST_F(CharPositionTest, PathPointsAreWalkedWithinReachAndDroppedOnArrival) {
    Char actor;
    actor.SetPositionAndHeading(NiPoint3(0, 0, 0), NiPoint3(0, 1, 0));
    actor.PushPathPoint(NiPoint3(150, 0, 0));
    actor.UpdatePathPoints();
    EXPECT_FALSE(actor.GetMover().IsMoving()) << "150 units away: not walked to yet";
    EXPECT_EQ(actor.GetPathPointCount(), 1u);

    actor.ClearPathPoints();
    actor.PushPathPoint(NiPoint3(80, 0, 0));
    actor.PushPathPoint(NiPoint3(80, 80, 0));
    actor.UpdatePathPoints();
    EXPECT_TRUE(actor.GetMover().IsMoving());
    EXPECT_EQ(actor.GetMover().GetTarget(), NiPoint3(80, 0, 0));
    EXPECT_EQ(actor.GetPathPointCount(), 2u);

    // Within one unit (ground plane only) the point is done and the next one is walked.
    actor.GetMover().SetPosition(NiPoint3(79.5f, 0, 300));
    actor.UpdatePathPoints();
    EXPECT_EQ(actor.GetPathPointCount(), 1u);
    actor.SetPositionAndHeading(NiPoint3(80, 0, 0), NiPoint3(0, 1, 0));
    actor.UpdatePathPoints();
    EXPECT_EQ(actor.GetMover().GetTarget(), NiPoint3(80, 80, 0));
}

TEST_F(CharPositionTest, KnockUpHeightRisesToTheApexAndFalls) {
    const float rise = 140.0f / 190.0f;
    const struct {
        float m_fTime;
        float m_fHeight;
    } cases[] = {
        {0.0f, 0.0f},
        {0.5f, 140.0f * 0.5f - 95.0f * 0.25f},
        {rise, 95.0f * rise * rise},
        {1.5f * rise, 95.0f * rise * rise - 95.0f * 0.25f * rise * rise},
        {2.0f * rise, 0.0f},
        {5.0f, 0.0f},
    };
    for (const auto& test : cases) {
        EXPECT_NEAR(Char::KnockUpHeight(test.m_fTime), test.m_fHeight, 1e-3f) << test.m_fTime;
    }
    EXPECT_NEAR(Char::KnockUpHeight(rise), 51.58f, 0.01f);
}

TEST_F(CharPositionTest, KnockUpHoldsAtTheApexAndLandsOnTheGround) {
    UseSlopeTerrain();
    Char actor;
    actor.SetPositionAndHeading(NiPoint3(50, 50, 5), NiPoint3(1, 0, 0));
    m_fNow = 10.0f;
    actor.SetKnockUpHold(3.0f);
    actor.StartKnockUp(true);
    EXPECT_TRUE(actor.IsKnockUpActive());
    std::vector<std::pair<float, float>> heights;
    for (int frame = 1; frame <= 40; ++frame) {
        m_fNow = 10.0f + 0.1f * static_cast<float>(frame);
        if (!actor.IsKnockUpActive()) {
            break;
        }
        actor.UpdateKnockUp(m_fNow);
        heights.emplace_back(m_fNow - 10.0f, actor.GetNodePosition()->z - 5.0f);
    }
    EXPECT_FALSE(actor.IsKnockUpActive()) << "the arc ends";
    for (const auto& [time, height] : heights) {
        if (time > 0.85f && time < 2.2f) {
            EXPECT_NEAR(height, 51.6f, 1.5f) << "holding at the apex at " << time;
        }
    }
    // Landing about three seconds after the start, on the ground height.
    ASSERT_FALSE(heights.empty());
    EXPECT_NEAR(heights.back().first, 3.0f, 0.25f);
    EXPECT_FLOAT_EQ(actor.GetNodePosition()->z, 5.0f);
    EXPECT_FLOAT_EQ(actor.GetStoredPosition()->z, 5.0f);
}

TEST_F(CharPositionTest, SpeedTrailStartsItsEffectOnlyWhileMoving) {
    std::vector<std::string> started;
    Char::SetCharEffectStarter(
        [&started](Char&, const char* name, float) { started.emplace_back(name); });
    Char actor;
    actor.SetPositionAndHeading(NiPoint3(0, 0, 0), NiPoint3(1, 0, 0));
    actor.SetSpeedTrail(true);
    actor.UpdateSpeedTrail(1.0f);
    EXPECT_TRUE(started.empty()) << "standing still";
    actor.GetMover().StartAt(0.0f, NiPoint3(1000, 0, 0));
    actor.UpdateSpeedTrail(0.05f);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], "Sta_GTI_Speed");
    actor.SetSpeedTrail(false);
    actor.UpdateSpeedTrail(1.0f);
    EXPECT_EQ(started.size(), 1u);
}

} // namespace
