// The interpolator contract, key-based time ranges, and the transform value type.

#include "engine/animation/NiInterpolator.h"
#include "engine/animation/NiFloatKey.h"
#include "engine/core/NiCloneContext.h"
#include "tests/engine/animation/KeyMakers.h"
#include "tests/engine/animation/KeyTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

// A key-based interpolator over two float channels held by the test.
class TwoChannelInterpolator : public NiKeyBasedInterpolator {
public:
    // Two channels are the smallest number that can show how the base class combines channels. The
    // overrides below answer from plain members that a test sets directly.
    unsigned short GetChannelCount() const override { return 2; }
    // The count is kept apart from the array, so a test can give a channel an array and still
    // report no keys for it.
    unsigned int GetKeyCount(unsigned short c) const override { return m_auiCount[c]; }
    NiKeyType GetKeyType(unsigned short) const override { return LINKEY; }
    NiKeyContent GetKeyContent(unsigned short) const override { return KC_FLOAT; }
    NiAnimKey* GetKeyArray(unsigned short c) const override { return m_apkKeys[c]; }
    // The stride must be the size of the key type reported above, linear float keys, because key
    // arrays are walked by this many bytes.
    unsigned char GetKeyStride(unsigned short) const override { return sizeof(NiFloatKeyLin); }
    bool IsChannelPosed(unsigned short) const override { return false; }
    NiObject* MakeClone(NiCloneContext& context) override {
        // The private copy constructor carries over this class's channels, and CopyFieldsInto then
        // fills in what the base classes hold.
        auto* clone = new TwoChannelInterpolator(*this);
        CopyFieldsInto(clone, context);
        return clone;
    }
    bool PrepareObjectReferences() override {
        // Counting the calls lets a test see whether, and on which object, the preparation took
        // place.
        ++m_iPrepared;
        return true;
    }

    // The arrays are borrowed: no destructor here frees them, and a clone points to the same keys.
    // The test has to keep them alive while they are in use.
    NiAnimKey* m_apkKeys[2] = {nullptr, nullptr};
    unsigned int m_auiCount[2] = {0, 0};
    int m_iPrepared = 0;

private:
    // The base is built fresh and not copied, since CopyFieldsInto takes care of its fields. The
    // prepared counter is left out too, so a clone starts at 0 and counts its own calls.
    TwoChannelInterpolator(const TwoChannelInterpolator& other) : NiKeyBasedInterpolator() {
        m_apkKeys[0] = other.m_apkKeys[0];
        m_apkKeys[1] = other.m_apkKeys[1];
        m_auiCount[0] = other.m_auiCount[0];
        m_auiCount[1] = other.m_auiCount[1];
    }

public:
    // Declaring the copy constructor removes the implicit default constructor, so it has to be
    // asked for.
    TwoChannelInterpolator() = default;
};

} // namespace

// The outputs are given recognisable values first. A false return must go with an untouched
// output, since a caller may keep its earlier value when an interpolator has nothing to give.
TEST(NiInterpolator, BaseAnswersNoValueOfAnyKind) {
    NiPointer<TwoChannelInterpolator> interp = new TwoChannelInterpolator;
    NiQuatTransform transform;
    NiColorA color(1, 2, 3, 4);
    NiPoint3 point(1, 2, 3);
    NiQuaternion quat(1, 0, 0, 0);
    float value = 7;
    bool flag = true;
    EXPECT_FALSE(interp->UpdateTransform(0, nullptr, transform));
    EXPECT_FALSE(interp->UpdateColor(0, nullptr, color));
    EXPECT_FALSE(interp->UpdatePoint3(0, nullptr, point));
    EXPECT_FALSE(interp->UpdateQuaternion(0, nullptr, quat));
    EXPECT_FALSE(interp->UpdateFloat(0, nullptr, value));
    EXPECT_FALSE(interp->UpdateBool(0, nullptr, flag));
    // Nothing was written.
    EXPECT_TRUE(transform.IsTransformInvalid());
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(flag);
    EXPECT_FALSE(interp->IsBoolValueSupported() || interp->IsFloatValueSupported() ||
                 interp->IsQuaternionValueSupported() || interp->IsPoint3ValueSupported() ||
                 interp->IsColorValueSupported() || interp->IsTransformValueSupported());
    EXPECT_TRUE(interp->ResolveObjectReferences(nullptr));
    EXPECT_FALSE(interp->NeedsConstantUpdate());
    // The failed updates above were made at time 0, and the last time still has its starting
    // value.
    EXPECT_EQ(interp->GetLastTime(), -FLT_MAX);
}

