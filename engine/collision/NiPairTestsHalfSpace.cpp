/*
 * Decides whether a sphere, box, capsule, triangle or second half-space meets a half-space during
 * a step of length dt, and when and where. The solid side is where the plane distance is zero or
 * positive, so the plane normal points into the solid. The Test functions answer yes or no; the
 * matching Find functions apply the same bounds and also give a time, a contact point and, on
 * request, normals. Contact at the start of the step is checked first, and only then may the
 * relative velocity along the normal close the gap. A Find that returns false leaves its outputs
 * untouched.
 */
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiPairTests.h"
#include "engine/collision/NiSphereBV.h"

#include <cmath>

namespace {

// For unit normals, a dot product at or below this counts as facing each other, which allows about
// 0.08 degrees of error.
constexpr float kHalfSpaceOpposite = -0.999999f;
// A length, not an angle: the box's half-extent projected on the normal must exceed it to shift
// the contact point along that axis.
constexpr float kHalfSpaceFeature = 0.001f;
// Largest difference in plane distance at which both capsule ends still count as equally near.
constexpr float kHalfSpaceLevel = 1e-6f;

// The box's half-width along the normal.
float HalfSpaceBoxRadius(const NiPoint3& n, const NiBoxBV& box) {
    // The absolute value makes the result independent of which way each box axis points. For n =
    // (0.6, 0.8, 0) and an axis-aligned box with extents 1, 2, 3 the sum is 0.6 + 1.6 + 0 = 2.2.
    float radius = 0.0f;
    for (unsigned int k = 0; k < 3; ++k) {
        radius += std::fabs(n.Dot(box.GetAxis(k)) * box.GetExtent(k));
    }
    return radius;
}

// The half-space's normals: -n for itself, n for what it touches.
void HalfSpaceNormals(const NiPoint3& n, bool calcNormals, NiPoint3& normal0, NiPoint3& normal1) {
    // Without the flag both references keep whatever the caller had in them.
    if (calcNormals) {
        normal0 = -n;
        normal1 = n;
    }
}

} // namespace

