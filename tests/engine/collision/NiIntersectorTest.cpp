/*
 * Checks the search for the first contact between two moving shapes, then ray tests against a
 * triangle and a bounding sphere. A search gets its shapes, step length and tuning values in the
 * constructor; Find runs it with the two velocities, and state, time, normal and point are read
 * from it afterwards. Most expected answers are simple enough to work out by hand, and random
 * sphere pairs are compared with a closed formula. Some tests also count evaluations, to pin down
 * how far a search went before it decided.
 */
#include "engine/collision/NiIntersector.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiPairTests.h"
#include "engine/collision/NiRayIntersect.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/core/NiNode.h"
#include "tests/engine/collision/CollisionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

constexpr float kIntersectorStep = NiPairTests::kDerivativeStep;
constexpr float kIntersectorTolerance = NiPairTests::kTolerance;
constexpr int kIntersectorRounds = NiPairTests::kMaxIterations;

// Counts the separation evaluations of a capsule–sphere search.
class CountingIntersector : public NiCapsuleSphereIntersector {
public:
    using NiCapsuleSphereIntersector::NiCapsuleSphereIntersector;
    // The count goes up before the base class does its work, so it shows how far a search went: 1
    // when it stopped after the start value, 2 when it also took a slope there. This relies on the
    // search calling Separation virtually.
    float Separation(const NiPoint3& velocity0, const NiPoint3& velocity1, float time) override {
        ++m_iEvaluations;
        return NiCapsuleSphereIntersector::Separation(velocity0, velocity1, time);
    }
    int m_iEvaluations = 0;
};

// A capsule of zero length: a sphere.
NiCapsuleBV PointCapsule(const NiPoint3& center, float radius) {
    // The axis direction is arbitrary because the two ends coincide. The third argument equals the
    // radius, so it is used up by the round cap and no straight part is left.
    return NiCapsuleBV(center, NiPoint3::UNIT_X, radius, radius);
}

// The first time two moving spheres touch, when that lies in [0, step].
std::optional<float> SphereContactTime(const NiPoint3& c0, const NiPoint3& v0, const NiPoint3& c1,
                                       const NiPoint3& v1, float radius, float step) {
    // Seen from sphere 0, the centres are m + t * d apart and touch when a * t² + 2 * b * t + c =
    // 0. With m = (5, 0, 0), d = (-2, 0, 0) and radius 2, a = 4, b = -10, c = 21 and q = 16, so t
    // = (10 - 4) / 4 = 1.5, when the centres are 2 apart.
    const NiPoint3 m = c1 - c0;
    const NiPoint3 d = v1 - v0;
    const double a = d.SqrLength();
    const double b = m.Dot(d);
    const double c = static_cast<double>(m.SqrLength()) - static_cast<double>(radius) * radius;
    // Overlap at the start is answered first, so that spheres at rest inside each other give 0 and
    // not the empty result below.
    if (c <= 0.0) {
        return 0.0f;
    }
    const double q = b * b - a * c;
    // The a == 0 test has to come before the division below. With b >= 0 the centres are not
    // closing, and a negative q means that the paths pass wider than the radii.
    if (a == 0.0 || b >= 0.0 || q < 0.0) {
        return std::nullopt;
    }
    const double t = (-b - std::sqrt(q)) / a;
    if (t > step) {
        return std::nullopt;
    }
    return static_cast<float>(t);
}

TEST(NiIntersector, EqualVelocitiesEndWithoutNewtonSteps) {
    const NiCapsuleBV capsule = PointCapsule(NiPoint3(0, 0, 0), 1.0f);
    const NiSphereBV sphere(NiPoint3(5, 0, 0), 1.0f);
    CountingIntersector intersector(capsule, sphere, 1.0f, kIntersectorStep, kIntersectorTolerance,
                                    kIntersectorRounds);
    intersector.Find(NiPoint3(3, 1, 0), NiPoint3(3, 1, 0));
    EXPECT_EQ(intersector.GetState(), NiIntersector::NO_CONTACT);
    EXPECT_EQ(intersector.GetContactTime(), NiIntersector::kUnset);
    EXPECT_EQ(intersector.m_iEvaluations, 1);

    // Moving apart ends after the slope at the start.
    CountingIntersector apart(capsule, sphere, 1.0f, kIntersectorStep, kIntersectorTolerance,
                              kIntersectorRounds);
    apart.Find(NiPoint3(-1, 0, 0), NiPoint3(1, 0, 0));
    EXPECT_EQ(apart.GetState(), NiIntersector::NO_CONTACT);
    EXPECT_EQ(apart.m_iEvaluations, 2);
}

