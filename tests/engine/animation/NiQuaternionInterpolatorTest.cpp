// Rotation and position key data and the quaternion and point interpolators that read
// them: values around the keys, poses and invalid values, the same-time cache, collapse,
// time ranges (Euler axes included), boundary keys, sequence copies and shared data.

#include "engine/animation/NiQuaternionInterpolator.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "tests/engine/animation/InterpolatorTestSupport.h"
#include "tests/engine/animation/KeyMakers.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

NiRotDataPtr RotData(NiAnimKey* keys, unsigned int count, NiKeyType type) {
    NiRotDataPtr data = new NiRotData;
    const NiKeyKind& kind = NiKeyTypeTable::Get(KC_ROT, type);
    if (kind.m_pfnFill) {
        kind.m_pfnFill(keys, count, kind.m_ucSize);
    }
    data->ReplaceKeys(keys, count, type);
    return data;
}

NiPosDataPtr PosData(NiAnimKey* keys, unsigned int count, NiKeyType type) {
    NiPosDataPtr data = new NiPosData;
    const NiKeyKind& kind = NiKeyTypeTable::Get(KC_POS, type);
    if (kind.m_pfnFill) {
        kind.m_pfnFill(keys, count, kind.m_ucSize);
    }
    data->ReplaceKeys(keys, count, type);
    return data;
}

// An Euler key whose x axis has keys at xFrom .. xTo, y none and z keys at zFrom .. zTo.
NiRotDataPtr QuatEulerData(float xFrom, float xTo, float zFrom, float zTo) {
    auto* euler = new NiRotKeyEuler[1];
    const unsigned int counts[3] = {2, 0, 2};
    const NiKeyType types[3] = {LINKEY, NOINTERPKEY, LINKEY};
    NiAnimKey* axes[3] = {KeyArrayOf({FloatKey(xFrom, 0), FloatKey(xTo, 1)}), nullptr,
                          KeyArrayOf({FloatKey(zFrom, 0), FloatKey(zTo, 0.5f)})};
    euler->SetAxisKeys(counts, types, axes);
    return RotData(euler, 1, EULERKEY);
}

void ExpectQuatNear(const NiQuaternion& a, const NiQuaternion& b) {
    EXPECT_NEAR(a.m_fW, b.m_fW, 1e-3f);
    EXPECT_NEAR(a.m_fX, b.m_fX, 1e-3f);
    EXPECT_NEAR(a.m_fY, b.m_fY, 1e-3f);
    EXPECT_NEAR(a.m_fZ, b.m_fZ, 1e-3f);
}

} // namespace

TEST_F(AnimationTest, QuaternionAndPointValuesAroundTheKeys) {
    NiRotDataPtr rotations =
        RotData(KeyArrayOf({RotKey(0, AboutZ(0)), RotKey(1, AboutZ(90))}), 2, LINKEY);
    NiQuaternionInterpolatorPtr quat = new NiQuaternionInterpolator(rotations);
    NiPosDataPtr points = PosData(
        KeyArrayOf({PosKey(0, NiPoint3(0, 0, 0)), PosKey(1, NiPoint3(2, 0, -2))}), 2, LINKEY);
    NiPoint3InterpolatorPtr point = new NiPoint3Interpolator(points);
    const struct {
        float m_fTime;
        float m_fDegrees;
        NiPoint3 m_kPoint;
    } cases[] = {{0, 0, NiPoint3(0, 0, 0)},
                 {0.5f, 45, NiPoint3(1, 0, -1)},
                 {1, 90, NiPoint3(2, 0, -2)},
                 {4, 90, NiPoint3(2, 0, -2)},
                 {-0.5f, -45, NiPoint3(-1, 0, 1)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_fTime);
        NiQuaternion q;
        EXPECT_TRUE(quat->UpdateQuaternion(c.m_fTime, nullptr, q));
        if (c.m_fTime >= 0) { // before the first key the segment extrapolates unnormalised
            ExpectQuatNear(q, AboutZ(c.m_fDegrees));
        }
        NiPoint3 p;
        EXPECT_TRUE(point->UpdatePoint3(c.m_fTime, nullptr, p));
        EXPECT_EQ(p, c.m_kPoint);
    }

    // Asked again for the same time, the stored value answers; the keys are not read.
    NiPoint3 p;
    EXPECT_TRUE(point->UpdatePoint3(0.5f, nullptr, p));
    points->ReplaceKeys(KeyArrayOf({PosKey(0, NiPoint3(7, 7, 7))}), 1, LINKEY);
    EXPECT_TRUE(point->UpdatePoint3(0.5f, nullptr, p));
    EXPECT_EQ(p, NiPoint3(1, 0, -1));
    EXPECT_EQ(point->GetPoseValue(), NiPoint3(1, 0, -1));
    EXPECT_TRUE(point->UpdatePoint3(0.6f, nullptr, p));
    EXPECT_EQ(p, NiPoint3(7, 7, 7));
}