TEST(NiKeyBasedInterpolator, ActiveTimeRangeOverTheChannels) {
    NiPointer<TwoChannelInterpolator> interp = new TwoChannelInterpolator;
    // Starting at -1 proves that the range is written as 0 to 0 when no channel has keys.
    float start = -1, end = -1;
    interp->GetActiveTimeRange(start, end);
    EXPECT_EQ(start, 0.0f);
    EXPECT_EQ(end, 0.0f);

    KeyArray a(KC_FLOAT, LINKEY, {FloatKey(0.5f, 0), FloatKey(1, 0)});
    KeyArray b(KC_FLOAT, LINKEY, {FloatKey(0.75f, 0), FloatKey(2, 0)});
    interp->m_apkKeys[0] = a.m_pkKeys;
    interp->m_auiCount[0] = 2;
    // An array without keys does not count.
    interp->m_apkKeys[1] = b.m_pkKeys;
    interp->GetActiveTimeRange(start, end);
    EXPECT_EQ(start, 0.5f);
    EXPECT_EQ(end, 1.0f);
    interp->m_auiCount[1] = 2;
    // With both channels counted the range is their union: the start is the smaller of 0.5 and
    // 0.75, and the end is the larger of 1 and 2.
    interp->GetActiveTimeRange(start, end);
    EXPECT_EQ(start, 0.5f);
    EXPECT_EQ(end, 2.0f);

    // The key index comes first and the channel second. Channel 1 has two keys, so index 1 is the
    // last, at time 2, and index 2 gives null.
    EXPECT_EQ(interp->GetKeyAt(1, 1)->m_fTime, 2.0f);
    EXPECT_EQ(interp->GetKeyAt(2, 1), nullptr);
}

// The copy for a sequence is a new object that has been prepared exactly once. The source must
// stay unprepared, which its own counter shows.
TEST(NiInterpolator, SequenceCopyIsAPreparedClone) {
    NiPointer<TwoChannelInterpolator> interp = new TwoChannelInterpolator;
    NiPointer<NiInterpolator> copy = interp->GetSequenceInterpolator(0, 1);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.Get(), interp.Get());
    EXPECT_EQ(static_cast<TwoChannelInterpolator*>(copy.Get())->m_iPrepared, 1);
    EXPECT_EQ(interp->m_iPrepared, 0);
}

