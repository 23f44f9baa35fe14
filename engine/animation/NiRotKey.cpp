/*
 * Evaluates, prepares, inserts and streams rotation keys of each kind, and gathers these
 * operations in a table of function pointers with one entry per key type. Fill functions must run
 * before evaluation: they bring neighbouring quaternions into one hemisphere and, for Bezier and
 * TCB keys, derive the inner control quaternions that are not streamed. Interpolators then read
 * the keys through InterpolateAt or ValueAt. Euler curves take a separate path throughout, because
 * their single key owns three axis curves and is evaluated at absolute time.
 */
#include "engine/animation/NiRotKey.h"

#include "engine/animation/NiKeyOps.h"

#include <algorithm>

namespace {

constexpr float kSnapEpsilon = 1e-8f;

// Maps tiny values of either sign, and negative zero, to plain 0: 5e-9 becomes 0, while 2e-8 is
// kept.
float Snap(float value) {
    return (value <= kSnapEpsilon && value >= -kSnapEpsilon) ? 0.0f : value;
}

const NiQuaternion& Q(const NiAnimKey* key) {
    return static_cast<const NiRotKey*>(key)->m_kQuat;
}

NiQuaternion& RotOut(void* out) {
    return *static_cast<NiQuaternion*>(out);
}

void Identity(float, const NiAnimKey*, const NiAnimKey*, void* out) {
    RotOut(out) = NiQuaternion::IDENTITY;
}

void RotInterpolateLin(float u, const NiAnimKey* key0, const NiAnimKey* key1, void* out) {
    // Relies on the hemisphere fill: with a non-negative dot product between neighbours, the blend
    // takes the shorter way round.
    RotOut(out) = NiQuaternion::FastSlerp(u, Q(key0), Q(key1));
}

void RotInterpolateBez(float u, const NiAnimKey* key0, const NiAnimKey* key1, void* out) {
    RotOut(out) = NiQuaternion::Squad(u, Q(key0), static_cast<const NiRotKeyBez*>(key0)->m_kIntQuat,
                                      static_cast<const NiRotKeyBez*>(key1)->m_kIntQuat, Q(key1));
}

void RotInterpolateTCB(float u, const NiAnimKey* key0, const NiAnimKey* key1, void* out) {
    // A segment leaves key0 by its A and arrives at key1 by its B, so both keys must have been
    // filled.
    RotOut(out) = NiQuaternion::Squad(u, Q(key0), static_cast<const NiRotKeyTCB*>(key0)->m_kA,
                                      static_cast<const NiRotKeyTCB*>(key1)->m_kB, Q(key1));
}

void RotInterpolateStep(float u, const NiAnimKey* key0, const NiAnimKey* key1, void* out) {
    // Holds key0 for the whole segment and switches only when u reaches 1.
    RotOut(out) = u < 1.0f ? Q(key0) : Q(key1);
}

// The Euler key is evaluated at the absolute time, passed in place of u.
void InterpolateEuler(float time, const NiAnimKey* key0, const NiAnimKey*, void* out) {
    RotOut(out) = static_cast<const NiRotKeyEuler*>(key0)->Evaluate(time);
}

// The key size is fixed by the template argument, and the size passed at run time is ignored. The
// array is handled through NiRotKey pointers, so the true size of the derived key is needed to
// step from one key to the next.
template <unsigned char Size>
void FillHemisphere(NiAnimKey* keys, unsigned int count, unsigned char) {
    NiRotKeyHemisphereAndClamp(static_cast<NiRotKey*>(keys), count, Size);
}

void RotFillBez(NiAnimKey* keys, unsigned int count, unsigned char) {
    NiRotKeyBez::FillDerivedValues(static_cast<NiRotKeyBez*>(keys), count);
}

void RotFillTCB(NiAnimKey* keys, unsigned int count, unsigned char) {
    NiRotKeyTCB::FillDerivedValues(static_cast<NiRotKeyTCB*>(keys), count);
}

void FillEuler(NiAnimKey* keys, unsigned int count, unsigned char) {
    auto* array = static_cast<NiRotKeyEuler*>(keys);
    for (unsigned int i = 0; array && i < count; ++i) {
        array[i].FillDerivedValues();
    }
}

bool InsertEuler(float time, NiAnimKey*& keys, unsigned int& count) {
    // An empty curve first gets its one Euler key. After that the time is inserted into the axis
    // curves, so count stays 1 however many times are added.
    if (!keys || count == 0) {
        keys = new NiRotKeyEuler[1];
        count = 1;
    }
    return static_cast<NiRotKeyEuler*>(keys)->InsertAxisKeys(time);
}

void CopyEuler(NiAnimKey* destination, const NiAnimKey* source) {
    static_cast<NiRotKeyEuler*>(destination)->CopyFrom(*static_cast<const NiRotKeyEuler*>(source));
}

// An Euler array is one key; other counts are malformed data.
bool LoadEuler(NiStream& stream, unsigned int count, NiAnimKey*& keys) {
    // Cleared first and set only after a complete load, so the caller never receives a partly read
    // key when this returns false.
    keys = nullptr;
    if (count != 1) {
        return false;
    }
    auto* key = new NiRotKeyEuler[1];
    if (!key->LoadBinary(stream)) {
        delete[] key;
        return false;
    }
    keys = key;
    return true;
}

bool SaveEuler(NiStream& stream, const NiAnimKey* keys, unsigned int count) {
    const auto* array = static_cast<const NiRotKeyEuler*>(keys);
    for (unsigned int i = 0; i < count; ++i) {
        if (!array[i].SaveBinary(stream)) {
            return false;
        }
    }
    return true;
}

constexpr NiKeyKind RotMakeNoInterp() {
    NiKeyKind kind = NiKeyOps::NoInterpKind<NiRotKey>();
    // Keys without interpolation evaluate to the identity, not to the value of a nearby key.
    kind.m_pfnInterpolate = &Identity;
    kind.m_pfnFill = &FillHemisphere<sizeof(NiRotKey)>;
    return kind;
}

template <class K>
constexpr NiKeyKind RotMakeKind(NiKeyKind::CurveFunction interpolate,
                                NiKeyKind::FillFunction fill) {
    // Starts from the common array operations for K and replaces just the two that depend on
    // rotation maths.
    NiKeyKind kind = NiKeyOps::ArrayKind<K>();
    kind.m_pfnInterpolate = interpolate;
    kind.m_pfnFill = fill;
    return kind;
}

// Built from an empty kind instead of ArrayKind, because a key that owns curves cannot be handled
// as a flat run of floats.
constexpr NiKeyKind MakeEuler() {
    NiKeyKind kind;
    kind.m_ucSize = sizeof(NiRotKeyEuler);
    kind.m_pfnFill = &FillEuler;
    kind.m_pfnInsert = &InsertEuler;
    kind.m_pfnDelete = &NiKeyOps::Delete<NiRotKeyEuler>;
    kind.m_pfnCreate = &NiKeyOps::Create<NiRotKeyEuler>;
    kind.m_pfnCopy = &CopyEuler;
    kind.m_pfnSave = &SaveEuler;
    kind.m_pfnEqual = &NiKeyOps::Equal<NiRotKeyEuler>;
    kind.m_pfnInterpolate = &InterpolateEuler;
    kind.m_pfnLoad = &LoadEuler;
    return kind;
}

} // namespace