TEST_F(AnimationTest, PoseQuaternionsAndPointsAndTheirInvalidValues) {
    NiQuaternionInterpolatorPtr quat = new NiQuaternionInterpolator;
    NiQuaternion q = AboutZ(10);
    EXPECT_FALSE(quat->UpdateQuaternion(0, nullptr, q));
    EXPECT_FALSE(quat->UpdateQuaternion(1, nullptr, q));
    EXPECT_EQ(q, AboutZ(10));
    EXPECT_FALSE(quat->IsChannelPosed(0));
    quat->SetPoseValue(AboutZ(20));
    EXPECT_TRUE(quat->UpdateQuaternion(1, nullptr, q));
    EXPECT_EQ(q, AboutZ(20));
    EXPECT_TRUE(quat->IsChannelPosed(0));

    // Invalid means every component holds the marker; one valid component is a value.
    NiPoint3InterpolatorPtr point = new NiPoint3Interpolator;
    NiPoint3 p(1, 1, 1);
    EXPECT_FALSE(point->UpdatePoint3(0, nullptr, p));
    EXPECT_EQ(p, NiPoint3(1, 1, 1));
    point->SetPoseValue(NiPoint3(-FLT_MAX, -FLT_MAX, 0));
    EXPECT_TRUE(point->UpdatePoint3(0, nullptr, p));
    EXPECT_EQ(p.z, 0.0f);

    // Data attached: the channel is not posed, even with no keys.
    point->SetPoint3Data(new NiPosData);
    EXPECT_FALSE(point->IsChannelPosed(0));
    EXPECT_TRUE(point->UpdatePoint3(1, nullptr, p)); // the pose stands
    EXPECT_EQ(point->GetKeyContent(7), KC_POS);
    EXPECT_EQ(quat->GetKeyContent(0), KC_ROT);
}

TEST_F(AnimationTest, CollapseOfRotationsAndPositions) {
    // Linear rotations all alike become a pose; one different key keeps the data.
    NiQuaternionInterpolatorPtr same = new NiQuaternionInterpolator(
        RotData(KeyArrayOf({RotKey(0, AboutZ(30)), RotKey(1, AboutZ(30)), RotKey(2, AboutZ(30))}),
                3, LINKEY));
    same->Collapse();
    EXPECT_EQ(same->GetQuaternionData(), nullptr);
    EXPECT_EQ(same->GetPoseValue(), AboutZ(30));
    NiRotDataPtr differing =
        RotData(KeyArrayOf({RotKey(0, AboutZ(30)), RotKey(1, AboutZ(30)), RotKey(2, AboutZ(31))}),
                3, LINKEY);
    NiQuaternionInterpolatorPtr varying = new NiQuaternionInterpolator(differing);
    varying->Collapse();
    EXPECT_EQ(varying->GetQuaternionData(), differing.Get());

    // A single Euler key stays; a single Bezier position key becomes the pose.
    NiRotDataPtr euler = QuatEulerData(0, 1, 0, 1);
    NiQuaternionInterpolatorPtr eulerInterp = new NiQuaternionInterpolator(euler);
    eulerInterp->Collapse();
    EXPECT_EQ(eulerInterp->GetQuaternionData(), euler.Get());
    NiPoint3InterpolatorPtr bezier = new NiPoint3Interpolator(PosData(
        KeyArrayOf({PosBez(1, NiPoint3(1, 2, 3), NiPoint3::UNIT_X, NiPoint3::UNIT_Y)}), 1, BEZKEY));
    bezier->Collapse();
    EXPECT_EQ(bezier->GetPoint3Data(), nullptr);
    EXPECT_EQ(bezier->GetPoseValue(), NiPoint3(1, 2, 3));
    EXPECT_TRUE(bezier->IsChannelPosed(0));

    // Empty data goes and leaves an invalid value.
    NiPoint3InterpolatorPtr empty = new NiPoint3Interpolator(NiPoint3(1, 2, 3));
    empty->SetPoint3Data(new NiPosData);
    empty->Collapse();
    EXPECT_EQ(empty->GetPoint3Data(), nullptr);
    EXPECT_EQ(empty->GetPoseValue(), NiPoint3::INVALID_POINT);
}

