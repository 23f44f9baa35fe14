#pragma once
// Two-float value: texture coordinates, texture-transform terms and screen positions.

#include <string>

class NiBinaryStream;

class NiPoint2 {
public:
    float x = 0.0f;
    float y = 0.0f;

    constexpr NiPoint2() = default;
    constexpr NiPoint2(float fX, float fY) : x(fX), y(fY) {}

    constexpr NiPoint2 operator+(const NiPoint2& p) const { return {x + p.x, y + p.y}; }
    constexpr NiPoint2 operator-(const NiPoint2& p) const { return {x - p.x, y - p.y}; }
    constexpr NiPoint2 operator-() const { return {-x, -y}; }
    constexpr NiPoint2 operator*(float s) const { return {x * s, y * s}; }
    // Division multiplies by the reciprocal, as every engine vector type does.
    NiPoint2 operator/(float s) const { return *this * (1.0f / s); }
    NiPoint2& operator+=(const NiPoint2& p) { return *this = *this + p; }
    NiPoint2& operator-=(const NiPoint2& p) { return *this = *this - p; }
    NiPoint2& operator*=(float s) { return *this = *this * s; }
    NiPoint2& operator/=(float s) { return *this = *this / s; }
    // Exact comparison of both components.
    constexpr bool operator==(const NiPoint2& p) const { return x == p.x && y == p.y; }
    constexpr bool operator!=(const NiPoint2& p) const { return !(*this == p); }

    constexpr float Dot(const NiPoint2& p) const { return x * p.x + y * p.y; }
    constexpr float SqrLength() const { return x * x + y * y; }
    float Length() const;

    // Two float32, x then y. A short read fails and leaves zero in what was not read.
    bool LoadBinary(NiBinaryStream& stream);
    bool SaveBinary(NiBinaryStream& stream) const;

    // "%s = (%g,%g)".
    std::string GetDebugString(const char* name) const;

    static const NiPoint2 ZERO;
};

inline constexpr NiPoint2 NiPoint2::ZERO{0.0f, 0.0f};

constexpr NiPoint2 operator*(float s, const NiPoint2& p) {
    return p * s;
}
