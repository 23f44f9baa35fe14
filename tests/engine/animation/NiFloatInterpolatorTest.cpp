// Float, colour and transform interpolators: values at times around their keys, pose
// values and invalid values, the same-time cache, collapse, time ranges, sequence copies,
// cloning, equality and their file layouts.

#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiColorInterpolator.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "tests/engine/animation/InterpolatorTestSupport.h"
#include "tests/engine/animation/KeyMakers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>

namespace {

// The cases drive interpolators directly, without a controller: they build key data, run an
// update, and check both the returned flag and the value written. Key data is shared by pointer,
// so a case that keeps its own pointer can see whether an operation changed the data or only the
// interpolator. Two pieces of state run through the cases: the last time, which lets a repeated
// time be answered without the keys, and the pose value, which is both the fallback without keys
// and the store for the latest result. In both, -FLT_MAX means nothing valid yet.
NiFloatDataPtr FloatData(NiAnimKey* keys, unsigned int count, NiKeyType type) {
    NiFloatDataPtr data = new NiFloatData;
    data->ReplaceKeys(keys, count, type);
    return data;
}

// Linear float keys at 0 .. 10, each valued by its time.
NiFloatDataPtr FloatRamp() {
    // The array class has to match the LINKEY passed below, because the key type decides the
    // stride used to walk the array.
    auto* keys = new NiFloatKeyLin[11];
    for (unsigned int i = 0; i <= 10; ++i) {
        keys[i] = FloatKey(static_cast<float>(i), static_cast<float>(i));
    }
    return FloatData(keys, 11, LINKEY);
}

// Builds a single Euler key that holds a separate float curve per axis. The x angle runs from 0 at
// time 0 to xAngleAtOne at time 1, and y and z have no keys. The rotation key count is 1 however
// many keys the axes hold, so that count says nothing about whether the rotation varies.
NiTransformDataPtr FloatEulerData(float xAngleAtOne) {
    NiTransformDataPtr data = new NiTransformData;
    auto* euler = new NiRotKeyEuler[1];
    // The three arrays run in step, one entry per axis. An axis without keys needs all three of
    // its entries to agree: count 0, NOINTERPKEY and a null array.
    const unsigned int counts[3] = {2, 0, 0};
    const NiKeyType types[3] = {LINKEY, NOINTERPKEY, NOINTERPKEY};
    NiAnimKey* axes[3] = {KeyArrayOf({FloatKey(0, 0), FloatKey(1, xAngleAtOne)}), nullptr, nullptr};
    euler->SetAxisKeys(counts, types, axes);
    data->ReplaceRotKeys(euler, 1, EULERKEY);
    return data;
}

} // namespace

TEST_F(AnimationTest, FloatInterpolatorBeforeBetweenAndAfterItsKeys) {
    NiFloatDataPtr data = FloatData(KeyArrayOf({FloatKey(0, 0), FloatKey(1, 10)}), 2, LINKEY);
    NiFloatInterpolatorPtr interp = new NiFloatInterpolator(data);
    // Times are not clamped: before the first key the first segment extrapolates.
    const struct {
        float m_fTime;
        float m_fValue;
    } cases[] = {{-1, -10}, {0, 0}, {0.25f, 2.5f}, {1, 10}, {3, 10}, {0.5f, 5}};
    // The slope is 10 per unit of time, so -1 gives -10 and 0.25 gives 2.5, while past the last
    // key the value holds at 10 instead of reaching 30. The 0.5 case comes last because the checks
    // after the loop depend on it; it also steps back from 3, so the key search has to cope with
    // time running backwards.
    for (const auto& c : cases) {
        float value = -1;
        EXPECT_TRUE(interp->UpdateFloat(c.m_fTime, nullptr, value)) << c.m_fTime;
        EXPECT_FLOAT_EQ(value, c.m_fValue) << c.m_fTime;
    }
    // A successful update stores its result as the pose value and its time as the last time, here
    // those of the final case.
    EXPECT_EQ(interp->GetPoseValue(), 5.0f);
    EXPECT_EQ(interp->GetLastTime(), 0.5f);

    // The same time answers from the stored value, not from the keys (which changed).
    data->ReplaceKeys(KeyArrayOf({FloatKey(0, 100), FloatKey(1, 100)}), 2, LINKEY);
    float value = 0;
    EXPECT_TRUE(interp->UpdateFloat(0.5f, nullptr, value));
    EXPECT_EQ(value, 5.0f);
    // A new time gets past the stored value and reads the replaced keys. Both are 100, so any
    // point between them is too.
    EXPECT_TRUE(interp->UpdateFloat(0.75f, nullptr, value));
    EXPECT_EQ(value, 100.0f);
}

