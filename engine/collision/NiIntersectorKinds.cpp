/*
 * Reduces each pair of moving shapes to a distance query between simpler cores (point, segment,
 * triangle or box), with the radii of the round shapes folded into one scale factor. The base
 * class's search calls Separation at trial times; each call moves temporary copies and stores the
 * closest pair's parameters in members. SetContact then records state and time and calls
 * ComputeContact, which rebuilds the contact from those parameters. The last Separation before it
 * must therefore be the one at the contact time. The stored shapes stay at their time 0 positions,
 * so contact points are shifted by time × velocity afterwards.
 */
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiIntersector.h"
#include "engine/collision/NiSphereBV.h"

namespace {

// unit(v), or (0, 0, 1) when v has no direction (the two closest points coincide), so a
// contact never reports a zero normal.
NiPoint3 IntersectorUnitOrUp(NiPoint3 v) {
    // The vector is taken by value because Normalize changes it in place; its return value tells
    // whether there was any length to divide by.
    return v.Normalize() > 0.0f ? v : NiPoint3::UNIT_Z;
}

// Only the origin moves. The edges are differences of points, so a translation leaves them alone,
// and parameters found on the moved triangle name the same point on the original one.
NiTrigon IntersectorMovedTriangle(const NiTrigon& triangle, const NiPoint3& velocity, float time) {
    return {triangle.m_kOrigin + time * velocity, triangle.m_kEdge0, triangle.m_kEdge1};
}

NiSegment IntersectorMovedSegment(const NiSegment& segment, const NiPoint3& velocity, float time) {
    return {segment.m_kOrigin + time * velocity, segment.m_kDirection};
}

// The distance queries take a whole box, so a copy is shifted; the caller's box is const and keeps
// its time 0 centre for ComputeContact.
NiBoxBV IntersectorMovedBox(const NiBoxBV& box, const NiPoint3& velocity, float time) {
    NiBoxBV moved(box);
    moved.SetCenter(box.GetCenter() + time * velocity);
    return moved;
}

// The shared contact of a sphere or capsule against a triangle: the triangle's closest
// point (moved to the contact time) and the triangle's face normal, reversed.
void IntersectorTriangleContact(const NiTrigon& triangle, float s, float t, int state, float time,
                                const NiPoint3& velocityTri, NiPoint3& point, NiPoint3& normal) {
    point = triangle.GetPoint(s, t);
    // The parameters give the point on the triangle at time 0. With point (1, 0, 0), triangle
    // velocity (0, 0, 2) and time 0.5, the contact is at (1, 0, 1). An overlap is reported at time
    // 0 and needs no shift.
    if (state == NiIntersector::CONTACT) {
        point += time * velocityTri;
    }
    // The sign follows the order of the edges: (1, 0, 0) and (0, 1, 0) have the cross product (0,
    // 0, 1), so the reported normal is (0, 0, -1).
    normal = -GetTriangleNormal(triangle);
}

// Two round shapes whose closest points at time 0 are a and b, radius0 that of the
// first: the contact on the first shape's surface, or midway when they overlap.
void IntersectorRoundContact(const NiPoint3& a, const NiPoint3& b, float radius0, int state,
                             float time, const NiPoint3& velocity0, const NiPoint3& velocity1,
                             NiPoint3& point, NiPoint3& normal) {
    // Both points are first carried to the contact time. Take a = (0, 0, 0) moving at (2, 0, 0), b
    // = (5, 0, 0) at rest, radii 1 and 2, time 1: a arrives at (2, 0, 0), the gap of 3 equals the
    // radii's sum, the normal is (1, 0, 0) and the point (3, 0, 0).
    if (state == NiIntersector::CONTACT) {
        const NiPoint3 movedA = a + time * velocity0;
        const NiPoint3 movedB = b + time * velocity1;
        normal = IntersectorUnitOrUp(movedB - movedA);
        point = movedA + radius0 * normal;
    } else {
        point = 0.5f * (a + b);
        normal = IntersectorUnitOrUp(b - a);
    }
}

// Computed once per intersector so that each Separation only multiplies. Radius 2 gives 0.25: a
// squared distance of 9 yields F = 1.25, and one of 4 yields 0, which is touching. A radius of 0
// gives infinity, and the search then ends without a contact.
float IntersectorInvSqr(float radius) {
    return 1.0f / (radius * radius);
}

} // namespace

// --- sphere and triangle --------------------------------------------------------------

