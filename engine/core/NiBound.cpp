/*
 * Builds, merges and transforms bounding spheres, and tests two moving ones for contact. Both
 * sweep tests treat sphere 0 as standing still: d is the offset to sphere 1, v its relative
 * velocity and r the sum of the radii, so the spheres touch at time t when |d + t v| <= r. Lengths
 * are compared squared, which leaves square roots for real distances and times.
 */
#include "engine/core/NiBound.h"

#include "engine/core/NiBinaryStream.h"
#include "engine/core/NiStringFormat.h"
#include "engine/core/NiTransform.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kMergeEpsilon = 1e-6f;

} // namespace

void NiBound::ComputeFromData(int count, const NiPoint3* points) {
    if (count <= 0 || !points) {
        *this = NiBound();
        return;
    }
    // Starting from the first point and not from zero keeps the origin out of the extent.
    NiPoint3 minimum = points[0];
    NiPoint3 maximum = points[0];
    for (int i = 1; i < count; ++i) {
        const NiPoint3& p = points[i];
        minimum =
            NiPoint3(std::min(minimum.x, p.x), std::min(minimum.y, p.y), std::min(minimum.z, p.z));
        maximum =
            NiPoint3(std::max(maximum.x, p.x), std::max(maximum.y, p.y), std::max(maximum.z, p.z));
    }
    m_kCenter = 0.5f * (minimum + maximum);
    float largest = 0.0f;
    for (int i = 0; i < count; ++i) {
        largest = std::max(largest, (points[i] - m_kCenter).SqrLength());
    }
    m_fRadius = std::sqrt(largest);
}

void NiBound::Merge(const NiBound& other) {
    const NiPoint3 difference = m_kCenter - other.m_kCenter;
    const float squared = difference.SqrLength();
    const float grow = other.m_fRadius - m_fRadius;
    // Squaring covers containment either way round, and the sign of grow then tells which sphere
    // is larger. With centres 1 apart and radii 2 and 5, grow is 3 and 1 <= 9, so the other is
    // taken.
    if (squared <= grow * grow) {
        if (grow >= 0.0f) {
            *this = other; // this sphere lies inside the other
        }
        return; // otherwise the other lies inside this one
    }
    const float distance = std::sqrt(squared);
    if (distance > kMergeEpsilon) {
        // The new centre stays on the line through both. For centres at x = 0 and 10 with radii 1
        // and 3 the factor is (10 - 2) / 20 = 0.4, giving centre 6 and radius 7, which spans -1 to
        // 13.
        m_kCenter = other.m_kCenter + difference * ((distance - grow) / (2.0f * distance));
    }
    m_fRadius = 0.5f * (m_fRadius + distance + other.m_fRadius);
}

void NiBound::SetTransformed(const NiBound& bound, const NiTransform& transform) {
    m_kCenter = transform * bound.m_kCenter;
    m_fRadius = bound.m_fRadius * transform.m_fScale;
}

bool NiBound::TestIntersect(float time, const NiBound& bound0, const NiPoint3& velocity0,
                            const NiBound& bound1, const NiPoint3& velocity1) {
    const NiPoint3 v = velocity1 - velocity0;
    const NiPoint3 d = bound1.m_kCenter - bound0.m_kCenter;
    const float r = bound0.m_fRadius + bound1.m_fRadius;
    const float vv = v.SqrLength();
    const float vd = v.Dot(d);
    const float rr = r * r;
    // With vd <= 0 the closest approach comes at t = -vd / vv, not before the start. The tests
    // below are multiplied through by vv to avoid the division.
    if (vv > 0.0f && vd <= 0.0f) {
        if (-vd <= time * vv) {
            // The closest approach falls within the span: compare its distance.
            return vv * d.SqrLength() - vd * vd <= vv * rr;
        }
        // The span ends before the closest approach, so the distance is smallest at its end.
        return (d + time * v).SqrLength() <= rr;
    }
    return d.SqrLength() <= rr;
}

// The outputs are written only when the result is true, and the normals only if calcNormals is
// set.
bool NiBound::FindIntersect(float time, const NiBound& bound0, const NiPoint3& velocity0,
                            const NiBound& bound1, const NiPoint3& velocity1, float& intersectTime,
                            NiPoint3& intersectPoint, bool calcNormals, NiPoint3& normal0,
                            NiPoint3& normal1) {
    const NiPoint3 v = velocity1 - velocity0;
    const NiPoint3 d = bound1.m_kCenter - bound0.m_kCenter;
    const float r = bound0.m_fRadius + bound1.m_fRadius;
    const float vv = v.SqrLength();
    const float vd = v.Dot(d);
    const float dd = d.SqrLength();
    const float rr = r * r;

    NiPoint3 apart; // from centre 0 to centre 1 at the time of contact
    if (dd <= rr) {
        intersectTime = 0.0f;
        intersectPoint = 0.5f * (bound0.m_kCenter + bound1.m_kCenter);
        apart = d;
    } else if (vv > 0.0f && vd <= 0.0f) {
        if (-vd > time * vv && (d + time * v).SqrLength() > rr) {
            return false; // still approaching at the end of the span, not yet touching
        }
        // Contact is the smaller root of vv t^2 + 2 vd t + dd - rr = 0. With d = (10, 0, 0), v =
        // (-2, 0, 0) and r = 4 the discriminant is 400 - 4 * 84 = 64 and t = (20 - 8) / 4 = 3.
        const float discriminant = vd * vd - vv * (dd - rr);
        if (discriminant < 0.0f) {
            return false; // the closest approach stays apart
        }
        // The clamp keeps rounding from moving the time outside the span.
        const float t = std::max(0.0f, std::min(-(vd + std::sqrt(discriminant)) / vv, time));
        apart = d + t * v;
        // Two points (zero radii) meet where their centres do; any share is right then.
        const float share = r > 0.0f ? bound0.m_fRadius / r : 0.5f;
        intersectTime = t;
        intersectPoint = bound0.m_kCenter + t * velocity0 + share * apart;
    } else {
        return false;
    }

    if (calcNormals) {
        normal0 = apart;
        normal0.Normalize();
        normal1 = -normal0;
    }
    return true;
}

bool NiBound::LoadBinary(NiBinaryStream& stream) {
    const bool ok = m_kCenter.LoadBinary(stream);
    return stream.ReadFloat(m_fRadius) && ok;
}

bool NiBound::SaveBinary(NiBinaryStream& stream) const {
    return m_kCenter.SaveBinary(stream) && stream.WriteFloat(m_fRadius);
}

std::string NiMakeDebugBound(const char* name, const NiBound& bound) {
    const NiPoint3& c = bound.m_kCenter;
    return NiFormatString("%s = (%g, %g, %g) , %g", name, c.x, c.y, c.z, bound.m_fRadius);
}