namespace NiPairTests {

bool TestHalfSpaceSphere(float dt, const NiHalfSpaceBV& half, const NiPoint3& v0,
                         const NiSphereBV& sphere, const NiPoint3& v1) {
    const NiPlane& plane = half.GetPlane();
    const float d = plane.Distance(sphere.GetCenter());
    const float r = sphere.GetRadius();
    // Mere touching counts: with r = 1, d = -1 is already contact, while d = -1.5 still needs
    // motion to close a gap of 0.5.
    if (d >= -r) {
        return true;
    }
    // Positive when the sphere moves toward the solid relative to the half-space. At zero or
    // below, a gap present at the start cannot close.
    const float w = plane.GetNormal().Dot(v1 - v0);
    return w > 0.0f && d + w * dt >= -r;
}

bool TestHalfSpaceBox(float dt, const NiHalfSpaceBV& half, const NiPoint3& v0, const NiBoxBV& box,
                      const NiPoint3& v1) {
    const NiPlane& plane = half.GetPlane();
    // With this projected radius the box is handled exactly like a sphere in the rest of the test.
    const float radius = HalfSpaceBoxRadius(plane.GetNormal(), box);
    const float d = plane.Distance(box.GetCenter());
    if (d >= -radius) {
        return true;
    }
    const float w = plane.GetNormal().Dot(v1 - v0);
    return w > 0.0f && d + w * dt >= -radius;
}

bool TestHalfSpaceCapsule(float dt, const NiHalfSpaceBV& half, const NiPoint3& v0,
                          const NiCapsuleBV& capsule, const NiPoint3& v1) {
    const NiPlane& plane = half.GetPlane();
    const NiSegment& segment = capsule.GetSegment();
    const float r = capsule.GetRadius();
    const float f0 = plane.Distance(segment.m_kOrigin);
    // The segment's direction carries its full length, so adding its projection gives the plane
    // distance of the far end.
    const float f1 = f0 + plane.GetNormal().Dot(segment.m_kDirection);
    // Plane distance varies linearly along the segment, so its largest value is at an end and no
    // inner point needs testing.
    if (f0 >= -r || f1 >= -r) {
        return true;
    }
    const float w = plane.GetNormal().Dot(v1 - v0);
    if (w <= 0.0f) {
        return false;
    }
    // The lowest starting distance that still arrives within the step. With r = 1, w = 2 and dt =
    // 1.5 it is -4, so an end at -3.5 makes it and one at -5 does not.
    const float reach = -(r + w * dt);
    return f0 >= reach || f1 >= reach;
}

bool TestHalfSpaceHalfSpace(float dt, const NiHalfSpaceBV& half0, const NiPoint3& v0,
                            const NiHalfSpaceBV& half1, const NiPoint3& v1) {
    const NiPoint3& h0 = half0.GetPlane().GetNormal();
    const float c0 = half0.GetPlane().GetConstant();
    const float c1 = half1.GetPlane().GetConstant();
    if (h0.Dot(half1.GetPlane().GetNormal()) > kHalfSpaceOpposite) {
        return true; // planes that are not opposite always share solid space
    }
    // With opposite normals the solids are the points whose height along h0 is at least c0 and at
    // most -c1. For c0 = 2 and c1 = -3 they share the slab from 2 to 3.
    if (-c1 >= c0) {
        return true;
    }
    const float w = h0.Dot(v1 - v0);
    return w > 0.0f && c0 <= w * dt - c1;
}

bool TestHalfSpaceTri(float dt, const NiHalfSpaceBV& half, const NiPoint3& v0, const NiPoint3& p0,
                      const NiPoint3& p1, const NiPoint3& p2, const NiPoint3& v1) {
    const NiPlane& plane = half.GetPlane();
    const float d[3] = {plane.Distance(p0), plane.Distance(p1), plane.Distance(p2)};
    // The farthest point of a triangle along any direction is a vertex, so three distances settle
    // it, even when the triangle straddles the plane.
    if (d[0] >= 0.0f || d[1] >= 0.0f || d[2] >= 0.0f) {
        return true;
    }
    const float w = plane.GetNormal().Dot(v1 - v0);
    if (w <= 0.0f) {
        return false;
    }
    const float reach = -w * dt;
    return d[0] >= reach || d[1] >= reach || d[2] >= reach;
}

bool FindHalfSpaceSphere(float dt, const NiHalfSpaceBV& half, const NiPoint3& v0,
                         const NiSphereBV& sphere, const NiPoint3& v1, float& time, NiPoint3& point,
                         bool calcNormals, NiPoint3& normal0, NiPoint3& normal1) {
    const NiPlane& plane = half.GetPlane();
    const NiPoint3& n = plane.GetNormal();
    const NiPoint3& center = sphere.GetCenter();
    const float r = sphere.GetRadius();
    const float d = plane.Distance(center);
    if (d >= -r) {
        time = 0.0f;
        // The centre dropped onto the plane; for a sphere deep in the solid this point can lie
        // outside the sphere.
        point = center - d * n;
    } else {
        const float w = n.Dot(v1 - v0);
        // Rejecting here guarantees that the division below has a positive w and that the
        // resulting time does not exceed dt.
        if (w <= 0.0f || d + w * dt < -r) {
            return false;
        }
        // The time to close the gap between surface and plane: d = -5, r = 1 and w = 2 give 4 / 2
        // = 2.
        time = -(d + r) / w;
        // The sphere's foremost point toward the solid, carried along by the sphere's own velocity
        // v1 and not by the relative one.
        point = center + time * v1 + r * n;
    }
    HalfSpaceNormals(n, calcNormals, normal0, normal1);
    return true;
}

bool FindHalfSpaceBox(float dt, const NiHalfSpaceBV& half, const NiPoint3& v0, const NiBoxBV& box,
                      const NiPoint3& v1, float& time, NiPoint3& point, bool calcNormals,
                      NiPoint3& normal0, NiPoint3& normal1) {
    const NiPlane& plane = half.GetPlane();
    const NiPoint3& n = plane.GetNormal();
    const float radius = HalfSpaceBoxRadius(n, box);
    const float d = plane.Distance(box.GetCenter());
    if (d >= -radius) {
        time = 0.0f;
        point = box.GetCenter() - d * n;
    } else {
        const float w = n.Dot(v1 - v0);
        if (w <= 0.0f || d + w * dt < -radius) {
            return false;
        }
        time = -(d + radius) / w;
        // The box's feature that leads toward the solid side: a face, edge or corner.
        point = box.GetCenter() + time * v1;
        for (unsigned int k = 0; k < 3; ++k) {
            const float lead = n.Dot(box.GetAxis(k)) * box.GetExtent(k);
            // An axis nearly parallel to the plane is skipped, so the point stays centred on the
            // touching face or edge instead of jumping to a corner on rounding noise. With n along
            // axis 0, only that axis shifts the point and it lands at the face centre.
            if (std::fabs(lead) > kHalfSpaceFeature) {
                point += (lead > 0.0f ? box.GetExtent(k) : -box.GetExtent(k)) * box.GetAxis(k);
            }
        }
    }
    HalfSpaceNormals(n, calcNormals, normal0, normal1);
    return true;
}

bool FindHalfSpaceCapsule(float dt, const NiHalfSpaceBV& half, const NiPoint3& v0,
                          const NiCapsuleBV& capsule, const NiPoint3& v1, float& time,
                          NiPoint3& point, bool calcNormals, NiPoint3& normal0, NiPoint3& normal1) {
    const NiPlane& plane = half.GetPlane();
    const NiPoint3& n = plane.GetNormal();
    const NiSegment& segment = capsule.GetSegment();
    const float r = capsule.GetRadius();
    const float f0 = plane.Distance(segment.m_kOrigin);
    const float f1 = f0 + n.Dot(segment.m_kDirection);
    if ((f0 < 0.0f && 0.0f < f1) || (f1 < 0.0f && 0.0f < f0)) {
        time = 0.0f; // the segment crosses the plane
        // Linear interpolation to distance zero: f0 = -1 and f1 = 3 give -1 / -4 = 0.25 of the way
        // along. The strict signs above keep the divisor away from zero.
        point = segment.m_kOrigin + (f0 / (f0 - f1)) * segment.m_kDirection;
        HalfSpaceNormals(n, calcNormals, normal0, normal1);
        return true;
    }
    // The crossing case is gone, so a capsule in contact now has an end within r of the plane or
    // lies wholly on the solid side. One end in reach stands in as a sphere; if both are, the
    // capsule's centre does, so neither end is favoured.
    if (f0 >= -r) {
        const NiSphereBV end(f1 < -r ? segment.m_kOrigin : capsule.GetCenter(), r);
        return FindHalfSpaceSphere(dt, half, v0, end, v1, time, point, calcNormals, normal0,
                                   normal1);
    }
    if (f1 >= -r) {
        const NiSphereBV end(segment.m_kOrigin + segment.m_kDirection, r);
        return FindHalfSpaceSphere(dt, half, v0, end, v1, time, point, calcNormals, normal0,
                                   normal1);
    }
    const float w = n.Dot(v1 - v0);
    const float reach = -(w * dt + r);
    // Both ends start more than r short of the plane here, so w must be positive and at least one
    // end must reach it within the step.
    if (w <= 0.0f || (f0 < reach && f1 < reach)) {
        return false;
    }
    NiPoint3 touching;
    // The end with the larger distance arrives first and sets the time. If the two differ by no
    // more than the tolerance, the capsule lands flat and the contact goes to the middle of the
    // segment. For f0 = -4, f1 = -3, r = 1 and w = 2 the far end touches at time 1.
    if (f0 <= f1 + kHalfSpaceLevel) {
        time = -(f1 + r) / w;
        touching = f1 <= f0 + kHalfSpaceLevel ? segment.m_kOrigin + 0.5f * segment.m_kDirection
                                              : segment.m_kOrigin + segment.m_kDirection;
    } else {
        time = -(f0 + r) / w;
        touching = segment.m_kOrigin;
    }
    point = touching + time * v1 + r * n;
    HalfSpaceNormals(n, calcNormals, normal0, normal1);
    return true;
}

bool FindHalfSpaceHalfSpace(float dt, const NiHalfSpaceBV& half0, const NiPoint3& v0,
                            const NiHalfSpaceBV& half1, const NiPoint3& v1, float& time,
                            NiPoint3& point, bool calcNormals, NiPoint3& normal0,
                            NiPoint3& normal1) {
    const NiPoint3& h0 = half0.GetPlane().GetNormal();
    const NiPoint3& h1 = half1.GetPlane().GetNormal();
    const float c0 = half0.GetPlane().GetConstant();
    const float c1 = half1.GetPlane().GetConstant();
    const float k = h0.Dot(h1);
    if (k > kHalfSpaceOpposite) {
        time = 0.0f;
        // Squared sine of the angle between the normals. Nearly opposite normals that pass the
        // check above still give about 2e-6, so the fallback is reached only for nearly equal
        // directions.
        const float denominator = 1.0f - k * k;
        if (denominator > 1e-6f) {
            // The point of the planes' common line nearest the origin.
            point = ((c0 - c1 * k) / denominator) * h0 + ((c1 - c0 * k) / denominator) * h1;
        } else {
            // (Nearly) the same direction: the planes have no common line; the deeper
            // plane bounds the shared space.
            point = (c0 > c1 ? c0 : c1) * h0;
        }
        if (calcNormals) {
            normal0 = -h0;
            normal1 = -h1;
        }
        return true;
    }
    // Same slab condition as in TestHalfSpaceHalfSpace, met at the start of the step.
    if (c0 <= -c1) {
        time = 0.0f;
        point = (0.5f * (c0 - c1)) * h0; // the middle of the shared slab
    } else {
        const float w = h0.Dot(v1 - v0);
        if (w <= 0.0f || c0 > w * dt - c1) {
            return false;
        }
        // The gap c0 + c1 over the closing speed: c0 = 2, c1 = -1 and w = 4 give 0.25.
        time = (c1 + c0) / w;
        // A point on the first plane, moved with the first half-space to the time of contact.
        point = c0 * h0 + time * v0;
    }
    if (calcNormals) {
        // The normals are opposite within tolerance, so h1 stands in for -h0 and h0 for -h1,
        // matching the outward directions of the branch above.
        normal0 = h1;
        normal1 = h0;
    }
    return true;
}

bool FindHalfSpaceTri(float dt, const NiHalfSpaceBV& half, const NiPoint3& v0, const NiPoint3& p0,
                      const NiPoint3& p1, const NiPoint3& p2, const NiPoint3& v1, float& time,
                      NiPoint3& point, bool calcNormals, NiPoint3& normal0, NiPoint3& normal1) {
    const NiPlane& plane = half.GetPlane();
    const NiPoint3* vertices[3] = {&p0, &p1, &p2};
    float d[3];
    for (int i = 0; i < 3; ++i) {
        d[i] = plane.Distance(*vertices[i]);
    }
    for (int i = 0; i < 3; ++i) {
        // The first vertex in the solid is reported in the order p0, p1, p2; it need not be the
        // deepest one.
        if (d[i] >= 0.0f) {
            time = 0.0f;
            point = *vertices[i];
            HalfSpaceNormals(plane.GetNormal(), calcNormals, normal0, normal1);
            return true;
        }
    }
    const float w = plane.GetNormal().Dot(v1 - v0);
    const float reach = -w * dt;
    if (w <= 0.0f || (d[0] < reach && d[1] < reach && d[2] < reach)) {
        return false;
    }
    int lead = 0;
    for (int i = 1; i < 3; ++i) {
        // The strict comparison keeps the lowest index on a tie, so a triangle landing flat
        // reports one vertex, not the middle of an edge or face.
        if (d[i] > d[lead]) {
            lead = i;
        }
    }
    // Distances -6, -2 and -4 with w = 4 make p1 lead and touch at 0.5.
    time = -d[lead] / w;
    point = *vertices[lead] + time * v1; // the leading vertex where it touches
    HalfSpaceNormals(plane.GetNormal(), calcNormals, normal0, normal1);
    return true;
}

} // namespace NiPairTests