NiSphereTriIntersector::NiSphereTriIntersector(const NiSphereBV& sphere, const NiPoint3& p0,
                                               const NiPoint3& p1, const NiPoint3& p2,
                                               float maxTime, float derivativeStep, float tolerance,
                                               int maxIterations)
    : NiIntersector(maxTime, derivativeStep, tolerance, maxIterations), m_kSphere(sphere),
      m_kTriangle(NiTrigon::FromPoints(p0, p1, p2)),
      m_fInvSqrRadius(IntersectorInvSqr(sphere.GetRadius())) {}

// Overwrites m_fS and m_fT on every call, including the backward samples taken for slopes. A
// triangle has no thickness, so the scale comes from the sphere's radius alone.
float NiSphereTriIntersector::Separation(const NiPoint3& velocity0, const NiPoint3& velocity1,
                                         float time) {
    const NiPoint3 center = m_kSphere.GetCenter() + time * velocity0;
    const float sqrDist = SqrDistPointTriangle(
        center, IntersectorMovedTriangle(m_kTriangle, velocity1, time), m_fS, m_fT);
    return sqrDist * m_fInvSqrRadius - 1.0f;
}

// The first velocity is unused because the point lies on the triangle and moves with it.
void NiSphereTriIntersector::ComputeContact(const NiPoint3&, const NiPoint3& velocity1) {
    IntersectorTriangleContact(m_kTriangle, m_fS, m_fT, m_eState, m_fContactTime, velocity1,
                               m_kContactPoint, m_kContactNormal);
}

// --- capsule and sphere ---------------------------------------------------------------

NiCapsuleSphereIntersector::NiCapsuleSphereIntersector(const NiCapsuleBV& capsule,
                                                       const NiSphereBV& sphere, float maxTime,
                                                       float derivativeStep, float tolerance,
                                                       int maxIterations)
    : NiIntersector(maxTime, derivativeStep, tolerance, maxIterations), m_kCapsule(capsule),
      m_kSphere(sphere),
      m_fInvSqrRadius(IntersectorInvSqr(capsule.GetRadius() + sphere.GetRadius())) {}

// Shrinks the sphere to its centre and the capsule to its segment, the two radii being added in
// the scale. With radii 1 and 2, a distance of 6 gives 36 / 9 - 1 = 3, and a distance of 3 gives
// 0.
float NiCapsuleSphereIntersector::Separation(const NiPoint3& velocity0, const NiPoint3& velocity1,
                                             float time) {
    const NiPoint3 center = m_kSphere.GetCenter() + time * velocity1;
    const float sqrDist = SqrDistPointSegment(
        center, IntersectorMovedSegment(m_kCapsule.GetSegment(), velocity0, time), m_fS);
    return sqrDist * m_fInvSqrRadius - 1.0f;
}

void NiCapsuleSphereIntersector::ComputeContact(const NiPoint3& velocity0,
                                                const NiPoint3& velocity1) {
    // The parameter was found on a moved segment but is applied to the unmoved one, since
    // translation does not change it; the helper then adds the motion.
    IntersectorRoundContact(GetSegmentPoint(m_kCapsule.GetSegment(), m_fS), m_kSphere.GetCenter(),
                            m_kCapsule.GetRadius(), m_eState, m_fContactTime, velocity0, velocity1,
                            m_kContactPoint, m_kContactNormal);
}

// --- two capsules ---------------------------------------------------------------------

NiCapsuleCapsuleIntersector::NiCapsuleCapsuleIntersector(const NiCapsuleBV& capsule0,
                                                         const NiCapsuleBV& capsule1, float maxTime,
                                                         float derivativeStep, float tolerance,
                                                         int maxIterations)
    : NiIntersector(maxTime, derivativeStep, tolerance, maxIterations), m_kCapsule0(capsule0),
      m_kCapsule1(capsule1),
      m_fInvSqrRadius(IntersectorInvSqr(capsule0.GetRadius() + capsule1.GetRadius())) {}

// Keeps one parameter per segment, since the contact needs the closest point on both. They must
// stay paired with their capsules, or the normal would join unrelated points.
float NiCapsuleCapsuleIntersector::Separation(const NiPoint3& velocity0, const NiPoint3& velocity1,
                                              float time) {
    const float sqrDist = SqrDistSegmentSegment(
        IntersectorMovedSegment(m_kCapsule0.GetSegment(), velocity0, time),
        IntersectorMovedSegment(m_kCapsule1.GetSegment(), velocity1, time), m_fS0, m_fS1);
    return sqrDist * m_fInvSqrRadius - 1.0f;
}