// The entries must stand in the order of the NiKeyType values, since nothing in an entry names its
// type. constinit has the table ready before any dynamic initialisation runs.
constinit const NiKeyKind g_akRotKeyKinds[NUMKEYTYPES] = {
    RotMakeNoInterp(),
    RotMakeKind<NiRotKeyLin>(&RotInterpolateLin, &FillHemisphere<sizeof(NiRotKeyLin)>),
    RotMakeKind<NiRotKeyBez>(&RotInterpolateBez, &RotFillBez),
    RotMakeKind<NiRotKeyTCB>(&RotInterpolateTCB, &RotFillTCB),
    MakeEuler(),
    RotMakeKind<NiRotKeyStep>(&RotInterpolateStep, &FillHemisphere<sizeof(NiRotKeyStep)>),
};

NiQuaternion NiRotKey::InterpolateAt(float time, const NiAnimKey* keys, NiKeyType type,
                                     unsigned int count, unsigned int& lastIndex,
                                     unsigned char size) {
    if (!keys || count == 0) {
        return NiQuaternion::IDENTITY;
    }
    if (type == EULERKEY) {
        // The cursor can only refer to the single Euler key, so an index left over from another
        // curve is dropped.
        lastIndex = 0;
        return static_cast<const NiRotKeyEuler*>(keys)->Evaluate(time);
    }
    return NiKeyOps::InterpolateAt<NiRotKey>(time, keys, type, count, lastIndex, size,
                                             NiQuaternion::IDENTITY);
}

