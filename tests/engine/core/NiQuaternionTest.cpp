/*
 * Checks the quaternion arithmetic against results worked out in another way: Hamilton's rules,
 * the matrix class, and a spherical interpolation written here in double precision. Most tests
 * build their input with the angle-axis helper and compare within a tolerance, while values that
 * floats hold exactly are compared exactly. Components are given in the order w, x, y, z. The fast
 * approximations are checked only over the input range they are meant for, so their tolerances say
 * nothing about input outside it.
 */
#include "engine/core/NiQuaternion.h"
#include "engine/core/NiMath.h"
#include "engine/core/NiMatrix3.h"
#include "tests/engine/core/MathTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Turns the member that fills an existing object into an expression, so quaternions can be built
// inside initialisers and arguments.
NiQuaternion FromAngleAxis(float angle, const NiPoint3& axis) {
    NiQuaternion q;
    q.FromAngleAxis(angle, axis);
    return q;
}

// Exact spherical interpolation, for comparison.
NiQuaternion Slerp(float t, const NiQuaternion& p, const NiQuaternion& q) {
    // Rounding can bring the dot product of two unit quaternions slightly above 1, where acos
    // returns NaN, so it is capped first.
    const double d = std::min(1.0, double(NiQuaternion::Dot(p, q)));
    const double angle = std::acos(d);
    // Both weights divide by sin(angle), which goes to zero here; at this distance p and q are the
    // same for the comparison.
    if (angle < 1e-6) {
        return p;
    }
    // The weights are 1 and 0 at t = 0, and 0 and 1 at t = 1. Halfway across an angle of 60
    // degrees both are sin 30 / sin 60, about 0.577.
    const double s0 = std::sin((1.0 - t) * angle) / std::sin(angle);
    const double s1 = std::sin(t * angle) / std::sin(angle);
    return p * float(s0) + q * float(s1);
}

// Built on first use, when the unit vectors defined elsewhere have been initialised. It covers the
// main axes and skew ones with negative and zero components.
const std::vector<NiPoint3>& Axes() {
    static const std::vector<NiPoint3> axes = {NiPoint3::UNIT_X,         NiPoint3::UNIT_Y,
                                               NiPoint3::UNIT_Z,         Unit(1.0f, 2.0f, 3.0f),
                                               Unit(-1.0f, 0.5f, -2.0f), Unit(0.0f, -1.0f, 1.0f)};
    return axes;
}

