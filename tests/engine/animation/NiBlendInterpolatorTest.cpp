// Blend interpolators: slots that keep their indexes, the shares of weight, priority and
// ease, the value blends of every kind (failing slots, hemispheres, the bool rule, slot
// times), and the accumulating transform blend over a looping animation.

#include "engine/animation/NiBlendAccumTransformInterpolator.h"
#include "engine/animation/NiBlendBoolInterpolator.h"
#include "engine/animation/NiBlendColorInterpolator.h"
#include "engine/animation/NiBlendFloatInterpolator.h"
#include "engine/animation/NiBlendPoint3Interpolator.h"
#include "engine/animation/NiBlendQuaternionInterpolator.h"
#include "engine/animation/NiBlendTransformInterpolator.h"
#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiColorInterpolator.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/animation/NiQuaternionInterpolator.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "tests/engine/animation/InterpolatorTestSupport.h"
#include "tests/engine/animation/KeyMakers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

NiFloatInterpolatorPtr BlendConstant(float value) {
    return new NiFloatInterpolator(value);
}

// A float interpolator rising from 0 at time 0 to 10 at time 1.
NiFloatInterpolatorPtr BlendRamp() {
    NiFloatDataPtr data = new NiFloatData;
    data->ReplaceKeys(KeyArrayOf({FloatKey(0, 0), FloatKey(1, 10)}), 2, LINKEY);
    return new NiFloatInterpolator(data);
}

// A transform that moves along x at `speed` units per second over the cycle [0, 1],
// optionally turned about z by `turn` radians per second; scale 1.
class BlendWalkInterpolator : public NiInterpolator {
    NiDeclareRTTI;

public:
    explicit BlendWalkInterpolator(float speed, float turn = 0.0f)
        : m_fSpeed(speed), m_fTurn(turn) {}
    bool UpdateTransform(float time, NiObjectNET*, NiQuatTransform& value) override {
        NiQuaternion rotate;
        rotate.FromAngleAxis(m_fTurn * time, NiPoint3::UNIT_Z);
        value = NiQuatTransform(NiPoint3(m_fSpeed * time, 0, 0), rotate, 1.0f);
        return true;
    }
    bool IsTransformValueSupported() const override { return true; }
    void GetActiveTimeRange(float& start, float& end) const override {
        start = 0.0f;
        end = 1.0f;
    }

private:
    float m_fSpeed;
    float m_fTurn;
};

NiImplementRTTI(BlendWalkInterpolator, NiInterpolator);

NiTransformInterpolatorPtr BlendStanding(const NiPoint3& at) {
    return new NiTransformInterpolator(NiQuatTransform(at, NiQuaternion::IDENTITY, 1.0f));
}

using BlendTest = AnimationTest;

TEST_F(BlendTest, AddRemoveAndGrowKeepSlotIndexes) {
    NiBlendFloatInterpolatorPtr blend = new NiBlendFloatInterpolator(false, 0.0f, 2);
    std::vector<NiFloatInterpolatorPtr> interps;
    for (int i = 0; i < 6; ++i) {
        interps.push_back(BlendConstant(static_cast<float>(i)));
    }
    EXPECT_EQ(blend->AddInterpItem(interps[0], 1, 0, 1), 0);
    EXPECT_EQ(blend->AddInterpItem(interps[1], 1, 0, 1), 1);
    EXPECT_EQ(blend->GetArraySize(), 2);
    EXPECT_EQ(blend->AddInterpItem(interps[2], 1, 0, 1), 2); // grows from 2 to 4 slots
    EXPECT_EQ(blend->GetArraySize(), 4);
    EXPECT_EQ(blend->GetInterpolator(0), interps[0]);
    EXPECT_EQ(blend->GetInterpolator(1), interps[1]);

    EXPECT_EQ(blend->RemoveInterpItem(1), interps[1]);
    EXPECT_EQ(blend->GetInterpCount(), 2);
    EXPECT_EQ(blend->GetInterpolator(2), interps[2]);        // the others stay where they were
    EXPECT_EQ(blend->AddInterpItem(interps[3], 1, 0, 1), 1); // the freed slot first
    EXPECT_EQ(blend->AddInterpItem(interps[4], 1, 0, 1), 3);

    // Removing a free or missing slot, or adding nothing, changes nothing.
    EXPECT_EQ(blend->RemoveInterpItem(1), interps[3]);
    EXPECT_EQ(blend->RemoveInterpItem(1), nullptr);
    EXPECT_EQ(blend->RemoveInterpItem(200), nullptr);
    EXPECT_EQ(blend->AddInterpItem(nullptr, 1, 0, 1), NiBlendInterpolator::INVALID_INDEX);
    EXPECT_EQ(blend->GetInterpCount(), 3);
    EXPECT_EQ(blend->GetArraySize(), 4);
}

