#pragma once
// Rotation, translation and uniform scale. Applied to a point p it gives
// m_kTranslate + m_fScale * (m_kRotate p); a world transform is parent.world * local.

#include "engine/core/NiMatrix3.h"
#include "engine/core/NiPoint3.h"

class NiBinaryStream;

class NiTransform {
public:
    // The identity.
    NiTransform() = default;
    NiTransform(const NiMatrix3& rotate, const NiPoint3& translate, float scale)
        : m_kRotate(rotate), m_kTranslate(translate), m_fScale(scale) {}

    void MakeIdentity();

    // Composition A * B (B applied first): rotation A.R B.R, translation
    // A.T + A.s (A.R B.T), scale A.s B.s.
    NiTransform operator*(const NiTransform& b) const;
    // The transform applied to a point: T + s (R p).
    NiPoint3 operator*(const NiPoint3& point) const;
    // Applied to a direction: R v (neither scaled nor translated).
    NiPoint3 ApplyToVector(const NiPoint3& vector) const { return m_kRotate * vector; }

    // out = the inverse: rotation Rᵀ, scale 1/s, translation -(Rᵀ T)/s. A scale of 0 has
    // no inverse and gives infinite terms.
    void Invert(NiTransform& out) const;

    // Exact comparison of rotation, translation and scale.
    bool operator==(const NiTransform& b) const;
    bool operator!=(const NiTransform& b) const { return !(*this == b); }

    // Rotation (nine float32 row by row, see NiMatrix3), translation (three float32),
    // scale (float32). Saving snaps the rotation to zero first, like NiMatrix3.
    bool LoadBinary(NiBinaryStream& stream);
    bool SaveBinary(NiBinaryStream& stream);

    NiMatrix3 m_kRotate = NiMatrix3::IDENTITY;
    NiPoint3 m_kTranslate;
    float m_fScale = 1.0f;
};
