/*
 * Checks a 3x3 float matrix against hand-computed numbers and against its own identities: a
 * product against its definition, an inverse against the identity matrix, an angle and axis
 * against the rotation rebuilt from them. The tests share only the constant kSample, so they run
 * in any order. Results that come out exact in float are compared with EXPECT_EQ, while those that
 * pass through trigonometry, roots or division use MatrixNear, PointNear or EXPECT_NEAR with a
 * tolerance. ExpectEigenFrame holds the conditions that each matrix in the eigenvalue table must
 * meet.
 */
#include "engine/core/NiMatrix3.h"
#include "engine/core/NiMath.h"
#include "tests/engine/core/MathTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The nine floats are given row by row. The matrix is not symmetric, so mixing up rows and columns
// changes the results, and its determinant is 60.875, far enough from zero to invert.
const NiMatrix3 kSample(2.0f, -1.0f, 0.5f, 3.0f, 4.0f, 1.0f, -2.0f, 0.25f, 5.0f);

TEST(NiMatrix3, ColumnsRowsAndElementWiseOperators) {
    // Three points are taken as columns, unlike the nine floats, which are rows. So GetEntry(0,
    // 1), row 0 and column 1, is the first number of the second point: 4.
    const NiMatrix3 m(NiPoint3(1.0f, 2.0f, 3.0f), NiPoint3(4.0f, 5.0f, 6.0f),
                      NiPoint3(7.0f, 8.0f, 9.0f));
    EXPECT_EQ(m.GetEntry(0, 1), 4.0f);
    EXPECT_EQ(m.GetEntry(2, 0), 3.0f);
    EXPECT_EQ(m.GetCol(2), NiPoint3(7.0f, 8.0f, 9.0f));
    EXPECT_EQ(m.GetRow(1), NiPoint3(2.0f, 5.0f, 8.0f));
    // The columns of m written out as rows give its transpose, which ties the two constructors
    // together.
    EXPECT_EQ(m.Transpose(), NiMatrix3(1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f));
    EXPECT_EQ(m + m, m.Scale(2.0f));
    EXPECT_EQ(m - m, NiMatrix3::ZERO);
    EXPECT_TRUE(m != m.Scale(1.5f));

    NiMatrix3 d;
    d.MakeDiagonal(2.0f, 3.0f, 4.0f);
    EXPECT_EQ(d * NiPoint3(1.0f, 1.0f, 1.0f), NiPoint3(2.0f, 3.0f, 4.0f));
}

TEST(NiMatrix3, ProductsAgreeWithTheirDefinitions) {
    const NiMatrix3 b(1.0f, 0.5f, -1.0f, 0.0f, 2.0f, 3.0f, 1.5f, -0.5f, 1.0f);
    const NiMatrix3 ab = kSample * b;
    // (A B)_ij = sum_k a_ik b_kj
    EXPECT_FLOAT_EQ(ab.GetEntry(1, 2), 3.0f * -1.0f + 4.0f * 3.0f + 1.0f * 1.0f);
    // -2 + 0 + 7.5 = 5.5: the last row of kSample with the first column of b.
    EXPECT_FLOAT_EQ(ab.GetEntry(2, 0), -2.0f * 1.0f + 0.25f * 0.0f + 5.0f * 1.5f);
    EXPECT_TRUE(MatrixNear(kSample.TransposeTimes(b), kSample.Transpose() * b, 1e-6f));

    // These values make each product and sum exact in binary, so the result (4.25, -4.5, 0) can be
    // compared without a tolerance.
    const NiPoint3 v(1.0f, -2.0f, 0.5f);
    EXPECT_EQ(kSample.MultiplyVector(v),
              NiPoint3(2.0f + 2.0f + 0.25f, 3.0f - 8.0f + 0.5f, -2.0f - 0.5f + 2.5f));
    EXPECT_TRUE(PointNear(kSample.MultiplyVectorTransposed(v), kSample.Transpose() * v, 1e-6f));
}