TEST_F(BlendTest, TheArrayStopsAt255Slots) {
    NiBlendBoolInterpolatorPtr blend = new NiBlendBoolInterpolator;
    NiBoolInterpolatorPtr on = new NiBoolInterpolator(true);
    for (int i = 0; i < 255; ++i) {
        ASSERT_EQ(blend->AddInterpItem(on, 1, 0, 1), i);
    }
    EXPECT_EQ(blend->GetArraySize(), 255);
    EXPECT_EQ(blend->AddInterpItem(on, 1, 0, 1), NiBlendInterpolator::INVALID_INDEX);
    EXPECT_EQ(blend->GetInterpCount(), 255);
    bool value = false;
    EXPECT_TRUE(blend->UpdateBool(0, nullptr, value));
    EXPECT_TRUE(value);
}

TEST_F(BlendTest, RemovingUpdatesPrioritiesAndTheSingleSlot) {
    NiBlendFloatInterpolatorPtr blend = new NiBlendFloatInterpolator(true, 0.0f, 4);
    NiFloatInterpolatorPtr a = BlendConstant(1);
    blend->AddInterpItem(a, 1, 5, 1);
    blend->AddInterpItem(BlendConstant(2), 1, 3, 1);
    blend->AddInterpItem(BlendConstant(3), 1, 1, 1);
    EXPECT_EQ(blend->GetHighestPriority(), 5);
    EXPECT_EQ(blend->GetNextHighestPriority(), 3);
    EXPECT_EQ(blend->GetSingleIdx(), NiBlendInterpolator::INVALID_INDEX);
    blend->RemoveInterpItem(0);
    EXPECT_EQ(blend->GetHighestPriority(), 3);
    EXPECT_EQ(blend->GetNextHighestPriority(), 1);

    // Down to one slot: it becomes the single slot, with its own update time.
    blend->SetTime(1, 0.25f);
    blend->SetTime(2, 0.75f);
    blend->RemoveInterpItem(1);
    EXPECT_EQ(blend->GetSingleIdx(), 2);
    EXPECT_EQ(blend->GetSingleTime(), 0.75f);
    blend->RemoveInterpItem(2);
    EXPECT_EQ(blend->GetSingleIdx(), NiBlendInterpolator::INVALID_INDEX);
    EXPECT_EQ(blend->GetSingleInterpolator(), nullptr);
    EXPECT_EQ(blend->GetHighestPriority(), NiBlendInterpolator::NO_PRIORITY);

    // In an array of two the other slot is the single one.
    NiBlendFloatInterpolatorPtr pair = new NiBlendFloatInterpolator(false, 0.0f, 2);
    pair->AddInterpItem(a, 1, 0, 1);
    pair->AddInterpItem(BlendConstant(2), 1, 0, 1);
    pair->RemoveInterpItem(1);
    EXPECT_EQ(pair->GetSingleIdx(), 0);
    EXPECT_EQ(pair->GetSingleInterpolator(), a);
}

struct BlendItem {
    float m_fWeight;
    signed char m_cPriority;
    float m_fEase;
};

