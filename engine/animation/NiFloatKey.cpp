/*
 * Evaluates arrays of float keys and works out the tangents that the curved kinds need. The table
 * g_akFloatKeyKinds pairs each key type with its interpolation function and, for TCB keys, a
 * function that fills derived values. Bezier and TCB segments both end in the same Hermite curve
 * and differ only in where the tangents come from: stored in the key, or derived from its
 * neighbours. TCB tangents therefore have to be filled after the keys change and before they are
 * evaluated.
 */
#include "engine/animation/NiFloatKey.h"

#include "engine/animation/NiKeyOps.h"

namespace {

// Leaves `out` untouched, so the caller's value stands.
void InterpolateNothing(float, const NiAnimKey*, const NiAnimKey*, void*) {}

void FloatInterpolateLin(float u, const NiAnimKey* key0, const NiAnimKey* key1, void* out) {
    *static_cast<float*>(out) = NiAnimKey::Lerp(u, static_cast<const NiFloatKey*>(key0)->m_fValue,
                                                static_cast<const NiFloatKey*>(key1)->m_fValue);
}

// A segment uses the outgoing tangent of its first key and the incoming one of its second.
// Tangents are measured per segment (u from 0 to 1), not per unit of time.
void FloatInterpolateBez(float u, const NiAnimKey* key0, const NiAnimKey* key1, void* out) {
    const auto* k0 = static_cast<const NiFloatKeyBez*>(key0);
    const auto* k1 = static_cast<const NiFloatKeyBez*>(key1);
    *static_cast<float*>(out) =
        NiAnimKey::Hermite(u, k0->m_fValue, k0->m_fOutTan, k1->m_fValue, k1->m_fInTan);
}

// DD leaves the first key and DS enters the second. FromStream does not set either, so
// FillDerivedValues must have run.
void FloatInterpolateTCB(float u, const NiAnimKey* key0, const NiAnimKey* key1, void* out) {
    const auto* k0 = static_cast<const NiFloatKeyTCB*>(key0);
    const auto* k1 = static_cast<const NiFloatKeyTCB*>(key1);
    *static_cast<float*>(out) =
        NiAnimKey::Hermite(u, k0->m_fValue, k0->m_fDD, k1->m_fValue, k1->m_fDS);
}

// The first key's value holds for the whole segment and changes only when u reaches 1.
void FloatInterpolateStep(float u, const NiAnimKey* key0, const NiAnimKey* key1, void* out) {
    *static_cast<float*>(out) = u < 1.0f ? static_cast<const NiFloatKey*>(key0)->m_fValue
                                         : static_cast<const NiFloatKey*>(key1)->m_fValue;
}

void FloatFillTCB(NiAnimKey* keys, unsigned int count, unsigned char) {
    NiFloatKeyTCB::FillDerivedValues(static_cast<NiFloatKeyTCB*>(keys), count);
}

constexpr NiKeyKind FloatMakeNoInterp() {
    NiKeyKind kind = NiKeyOps::NoInterpKind<NiFloatKey>();
    kind.m_pfnInterpolate = &InterpolateNothing;
    return kind;
}

template <class K>
constexpr NiKeyKind FloatMakeKind(NiKeyKind::CurveFunction interpolate,
                                  NiKeyKind::FillFunction fill = &NiKeyOps::FillNothing) {
    NiKeyKind kind = NiKeyOps::ArrayKind<K>();
    kind.m_pfnInterpolate = interpolate;
    kind.m_pfnFill = fill;
    return kind;
}

} // namespace

// The entries stand in the order of NiKeyType, so a new type needs its entry at the same position.
// The empty entry is a type without a float form. constinit has the table ready before any dynamic
// initialization runs.
constinit const NiKeyKind g_akFloatKeyKinds[NUMKEYTYPES] = {
    FloatMakeNoInterp(),
    FloatMakeKind<NiFloatKeyLin>(&FloatInterpolateLin),
    FloatMakeKind<NiFloatKeyBez>(&FloatInterpolateBez),
    FloatMakeKind<NiFloatKeyTCB>(&FloatInterpolateTCB, &FloatFillTCB),
    NiKeyKind{},
    FloatMakeKind<NiFloatKeyStep>(&FloatInterpolateStep),
};

float NiFloatKey::InterpolateAt(float time, const NiAnimKey* keys, NiKeyType type,
                                unsigned int count, unsigned int& lastIndex, unsigned char size) {
    return NiKeyOps::InterpolateAt<NiFloatKey>(time, keys, type, count, lastIndex, size, 0.0f);
}