TEST_F(AnimationTest, PoseValuesAndInvalidValues) {
    // No data and no pose: false at every time, the caller's value untouched.
    NiFloatInterpolatorPtr none = new NiFloatInterpolator;
    float value = 7;
    EXPECT_FALSE(none->UpdateFloat(1, nullptr, value));
    EXPECT_EQ(value, 7.0f);
    // A failed update does not record its time; otherwise this would be 1.
    EXPECT_EQ(none->GetLastTime(), -FLT_MAX);
    // At the "last time" of a fresh interpolator the stored invalid value comes back.
    EXPECT_FALSE(none->UpdateFloat(-FLT_MAX, nullptr, value));
    // This path does write the caller's value, unlike the failure above: the time matches the
    // stored one, so the stored value is copied out first and the false result comes from its
    // being invalid.
    EXPECT_EQ(value, -FLT_MAX);
    EXPECT_FALSE(none->IsChannelPosed(0));

    // A posed interpolator answers its pose at any time; SetPoseValue drops the keys.
    NiFloatInterpolatorPtr keyed = new NiFloatInterpolator(FloatRamp());
    keyed->SetPoseValue(3);
    EXPECT_EQ(keyed->GetFloatData(), nullptr);
    EXPECT_TRUE(keyed->IsChannelPosed(0));
    // The ramp would have given 5 at this time, so an answer of 3 shows that the keys no longer
    // take part.
    EXPECT_TRUE(keyed->UpdateFloat(5, nullptr, value));
    EXPECT_EQ(value, 3.0f);

    // Empty key data keeps the pose, but the channel does not count as posed.
    NiFloatInterpolatorPtr empty = new NiFloatInterpolator(new NiFloatData);
    EXPECT_FALSE(empty->UpdateFloat(0, nullptr, value));
    empty->SetPoseValue(2);
    // The data has to be set after the pose, because setting a pose drops the data.
    empty->SetFloatData(new NiFloatData);
    EXPECT_TRUE(empty->UpdateFloat(0, nullptr, value));
    EXPECT_EQ(value, 2.0f);
    EXPECT_FALSE(empty->IsChannelPosed(0));

    // A colour is invalid only when all four components are.
    NiColorA color = NiColorA::WHITE;
    NiColorInterpolatorPtr colors = new NiColorInterpolator;
    EXPECT_FALSE(colors->UpdateColor(0, nullptr, color));
    EXPECT_EQ(color, NiColorA::WHITE);
    // Three usable components are enough to make the colour valid. The -FLT_MAX in red is then
    // passed on as it is, so a caller cannot take a true result to mean that every component is
    // usable.
    const NiColorA partly(-FLT_MAX, 0.5f, 0.5f, 1);
    colors->SetPoseValue(partly);
    EXPECT_TRUE(colors->UpdateColor(0, nullptr, color));
    EXPECT_EQ(color, partly);
    EXPECT_TRUE(colors->IsChannelPosed(0));
}

TEST_F(AnimationTest, ColourInterpolatorFollowsItsKeys) {
    NiColorDataPtr data = new NiColorData;
    data->ReplaceKeys(
        KeyArrayOf({ColorKey(0, NiColorA(0, 0, 0, 1)), ColorKey(2, NiColorA(1, 0.5f, 0, 0))}), 2,
        LINKEY);
    NiColorInterpolatorPtr interp = new NiColorInterpolator(data);
    NiColorA color;
    EXPECT_TRUE(interp->UpdateColor(1, nullptr, color));
    // Time 1 lies halfway between the keys at 0 and 2: red goes from 0 to 1 and gives 0.5, green
    // reaches half of 0.5, and alpha falls from 1 to 0.5.
    EXPECT_EQ(color, NiColorA(0.5f, 0.25f, 0, 0.5f));
    // Past the last key its colour holds, with no extrapolation.
    EXPECT_TRUE(interp->UpdateColor(5, nullptr, color));
    EXPECT_EQ(color, NiColorA(1, 0.5f, 0, 0));
    EXPECT_EQ(interp->GetKeyContent(0), KC_COLOR);
    EXPECT_EQ(interp->GetKeyCount(0), 2u);
    EXPECT_EQ(interp->GetKeyStride(0), sizeof(NiColorKeyLin));
}

