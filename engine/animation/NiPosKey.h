#pragma once
// Position keys: one point per key. Kinds: NiPosKey (no interpolation), NiPosKeyLin,
// NiPosKeyBez (tangents and the derived cubic coefficients A, B), NiPosKeyTCB (tension,
// continuity, bias and the derived DS, DD, A, B) and NiPosKeyStep. The Bezier and TCB
// segments are P0 + u (T0 + u (A0 + u B0)) with T0 the outgoing tangent of key 0.

#include "engine/animation/NiAnimKey.h"
#include "engine/core/NiPoint3.h"

class NiPosKey : public NiAnimKey {
public:
    using ValueType = NiPoint3;
    static constexpr NiKeyContent CONTENT = KC_POS;
    static constexpr NiKeyType TYPE = NOINTERPKEY;

    const NiPoint3& GetValue() const { return m_kPos; }
    void SetValue(const NiPoint3& value) { m_kPos = value; }
    bool Equals(const NiPosKey& other) const {
        return m_fTime == other.m_fTime && m_kPos == other.m_kPos;
    }

    // See NiFloatKey::InterpolateAt and ValueAt; (0, 0, 0) for no keys.
    static NiPoint3 InterpolateAt(float time, const NiAnimKey* keys, NiKeyType type,
                                  unsigned int count, unsigned int& lastIndex, unsigned char size);
    static NiPoint3 ValueAt(float time, const NiAnimKey* keys, NiKeyType type, unsigned int count,
                            unsigned char size);
    // The moving frame of the segment from key0 to key1 (of the given kind) at u: unit
    // tangent, unit normal, binormal (tangent x normal) and the curvature measure
    // |P' x P''| / |P'|^2. On a straight stretch the curvature is 0 and the normal a unit
    // vector across the tangent; a segment that does not move has no tangent (zero).
    static void CoordinateFrame(float u, const NiAnimKey* key0, const NiAnimKey* key1,
                                NiKeyType type, NiPoint3& tangent, NiPoint3& normal,
                                NiPoint3& binormal, float& curvature);

    NiPoint3 m_kPos;
};

class NiPosKeyLin : public NiPosKey {
public:
    static constexpr NiKeyType TYPE = LINKEY;
    static constexpr unsigned int STREAMED_FLOATS = 4;
    void FromStream(const float* v) {
        m_fTime = v[0];
        m_kPos = NiPoint3(v[1], v[2], v[3]);
    }
    void ToStream(float* v) const {
        v[0] = m_fTime;
        v[1] = m_kPos.x;
        v[2] = m_kPos.y;
        v[3] = m_kPos.z;
    }
};

class NiPosKeyStep : public NiPosKeyLin {
public:
    static constexpr NiKeyType TYPE = STEPKEY;
};

class NiPosKeyBez : public NiPosKey {
public:
    static constexpr NiKeyType TYPE = BEZKEY;
    static constexpr unsigned int STREAMED_FLOATS = 10;
    bool Equals(const NiPosKeyBez& other) const {
        return NiPosKey::Equals(other) && m_kInTan == other.m_kInTan &&
               m_kOutTan == other.m_kOutTan && m_kA == other.m_kA && m_kB == other.m_kB;
    }
    void FromStream(const float* v);
    void ToStream(float* v) const;
    // Recomputes A and B of every segment (the last key's stay as they are).
    static void FillDerivedValues(NiPosKeyBez* keys, unsigned int count);
    static void Inserted(NiPosKeyBez* keys, unsigned int count, unsigned int position);

    NiPoint3 m_kInTan;
    NiPoint3 m_kOutTan;
    NiPoint3 m_kA;
    NiPoint3 m_kB;
};

class NiPosKeyTCB : public NiPosKey {
public:
    static constexpr NiKeyType TYPE = TCBKEY;
    static constexpr unsigned int STREAMED_FLOATS = 7;
    bool Equals(const NiPosKeyTCB& other) const {
        return NiPosKey::Equals(other) && m_fTension == other.m_fTension &&
               m_fContinuity == other.m_fContinuity && m_fBias == other.m_fBias &&
               m_kDS == other.m_kDS && m_kDD == other.m_kDD && m_kA == other.m_kA &&
               m_kB == other.m_kB;
    }
    void FromStream(const float* v);
    void ToStream(float* v) const;
    // Recomputes DS and DD of every key, then A and B of every segment.
    static void FillDerivedValues(NiPosKeyTCB* keys, unsigned int count);
    static void Inserted(NiPosKeyTCB* keys, unsigned int count, unsigned int) {
        FillDerivedValues(keys, count);
    }

    float m_fTension = 0.0f;
    float m_fContinuity = 0.0f;
    float m_fBias = 0.0f;
    NiPoint3 m_kDS;
    NiPoint3 m_kDD;
    NiPoint3 m_kA;
    NiPoint3 m_kB;
};