TEST(NiIntersector, CapsulePairsOfZeroLengthMatchTheSphereClosedForm) {
    CollisionRandom random(21);
    int contacts = 0;
    int misses = 0;
    for (int i = 0; i < 300; ++i) {
        const float r0 = random.Uniform(0.2f, 2.0f);
        const float r1 = random.Uniform(0.2f, 2.0f);
        const NiCapsuleBV capsule0 = PointCapsule(random.Point(10), r0);
        const NiCapsuleBV capsule1 = PointCapsule(random.Point(10), r1);
        // For even i, capsule 1 moves relative to capsule 0 along the line back to it, times a
        // factor k, plus a small random part. Without that part the centres would meet at 1 / k,
        // for example at 2 for k = 0.5, which may lie beyond the step.
        const NiPoint3 v0 = random.Point(8);
        // Half the pairs head for each other.
        const NiPoint3 v1 =
            i % 2
                ? random.Point(8)
                : v0 + (capsule0.GetCenter() - capsule1.GetCenter()) * random.Uniform(0.2f, 1.5f) +
                      random.Point(2);
        const float step = random.Uniform(0.2f, 2.0f);
        const NiPoint3 c0 = capsule0.GetCenter();
        const NiPoint3 c1 = capsule1.GetCenter();
        const float radius = r0 + r1;
        // Grazes within the search tolerance may go either way.
        const NiPoint3 m = c1 - c0;
        const NiPoint3 d = v1 - v0;
        // The time that makes m + t * d shortest, held to the step. For m = (5, 0, 0), d = (-2, 0,
        // 0) and step 1 it is 10 / 4 = 2.5, cut to 1.
        const float closest = std::clamp(-m.Dot(d) / d.SqrLength(), 0.0f, step);
        const float gap = (m + closest * d).Length() / radius - 1.0f;
        if (std::fabs(gap) < 1e-3f) {
            continue;
        }
        const std::optional<float> expected = SphereContactTime(c0, v0, c1, v1, radius, step);

        NiCapsuleCapsuleIntersector intersector(capsule0, capsule1, step, kIntersectorStep,
                                                kIntersectorTolerance, kIntersectorRounds);
        intersector.Find(v0, v1);
        SCOPED_TRACE(i);
        if (!expected) {
            EXPECT_EQ(intersector.GetState(), NiIntersector::NO_CONTACT);
            ++misses;
            continue;
        }
        ++contacts;
        // The expected time is 0 for pairs that overlap at the start, so both CONTACT and OVERLAP
        // are accepted here.
        ASSERT_NE(intersector.GetState(), NiIntersector::NO_CONTACT);
        // F's tolerance lets the contact come early by up to 5e-5 of the radii, at the
        // speed the centres close along the line between them.
        NiPoint3 line = m + *expected * d;
        line.Normalize();
        // The allowed time error is the distance error divided by the closing speed; the floor of
        // 1e-3 keeps a nearly tangential pass from dividing by zero. With radius 2 and closing 4
        // the limit is 6e-5 * 2 / 4 + 1e-5 = 4e-5.
        const float closing = std::max(std::fabs(d.Dot(line)), 1e-3f);
        EXPECT_NEAR(intersector.GetContactTime(), *expected, 6e-5f * radius / closing + 1e-5f);
        if (intersector.GetState() == NiIntersector::CONTACT) {
            const float t = intersector.GetContactTime();
            NiPoint3 normal = (c1 + t * v1) - (c0 + t * v0);
            normal.Normalize();
            // The normal runs from the first shape to the second, and the point lies on the
            // surface of the first, r0 from its centre.
            EXPECT_TRUE(CollisionNear(intersector.GetContactNormal(), normal, 1e-3f));
            EXPECT_TRUE(CollisionNear(intersector.GetContactPoint(), c0 + t * v0 + r0 * normal,
                                      1e-3f * radius));
        }
    }
    // The random cases cover both outcomes.
    EXPECT_GT(contacts, 30);
    EXPECT_GT(misses, 30);
}