NiQuaternion NiRotKey::ValueAt(float time, const NiAnimKey* keys, NiKeyType type,
                               unsigned int count, unsigned char size) {
    if (!keys || count == 0) {
        return NiQuaternion::IDENTITY;
    }
    // The Euler key's own quaternion is never set: its curves answer for every time.
    if (type == EULERKEY) {
        return static_cast<const NiRotKeyEuler*>(keys)->Evaluate(time);
    }
    return NiKeyOps::ValueAt<NiRotKey>(time, keys, type, count, size, NiQuaternion::IDENTITY);
}

// Makes each key's quaternion lie in the same hemisphere as the one before it. q and -q are the
// same rotation, so a flip changes no key's orientation, only the path between keys. `size` must
// be the real size of the derived key, because the array cannot be indexed as NiRotKey.
void NiRotKeyHemisphereAndClamp(NiRotKey* keys, unsigned int count, unsigned char size) {
    if (!keys) {
        return;
    }
    // w is clamped before the walk: a second fill (after saving and loading the keys)
    // then takes the same decisions as the first.
    for (unsigned int i = 0; i < count; ++i) {
        NiQuaternion& q = static_cast<NiRotKey*>(NiAnimKey::GetKeyAt(keys, i, size))->m_kQuat;
        q.m_fW = std::clamp(q.m_fW, -1.0f, 1.0f);
    }
    // Walks forward so that each key is compared with a predecessor whose sign is already settled;
    // the first key is never flipped. Writing the test as i + 1 < count also keeps a count of 0
    // from wrapping.
    for (unsigned int i = 0; i + 1 < count; ++i) {
        const NiQuaternion& q = Q(NiAnimKey::GetKeyAt(keys, i, size));
        NiQuaternion& next =
            static_cast<NiRotKey*>(NiAnimKey::GetKeyAt(keys, i + 1, size))->m_kQuat;
        // For (1, 0, 0, 0) followed by (-0.8, 0.6, 0, 0) the dot product is -0.8, so the second
        // becomes (0.8, -0.6, 0, 0).
        if (NiQuaternion::Dot(q, next) < 0.0f) {
            next = -next;
        }
    }
}

// Components are snapped as they are read, as they are when written, so keys loaded from
// a saved file are exactly the keys that were saved.
void NiRotKeyLin::FromStream(const float* v) {
    m_fTime = v[0];
    m_kQuat = NiQuaternion(Snap(v[1]), Snap(v[2]), Snap(v[3]), Snap(v[4]));
}

void NiRotKeyLin::ToStream(float* v) const {
    v[0] = m_fTime;
    v[1] = Snap(m_kQuat.m_fW);
    v[2] = Snap(m_kQuat.m_fX);
    v[3] = Snap(m_kQuat.m_fY);
    v[4] = Snap(m_kQuat.m_fZ);
}

// The whole array is walked again, not just the new key's neighbours, because flipping one key can
// force flips in the keys after it.
void NiRotKeyLin::Inserted(NiRotKeyLin* keys, unsigned int count, unsigned int) {
    NiRotKeyHemisphereAndClamp(keys, count, sizeof(NiRotKeyLin));
}

void NiRotKeyStep::Inserted(NiRotKeyStep* keys, unsigned int count, unsigned int) {
    NiRotKeyHemisphereAndClamp(keys, count, sizeof(NiRotKeyStep));
}