TEST(NiMatrix3, AxisRotationsMatchTheGeneralRotation) {
    for (float angle : {-2.0f, 0.0f, 0.3f, 1.0f, 2.5f, NI_PI}) {
        NiMatrix3 general, axis;
        general.MakeRotation(angle, NiPoint3::UNIT_X);
        axis.MakeXRotation(angle);
        EXPECT_TRUE(MatrixNear(general, axis, 1e-6f)) << angle;
        // The overload with three floats for the axis is used here, so both ways of passing an
        // axis are covered.
        general.MakeRotation(angle, 0.0f, 1.0f, 0.0f);
        axis.MakeYRotation(angle);
        EXPECT_TRUE(MatrixNear(general, axis, 1e-6f)) << angle;
        general.MakeRotation(angle, NiPoint3::UNIT_Z);
        axis.MakeZRotation(angle);
        EXPECT_TRUE(MatrixNear(general, axis, 1e-6f)) << angle;
    }
    // A positive angle turns clockwise seen down the axis.
    NiMatrix3 z;
    z.MakeZRotation(NI_HALF_PI);
    EXPECT_TRUE(PointNear(z * NiPoint3::UNIT_X, NiPoint3(0.0f, -1.0f, 0.0f), 1e-6f));
}

TEST(NiMatrix3, ToAngleAxisOfTheIdentityIsZeroAboutX) {
    // Starts at a value the call must overwrite, so an output left untouched fails the test.
    float angle = -1.0f;
    NiPoint3 axis;
    NiMatrix3::IDENTITY.ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, NiPoint3::UNIT_X);
}

TEST(NiMatrix3, ToAngleAxisRoundTripsMakeRotation) {
    // The axes cover zero components, different sign patterns and different largest components,
    // because recovering an axis near a half turn depends on these.
    const std::vector<NiPoint3> axes = {NiPoint3::UNIT_X,         NiPoint3::UNIT_Y,
                                        NiPoint3::UNIT_Z,         Unit(1.0f, 2.0f, 3.0f),
                                        Unit(-1.0f, 2.0f, -2.0f), Unit(0.0f, 1.0f, -1.0f),
                                        Unit(1.0f, 1.0f, -1.0f),  Unit(1.0f, -1.0f, -1.0f),
                                        Unit(1.0f, -1.0f, 1.0f),  Unit(-3.0f, 0.5f, 0.2f)};
    // Both ends of the range are hard. Near 0 and near pi the cosine is almost flat: cos(1e-3) is
    // about 0.9999995, only a few float steps below 1, so little of the angle survives in the
    // diagonal. That is why the tolerances below are as wide as 2e-3.
    const float angles[] = {1e-3f, 0.3f, 1.0f, 2.0f, 3.0f, NI_PI - 1e-3f, NI_PI};
    for (const NiPoint3& axis : axes) {
        for (float angle : angles) {
            NiMatrix3 m;
            m.MakeRotation(angle, axis);
            float gotAngle = 0.0f;
            NiPoint3 gotAxis;
            m.ToAngleAxis(gotAngle, gotAxis);
            EXPECT_NEAR(gotAngle, angle, 2e-3f) << angle;
            EXPECT_NEAR(gotAxis.Length(), 1.0f, 1e-5f);
            // Below 3 the axis must come back with its sign. The angles from 3 up, 3 itself
            // included, only need the same line, and the rebuilt matrix then decides whether angle
            // and axis fit together.
            if (angle < 3.0f) {
                EXPECT_TRUE(PointNear(gotAxis, axis, 2e-3f)) << angle;
            } else {
                // At pi, n and -n name the same rotation; the result must rebuild it.
                EXPECT_NEAR(std::fabs(gotAxis.Dot(axis)), 1.0f, 1e-3f) << angle;
            }
            NiMatrix3 rebuilt;
            rebuilt.MakeRotation(gotAngle, gotAxis);
            EXPECT_TRUE(MatrixNear(rebuilt, m, 2e-3f)) << angle;
        }
    }

    // Angle 0: no axis to recover, (1, 0, 0) by convention.
    NiMatrix3 none;
    // A rotation by 0 is the identity whatever axis is passed, so (1, 2, 3) leaves no trace in the
    // matrix.
    none.MakeRotation(0.0f, Unit(1.0f, 2.0f, 3.0f));
    float angle = 1.0f;
    NiPoint3 axis;
    none.ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, NiPoint3::UNIT_X);
}