TEST(NiIntersector, CoincidentClosestPointsGiveAnUpNormal) {
    // Two crossing capsules whose segments meet at (1, 0, 0).
    const NiCapsuleBV a(NiPoint3(1, 0, 0), NiPoint3(1, 0, 0), 2.0f, 0.5f);
    const NiCapsuleBV b(NiPoint3(1, 0, 0), NiPoint3(0, 1, 0), 2.0f, 0.5f);
    NiCapsuleCapsuleIntersector pair(a, b, 1.0f, kIntersectorStep, kIntersectorTolerance,
                                     kIntersectorRounds);
    // The closest points coincide, so their difference has no direction to normalise and UNIT_Z is
    // expected in its place. The velocity does not matter, because the shapes already overlap at
    // time 0.
    pair.Find(NiPoint3(0, 0, 1), NiPoint3::ZERO);
    EXPECT_EQ(pair.GetState(), NiIntersector::OVERLAP);
    EXPECT_EQ(pair.GetContactTime(), 0.0f);
    EXPECT_EQ(pair.GetContactNormal(), NiPoint3::UNIT_Z);
    EXPECT_TRUE(CollisionNear(pair.GetContactPoint(), NiPoint3(1, 0, 0), 1e-6f));

    const NiSphereBV sphere(NiPoint3(1, 0, 0), 0.3f);
    NiCapsuleSphereIntersector withSphere(a, sphere, 1.0f, kIntersectorStep, kIntersectorTolerance,
                                          kIntersectorRounds);
    withSphere.Find(NiPoint3::ZERO, NiPoint3::ZERO);
    EXPECT_EQ(withSphere.GetState(), NiIntersector::OVERLAP);
    EXPECT_EQ(withSphere.GetContactNormal(), NiPoint3::UNIT_Z);

    // A sphere centred in a box that it moves out of faster than the box.
    const NiBoxBV box = CollisionAxisBox(NiPoint3(1, 0, 0), NiPoint3(1, 1, 1));
    NiBoxSphereIntersector inBox(box, sphere, 1.0f, kIntersectorStep, kIntersectorTolerance,
                                 kIntersectorRounds);
    inBox.Find(NiPoint3::ZERO, NiPoint3(0, 2, 0));
    EXPECT_EQ(inBox.GetState(), NiIntersector::OVERLAP);
    EXPECT_EQ(inBox.GetContactNormal(), NiPoint3::UNIT_Z);
}

TEST(NiIntersector, AFastNearMissIsNoContact) {
    // A sphere passing another at 1000 units per step, its closest approach a hair
    // wider (0.1 %) than the radii: shallow enough near the closest approach that the
    // Newton rounds run out before deciding.
    const float radius = 1.0f;
    const NiCapsuleBV still = PointCapsule(NiPoint3::ZERO, 0.5f);
    const float miss = radius * std::sqrt(1.001f);
    for (float offset : {miss, radius * 0.99995f}) {
        const NiSphereBV passing(NiPoint3(-500, offset, 0), 0.5f);
        CountingIntersector intersector(still, passing, 1.0f, kIntersectorStep,
                                        kIntersectorTolerance, kIntersectorRounds);
        intersector.Find(NiPoint3::ZERO, NiPoint3(1000, 0, 0));
        if (offset > radius) {
            // Two evaluations for the start and two a round are what the Newton phase accounts
            // for; a larger count shows that the search went on after its rounds ran out.
            EXPECT_GT(intersector.m_iEvaluations, 2 + 2 * kIntersectorRounds);
            EXPECT_EQ(intersector.GetState(), NiIntersector::NO_CONTACT)
                << intersector.GetContactTime();
        } else {
            // Within the tolerance of touching: a contact close to the closest approach.
            EXPECT_EQ(intersector.GetState(), NiIntersector::CONTACT);
            // The centres are level at x = 0, at time 0.5. Touching comes sqrt(1 - 0.99995²),
            // about 0.01 units, earlier, so near 0.49999, inside the tolerance.
            EXPECT_NEAR(intersector.GetContactTime(), 0.5f, 1e-4f);
        }
    }
}

TEST(NiIntersector, ShapesWithoutSizeNeverReportAContact) {
    // Zero radii make the separation undefined (0 / 0) or infinite.
    const NiCapsuleBV point0 = PointCapsule(NiPoint3::ZERO, 0.0f);
    const NiSphereBV point1(NiPoint3(-1, 0.5f, 0), 0.0f);
    NiCapsuleSphereIntersector intersector(point0, point1, 1.0f, kIntersectorStep,
                                           kIntersectorTolerance, kIntersectorRounds);
    // The second point travels from x = -1 to x = 1 at y = 0.5, so the distance is at least 0.5
    // while the radii sum to 0.
    intersector.Find(NiPoint3::ZERO, NiPoint3(2, 0, 0));
    EXPECT_EQ(intersector.GetState(), NiIntersector::NO_CONTACT);
}