TEST_F(AnimationTest, CollapseTurnsConstantFloatsAndColoursIntoPoses) {
    const struct {
        const char* m_pcWhat;
        NiKeyType m_eType;
        std::vector<float> m_kValues;
        bool m_bPosed;
    } cases[] = {
        {"constant linear", LINKEY, {2, 2, 2}, true},
        {"constant step", STEPKEY, {2, 2}, true},
        {"constant Bezier", BEZKEY, {2, 2}, false},
        {"constant TCB", TCBKEY, {2, 2}, false},
        {"varying linear", LINKEY, {2, 2, 3}, false},
        {"single Bezier", BEZKEY, {2}, true},
        {"single TCB", TCBKEY, {2}, true},
    };
    // Linear and step keys collapse when all their values are equal. Several Bezier or TCB keys
    // stay even then, since the shape of such a curve depends on more than the key values. A
    // single key leaves nothing to interpolate, so it collapses for these types as well.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcWhat);
        // The table supplies the creator and the key size for each type, so one loop can fill four
        // different key classes. It touches only the time and value they share.
        const NiKeyKind& kind = NiKeyTypeTable::Get(KC_FLOAT, c.m_eType);
        const auto count = static_cast<unsigned int>(c.m_kValues.size());
        NiAnimKey* keys = kind.m_pfnCreate(count);
        for (unsigned int i = 0; i < count; ++i) {
            // The step between keys is the size of the concrete class. Plain indexing through
            // NiFloatKey would land inside a key whenever the derived class is larger.
            auto* key = static_cast<NiFloatKey*>(NiAnimKey::GetKeyAt(keys, i, kind.m_ucSize));
            key->m_fTime = static_cast<float>(i);
            key->m_fValue = c.m_kValues[i];
        }
        NiFloatDataPtr data = FloatData(keys, count, c.m_eType);
        NiFloatInterpolatorPtr interp = new NiFloatInterpolator(data);
        interp->Collapse();
        EXPECT_EQ(interp->GetFloatData() == nullptr, c.m_bPosed);
        EXPECT_EQ(interp->IsChannelPosed(0), c.m_bPosed);
        // Data that stays leaves the pose at its initial invalid value, because no update has run
        // to store a result there.
        EXPECT_EQ(interp->GetPoseValue(), c.m_bPosed ? 2.0f : -FLT_MAX);
        EXPECT_EQ(data->GetNumKeys(), count); // the shared data itself is not changed
    }

    // Data without keys is dropped and leaves an invalid pose.
    NiFloatInterpolatorPtr empty = new NiFloatInterpolator(3.0f);
    empty->SetFloatData(new NiFloatData);
    // Collapse differs from an update here: an update with empty data would still answer the pose
    // of 3, but collapsing overwrites that pose with the invalid value.
    empty->Collapse();
    EXPECT_EQ(empty->GetFloatData(), nullptr);
    EXPECT_EQ(empty->GetPoseValue(), -FLT_MAX);

    // Colours compare all four components.
    NiColorDataPtr colors = new NiColorData;
    colors->ReplaceKeys(
        KeyArrayOf({ColorKey(0, NiColorA(1, 1, 1, 1)), ColorKey(1, NiColorA(1, 1, 1, 0.5f))}), 2,
        LINKEY);
    NiColorInterpolatorPtr varying = new NiColorInterpolator(colors);
    varying->Collapse();
    // Only alpha differs between the two keys, 1 against 0.5, and that is enough to keep the data.
    EXPECT_TRUE(varying->GetColorData());
    // The interpolator points at this same data object, so it sees the new keys without being
    // given them again.
    colors->ReplaceKeys(KeyArrayOf({ColorKey<NiColorKeyStep>(0, NiColorA::WHITE),
                                    ColorKey<NiColorKeyStep>(1, NiColorA::WHITE)}),
                        2, STEPKEY);
    varying->Collapse();
    EXPECT_FALSE(varying->GetColorData());
    EXPECT_EQ(varying->GetPoseValue(), NiColorA::WHITE);
}

