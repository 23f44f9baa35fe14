/*
 * Checks that a transform scales, then rotates, then translates a point, and that composing and
 * inverting keep to that order. Products of rotated transforms are compared within a tolerance,
 * the defaults and the hand-computed inverse exactly. The two helpers build a transform from an
 * angle and an axis and compare two transforms part by part.
 */
#include "engine/core/NiTransform.h"
#include "engine/core/NiMath.h"
#include "tests/engine/core/MathTestUtil.h"

#include <gtest/gtest.h>

namespace {

NiTransform MakeTransform(float angle, const NiPoint3& axis, const NiPoint3& translate,
                          float scale) {
    NiMatrix3 rotate;
    rotate.MakeRotation(angle, axis);
    return NiTransform(rotate, translate, scale);
}

bool TransformNear(const NiTransform& a, const NiTransform& b, float tolerance) {
    // The scale may differ by exactly the tolerance, so a tolerance of 0 still passes equal
    // scales; the in-place inverse below relies on this.
    return MatrixNear(a.m_kRotate, b.m_kRotate, tolerance) &&
           PointNear(a.m_kTranslate, b.m_kTranslate, tolerance) &&
           std::fabs(a.m_fScale - b.m_fScale) <= tolerance;
}

TEST(NiTransform, DefaultIsTheIdentity) {
    NiTransform t;
    EXPECT_EQ(t.m_kRotate, NiMatrix3::IDENTITY);
    EXPECT_EQ(t.m_kTranslate, NiPoint3::ZERO);
    EXPECT_EQ(t.m_fScale, 1.0f);
    // Each part differs from the identity, so MakeIdentity has to reset all three.
    NiTransform other = MakeTransform(1.0f, NiPoint3::UNIT_Z, NiPoint3(1.0f, 2.0f, 3.0f), 2.0f);
    other.MakeIdentity();
    EXPECT_EQ(other, t);
}

TEST(NiTransform, AppliesScaleRotationThenTranslation) {
    // (1, 0, 0) scales to (2, 0, 0), turns to (0, -2, 0) and moves to (10, -2, 0). ApplyToVector
    // only rotates and so gives (0, -1, 0).
    const NiTransform t =
        MakeTransform(NI_HALF_PI, NiPoint3::UNIT_Z, NiPoint3(10.0f, 0.0f, 0.0f), 2.0f);
    // MakeZRotation(pi/2) takes x to -y.
    EXPECT_TRUE(PointNear(t * NiPoint3::UNIT_X, NiPoint3(10.0f, -2.0f, 0.0f), 1e-5f));
    EXPECT_TRUE(PointNear(t.ApplyToVector(NiPoint3::UNIT_X), NiPoint3(0.0f, -1.0f, 0.0f), 1e-6f));
}

TEST(NiTransform, CompositionAppliesTheRightOperandFirst) {
    const NiTransform parent =
        MakeTransform(0.7f, Unit(1.0f, 2.0f, 3.0f), NiPoint3(1.0f, -2.0f, 0.5f), 1.5f);
    const NiTransform local =
        MakeTransform(-1.2f, Unit(0.0f, 1.0f, 1.0f), NiPoint3(4.0f, 0.0f, -1.0f), 0.5f);
    const NiTransform world = parent * local;
    EXPECT_FLOAT_EQ(world.m_fScale, 0.75f);
    for (const NiPoint3& p :
         {NiPoint3::ZERO, NiPoint3(1.0f, 2.0f, 3.0f), NiPoint3(-5.0f, 0.5f, 2.0f)}) {
        EXPECT_TRUE(PointNear(world * p, parent * (local * p), 1e-5f));
    }
}

TEST(NiTransform, InverseUndoesTheTransform) {
    const NiTransform cases[] = {
        MakeTransform(0.7f, Unit(1.0f, 2.0f, 3.0f), NiPoint3(1.0f, -2.0f, 0.5f), 1.5f),
        MakeTransform(3.0f, NiPoint3::UNIT_Y, NiPoint3(-100.0f, 5.0f, 20.0f), 0.25f),
        NiTransform(),
    };
    NiTransform identity;
    for (const NiTransform& t : cases) {
        NiTransform inverse;
        t.Invert(inverse);
        EXPECT_TRUE(TransformNear(t * inverse, identity, 1e-5f));
        EXPECT_TRUE(TransformNear(inverse * t, identity, 1e-5f));
        const NiPoint3 p(3.0f, -1.0f, 2.0f);
        EXPECT_TRUE(PointNear(inverse * (t * p), p, 1e-4f));

        NiTransform inPlace = t;
        // Source and result are the same object, so Invert must not read a part it has already
        // overwritten. The outcome has to match exactly.
        inPlace.Invert(inPlace);
        EXPECT_TRUE(TransformNear(inPlace, inverse, 0.0f));
    }

    // Without a rotation the numbers are exact: the scale is 1 / 2 = 0.5 and the translation is -2
    // * 0.5 = -1, since the move is scaled back too.
    NiTransform scaled;
    scaled.m_kTranslate = NiPoint3(2.0f, 0.0f, 0.0f);
    scaled.m_fScale = 2.0f;
    NiTransform inverse;
    scaled.Invert(inverse);
    EXPECT_EQ(inverse.m_fScale, 0.5f);
    EXPECT_EQ(inverse.m_kTranslate, NiPoint3(-1.0f, 0.0f, 0.0f));
}

TEST(NiTransform, InequalityLooksAtEveryPart) {
    const NiTransform base =
        MakeTransform(0.5f, NiPoint3::UNIT_X, NiPoint3(1.0f, 2.0f, 3.0f), 2.0f);
    NiTransform other = base;
    EXPECT_FALSE(base != other);
    // A difference of 1e-6 would pass the 1e-5 tolerance used above; the inequality operator is
    // exact and sees it.
    other.m_kRotate.SetEntry(2, 1, other.m_kRotate.GetEntry(2, 1) + 1e-6f);
    EXPECT_TRUE(base != other);
    other = base;
    other.m_kTranslate.z = 3.5f;
    EXPECT_TRUE(base != other);
    other = base;
    other.m_fScale = 2.5f;
    EXPECT_TRUE(base != other);
}

} // namespace