TEST(NiIntersector, SphereParallelToATriangleIsNoContact) {
    const NiSphereBV sphere(NiPoint3(0, 0, 2), 1.0f);
    NiSphereTriIntersector intersector(sphere, NiPoint3(-5, -5, 0), NiPoint3(5, -5, 0),
                                       NiPoint3(0, 5, 0), 10.0f, kIntersectorStep,
                                       kIntersectorTolerance, kIntersectorRounds);
    intersector.Find(NiPoint3(1, 0, 0), NiPoint3::ZERO);
    EXPECT_EQ(intersector.GetState(), NiIntersector::NO_CONTACT);

    // Falling onto it: the point on the triangle, the normal against the triangle's.
    intersector.Find(NiPoint3(0, 0, -2), NiPoint3(0, 0, 0.5f));
    // The same intersector is used again, so Find must not carry over the earlier result. The
    // shapes close at 2 + 0.5 = 2.5 over a gap of 2 - 1 = 1, giving 0.4; by then the triangle has
    // risen to 0.5 * 0.4 = 0.2.
    ASSERT_EQ(intersector.GetState(), NiIntersector::CONTACT);
    EXPECT_NEAR(intersector.GetContactTime(), 0.4f, 1e-4f);
    EXPECT_TRUE(CollisionNear(intersector.GetContactPoint(), NiPoint3(0, 0, 0.2f), 1e-4f));
    EXPECT_TRUE(CollisionNear(intersector.GetContactNormal(), NiPoint3(0, 0, -1), 1e-6f));
}

TEST(NiIntersector, BoxCapsuleNormalsFollowTheTouchedFeature) {
    const NiBoxBV box = CollisionAxisBox(NiPoint3::ZERO, NiPoint3(1, 1, 1));
    struct {
        const char* m_pcName;
        NiCapsuleBV m_kCapsule;
        NiPoint3 m_kVelocity;
        int m_iState;
        NiPoint3 m_kNormal;
    } cases[] = {
        // Falling onto the top face.
        {"face", NiCapsuleBV(NiPoint3(0, 0, 3), NiPoint3(1, 0, 0), 1.0f, 0.5f), NiPoint3(0, 0, -4),
         NiIntersector::CONTACT, NiPoint3(0, 0, 1)},
        // Resting on the top face and sliding along it: the face's own normal.
        {"sliding", NiCapsuleBV(NiPoint3(0, 0, 1.5f), NiPoint3(1, 0, 0), 1.0f, 0.5f),
         NiPoint3(1, 0, 0), NiIntersector::CONTACT, NiPoint3(0, 0, 1)},
        // Reaching into the box: no feature, the up normal.
        {"inside", NiCapsuleBV(NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), 0.5f, 0.2f), NiPoint3(1, 0, 0),
         NiIntersector::OVERLAP, NiPoint3(0, 0, 1)},
    };
    // The box is the first shape, so the face normals point out of it. In the face case the
    // capsule's underside is at 2.5 and the top face at 1, so at speed 4 they meet at 1.5 / 4 =
    // 0.375.
    for (const auto& c : cases) {
        NiBoxCapsuleIntersector intersector(box, c.m_kCapsule, 1.0f, kIntersectorStep,
                                            kIntersectorTolerance, kIntersectorRounds);
        intersector.Find(NiPoint3::ZERO, c.m_kVelocity);
        EXPECT_EQ(intersector.GetState(), c.m_iState) << c.m_pcName;
        EXPECT_TRUE(CollisionNear(intersector.GetContactNormal(), c.m_kNormal, 1e-6f))
            << c.m_pcName;
    }
}

