// Evaluation of every key kind against values worked out by hand from the curves'
// definitions.

#include "tests/engine/animation/KeyMakers.h"
#include "tests/engine/animation/KeyTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Evaluates float, position, rotation, colour and bool keys and compares the results with
// hand-computed values. Most checks go through InterpolateAt, which takes the index of the last
// segment used and updates it; ValueAt needs no index and clamps to the key range. The KeyArray
// constructor leaves the derived data ready, so tangents, coefficients and controls can be read
// straight after it. Tangents and derivatives are measured over a whole segment, in the fraction u
// from 0 to 1, not per second. The helpers below compare with a tolerance, since most curves do
// not give exact floats.
struct TimeValue {
    float m_fTime;
    float m_fExpected;
};

// Starts with index 0 on each call, so one evaluation cannot influence the next through the cached
// index.
float EvaluateFloat(const KeyArray& keys, float time) {
    unsigned int last = 0;
    return NiFloatKey::InterpolateAt(time, keys.m_pkKeys, keys.m_eType, keys.m_uiCount, last,
                                     keys.Size());
}

void ExpectFloats(const KeyArray& keys, std::initializer_list<TimeValue> cases) {
    for (const TimeValue& c : cases) {
        EXPECT_NEAR(EvaluateFloat(keys, c.m_fTime), c.m_fExpected, 1e-4f) << "t = " << c.m_fTime;
    }
}

void ExpectKeyPoint(const NiPoint3& actual, const NiPoint3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectQuat(const NiQuaternion& actual, const NiQuaternion& expected, float tolerance) {
    EXPECT_NEAR(actual.m_fW, expected.m_fW, tolerance);
    EXPECT_NEAR(actual.m_fX, expected.m_fX, tolerance);
    EXPECT_NEAR(actual.m_fY, expected.m_fY, tolerance);
    EXPECT_NEAR(actual.m_fZ, expected.m_fZ, tolerance);
}

} // namespace

// Keys at 0, 1 and 3 with values 0, 10 and 4.
TEST(FloatKeys, LinearAndStepSegments) {
    KeyArray lin(KC_FLOAT, LINKEY, {FloatKey(0, 0), FloatKey(1, 10), FloatKey(3, 4)});
    // At 2 the second segment is half done: 10 + 0.5 * (4 - 10) = 7. The two sides differ outside
    // the keys: after the last key its value holds, while before the first key the first segment
    // is extended, giving -10 at -1.
    ExpectFloats(lin, {{0, 0}, {0.5f, 5}, {1, 10}, {2, 7}, {3, 4}, {5, 4}, {-1, -10}});

    KeyArray step(KC_FLOAT, STEPKEY,
                  {FloatKey<NiFloatKeyStep>(0, 0), FloatKey<NiFloatKeyStep>(1, 10),
                   FloatKey<NiFloatKeyStep>(3, 4)});
    // The next value holds from exactly its key's time on.
    ExpectFloats(step, {{0, 0}, {0.999f, 0}, {1, 10}, {2.9f, 10}, {3, 4}, {9, 4}});
}

TEST(FloatKeys, BezierSegmentsFollowTheirTangents) {
    // Flat ends: smoothstep 3u^2 - 2u^3; equal values with unit tangents: u (1 - u)(1 - 2u).
    KeyArray smooth(KC_FLOAT, BEZKEY, {FloatBez(0, 0, 0, 0), FloatBez(1, 1, 0, 0)});
    // At 0.25 the smoothstep is 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    ExpectFloats(smooth, {{0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}});
    KeyArray bump(KC_FLOAT, BEZKEY, {FloatBez(0, 0, 0, 1), FloatBez(2, 0, 1, 0)});
    // This segment lasts 2 seconds, so time 0.5 is u = 0.25 and the value is 0.25 * 0.75 * 0.5 =
    // 0.09375. A tangent of 1 is a slope per segment; read per second it would give twice that.
    ExpectFloats(bump, {{0.5f, 0.09375f}, {1, 0}, {1.5f, -0.09375f}});
}

