#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiPairTests.h"
#include "engine/collision/NiPairTestsSupport.h"
#include "engine/collision/NiSphereBV.h"

#include <algorithm>

namespace {

constexpr float kTrianglePlaneMargin = 0.001f;
// Below this (|w|² dt) the relative motion counts as none.
constexpr float kTriangleStillMotion = 1e-5f;

// True when a bounding sphere (centre, radius rho) lies wholly on one side of the
// triangle's plane and its relative motion w over dt keeps it there (more than a small
// margin away): no contact is possible.
bool TriangleRejectsBySide(const NiPoint3& center, float rho, const NiPoint3& p0,
                           const NiPoint3& e0, const NiPoint3& e1, const NiPoint3& w, float dt) {
    NiPoint3 n = e1.Cross(e0);
    const float side = n.Dot(center) - n.Dot(p0);
    if (!(side * side > rho * rho * n.SqrLength())) {
        return false; // the sphere reaches the plane, or the triangle has no plane
    }
    n.Normalize();
    const float plane = n.Dot(p0);
    const float speed = n.Dot(w);
    const NiPoint3 sweep = dt * w;
    if (n.Dot(center) > plane) {
        if (speed >= 0.0f) {
            return true; // above the plane and not coming closer
        }
        const NiPoint3 nearest = center - rho * n;
        return n.Dot(nearest) > plane + kTrianglePlaneMargin &&
               n.Dot(nearest + sweep) > plane + kTrianglePlaneMargin;
    }
    if (speed <= 0.0f) {
        return true; // below the plane and not coming closer
    }
    const NiPoint3 nearest = center + rho * n;
    return n.Dot(nearest) < plane - kTrianglePlaneMargin &&
           n.Dot(nearest + sweep) < plane - kTrianglePlaneMargin;
}

// The overlap at the start: the triangle's closest point, the triangle's face normal
// for it and the reverse for the volume.
void TriangleStartContact(const NiTrigon& triangle, float s, float t, float& time, NiPoint3& point,
                          bool calcNormals, NiPoint3& normal0, NiPoint3& normal1) {
    time = 0.0f;
    point = triangle.GetPoint(s, t);
    if (calcNormals) {
        normal1 = GetTriangleNormal(triangle);
        normal0 = -normal1;
    }
}

// The find form of a sphere or capsule (radius, bounding sphere centre and rho) against
// a triangle, given their distance at the start with its closest triangle parameters:
// an overlap at the start, then no motion or the side rejection, then the intersector.
bool TriangleFind(float dt, const NiTrigon& triangle, float sqrDist, float s, float t, float radius,
                  const NiPoint3& center, float rho, NiIntersector& intersector, const NiPoint3& v0,
                  const NiPoint3& v1, float& time, NiPoint3& point, bool calcNormals,
                  NiPoint3& normal0, NiPoint3& normal1) {
    if (sqrDist <= radius * radius) {
        TriangleStartContact(triangle, s, t, time, point, calcNormals, normal0, normal1);
        return true;
    }
    const NiPoint3 w = v0 - v1;
    if (w.SqrLength() * dt <= kTriangleStillMotion ||
        TriangleRejectsBySide(center, rho, triangle.m_kOrigin, triangle.m_kEdge0, triangle.m_kEdge1,
                              w, dt)) {
        return false;
    }
    return NiPairTests::FindWithIntersector(intersector, v0, v1, time, point, calcNormals, normal0,
                                            normal1);
}

} // namespace

namespace NiPairTests {

bool TestSphereTri(float dt, const NiSphereBV& sphere, const NiPoint3& v0, const NiPoint3& p0,
                   const NiPoint3& p1, const NiPoint3& p2, const NiPoint3& v1) {
    const NiTrigon triangle = NiTrigon::FromPoints(p0, p1, p2);
    const NiPoint3 w = v0 - v1;
    float s = 0.0f;
    float t = 0.0f;
    float sqrDist = 0.0f;
    if (w != NiPoint3::ZERO) {
        float along = 0.0f;
        sqrDist = SqrDistSegmentTriangle({sphere.GetCenter(), dt * w}, triangle, along, s, t);
    } else {
        sqrDist = SqrDistPointTriangle(sphere.GetCenter(), triangle, s, t);
    }
    return sphere.GetRadius() * sphere.GetRadius() >= sqrDist;
}

bool TestCapsuleTri(float dt, const NiCapsuleBV& capsule, const NiPoint3& v0, const NiPoint3& p0,
                    const NiPoint3& p1, const NiPoint3& p2, const NiPoint3& v1) {
    const NiTrigon triangle = NiTrigon::FromPoints(p0, p1, p2);
    const NiPoint3 w = v0 - v1;
    const float rho = std::max(capsule.GetRadius(), capsule.GetExtent());
    if (TriangleRejectsBySide(capsule.GetCenter(), rho, p0, triangle.m_kEdge0, triangle.m_kEdge1, w,
                              dt)) {
        return false;
    }
    const NiSegment& segment = capsule.GetSegment();
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float sqrDist = 0.0f;
    if (w != NiPoint3::ZERO) {
        float d = 0.0f;
        sqrDist = SqrDistTriangleParallelogram(
            triangle, {segment.m_kOrigin, segment.m_kDirection, dt * w}, a, b, c, d);
    } else {
        sqrDist = SqrDistSegmentTriangle(segment, triangle, a, b, c);
    }
    return capsule.GetRadius() * capsule.GetRadius() >= sqrDist;
}

bool FindSphereTri(float dt, const NiSphereBV& sphere, const NiPoint3& v0, const NiPoint3& p0,
                   const NiPoint3& p1, const NiPoint3& p2, const NiPoint3& v1, float& time,
                   NiPoint3& point, bool calcNormals, NiPoint3& normal0, NiPoint3& normal1) {
    const NiTrigon triangle = NiTrigon::FromPoints(p0, p1, p2);
    float s = 0.0f;
    float t = 0.0f;
    const float sqrDist = SqrDistPointTriangle(sphere.GetCenter(), triangle, s, t);
    NiSphereTriIntersector intersector(sphere, p0, p1, p2, dt, kDerivativeStep, kTolerance,
                                       kMaxIterations);
    return TriangleFind(dt, triangle, sqrDist, s, t, sphere.GetRadius(), sphere.GetCenter(),
                        sphere.GetRadius(), intersector, v0, v1, time, point, calcNormals, normal0,
                        normal1);
}

bool FindCapsuleTri(float dt, const NiCapsuleBV& capsule, const NiPoint3& v0, const NiPoint3& p0,
                    const NiPoint3& p1, const NiPoint3& p2, const NiPoint3& v1, float& time,
                    NiPoint3& point, bool calcNormals, NiPoint3& normal0, NiPoint3& normal1) {
    const NiTrigon triangle = NiTrigon::FromPoints(p0, p1, p2);
    float along = 0.0f;
    float s = 0.0f;
    float t = 0.0f;
    const float sqrDist = SqrDistSegmentTriangle(capsule.GetSegment(), triangle, along, s, t);
    NiCapsuleTriIntersector intersector(capsule, p0, p1, p2, dt, kDerivativeStep, kTolerance,
                                        kMaxIterations);
    return TriangleFind(dt, triangle, sqrDist, s, t, capsule.GetRadius(), capsule.GetCenter(),
                        std::max(capsule.GetRadius(), capsule.GetExtent()), intersector, v0, v1,
                        time, point, calcNormals, normal0, normal1);
}

} // namespace NiPairTests
