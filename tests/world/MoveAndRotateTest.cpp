// The move-to-target controller (start, update, warp, the hook subclasses replace), the
// rotate controller (signed turns, zero input refused) and the two vector helpers.

#include "world/JqWd_MoveToTarget.h"
#include "world/RotateControler.h"

#include "engine/core/NiMatrix3.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr float kMovePi = std::numbers::pi_v<float>;

// Stands in for a subclass that replaces the hook. The base version has to run too, because it
// keeps the applied position that the test reads back through GetAppliedPositionRef.
class RecordingMove : public JqWd_MoveToTarget {
public:
    void ApplyPosition(const NiPoint3& kPoint) override {
        JqWd_MoveToTarget::ApplyPosition(kPoint);
        m_kApplied.push_back(kPoint);
    }
    std::vector<NiPoint3> m_kApplied;
};

// Compares each component by itself, so the tolerance bounds the error per axis, not the distance
// between the points.
void ExpectMoveNear(const NiPoint3& kActual, const NiPoint3& kExpected, float fTolerance) {
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance);
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance);
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance);
}

// Follows one controller through idle, a full move, a second move and a warp. The times passed to
// Update are absolute, and its result tells whether the move is still running.
TEST(JqWd_MoveToTarget, MovesAtItsSpeedAndStopsOnTheTarget) {
    RecordingMove kMove;
    EXPECT_EQ(kMove.GetSpeed(), 10.0f);
    EXPECT_EQ(kMove.GetPositionRef(), NiPoint3(1, 1, 1));
    EXPECT_FALSE(kMove.Update(0.5f));
    EXPECT_EQ(kMove.GetPreviousPositionRef(), NiPoint3(1, 1, 1)) << "taken when idle too";

    // The path is 25 long, since 15² + 20² = 625, so the direction is (15/25, 20/25) = (0.6, 0.8).
    // The move begins at time 1.
    kMove.Start(1.0f, NiPoint3(0, 0, 0), NiPoint3(15, 20, 0)); // 25 units
    EXPECT_TRUE(kMove.IsMoving());
    ExpectMoveNear(kMove.GetDirectionRef(), NiPoint3(0.6f, 0.8f, 0.0f), 1e-6f);
    // Two time units after the start at speed 10 make 20 units: 20 * (0.6, 0.8) = (12, 16).
    EXPECT_TRUE(kMove.Update(3.0f));
    ExpectMoveNear(kMove.GetPositionRef(), NiPoint3(12, 16, 0), 1e-4f);
    // Three time units make 30 units, beyond the 25 of the path. The hook receives (18, 24), but
    // the position ends exactly on the target, which is why the next check needs no tolerance.
    EXPECT_FALSE(kMove.Update(4.0f));
    EXPECT_EQ(kMove.GetPositionRef(), NiPoint3(15, 20, 0));
    // The hook saw the overshoot; the position is the target.
    ExpectMoveNear(kMove.GetAppliedPositionRef(), NiPoint3(18, 24, 0), 1e-4f);
    ExpectMoveNear(kMove.GetPreviousPositionRef(), NiPoint3(12, 16, 0), 1e-4f);
    // Only the updates at 3 and 4 reached the hook; neither the idle update nor Start did.
    EXPECT_EQ(kMove.m_kApplied.size(), 2u);

    // StartTo runs from the position at the current time.
    kMove.SetSpeed(5.0f);
    kMove.StartTo(NiPoint3(15, 30, 0));
    // The start time is that of the last Update, 4. At speed 5 the update at 5 is therefore 5
    // units along the way from (15, 20) to (15, 30).
    EXPECT_EQ(kMove.GetStartTime(), 4.0f);
    EXPECT_TRUE(kMove.Update(5.0f));
    ExpectMoveNear(kMove.GetPositionRef(), NiPoint3(15, 25, 0), 1e-4f);

    // The second move is still under way here, so this shows that a warp ends a running move and
    // sets both the position and the applied position.
    kMove.Warp(NiPoint3(7, 7, 7));
    EXPECT_FALSE(kMove.IsMoving());
    EXPECT_EQ(kMove.GetPositionRef(), NiPoint3(7, 7, 7));
    EXPECT_EQ(kMove.GetAppliedPositionRef(), NiPoint3(7, 7, 7));
}