TEST(FloatKeys, TCBTangentsAndSegments) {
    KeyArray tcb(KC_FLOAT, TCBKEY, {FloatTCB(0, 0), FloatTCB(1, 10), FloatTCB(3, 4)});
    // The ends mirror their neighbour; the inner key weighs its intervals 1 and 2.
    const float expectedDS[] = {10, 4.0f / 3, -6};
    // The inner key averages its value steps, 10 and -6, to 2. The incoming tangent scales this by
    // 2 * 1 / 3 to 4/3 and the outgoing one by 2 * 2 / 3 to 8/3, so each suits the length of its
    // own segment.
    const float expectedDD[] = {10, 8.0f / 3, -6};
    for (unsigned int i = 0; i < 3; ++i) {
        EXPECT_NEAR(tcb.As<NiFloatKeyTCB>(i).m_fDS, expectedDS[i], 1e-5f) << i;
        EXPECT_NEAR(tcb.As<NiFloatKeyTCB>(i).m_fDD, expectedDD[i], 1e-5f) << i;
    }
    // Halfway through a segment the value is the mean of the two keys plus an eighth of the
    // outgoing minus the incoming tangent. At 0.5 that is 5 + (10 - 4/3) / 8 = 6.0833, and at 2 it
    // is 7 + (8/3 + 6) / 8 = 8.0833.
    ExpectFloats(tcb, {{0.5f, 6.0833333f}, {1, 10}, {2, 8.0833333f}, {3, 4}});

    struct Case {
        float m_fT, m_fC, m_fB, m_fDS, m_fDD;
    };
    // Each tangent is a weighted sum of the steps 10 and -6, scaled by 2/3 or 4/3 as above. With
    // continuity 0.5 the incoming one is (0.25 * 10 - 0.75 * 6) * 2/3 = -4/3 and the outgoing one
    // (0.75 * 10 - 0.25 * 6) * 4/3 = 8. With bias 0.5 both use the weights 0.75 and 0.25, giving 6
    // * 2/3 = 4 and 6 * 4/3 = 8.
    const Case cases[] = {
        {0.5f, 0, 0, 2.0f / 3, 4.0f / 3}, // tension shortens both tangents
        {0, 0.5f, 0, -4.0f / 3, 8},       // continuity breaks them apart
        {0, 0, 0.5f, 4, 8},               // bias leans towards the incoming side
    };
    for (const Case& c : cases) {
        KeyArray keys(KC_FLOAT, TCBKEY,
                      {FloatTCB(0, 0), FloatTCB(1, 10, c.m_fT, c.m_fC, c.m_fB), FloatTCB(3, 4)});
        EXPECT_NEAR(keys.As<NiFloatKeyTCB>(1).m_fDS, c.m_fDS, 1e-5f);
        EXPECT_NEAR(keys.As<NiFloatKeyTCB>(1).m_fDD, c.m_fDD, 1e-5f);
    }
}

TEST(FloatKeys, CachedIndexIsOnlyAHint) {
    KeyArray lin(KC_FLOAT, LINKEY,
                 {FloatKey(0, 0), FloatKey(1, 10), FloatKey(2, 20), FloatKey(3, 30)});
    // The hints cover the right segment, a later one, the last key, which starts no segment, and
    // an index far beyond the four keys.
    for (unsigned int hint : {0u, 2u, 3u, 99u}) {
        unsigned int last = hint;
        // A hint that lies too late must not be trusted: the search has to get back to segment 0
        // and store that index.
        EXPECT_FLOAT_EQ(NiFloatKey::InterpolateAt(0.5f, lin.m_pkKeys, LINKEY, 4, last, lin.Size()),
                        5);
        EXPECT_EQ(last, 0u) << hint;
        // Continues with the index 0 left by the call above, so this is the forward search from
        // segment 0 to segment 2.
        EXPECT_FLOAT_EQ(NiFloatKey::InterpolateAt(2.5f, lin.m_pkKeys, LINKEY, 4, last, lin.Size()),
                        25);
        EXPECT_EQ(last, 2u);
    }
}