TEST(NiQuaternion, ProductFollowsHamilton) {
    const NiQuaternion i(0.0f, 1.0f, 0.0f, 0.0f);
    const NiQuaternion j(0.0f, 0.0f, 1.0f, 0.0f);
    const NiQuaternion k(0.0f, 0.0f, 0.0f, 1.0f);
    // i * j and j * i differ in sign, so these two lines together catch a product with its
    // operands swapped.
    EXPECT_EQ(i * j, k);
    EXPECT_EQ(j * i, -k);
    EXPECT_EQ(j * k, i);
    EXPECT_EQ(i * i, NiQuaternion(-1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(2.0f * i, NiQuaternion(0.0f, 2.0f, 0.0f, 0.0f));
    EXPECT_EQ(NiQuaternion(1.0f, 2.0f, 3.0f, 4.0f).Conjugate(),
              NiQuaternion(1.0f, -2.0f, -3.0f, -4.0f));
}

TEST(NiQuaternion, ToRotationIsMakeRotationTurnedTheOtherWay) {
    for (const NiPoint3& axis : Axes()) {
        for (float angle : {0.0f, 0.4f, 1.5f, 3.0f, NI_PI, 4.5f}) {
            NiMatrix3 fromQuaternion;
            FromAngleAxis(angle, axis).ToRotation(fromQuaternion);
            NiMatrix3 made;
            // The two classes turn in opposite directions for the same angle, hence the minus
            // sign. The transpose of a rotation is its inverse, so the second check states the
            // same rule without negating the angle.
            made.MakeRotation(-angle, axis);
            EXPECT_TRUE(MatrixNear(fromQuaternion, made, 1e-5f)) << angle;
            made.MakeRotation(angle, axis);
            EXPECT_TRUE(MatrixNear(fromQuaternion, made.Transpose(), 1e-5f)) << angle;
        }
    }
}

TEST(NiQuaternion, ProductMatchesTheMatrixProduct) {
    const NiQuaternion p = FromAngleAxis(0.7f, Unit(1.0f, 2.0f, 3.0f));
    const NiQuaternion q = FromAngleAxis(-1.9f, Unit(0.0f, 1.0f, -4.0f));
    NiMatrix3 mp, mq, mpq;
    p.ToRotation(mp);
    q.ToRotation(mq);
    (p * q).ToRotation(mpq);
    // The order of the factors is the same on both sides. With the opposite convention the
    // matrices would have to be multiplied as mq * mp.
    EXPECT_TRUE(MatrixNear(mpq, mp * mq, 1e-5f));
}

TEST(NiQuaternion, ToAngleAxisRoundTripsFromAngleAxis) {
    for (const NiPoint3& axis : Axes()) {
        // Angles above half a turn must come back as they were, not as the shorter turn about the
        // opposite axis. For 5.0, w is cos 2.5, about -0.80, and twice its arc cosine is 5.0
        // again.
        for (float angle : {0.01f, 0.5f, 2.0f, NI_PI, 5.0f}) {
            float gotAngle = 0.0f;
            NiPoint3 gotAxis;
            FromAngleAxis(angle, axis).ToAngleAxis(gotAngle, gotAxis);
            EXPECT_NEAR(gotAngle, angle, 1e-3f);
            EXPECT_TRUE(PointNear(gotAxis, axis, 1e-3f)) << angle;
        }
    }
    // No rotation: angle 0 and the zero axis.
    float angle = 1.0f;
    // Both outputs start with other values, so the checks show that they are really written when
    // there is no rotation.
    NiPoint3 axis(1.0f, 1.0f, 1.0f);
    NiQuaternion::IDENTITY.ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, NiPoint3::ZERO);
}

TEST(NiQuaternion, FromRotationInvertsToRotation) {
    // Cases on both branches: positive trace, and each largest diagonal element.
    const NiQuaternion cases[] = {
        FromAngleAxis(0.3f, Unit(1.0f, 2.0f, 3.0f)),  FromAngleAxis(3.0f, NiPoint3::UNIT_X),
        FromAngleAxis(3.0f, NiPoint3::UNIT_Y),        FromAngleAxis(2.9f, Unit(0.1f, 0.2f, 1.0f)),
        FromAngleAxis(2.5f, Unit(-1.0f, 0.5f, 0.2f)), NiQuaternion::IDENTITY};
    // The trace of a rotation is 1 + 2 cos(angle): about 2.91 for an angle of 0.3, but about -0.98
    // for 3.0. That is how the cases reach both branches.
    for (const NiQuaternion& q : cases) {
        NiMatrix3 m;
        q.ToRotation(m);
        NiQuaternion back;
        back.FromRotation(m);
        // q and -q are the same rotation.
        const NiQuaternion expected = NiQuaternion::Dot(back, q) < 0.0f ? -q : q;
        EXPECT_TRUE(QuaternionNear(back, expected, 1e-5f));
    }

    // A half turn about y takes the second branch with y largest.
    NiQuaternion half;
    // The diagonal -1, 1, -1 has trace -1. Half of the half turn is 90 degrees, so w is cos 90 = 0
    // and y is sin 90 = 1, which is exact enough to compare without a tolerance.
    half.FromRotation(NiMatrix3(-1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, -1.0f));
    EXPECT_EQ(half, NiQuaternion(0.0f, 0.0f, 1.0f, 0.0f));
}

TEST(NiQuaternion, LogAndExpAreInverse) {
    // The zero angle has no axis to divide out, so both directions are checked on it exactly.
    EXPECT_EQ(NiQuaternion::IDENTITY.Log(), NiQuaternion(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(NiQuaternion(0.0f, 0.0f, 0.0f, 0.0f).Exp(), NiQuaternion::IDENTITY);
    for (float angle : {0.1f, 1.0f, 2.5f}) {
        const NiQuaternion q = FromAngleAxis(angle, Unit(1.0f, -1.0f, 2.0f));
        const NiQuaternion log = q.Log();
        EXPECT_EQ(log.m_fW, 0.0f);
        // |Log q| is half the rotation angle.
        EXPECT_NEAR(std::sqrt(NiQuaternion::Dot(log, log)), 0.5f * angle, 1e-5f);
        EXPECT_TRUE(QuaternionNear(log.Exp(), q, 1e-5f)) << angle;
    }
}

TEST(NiQuaternion, IntermediateOfEvenlySpacedKeysIsTheMiddleKey) {
    const NiPoint3 axis = Unit(1.0f, 2.0f, 0.5f);
    const NiQuaternion q = FromAngleAxis(1.0f, axis);
    const NiQuaternion p = FromAngleAxis(0.6f, axis);
    const NiQuaternion n = FromAngleAxis(1.4f, axis);
    // The neighbours lie 0.4 before and after q about the same axis. Their logarithms relative to
    // q are 0.2 long and opposite, so they cancel and leave q itself.
    EXPECT_TRUE(QuaternionNear(NiQuaternion::Intermediate(p, q, n), q, 1e-5f));
    EXPECT_TRUE(QuaternionNear(NiQuaternion::Intermediate(q, q, q), q, 1e-6f));
}

TEST(NiQuaternion, FastNormalizeIsCloseToUnitBelowUnitLength) {
    // A blend of two unit quaternions a quarter turn or less apart has a squared length
    // from 0.5 to 1: the range this approximation serves.
    const NiQuaternion unit = FromAngleAxis(1.2f, Unit(1.0f, 1.0f, 0.0f));
    for (int step = 0; step <= 30; ++step) {
        // Runs from 0.4 to 1.0, a little below the range named above. The value is a squared
        // length, so the quaternion is scaled by its root: 0.5 gives a length of about 0.707.
        const float squared = 0.4f + 0.02f * static_cast<float>(step);
        NiQuaternion q = unit * std::sqrt(squared);
        q.FastNormalize();
        EXPECT_NEAR(std::sqrt(NiQuaternion::Dot(q, q)), 1.0f, 5e-4f) << squared;
        EXPECT_TRUE(QuaternionNear(q, unit, 5e-4f)) << squared;
    }
    // A length of 3 is outside the range of the approximation, so only the exact version is tried
    // on it.
    NiQuaternion exact = unit * 3.0f;
    exact.Normalize();
    EXPECT_TRUE(QuaternionNear(exact, unit, 1e-6f));
    NiQuaternion zero;
    zero.Normalize(); // no division by zero
    EXPECT_EQ(zero, NiQuaternion());
}

TEST(NiQuaternion, FastSlerpIsCloseToSlerp) {
    // Keys up to a quarter turn apart (the usual spacing); endpoints included.
    for (const NiPoint3& axis : Axes()) {
        for (float spread : {0.1f, 0.8f, NI_HALF_PI}) {
            const NiQuaternion p = FromAngleAxis(0.2f, axis);
            // The second rotation is about a different axis, so the path is not a plain turn about
            // one axis. The dot product of p and q is cos(spread / 2), at least about 0.707 here,
            // so no sign flip comes into play.
            const NiQuaternion q = p * FromAngleAxis(spread, Unit(axis.y, axis.z + 0.5f, axis.x));
            for (int step = 0; step <= 10; ++step) {
                const float t = step / 10.0f;
                EXPECT_TRUE(QuaternionNear(NiQuaternion::FastSlerp(t, p, q), Slerp(t, p, q), 1e-3f))
                    << "spread " << spread << " t " << t;
            }
        }
    }
    // Squad with matching control points is the plain interpolation.
    const NiQuaternion p = FromAngleAxis(0.2f, NiPoint3::UNIT_Z);
    const NiQuaternion q = FromAngleAxis(1.0f, NiPoint3::UNIT_Z);
    // With the control points equal to the keys, both inner interpolations give the same result
    // and blending them changes nothing: here a turn of 0.2 + 0.3 * 0.8 = 0.44 about z.
    EXPECT_TRUE(QuaternionNear(NiQuaternion::Squad(0.3f, p, p, q, q),
                               NiQuaternion::FastSlerp(0.3f, p, q), 1e-3f));
}

TEST(NiQuaternion, SnapAndDebugString) {
    // The limit lies between 1e-8, which is cleared, and 2e-8, which stays. It applies to the size
    // of a component, so the negative one is cleared too.
    NiQuaternion q(1e-8f, 5e-9f, -2e-9f, 2e-8f);
    q.Snap();
    EXPECT_EQ(q, NiQuaternion(0.0f, 0.0f, 0.0f, 2e-8f));
    EXPECT_EQ(NiQuaternion(1.0f, 0.5f, -0.25f, 0.0f).GetDebugString("m_kRotate"),
              "m_kRotate: (w=1,x=0.5,y=-0.25,z=0)");
    // The marker is the lowest finite float and not NaN, so it can be recognised with an ordinary
    // comparison.
    EXPECT_EQ(NiQuaternion::INVALID_QUATERNION.m_fX, -3.402823466e+38f);
}

} // namespace
