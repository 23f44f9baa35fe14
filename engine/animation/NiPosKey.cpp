/*
 * Implements interpolation of position keys and publishes it as a table with one set of functions
 * for each key type. Bezier and TCB keys share one cubic, whose coefficients are stored in the key
 * that starts the segment; the fill functions must therefore run after keys are loaded, inserted
 * or edited and before the curve is evaluated. Sampling by time goes through NiKeyOps, while
 * CoordinateFrame takes the derivatives from the table to build the axes used for following a
 * path.
 */
#include "engine/animation/NiPosKey.h"

#include "engine/animation/NiFloatKey.h"
#include "engine/animation/NiKeyOps.h"
#include "engine/animation/NiKeyTypeTable.h"

#include <algorithm>
#include <cmath>

namespace {

// Steps per segment when the curvature of a path is sampled.
constexpr unsigned int kCurvatureSteps = 20;

NiPoint3& PosOut(void* out) {
    return *static_cast<NiPoint3*>(out);
}

const NiPoint3& P(const NiAnimKey* key) {
    return static_cast<const NiPosKey*>(key)->m_kPos;
}

// The cubic's outgoing tangent, A and B of the segment starting at a key.
struct Cubic {
    // These refer into the key itself, so a Cubic is usable only while that key stays in place.
    const NiPoint3& m_kT;
    const NiPoint3& m_kA;
    const NiPoint3& m_kB;
};

// The two key types keep the outgoing tangent in different fields. The casts are unchecked, so the
// flag must match the real type of the key.
Cubic CubicOf(const NiAnimKey* key0, bool tcb) {
    if (tcb) {
        const auto* k = static_cast<const NiPosKeyTCB*>(key0);
        return {k->m_kDD, k->m_kA, k->m_kB};
    }
    const auto* k = static_cast<const NiPosKeyBez*>(key0);
    return {k->m_kOutTan, k->m_kA, k->m_kB};
}

void Zero(float, const NiAnimKey*, const NiAnimKey*, void* out) {
    PosOut(out) = NiPoint3::ZERO;
}

void PosInterpolateLin(float u, const NiAnimKey* key0, const NiAnimKey* key1, void* out) {
    const NiPoint3& a = P(key0);
    const NiPoint3& b = P(key1);
    PosOut(out) = NiPoint3(NiAnimKey::Lerp(u, a.x, b.x), NiAnimKey::Lerp(u, a.y, b.y),
                           NiAnimKey::Lerp(u, a.z, b.z));
}

// The derivative is taken over u and not over time: from (0, 0, 0) to (4, 0, 0) it is (4, 0, 0),
// however far apart the keys are.
void LinFirstDerivative(float, const NiAnimKey* key0, const NiAnimKey* key1, void* out) {
    PosOut(out) = P(key1) - P(key0);
}

// Holds the first key for the whole segment and switches only when u reaches 1.
void PosInterpolateStep(float u, const NiAnimKey* key0, const NiAnimKey* key1, void* out) {
    PosOut(out) = u < 1.0f ? P(key0) : P(key1);
}

// The reverse of the linear kind's, as step paths have always reported it.
void StepFirstDerivative(float, const NiAnimKey* key0, const NiAnimKey* key1, void* out) {
    PosOut(out) = P(key0) - P(key1);
}

// Evaluates p0 + T u + A u^2 + B u^3 in nested form. The second key is not read, because its value
// and tangent are already contained in A and B; at u = 1 the sum comes to its position.
template <bool TCB>
void InterpolateCubic(float u, const NiAnimKey* key0, const NiAnimKey*, void* out) {
    const Cubic c = CubicOf(key0, TCB);
    PosOut(out) = P(key0) + (c.m_kT + (c.m_kA + c.m_kB * u) * u) * u;
}

// The first derivative, T + 2A u + 3B u^2. With T = 0, A = 12 and B = -8 it gives 6 at u = 0.5.
template <bool TCB>
void CubicFirstDerivative(float u, const NiAnimKey* key0, const NiAnimKey*, void* out) {
    const Cubic c = CubicOf(key0, TCB);
    PosOut(out) = c.m_kT + (c.m_kA * 2.0f + c.m_kB * (3.0f * u)) * u;
}

// The second derivative, 2A + 6B u. The same numbers give 24 - 24 = 0 at u = 0.5, the point of
// inflection.
template <bool TCB>
void CubicSecondDerivative(float u, const NiAnimKey* key0, const NiAnimKey*, void* out) {
    const Cubic c = CubicOf(key0, TCB);
    PosOut(out) = c.m_kA * 2.0f + c.m_kB * (6.0f * u);
}

float PosNoCurvature(const NiAnimKey*, unsigned int) {
    return 0.0f;
}

// The largest |v x a| / |v|^2 over 21 samples of every segment.
template <class K> float MaxCurvature(const NiAnimKey* keys, unsigned int count) {
    constexpr bool tcb = K::TYPE == TCBKEY;
    const K* array = static_cast<const K*>(keys);
    float largest = 0.0f;
    // Comparing i + 1 with count avoids an underflow when count is 0; a null array, no keys or a
    // single key gives 0.
    for (unsigned int i = 0; keys && i + 1 < count; ++i) {
        // The bound is inclusive, so both ends of the segment are sampled (u = 0 and u = 1).
        for (unsigned int step = 0; step <= kCurvatureSteps; ++step) {
            const float u = static_cast<float>(step) * (1.0f / kCurvatureSteps);
            NiPoint3 v, a;
            CubicFirstDerivative<tcb>(u, &array[i], &array[i + 1], &v);
            CubicSecondDerivative<tcb>(u, &array[i], &array[i + 1], &a);
            // This is the squared length, which is the divisor the formula needs.
            const float speed = v.SqrLength();
            // A path that stops has no direction to bend.
            if (speed > 0.0f) {
                largest = std::max(largest, v.Cross(a).Length() / speed);
            }
        }
    }
    return largest;
}

// Adapts the typed fill to the signature of the table. The key size is not needed, since the cast
// fixes the key type.
void PosFillBez(NiAnimKey* keys, unsigned int count, unsigned char) {
    NiPosKeyBez::FillDerivedValues(static_cast<NiPosKeyBez*>(keys), count);
}

void PosFillTCB(NiAnimKey* keys, unsigned int count, unsigned char) {
    NiPosKeyTCB::FillDerivedValues(static_cast<NiPosKeyTCB*>(keys), count);
}

// A, B of the segment from value p0 with outgoing tangent t0 to value p1 with incoming t1.
void Coefficients(const NiPoint3& p0, const NiPoint3& t0, const NiPoint3& p1, const NiPoint3& t1,
                  NiPoint3& a, NiPoint3& b) {
    // Solves for the cubic that leaves p0 with slope t0 and reaches p1 with slope t1. On one axis,
    // going from 0 to 4 with zero tangents gives d = 4, a = 12 and b = -8; at u = 0.5 the curve is
    // then at 12/4 - 8/8 = 2, halfway.
    const NiPoint3 d = p1 - p0;
    a = d * 3.0f - (t1 + t0 * 2.0f);
    b = (t0 + t1) - d * 2.0f;
}

constexpr NiKeyKind PosMakeNoInterp() {
    NiKeyKind kind = NiKeyOps::NoInterpKind<NiPosKey>();
    kind.m_pfnInterpolate = &Zero;
    kind.m_pfnFirstDerivative = &Zero;
    kind.m_pfnSecondDerivative = &Zero;
    kind.m_pfnCurvature = &PosNoCurvature;
    return kind;
}

template <class K>
constexpr NiKeyKind PosMakeKind(NiKeyKind::CurveFunction interpolate,
                                NiKeyKind::CurveFunction first, NiKeyKind::CurveFunction second,
                                NiKeyKind::CurvatureFunction curvature,
                                NiKeyKind::FillFunction fill = &NiKeyOps::FillNothing) {
    // ArrayKind supplies the general entries for the key type, and those specific to positions are
    // set over them. The default fill does nothing, which suits linear and step keys because they
    // store no derived values.
    NiKeyKind kind = NiKeyOps::ArrayKind<K>();
    kind.m_pfnInterpolate = interpolate;
    kind.m_pfnFirstDerivative = first;
    kind.m_pfnSecondDerivative = second;
    kind.m_pfnCurvature = curvature;
    kind.m_pfnFill = fill;
    return kind;
}

} // namespace