TEST_F(BlendTest, NormalizedWeights) {
    const struct {
        const char* m_pcName;
        std::vector<BlendItem> m_kItems;
        float m_fThreshold;
        bool m_bOnlyHighest;
        std::vector<float> m_kExpected;
    } cases[] = {
        {"equal priorities", {{1, 0, 1}, {1, 0, 1}, {2, 0, 1}}, 0, false, {0.25f, 0.25f, 0.5f}},
        {"priority and ease",
         {{1, 1, 0.5f}, {1, 0, 1}, {1, -5, 1}},
         0,
         false,
         {1.0f / 3, 2.0f / 3, 0}},
        {"two priorities", {{1, 1, 0.5f}, {1, 0, 1}}, 0, false, {1.0f / 3, 2.0f / 3}},
        {"higher priority fully eased in", {{1, 0, 1}, {5, -1, 1}}, 0, false, {1, 0}},
        {"two below the threshold", {{3, 0, 1}, {1, 0, 1}}, 0.3f, false, {1, 0}},
        {"three below the threshold", {{1, 0, 1}, {1, 0, 1}, {2, 0, 1}}, 0.3f, false, {0, 0, 1}},
        {"only the highest, a tie", {{1, 0, 1}, {1, 0, 1}}, 0, true, {1, 0}},
        {"only the highest of three", {{1, 0, 1}, {2, 0, 1}, {2, 0, 1}}, 0, true, {0, 1, 0}},
        {"nothing weighs", {{0, 0, 1}, {1, 0, 0}}, 0, false, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        NiBlendFloatInterpolatorPtr blend = new NiBlendFloatInterpolator(false, c.m_fThreshold, 0);
        blend->SetOnlyUseHighestWeight(c.m_bOnlyHighest);
        for (const BlendItem& item : c.m_kItems) {
            blend->AddInterpItem(BlendConstant(1), item.m_fWeight, item.m_cPriority, item.m_fEase);
        }
        blend->ComputeNormalizedWeights();
        for (unsigned char i = 0; i < c.m_kExpected.size(); ++i) {
            EXPECT_NEAR(blend->GetNormalizedWeight(i), c.m_kExpected[i], 1e-6f) << int(i);
        }
    }
}

TEST_F(BlendTest, ChangedWeightsAreRecomputedAtTheNextUpdate) {
    NiBlendFloatInterpolatorPtr blend = new NiBlendFloatInterpolator(false, 0.0f, 2);
    blend->AddInterpItem(BlendConstant(0), 1, 0, 1);
    blend->AddInterpItem(BlendConstant(4), 1, 0, 1);
    float value = 0;
    ASSERT_TRUE(blend->UpdateFloat(0, nullptr, value));
    EXPECT_FLOAT_EQ(value, 2);
    blend->SetWeight(1, 3);
    ASSERT_TRUE(blend->UpdateFloat(0, nullptr, value));
    EXPECT_FLOAT_EQ(value, 3);
    EXPECT_EQ(blend->GetHighestWeightIndex(), 1);
    blend->SetEaseSpinner(1, 0);
    ASSERT_TRUE(blend->UpdateFloat(0, nullptr, value));
    EXPECT_FLOAT_EQ(value, 0);
}

// A slot whose interpolator gives no value leaves the divisor: the others are averaged
// among themselves. Slots of 1/3 each: values 1 and 3 and a failing one give 2.
TEST_F(BlendTest, FailingSlotsLeaveTheDivisor) {
    NiBlendFloatInterpolatorPtr floats = new NiBlendFloatInterpolator(false, 0.0f, 3);
    floats->AddInterpItem(BlendConstant(1), 1, 0, 1);
    floats->AddInterpItem(BlendConstant(3), 1, 0, 1);
    floats->AddInterpItem(new NiFloatInterpolator, 1, 0, 1); // invalid pose: no value
    float value = 0;
    ASSERT_TRUE(floats->UpdateFloat(0, nullptr, value));
    EXPECT_FLOAT_EQ(value, 2);

    NiBlendPoint3InterpolatorPtr points = new NiBlendPoint3Interpolator(false, 0.0f, 3);
    points->AddInterpItem(new NiPoint3Interpolator(NiPoint3(1, 0, 2)), 1, 0, 1);
    points->AddInterpItem(new NiPoint3Interpolator(NiPoint3(3, 2, 2)), 1, 0, 1);
    points->AddInterpItem(new NiPoint3Interpolator(NiPoint3::INVALID_POINT), 1, 0, 1);
    NiPoint3 point;
    ASSERT_TRUE(points->UpdatePoint3(0, nullptr, point));
    EXPECT_NEAR((point - NiPoint3(2, 1, 2)).Length(), 0, 1e-5f);
    EXPECT_TRUE(points->IsValueValid());

    NiBlendColorInterpolatorPtr colors = new NiBlendColorInterpolator(false, 0.0f, 3);
    colors->AddInterpItem(new NiColorInterpolator(NiColorA(1, 0, 0, 1)), 1, 0, 1);
    colors->AddInterpItem(new NiColorInterpolator(NiColorA::INVALID_COLOR), 1, 0, 1);
    colors->AddInterpItem(new NiColorInterpolator(NiColorA(0, 0, 1, 0)), 1, 0, 1);
    NiColorA color;
    ASSERT_TRUE(colors->UpdateColor(0, nullptr, color));
    EXPECT_NEAR(color.r, 0.5f, 1e-6f);
    EXPECT_NEAR(color.b, 0.5f, 1e-6f);
    EXPECT_NEAR(color.a, 0.5f, 1e-6f);

    // A transform slot without translation counts for rotation and scale only.
    NiBlendTransformInterpolatorPtr transforms = new NiBlendTransformInterpolator(false, 0, 2);
    NiQuatTransform moved;
    moved.SetTranslate(NiPoint3(4, 0, 0));
    moved.SetScale(1);
    NiQuatTransform scaled;
    scaled.SetScale(3);
    transforms->AddInterpItem(new NiTransformInterpolator(moved), 1, 0, 1);
    transforms->AddInterpItem(new NiTransformInterpolator(scaled), 1, 0, 1);
    NiQuatTransform result;
    ASSERT_TRUE(transforms->UpdateTransform(0, nullptr, result));
    EXPECT_FLOAT_EQ(result.GetTranslate().x, 4);
    EXPECT_FLOAT_EQ(result.GetScale(), 2);
    EXPECT_FALSE(result.IsRotateValid());

    // Nothing gives a value: the invalid value and false.
    NiBlendFloatInterpolatorPtr none = new NiBlendFloatInterpolator(false, 0.0f, 2);
    none->AddInterpItem(new NiFloatInterpolator, 1, 0, 1);
    none->AddInterpItem(new NiFloatInterpolator, 1, 0, 1);
    value = 7;
    EXPECT_FALSE(none->UpdateFloat(0, nullptr, value));
    EXPECT_EQ(value, -FLT_MAX);
    EXPECT_EQ(none->GetValue(), -FLT_MAX);
}

TEST_F(BlendTest, RotationsAreBlendedInOneHemisphere) {
    NiQuaternion q;
    q.FromAngleAxis(0.5f, NiPoint3::UNIT_Z);
    NiBlendQuaternionInterpolatorPtr blend = new NiBlendQuaternionInterpolator;
    blend->AddInterpItem(new NiQuaternionInterpolator(q), 1, 0, 1);
    blend->AddInterpItem(new NiQuaternionInterpolator(-q), 1, 0, 1);
    NiQuaternion value;
    ASSERT_TRUE(blend->UpdateQuaternion(0, nullptr, value));
    EXPECT_NEAR(NiQuaternion::Dot(value, q), 1.0f, 1e-6f);

    NiBlendTransformInterpolatorPtr transforms = new NiBlendTransformInterpolator(false, 0, 2);
    transforms->AddInterpItem(new NiTransformInterpolator(NiQuatTransform(NiPoint3::ZERO, q, 1)), 1,
                              0, 1);
    transforms->AddInterpItem(new NiTransformInterpolator(NiQuatTransform(NiPoint3::ZERO, -q, 1)),
                              1, 0, 1);
    NiQuatTransform transform;
    ASSERT_TRUE(transforms->UpdateTransform(0, nullptr, transform));
    EXPECT_NEAR(NiQuaternion::Dot(transform.GetRotate(), q), 1.0f, 1e-6f);

    // Between two rotations the blend lies halfway.
    NiQuaternion quarter;
    quarter.FromAngleAxis(1.0f, NiPoint3::UNIT_Z);
    NiQuaternion half;
    half.FromAngleAxis(0.5f, NiPoint3::UNIT_Z);
    NiBlendQuaternionInterpolatorPtr between = new NiBlendQuaternionInterpolator;
    between->AddInterpItem(new NiQuaternionInterpolator(NiQuaternion::IDENTITY), 1, 0, 1);
    between->AddInterpItem(new NiQuaternionInterpolator(-quarter), 1, 0, 1);
    ASSERT_TRUE(between->UpdateQuaternion(0, nullptr, value));
    EXPECT_NEAR(std::fabs(NiQuaternion::Dot(value, half)), 1.0f, 1e-6f);
}

TEST_F(BlendTest, BoolsAreTrueFromHalfTheWeight) {
    const struct {
        float m_fTrue;
        float m_fFalse;
        float m_fFailing;
        bool m_bExpected;
    } cases[] = {
        {0.5f, 0.5f, 0, true},
        {0.49f, 0.51f, 0, false},
        {0.3f, 0.3f, 0.4f, true},  // the failing slot leaves the divisor: 0.3 / 0.6
        {0.2f, 0.4f, 0.4f, false}, // 0.2 / 0.6
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_fTrue);
        NiBlendBoolInterpolatorPtr blend = new NiBlendBoolInterpolator(false, 0.0f, 3);
        blend->AddInterpItem(new NiBoolInterpolator(true), c.m_fTrue, 0, 1);
        blend->AddInterpItem(new NiBoolInterpolator(false), c.m_fFalse, 0, 1);
        if (c.m_fFailing > 0) {
            blend->AddInterpItem(new NiBoolInterpolator, c.m_fFailing, 0, 1);
        }
        bool value = !c.m_bExpected;
        ASSERT_TRUE(blend->UpdateBool(0, nullptr, value));
        EXPECT_EQ(value, c.m_bExpected);
        EXPECT_EQ(blend->GetValue(), c.m_bExpected ? 1 : 0);
    }
    NiBlendBoolInterpolatorPtr failing = new NiBlendBoolInterpolator(false, 0.0f, 1);
    failing->AddInterpItem(new NiBoolInterpolator, 1, 0, 1);
    bool value = true;
    EXPECT_FALSE(failing->UpdateBool(0, nullptr, value));
    EXPECT_FALSE(value);
    EXPECT_EQ(failing->GetValue(), NiInterpolator::INVALID_BOOL);
}

