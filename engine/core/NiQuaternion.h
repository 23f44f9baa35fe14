#pragma once
// Quaternion (w, x, y, z) for rotations: animation keys, particle rotations, transform
// interpolation. A unit quaternion (cos(a/2), sin(a/2) n) turns by a about n in the
// right-handed sense; its ToRotation matrix is the standard one, which equals
// NiMatrix3::MakeRotation(-a, n) (MakeRotation turns the other way).

#include "engine/core/NiPoint3.h"

#include <string>

class NiBinaryStream;
class NiMatrix3;

class NiQuaternion {
public:
    // All four components zero.
    constexpr NiQuaternion() = default;
    constexpr NiQuaternion(float w, float x, float y, float z)
        : m_fW(w), m_fX(x), m_fY(y), m_fZ(z) {}

    constexpr float GetW() const { return m_fW; }
    constexpr float GetX() const { return m_fX; }
    constexpr float GetY() const { return m_fY; }
    constexpr float GetZ() const { return m_fZ; }
    void SetW(float w) { m_fW = w; }
    void SetX(float x) { m_fX = x; }
    void SetY(float y) { m_fY = y; }
    void SetZ(float z) { m_fZ = z; }

    constexpr NiQuaternion operator+(const NiQuaternion& q) const {
        return {m_fW + q.m_fW, m_fX + q.m_fX, m_fY + q.m_fY, m_fZ + q.m_fZ};
    }
    constexpr NiQuaternion operator-(const NiQuaternion& q) const {
        return {m_fW - q.m_fW, m_fX - q.m_fX, m_fY - q.m_fY, m_fZ - q.m_fZ};
    }
    constexpr NiQuaternion operator-() const { return {-m_fW, -m_fX, -m_fY, -m_fZ}; }
    // The Hamilton product this q.
    NiQuaternion operator*(const NiQuaternion& q) const;
    // All four components times s.
    constexpr NiQuaternion operator*(float s) const {
        return {m_fW * s, m_fX * s, m_fY * s, m_fZ * s};
    }
    constexpr bool operator==(const NiQuaternion& q) const {
        return m_fW == q.m_fW && m_fX == q.m_fX && m_fY == q.m_fY && m_fZ == q.m_fZ;
    }
    constexpr bool operator!=(const NiQuaternion& q) const { return !(*this == q); }

    // Four-component dot product.
    static constexpr float Dot(const NiQuaternion& p, const NiQuaternion& q) {
        return p.m_fW * q.m_fW + p.m_fX * q.m_fX + p.m_fY * q.m_fY + p.m_fZ * q.m_fZ;
    }
    [[nodiscard]] constexpr NiQuaternion Conjugate() const { return {m_fW, -m_fX, -m_fY, -m_fZ}; }

    // (cos(angle/2), sin(angle/2) axis) for a unit axis.
    void FromAngleAxis(float angle, const NiPoint3& axis);
    // angle = 2 acos(w) and axis = (x, y, z) normalised; when |(x, y, z)| < 0.001 the
    // angle is 0 and the axis (0, 0, 0).
    void ToAngleAxis(float& angle, NiPoint3& axis) const;
    // The rotation matrix of a unit quaternion.
    void ToRotation(NiMatrix3& matrix) const;
    // The quaternion of a rotation matrix (the largest-diagonal method).
    void FromRotation(const NiMatrix3& matrix);

    // Of a unit quaternion: (0, f x, f y, f z) with a = acos w, f = a / sin a (1 when
    // |sin a| < 0.001).
    [[nodiscard]] NiQuaternion Log() const;
    // Of a pure quaternion (0, v): (cos a, f v) with a = |v|, f = sin a / a (1 when
    // |sin a| < 0.001).
    [[nodiscard]] NiQuaternion Exp() const;
    // The squad control point for q between its neighbours p and n:
    // q Exp(-(Log(q* n) + Log(q* p)) / 4).
    static NiQuaternion Intermediate(const NiQuaternion& p, const NiQuaternion& q,
                                     const NiQuaternion& n);
    // FastSlerp(2t(1 - t), FastSlerp(t, p, q), FastSlerp(t, a, b)).
    static NiQuaternion Squad(float t, const NiQuaternion& p, const NiQuaternion& a,
                              const NiQuaternion& b, const NiQuaternion& q);
    // Approximate spherical interpolation: a corrected linear blend, then FastNormalize.
    // p and q should lie in the same hemisphere (Dot >= 0), as keys are stored.
    static NiQuaternion FastSlerp(float t, const NiQuaternion& p, const NiQuaternion& q);

    // Approximate normalisation: a linear estimate of 1/sqrt about a squared length of
    // 0.96, refined once below 0.915 and twice below 0.652. Within 5e-4 of unit length for
    // squared lengths from 0.4 to 1 (blends of unit quaternions); it falls off above 1.
    void FastNormalize();
    // Exact normalisation; the zero quaternion is left unchanged.
    void Normalize();
    // Every component whose magnitude is at most 1e-8 becomes exactly 0.
    void Snap();

    // Four float32, w, x, y, z. A short read fails and leaves zero in what was not read.
    bool LoadBinary(NiBinaryStream& stream);
    // Snaps this quaternion first (Snap), then writes w, x, y, z.
    bool SaveBinary(NiBinaryStream& stream);

    // "%s: (w=%g,x=%g,y=%g,z=%g)".
    std::string GetDebugString(const char* name) const;

    static const NiQuaternion IDENTITY;
    static const NiQuaternion INVALID_QUATERNION; // four -FLT_MAX

    float m_fW = 0.0f;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fZ = 0.0f;
};

static_assert(sizeof(NiQuaternion) == 16, "w, x, y, z packed in that order");

inline constexpr NiQuaternion NiQuaternion::IDENTITY{1.0f, 0.0f, 0.0f, 0.0f};
inline constexpr NiQuaternion NiQuaternion::INVALID_QUATERNION{
    -3.402823466e+38f, -3.402823466e+38f, -3.402823466e+38f, -3.402823466e+38f};

constexpr NiQuaternion operator*(float s, const NiQuaternion& q) {
    return q * s;
}