TEST_F(AnimationTest, RotationTimeRangesAndBoundaryKeys) {
    float start = -1;
    float end = -1;
    NiQuaternionInterpolatorPtr euler = new NiQuaternionInterpolator(QuatEulerData(0.5f, 2, -1, 1));
    euler->GetActiveTimeRange(start, end);
    EXPECT_EQ(start, -1.0f);
    EXPECT_EQ(end, 2.0f);
    // An Euler key without keys on any axis has no range.
    NiQuaternionInterpolatorPtr bare =
        new NiQuaternionInterpolator(RotData(new NiRotKeyEuler[1], 1, EULERKEY));
    bare->GetActiveTimeRange(start, end);
    EXPECT_EQ(start, 0.0f);
    EXPECT_EQ(end, 0.0f);

    NiRotDataPtr data =
        RotData(KeyArrayOf({RotKey(0, AboutZ(0)), RotKey(3, AboutZ(90))}), 2, LINKEY);
    const NiQuaternion atOne = NiRotKey::ValueAt(1, data->GetKeys(), LINKEY, 2, data->GetKeySize());
    const NiQuaternion atTwo = NiRotKey::ValueAt(2, data->GetKeys(), LINKEY, 2, data->GetKeySize());
    NiQuaternionInterpolatorPtr interp = new NiQuaternionInterpolator(data);
    interp->GuaranteeTimeRange(1, 2);
    interp->GuaranteeTimeRange(1, 3);
    ASSERT_EQ(KeyTimes(data->GetChannel()), (std::vector<float>{0, 1, 2, 3}));
    const unsigned char size = data->GetKeySize();
    // The key at 2 is interpolated after the one at 1 went in, so it comes from the
    // shorter segment: the same rotation up to the approximate slerp.
    EXPECT_EQ(static_cast<NiRotKey*>(NiAnimKey::GetKeyAt(data->GetKeys(), 1, size))->m_kQuat,
              atOne);
    ExpectQuatNear(static_cast<NiRotKey*>(NiAnimKey::GetKeyAt(data->GetKeys(), 2, size))->m_kQuat,
                   atTwo);
    interp->GetActiveTimeRange(start, end);
    EXPECT_EQ(start, 0.0f);
    EXPECT_EQ(end, 3.0f);
}

TEST_F(AnimationTest, SequenceCopiesAndSharedData) {
    NiPosDataPtr points =
        PosData(KeyArrayOf({PosKey(0, NiPoint3(0, 0, 0)), PosKey(3, NiPoint3(3, 0, 0)),
                            PosKey(4, NiPoint3(4, 0, 0)), PosKey(6, NiPoint3(6, 0, 0))}),
                4, LINKEY);
    NiPoint3InterpolatorPtr interp = new NiPoint3Interpolator(points);
    NiPoint3 p;
    interp->UpdatePoint3(5, nullptr, p);
    NiPointer<NiInterpolator> copy = interp->GetSequenceInterpolator(2, 5);
    auto* part = NiDynamicCast<NiPoint3Interpolator>(copy.Get());
    ASSERT_TRUE(part && part->GetPoint3Data());
    EXPECT_NE(part->GetPoint3Data(), points.Get());
    EXPECT_EQ(KeyTimes(part->GetPoint3Data()->GetChannel()), (std::vector<float>{1, 2}));
    EXPECT_EQ(KeyTimes(points->GetChannel()), (std::vector<float>{0, 3, 4, 6}));
    EXPECT_TRUE(part->UpdatePoint3(1.5f, nullptr, p));
    EXPECT_EQ(p, NiPoint3(3.5f, 0, 0));

    NiQuaternionInterpolatorPtr quat = new NiQuaternionInterpolator(QuatEulerData(0, 4, 1, 3));
    NiPointer<NiInterpolator> quatCopy = quat->GetSequenceInterpolator(1, 3);
    float start = 0;
    float end = 0;
    quatCopy->GetActiveTimeRange(start, end);
    EXPECT_EQ(start, 0.0f);
    EXPECT_EQ(end, 2.0f);

    // Two clones share one data object: keys replaced through one are seen by the other.
    NiPoint3InterpolatorPtr first = static_cast<NiPoint3Interpolator*>(interp->Clone());
    NiPoint3InterpolatorPtr second = static_cast<NiPoint3Interpolator*>(interp->Clone());
    EXPECT_EQ(first->GetPoint3Data(), second->GetPoint3Data());
    EXPECT_TRUE(first->EqualsObject(second));
    first->GetPoint3Data()->ReplaceKeys(KeyArrayOf({PosKey(0, NiPoint3(9, 9, 9))}), 1, LINKEY);
    EXPECT_TRUE(second->UpdatePoint3(1, nullptr, p));
    EXPECT_EQ(p, NiPoint3(9, 9, 9));
}