namespace {

// Turning a point by a quaternion leaves small float errors, so points are compared part by part
// with a tolerance.
void ExpectInterpolatedPoint(const NiPoint3& actual, const NiPoint3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

} // namespace

TEST(NiQuatTransform, ValidityIsPerComponent) {
    NiQuatTransform t;
    EXPECT_TRUE(t.IsTransformInvalid());
    // A new transform has the whole invalid quaternion, but SetRotateInvalid marks x alone, as
    // shown below. Validity must therefore be asked through IsRotateValid and not by comparing
    // with INVALID_QUATERNION.
    EXPECT_EQ(t.m_kRotate, NiQuaternion::INVALID_QUATERNION);
    t.SetScale(2);
    EXPECT_FALSE(t.IsTransformInvalid());
    EXPECT_TRUE(t.IsScaleValid());
    EXPECT_FALSE(t.IsRotateValid());
    t.SetRotate(AboutZ(30));
    t.SetRotateInvalid();
    // Only the tested component carries the marker.
    EXPECT_EQ(t.m_kRotate.m_fX, -FLT_MAX);
    EXPECT_EQ(t.m_kRotate.m_fW, AboutZ(30).m_fW);
    EXPECT_FALSE(t.IsRotateValid());
}

TEST(NiQuatTransform, ComposeInvertAndAdd) {
    const NiQuatTransform a(NiPoint3(1, 2, 3), NiQuaternion::IDENTITY, 2);
    const NiQuatTransform b(NiPoint3(1, 0, 0), NiQuaternion::IDENTITY, 3);
    NiQuatTransform ab;
    a.Compose(b, ab);
    EXPECT_EQ(ab.m_fScale, 6);
    // Both scales act on the second translation: x is 1 + 2 * 3 * 1 = 7.
    ExpectInterpolatedPoint(ab.m_kTranslate, NiPoint3(7, 2, 3)); // tA + sA sB tB

    const NiQuatTransform scaled(NiPoint3(2, 0, 0), AboutZ(90), 2);
    NiQuatTransform inverse;
    scaled.Invert(inverse);
    EXPECT_EQ(inverse.m_fScale, 0.5f);
    // The translation is turned back by 90 degrees, negated and halved: (2, 0, 0) becomes (0, -2,
    // 0), then (0, 2, 0), then (0, 1, 0).
    ExpectInterpolatedPoint(inverse.m_kTranslate, NiPoint3(0, 1, 0));

    // Without scale the inverse cancels the transform from either side.
    const NiQuatTransform c(NiPoint3(2, 0, 0), AboutZ(90), 1);
    c.Invert(inverse);
    ExpectInterpolatedPoint(inverse.m_kTranslate, NiPoint3(0, 2, 0));
    for (const NiQuatTransform& product : {inverse * c, c * inverse}) {
        EXPECT_NEAR(product.m_fScale, 1, 1e-6f);
        ExpectInterpolatedPoint(product.m_kTranslate, NiPoint3::ZERO);
        EXPECT_NEAR(product.m_kRotate.m_fW, 1, 1e-6f);
    }

    // One invalid rotation: the product's rotation is invalid and tB is not turned.
    NiQuatTransform d(NiPoint3(0, 1, 0), AboutZ(90), 1);
    NiQuatTransform e(NiPoint3(1, 0, 0), AboutZ(90), 1);
    e.SetRotateInvalid();
    NiQuatTransform de;
    d.Compose(e, de);
    EXPECT_FALSE(de.IsRotateValid());
    // Left unturned, tB gives (0, 1, 0) + (1, 0, 0) = (1, 1, 0). Had it been turned by the 90
    // degrees of d, the result would be (0, 2, 0).
    ExpectInterpolatedPoint(de.m_kTranslate, NiPoint3(1, 1, 0));

    NiQuatTransform sum;
    // Translations add and rotations combine, 90 and 90 degrees to 180, but scales multiply: 1 * 4
    // is 4, where a sum would give 5.
    d.AddComponents(NiQuatTransform(NiPoint3(1, 1, 1), AboutZ(90), 4), sum);
    ExpectInterpolatedPoint(sum.m_kTranslate, NiPoint3(1, 2, 1));
    EXPECT_EQ(sum.m_fScale, 4);
    EXPECT_NEAR(sum.m_kRotate.m_fW, AboutZ(180).m_fW, 1e-6f);
    d.AddComponents(e, sum);
    EXPECT_FALSE(sum.IsRotateValid());
    EXPECT_TRUE(sum.IsScaleValid());

    NiQuatTransform parts;
    // Each component is inverted by itself, so the translation is merely negated to (-2, 0, 0).
    // The full Invert of the same transform gave (0, 2, 0).
    c.InvertComponents(parts);
    EXPECT_EQ(parts.m_kTranslate, NiPoint3(-2, 0, 0));
    EXPECT_EQ(parts.m_kRotate, AboutZ(90).Conjugate());
    NiQuatTransform invalid;
    // The output still holds the valid result from above, so the invalid marks have to be written
    // over it.
    invalid.InvertComponents(parts);
    EXPECT_TRUE(parts.IsTransformInvalid());
}

TEST(NiQuatTransform, StreamsWithValidityBytesInOldFiles) {
    const std::vector<unsigned char> body =
        KeyBytes().F(1).F(2).F(3).F(1).F(0).F(0).F(0).F(2).U8(1).U8(0).U8(1).m_kBytes;
    KeyStream old(NiStream::GetVersion(10, 1, 0, 109), body);
    NiQuatTransform t;
    ASSERT_TRUE(t.LoadBinary(old));
    // The body is eight floats and three bytes, 35 bytes in all, and the old layout must use up
    // every one.
    EXPECT_EQ(old.Unread(), 0u);
    EXPECT_TRUE(t.IsTranslateValid());
    EXPECT_FALSE(t.IsRotateValid());
    // The file has 0 for x. The validity byte 0 makes the loader put the marker there.
    EXPECT_EQ(t.m_kRotate.m_fX, -FLT_MAX);
    EXPECT_EQ(t.m_fScale, 2);

    KeyStream saver;
    ASSERT_TRUE(t.SaveBinary(saver));
    // The save writes eight floats of four bytes and no validity bytes. The invalid rotation
    // travels as the marker in its x value.
    EXPECT_EQ(saver.Written().size(), 32u);
    KeyStream current(NiStream::GetVersion(10, 1, 0, 110), saver.Written());
    // The target starts out fully valid, so the invalid rotation found afterwards must have come
    // from the stream.
    NiQuatTransform reloaded(NiPoint3::ZERO, NiQuaternion::IDENTITY, 1);
    ASSERT_TRUE(reloaded.LoadBinary(current));
    EXPECT_TRUE(reloaded == t);

    KeyStream truncated(NiStream::GetVersion(10, 1, 0, 109), KeyBytes().F(1).F(2).m_kBytes);
    EXPECT_FALSE(NiQuatTransform().LoadBinary(truncated));

    NiDebugStringArray strings;
    t.GetDebugStrings(strings);
    // The strings are the type name followed by one line for each of the three components, with
    // the scale last.
    ASSERT_EQ(strings.size(), 4u);
    EXPECT_EQ(strings[0], "NiQuatTransform");
    EXPECT_EQ(strings[3], "m_fScale = 2");
}