// Driven by a sequence, each slot is evaluated at its own time; a slot whose time is
// unset gives nothing, and so does the single slot while the single time is unset.
TEST_F(BlendTest, ManagerControlledSlotsUseTheirOwnTimes) {
    NiBlendFloatInterpolatorPtr blend = new NiBlendFloatInterpolator(true, 0.0f, 2);
    blend->AddInterpItem(BlendRamp(), 1, 0, 1);
    float value = -1;
    EXPECT_FALSE(blend->UpdateFloat(0.9f, nullptr, value));
    EXPECT_EQ(value, -1); // untouched
    blend->SetSingleTime(0.25f);
    ASSERT_TRUE(blend->UpdateFloat(0.9f, nullptr, value));
    EXPECT_FLOAT_EQ(value, 2.5f);

    blend->AddInterpItem(BlendRamp(), 1, 0, 1);
    blend->SetTime(0, 0.5f);
    ASSERT_TRUE(blend->UpdateFloat(0.9f, nullptr, value));
    EXPECT_FLOAT_EQ(value, 5); // slot 1 has no time yet
    blend->SetTime(1, 0.1f);
    ASSERT_TRUE(blend->UpdateFloat(0.9f, nullptr, value));
    EXPECT_FLOAT_EQ(value, 3);

    // Not manager controlled: every slot at the update's time, the single one too.
    NiBlendFloatInterpolatorPtr own = new NiBlendFloatInterpolator(false, 0.0f, 2);
    own->AddInterpItem(BlendRamp(), 0, 0, 0); // weights do not matter for one slot
    ASSERT_TRUE(own->UpdateFloat(0.9f, nullptr, value));
    EXPECT_FLOAT_EQ(value, 9);

    NiBlendFloatInterpolatorPtr empty = new NiBlendFloatInterpolator;
    value = -1;
    EXPECT_FALSE(empty->UpdateFloat(0, nullptr, value));
    EXPECT_EQ(value, -1);
}

