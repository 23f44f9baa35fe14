// The file layouts of the key-based interpolators and their data: bodies of each file
// version the layouts depend on load as expected and survive saving and loading again;
// damaged bodies and links fail the load. (Interpolators appear in files of 10.1 and
// later, whose objects all exist before the first one loads, so links resolve at once.)

#include "engine/animation/NiColorInterpolator.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/animation/NiQuaternionInterpolator.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "tests/engine/animation/InterpolatorTestSupport.h"
#include "tests/engine/animation/KeyMakers.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

// The constants stand on both sides of the layout changes: 103 and 104 for the Euler keys, 109 and
// 110 for the validity bytes. Testing neighbours catches a version check that is off by one.
constexpr std::uint32_t kBeforeEulerChange = NiStream::GetVersion(10, 1, 0, 103);
constexpr std::uint32_t kGrouped = NiStream::GetVersion(10, 1, 0, 104);
constexpr std::uint32_t kLastValidityBytes = NiStream::GetVersion(10, 1, 0, 109);
constexpr std::uint32_t kFirstWithoutValidityBytes = NiStream::GetVersion(10, 1, 0, 110);
constexpr std::uint32_t kCurrent = NiStream::GetCurrentVersion();

} // namespace

class InterpolatorStream : public AnimationTest {
protected:
    // Loaded equals expected, and survives a save and load of the current layout.
    static void ExpectLoadedAndRoundTrips(NiObject* loaded, NiObject* expected) {
        // An ASSERT leaves this helper but not the test that called it, so a failed load is
        // reported and the caller goes on with its next version.
        ASSERT_TRUE(loaded);
        // Equality is asked from both sides because each call runs the method of a different
        // object, and a one-sided comparison could overlook a difference.
        EXPECT_TRUE(loaded->EqualsObject(expected));
        EXPECT_TRUE(expected->EqualsObject(loaded));
        NiObjectPtr again = RoundTrip(loaded);
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->EqualsObject(loaded));
    }
};

TEST_F(InterpolatorStream, FloatAndColourInterpolatorsOfEveryLayout) {
    for (std::uint32_t version : {kGrouped, kCurrent}) {
        SCOPED_TRACE(version);
        NifBytes interp = ObjectBody(version);
        // The body is the pose value followed by the link, here to object 1, the float data.
        interp.F32(2.5f).Link(1);
        NifBytes data = ObjectBody(version);
        // Two linear keys follow the count and the type as pairs of time and value: (0, 1) and (1,
        // 3).
        data.U32(2).U32(LINKEY).F32(0).F32(1).F32(1).F32(3);
        NiObjectPtr loaded = LoadObjects(
            version, {{"NiFloatInterpolator", interp.Bytes()}, {"NiFloatData", data.Bytes()}});
        NiFloatDataPtr expectedData = new NiFloatData;
        expectedData->ReplaceKeys(KeyArrayOf({FloatKey(0, 1), FloatKey(1, 3)}), 2, LINKEY);
        NiFloatInterpolatorPtr expected = new NiFloatInterpolator(expectedData);
        expected->SetPoseValue(2.5f);
        expected->SetFloatData(expectedData);
        ExpectLoadedAndRoundTrips(loaded, expected);

        NifBytes colorInterp = ObjectBody(version);
        // The null link makes this an interpolator with a pose and no keys. The -FLT_MAX in the
        // last component has to come through loading and saving unchanged.
        colorInterp.F32(1).F32(0.5f).F32(0.25f).F32(-FLT_MAX).Link(NiStream::NULL_LINKID);
        NiObjectPtr posed = LoadObjects(version, {{"NiColorInterpolator", colorInterp.Bytes()}});
        NiColorInterpolatorPtr expectedColor =
            new NiColorInterpolator(NiColorA(1, 0.5f, 0.25f, -FLT_MAX));
        ExpectLoadedAndRoundTrips(posed, expectedColor);
    }
}