TEST_F(AnimationTest, PointSetKeysHandsArraysOver) {
    // SetKeys makes the data when missing and does not free the array it held before:
    // the array's new owner took it.
    NiPoint3InterpolatorPtr interp = new NiPoint3Interpolator;
    NiPosDataPtr owner = new NiPosData;
    owner->ReplaceKeys(KeyArrayOf({PosKey(0, NiPoint3::UNIT_X), PosKey(1, NiPoint3::UNIT_Y)}), 2,
                       LINKEY);
    interp->SetKeys(owner->GetKeys(), 2, LINKEY);
    owner->SetKeys(nullptr, 0, NOINTERPKEY);
    ASSERT_TRUE(interp->GetPoint3Data());
    EXPECT_EQ(interp->GetKeyCount(0), 2u);
    EXPECT_EQ(interp->GetKeyStride(0), sizeof(NiPosKeyLin));
    NiPoint3 p;
    EXPECT_TRUE(interp->UpdatePoint3(0.5f, nullptr, p));
    EXPECT_EQ(p, NiPoint3(0.5f, 0.5f, 0));
    // A count of 0 empties the data without freeing.
    NiPosDataPtr taker = new NiPosData;
    taker->ReplaceKeys(interp->GetKeyArray(0), 2, LINKEY);
    interp->SetKeys(nullptr, 0, NOINTERPKEY);
    EXPECT_EQ(interp->GetKeyCount(0), 0u);
    EXPECT_EQ(taker->GetNumKeys(), 2u);
}

TEST_F(AnimationTest, RotationAndPositionDataEquality) {
    NiRotDataPtr a = RotData(KeyArrayOf({RotKey(0, AboutZ(10)), RotKey(1, AboutZ(20))}), 2, LINKEY);
    NiRotDataPtr b = RotData(KeyArrayOf({RotKey(0, AboutZ(10)), RotKey(1, AboutZ(20))}), 2, LINKEY);
    NiRotDataPtr step = RotData(
        KeyArrayOf({RotKey<NiRotKeyStep>(0, AboutZ(10)), RotKey<NiRotKeyStep>(1, AboutZ(20))}), 2,
        STEPKEY);
    NiRotDataPtr other =
        RotData(KeyArrayOf({RotKey(0, AboutZ(10)), RotKey(1, AboutZ(21))}), 2, LINKEY);
    EXPECT_TRUE(a->EqualsObject(b));
    EXPECT_FALSE(a->EqualsObject(step));
    EXPECT_FALSE(a->EqualsObject(other));
    EXPECT_FALSE(a->EqualsObject(NiPosDataPtr(new NiPosData)));
    EXPECT_TRUE(NiPosDataPtr(new NiPosData)->EqualsObject(NiPosDataPtr(new NiPosData)));
    // Key data is shared by clones.
    EXPECT_EQ(NiObjectPtr(a->Clone()).Get(), a.Get());
    // Null keys or a zero count empty the object.
    a->ReplaceKeys(nullptr, 2, LINKEY);
    EXPECT_EQ(a->GetNumKeys(), 0u);
    EXPECT_EQ(a->GetKeySize(), 0);
    NiDebugStringArray strings;
    b->GetDebugStrings(strings);
    EXPECT_EQ(strings.back(), "m_uiNumKeys = 2");
}
