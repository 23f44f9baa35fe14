/*
 * Tests moving spheres, capsules and boxes against each other over a step of length dt. Motion is
 * reduced to the second shape moving with v1 - v0 while the first stands still. Sphere pairs are
 * solved directly from a quadratic in time, and the capsule Test functions compare a squared
 * distance to the swept shape with the squared sum of radii. The capsule and box Find functions
 * build an intersector for their pair and hand it, with both velocities, to the shared
 * FindWithIntersector.
 */
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiPairTests.h"
#include "engine/collision/NiPairTestsSupport.h"
#include "engine/collision/NiSphereBV.h"

#include <cfloat>
#include <cmath>

namespace NiPairTests {

bool TestSphereSphere(float dt, const NiSphereBV& sphere0, const NiPoint3& v0,
                      const NiSphereBV& sphere1, const NiPoint3& v1) {
    const NiPoint3 d = v1 - v0;
    const float b = d.SqrLength();
    const NiPoint3 m = sphere1.GetCenter() - sphere0.GetCenter();
    const float radius = sphere0.GetRadius() + sphere1.GetRadius();
    const float sqrRadius = radius * radius;
    // Half the rate of change of the squared centre distance at the start; negative means the
    // spheres are approaching.
    const float a = d.Dot(m);
    if (b > 0.0f && a <= 0.0f) {
        // The closest approach is at time -a / b, so this asks whether it falls within the step.
        if (a >= -b * dt) {
            // Both sides are multiplied by b to avoid a division. For m = (3, 1, 0) and d = (-1,
            // 0, 0), b = 1 and a = -3 leave 10 - 9 = 1, so radii summing to 1 just touch.
            return b * sqrRadius >= b * m.SqrLength() - a * a; // closest approach in the step
        }
        // Still approaching when the step ends, so the end position is the nearest one.
        return sqrRadius >= (m + dt * d).SqrLength();
    }
    // With no relative motion, or while moving apart, the start of the step is the nearest moment.
    return sqrRadius >= m.SqrLength();
}

bool FindSphereSphere(float dt, const NiSphereBV& sphere0, const NiPoint3& v0,
                      const NiSphereBV& sphere1, const NiPoint3& v1, float& time, NiPoint3& point,
                      bool calcNormals, NiPoint3& normal0, NiPoint3& normal1) {
    const NiPoint3& c0 = sphere0.GetCenter();
    const NiPoint3& c1 = sphere1.GetCenter();
    const NiPoint3 d = v1 - v0;
    const float b = d.SqrLength();
    const NiPoint3 m = c1 - c0;
    const float radius = sphere0.GetRadius() + sphere1.GetRadius();
    const float sqrRadius = radius * radius;
    const float w = d.Dot(m);
    NiPoint3 normal;
    if (b > 0.0f && w <= 0.0f) {
        const float u = m.SqrLength() - sqrRadius;
        // Quarter discriminant of b*t*t + 2*w*t + u = 0, whose roots are the times when the
        // centres are exactly the summed radii apart. An initial overlap has u <= 0, which keeps q
        // from going negative, so the rejection below cannot drop it.
        const float q = w * w - b * u;
        if (q < 0.0f) {
            return false; // the closest approach stays apart
        }
        if (u <= 0.0f) {
            time = 0.0f;
            point = 0.5f * (c0 + c1);
            // Centres this close give no dependable direction, so a fixed axis is used instead of
            // normalizing a near-zero vector.
            if (m.SqrLength() > FLT_EPSILON) {
                normal = m;
                normal.Normalize();
            } else {
                normal = NiPoint3::UNIT_X;
            }
        } else {
            // The smaller root, where contact begins; the other is where it ends. For m = (4, 0,
            // 0), d = (-2, 0, 0) and radii summing to 2: b = 4, w = -8, u = 12, q = 16 and t = 1.
            const float t = -(w + std::sqrt(q)) / b;
            if (t > dt) {
                return false; // they touch only after the step
            }
            // With u > 0 the root is not negative in exact arithmetic; the clamp absorbs rounding.
            time = t > 0.0f ? t : 0.0f;
            const NiPoint3 g = m + time * d;
            // Splits the centre line at the surface of sphere 0: radii 1 and 3 give 0.25. Two zero
            // radii would divide by zero, hence the fixed half.
            const float share = radius > 0.0f ? sphere0.GetRadius() / radius : 0.5f;
            point = c0 + time * v0 + share * g;
            normal = g;
            normal.Normalize();
        }
    } else {
        if (sqrRadius < m.SqrLength()) {
            return false;
        }
        // Overlapping without approaching: the contact goes on the slower sphere.
        time = 0.0f;
        // Equal speeds, including two resting spheres, take the second branch and put the point on
        // sphere 1. In both branches the normal runs from sphere 0 toward sphere 1.
        if (v0.SqrLength() < v1.SqrLength()) {
            normal = m;
            normal.Normalize();
            point = c0 + sphere0.GetRadius() * normal;
        } else {
            NiPoint3 away = -m;
            away.Normalize();
            point = c1 + sphere1.GetRadius() * away;
            normal = -away;
        }
    }
    if (calcNormals) {
        normal0 = normal;
        normal1 = -normal;
    }
    return true;
}

bool TestCapsuleSphere(float dt, const NiCapsuleBV& capsule, const NiPoint3& v0,
                       const NiSphereBV& sphere, const NiPoint3& v1) {
    const NiPoint3 w = v1 - v0;
    float s = 0.0f;
    float sqrDist = 0.0f;
    // Without relative motion the swept segment would shrink to a point, so the plain point
    // distance is used in that case.
    if (w != NiPoint3::ZERO) {
        // The sphere's centre sweeps a segment relative to the capsule.
        float s1 = 0.0f;
        sqrDist = SqrDistSegmentSegment(capsule.GetSegment(), {sphere.GetCenter(), dt * w}, s, s1);
    } else {
        sqrDist = SqrDistPointSegment(sphere.GetCenter(), capsule.GetSegment(), s);
    }
    const float radius = capsule.GetRadius() + sphere.GetRadius();
    // Comparing squares avoids a square root, and equality counts as contact.
    return radius * radius >= sqrDist;
}

bool TestCapsuleCapsule(float dt, const NiCapsuleBV& capsule0, const NiPoint3& v0,
                        const NiCapsuleBV& capsule1, const NiPoint3& v1) {
    const NiPoint3 w = v1 - v0;
    const NiSegment& segment1 = capsule1.GetSegment();
    float s0 = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    float sqrDist = 0.0f;
    // The parallelogram is spanned by the segment's direction and the relative travel dt * w; at
    // rest it would collapse to the segment itself, which the other branch handles.
    if (w != NiPoint3::ZERO) {
        // Capsule 1's segment sweeps a parallelogram relative to capsule 0.
        sqrDist = SqrDistSegmentParallelogram(
            capsule0.GetSegment(), {segment1.m_kOrigin, segment1.m_kDirection, dt * w}, s0, u, v);
    } else {
        sqrDist = SqrDistSegmentSegment(capsule0.GetSegment(), segment1, s0, u);
    }
    const float radius = capsule0.GetRadius() + capsule1.GetRadius();
    return radius * radius >= sqrDist;
}

bool FindCapsuleSphere(float dt, const NiCapsuleBV& capsule, const NiPoint3& v0,
                       const NiSphereBV& sphere, const NiPoint3& v1, float& time, NiPoint3& point,
                       bool calcNormals, NiPoint3& normal0, NiPoint3& normal1) {
    // The constructor takes the shapes, dt and the numeric settings, while the velocities go in
    // with the call below. The other two intersector-based functions follow the same pattern.
    NiCapsuleSphereIntersector intersector(capsule, sphere, dt, kDerivativeStep, kTolerance,
                                           kMaxIterations);
    return FindWithIntersector(intersector, v0, v1, time, point, calcNormals, normal0, normal1);
}

bool FindCapsuleCapsule(float dt, const NiCapsuleBV& capsule0, const NiPoint3& v0,
                        const NiCapsuleBV& capsule1, const NiPoint3& v1, float& time,
                        NiPoint3& point, bool calcNormals, NiPoint3& normal0, NiPoint3& normal1) {
    NiCapsuleCapsuleIntersector intersector(capsule0, capsule1, dt, kDerivativeStep, kTolerance,
                                            kMaxIterations);
    return FindWithIntersector(intersector, v0, v1, time, point, calcNormals, normal0, normal1);
}

bool FindBoxCapsule(float dt, const NiBoxBV& box, const NiPoint3& v0, const NiCapsuleBV& capsule,
                    const NiPoint3& v1, float& time, NiPoint3& point, bool calcNormals,
                    NiPoint3& normal0, NiPoint3& normal1) {
    NiBoxCapsuleIntersector intersector(box, capsule, dt, kDerivativeStep, kTolerance,
                                        kMaxIterations);
    return FindWithIntersector(intersector, v0, v1, time, point, calcNormals, normal0, normal1);
}

} // namespace NiPairTests