TEST(FloatKeys, KeysSharingATimeGiveFiniteValues) {
    KeyArray lin(KC_FLOAT, LINKEY, {FloatKey(1, 5), FloatKey(1, 10), FloatKey(2, 20)});
    for (float time : {0.0f, 1.0f, 1.5f}) {
        // The first two keys span no time, so dividing by that segment's length would give
        // infinity or NaN. Both hints are tried because they start the search on either side of
        // that empty segment.
        for (unsigned int hint : {0u, 1u}) {
            unsigned int last = hint;
            EXPECT_TRUE(std::isfinite(
                NiFloatKey::InterpolateAt(time, lin.m_pkKeys, LINKEY, 3, last, lin.Size())));
        }
    }
    // Past the shared time the later of the two keys counts: 10 + 0.5 * (20 - 10) = 15.
    EXPECT_FLOAT_EQ(EvaluateFloat(lin, 1.5f), 15);
}

// One key answers every time, whatever its kind; no keys give the content's default.
TEST(Keys, SingleKeyAndEmptyArrays) {
    KeyArray bez(KC_FLOAT, BEZKEY, {FloatBez(2, 7, 1, 1)});
    KeyArray tcb(KC_FLOAT, TCBKEY, {FloatTCB(2, 7)});
    // With one key there is no segment to extend, so times before and after it give its value too,
    // and the tangents of 1 play no part.
    for (float time : {-5.0f, 2.0f, 9.0f}) {
        EXPECT_FLOAT_EQ(EvaluateFloat(bez, time), 7);
        EXPECT_FLOAT_EQ(EvaluateFloat(tcb, time), 7);
    }
    KeyArray pos(KC_POS, BEZKEY,
                 {PosBez(1, NiPoint3(1, 2, 3), NiPoint3::UNIT_X, NiPoint3::UNIT_Y)});
    unsigned int last = 0;
    EXPECT_EQ(NiPosKey::InterpolateAt(5, pos.m_pkKeys, BEZKEY, 1, last, pos.Size()),
              NiPoint3(1, 2, 3));

    EXPECT_EQ(NiFloatKey::ValueAt(1, nullptr, LINKEY, 0, 8), 0.0f);
    EXPECT_EQ(NiPosKey::ValueAt(1, nullptr, LINKEY, 0, 16), NiPoint3::ZERO);
    EXPECT_EQ(NiRotKey::ValueAt(1, nullptr, LINKEY, 0, 20), NiQuaternion::IDENTITY);
    // The default colour is black with an alpha of 1, so it is not zero in each component as the
    // position is.
    EXPECT_EQ(NiColorKey::ValueAt(1, nullptr, LINKEY, 0, 20), NiColorA(0, 0, 0, 1));
    EXPECT_FALSE(NiBoolKey::ValueAt(1, nullptr, STEPKEY, 0, 8));
}

TEST(Keys, ValueAtClampsToTheKeyRange) {
    KeyArray lin(KC_FLOAT, LINKEY, {FloatKey(1, 10), FloatKey(2, 20)});
    // Time 0 lies before the first key and gives its 10, and time 3 gives the last key's 20.
    EXPECT_FLOAT_EQ(NiFloatKey::ValueAt(0, lin.m_pkKeys, LINKEY, 2, lin.Size()), 10);
    EXPECT_FLOAT_EQ(NiFloatKey::ValueAt(1.5f, lin.m_pkKeys, LINKEY, 2, lin.Size()), 15);
    EXPECT_FLOAT_EQ(NiFloatKey::ValueAt(3, lin.m_pkKeys, LINKEY, 2, lin.Size()), 20);
    // The cached evaluation extrapolates instead.
    EXPECT_FLOAT_EQ(EvaluateFloat(lin, 0), 0);
}