TEST(NiMatrix3, ToAngleAxisAtPiFindsTheSigns) {
    // At pi the axis comes from the diagonal; x is taken non-negative and the signs of
    // z, then y, then z alone again are tried until the axis is fixed by the matrix.
    const NiPoint3 axes[] = {Unit(1.0f, 2.0f, 3.0f), Unit(1.0f, 2.0f, -3.0f),
                             Unit(1.0f, -2.0f, -3.0f), Unit(1.0f, -2.0f, 3.0f),
                             Unit(-1.0f, 2.0f, 3.0f)};
    for (const NiPoint3& axis : axes) {
        NiMatrix3 m;
        m.MakeRotation(NI_PI, axis);
        float angle = 0.0f;
        NiPoint3 got;
        m.ToAngleAxis(angle, got);
        EXPECT_EQ(angle, NI_PI);
        // The last axis has a negative x, so the result is its opposite, the direction of (1, -2,
        // -3), which describes the same half turn.
        const NiPoint3 expected = axis.x >= 0.0f ? axis : -axis;
        EXPECT_TRUE(PointNear(got, expected, 1e-3f));
        // A rotation leaves its own axis unmoved. A wrong sign on one component would give a
        // vector that the matrix does move.
        EXPECT_LT((m * got - got).SqrLength(), 1e-6f);
    }

    // Rounding can leave a diagonal element just below -1; the axis must stay a number.
    NiMatrix3 halfTurn(1.0f, 0.0f, 0.0f, 0.0f, -1.0000001f, 0.0f, 0.0f, 0.0f, -1.0f);
    float angle = 0.0f;
    NiPoint3 got;
    halfTurn.ToAngleAxis(angle, got);
    EXPECT_EQ(angle, NI_PI);
    EXPECT_EQ(got, NiPoint3::UNIT_X);
}

TEST(NiMatrix3, InverseFailsOnANearlySingularMatrix) {
    NiMatrix3 inverse;
    ASSERT_TRUE(kSample.Inverse(inverse));
    // Both orders are checked, since a matrix product does not commute.
    EXPECT_TRUE(MatrixNear(kSample * inverse, NiMatrix3::IDENTITY, 1e-5f));
    EXPECT_TRUE(MatrixNear(inverse * kSample, NiMatrix3::IDENTITY, 1e-5f));
    EXPECT_TRUE(MatrixNear(kSample.InverseOrZero(), inverse, 0.0f));

    // Determinant 1e-7: refused, with the unscaled adjugate left in the output.
    NiMatrix3 flat;
    flat.MakeDiagonal(1e-7f, 1.0f, 1.0f);
    EXPECT_FALSE(flat.Inverse(inverse));
    // The adjugate of diag(a, b, c) is diag(bc, ac, ab), here (1, 1e-7, 1e-7). A caller that
    // ignores the false result would therefore read numbers that are no inverse.
    EXPECT_TRUE(MatrixNear(
        inverse, NiMatrix3(1.0f, 0.0f, 0.0f, 0.0f, 1e-7f, 0.0f, 0.0f, 0.0f, 1e-7f), 1e-12f));
    EXPECT_EQ(flat.InverseOrZero(), NiMatrix3::ZERO);

    // Just above the limit the inverse is computed.
    NiMatrix3 thin;
    thin.MakeDiagonal(2e-6f, 1.0f, 1.0f);
    ASSERT_TRUE(thin.Inverse(inverse));
    // 1 / 2e-6 = 5e5. Together with the refusal above, this places the limit between determinants
    // 1e-7 and 2e-6.
    EXPECT_NEAR(inverse.GetEntry(0, 0), 5e5f, 1.0f);
}

// Requires unit vectors that the matrix only scales by their value, each pair perpendicular, and a
// triple product of +1. The order of the eigenvalues is left open.
void ExpectEigenFrame(const NiMatrix3& m, const float values[3], const NiPoint3 vectors[3]) {
    for (unsigned int i = 0; i < 3; ++i) {
        EXPECT_NEAR(vectors[i].Length(), 1.0f, 1e-5f) << i;
        EXPECT_TRUE(PointNear(m * vectors[i], values[i] * vectors[i], 1e-4f)) << "vector " << i;
        for (unsigned int j = i + 1; j < 3; ++j) {
            EXPECT_NEAR(vectors[i].Dot(vectors[j]), 0.0f, 1e-5f) << i << "," << j;
        }
    }
    EXPECT_NEAR(vectors[0].Dot(vectors[1].Cross(vectors[2])), 1.0f, 1e-5f); // right-handed
}