TEST_F(AnimationTest, TransformInterpolatorChannelsAndParts) {
    NiTransformDataPtr data = new NiTransformData;
    data->ReplacePosKeys(KeyArrayOf({PosKey(0, NiPoint3(0, 0, 0)), PosKey(2, NiPoint3(2, 4, 6))}),
                         2, LINKEY);
    data->ReplaceScaleKeys(KeyArrayOf({FloatKey(0, 1), FloatKey(2, 3)}), 2, LINKEY);
    // No rotation keys: the pose rotation stands.
    NiTransformInterpolatorPtr interp =
        new NiTransformInterpolator(NiQuatTransform(NiPoint3::INVALID_POINT, AboutZ(90), -FLT_MAX));
    interp->SetTransformData(data);
    NiQuatTransform value;
    // Time 1 is halfway through both keyed channels, giving position (1, 2, 3) and scale 2. The
    // pose's invalid position and scale do not matter, since those channels have keys.
    EXPECT_TRUE(interp->UpdateTransform(1, nullptr, value));
    EXPECT_EQ(value.GetTranslate(), NiPoint3(1, 2, 3));
    EXPECT_EQ(value.GetScale(), 2.0f);
    EXPECT_EQ(value.GetRotate(), AboutZ(90));
    // The whole result is stored as the pose, including the parts that came from keys.
    EXPECT_EQ(interp->GetPoseValue(), value);

    const struct {
        unsigned short m_usChannel;
        unsigned int m_uiCount;
        NiKeyContent m_eContent;
        bool m_bPosed;
    } channels[] = {{NiTransformInterpolator::POSITION, 2, KC_POS, false},
                    {NiTransformInterpolator::ROTATION, 0, KC_ROT, true},
                    {NiTransformInterpolator::SCALE, 2, KC_FLOAT, false},
                    {3, 0, KC_NUMCONTENTS, false}};
    // A channel counts as posed only when it has no keys and its part of the pose is valid.
    // Rotation still reports its content kind without keys. Channel 3 lies past the last one and
    // gets neutral answers instead of an error, so callers can probe channel numbers.
    for (const auto& c : channels) {
        EXPECT_EQ(interp->GetKeyCount(c.m_usChannel), c.m_uiCount) << c.m_usChannel;
        EXPECT_EQ(interp->GetKeyContent(c.m_usChannel), c.m_eContent) << c.m_usChannel;
        EXPECT_EQ(interp->IsChannelPosed(c.m_usChannel), c.m_bPosed) << c.m_usChannel;
    }
    unsigned int count = 0;
    NiKeyType type = NOINTERPKEY;
    unsigned char size = 0;
    // The pointer is the data's own array and not a copy, so writing through it would change the
    // shared keys.
    EXPECT_EQ(interp->GetScaleKeys(count, type, size), data->GetScaleKeys());
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(size, sizeof(NiFloatKeyLin));

    // Only the scale valid is still a value; the caller sees the invalid parts as such.
    NiQuatTransform scaleOnly;
    // A default transform has all its parts invalid, so setting the scale makes this the only
    // valid one.
    scaleOnly.SetScale(2);
    NiTransformInterpolatorPtr partial = new NiTransformInterpolator(scaleOnly);
    EXPECT_TRUE(partial->UpdateTransform(0, nullptr, value));
    EXPECT_FALSE(value.IsTranslateValid());
    EXPECT_FALSE(value.IsRotateValid());
    EXPECT_EQ(value.GetScale(), 2.0f);
    // Nothing valid: false, and the last time stays.
    NiTransformInterpolatorPtr invalid = new NiTransformInterpolator;
    EXPECT_FALSE(invalid->UpdateTransform(0, nullptr, value));
    EXPECT_EQ(invalid->GetLastTime(), -FLT_MAX);

    // An Euler rotation curve is evaluated at the time itself.
    NiTransformInterpolatorPtr euler = new NiTransformInterpolator(FloatEulerData(2));
    EXPECT_TRUE(euler->UpdateTransform(0.5f, nullptr, value));
    NiQuaternion expected;
    // The x curve runs from 0 to 2 over one unit of time, so the angle at 0.5 is 1. The comparison
    // allows a small tolerance because the two quaternions may be computed by different steps and
    // round differently.
    expected.FromAngleAxis(1, NiPoint3::UNIT_X);
    EXPECT_NEAR(value.GetRotate().m_fW, expected.m_fW, 1e-6f);
    EXPECT_NEAR(value.GetRotate().m_fX, expected.m_fX, 1e-6f);
}