TEST_F(InterpolatorStream, TransformInterpolatorValidityBytes) {
    const struct {
        std::uint32_t m_uiVersion;
        bool m_bValidityBytes;
    } versions[] = {{kGrouped, true},
                    {kLastValidityBytes, true},
                    {kFirstWithoutValidityBytes, false},
                    {kCurrent, false}};
    for (const auto& v : versions) {
        SCOPED_TRACE(v.m_uiVersion);
        NifBytes body = ObjectBody(v.m_uiVersion);
        // The eight floats are the translation (1, 2, 3), the rotation with w first (1, 0, 0, 0),
        // and the scale 2.
        body.F32(1).F32(2).F32(3).F32(1).F32(0).F32(0).F32(0).F32(2);
        if (v.m_bValidityBytes) {
            body.U8(1).U8(0).U8(1); // the rotation is not animated
        }
        body.Link(1);
        NifBytes data = ObjectBody(v.m_uiVersion);
        // The counts come in the order rotation, position, scale. A count of 0 is followed by no
        // key type, so the words read as no rotation keys, one linear position key at time 0 with
        // (4, 5, 6), and no scale keys.
        data.U32(0).U32(1).U32(LINKEY).F32(0).F32(4).F32(5).F32(6).U32(0);
        NiObjectPtr loaded = LoadObjects(v.m_uiVersion, {{"NiTransformInterpolator", body.Bytes()},
                                                         {"NiTransformData", data.Bytes()}});
        NiTransformDataPtr expectedData = new NiTransformData;
        expectedData->ReplacePosKeys(KeyArrayOf({PosKey(0, NiPoint3(4, 5, 6))}), 1, LINKEY);
        NiQuatTransform pose(NiPoint3(1, 2, 3), NiQuaternion::IDENTITY, 2);
        if (v.m_bValidityBytes) {
            // The file holds a proper identity rotation, yet the byte 0 overrules it, so the
            // expected pose has to be marked in the same way.
            pose.SetRotateInvalid();
        }
        NiTransformInterpolatorPtr expected = new NiTransformInterpolator(pose);
        expected->SetTransformData(expectedData);
        ExpectLoadedAndRoundTrips(loaded, expected);
    }
}

TEST_F(InterpolatorStream, DamagedBodiesAndLinksFailTheLoad) {
    // Each row has one thing wrong with it. The link past the objects names index 5 in a list of
    // one, and the last row has all eight floats of the transform but ends before the link.
    const struct {
        const char* m_pcWhat;
        std::vector<HandObject> m_kObjects;
    } cases[] = {
        {"link to data of another kind",
         {{"NiFloatInterpolator", NifBytes().F32(1).Link(1).Bytes()},
          {"NiColorData", NifBytes().U32(0).Bytes()}}},
        {"link to itself",
         {{"NiColorInterpolator", NifBytes().F32(1).F32(1).F32(1).F32(1).Link(0).Bytes()}}},
        {"link past the objects", {{"NiFloatInterpolator", NifBytes().F32(1).Link(5).Bytes()}}},
        {"truncated pose", {{"NiColorInterpolator", NifBytes().F32(1).F32(1).Bytes()}}},
        {"truncated transform", {{"NiTransformInterpolator", NifBytes().F32(1).F32(2).Bytes()}}},
        {"missing link",
         {{"NiTransformInterpolator",
           NifBytes().F32(0).F32(0).F32(0).F32(1).F32(0).F32(0).F32(0).F32(1).Bytes()}}},
    };
    for (const auto& c : cases) {
        // EXPECT lets the remaining rows run after a failure, and the text tells which row it was.
        EXPECT_FALSE(LoadObjects(kCurrent, c.m_kObjects)) << c.m_pcWhat;
    }
}

