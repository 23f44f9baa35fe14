#pragma once
// Colour keys: one colour (r, g, b, a) per key. Kinds: NiColorKey (no interpolation),
// NiColorKeyLin and NiColorKeyStep; none has derived values.

#include "engine/animation/NiAnimKey.h"
#include "engine/core/NiColor.h"

class NiColorKey : public NiAnimKey {
public:
    using ValueType = NiColorA;
    static constexpr NiKeyContent CONTENT = KC_COLOR;
    static constexpr NiKeyType TYPE = NOINTERPKEY;

    const NiColorA& GetValue() const { return m_kColor; }
    void SetValue(const NiColorA& value) { m_kColor = value; }
    bool Equals(const NiColorKey& other) const {
        return m_fTime == other.m_fTime && m_kColor == other.m_kColor;
    }

    // See NiFloatKey::InterpolateAt and ValueAt; opaque black for no keys.
    static NiColorA InterpolateAt(float time, const NiAnimKey* keys, NiKeyType type,
                                  unsigned int count, unsigned int& lastIndex, unsigned char size);
    static NiColorA ValueAt(float time, const NiAnimKey* keys, NiKeyType type, unsigned int count,
                            unsigned char size);

    NiColorA m_kColor;
};

class NiColorKeyLin : public NiColorKey {
public:
    static constexpr NiKeyType TYPE = LINKEY;
    static constexpr unsigned int STREAMED_FLOATS = 5;
    void FromStream(const float* v) {
        m_fTime = v[0];
        m_kColor = NiColorA(v[1], v[2], v[3], v[4]);
    }
    void ToStream(float* v) const {
        v[0] = m_fTime;
        v[1] = m_kColor.r;
        v[2] = m_kColor.g;
        v[3] = m_kColor.b;
        v[4] = m_kColor.a;
    }
};

class NiColorKeyStep : public NiColorKeyLin {
public:
    static constexpr NiKeyType TYPE = STEPKEY;
};