TEST_F(AnimationTest, TransformCollapseWorksPerChannel) {
    // One position key, varying rotation keys, no scale keys.
    NiTransformDataPtr data = new NiTransformData;
    data->ReplacePosKeys(KeyArrayOf({PosKey(1, NiPoint3(1, 2, 3))}), 1, LINKEY);
    data->ReplaceRotKeys(KeyArrayOf({RotKey(0, AboutZ(0)), RotKey(1, AboutZ(90))}), 2, LINKEY);
    // Each part of the pose tests something else: (9, 9, 9) must give way to the single position
    // key, the invalid rotation must stay invalid because its keys vary, and scale 4 must survive
    // because there are no scale keys.
    NiQuatTransform pose(NiPoint3(9, 9, 9), NiQuaternion::INVALID_QUATERNION, 4);
    NiTransformInterpolatorPtr interp = new NiTransformInterpolator(pose);
    interp->SetTransformData(data);
    interp->Collapse();
    EXPECT_EQ(interp->GetTransformData(), data.Get());
    // Unlike the float case, collapsing empties channels inside the shared data. Anything else
    // that holds this data loses its position keys as well.
    EXPECT_EQ(data->GetNumPosKeys(), 0u);
    EXPECT_EQ(data->GetNumRotKeys(), 2u);
    EXPECT_EQ(interp->GetPoseValue().GetTranslate(), NiPoint3(1, 2, 3));
    EXPECT_EQ(interp->GetPoseValue().GetScale(), 4.0f);
    EXPECT_FALSE(interp->GetPoseValue().IsRotateValid());

    // Constant rotation keys too: no keys are left and the data goes.
    data->ReplaceRotKeys(
        KeyArrayOf({RotKey<NiRotKeyStep>(0, AboutZ(30)), RotKey<NiRotKeyStep>(1, AboutZ(30))}), 2,
        STEPKEY);
    // The position channel is already empty by now, so this second call must leave the translation
    // found by the first one alone.
    interp->Collapse();
    EXPECT_EQ(interp->GetTransformData(), nullptr);
    EXPECT_EQ(interp->GetPoseValue().GetRotate(), AboutZ(30));
    EXPECT_EQ(interp->GetPoseValue().GetTranslate(), NiPoint3(1, 2, 3));

    // A single Euler key is never collapsed.
    NiTransformDataPtr eulerData = FloatEulerData(1);
    NiTransformInterpolatorPtr euler = new NiTransformInterpolator(eulerData);
    // One Euler key stands for whole curves, so a count of one does not mean a constant: here the
    // x angle still runs from 0 to 1.
    euler->Collapse();
    EXPECT_EQ(euler->GetTransformData(), eulerData.Get());
    EXPECT_EQ(eulerData->GetNumRotKeys(), 1u);
}

TEST_F(AnimationTest, SettingATransformPoseEmptiesThoseChannels) {
    NiTransformDataPtr data = new NiTransformData;
    data->ReplacePosKeys(KeyArrayOf({PosKey(0, NiPoint3::UNIT_X), PosKey(1, NiPoint3::UNIT_Y)}), 2,
                         LINKEY);
    data->ReplaceScaleKeys(KeyArrayOf({FloatKey(0, 1), FloatKey(1, 2)}), 2, LINKEY);
    NiTransformInterpolatorPtr interp = new NiTransformInterpolator(data);
    NiQuatTransform pose;
    pose.SetScale(5);
    // Only valid parts of the pose take effect. The scale is set, so its keys are removed from the
    // shared data; the invalid translation leaves the position keys in charge of their channel.
    interp->SetPoseValue(pose);
    EXPECT_EQ(data->GetNumScaleKeys(), 0u);
    EXPECT_EQ(data->GetNumPosKeys(), 2u);
    NiQuatTransform value;
    EXPECT_TRUE(interp->UpdateTransform(0.5f, nullptr, value));
    EXPECT_EQ(value.GetScale(), 5.0f);
    // Halfway from (1, 0, 0) to (0, 1, 0), so the position still comes from the keys.
    EXPECT_EQ(value.GetTranslate(), NiPoint3(0.5f, 0.5f, 0));
}