void NiCapsuleCapsuleIntersector::ComputeContact(const NiPoint3& velocity0,
                                                 const NiPoint3& velocity1) {
    // Only the first capsule's radius is passed: the point goes on that capsule's surface,
    // measured from its segment along the normal.
    IntersectorRoundContact(GetSegmentPoint(m_kCapsule0.GetSegment(), m_fS0),
                            GetSegmentPoint(m_kCapsule1.GetSegment(), m_fS1),
                            m_kCapsule0.GetRadius(), m_eState, m_fContactTime, velocity0, velocity1,
                            m_kContactPoint, m_kContactNormal);
}

// --- capsule and triangle -------------------------------------------------------------

NiCapsuleTriIntersector::NiCapsuleTriIntersector(const NiCapsuleBV& capsule, const NiPoint3& p0,
                                                 const NiPoint3& p1, const NiPoint3& p2,
                                                 float maxTime, float derivativeStep,
                                                 float tolerance, int maxIterations)
    : NiIntersector(maxTime, derivativeStep, tolerance, maxIterations), m_kCapsule(capsule),
      m_kTriangle(NiTrigon::FromPoints(p0, p1, p2)),
      m_fInvSqrRadius(IntersectorInvSqr(capsule.GetRadius())) {}

float NiCapsuleTriIntersector::Separation(const NiPoint3& velocity0, const NiPoint3& velocity1,
                                          float time) {
    // The position along the capsule is dropped, because the contact is built from the triangle's
    // point alone.
    float segmentParameter = 0.0f;
    const float sqrDist = SqrDistSegmentTriangle(
        IntersectorMovedSegment(m_kCapsule.GetSegment(), velocity0, time),
        IntersectorMovedTriangle(m_kTriangle, velocity1, time), segmentParameter, m_fS, m_fT);
    return sqrDist * m_fInvSqrRadius - 1.0f;
}

void NiCapsuleTriIntersector::ComputeContact(const NiPoint3&, const NiPoint3& velocity1) {
    IntersectorTriangleContact(m_kTriangle, m_fS, m_fT, m_eState, m_fContactTime, velocity1,
                               m_kContactPoint, m_kContactNormal);
}

// --- box and capsule ------------------------------------------------------------------

NiBoxCapsuleIntersector::NiBoxCapsuleIntersector(const NiBoxBV& box, const NiCapsuleBV& capsule,
                                                 float maxTime, float derivativeStep,
                                                 float tolerance, int maxIterations)
    : NiIntersector(maxTime, derivativeStep, tolerance, maxIterations), m_kBox(box),
      m_kCapsule(capsule), m_fInvSqrRadius(IntersectorInvSqr(capsule.GetRadius())) {}

float NiBoxCapsuleIntersector::Separation(const NiPoint3& velocity0, const NiPoint3& velocity1,
                                          float time) {
    float segmentParameter = 0.0f;
    // The query takes the segment first and the box second, the reverse of this intersector's
    // order, so velocity1 goes with the segment and velocity0 with the box. The three coordinates
    // are measured from the box centre along its axes.
    const float sqrDist =
        SqrDistSegmentBox(IntersectorMovedSegment(m_kCapsule.GetSegment(), velocity1, time),
                          IntersectorMovedBox(m_kBox, velocity0, time), segmentParameter,
                          m_afCoordinate[0], m_afCoordinate[1], m_afCoordinate[2]);
    return sqrDist * m_fInvSqrRadius - 1.0f;
}

void NiBoxCapsuleIntersector::ComputeContact(const NiPoint3& velocity0, const NiPoint3& velocity1) {
    // For an overlap the contact time is 0, so this shift vanishes and no check of the state is
    // needed.
    m_kContactPoint = m_kBox.GetCenter() + m_fContactTime * velocity0;
    int flags[3];
    for (unsigned int k = 0; k < 3; ++k) {
        const float c = m_afCoordinate[k];
        const float extent = m_kBox.GetExtent(k);
        m_kContactPoint += c * m_kBox.GetAxis(k);
        // The comparison is exact, so it relies on the query returning the extent itself for a
        // clamped coordinate. Extents (1, 2, 3) with coordinates (1, 0.5, -3) give flags 1, 0, -1,
        // an edge. With an extent of 0 the first test wins and gives -1.
        flags[k] = c == -extent ? -1 : (c == extent ? 1 : 0);
    }
    // Motion decides which flagged axes count: at an edge with flags 1, 1, 0 and relative motion
    // along axis 0 only, the normal is axis 0 and not the diagonal.
    m_kContactNormal =
        GetBoxFeatureNormal(m_kBox, flags[0], flags[1], flags[2], velocity1 - velocity0);
    if (m_kContactNormal == NiPoint3::ZERO) {
        // The relative motion runs along the touching feature (a capsule sliding on a
        // face it already touches): the feature's own normal still holds. No feature at
        // all means the segment reaches into the box.
        m_kContactNormal =
            GetBoxFeatureNormal(m_kBox, flags[0], flags[1], flags[2], NiPoint3::ZERO);
        // A contact must carry a usable normal, so up stands in when no flag is set.
        if (m_kContactNormal == NiPoint3::ZERO) {
            m_kContactNormal = NiPoint3::UNIT_Z;
        }
    }
}