void NiRotKeyBez::FillDerivedValues(NiRotKeyBez* keys, unsigned int count) {
    // A lone key has no segment to shape, so it is left as it is, without clamping and without a
    // derived quaternion.
    if (!keys || count < 2) {
        return;
    }
    NiRotKeyHemisphereAndClamp(keys, count, sizeof(NiRotKeyBez));
    for (unsigned int i = 0; i < count; ++i) {
        // End keys stand in for their missing neighbour: with three keys, the triples are (0, 0,
        // 1), (0, 1, 2) and (1, 2, 2).
        const NiQuaternion& p = keys[i == 0 ? 0 : i - 1].m_kQuat;
        const NiQuaternion& n = keys[i + 1 == count ? i : i + 1].m_kQuat;
        keys[i].m_kIntQuat = NiQuaternion::Intermediate(p, keys[i].m_kQuat, n);
    }
}

// Reads eight floats: time, quaternion with w first, then tension, continuity and bias. A and B
// are not in the stream, so the keys need FillDerivedValues before they are evaluated.
void NiRotKeyTCB::FromStream(const float* v) {
    m_fTime = v[0];
    m_kQuat = NiQuaternion(Snap(v[1]), Snap(v[2]), Snap(v[3]), Snap(v[4]));
    m_fTension = v[5];
    m_fContinuity = v[6];
    m_fBias = v[7];
}

void NiRotKeyTCB::ToStream(float* v) const {
    v[0] = m_fTime;
    v[1] = Snap(m_kQuat.m_fW);
    v[2] = Snap(m_kQuat.m_fX);
    v[3] = Snap(m_kQuat.m_fY);
    v[4] = Snap(m_kQuat.m_fZ);
    v[5] = m_fTension;
    v[6] = m_fContinuity;
    v[7] = m_fBias;
}

void NiRotKeyTCB::FillDerivedValues(NiRotKeyTCB* keys, unsigned int count) {
    if (!keys || count < 2) {
        return;
    }
    // Must come before the logarithms below: with neighbours in opposite hemispheres they would
    // measure the long way round.
    NiRotKeyHemisphereAndClamp(keys, count, sizeof(NiRotKeyTCB));
    const NiQuaternion zero(0.0f, 0.0f, 0.0f, 0.0f);
    for (unsigned int i = 0; i < count; ++i) {
        NiRotKeyTCB& key = keys[i];
        const NiRotKeyTCB& previous = keys[i == 0 ? 0 : i - 1];
        const NiRotKeyTCB& next = keys[i + 1 == count ? i : i + 1];
        const NiQuaternion& q = key.m_kQuat;
        // An end key is its own neighbour there: no incoming or outgoing turn.
        const NiQuaternion in = i == 0 ? zero : (previous.m_kQuat.Conjugate() * q).Log();
        // Both turns are relative rotations in this key's own frame, taken as logarithms so that
        // they can be scaled and added like vectors. `in` leads from the previous key to this one
        // and `out` from this one to the next.
        const NiQuaternion out = i + 1 == count ? zero : (q.Conjugate() * next.m_kQuat).Log();
        const float span = next.m_fTime - previous.m_fTime;
        // Neighbours at one time leave no interval to weigh by.
        const float k = span > 0.0f ? 1.0f / span : 0.0f;
        const float oneMinusT = 1.0f - key.m_fTension;
        const float c = key.m_fContinuity;
        const float b = key.m_fBias;
        const float e = (key.m_fTime - previous.m_fTime) * k * oneMinusT;
        const float f = (next.m_fTime - key.m_fTime) * k * oneMinusT;
        // For key times 0, 1 and 2 with tension, continuity and bias all 0, e and f are both 0.5.
        // Then outgoing and incoming both come to (in - out) / 4, so A equals B and the curve
        // passes smoothly through the key.
        const NiQuaternion outgoing =
            (in * (e * (1.0f + c) * (1.0f + b)) + out * (e * (1.0f - c) * (1.0f - b)) - out) * 0.5f;
        const NiQuaternion incoming =
            (in - (in * (f * (1.0f - c) * (1.0f + b)) + out * (f * (1.0f + c) * (1.0f - b)))) *
            0.5f;
        // Exp turns the offsets back into rotations, and multiplying by q on the left places them
        // relative to this key. When both turns are equal in the example above, the offsets are
        // zero and A and B are q itself.
        key.m_kA = q * outgoing.Exp();
        key.m_kB = q * incoming.Exp();
    }
}