TEST(PosKeys, EveryKindAndItsDerivatives) {
    KeyArray lin(KC_POS, LINKEY, {PosKey(0, NiPoint3(0, 0, 0)), PosKey(2, NiPoint3(2, 4, -8))});
    unsigned int last = 0;
    // Time 0.5 of 2 is a quarter of the way, so each coordinate is a quarter of (2, 4, -8).
    ExpectKeyPoint(NiPosKey::InterpolateAt(0.5f, lin.m_pkKeys, LINKEY, 2, last, lin.Size()),
                   NiPoint3(0.5f, 1, -2));

    // out0 = (3, 0, 0), in1 = (0, 3, 0), D = (1, 1, 0): A = (-3, 0, 0), B = (1, 1, 0).
    KeyArray bez(KC_POS, BEZKEY,
                 {PosBez(0, NiPoint3::ZERO, NiPoint3::ZERO, NiPoint3(3, 0, 0)),
                  PosBez(1, NiPoint3(1, 1, 0), NiPoint3(0, 3, 0), NiPoint3::ZERO)});
    // The coefficients sit on the key that starts the segment: A = 3D - 2 out0 - in1 and B = out0
    // + in1 - 2D.
    ExpectKeyPoint(bez.As<NiPosKeyBez>(0).m_kA, NiPoint3(-3, 0, 0));
    ExpectKeyPoint(bez.As<NiPosKeyBez>(0).m_kB, NiPoint3(1, 1, 0));
    last = 0;
    // With p = out0 u + A u^2 + B u^3 at u = 0.5, x is 1.5 - 0.75 + 0.125 = 0.875 and y is 0.125.
    ExpectKeyPoint(NiPosKey::InterpolateAt(0.5f, bez.m_pkKeys, BEZKEY, 2, last, bez.Size()),
                   NiPoint3(0.875f, 0.125f, 0));

    struct Derivatives {
        const KeyArray* m_pkKeys;
        NiPoint3 m_kFirst;
        NiPoint3 m_kSecond;
    };
    KeyArray step(
        KC_POS, STEPKEY,
        {PosKey<NiPosKeyStep>(0, NiPoint3::ZERO), PosKey<NiPosKeyStep>(1, NiPoint3(1, 2, 3))});
    // The derivatives are taken by u, so the linear path gives its whole step (2, 4, -8) although
    // it lasts 2 seconds. For the Bezier path out0 + 2Au + 3Bu^2 gives 3 - 3 + 0.75 in x, and 2A +
    // 6Bu gives -6 + 3.
    const Derivatives cases[] = {
        {&lin, NiPoint3(2, 4, -8), NiPoint3::ZERO},
        {&bez, NiPoint3(0.75f, 0.75f, 0), NiPoint3(-3, 3, 0)},
        {&step, NiPoint3(-1, -2, -3), NiPoint3::ZERO}, // reversed, as step paths report it
    };
    for (const Derivatives& c : cases) {
        const KeyArray& keys = *c.m_pkKeys;
        NiPoint3 first, second;
        // The first argument is the fraction within the segment, not a time, and the result is
        // written through the last one.
        keys.Kind().m_pfnFirstDerivative(0.5f, keys.At(0), keys.At(1), &first);
        keys.Kind().m_pfnSecondDerivative(0.5f, keys.At(0), keys.At(1), &second);
        ExpectKeyPoint(first, c.m_kFirst);
        ExpectKeyPoint(second, c.m_kSecond);
    }
}

TEST(PosKeys, TCBMatchesTheFloatCurvePerCoordinate) {
    KeyArray tcb(KC_POS, TCBKEY,
                 {PosTCB(0, NiPoint3(0, 0, 1)), PosTCB(1, NiPoint3(10, 0, 1)),
                  PosTCB(3, NiPoint3(4, 0, 1))});
    unsigned int last = 0;
    // The x values and times are those of the float TCB test, so the same results are expected.
    // The constant y and z must stay put, which shows that the coordinates do not mix.
    ExpectKeyPoint(NiPosKey::InterpolateAt(0.5f, tcb.m_pkKeys, TCBKEY, 3, last, tcb.Size()),
                   NiPoint3(6.0833333f, 0, 1), 1e-4f);
    ExpectKeyPoint(NiPosKey::InterpolateAt(2, tcb.m_pkKeys, TCBKEY, 3, last, tcb.Size()),
                   NiPoint3(8.0833333f, 0, 1), 1e-4f);
}