// --- box and sphere -------------------------------------------------------------------

NiBoxSphereIntersector::NiBoxSphereIntersector(const NiBoxBV& box, const NiSphereBV& sphere,
                                               float maxTime, float derivativeStep, float tolerance,
                                               int maxIterations)
    : NiIntersector(maxTime, derivativeStep, tolerance, maxIterations), m_kBox(box),
      m_kSphere(sphere), m_fInvSqrRadius(IntersectorInvSqr(sphere.GetRadius())) {}

// The sphere is reduced to its centre and the box stays solid, so the scale uses the sphere's
// radius only. The stored coordinates locate the box's closest point for ComputeContact.
float NiBoxSphereIntersector::Separation(const NiPoint3& velocity0, const NiPoint3& velocity1,
                                         float time) {
    const float sqrDist = SqrDistPointBox(m_kSphere.GetCenter() + time * velocity1,
                                          IntersectorMovedBox(m_kBox, velocity0, time),
                                          m_afCoordinate[0], m_afCoordinate[1], m_afCoordinate[2]);
    return sqrDist * m_fInvSqrRadius - 1.0f;
}

void NiBoxSphereIntersector::ComputeContact(const NiPoint3& velocity0, const NiPoint3& velocity1) {
    const NiPoint3& boxCenter = m_kBox.GetCenter();
    const NiPoint3& sphereCenter = m_kSphere.GetCenter();
    const float radius = m_kSphere.GetRadius();
    // Closest box point at time 0; the contact branch below adds the box's motion.
    NiPoint3 onBox = boxCenter;
    for (unsigned int k = 0; k < 3; ++k) {
        onBox += m_afCoordinate[k] * m_kBox.GetAxis(k);
    }
    if (m_eState == CONTACT) {
        m_kContactPoint = onBox + m_fContactTime * velocity0;
        // The direction from the box point to the sphere's centre serves faces, edges and corners
        // alike, so no feature flags are needed here.
        m_kContactNormal =
            IntersectorUnitOrUp(sphereCenter + m_fContactTime * velocity1 - m_kContactPoint);
        return;
    }
    // Overlapping from the start: the contact is put where the faster shape came from.
    const float faster = velocity1.SqrLength() - velocity0.SqrLength();
    // Compares squared speeds, with a small band around zero treated as equal. Velocities (2, 0,
    // 0) for the box and (1, 0, 0) for the sphere give 1 - 4 = -3, so the box is the faster one.
    if (faster < -1e-5f) {
        NiPoint3 heading = velocity0;
        heading.Normalize();
        // Steps back from the box centre by the sphere's diameter and takes the sphere's surface
        // point facing that spot. With the box at the origin heading along (1, 0, 0), radius 1 and
        // the sphere at (2, 0, 0), the spot is (-2, 0, 0), the contact (1, 0, 0) and the normal
        // (1, 0, 0), away from the box.
        const NiPoint3 behind = boxCenter - (2.0f * radius) * heading;
        const NiPoint3 toward = IntersectorUnitOrUp(behind - sphereCenter);
        m_kContactPoint = sphereCenter + radius * toward;
        m_kContactNormal = -toward;
    } else if (faster > 1e-5f) {
        // The sphere is faster: the box's closest point is used, and if it coincides with the
        // sphere's centre the normal falls back to up.
        m_kContactPoint = onBox;
        m_kContactNormal = IntersectorUnitOrUp(sphereCenter - m_kContactPoint);
    } else {
        // Neither shape is clearly faster, which includes both at rest, so the contact lies midway
        // between the centres and the normal runs from the box centre towards the sphere's.
        m_kContactPoint = 0.5f * (boxCenter + sphereCenter);
        m_kContactNormal = IntersectorUnitOrUp(sphereCenter - m_kContactPoint);
    }
}
