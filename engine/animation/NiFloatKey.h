#pragma once
// Float keys: one scalar per key. Kinds: NiFloatKey (no interpolation), NiFloatKeyLin,
// NiFloatKeyBez (in and out tangents), NiFloatKeyTCB (tension, continuity, bias and the
// derived tangents DS, DD) and NiFloatKeyStep.

#include "engine/animation/NiAnimKey.h"

class NiFloatKey : public NiAnimKey {
public:
    using ValueType = float;
    static constexpr NiKeyContent CONTENT = KC_FLOAT;
    static constexpr NiKeyType TYPE = NOINTERPKEY;

    float GetValue() const { return m_fValue; }
    void SetValue(float value) { m_fValue = value; }
    bool Equals(const NiFloatKey& other) const {
        return m_fTime == other.m_fTime && m_fValue == other.m_fValue;
    }

    // The value at `time` of an array of `count` keys of the given type and stride.
    // `lastIndex` caches the key found last (callers keep one per array and pass it on
    // every call); a time before the first key extrapolates the first segment, a time
    // past the last key gives the last value. 0 for an empty array.
    static float InterpolateAt(float time, const NiAnimKey* keys, NiKeyType type,
                               unsigned int count, unsigned int& lastIndex, unsigned char size);
    // As InterpolateAt, clamped to the key range and without a cache; 0 for no keys.
    static float ValueAt(float time, const NiAnimKey* keys, NiKeyType type, unsigned int count,
                         unsigned char size);

    float m_fValue = 0.0f;
};

class NiFloatKeyLin : public NiFloatKey {
public:
    static constexpr NiKeyType TYPE = LINKEY;
    static constexpr unsigned int STREAMED_FLOATS = 2;
    void FromStream(const float* v) {
        m_fTime = v[0];
        m_fValue = v[1];
    }
    void ToStream(float* v) const {
        v[0] = m_fTime;
        v[1] = m_fValue;
    }
};

class NiFloatKeyStep : public NiFloatKeyLin {
public:
    static constexpr NiKeyType TYPE = STEPKEY;
};

class NiFloatKeyBez : public NiFloatKey {
public:
    static constexpr NiKeyType TYPE = BEZKEY;
    static constexpr unsigned int STREAMED_FLOATS = 4;
    bool Equals(const NiFloatKeyBez& other) const {
        return NiFloatKey::Equals(other) && m_fInTan == other.m_fInTan &&
               m_fOutTan == other.m_fOutTan;
    }
    void FromStream(const float* v) {
        m_fTime = v[0];
        m_fValue = v[1];
        m_fInTan = v[2];
        m_fOutTan = v[3];
    }
    void ToStream(float* v) const {
        v[0] = m_fTime;
        v[1] = m_fValue;
        v[2] = m_fInTan;
        v[3] = m_fOutTan;
    }

    // Splits the tangents of the neighbours (t0, y0, out0) and (t1, y1, in1) for a key
    // inserted at t between them, so the two new segments trace the old one: returns the
    // new key's in and out tangents and scales out0 and in1 to the shorter segments.
    static void SplitTangents(float t, float t0, float y0, float& out0, float t1, float y1,
                              float& in1, float& newIn, float& newOut);
    static void Inserted(NiFloatKeyBez* keys, unsigned int count, unsigned int position);

    float m_fInTan = 0.0f;
    float m_fOutTan = 0.0f;
};

class NiFloatKeyTCB : public NiFloatKey {
public:
    static constexpr NiKeyType TYPE = TCBKEY;
    static constexpr unsigned int STREAMED_FLOATS = 5;
    bool Equals(const NiFloatKeyTCB& other) const {
        return NiFloatKey::Equals(other) && m_fTension == other.m_fTension &&
               m_fContinuity == other.m_fContinuity && m_fBias == other.m_fBias &&
               m_fDS == other.m_fDS && m_fDD == other.m_fDD;
    }
    void FromStream(const float* v) {
        m_fTime = v[0];
        m_fValue = v[1];
        m_fTension = v[2];
        m_fContinuity = v[3];
        m_fBias = v[4];
    }
    void ToStream(float* v) const {
        v[0] = m_fTime;
        v[1] = m_fValue;
        v[2] = m_fTension;
        v[3] = m_fContinuity;
        v[4] = m_fBias;
    }
    // Recomputes DS and DD of every key.
    static void FillDerivedValues(NiFloatKeyTCB* keys, unsigned int count);
    static void Inserted(NiFloatKeyTCB* keys, unsigned int count, unsigned int) {
        FillDerivedValues(keys, count);
    }

    float m_fTension = 0.0f;
    float m_fContinuity = 0.0f;
    float m_fBias = 0.0f;
    float m_fDS = 0.0f;
    float m_fDD = 0.0f;
};

// The tangents of a TCB key with value v between the values p and n: incoming DS and
// outgoing DD, with a and b the lengths of the previous and next intervals.
void NiComputeTCBTangents(float tension, float continuity, float bias, float p, float v, float n,
                          float a, float b, float& ds, float& dd);