TEST(PosKeys, MaximumCurvature) {
    // Tangents along the line: a straight path does not bend.
    KeyArray straight(KC_POS, BEZKEY,
                      {PosBez(0, NiPoint3::ZERO, NiPoint3(1, 0, 0), NiPoint3(1, 0, 0)),
                       PosBez(1, NiPoint3(3, 0, 0), NiPoint3(2, 0, 0), NiPoint3(2, 0, 0))});
    EXPECT_EQ(straight.Kind().m_pfnCurvature(straight.m_pkKeys, 2), 0.0f);
    KeyArray bent(KC_POS, BEZKEY,
                  {PosBez(0, NiPoint3::ZERO, NiPoint3::ZERO, NiPoint3(3, 0, 0)),
                   PosBez(1, NiPoint3(1, 1, 0), NiPoint3(0, 3, 0), NiPoint3::ZERO)});
    // At u = 0.5: v = (0.75, 0.75, 0), a = (-3, 3, 0): |v x a| / |v|^2 = 4.5 / 1.125 = 4.
    EXPECT_GE(bent.Kind().m_pfnCurvature(bent.m_pkKeys, 2), 4.0f - 1e-4f);
    // A single key forms no segment, so there is no curve to measure and the result is 0.
    EXPECT_EQ(bent.Kind().m_pfnCurvature(bent.m_pkKeys, 1), 0.0f);
    KeyArray lin(KC_POS, LINKEY, {PosKey(0, NiPoint3::ZERO), PosKey(1, NiPoint3(0, 1, 0))});
    EXPECT_EQ(lin.Kind().m_pfnCurvature(lin.m_pkKeys, 2), 0.0f);
}

TEST(RotKeys, LinearStepAndHemisphere) {
    KeyArray lin(KC_ROT, LINKEY, {RotKey(0, NiQuaternion::IDENTITY), RotKey(1, AboutZ(90))});
    unsigned int last = 0;
    ExpectQuat(NiRotKey::InterpolateAt(0.5f, lin.m_pkKeys, LINKEY, 2, last, lin.Size()), AboutZ(45),
               2e-3f);

    // 350 degrees between the keys plays as -10 degrees.
    KeyArray wrap(KC_ROT, LINKEY, {RotKey(0, NiQuaternion::IDENTITY), RotKey(1, AboutZ(350))});
    // Half of 350 degrees is 175, whose cosine is negative. The key is stored negated, which is
    // the same rotation but on the first key's side, so the interpolation takes the short way.
    EXPECT_GT(wrap.As<NiRotKey>(1).m_kQuat.m_fW, 0.0f);
    last = 0;
    ExpectQuat(NiRotKey::InterpolateAt(0.5f, wrap.m_pkKeys, LINKEY, 2, last, wrap.Size()),
               AboutZ(-5), 2e-3f);

    KeyArray step(
        KC_ROT, STEPKEY,
        {RotKey<NiRotKeyStep>(0, NiQuaternion::IDENTITY), RotKey<NiRotKeyStep>(1, AboutZ(90))});
    last = 0;
    EXPECT_EQ(NiRotKey::InterpolateAt(0.99f, step.m_pkKeys, STEPKEY, 2, last, step.Size()),
              NiQuaternion::IDENTITY);
    EXPECT_EQ(NiRotKey::InterpolateAt(1, step.m_pkKeys, STEPKEY, 2, last, step.Size()), AboutZ(90));

    // A w just past 1 (rounding in a file) is clamped.
    KeyArray clamped(KC_ROT, LINKEY, {RotKey(0, NiQuaternion(1.0000001f, 0, 0, 0))});
    EXPECT_EQ(clamped.As<NiRotKey>(0).m_kQuat.m_fW, 1.0f);
}