TEST(NiMatrix3, EigenSolveSymmetricGivesARightHandedEigenframe) {
    NiMatrix3 rotation;
    rotation.MakeRotation(0.8f, Unit(1.0f, -2.0f, 0.5f));
    NiMatrix3 diagonal;
    diagonal.MakeDiagonal(-1.0f, 2.0f, 7.0f);
    // R D R^T is symmetric and keeps the eigenvalues of D, so the answer is known beforehand: -1,
    // 2 and 7, with trace 8.
    const NiMatrix3 rotated = rotation * diagonal * rotation.Transpose();

    // The trace equals the sum of the eigenvalues, which gives a check even for matrices whose
    // single eigenvalues are not written down.
    const struct {
        NiMatrix3 m;
        float trace;
    } cases[] = {
        {NiMatrix3(3.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 2.0f), 6.0f}, // diagonal
        {NiMatrix3(2.0f, 1.0f, 0.0f, 1.0f, 2.0f, 0.0f, 0.0f, 0.0f, 5.0f), 9.0f}, // no reflection
        {NiMatrix3(4.0f, 1.0f, 2.0f, 1.0f, 3.0f, 0.5f, 2.0f, 0.5f, 1.0f), 8.0f}, // reflection
        {NiMatrix3(1.0f, 2.0f, 3.0f, 2.0f, 4.0f, 5.0f, 3.0f, 5.0f, 6.0f), 11.0f},
        {NiMatrix3::IDENTITY.Scale(3.0f), 9.0f}, // one triple eigenvalue
        {rotated, 8.0f},
    };
    for (const auto& c : cases) {
        float values[3] = {};
        NiPoint3 vectors[3];
        ASSERT_TRUE(c.m.EigenSolveSymmetric(values, vectors)) << NiMakeDebugMatrix("m", c.m);
        // Failures inside ExpectEigenFrame report lines of the helper, so the trace adds which
        // matrix was being solved.
        SCOPED_TRACE(NiMakeDebugMatrix("m", c.m));
        ExpectEigenFrame(c.m, values, vectors);
        EXPECT_NEAR(values[0] + values[1] + values[2], c.trace, 1e-4f);
    }

    float values[3] = {};
    NiPoint3 vectors[3];
    ASSERT_TRUE(rotated.EigenSolveSymmetric(values, vectors));
    // The solver's order is not relied on, so the values are sorted before they are compared.
    std::vector<float> sorted(values, values + 3);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_NEAR(sorted[0], -1.0f, 1e-4f);
    EXPECT_NEAR(sorted[1], 2.0f, 1e-4f);
    EXPECT_NEAR(sorted[2], 7.0f, 1e-4f);
}

TEST(NiMatrix3, SnapToZeroClearsOnlyTinyElements) {
    // The limit works on the magnitude and includes 1e-8 itself: 1e-8 and -1e-8 are cleared, while
    // 1.1e-8 and -2e-8 stay.
    NiMatrix3 m(1e-8f, -1e-8f, 1.1e-8f, -2e-8f, 1.0f, 0.0f, 0.0f, 1e-9f, -0.5f);
    m.SnapToZero();
    EXPECT_EQ(m, NiMatrix3(0.0f, 0.0f, 1.1e-8f, -2e-8f, 1.0f, 0.0f, 0.0f, 0.0f, -0.5f));
    // -0 compares equal to +0, so the comparison above would not notice a leftover sign.
    EXPECT_FALSE(std::signbit(m.GetEntry(0, 1))); // exactly +0
}

TEST(NiMatrix3, FacingRotationLooksAlongTheNegatedDirection) {
    // Column 1 of the result is the negated direction, here (-1, 0, 0). With z kept up, column 0
    // must be (0, 1, 0) for the frame to be right-handed.
    const NiMatrix3 along = MakeFacingRotation(NiPoint3(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(MatrixNear(
        along, NiMatrix3(NiPoint3(0.0f, 1.0f, 0.0f), NiPoint3(-1.0f, 0.0f, 0.0f), NiPoint3::UNIT_Z),
        1e-6f));

    // The direction has length sqrt(5), not 1. The columns must still be unit vectors, so the
    // function has to normalise its input.
    const NiMatrix3 m = MakeFacingRotation(NiPoint3(1.0f, 2.0f, 0.0f));
    EXPECT_TRUE(MatrixNear(m.TransposeTimes(m), NiMatrix3::IDENTITY, 1e-6f));
    EXPECT_NEAR(m.Determinant(), 1.0f, 1e-6f);
    EXPECT_TRUE(PointNear(m.GetCol(1), Unit(-1.0f, -2.0f, 0.0f), 1e-6f));
}

TEST(NiMatrix3, DebugStringPrintsRowByRow) {
    // The name is printed as given, and whole numbers carry no decimal point.
    EXPECT_EQ(NiMakeDebugMatrix("m_localRotate", kSample),
              "m_localRotate = ((2,-1,0.5),(3,4,1),(-2,0.25,5))");
}

} // namespace