// A walk of 10 units per cycle keeps moving forward: each wrap adds one cycle, and the
// wrap itself (end, then start of the next cycle) shows no jump.
TEST_F(BlendTest, AccumulatedWalkAdvancesOneCyclePerWrap) {
    NiBlendAccumTransformInterpolatorPtr blend =
        new NiBlendAccumTransformInterpolator(false, 0.0f, 2);
    blend->AddInterpItem(new BlendWalkInterpolator(10), 1, 0, 1);
    const struct {
        float m_fTime;
        float m_fX;
    } steps[] = {{0, 0},         {0.5f, 5},      {1, 10},    {0, 10},
                 {0.25f, 12.5f}, {0.75f, 17.5f}, {0.1f, 21}, {0.1f, 21}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.m_fTime);
        NiQuatTransform value;
        ASSERT_TRUE(blend->UpdateTransform(step.m_fTime, nullptr, value));
        EXPECT_NEAR(value.GetTranslate().x, step.m_fX, 1e-4f);
        EXPECT_NEAR(value.GetScale(), 1, 1e-6f);
        NiQuatTransform accumulated;
        ASSERT_TRUE(blend->GetAccumulatedTransform(accumulated));
        EXPECT_EQ(accumulated, value);
    }
}

// Entering and leaving the blended state re-bases the accumulation: the output continues
// from where it was; while blended it moves by the weighted motion of the slots.
TEST_F(BlendTest, AccumulationContinuesAcrossSingleAndBlendedStates) {
    NiBlendAccumTransformInterpolatorPtr blend =
        new NiBlendAccumTransformInterpolator(false, 0.0f, 2);
    blend->AddInterpItem(new BlendWalkInterpolator(10), 1, 0, 1);
    NiQuatTransform value;
    const auto x = [&](float time) {
        EXPECT_TRUE(blend->UpdateTransform(time, nullptr, value));
        return value.GetTranslate().x;
    };
    EXPECT_NEAR(x(0.25f), 0, 1e-4f); // the first update starts at the origin
    EXPECT_NEAR(x(0.5f), 2.5f, 1e-4f);

    const unsigned char standing =
        blend->AddInterpItem(BlendStanding(NiPoint3(100, 0, 0)), 1, 0, 1);
    EXPECT_NEAR(x(0.6f), 2.5f, 1e-4f); // no jump on entering the blend
    EXPECT_NEAR(x(0.7f), 3.0f, 1e-4f); // half of the walk's 1 unit
    EXPECT_NEAR(x(0.8f), 3.5f, 1e-4f);

    blend->RemoveInterpItem(standing);
    EXPECT_NEAR(x(0.8f), 3.5f, 1e-4f); // no jump on leaving it
    EXPECT_NEAR(x(0.9f), 4.5f, 1e-4f);
    EXPECT_NEAR(x(0.2f), 7.5f, 1e-4f); // a wrap: 1 to the end, 2 from the start
}