float NiFloatKey::ValueAt(float time, const NiAnimKey* keys, NiKeyType type, unsigned int count,
                          unsigned char size) {
    return NiKeyOps::ValueAt<NiFloatKey>(time, keys, type, count, size, 0.0f);
}

// `slope` is the old curve's derivative at t per unit of time, and each tangent is that slope
// times its new segment's length. Take the line from (0, 0) to (4, 8) with both tangents 8, split
// at t = 1: the slope is 2, so newIn = 2 and newOut = 6, while out0 becomes 2 and in1 becomes 6.
void NiFloatKeyBez::SplitTangents(float t, float t0, float y0, float& out0, float t1, float y1,
                                  float& in1, float& newIn, float& newOut) {
    const float span = t1 - t0;
    // Written as a negation so that a NaN span also ends here. The neighbours' tangents stay as
    // they were.
    if (!(span > 0.0f)) {
        newIn = newOut = 0.0f;
        return;
    }
    const float w = (t - t0) / span;
    const float d = y1 - y0;
    const float slope =
        (out0 + w * (3.0f * w * (out0 - 2.0f * d + in1) + 2.0f * (3.0f * d - 2.0f * out0 - in1))) /
        span;
    newIn = slope * (t - t0);
    newOut = slope * (t1 - t);
    // The old tangents may be scaled only now, since `slope` was computed from their full-length
    // values.
    out0 *= w;
    in1 *= (t1 - t) / span;
}

void NiFloatKeyBez::Inserted(NiFloatKeyBez* keys, unsigned int count, unsigned int position) {
    // A key at either end splits no segment and keeps the tangents it came with.
    if (position == 0 || position + 1 >= count) {
        return;
    }
    NiFloatKeyBez& before = keys[position - 1];
    NiFloatKeyBez& key = keys[position];
    NiFloatKeyBez& after = keys[position + 1];
    SplitTangents(key.m_fTime, before.m_fTime, before.m_fValue, before.m_fOutTan, after.m_fTime,
                  after.m_fValue, after.m_fInTan, key.m_fInTan, key.m_fOutTan);
}

// With tension, continuity and bias 0, both tangents start as the mean of the two value steps,
// then are weighted by interval length. For p = 0, v = 4, n = 6, a = 1 and b = 3 the mean is 3,
// the weights are 0.5 and 1.5, and so ds = 1.5 and dd = 4.5: a slope of 1.5 on both sides.
void NiComputeTCBTangents(float tension, float continuity, float bias, float p, float v, float n,
                          float a, float b, float& ds, float& dd) {
    const float oneMinusT = 1.0f - tension;
    const float toV = v - p;
    const float fromV = n - v;
    const float sum = a + b;
    // Two keys at one time leave no interval to weigh by: both tangents take equal weight.
    const float inWeight = sum > 0.0f ? 2.0f * a / sum : 1.0f;
    const float outWeight = sum > 0.0f ? 2.0f * b / sum : 1.0f;
    ds = (oneMinusT * (1.0f - continuity) * (1.0f + bias) * 0.5f * toV +
          oneMinusT * (1.0f + continuity) * (1.0f - bias) * 0.5f * fromV) *
         inWeight;
    dd = (oneMinusT * (1.0f + continuity) * (1.0f + bias) * 0.5f * toV +
          oneMinusT * (1.0f - continuity) * (1.0f - bias) * 0.5f * fromV) *
         outWeight;
}

void NiFloatKeyTCB::FillDerivedValues(NiFloatKeyTCB* keys, unsigned int count) {
    if (!keys || count < 2) {
        return;
    }
    for (unsigned int i = 0; i < count; ++i) {
        NiFloatKeyTCB& key = keys[i];
        const float v = key.m_fValue;
        float p, n, a = 1.0f, b = 1.0f;
        // An end key has one neighbour, so the missing one is mirrored through it. A first key of
        // 5 followed by 8 gets p = 2, making both steps 3; a and b stay 1 and weigh them equally.
        if (i == 0) {
            p = 2.0f * v - keys[1].m_fValue;
            n = keys[1].m_fValue;
        } else if (i + 1 == count) {
            p = keys[i - 1].m_fValue;
            n = 2.0f * v - keys[i - 1].m_fValue;
        } else {
            p = keys[i - 1].m_fValue;
            n = keys[i + 1].m_fValue;
            a = key.m_fTime - keys[i - 1].m_fTime;
            b = keys[i + 1].m_fTime - key.m_fTime;
        }
        NiComputeTCBTangents(key.m_fTension, key.m_fContinuity, key.m_fBias, p, v, n, a, b,
                             key.m_fDS, key.m_fDD);
    }
}
