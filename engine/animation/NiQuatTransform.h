#pragma once
// A transform as animation produces it: translation, rotation (quaternion, w first) and
// uniform scale, each of which may be invalid on its own ("not animated"). Invalid
// components hold the marker -FLT_MAX; validity is tested on one float per component:
// the translation's x, the rotation's x, the scale.

#include "engine/core/NiDebugString.h"
#include "engine/core/NiPoint3.h"
#include "engine/core/NiQuaternion.h"

#include <cfloat>

class NiStream;

// The marker of an invalid float value.
inline constexpr float NI_INVALID_FLOAT = -FLT_MAX;

class NiQuatTransform {
public:
    // Every component invalid.
    NiQuatTransform() { MakeInvalid(); }
    NiQuatTransform(const NiPoint3& translate, const NiQuaternion& rotate, float scale)
        : m_kTranslate(translate), m_kRotate(rotate), m_fScale(scale) {}

    const NiPoint3& GetTranslate() const { return m_kTranslate; }
    const NiQuaternion& GetRotate() const { return m_kRotate; }
    float GetScale() const { return m_fScale; }
    void SetTranslate(const NiPoint3& translate) { m_kTranslate = translate; }
    void SetRotate(const NiQuaternion& rotate) { m_kRotate = rotate; }
    void SetScale(float scale) { m_fScale = scale; }

    bool IsTranslateValid() const { return m_kTranslate.x != NI_INVALID_FLOAT; }
    bool IsRotateValid() const { return m_kRotate.m_fX != NI_INVALID_FLOAT; }
    bool IsScaleValid() const { return m_fScale != NI_INVALID_FLOAT; }
    // Each writes the marker into the component's tested float only.
    void SetTranslateInvalid() { m_kTranslate.x = NI_INVALID_FLOAT; }
    void SetRotateInvalid() { m_kRotate.m_fX = NI_INVALID_FLOAT; }
    void SetScaleInvalid() { m_fScale = NI_INVALID_FLOAT; }

    // Every component to its full invalid constant.
    void MakeInvalid();
    // True when all three components are invalid.
    bool IsTransformInvalid() const {
        return !IsScaleValid() && !IsRotateValid() && !IsTranslateValid();
    }
    // All eight floats equal.
    bool operator==(const NiQuatTransform& other) const;
    bool operator!=(const NiQuatTransform& other) const { return !(*this == other); }

    // Scale 1/s, conjugate rotation, negated translation; invalid components stay invalid.
    void InvertComponents(NiQuatTransform& out) const;
    // The inverse transform: scale 1/s, conjugate rotation, translation
    // (1/s) R* (-t), with the identity for an invalid rotation and 1 for an invalid scale.
    void Invert(NiQuatTransform& out) const;
    // The transform applying `b` first, then this one. A component is valid when it is
    // valid in both; the translation is tA + sA sB (RA tB), with RA the identity unless
    // both rotations are valid and sA sB 1 unless both scales are (accumulated motion
    // was authored against that factor; with unit scales it is the plain composition).
    void Compose(const NiQuatTransform& b, NiQuatTransform& out) const;
    NiQuatTransform operator*(const NiQuatTransform& b) const {
        NiQuatTransform out;
        Compose(b, out);
        return out;
    }
    // Scale sB sA, rotation normalise(qA qB), translation tA + tB; invalid where either is.
    void AddComponents(const NiQuatTransform& b, NiQuatTransform& out) const;

    // Translation (3 floats), rotation (w, x, y, z), scale; files up to 10.1.0.109 follow
    // with one validity byte per component (translation, rotation, scale), 0 = invalid.
    bool LoadBinary(NiStream& stream);
    // The current layout: no validity bytes; the markers are in the values.
    bool SaveBinary(NiStream& stream) const;
    void GetDebugStrings(NiDebugStringArray& strings) const;

    NiPoint3 m_kTranslate;
    NiQuaternion m_kRotate;
    float m_fScale = NI_INVALID_FLOAT;
};
