/*
 * Rotations as quaternions with w first: conversion to and from angle-axis and matrix form, and
 * smooth interpolation. The formulas expect unit length and do not check it. Interpolation is
 * built in layers: Intermediate derives a control point through Log and Exp, Squad blends with
 * three FastSlerp calls, and each of those ends in FastNormalize, whose result is close to unit
 * length but not exact.
 */
#include "engine/core/NiQuaternion.h"

#include "engine/core/NiBinaryStream.h"
#include "engine/core/NiMath.h"
#include "engine/core/NiMatrix3.h"
#include "engine/core/NiStringFormat.h"

#include <cmath>

namespace {

constexpr float kSinEpsilon = 0.001f;
constexpr float kQuatAxisEpsilon = 0.001f;
constexpr float kQuatSnapEpsilon = 1e-8f;

// acos clamped to [0, pi] for arguments outside [-1, 1].
float ClampedAcos(float w) {
    // Rounding can push w slightly past 1, where std::acos would return NaN.
    if (w <= -1.0f) {
        return NI_PI;
    }
    if (w >= 1.0f) {
        return 0.0f;
    }
    return std::acos(w);
}

// The constants of FastNormalize: an approximation of 1/sqrt(m) about m = k, refined by
// Newton steps for inputs further from 1.
struct FastNormalizeConstants {
    float k;
    float a;
    float b;
    FastNormalizeConstants() {
        k = 0.959066f;
        const double c = 1.000311017036438;
        const float rootK = std::sqrt(k);
        // a and b describe the tangent to 1/sqrt(m) at k. The tangent lies below that curve, so c
        // lifts it slightly to spread the error to both sides: m = 1 gives about 0.9996.
        a = static_cast<float>(c / rootK);
        b = static_cast<float>(c * (-0.5 / (double(rootK) * k)));
    }
};

const FastNormalizeConstants& GetFastNormalizeConstants() {
    static const FastNormalizeConstants constants;
    return constants;
}

} // namespace

// Order matters: the matrix of p * q is the matrix of p times the matrix of q.
NiQuaternion NiQuaternion::operator*(const NiQuaternion& q) const {
    return {m_fW * q.m_fW - m_fX * q.m_fX - m_fY * q.m_fY - m_fZ * q.m_fZ,
            m_fW * q.m_fX + m_fX * q.m_fW + m_fY * q.m_fZ - m_fZ * q.m_fY,
            m_fW * q.m_fY + m_fY * q.m_fW + m_fZ * q.m_fX - m_fX * q.m_fZ,
            m_fW * q.m_fZ + m_fZ * q.m_fW + m_fX * q.m_fY - m_fY * q.m_fX};
}

// The angle is in radians and the axis must have unit length. A quarter turn about z gives w = z =
// 0.7071.
void NiQuaternion::FromAngleAxis(float angle, const NiPoint3& axis) {
    const float half = 0.5f * angle;
    const float s = std::sin(half);
    m_fW = std::cos(half);
    m_fX = s * axis.x;
    m_fY = s * axis.y;
    m_fZ = s * axis.z;
}

void NiQuaternion::ToAngleAxis(float& angle, NiPoint3& axis) const {
    const float length = std::sqrt(m_fX * m_fX + m_fY * m_fY + m_fZ * m_fZ);
    // Below this length the axis cannot be divided out reliably, so a very small turn is reported
    // as none, with a zero axis.
    if (length < kQuatAxisEpsilon) {
        angle = 0.0f;
        axis = NiPoint3::ZERO;
        return;
    }
    angle = 2.0f * ClampedAcos(m_fW);
    const float inverse = 1.0f / length;
    axis = NiPoint3(m_fX * inverse, m_fY * inverse, m_fZ * inverse);
}

void NiQuaternion::ToRotation(NiMatrix3& matrix) const {
    const float w = m_fW, x = m_fX, y = m_fY, z = m_fZ;
    matrix.SetRow(
        0, NiPoint3(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y - w * z), 2.0f * (x * z + w * y)));
    matrix.SetRow(
        1, NiPoint3(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z - w * x)));
    matrix.SetRow(
        2, NiPoint3(2.0f * (x * z - w * y), 2.0f * (y * z + w * x), 1.0f - 2.0f * (x * x + y * y)));
}

void NiQuaternion::FromRotation(const NiMatrix3& matrix) {
    const float(&m)[3][3] = matrix.m_pEntry;
    const float trace = m[0][0] + m[1][1] + m[2][2];
    // For a rotation matrix the trace is 4w² - 1, so this branch means |w| > 0.5 and dividing by
    // root is stable. A quarter turn about z has trace 1: root = 1.414, w = 0.7071, z = 2 * 0.3536
    // = 0.7071.
    if (trace > 0.0f) {
        const float root = std::sqrt(trace + 1.0f);
        m_fW = 0.5f * root;
        const float k = 0.5f / root;
        m_fX = (m[2][1] - m[1][2]) * k;
        m_fY = (m[0][2] - m[2][0]) * k;
        m_fZ = (m[1][0] - m[0][1]) * k;
        return;
    }
    // Here w may be near zero, so the largest diagonal entry picks the largest of x, y and z to
    // divide by instead. A half turn about x has diagonal 1, -1, -1: root = 2, x = 1, w = 0.
    unsigned int i = 0;
    if (m[1][1] > m[0][0]) {
        i = 1;
    }
    if (m[2][2] > m[i][i]) {
        i = 2;
    }
    const unsigned int j = (i + 1) % 3;
    const unsigned int k = (j + 1) % 3;
    const float root = std::sqrt(m[i][i] - m[j][j] - m[k][k] + 1.0f);
    float* const component[3] = {&m_fX, &m_fY, &m_fZ};
    *component[i] = 0.5f * root;
    const float s = 0.5f / root;
    m_fW = (m[k][j] - m[j][k]) * s;
    *component[j] = (m[j][i] + m[i][j]) * s;
    *component[k] = (m[k][i] + m[i][k]) * s;
}