// The entries stand in the order of the key type values, so a new type must go into its matching
// slot. The fifth slot is given no position functions. Constant initialization makes the table
// usable by other static initializers.
constinit const NiKeyKind g_akPosKeyKinds[NUMKEYTYPES] = {
    PosMakeNoInterp(),
    PosMakeKind<NiPosKeyLin>(&PosInterpolateLin, &LinFirstDerivative, &Zero, &PosNoCurvature),
    PosMakeKind<NiPosKeyBez>(&InterpolateCubic<false>, &CubicFirstDerivative<false>,
                             &CubicSecondDerivative<false>, &MaxCurvature<NiPosKeyBez>,
                             &PosFillBez),
    PosMakeKind<NiPosKeyTCB>(&InterpolateCubic<true>, &CubicFirstDerivative<true>,
                             &CubicSecondDerivative<true>, &MaxCurvature<NiPosKeyTCB>, &PosFillTCB),
    NiKeyKind{},
    PosMakeKind<NiPosKeyStep>(&PosInterpolateStep, &StepFirstDerivative, &Zero, &PosNoCurvature),
};

NiPoint3 NiPosKey::InterpolateAt(float time, const NiAnimKey* keys, NiKeyType type,
                                 unsigned int count, unsigned int& lastIndex, unsigned char size) {
    return NiKeyOps::InterpolateAt<NiPosKey>(time, keys, type, count, lastIndex, size,
                                             NiPoint3::ZERO);
}