TEST_F(AnimationTest, TimeRangesBoundaryKeysAndSequenceCopies) {
    float start = -1;
    float end = -1;
    NiFloatInterpolatorPtr posed = new NiFloatInterpolator(1.0f);
    // Both outputs start at -1, so the zeros show that an interpolator without keys writes an
    // empty range and does not leave them untouched.
    posed->GetActiveTimeRange(start, end);
    EXPECT_EQ(start, 0.0f);
    EXPECT_EQ(end, 0.0f);

    NiFloatDataPtr ramp = FloatRamp();
    NiFloatInterpolatorPtr interp = new NiFloatInterpolator(ramp);
    interp->GetActiveTimeRange(start, end);
    EXPECT_EQ(start, 0.0f);
    EXPECT_EQ(end, 10.0f);
    float value = 0;
    // Moves the source's key search to its last segment. A copy that took this position along
    // would begin beyond its own three keys.
    interp->UpdateFloat(9.5f, nullptr, value);

    NiPointer<NiInterpolator> copy = interp->GetSequenceInterpolator(2, 4);
    auto* floatCopy = NiDynamicCast<NiFloatInterpolator>(copy.Get());
    ASSERT_TRUE(floatCopy);
    ASSERT_TRUE(floatCopy->GetFloatData());
    EXPECT_NE(floatCopy->GetFloatData(), ramp.Get());
    // Keys at 2, 3 and 4 are shifted by the start of the range to 0, 1 and 2, but they keep their
    // values. That is why time 0.5 in the copy reads 2.5 and not 0.5.
    EXPECT_EQ(KeyTimes(floatCopy->GetFloatData()->GetChannel()), (std::vector<float>{0, 1, 2}));
    EXPECT_EQ(ramp->GetNumKeys(), 11u);
    // The copy's key search starts over, so it finds its own first segment.
    EXPECT_TRUE(floatCopy->UpdateFloat(0.5f, nullptr, value));
    EXPECT_EQ(value, 2.5f);

    // A transform copy holds each channel's range; the Euler axes have their own.
    NiTransformDataPtr data = FloatEulerData(1);
    data->ReplaceScaleKeys(KeyArrayOf({FloatKey(-1, 1), FloatKey(0.5f, 2), FloatKey(3, 2)}), 3,
                           LINKEY);
    NiTransformInterpolatorPtr transform = new NiTransformInterpolator(data);
    // The range is the union over all channels. The Euler x axis covers only 0 to 1, so the scale
    // keys set both ends.
    transform->GetActiveTimeRange(start, end);
    EXPECT_EQ(start, -1.0f);
    EXPECT_EQ(end, 3.0f);
    // Adds keys at 0.25 and 2, where there were none, and does so in the shared data. Existing
    // keys outside the range stay.
    transform->GuaranteeTimeRange(0.25f, 2);
    EXPECT_EQ(KeyTimes(data->GetScaleChannel()), (std::vector<float>{-1, 0.25f, 0.5f, 2, 3}));
    NiPointer<NiInterpolator> part = transform->GetSequenceInterpolator(0.25f, 2);
    auto* transformPart = static_cast<NiTransformInterpolator*>(part.Get());
    // The keys at 0.25, 0.5 and 2 move back by 0.25, and those at -1 and 3 fall outside the range
    // and are left out.
    EXPECT_EQ(KeyTimes(transformPart->GetTransformData()->GetScaleChannel()),
              (std::vector<float>{0, 0.25f, 1.75f}));
    transformPart->GetActiveTimeRange(start, end);
    EXPECT_EQ(start, 0.0f);
    EXPECT_EQ(end, 1.75f);

    // Without keys the sequence copy is a plain clone.
    NiPointer<NiInterpolator> posedCopy = posed->GetSequenceInterpolator(0, 1);
    EXPECT_TRUE(posedCopy->EqualsObject(posed));
}

