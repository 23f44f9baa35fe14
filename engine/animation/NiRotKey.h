#pragma once
// Rotation keys: one quaternion (w, x, y, z) per key. Kinds: NiRotKey (no
// interpolation), NiRotKeyLin (FastSlerp), NiRotKeyBez (squad through derived control
// quaternions), NiRotKeyTCB (squad through derived TCB controls), NiRotKeyEuler (three
// float curves of angles about x, y and z) and NiRotKeyStep. After loading and after an
// insert every array is refilled: w is clamped to [-1, 1], each key is moved into its
// predecessor's hemisphere and the controls are recomputed.

#include "engine/animation/NiAnimKey.h"
#include "engine/core/NiQuaternion.h"

class NiStream;

class NiRotKey : public NiAnimKey {
public:
    using ValueType = NiQuaternion;
    static constexpr NiKeyContent CONTENT = KC_ROT;
    static constexpr NiKeyType TYPE = NOINTERPKEY;

    const NiQuaternion& GetValue() const { return m_kQuat; }
    void SetValue(const NiQuaternion& value) { m_kQuat = value; }
    bool Equals(const NiRotKey& other) const {
        return m_fTime == other.m_fTime && m_kQuat == other.m_kQuat;
    }

    // See NiFloatKey::InterpolateAt and ValueAt; the identity for no keys. An Euler
    // array (one key) is evaluated at the time itself.
    static NiQuaternion InterpolateAt(float time, const NiAnimKey* keys, NiKeyType type,
                                      unsigned int count, unsigned int& lastIndex,
                                      unsigned char size);
    static NiQuaternion ValueAt(float time, const NiAnimKey* keys, NiKeyType type,
                                unsigned int count, unsigned char size);

    NiQuaternion m_kQuat;
};

class NiRotKeyLin : public NiRotKey {
public:
    static constexpr NiKeyType TYPE = LINKEY;
    static constexpr unsigned int STREAMED_FLOATS = 5;
    void FromStream(const float* v);
    // Components of magnitude up to 1e-8 are written as 0.
    void ToStream(float* v) const;
    static void Inserted(NiRotKeyLin* keys, unsigned int count, unsigned int);
};

class NiRotKeyStep : public NiRotKeyLin {
public:
    static constexpr NiKeyType TYPE = STEPKEY;
    static void Inserted(NiRotKeyStep* keys, unsigned int count, unsigned int);
};

class NiRotKeyBez : public NiRotKeyLin {
public:
    static constexpr NiKeyType TYPE = BEZKEY;
    bool Equals(const NiRotKeyBez& other) const {
        return NiRotKey::Equals(other) && m_kIntQuat == other.m_kIntQuat;
    }
    static void FillDerivedValues(NiRotKeyBez* keys, unsigned int count);
    static void Inserted(NiRotKeyBez* keys, unsigned int count, unsigned int) {
        FillDerivedValues(keys, count);
    }

    NiQuaternion m_kIntQuat; // the squad control of the key
};

class NiRotKeyTCB : public NiRotKey {
public:
    static constexpr NiKeyType TYPE = TCBKEY;
    static constexpr unsigned int STREAMED_FLOATS = 8;
    bool Equals(const NiRotKeyTCB& other) const {
        return NiRotKey::Equals(other) && m_fTension == other.m_fTension &&
               m_fContinuity == other.m_fContinuity && m_fBias == other.m_fBias &&
               m_kA == other.m_kA && m_kB == other.m_kB;
    }
    void FromStream(const float* v);
    void ToStream(float* v) const;
    static void FillDerivedValues(NiRotKeyTCB* keys, unsigned int count);
    static void Inserted(NiRotKeyTCB* keys, unsigned int count, unsigned int) {
        FillDerivedValues(keys, count);
    }

    float m_fTension = 0.0f;
    float m_fContinuity = 0.0f;
    float m_fBias = 0.0f;
    NiQuaternion m_kA; // outgoing control
    NiQuaternion m_kB; // incoming control
};

// Clamps w to [-1, 1], then moves each key into the hemisphere of its predecessor.
void NiRotKeyHemisphereAndClamp(NiRotKey* keys, unsigned int count, unsigned char size);

// An Euler array holds exactly one of these. Its quaternion is unused (zero); its value
// comes from three float curves of angles in radians about x, y and z, applied in that
// order, which it owns. No time is streamed.
class NiRotKeyEuler : public NiRotKey {
public:
    static constexpr NiKeyType TYPE = EULERKEY;

    NiRotKeyEuler() = default;
    ~NiRotKeyEuler();
    NiRotKeyEuler(const NiRotKeyEuler&) = delete;
    NiRotKeyEuler& operator=(const NiRotKeyEuler&) = delete;

    // Releases the current axis arrays and takes the given ones (an axis with a null
    // array or count 0 is empty). The caches restart at key 0 and the sizes come from the
    // key-type table.
    void SetAxisKeys(const unsigned int counts[3], const NiKeyType types[3], NiAnimKey* keys[3]);
    void ReleaseAxisKeys();
    // A deep copy of the axes of `source` (this key's own are released first).
    void CopyFrom(const NiRotKeyEuler& source);
    bool Equals(const NiRotKeyEuler& other) const;

    // The rotation at `time`; an empty axis contributes angle 0.
    NiQuaternion Evaluate(float time) const;
    void FillDerivedValues();
    // Inserts a key at `time` into each axis that has keys; true when any accepted.
    bool InsertAxisKeys(float time);
    void InsertBoundaryKeys(float start, float end);
    // One new Euler key whose axes hold the keys of this one within [start, end],
    // their times made relative to start.
    static NiRotKeyEuler* CopyRange(const NiRotKeyEuler& source, float start, float end);

    bool LoadBinary(NiStream& stream);
    bool SaveBinary(NiStream& stream) const;

    unsigned int GetNumKeys(unsigned int axis) const { return m_uiNumKeys[axis]; }
    NiKeyType GetType(unsigned int axis) const { return m_eType[axis]; }
    unsigned char GetKeySize(unsigned int axis) const { return m_ucKeySize[axis]; }
    NiAnimKey* GetKeys(unsigned int axis) const { return m_apkKeys[axis]; }

    unsigned int m_uiNumKeys[3] = {0, 0, 0};
    NiKeyType m_eType[3] = {NOINTERPKEY, NOINTERPKEY, NOINTERPKEY};
    unsigned char m_ucKeySize[3] = {0, 0, 0};
    NiAnimKey* m_apkKeys[3] = {nullptr, nullptr, nullptr};
    mutable unsigned int m_uiLastIdx[3] = {0, 0, 0};
};