// Unlike InterpolateAt, this takes no index held by the caller, so a lookup leaves no state
// behind.
NiPoint3 NiPosKey::ValueAt(float time, const NiAnimKey* keys, NiKeyType type, unsigned int count,
                           unsigned char size) {
    return NiKeyOps::ValueAt<NiPosKey>(time, keys, type, count, size, NiPoint3::ZERO);
}

void NiPosKey::CoordinateFrame(float u, const NiAnimKey* key0, const NiAnimKey* key1,
                               NiKeyType type, NiPoint3& tangent, NiPoint3& normal,
                               NiPoint3& binormal, float& curvature) {
    const NiKeyKind& kind = NiKeyTypeTable::Get(KC_POS, type);
    NiPoint3 d1 = NiPoint3::ZERO;
    NiPoint3 d2 = NiPoint3::ZERO;
    // For a kind lacking either function both derivatives stay zero, and the guard on the division
    // below then yields curvature 0.
    if (kind.m_pfnFirstDerivative && kind.m_pfnSecondDerivative) {
        kind.m_pfnFirstDerivative(u, key0, key1, &d1);
        kind.m_pfnSecondDerivative(u, key0, key1, &d2);
    }
    const float speed = d1.SqrLength();
    tangent = d1;
    tangent.Normalize();
    curvature = speed > 0.0f ? d1.Cross(d2).Length() / speed : 0.0f;
    if (std::fabs(curvature) > 1e-6f) {
        // Removes from d2 its part along the tangent, leaving the direction of the bend. For d1 =
        // (2, 0, 0) and d2 = (1, 3, 0), speed is 4 and curvature 6/4 = 1.5; the normal is (4, 12,
        // 0) - (4, 0, 0) = (0, 12, 0), or (0, 1, 0) once normalized.
        normal = d2 * speed - d1 * d1.Dot(d2);
    } else {
        curvature = 0.0f;
        // A straight stretch has no bend to point at, so a perpendicular is built from the tangent
        // alone: (1, 0, 0) gives (0, -1, 0). That formula would give almost zero for a tangent
        // along z, so the other branch uses y and z instead.
        if (std::fabs(tangent.x) > 1e-6f || std::fabs(tangent.y) > 1e-6f) {
            normal = NiPoint3(tangent.y, -tangent.x, 0.0f);
        } else {
            normal = NiPoint3(0.0f, -tangent.z, tangent.y);
        }
    }
    normal.Normalize();
    binormal = tangent.Cross(normal);
}

// The coefficients are not streamed, so FillDerivedValues has to run after loading. ToStream must
// write the same order.
void NiPosKeyBez::FromStream(const float* v) {
    m_fTime = v[0];
    m_kPos = NiPoint3(v[1], v[2], v[3]);
    m_kInTan = NiPoint3(v[4], v[5], v[6]);
    m_kOutTan = NiPoint3(v[7], v[8], v[9]);
}

void NiPosKeyBez::ToStream(float* v) const {
    const float values[STREAMED_FLOATS] = {m_fTime,     m_kPos.x,   m_kPos.y,   m_kPos.z,
                                           m_kInTan.x,  m_kInTan.y, m_kInTan.z, m_kOutTan.x,
                                           m_kOutTan.y, m_kOutTan.z};
    std::copy(values, values + STREAMED_FLOATS, v);
}

