#pragma once
// 3x3 float matrix, row-major, acting on column vectors: (M v)_i = sum_j m_ij v_j.
// Rotations built by MakeRotation turn clockwise for a positive angle when seen down the
// axis (MakeZRotation maps (1, 0, 0) to (cos a, -sin a, 0)); ToAngleAxis is their inverse.

#include "engine/core/NiPoint3.h"

#include <string>

class NiBinaryStream;

class NiMatrix3 {
public:
    // The zero matrix.
    constexpr NiMatrix3() = default;
    constexpr NiMatrix3(float m00, float m01, float m02, float m10, float m11, float m12, float m20,
                        float m21, float m22)
        : m_pEntry{{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}} {}
    // The three vectors become columns 0, 1 and 2.
    constexpr NiMatrix3(const NiPoint3& col0, const NiPoint3& col1, const NiPoint3& col2)
        : m_pEntry{{col0.x, col1.x, col2.x}, {col0.y, col1.y, col2.y}, {col0.z, col1.z, col2.z}} {}

    constexpr float GetEntry(unsigned int row, unsigned int col) const {
        return m_pEntry[row][col];
    }
    void SetEntry(unsigned int row, unsigned int col, float value) { m_pEntry[row][col] = value; }
    constexpr NiPoint3 GetRow(unsigned int row) const {
        return {m_pEntry[row][0], m_pEntry[row][1], m_pEntry[row][2]};
    }
    void SetRow(unsigned int row, const NiPoint3& p);
    constexpr NiPoint3 GetCol(unsigned int col) const {
        return {m_pEntry[0][col], m_pEntry[1][col], m_pEntry[2][col]};
    }
    void SetCol(unsigned int col, const NiPoint3& p);

    void MakeZero();
    void MakeIdentity();
    void MakeDiagonal(float d0, float d1, float d2);
    // Rotation by `angle` radians about the unit axis (x, y, z), with c = cos, s = sin,
    // t = 1 - c: rows (c + t x², t x y + s z, t x z - s y), (t x y - s z, c + t y², t y z + s x),
    // (t x z + s y, t y z - s x, c + t z²).
    void MakeRotation(float angle, float x, float y, float z);
    void MakeRotation(float angle, const NiPoint3& axis) {
        MakeRotation(angle, axis.x, axis.y, axis.z);
    }
    void MakeXRotation(float angle); // rows (1, 0, 0), (0, c, s), (0, -s, c)
    void MakeYRotation(float angle); // rows (c, 0, -s), (0, 1, 0), (s, 0, c)
    void MakeZRotation(float angle); // rows (c, s, 0), (-s, c, 0), (0, 0, 1)

    // Angle (0..pi) and unit axis of a rotation matrix made by MakeRotation. Angle 0 gives
    // the axis (1, 0, 0).
    void ToAngleAxis(float& angle, NiPoint3& axis) const;

    [[nodiscard]] NiMatrix3 Multiply(const NiMatrix3& b) const;               // this b
    [[nodiscard]] NiMatrix3 TransposeTimes(const NiMatrix3& b) const;         // thisᵀ b
    [[nodiscard]] NiPoint3 MultiplyVector(const NiPoint3& v) const;           // this v
    [[nodiscard]] NiPoint3 MultiplyVectorTransposed(const NiPoint3& v) const; // thisᵀ v
    [[nodiscard]] NiMatrix3 Transpose() const;
    [[nodiscard]] NiMatrix3 Scale(float s) const; // every element times s
    float Determinant() const;

    NiMatrix3 operator*(const NiMatrix3& b) const { return Multiply(b); }
    NiPoint3 operator*(const NiPoint3& v) const { return MultiplyVector(v); }
    NiMatrix3 operator*(float s) const { return Scale(s); }
    NiMatrix3 operator+(const NiMatrix3& b) const;
    NiMatrix3 operator-(const NiMatrix3& b) const;
    NiMatrix3& operator*=(const NiMatrix3& b) { return *this = Multiply(b); }
    NiMatrix3& operator*=(float s) { return *this = Scale(s); }
    NiMatrix3& operator+=(const NiMatrix3& b) { return *this = *this + b; }
    NiMatrix3& operator-=(const NiMatrix3& b) { return *this = *this - b; }
    // Exact comparison of all nine elements.
    bool operator==(const NiMatrix3& b) const;
    bool operator!=(const NiMatrix3& b) const { return !(*this == b); }

    // out = adjugate / determinant. When |determinant| <= 1e-6 the result is false and
    // out holds the unscaled adjugate.
    bool Inverse(NiMatrix3& out) const;
    // The inverse, or the zero matrix when the determinant is too small.
    [[nodiscard]] NiMatrix3 InverseOrZero() const;

    // Eigenvalues and unit eigenvectors of a symmetric matrix (only the upper triangle is
    // read): Householder reduction to tridiagonal form, then QL with implicit shifts, at
    // most 32 iterations per eigenvalue (false when that does not converge). The
    // eigenvectors form a right-handed orthonormal frame, in the solver's own order:
    // eigenvector i belongs to eigenvalue i.
    bool EigenSolveSymmetric(float eigenvalues[3], NiPoint3 eigenvectors[3]) const;

    // Every element whose magnitude is at most 1e-8 becomes exactly 0.
    void SnapToZero();

    // Nine float32, row by row. A short read fails and leaves zero in what was not read.
    bool LoadBinary(NiBinaryStream& stream);
    // Snaps this matrix to zero first (SnapToZero), so what is saved and what stays in
    // memory agree.
    bool SaveBinary(NiBinaryStream& stream);

    static const NiMatrix3 ZERO;
    static const NiMatrix3 IDENTITY;

    float m_pEntry[3][3] = {};
};

inline constexpr NiMatrix3 NiMatrix3::ZERO{};
inline constexpr NiMatrix3 NiMatrix3::IDENTITY{1.0f, 0.0f, 0.0f, 0.0f, 1.0f,
                                               0.0f, 0.0f, 0.0f, 1.0f};

// A rotation that faces along -direction with z up: column 0 = NormalizedCross(a, (0,0,1))
// where a = -direction normalised, column 1 = NormalizedCross((0,0,1), column 0),
// column 2 = (0, 0, 1).
NiMatrix3 MakeFacingRotation(const NiPoint3& direction);

// "%s = ((%g,%g,%g),(%g,%g,%g),(%g,%g,%g))", row by row.
std::string NiMakeDebugMatrix(const char* name, const NiMatrix3& matrix);
