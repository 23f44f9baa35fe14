/*
 * Implements the vector work that needs a square root, a loop or the stream. Two ways to unit
 * length stand side by side: Normalize takes the exact root and drops very short vectors, while
 * Unitize and NormalizeVectors use the table root and drop just those whose square is zero.
 */
#include "engine/core/NiPoint3.h"

#include "engine/core/NiBinaryStream.h"
#include "engine/core/NiMath.h"
#include "engine/core/NiStringFormat.h"

#include <cmath>
#include <cstring>

namespace {

constexpr float kNormalizeEpsilon = 1e-6f;

} // namespace

float NiPoint3::Length() const {
    return std::sqrt(SqrLength());
}

float NiPoint3::Normalize() {
    const float length = Length();
    // A NaN length fails this test too, so such a vector ends as zero.
    if (length > kNormalizeEpsilon) {
        *this *= 1.0f / length;
        return length;
    }
    *this = ZERO;
    return 0.0f;
}

NiPoint3 NiPoint3::NormalizedCross(const NiPoint3& p) const {
    NiPoint3 cross = Cross(p);
    cross.Normalize();
    return cross;
}

float NiPoint3::Unitize() {
    const float squared = SqrLength();
    // Guards the division below. A vector of length 1e-7 still passes here, though Normalize would
    // zero it.
    if (squared == 0.0f) {
        *this = ZERO;
        return 0.0f;
    }
    const float length = NiFastSqrt(squared);
    *this *= 1.0f / length;
    return length;
}

void NiPoint3::NormalizeVectors(void* vectors, unsigned int count, unsigned int stride) {
    auto* bytes = static_cast<unsigned char*>(vectors);
    for (unsigned int i = 0; i < count; ++i, bytes += stride) {
        float v[3];
        // Copying out and back with memcpy is what lets the vectors sit at any address.
        std::memcpy(v, bytes, sizeof(v));
        const float squared = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
        // Factor 0 keeps a zero vector at zero without dividing by its length.
        const float factor = squared == 0.0f ? 0.0f : 1.0f / NiFastSqrt(squared);
        v[0] *= factor;
        v[1] *= factor;
        v[2] *= factor;
        std::memcpy(bytes, v, sizeof(v));
    }
}

void NiPoint3::AddWeightedVectors(NiPoint3* destination, float weight, const NiPoint3* source,
                                  unsigned int count) {
    for (unsigned int i = 0; i < count; ++i) {
        destination[i].x += weight * source[i].x;
        destination[i].y += weight * source[i].y;
        destination[i].z += weight * source[i].z;
    }
}

bool NiPoint3::LoadBinary(NiBinaryStream& stream) {
    float values[3];
    const bool ok = stream.ReadValues(values, 3);
    x = values[0];
    y = values[1];
    z = values[2];
    return ok;
}

bool NiPoint3::SaveBinary(NiBinaryStream& stream) const {
    const float values[3] = {x, y, z};
    return stream.WriteValues(values, 3);
}

std::string NiPoint3::GetDebugString(const char* name) const {
    return NiFormatString("%s = (%g,%g,%g)", name, x, y, z);
}
