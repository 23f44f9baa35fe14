#pragma once
// Three-float vector: positions, directions and normals throughout the engine.
// Arrays of NiPoint3 are packed runs of three floats (12 bytes each); vertex data and
// the transform routines rely on that layout.

#include <string>

class NiBinaryStream;

class NiPoint3 {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr NiPoint3() = default;
    constexpr NiPoint3(float fX, float fY, float fZ) : x(fX), y(fY), z(fZ) {}

    // Component by index 0..2 (x, y, z).
    float& operator[](unsigned int i) { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr float operator[](unsigned int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    constexpr NiPoint3 operator+(const NiPoint3& p) const { return {x + p.x, y + p.y, z + p.z}; }
    constexpr NiPoint3 operator-(const NiPoint3& p) const { return {x - p.x, y - p.y, z - p.z}; }
    constexpr NiPoint3 operator-() const { return {-x, -y, -z}; }
    constexpr NiPoint3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // The dot product, as the engine writes it (a * b).
    constexpr float operator*(const NiPoint3& p) const { return Dot(p); }
    // Division multiplies by the reciprocal.
    NiPoint3 operator/(float s) const { return *this * (1.0f / s); }
    NiPoint3& operator+=(const NiPoint3& p) { return *this = *this + p; }
    NiPoint3& operator-=(const NiPoint3& p) { return *this = *this - p; }
    NiPoint3& operator*=(float s) { return *this = *this * s; }
    NiPoint3& operator/=(float s) { return *this = *this / s; }
    // Exact comparison of the three components.
    constexpr bool operator==(const NiPoint3& p) const { return x == p.x && y == p.y && z == p.z; }
    constexpr bool operator!=(const NiPoint3& p) const { return !(*this == p); }

    constexpr float Dot(const NiPoint3& p) const { return x * p.x + y * p.y + z * p.z; }
    // this × p.
    constexpr NiPoint3 Cross(const NiPoint3& p) const {
        return {y * p.z - z * p.y, z * p.x - x * p.z, x * p.y - y * p.x};
    }
    // this × p brought to unit length, or (0, 0, 0) when the product is not longer than 1e-6.
    NiPoint3 NormalizedCross(const NiPoint3& p) const;
    // Component-wise product.
    constexpr NiPoint3 ComponentProduct(const NiPoint3& p) const {
        return {x * p.x, y * p.y, z * p.z};
    }

    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    float Length() const;
    // Scales to unit length and returns the former length. A vector not longer than 1e-6
    // becomes (0, 0, 0) and the result is 0.
    float Normalize();
    // Fast normalisation through the square-root table (NiFastSqrt): accurate to about
    // 0.4 %. Returns the table length; (0, 0, 0) stays zero and gives 0.
    float Unitize();

    // Unitize for `count` vectors whose first components lie `stride` bytes apart (12 for a
    // packed array; interleaved vertex layouts use their vertex size). The vectors need
    // no particular alignment.
    static void NormalizeVectors(void* vectors, unsigned int count, unsigned int stride);
    // destination[i] += weight * source[i] for `count` packed vectors.
    static void AddWeightedVectors(NiPoint3* destination, float weight, const NiPoint3* source,
                                   unsigned int count);

    // Three float32, x, y, z. A short read fails and leaves zero in what was not read.
    bool LoadBinary(NiBinaryStream& stream);
    bool SaveBinary(NiBinaryStream& stream) const;

    // "%s = (%g,%g,%g)".
    std::string GetDebugString(const char* name) const;

    static const NiPoint3 ZERO;
    static const NiPoint3 UNIT_X;
    static const NiPoint3 UNIT_Y;
    static const NiPoint3 UNIT_Z;
    static const NiPoint3 UNIT_ALL;      // (1, 1, 1)
    static const NiPoint3 INVALID_POINT; // three -FLT_MAX: marks "no value" in key data
};

static_assert(sizeof(NiPoint3) == 12, "NiPoint3 arrays are packed runs of three floats");

inline constexpr NiPoint3 NiPoint3::ZERO{0.0f, 0.0f, 0.0f};
inline constexpr NiPoint3 NiPoint3::UNIT_X{1.0f, 0.0f, 0.0f};
inline constexpr NiPoint3 NiPoint3::UNIT_Y{0.0f, 1.0f, 0.0f};
inline constexpr NiPoint3 NiPoint3::UNIT_Z{0.0f, 0.0f, 1.0f};
inline constexpr NiPoint3 NiPoint3::UNIT_ALL{1.0f, 1.0f, 1.0f};
inline constexpr NiPoint3 NiPoint3::INVALID_POINT{-3.402823466e+38f, -3.402823466e+38f,
                                                  -3.402823466e+38f};

constexpr NiPoint3 operator*(float s, const NiPoint3& p) {
    return p * s;
}