NiQuaternion NiQuaternion::Log() const {
    const float angle = ClampedAcos(m_fW);
    const float s = std::sin(angle);
    // For small angles angle / sin(angle) tends to 1, which also avoids 0 / 0 for the identity.
    const float f = std::fabs(s) < kSinEpsilon ? 1.0f : angle / s;
    return {0.0f, f * m_fX, f * m_fY, f * m_fZ};
}

NiQuaternion NiQuaternion::Exp() const {
    const float angle = std::sqrt(m_fX * m_fX + m_fY * m_fY + m_fZ * m_fZ);
    const float s = std::sin(angle);
    const float f = std::fabs(s) < kSinEpsilon ? 1.0f : s / angle;
    return {std::cos(angle), f * m_fX, f * m_fY, f * m_fZ};
}

NiQuaternion NiQuaternion::Intermediate(const NiQuaternion& p, const NiQuaternion& q,
                                        const NiQuaternion& n) {
    // The conjugate equals the inverse just for unit q. If p and n lie evenly on either side of q,
    // the two logs cancel and the result is q itself.
    const NiQuaternion inverse = q.Conjugate();
    const NiQuaternion sum = (inverse * n).Log() + (inverse * p).Log();
    return q * (sum * -0.25f).Exp();
}

NiQuaternion NiQuaternion::Squad(float t, const NiQuaternion& p, const NiQuaternion& a,
                                 const NiQuaternion& b, const NiQuaternion& q) {
    // The outer weight is 0 at both ends and 0.5 at t = 0.5, so the curve starts at p and ends at
    // q while a and b merely pull on its middle.
    return FastSlerp(2.0f * t * (1.0f - t), FastSlerp(t, p, q), FastSlerp(t, a, b));
}

NiQuaternion NiQuaternion::FastSlerp(float t, const NiQuaternion& p, const NiQuaternion& q) {
    // The sign of d is not adjusted, so callers choose the signs of p and q: a negative d takes
    // the longer way round, and exact opposites meet at zero halfway.
    const float d = Dot(p, q);
    const float e = 1.0f - 0.8227969f * d;
    const float k = e * e * 0.5854922f;
    float corrected;
    if (t <= 0.5f) {
        // Bends t so that the straight blend below turns at a nearly even speed. 0, 0.5 and 1 stay
        // as they are; with d = 0, t = 0.25 becomes about 0.305. The other branch mirrors this for
        // the second half.
        corrected = t * (1.0f + k * (2.0f * t * t - 3.0f * t + 1.0f));
    } else {
        const float u = 1.0f - t;
        corrected = 1.0f - u * (1.0f + k * (2.0f * u * u - 3.0f * u + 1.0f));
    }
    NiQuaternion result = p + corrected * (q - p);
    result.FastNormalize();
    return result;
}

void NiQuaternion::FastNormalize() {
    const FastNormalizeConstants& c = GetFastNormalizeConstants();
    const float m = m_fW * m_fW + m_fX * m_fX + m_fY * m_fY + m_fZ * m_fZ;
    float s = (m - c.k) * c.b + c.a;
    // Shorter inputs get one or two more passes, each applying the same line to the squared length
    // reached so far. Lengths well above 1 get none: m = 1.21 yields 0.888 where 0.909 is exact.
    // Use Normalize for those.
    if (m <= 0.915212f) {
        s *= c.a + c.b * (m * s * s - c.k);
        if (m <= 0.6521197f) {
            s *= c.a + c.b * (m * s * s - c.k);
        }
    }
    *this = *this * s;
}

void NiQuaternion::Normalize() {
    const float length = std::sqrt(Dot(*this, *this));
    // A zero quaternion has no direction and is left as it is.
    if (length == 0.0f) {
        return;
    }
    *this = *this * (1.0f / length);
}

void NiQuaternion::Snap() {
    for (float* value : {&m_fX, &m_fY, &m_fZ, &m_fW}) {
        if (std::fabs(*value) <= kQuatSnapEpsilon) {
            *value = 0.0f;
        }
    }
}

bool NiQuaternion::LoadBinary(NiBinaryStream& stream) {
    float values[4];
    const bool ok = stream.ReadValues(values, 4);
    m_fW = values[0];
    m_fX = values[1];
    m_fY = values[2];
    m_fZ = values[3];
    return ok;
}

bool NiQuaternion::SaveBinary(NiBinaryStream& stream) {
    // Saving alters this object too: tiny components and negative zeros become plain zero before
    // they are written.
    Snap();
    const float values[4] = {m_fW, m_fX, m_fY, m_fZ};
    return stream.WriteValues(values, 4);
}

std::string NiQuaternion::GetDebugString(const char* name) const {
    return NiFormatString("%s: (w=%g,x=%g,y=%g,z=%g)", name, m_fW, m_fX, m_fY, m_fZ);
}
