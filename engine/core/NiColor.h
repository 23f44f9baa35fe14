#pragma once
// Colour values: NiColor (r, g, b) for lights and materials, NiColorA (r, g, b, a) for
// vertex colours, colour keys and the renderer's background. Components are floats,
// normally 0..1, never clamped by these types.

#include <string>

class NiBinaryStream;

class NiColor {
public:
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;

    constexpr NiColor() = default;
    constexpr NiColor(float fR, float fG, float fB) : r(fR), g(fG), b(fB) {}

    constexpr NiColor operator+(const NiColor& c) const { return {r + c.r, g + c.g, b + c.b}; }
    constexpr NiColor operator-(const NiColor& c) const { return {r - c.r, g - c.g, b - c.b}; }
    constexpr NiColor operator*(float s) const { return {r * s, g * s, b * s}; }
    // Component-wise product (modulation).
    constexpr NiColor operator*(const NiColor& c) const { return {r * c.r, g * c.g, b * c.b}; }
    NiColor operator/(float s) const { return *this * (1.0f / s); }
    NiColor& operator+=(const NiColor& c) { return *this = *this + c; }
    NiColor& operator-=(const NiColor& c) { return *this = *this - c; }
    NiColor& operator*=(float s) { return *this = *this * s; }
    NiColor& operator*=(const NiColor& c) { return *this = *this * c; }
    NiColor& operator/=(float s) { return *this = *this / s; }
    constexpr bool operator==(const NiColor& c) const { return r == c.r && g == c.g && b == c.b; }
    constexpr bool operator!=(const NiColor& c) const { return !(*this == c); }

    // Three float32, r, g, b. A short read fails and leaves zero in what was not read.
    bool LoadBinary(NiBinaryStream& stream);
    bool SaveBinary(NiBinaryStream& stream) const;

    // "%s = (%5.3f,%5.3f,%5.3f)".
    std::string GetDebugString(const char* name) const;

    static const NiColor WHITE;
    static const NiColor BLACK;
};

class NiColorA {
public:
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr NiColorA() = default;
    constexpr NiColorA(float fR, float fG, float fB, float fA) : r(fR), g(fG), b(fB), a(fA) {}

    constexpr NiColorA operator+(const NiColorA& c) const {
        return {r + c.r, g + c.g, b + c.b, a + c.a};
    }
    constexpr NiColorA operator-(const NiColorA& c) const {
        return {r - c.r, g - c.g, b - c.b, a - c.a};
    }
    constexpr NiColorA operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr NiColorA operator*(const NiColorA& c) const {
        return {r * c.r, g * c.g, b * c.b, a * c.a};
    }
    NiColorA operator/(float s) const { return *this * (1.0f / s); }
    NiColorA& operator+=(const NiColorA& c) { return *this = *this + c; }
    NiColorA& operator-=(const NiColorA& c) { return *this = *this - c; }
    NiColorA& operator*=(float s) { return *this = *this * s; }
    NiColorA& operator*=(const NiColorA& c) { return *this = *this * c; }
    NiColorA& operator/=(float s) { return *this = *this / s; }
    constexpr bool operator==(const NiColorA& c) const {
        return r == c.r && g == c.g && b == c.b && a == c.a;
    }
    constexpr bool operator!=(const NiColorA& c) const { return !(*this == c); }

    // Four float32, r, g, b, a. A short read fails and leaves zero in what was not read.
    bool LoadBinary(NiBinaryStream& stream);
    bool SaveBinary(NiBinaryStream& stream) const;

    // "%s = (%5.3f,%5.3f,%5.3f,%5.3f)".
    std::string GetDebugString(const char* name) const;

    static const NiColorA WHITE;
    static const NiColorA BLACK;
    static const NiColorA INVALID_COLOR; // four -FLT_MAX: marks "no value" in key data
};

inline constexpr NiColor NiColor::WHITE{1.0f, 1.0f, 1.0f};
inline constexpr NiColor NiColor::BLACK{0.0f, 0.0f, 0.0f};
inline constexpr NiColorA NiColorA::WHITE{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr NiColorA NiColorA::BLACK{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr NiColorA NiColorA::INVALID_COLOR{-3.402823466e+38f, -3.402823466e+38f,
                                                  -3.402823466e+38f, -3.402823466e+38f};

constexpr NiColor operator*(float s, const NiColor& c) {
    return c * s;
}
constexpr NiColorA operator*(float s, const NiColorA& c) {
    return c * s;
}
