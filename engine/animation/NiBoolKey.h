#pragma once
// Bool keys: one on/off value per key. Kinds: NiBoolKey (no interpolation) and
// NiBoolKeyStep. Streamed as the time and one byte (non-zero is true).

#include "engine/animation/NiAnimKey.h"

class NiStream;

class NiBoolKey : public NiAnimKey {
public:
    using ValueType = bool;
    static constexpr NiKeyContent CONTENT = KC_BOOL;
    static constexpr NiKeyType TYPE = NOINTERPKEY;

    bool GetValue() const { return m_bValue; }
    void SetValue(bool value) { m_bValue = value; }
    bool Equals(const NiBoolKey& other) const {
        return m_fTime == other.m_fTime && m_bValue == other.m_bValue;
    }

    // See NiFloatKey::InterpolateAt and ValueAt; false for no keys.
    static bool InterpolateAt(float time, const NiAnimKey* keys, NiKeyType type, unsigned int count,
                              unsigned int& lastIndex, unsigned char size);
    static bool ValueAt(float time, const NiAnimKey* keys, NiKeyType type, unsigned int count,
                        unsigned char size);

    bool m_bValue = false;
};

class NiBoolKeyStep : public NiBoolKey {
public:
    static constexpr NiKeyType TYPE = STEPKEY;
    static bool Load(NiStream& stream, unsigned int count, NiAnimKey*& keys);
    static bool Save(NiStream& stream, const NiAnimKey* keys, unsigned int count);
};