TEST(JqWd_MoveToTarget, ATargetAtTheStartGivesNoDirectionAndKeepsTheFlag) {
    JqWd_MoveToTarget kMove;
    // A distance of 0.005 already counts as no distance. The controller is new, so the flag that
    // Start leaves alone is still false.
    kMove.Start(0.0f, NiPoint3(0, 0, 0), NiPoint3(0.005f, 0, 0));
    EXPECT_FALSE(kMove.IsMoving());
    EXPECT_EQ(kMove.GetDirectionRef(), NiPoint3(0, 0, 0));
    kMove.Start(0.0f, NiPoint3(0, 0, 0), NiPoint3(50, 0, 0));
    // The move begun on the line before is running, so the untouched flag stays true this time.
    // The start position is taken over even though there is no direction to move in.
    kMove.Start(1.0f, NiPoint3(3, 3, 3), NiPoint3(3, 3, 3));
    EXPECT_TRUE(kMove.IsMoving()) << "left as it was";
    EXPECT_EQ(kMove.GetPositionRef(), NiPoint3(3, 3, 3));
}

TEST(RotateControler, TurnsAtItsSpeedInTheSignedDirection) {
    struct Case {
        NiPoint3 kAxis;
        float fTotal;
    };
    // Both cases describe the same turn from x to y. About the downward axis the angle is
    // negative, and a negative turn about -z equals a positive one about +z, so the directions
    // checked below are the same for both.
    const Case akCases[] = {{NiPoint3(0, 0, 1), kMovePi / 2}, {NiPoint3(0, 0, -1), -kMovePi / 2}};
    for (const Case& kCase : akCases) {
        RotateControler kRotate;
        kRotate.m_fAngularSpeed = kMovePi / 4; // a quarter turn in 2 time units
        kRotate.StartTurn(10.0f, NiPoint3(1, 0, 0), NiPoint3(0, 1, 0), kCase.kAxis);
        EXPECT_NEAR(kRotate.GetTotalAngle(), kCase.fTotal, 1e-6f);
        EXPECT_TRUE(kRotate.Update(11.0f));
        // Halfway: the diagonal between both directions.
        ExpectMoveNear(kRotate.GetDirection(), NiPoint3(0.70710678f, 0.70710678f, 0), 1e-5f);
        // The turn of π/2 at π/4 per time unit takes from 10 to 12. At 12.5 it is over, and the
        // direction is exactly the requested one rather than a rotated approximation.
        EXPECT_FALSE(kRotate.Update(12.5f));
        EXPECT_EQ(kRotate.GetDirection(), NiPoint3(0, 1, 0));
        EXPECT_FALSE(kRotate.IsActive());
    }

    // A turn of exactly 0 stays active with its direction unchanged.
    RotateControler kStill;
    kStill.m_fAngularSpeed = 1.0f;
    // Both vectors point the same way and differ only in length, which gives an angle of 0.
    kStill.StartTurn(0.0f, NiPoint3(1, 0, 0), NiPoint3(2, 0, 0), NiPoint3(0, 0, 1));
    EXPECT_TRUE(kStill.Update(5.0f));
    EXPECT_EQ(kStill.GetDirection(), NiPoint3(1, 0, 0));
    // No axis is passed here. From x to -y is a negative quarter turn about the z axis that
    // StartTurn was given.
    kStill.TurnToAt(5.0f, NiPoint3(0, -1, 0));
    EXPECT_NEAR(kStill.GetTotalAngle(), -kMovePi / 2, 1e-6f);
}