TEST(RotKeys, BezierAndTCBSquad) {
    // Symmetric about the middle: both squads pass through 45 degrees there.
    KeyArray bez(
        KC_ROT, BEZKEY,
        {RotKey<NiRotKeyBez>(0, NiQuaternion::IDENTITY), RotKey<NiRotKeyBez>(1, AboutZ(90))});
    // An end key has one neighbour, and its control lies a quarter of the turn away from that
    // neighbour: 90 / 4 = 22.5 degrees, before the first key and beyond the last.
    ExpectQuat(bez.As<NiRotKeyBez>(0).m_kIntQuat, AboutZ(-22.5f), 1e-5f);
    ExpectQuat(bez.As<NiRotKeyBez>(1).m_kIntQuat, AboutZ(112.5f), 1e-5f);
    KeyArray tcb(KC_ROT, TCBKEY, {RotTCB(0, NiQuaternion::IDENTITY), RotTCB(1, AboutZ(90))});
    // The TCB controls at the ends lie half the turn out, 45 degrees instead of 22.5.
    ExpectQuat(tcb.As<NiRotKeyTCB>(0).m_kA, AboutZ(-45), 1e-5f);
    ExpectQuat(tcb.As<NiRotKeyTCB>(1).m_kB, AboutZ(135), 1e-5f);
    for (const KeyArray* keys : {&bez, &tcb}) {
        unsigned int last = 0;
        ExpectQuat(
            NiRotKey::InterpolateAt(0.5f, keys->m_pkKeys, keys->m_eType, 2, last, keys->Size()),
            AboutZ(45), 2e-3f);
    }

    // With even spacing and no tension, continuity or bias the TCB controls of an inner
    // key are the Bezier control.
    KeyArray bez3(KC_ROT, BEZKEY,
                  {RotKey<NiRotKeyBez>(0, AboutZ(0)), RotKey<NiRotKeyBez>(1, AboutZ(40)),
                   RotKey<NiRotKeyBez>(2, AboutZ(120))});
    KeyArray tcb3(KC_ROT, TCBKEY,
                  {RotTCB(0, AboutZ(0)), RotTCB(1, AboutZ(40)), RotTCB(2, AboutZ(120))});
    // The turns around the inner key are 40 and 80 degrees. A quarter of their difference, 10, is
    // taken off the key's 40, so the controls compared here lie at 30 degrees.
    ExpectQuat(tcb3.As<NiRotKeyTCB>(1).m_kA, bez3.As<NiRotKeyBez>(1).m_kIntQuat, 1e-5f);
    ExpectQuat(tcb3.As<NiRotKeyTCB>(1).m_kB, bez3.As<NiRotKeyBez>(1).m_kIntQuat, 1e-5f);
}

namespace {

// Euler key with x: 0 -> pi/2 and z: 0 -> pi over one second, y empty.
void MakeEuler(KeyArray& euler) {
    auto* key = static_cast<NiRotKeyEuler*>(euler.Kind().m_pfnCreate(1));
    auto* x = new NiFloatKeyLin[2]{FloatKey(0, 0), FloatKey(1, 1.5707963f)};
    auto* z = new NiFloatKeyLin[2]{FloatKey(0, 0), FloatKey(1, 3.1415927f)};
    const unsigned int counts[3] = {2, 0, 2};
    // An axis without keys is described by count 0, NOINTERPKEY and a null array together.
    const NiKeyType types[3] = {LINKEY, NOINTERPKEY, LINKEY};
    NiAnimKey* arrays[3] = {x, nullptr, z};
    key->SetAxisKeys(counts, types, arrays);
    // The pointer is overwritten without releasing what was there, so the array passed in must
    // still be empty.
    euler.m_pkKeys = key;
    euler.m_uiCount = 1;
}

} // namespace

TEST(RotKeys, EulerAnglesAboutXThenYThenZ) {
    KeyArray euler(KC_ROT, EULERKEY);
    MakeEuler(euler);
    const NiRotKeyEuler& key = euler.As<NiRotKeyEuler>(0);
    EXPECT_EQ(key.GetKeySize(0), sizeof(NiFloatKeyLin));
    EXPECT_EQ(key.GetKeySize(1), 0);
    struct Case {
        float m_fTime;
        NiQuaternion m_kExpected;
    };
    // At 0.5 the angles are 45 degrees about x and 90 about z. With x applied first, y is
    // sin(22.5) * sin(45) = 0.2706; in the opposite order it would be negative, so this case pins
    // down the order.
    const Case cases[] = {
        {0, NiQuaternion::IDENTITY},
        {0.5f, NiQuaternion(0.6532815f, 0.2705981f, 0.2705981f, 0.6532815f)},
        {1, NiQuaternion(0, 0, 0.7071068f, 0.7071068f)},
    };
    for (const Case& c : cases) {
        unsigned int last = 0;
        // The Euler array has one key, yet its value changes with time, because the time is looked
        // up in the axis keys. Both ways of evaluating must agree on that.
        ExpectQuat(
            NiRotKey::InterpolateAt(c.m_fTime, euler.m_pkKeys, EULERKEY, 1, last, euler.Size()),
            c.m_kExpected, 1e-5f);
        ExpectQuat(NiRotKey::ValueAt(c.m_fTime, euler.m_pkKeys, EULERKEY, 1, euler.Size()),
                   c.m_kExpected, 1e-5f);
    }
}