// While blended, a slot's motion is turned into the accumulated heading: a quarter turn
// accumulated first makes a later walk along x move the output along y.
TEST_F(BlendTest, AccumulatedMotionFollowsTheAccumulatedHeading) {
    NiBlendAccumTransformInterpolatorPtr blend =
        new NiBlendAccumTransformInterpolator(false, 0.0f, 2);
    blend->AddInterpItem(new BlendWalkInterpolator(0, 1.5707963f), 1, 0, 1); // turns in place
    blend->AddInterpItem(new BlendWalkInterpolator(2), 0, 0, 1);             // walks, weight 0
    NiQuatTransform value;
    ASSERT_TRUE(blend->UpdateTransform(0, nullptr, value));
    EXPECT_EQ(value.GetTranslate(), NiPoint3::ZERO);
    ASSERT_TRUE(blend->UpdateTransform(1, nullptr, value));
    NiQuaternion quarter;
    quarter.FromAngleAxis(1.5707963f, NiPoint3::UNIT_Z);
    EXPECT_NEAR(std::fabs(NiQuaternion::Dot(value.GetRotate(), quarter)), 1, 1e-5f);

    blend->SetWeight(0, 0);
    blend->SetWeight(1, 1);
    ASSERT_TRUE(blend->UpdateTransform(0.1f, nullptr, value));
    ASSERT_TRUE(blend->UpdateTransform(0.6f, nullptr, value));
    EXPECT_NEAR(value.GetTranslate().x, 0, 1e-5f);
    EXPECT_NEAR(std::fabs(value.GetTranslate().y), 1, 1e-5f);
    EXPECT_NEAR(std::fabs(NiQuaternion::Dot(value.GetRotate(), quarter)), 1, 1e-5f);
}

} // namespace