TEST(NiIntersector, BoxFeatureNormal) {
    const NiBoxBV box =
        CollisionBox(NiPoint3::ZERO, CollisionRotation(0.4f, {0, 0, 1}), NiPoint3(1, 2, 3));
    const NiPoint3 a0 = box.GetAxis(0);
    const NiPoint3 a1 = box.GetAxis(1);
    const NiPoint3 a2 = box.GetAxis(2);
    NiPoint3 corner = a0 - a1 + a2;
    corner.Normalize();
    // The three numbers are signs for the box axes: 1 takes the axis, -1 its opposite, and 0
    // leaves it out. The corner sum has length sqrt(3) before it is normalised.
    EXPECT_TRUE(CollisionNear(GetBoxFeatureNormal(box, 1, -1, 1, NiPoint3::ZERO), corner, 1e-6f));
    // One axis is not normalised, only signed.
    EXPECT_EQ(GetBoxFeatureNormal(box, 0, -1, 0, NiPoint3::ZERO), -a1);
    // Motion along axis 0 only: the other flagged axes do not take part.
    EXPECT_EQ(GetBoxFeatureNormal(box, 1, 1, 0, 3.0f * a0), a0);
    // No flagged axis gives the zero vector, so a caller must not take the result for a unit
    // vector unchecked.
    EXPECT_EQ(GetBoxFeatureNormal(box, 0, 0, 0, NiPoint3::ZERO), NiPoint3::ZERO);
}

TEST(NiRayIntersect, TriangleFrontBackAndMisses) {
    const NiPoint3 p0(0, 0, 0);
    const NiPoint3 p1(2, 0, 0);
    const NiPoint3 p2(0, 2, 0);
    struct {
        const char* m_pcName;
        NiPoint3 m_kOrigin;
        NiPoint3 m_kDirection;
        bool m_bHitCulled;
        bool m_bHitUnculled;
    } cases[] = {
        // The normal (p1 - p0) × (p2 - p0) points to +z: a ray going down sees the front.
        {"from above", {0.5f, 0.5f, 2}, {0, 0, -1}, true, true},
        {"from below", {0.5f, 0.5f, -2}, {0, 0, 1}, false, true},
        {"outside", {3, 3, 2}, {0, 0, -1}, false, false},
        {"pointing away", {0.5f, 0.5f, 2}, {0, 0, 1}, false, false},
        {"parallel", {0.5f, 0.5f, 0}, {1, 0, 0}, false, false},
    };
    // At (3, 3) the weights would be u = v = 1.5, outside the triangle. The parallel ray lies in
    // the triangle's plane and still counts as a miss.
    for (const auto& c : cases) {
        for (bool cull : {true, false}) {
            NiPoint3 point;
            float t = -1.0f;
            float u = -1.0f;
            float v = -1.0f;
            const bool hit =
                IntersectRayTriangle(c.m_kOrigin, c.m_kDirection, p0, p1, p2, cull, point, t, u, v);
            EXPECT_EQ(hit, cull ? c.m_bHitCulled : c.m_bHitUnculled) << c.m_pcName << cull;
            if (hit) {
                EXPECT_FLOAT_EQ(t, 2.0f) << c.m_pcName;
                EXPECT_FLOAT_EQ(u, 0.25f);
                EXPECT_FLOAT_EQ(v, 0.25f);
                EXPECT_TRUE(CollisionNear(point, NiPoint3(0.5f, 0.5f, 0), 1e-6f));
            }
        }
    }
    // t is in units of the direction's length.
    NiPoint3 point;
    float t = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    ASSERT_TRUE(IntersectRayTriangle(NiPoint3(0.5f, 0.5f, 2), NiPoint3(0, 0, -4), p0, p1, p2, true,
                                     point, t, u, v));
    EXPECT_FLOAT_EQ(t, 0.5f);
}

TEST(NiRayIntersect, Bound) {
    NiNodePtr node = new NiNode;
    // The rays along x pass the centre at their y distance: exactly 2, the radius, still counts as
    // a hit, while 2.1 does not.
    node->SetWorldBound(NiBound(NiPoint3(10, 0, 0), 2.0f));
    EXPECT_TRUE(IntersectRayBound(*node, NiPoint3(11, 0, 0), NiPoint3(0, 1, 0)));    // inside
    EXPECT_TRUE(IntersectRayBound(*node, NiPoint3(0, 0, 0), NiPoint3(1, 0, 0)));     // toward
    EXPECT_FALSE(IntersectRayBound(*node, NiPoint3(0, 0, 0), NiPoint3(-1, 0, 0)));   // away
    EXPECT_TRUE(IntersectRayBound(*node, NiPoint3(0, 2, 0), NiPoint3(1, 0, 0)));     // grazing
    EXPECT_FALSE(IntersectRayBound(*node, NiPoint3(0, 2.1f, 0), NiPoint3(1, 0, 0))); // past
}

} // namespace