TEST(ColorAndBoolKeys, LinearAndStep) {
    KeyArray lin(KC_COLOR, LINKEY,
                 {ColorKey(0, NiColorA(0, 0, 0, 1)), ColorKey(2, NiColorA(1, 0.5f, 0, 0))});
    unsigned int last = 0;
    // A quarter of the way along, alpha is interpolated like the other components and falls from 1
    // to 0.75. These fractions are exact in binary, so no tolerance is needed.
    EXPECT_EQ(NiColorKey::InterpolateAt(0.5f, lin.m_pkKeys, LINKEY, 2, last, lin.Size()),
              NiColorA(0.25f, 0.125f, 0, 0.75f));
    KeyArray step(KC_COLOR, STEPKEY,
                  {ColorKey<NiColorKeyStep>(0, NiColorA::WHITE),
                   ColorKey<NiColorKeyStep>(1, NiColorA::BLACK)});
    last = 0;
    EXPECT_EQ(NiColorKey::InterpolateAt(0.5f, step.m_pkKeys, STEPKEY, 2, last, step.Size()),
              NiColorA::WHITE);
    EXPECT_EQ(NiColorKey::InterpolateAt(1, step.m_pkKeys, STEPKEY, 2, last, step.Size()),
              NiColorA::BLACK);

    KeyArray flags(KC_BOOL, STEPKEY, {BoolKey(0, false), BoolKey(1, true), BoolKey(2, false)});
    // A flag changes at exactly its key's time, and the last one, false, holds after time 2.
    const std::pair<float, bool> cases[] = {
        {0.5f, false}, {1, true}, {1.5f, true}, {2, false}, {3, false}};
    last = 0;
    for (const auto& [time, expected] : cases) {
        EXPECT_EQ(NiBoolKey::InterpolateAt(time, flags.m_pkKeys, STEPKEY, 3, last, flags.Size()),
                  expected)
            << time;
    }
}

// The no-interpolation kinds give their fixed values between keys.
TEST(Keys, NoInterpolationKindsGiveFixedValues) {
    NiFloatKey f[2];
    // The second key of each pair is moved to time 1, so that 0.5 lies strictly between two keys.
    f[1].m_fTime = 1;
    NiPosKey p[2];
    p[1].m_fTime = 1;
    // Position and bool keys get stored values that differ from the expected results, which shows
    // that the fixed value is not read from the keys.
    p[0].m_kPos = NiPoint3(5, 5, 5);
    NiRotKey r[2];
    r[1].m_fTime = 1;
    NiColorKey c[2];
    c[1].m_fTime = 1;
    NiBoolKey b[2];
    b[1].m_fTime = 1;
    b[0].m_bValue = b[1].m_bValue = true;
    unsigned int last = 0;
    // These are plain arrays without a KeyArray, so the distance between keys has to be passed as
    // the size of the key class.
    EXPECT_EQ(NiFloatKey::InterpolateAt(0.5f, f, NOINTERPKEY, 2, last, sizeof(NiFloatKey)), 0.0f);
    EXPECT_EQ(NiPosKey::InterpolateAt(0.5f, p, NOINTERPKEY, 2, last, sizeof(NiPosKey)),
              NiPoint3::ZERO);
    EXPECT_EQ(NiRotKey::InterpolateAt(0.5f, r, NOINTERPKEY, 2, last, sizeof(NiRotKey)),
              NiQuaternion::IDENTITY);
    EXPECT_EQ(NiColorKey::InterpolateAt(0.5f, c, NOINTERPKEY, 2, last, sizeof(NiColorKey)),
              NiColorA::BLACK);
    EXPECT_FALSE(NiBoolKey::InterpolateAt(0.5f, b, NOINTERPKEY, 2, last, sizeof(NiBoolKey)));
}
