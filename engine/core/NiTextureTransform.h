#pragma once
// A 2D transform of texture coordinates: translation, rotation (radians) and scale about
// a centre, turned into a 3 x 3 matrix whose last row is (0, 0, 1). The matrix is rebuilt
// when asked after a change.

#include "engine/core/NiMatrix3.h"
#include "engine/core/NiPoint2.h"

#include <cstdint>

class NiBinaryStream;

class NiTextureTransform {
public:
    // How the terms combine (the two conventions of the modelling tools).
    enum TransformMethod : std::uint32_t {
        MAYA_DEPRECATED_TRANSFORM = 0,
        MAX_TRANSFORM = 1,
    };

    // Translation (0, 0), rotation 0, scale (1, 1), centre (0.5, 0.5), method 0; the
    // matrix is marked stale.
    NiTextureTransform() = default;
    // Stores the values and builds the matrix at once.
    NiTextureTransform(const NiPoint2& translate, float rotate, const NiPoint2& scale,
                       const NiPoint2& center, std::uint32_t method);

    const NiPoint2& GetTranslate() const { return m_kTranslate; }
    float GetRotate() const { return m_fRotate; }
    const NiPoint2& GetScale() const { return m_kScale; }
    const NiPoint2& GetCenter() const { return m_kCenter; }
    std::uint32_t GetTransformMethod() const { return m_eMethod; }
    // A setter marks the matrix stale when the value changes.
    void SetTranslate(const NiPoint2& translate);
    void SetRotate(float rotate);
    void SetScale(const NiPoint2& scale);
    void SetCenter(const NiPoint2& center);
    void SetTransformMethod(std::uint32_t method);

    bool IsMatrixDirty() const { return m_bMatrixDirty; }
    // Rebuilds the matrix when stale.
    const NiMatrix3& GetMatrix();
    // Rebuilds the matrix from the terms (any other method value leaves it) and clears
    // the stale mark.
    void UpdateMatrix();

    // Rotation, translation, scale, method and centre.
    bool operator==(const NiTextureTransform& other) const;
    bool operator!=(const NiTextureTransform& other) const { return !(*this == other); }

    // Translation, scale, rotation, method, centre; a load marks the matrix stale.
    bool LoadBinary(NiBinaryStream& stream);
    bool SaveBinary(NiBinaryStream& stream) const;

private:
    NiPoint2 m_kTranslate{0.0f, 0.0f};
    float m_fRotate = 0.0f;
    NiPoint2 m_kScale{1.0f, 1.0f};
    NiPoint2 m_kCenter{0.5f, 0.5f};
    NiMatrix3 m_kMatrix = NiMatrix3::IDENTITY;
    std::uint32_t m_eMethod = MAYA_DEPRECATED_TRANSFORM;
    bool m_bMatrixDirty = true;
};