TEST(RotateControler, RefusesZeroVectorsWithADebugLine) {
    std::vector<std::string> kLines;
    // The sink gets a view of the text, so each line is copied into a string of its own.
    platform::LogSink kPrevious = platform::SetLogSink(
        [&](platform::LogLevel, std::string_view text) { kLines.emplace_back(text); });
    RotateControler kRotate;
    kRotate.SetDirection(NiPoint3(0, 1, 0), NiPoint3(0, 0, 1));
    // A vector of length 0.001 is treated like a zero vector. This call and the zero axis in the
    // next one give the two lines expected below; the first SetDirection gives none.
    kRotate.SetDirection(NiPoint3(0.001f, 0, 0), NiPoint3(0, 0, 1));
    kRotate.StartTurn(0.0f, NiPoint3(1, 0, 0), NiPoint3(0, 1, 0), NiPoint3(0, 0, 0));
    // The sink refers to the local kLines, so the previous one must be back before the ASSERT
    // below, which can leave the test early.
    platform::SetLogSink(kPrevious);
    ASSERT_EQ(kLines.size(), 2u);
    EXPECT_EQ(kLines[0], "RotateControler - INPUT ZERO VECTOR");
    EXPECT_EQ(kRotate.GetDirection(), NiPoint3(0, 1, 0)) << "nothing changed";
    EXPECT_FALSE(kRotate.IsActive());
}

// Measures from (2, 0, 0) about z. For (0, -1, 5) the part along z is dropped, leaving (0, -1, 0):
// -π/2 plain, or 2π - π/2 = 1.5π wrapped. Opposite directions give +π in both forms, and the
// lengths of the vectors do not matter.
TEST(RotateControler, SignedAnglesProjectOntoThePlaneAndWrapOnRequest) {
    const NiPoint3 kUp(0, 0, 1);
    struct Case {
        NiPoint3 kB;
        float fPlain;
        float fWrapped;
    };
    const Case akCases[] = {
        {NiPoint3(0, 1, 0), kMovePi / 2, kMovePi / 2},
        {NiPoint3(0, -1, 5), -kMovePi / 2, 1.5f * kMovePi}, // the height is projected away
        {NiPoint3(-1, 0, 0), kMovePi, kMovePi},
        {NiPoint3(1, -1, 0), -kMovePi / 4, 1.75f * kMovePi},
        {NiPoint3(3, 0, 0), 0.0f, 0.0f},
    };
    for (const Case& kCase : akCases) {
        EXPECT_NEAR(SignedAngleAbout(NiPoint3(2, 0, 0), kCase.kB, kUp, false), kCase.fPlain, 1e-5f);
        const float fWrapped = SignedAngleAbout(NiPoint3(2, 0, 0), kCase.kB, kUp, true);
        EXPECT_NEAR(fWrapped, kCase.fWrapped, 1e-5f);
        // The wrapped range is half open: an angle of 0 stays 0 and does not become 2π.
        EXPECT_GE(fWrapped, 0.0f);
        EXPECT_LT(fWrapped, 2.0f * kMovePi);
    }
}

TEST(RotateControler, BasisFromDirectionBuildsSideForwardUp) {
    NiMatrix3 kBasis;
    // A direction along z would leave no side vector if it were crossed with z, so this case is
    // checked with exact values. The length 5 is normalized away, and side × forward gives up:
    // (-1, 0, 0) × (0, 0, 1) = (0, 1, 0).
    BasisFromDirection(NiPoint3(0, 0, 5), kBasis);
    EXPECT_EQ(kBasis.GetCol(0), NiPoint3(-1, 0, 0));
    EXPECT_EQ(kBasis.GetCol(1), NiPoint3(0, 0, 1));
    EXPECT_EQ(kBasis.GetCol(2), NiPoint3(0, 1, 0));
    // Any direction: an orthonormal basis with the direction in the middle.
    BasisFromDirection(NiPoint3(1, 2, -0.5f), kBasis);
    const NiPoint3 kSide = kBasis.GetCol(0);
    const NiPoint3 kForward = kBasis.GetCol(1);
    const NiPoint3 kUp = kBasis.GetCol(2);
    EXPECT_NEAR(kSide.Dot(kForward), 0.0f, 1e-5f);
    EXPECT_NEAR(kUp.Dot(kForward), 0.0f, 1e-5f);
    EXPECT_NEAR(kUp.Dot(kSide), 0.0f, 1e-5f);
    // 1 + 4 + 0.25 = 5.25 is the squared length of the input, so a quotient of 1 means that the
    // forward column is a unit vector along it.
    EXPECT_NEAR(kForward.Dot(NiPoint3(1, 2, -0.5f)) / std::sqrt(5.25f), 1.0f, 1e-5f);
}

} // namespace