// Each segment takes the outgoing tangent of its first key and the incoming tangent of its second.
// No segment starts at the last key, so its coefficients are left alone.
void NiPosKeyBez::FillDerivedValues(NiPosKeyBez* keys, unsigned int count) {
    for (unsigned int i = 0; keys && i + 1 < count; ++i) {
        Coefficients(keys[i].m_kPos, keys[i].m_kOutTan, keys[i + 1].m_kPos, keys[i + 1].m_kInTan,
                     keys[i].m_kA, keys[i].m_kB);
    }
}

void NiPosKeyBez::Inserted(NiPosKeyBez* keys, unsigned int count, unsigned int position) {
    // Only a key between two others splits a segment and needs new tangents; one added at either
    // end keeps its own. The key must already be in the array, with count including it.
    if (position > 0 && position + 1 < count) {
        NiPosKeyBez& before = keys[position - 1];
        NiPosKeyBez& key = keys[position];
        NiPosKeyBez& after = keys[position + 1];
        for (unsigned int c = 0; c < 3; ++c) {
            NiFloatKeyBez::SplitTangents(key.m_fTime, before.m_fTime, before.m_kPos[c],
                                         before.m_kOutTan[c], after.m_fTime, after.m_kPos[c],
                                         after.m_kInTan[c], key.m_kInTan[c], key.m_kOutTan[c]);
        }
    }
    // The segments on both sides of the new key have changed, so the coefficients are computed
    // again.
    FillDerivedValues(keys, count);
}

// Only the three shape parameters are streamed; the tangents are derived from them and the
// neighbouring keys.
void NiPosKeyTCB::FromStream(const float* v) {
    m_fTime = v[0];
    m_kPos = NiPoint3(v[1], v[2], v[3]);
    m_fTension = v[4];
    m_fContinuity = v[5];
    m_fBias = v[6];
}

void NiPosKeyTCB::ToStream(float* v) const {
    const float values[STREAMED_FLOATS] = {m_fTime,    m_kPos.x,      m_kPos.y, m_kPos.z,
                                           m_fTension, m_fContinuity, m_fBias};
    std::copy(values, values + STREAMED_FLOATS, v);
}

void NiPosKeyTCB::FillDerivedValues(NiPosKeyTCB* keys, unsigned int count) {
    // The end keys read their neighbour, so at least two keys are required.
    if (!keys || count < 2) {
        return;
    }
    for (unsigned int i = 0; i < count; ++i) {
        NiPosKeyTCB& key = keys[i];
        const NiPoint3& v = key.m_kPos;
        NiPoint3 p, n;
        float a = 1.0f, b = 1.0f;
        // An end key lacks one neighbour, so the other is mirrored through it: with 1 at the key
        // and 4 at the next, the previous point becomes -2. Both spans then stay at 1, treating
        // the two sides as equally long.
        if (i == 0) {
            p = v * 2.0f - keys[1].m_kPos;
            n = keys[1].m_kPos;
        } else if (i + 1 == count) {
            p = keys[i - 1].m_kPos;
            n = v * 2.0f - keys[i - 1].m_kPos;
        } else {
            p = keys[i - 1].m_kPos;
            n = keys[i + 1].m_kPos;
            // Inner keys use the real time spans, so uneven spacing affects the tangents: for keys
            // at 0, 2 and 3 the middle one has a = 2 and b = 1.
            a = key.m_fTime - keys[i - 1].m_fTime;
            b = keys[i + 1].m_fTime - key.m_fTime;
        }
        for (unsigned int c = 0; c < 3; ++c) {
            NiComputeTCBTangents(key.m_fTension, key.m_fContinuity, key.m_fBias, p[c], v[c], n[c],
                                 a, b, key.m_kDS[c], key.m_kDD[c]);
        }
    }
    // A separate pass is needed because each segment uses the incoming tangent of the next key,
    // which the first loop has not yet computed when it is at the current one.
    for (unsigned int i = 0; i + 1 < count; ++i) {
        Coefficients(keys[i].m_kPos, keys[i].m_kDD, keys[i + 1].m_kPos, keys[i + 1].m_kDS,
                     keys[i].m_kA, keys[i].m_kB);
    }
}