TEST_F(InterpolatorStream, RotationAndPositionDataAndTheirInterpolators) {
    for (std::uint32_t version : {kBeforeEulerChange, kGrouped, kCurrent}) {
        SCOPED_TRACE(version);
        // A quaternion interpolator over Euler keys (whose layout changed at 10.1.0.104).
        NifBytes quat = ObjectBody(version);
        // The pose is the identity, written w first, and the link leads to the rotation data at
        // index 1.
        quat.F32(1).F32(0).F32(0).F32(0).Link(1);
        NifBytes euler = ObjectBody(version);
        // Euler data counts as a single key, however many keys its three axes hold.
        euler.U32(1).U32(EULERKEY);
        if (version < NiStream::GetVersion(10, 1, 0, 104)) {
            euler.U32(0);
        }
        // The first axis has two linear float keys, (0, 0) and (1, 1.5). The two closing zeros are
        // the counts of the other axes, which store no type when they are empty.
        euler.U32(2).U32(LINKEY).F32(0).F32(0).F32(1).F32(1.5f).U32(0).U32(0);
        NiObjectPtr loaded = LoadObjects(
            version, {{"NiQuaternionInterpolator", quat.Bytes()}, {"NiRotData", euler.Bytes()}});
        auto* eulerKey = new NiRotKeyEuler[1];
        // The empty axes are described by a count of 0, NOINTERPKEY and a null array, which has to
        // agree with what the loader leaves for an axis without keys.
        const unsigned int counts[3] = {2, 0, 0};
        const NiKeyType types[3] = {LINKEY, NOINTERPKEY, NOINTERPKEY};
        NiAnimKey* axes[3] = {KeyArrayOf({FloatKey(0, 0), FloatKey(1, 1.5f)}), nullptr, nullptr};
        eulerKey->SetAxisKeys(counts, types, axes);
        NiRotDataPtr rotData = new NiRotData;
        rotData->ReplaceKeys(eulerKey, 1, EULERKEY);
        NiQuaternionInterpolatorPtr expectedQuat = new NiQuaternionInterpolator(rotData);
        expectedQuat->SetPoseValue(NiQuaternion::IDENTITY);
        expectedQuat->SetQuaternionData(rotData);
        ExpectLoadedAndRoundTrips(loaded, expectedQuat);

        // A point interpolator over TCB position keys (their derived values are filled).
        NifBytes point = ObjectBody(version);
        // The expected interpolator below is built from its data alone, with no pose set, so the
        // file carries -FLT_MAX in each component to match it.
        point.F32(-FLT_MAX).F32(-FLT_MAX).F32(-FLT_MAX).Link(1);
        NifBytes positions = ObjectBody(version);
        positions.U32(2).U32(TCBKEY);
        // A TCB key is its time, its three coordinates and then three shape values. The first key
        // reads as time 0, point (1, 2, 3) and 0.5, 0, 0.
        positions.F32(0).F32(1).F32(2).F32(3).F32(0.5f).F32(0).F32(0);
        positions.F32(1).F32(4).F32(5).F32(6).F32(0).F32(0).F32(0);
        NiObjectPtr loadedPoint = LoadObjects(
            version, {{"NiPoint3Interpolator", point.Bytes()}, {"NiPosData", positions.Bytes()}});
        auto* tcb = static_cast<NiPosKeyTCB*>(
            KeyArrayOf({PosTCB(0, NiPoint3(1, 2, 3), 0.5f), PosTCB(1, NiPoint3(4, 5, 6))}));
        // The file stores no derived values, so loading computes them. The expected keys are made
        // by hand and need the same fill before the comparison.
        NiKeyTypeTable::Get(KC_POS, TCBKEY).m_pfnFill(tcb, 2, sizeof(NiPosKeyTCB));
        NiPosDataPtr posData = new NiPosData;
        posData->ReplaceKeys(tcb, 2, TCBKEY);
        NiPoint3InterpolatorPtr expectedPoint = new NiPoint3Interpolator(posData);
        ExpectLoadedAndRoundTrips(loadedPoint, expectedPoint);
    }
}

TEST_F(InterpolatorStream, SavedQuaternionsAreSnappedButTheValueIsNot) {
    // The two parts of size 1e-9 are small enough to be written as 0, and the exact comparison
    // with (1, 0, 0, 0) after the reload depends on it.
    const NiQuaternion tiny(1, 1e-9f, 0, -1e-9f);
    NiQuaternionInterpolatorPtr interp = new NiQuaternionInterpolator;
    interp->SetPoseValue(tiny);
    NiObjectPtr loaded = RoundTrip(interp);
    auto* reloaded = NiDynamicCast<NiQuaternionInterpolator>(loaded.Get());
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->GetPoseValue(), NiQuaternion(1, 0, 0, 0));
    // The snapping applies to what is written. Saving must leave the live object's pose as it was.
    EXPECT_EQ(interp->GetPoseValue(), tiny);
}

TEST_F(InterpolatorStream, DamagedRotationAndPositionBodies) {
    // In the count row, 0x20000000 keys of 16 bytes each make 0x200000000 bytes, which wraps to 0
    // in 32 bits. A size check done in 32 bits would let the count through, although the body has
    // just one key. In the rows with two objects the linked object is of the wrong kind.
    const struct {
        const char* m_pcWhat;
        std::vector<HandObject> m_kObjects;
    } cases[] = {
        {"rotation data of colour keys", {{"NiRotData", NifBytes().U32(1).U32(7).F32(0).Bytes()}}},
        {"count past the data",
         {{"NiPosData",
           NifBytes().U32(0x20000000).U32(LINKEY).F32(0).F32(1).F32(2).F32(3).Bytes()}}},
        {"truncated Euler axis",
         {{"NiRotData", NifBytes().U32(1).U32(EULERKEY).U32(5).U32(LINKEY).F32(0).Bytes()}}},
        {"point linking rotation data",
         {{"NiPoint3Interpolator", NifBytes().F32(0).F32(0).F32(0).Link(1).Bytes()},
          {"NiRotData", NifBytes().U32(0).Bytes()}}},
        {"quaternion linking a point interpolator",
         {{"NiQuaternionInterpolator", NifBytes().F32(1).F32(0).F32(0).F32(0).Link(1).Bytes()},
          {"NiPoint3Interpolator",
           NifBytes().F32(0).F32(0).F32(0).Link(NiStream::NULL_LINKID).Bytes()}}},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(LoadObjects(kCurrent, c.m_kObjects)) << c.m_pcWhat;
    }
}