TEST_F(AnimationTest, ClonesShareTheDataAndStartWithoutALastTime) {
    NiFloatDataPtr ramp = FloatRamp();
    NiFloatInterpolatorPtr interp = new NiFloatInterpolator(ramp);
    float value = 0;
    interp->UpdateFloat(2, nullptr, value);
    NiFloatInterpolatorPtr clone = static_cast<NiFloatInterpolator*>(interp->Clone());
    EXPECT_EQ(clone->GetFloatData(), ramp.Get());
    EXPECT_EQ(clone->GetPoseValue(), 2.0f);
    // The clone takes over the pose value but not the last time, so its own update at time 2 goes
    // to the keys. The last time is also no part of equality, as the next check shows.
    EXPECT_EQ(clone->GetLastTime(), -FLT_MAX);
    EXPECT_TRUE(clone->EqualsObject(interp));

    // Equality: pose value, and data on both or neither, equal by content.
    NiFloatInterpolatorPtr other = new NiFloatInterpolator(FloatRamp());
    // The pose now matches, but setting it dropped the keys, so only one side has data and the two
    // differ. Giving it another ramp restores equality, since data is compared by content and not
    // by pointer.
    other->SetPoseValue(2);
    EXPECT_FALSE(other->EqualsObject(interp));
    other->SetFloatData(FloatRamp());
    EXPECT_TRUE(other->EqualsObject(interp));
    EXPECT_FALSE(NiColorInterpolatorPtr(new NiColorInterpolator)->EqualsObject(interp));

    NiTransformInterpolatorPtr transform = new NiTransformInterpolator(FloatEulerData(1));
    NiTransformInterpolatorPtr transformClone =
        static_cast<NiTransformInterpolator*>(transform->Clone());
    EXPECT_EQ(transformClone->GetTransformData(), transform->GetTransformData());
    EXPECT_TRUE(transformClone->EqualsObject(transform));
    NiDebugStringArray strings;
    transform->GetDebugStrings(strings);
    EXPECT_NE(std::find(strings.begin(), strings.end(), "m_uiNumRotKeys = 1"), strings.end());
    // No scale was set and no update has run, so the invalid -FLT_MAX is printed, rounded to six
    // digits.
    EXPECT_NE(std::find(strings.begin(), strings.end(), "m_fScale = -3.40282e+38"), strings.end());
}

TEST_F(AnimationTest, NewKeysAreNotAnsweredFromTheFormerValue) {
    // Keys installed through the interpolator drop the value kept for the last time, so
    // the next update at that time reads the new keys.
    NiFloatInterpolatorPtr interp = new NiFloatInterpolator(FloatRamp());
    float value = 0;
    EXPECT_TRUE(interp->UpdateFloat(0.5f, nullptr, value));
    EXPECT_EQ(value, 0.5f);
    interp->ReplaceKeys(KeyArrayOf({FloatKey(0, 4), FloatKey(1, 8)}), 2, LINKEY);
    EXPECT_TRUE(interp->UpdateFloat(0.5f, nullptr, value));
    // Halfway between 4 and 8. The value kept from the first update at this same time would have
    // been 0.5.
    EXPECT_EQ(value, 6.0f);

    NiFloatDataPtr owner = FloatData(KeyArrayOf({FloatKey(0, -2), FloatKey(1, -2)}), 2, LINKEY);
    interp->ReplaceKeys(nullptr, 0, NOINTERPKEY); // empties (and frees) the keys
    EXPECT_EQ(interp->GetKeyCount(0), 0u);
    // SetKeys does not free the array it displaces, which is why the old keys were emptied first.
    // For a moment two data objects hold the same array. The next line makes the owner let go of
    // it without freeing it, leaving a single holder.
    interp->SetKeys(owner->GetKeys(), 2, LINKEY);
    owner->SetKeys(nullptr, 0, NOINTERPKEY);
    EXPECT_TRUE(interp->UpdateFloat(0.5f, nullptr, value));
    EXPECT_EQ(value, -2.0f);
    unsigned int count = 0;
    NiKeyType type = NOINTERPKEY;
    unsigned char size = 0;
    EXPECT_NE(interp->GetKeys(count, type, size), nullptr);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(type, LINKEY);

    NiTransformInterpolatorPtr transform =
        new NiTransformInterpolator(NiQuatTransform(NiPoint3::ZERO, NiQuaternion::IDENTITY, 1));
    NiQuatTransform result;
    EXPECT_TRUE(transform->UpdateTransform(1, nullptr, result));
    NiTransformDataPtr data = new NiTransformData;
    data->ReplaceScaleKeys(KeyArrayOf({FloatKey(0, 3)}), 1, LINKEY);
    // Setting new data must also forget the last time. Otherwise the repeated update at time 1
    // would answer scale 1 from the stored pose instead of 3 from the key.
    transform->SetTransformData(data);
    EXPECT_TRUE(transform->UpdateTransform(1, nullptr, result));
    EXPECT_EQ(result.GetScale(), 3.0f);
}
