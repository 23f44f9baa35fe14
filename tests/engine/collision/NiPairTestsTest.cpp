// Pair tests of spheres, capsules, half-spaces and unions, and the dispatch.

#include "engine/collision/NiPairTests.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiUnionBV.h"
#include "tests/engine/collision/CollisionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The outputs of one find form.
struct PairContact {
    bool m_bHit = false;
    float m_fTime = -1.0f;
    NiPoint3 m_kPoint;
    NiPoint3 m_kNormal0;
    NiPoint3 m_kNormal1;
};

PairContact FindPair(float dt, const NiBoundingVolume& a, const NiPoint3& va,
                     const NiBoundingVolume& b, const NiPoint3& vb) {
    PairContact c;
    c.m_bHit = NiBoundingVolume::FindIntersect(dt, a, va, b, vb, c.m_fTime, c.m_kPoint, true,
                                               c.m_kNormal0, c.m_kNormal1);
    return c;
}

PairContact FindTriangle(float dt, const NiBoundingVolume& a, const NiPoint3& va,
                         const NiPoint3 (&tri)[3], const NiPoint3& vt) {
    PairContact c;
    c.m_bHit = NiBoundingVolume::FindTriIntersect(dt, a, va, tri[0], tri[1], tri[2], vt, c.m_fTime,
                                                  c.m_kPoint, true, c.m_kNormal0, c.m_kNormal1);
    return c;
}

TEST(NiPairTests, SphereSphereContacts) {
    const NiSphereBV unit0(NiPoint3(0, 0, 0), 1.0f);
    const NiSphereBV unit1(NiPoint3(3, 0, 0), 1.0f);
    struct {
        const char* m_pcName;
        NiPoint3 m_kV0;
        NiPoint3 m_kV1;
    } approaching[] = {
        {"second moves", {0, 0, 0}, {-2, 0, 0}},
        {"first moves", {2, 0, 0}, {0, 0, 0}},
        {"both move", {1, 5, 0}, {-1, 5, 0}},
    };
    for (const auto& c : approaching) {
        SCOPED_TRACE(c.m_pcName);
        EXPECT_TRUE(NiPairTests::TestSphereSphere(1.0f, unit0, c.m_kV0, unit1, c.m_kV1));
        const PairContact hit = FindPair(1.0f, unit0, c.m_kV0, unit1, c.m_kV1);
        ASSERT_TRUE(hit.m_bHit);
        EXPECT_FLOAT_EQ(hit.m_fTime, 0.5f);
        const NiPoint3 moved0 = unit0.GetCenter() + 0.5f * c.m_kV0;
        const NiPoint3 moved1 = unit1.GetCenter() + 0.5f * c.m_kV1;
        EXPECT_TRUE(CollisionNear(hit.m_kPoint, 0.5f * (moved0 + moved1), 1e-6f));
        EXPECT_TRUE(CollisionNear(hit.m_kNormal0, NiPoint3(1, 0, 0), 1e-6f));
        EXPECT_TRUE(CollisionNear(hit.m_kNormal1, NiPoint3(-1, 0, 0), 1e-6f));
        // A shorter step ends before they touch.
        EXPECT_FALSE(NiPairTests::TestSphereSphere(0.4f, unit0, c.m_kV0, unit1, c.m_kV1));
        EXPECT_FALSE(FindPair(0.4f, unit0, c.m_kV0, unit1, c.m_kV1).m_bHit);
    }

    // Overlapping at rest, same speeds: on the surface of sphere 1.
    const NiSphereBV near1(NiPoint3(1.5f, 0, 0), 1.0f);
    PairContact hit = FindPair(1.0f, unit0, NiPoint3::ZERO, near1, NiPoint3::ZERO);
    ASSERT_TRUE(hit.m_bHit);
    EXPECT_EQ(hit.m_fTime, 0.0f);
    EXPECT_TRUE(CollisionNear(hit.m_kPoint, NiPoint3(0.5f, 0, 0), 1e-6f));
    EXPECT_TRUE(CollisionNear(hit.m_kNormal0, NiPoint3(1, 0, 0), 1e-6f));
    // Separating, sphere 0 slower: on its surface.
    hit = FindPair(1.0f, unit0, NiPoint3::ZERO, near1, NiPoint3(1, 0, 0));
    ASSERT_TRUE(hit.m_bHit);
    EXPECT_TRUE(CollisionNear(hit.m_kPoint, NiPoint3(1, 0, 0), 1e-6f));
    EXPECT_TRUE(CollisionNear(hit.m_kNormal0, NiPoint3(1, 0, 0), 1e-6f));

    // Coincident centres: (1, 0, 0) with relative motion, zero normals at rest.
    hit = FindPair(1.0f, unit0, NiPoint3::ZERO, unit0, NiPoint3(0, 1, 0));
    ASSERT_TRUE(hit.m_bHit);
    EXPECT_EQ(hit.m_kNormal0, NiPoint3::UNIT_X);
    EXPECT_EQ(hit.m_kNormal1, -NiPoint3::UNIT_X);
    hit = FindPair(1.0f, unit0, NiPoint3::ZERO, unit0, NiPoint3::ZERO);
    ASSERT_TRUE(hit.m_bHit);
    EXPECT_EQ(hit.m_kNormal0, NiPoint3::ZERO);
    EXPECT_EQ(hit.m_kNormal1, NiPoint3::ZERO);
}

TEST(NiPairTests, TinySpheresThatTouchOnlyAfterTheStepDoNotHit) {
    // Radii 0.0005, 0.01 apart, closing 0.008 in the step: still 0.002 apart at its end
    // (twice the radii), touching only at time 1.125.
    const NiSphereBV a(NiPoint3(0, 0, 0), 0.0005f);
    const NiSphereBV b(NiPoint3(0.01f, 0, 0), 0.0005f);
    const NiPoint3 v(-0.008f, 0, 0);
    EXPECT_FALSE(NiPairTests::TestSphereSphere(1.0f, a, NiPoint3::ZERO, b, v));
    EXPECT_FALSE(FindPair(1.0f, a, NiPoint3::ZERO, b, v).m_bHit);
    const PairContact later = FindPair(1.2f, a, NiPoint3::ZERO, b, v);
    ASSERT_TRUE(later.m_bHit);
    EXPECT_NEAR(later.m_fTime, 1.125f, 1e-4f);
}

// Minimum distance over the step of two moving shapes whose distance at a time is
// known, sampled finely; the distance changes at most `speed` per unit of time.
template <class DistanceAt>
void ExpectTestAgreesWithSampling(bool test, float dt, float speed, float radius,
                                  DistanceAt&& distanceAt) {
    constexpr int kSamples = 2000;
    float closest = 3.4e38f;
    for (int k = 0; k <= kSamples; ++k) {
        closest = std::fmin(closest, distanceAt(dt * k / kSamples));
    }
    const float slack = 0.5f * speed * dt / kSamples + 1e-4f * radius;
    if (closest < radius * (1.0f - 1e-3f)) {
        EXPECT_TRUE(test) << closest << " vs " << radius;
    } else if (closest - slack > radius * (1.0f + 1e-3f)) {
        EXPECT_FALSE(test) << closest << " vs " << radius;
    }
}

TEST(NiPairTests, CapsuleTestsAgreeWithSampling) {
    CollisionRandom random(31);
    for (int i = 0; i < 150; ++i) {
        SCOPED_TRACE(i);
        const NiCapsuleBV capsule0(random.Point(3), random.UnitVector(), random.Uniform(0.5f, 2),
                                   random.Uniform(0.1f, 0.5f));
        const NiCapsuleBV capsule1(random.Point(3), random.UnitVector(), random.Uniform(0.5f, 2),
                                   random.Uniform(0.1f, 0.5f));
        const NiSphereBV sphere(random.Point(3), random.Uniform(0.1f, 1.0f));
        const NiPoint3 v0 = random.Point(4);
        const NiPoint3 v1 = random.Point(4);
        const float dt = random.Uniform(0.2f, 1.5f);
        const float speed = (v1 - v0).Length();
        float s0 = 0.0f;
        float s1 = 0.0f;
        auto moved = [](const NiSegment& segment, const NiPoint3& v, float t) {
            return NiSegment{segment.m_kOrigin + t * v, segment.m_kDirection};
        };
        const bool capsules = NiPairTests::TestCapsuleCapsule(dt, capsule0, v0, capsule1, v1);
        ExpectTestAgreesWithSampling(
            capsules, dt, speed, capsule0.GetRadius() + capsule1.GetRadius(), [&](float t) {
                return std::sqrt(SqrDistSegmentSegment(moved(capsule0.GetSegment(), v0, t),
                                                       moved(capsule1.GetSegment(), v1, t), s0,
                                                       s1));
            });
        const bool withSphere = NiPairTests::TestCapsuleSphere(dt, capsule0, v0, sphere, v1);
        ExpectTestAgreesWithSampling(
            withSphere, dt, speed, capsule0.GetRadius() + sphere.GetRadius(), [&](float t) {
                return std::sqrt(SqrDistPointSegment(sphere.GetCenter() + t * v1,
                                                     moved(capsule0.GetSegment(), v0, t), s0));
            });
        // The find forms agree with the test forms away from grazes.
        PairContact found = FindPair(dt, capsule0, v0, capsule1, v1);
        if (found.m_bHit != capsules) {
            EXPECT_TRUE(found.m_bHit); // only the find's tolerance may add a touch
        }
        found = FindPair(dt, capsule0, v0, sphere, v1);
        if (found.m_bHit != withSphere) {
            EXPECT_TRUE(found.m_bHit);
        }
    }
}

TEST(NiPairTests, SpheresAndCapsulesAgainstTriangles) {
    const NiPoint3 tri[3] = {{-2, -2, 0}, {2, -2, 0}, {0, 2, 0}};
    const NiSphereBV sphere(NiPoint3(0, 0, 3), 1.0f);
    // Moving away from the plane never hits, however long the step.
    EXPECT_FALSE(NiBoundingVolume::TestTriIntersect(100.0f, sphere, NiPoint3(0, 0, 1), tri[0],
                                                    tri[1], tri[2], NiPoint3::ZERO));
    EXPECT_FALSE(FindTriangle(100.0f, sphere, NiPoint3(0, 0, 1), tri, NiPoint3::ZERO).m_bHit);
    // Falling onto it: touching when the centre is 1 above the plane.
    EXPECT_TRUE(NiBoundingVolume::TestTriIntersect(1.0f, sphere, NiPoint3(0, 0, -4), tri[0], tri[1],
                                                   tri[2], NiPoint3::ZERO));
    PairContact hit = FindTriangle(1.0f, sphere, NiPoint3(0, 0, -4), tri, NiPoint3::ZERO);
    ASSERT_TRUE(hit.m_bHit);
    EXPECT_NEAR(hit.m_fTime, 0.5f, 1e-4f);
    EXPECT_TRUE(CollisionNear(hit.m_kPoint, NiPoint3::ZERO, 1e-4f));
    EXPECT_TRUE(CollisionNear(hit.m_kNormal0, NiPoint3(0, 0, -1), 1e-6f));
    EXPECT_TRUE(CollisionNear(hit.m_kNormal1, NiPoint3(0, 0, 1), 1e-6f));
    // The triangle rising toward a capsule lying above it, from below the plane.
    const NiCapsuleBV capsule(NiPoint3(0, 0, -3), NiPoint3(1, 0, 0), 2.0f, 0.5f);
    EXPECT_TRUE(NiBoundingVolume::TestTriIntersect(1.0f, capsule, NiPoint3::ZERO, tri[0], tri[1],
                                                   tri[2], NiPoint3(0, 0, -5)));
    hit = FindTriangle(1.0f, capsule, NiPoint3::ZERO, tri, NiPoint3(0, 0, -5));
    ASSERT_TRUE(hit.m_bHit);
    EXPECT_NEAR(hit.m_fTime, 0.5f, 1e-4f);
    EXPECT_NEAR(hit.m_kPoint.z, -2.5f, 1e-4f);
    // Overlapping at the start: the triangle's point and face normal.
    const NiSphereBV resting(NiPoint3(0, 0, 0.5f), 1.0f);
    hit = FindTriangle(1.0f, resting, NiPoint3::ZERO, tri, NiPoint3::ZERO);
    ASSERT_TRUE(hit.m_bHit);
    EXPECT_EQ(hit.m_fTime, 0.0f);
    EXPECT_TRUE(CollisionNear(hit.m_kPoint, NiPoint3::ZERO, 1e-6f));
    EXPECT_TRUE(CollisionNear(hit.m_kNormal1, NiPoint3(0, 0, 1), 1e-6f));
}

TEST(NiPairTests, HalfSpaceContacts) {
    // Solid where n·p >= c: here z >= 0.
    const NiHalfSpaceBV ground(NiPoint3::ZERO, NiPoint3(0, 0, 1));

    // A sphere resting on the plane from outside (d = -r) touches at time 0.
    const NiSphereBV resting(NiPoint3(0, 0, -1), 1.0f);
    EXPECT_TRUE(
        NiPairTests::TestHalfSpaceSphere(1.0f, ground, NiPoint3::ZERO, resting, NiPoint3::ZERO));
    PairContact hit = FindPair(1.0f, ground, NiPoint3::ZERO, resting, NiPoint3::ZERO);
    ASSERT_TRUE(hit.m_bHit);
    EXPECT_EQ(hit.m_fTime, 0.0f);
    EXPECT_EQ(hit.m_kNormal0, NiPoint3(0, 0, -1));
    EXPECT_EQ(hit.m_kNormal1, NiPoint3(0, 0, 1));

    // A capsule lying parallel to the plane and approaching: the middle of its segment
    // at the contact time, moved by r along n.
    const NiCapsuleBV lying(NiPoint3(1, 0, -3), NiPoint3(1, 0, 0), 2.0f, 0.5f);
    hit = FindPair(1.0f, ground, NiPoint3::ZERO, lying, NiPoint3(1, 0, 5));
    ASSERT_TRUE(hit.m_bHit);
    EXPECT_FLOAT_EQ(hit.m_fTime, 0.5f);
    EXPECT_TRUE(CollisionNear(hit.m_kPoint, NiPoint3(1.5f, 0, 0), 1e-5f));

    // A triangle with one vertex inside: time 0, that vertex.
    const NiPoint3 dipping[3] = {{0, 0, -1}, {1, 0, 0.5f}, {0, 1, -1}};
    hit = FindTriangle(1.0f, ground, NiPoint3::ZERO, dipping, NiPoint3::ZERO);
    ASSERT_TRUE(hit.m_bHit);
    EXPECT_EQ(hit.m_fTime, 0.0f);
    EXPECT_EQ(hit.m_kPoint, dipping[1]);

    // A rising triangle: its leading vertex where it touches, not where it ends.
    const NiPoint3 below[3] = {{0, 0, -2}, {1, 0, -1}, {0, 1, -3}};
    hit = FindTriangle(1.0f, ground, NiPoint3::ZERO, below, NiPoint3(0, 2, 4));
    ASSERT_TRUE(hit.m_bHit);
    EXPECT_FLOAT_EQ(hit.m_fTime, 0.25f);
    EXPECT_TRUE(CollisionNear(hit.m_kPoint, NiPoint3(1, 0.5f, 0), 1e-6f));
    EXPECT_FALSE(FindTriangle(0.2f, ground, NiPoint3::ZERO, below, NiPoint3(0, 2, 4)).m_bHit);

    // A rising box: its leading face reaches the plane; the box's normal is n.
    const NiBoxBV box = CollisionAxisBox(NiPoint3(0, 0, -5), NiPoint3(1, 1, 1));
    hit = FindPair(1.0f, ground, NiPoint3::ZERO, box, NiPoint3(3, 0, 8));
    ASSERT_TRUE(hit.m_bHit);
    EXPECT_FLOAT_EQ(hit.m_fTime, 0.5f);
    EXPECT_TRUE(CollisionNear(hit.m_kPoint, NiPoint3(1.5f, 0, 0), 1e-5f));
    EXPECT_EQ(hit.m_kNormal1, NiPoint3(0, 0, 1));
    EXPECT_EQ(hit.m_kNormal0, NiPoint3(0, 0, -1));
    EXPECT_TRUE(
        NiPairTests::TestHalfSpaceBox(1.0f, ground, NiPoint3::ZERO, box, NiPoint3(3, 0, 8)));
    EXPECT_FALSE(
        NiPairTests::TestHalfSpaceBox(0.4f, ground, NiPoint3::ZERO, box, NiPoint3(3, 0, 8)));
}

TEST(NiPairTests, HalfSpacePairs) {
    const NiHalfSpaceBV up(NiPoint3(0, 0, 1), NiPoint3(0, 0, 1)); // z >= 1
    // Opposite, overlapping: z <= 3. The point is the middle of the shared slab.
    const NiHalfSpaceBV down(NiPoint3(0, 0, 3), NiPoint3(0, 0, -1));
    PairContact hit = FindPair(1.0f, up, NiPoint3::ZERO, down, NiPoint3::ZERO);
    ASSERT_TRUE(hit.m_bHit);
    EXPECT_EQ(hit.m_fTime, 0.0f);
    EXPECT_TRUE(CollisionNear(hit.m_kPoint, NiPoint3(0, 0, 2), 1e-6f));
    EXPECT_EQ(hit.m_kNormal0, NiPoint3(0, 0, -1));
    EXPECT_EQ(hit.m_kNormal1, NiPoint3(0, 0, 1));
    // Opposite and apart (z <= 0), closing at 2 per unit of time: touch at 0.5.
    const NiHalfSpaceBV lower(NiPoint3(0, 0, 0), NiPoint3(0, 0, -1));
    EXPECT_TRUE(
        NiPairTests::TestHalfSpaceHalfSpace(1.0f, up, NiPoint3::ZERO, lower, NiPoint3(0, 0, 2)));
    hit = FindPair(1.0f, up, NiPoint3::ZERO, lower, NiPoint3(0, 0, 2));
    ASSERT_TRUE(hit.m_bHit);
    EXPECT_FLOAT_EQ(hit.m_fTime, 0.5f);
    EXPECT_FALSE(FindPair(0.4f, up, NiPoint3::ZERO, lower, NiPoint3(0, 0, 2)).m_bHit);
    // Tilted planes share space; their common line's point nearest the origin.
    const NiHalfSpaceBV side(NiPoint3(2, 0, 0), NiPoint3(1, 0, 0)); // x >= 2
    hit = FindPair(1.0f, up, NiPoint3::ZERO, side, NiPoint3::ZERO);
    ASSERT_TRUE(hit.m_bHit);
    EXPECT_TRUE(CollisionNear(hit.m_kPoint, NiPoint3(2, 0, 1), 1e-6f));
    // The same direction: the deeper plane's point.
    const NiHalfSpaceBV higher(NiPoint3(0, 0, 4), NiPoint3(0, 0, 1));
    hit = FindPair(1.0f, up, NiPoint3::ZERO, higher, NiPoint3::ZERO);
    ASSERT_TRUE(hit.m_bHit);
    EXPECT_TRUE(CollisionNear(hit.m_kPoint, NiPoint3(0, 0, 4), 1e-6f));
}

TEST(NiPairTests, UnionsReportTheChildThatHit) {
    NiUnionBV group;
    group.AddBoundingVolume(std::make_unique<NiSphereBV>(NiPoint3(100, 0, 0), 1.0f));
    group.AddBoundingVolume(std::make_unique<NiSphereBV>(NiPoint3(0, 0, 0), 1.0f));
    const NiSphereBV third(NiPoint3(1.5f, 0, 0), 1.0f);
    EXPECT_TRUE(
        NiBoundingVolume::TestIntersect(1.0f, group, NiPoint3::ZERO, third, NiPoint3::ZERO));
    EXPECT_EQ(group.GetHitChildIndex(), 1u);
    // Union second: the dispatch swaps, normal 0 still belongs to the sphere.
    const PairContact hit = FindPair(1.0f, third, NiPoint3::ZERO, group, NiPoint3::ZERO);
    ASSERT_TRUE(hit.m_bHit);
    EXPECT_TRUE(CollisionNear(hit.m_kNormal0, NiPoint3(-1, 0, 0), 1e-6f));

    NiUnionBV other;
    other.AddBoundingVolume(std::make_unique<NiBoxBV>(CollisionAxisBox({50, 0, 0}, {1, 1, 1})));
    other.AddBoundingVolume(std::make_unique<NiBoxBV>(CollisionAxisBox({99, 0, 0}, {1, 1, 1})));
    EXPECT_TRUE(
        NiBoundingVolume::TestIntersect(1.0f, group, NiPoint3::ZERO, other, NiPoint3::ZERO));
    EXPECT_EQ(group.GetHitChildIndex(), 0u);
    EXPECT_EQ(other.GetHitChildIndex(), 1u);

    const NiPoint3 tri[3] = {{-1, -1, 0.5f}, {1, -1, 0.5f}, {0, 1, 0.5f}};
    EXPECT_TRUE(NiBoundingVolume::TestTriIntersect(1.0f, group, NiPoint3::ZERO, tri[0], tri[1],
                                                   tri[2], NiPoint3::ZERO));
    EXPECT_EQ(group.GetHitChildIndex(), 1u);
    EXPECT_FALSE(
        NiBoundingVolume::TestIntersect(1.0f, NiUnionBV(), NiPoint3::ZERO, third, NiPoint3::ZERO));
}

TEST(NiPairTests, DispatchReachesEveryPairBothWaysAndSwapsNormals) {
    // One overlapping volume of each live kind around the origin.
    std::vector<std::unique_ptr<NiBoundingVolume>> volumes;
    volumes.push_back(std::make_unique<NiSphereBV>(NiPoint3(0.5f, 0, 0), 1.0f));
    volumes.push_back(std::make_unique<NiBoxBV>(CollisionAxisBox({-0.5f, 0, 0}, {1, 1, 1})));
    volumes.push_back(
        std::make_unique<NiCapsuleBV>(NiPoint3(0, 0.3f, 0), NiPoint3(0, 0, 1), 2, 0.5f));
    auto group = std::make_unique<NiUnionBV>();
    group->AddBoundingVolume(std::make_unique<NiSphereBV>(NiPoint3(0, 0, 0.2f), 0.5f));
    volumes.push_back(std::move(group));
    volumes.push_back(std::make_unique<NiHalfSpaceBV>(NiPoint3(0, 0, 0), NiPoint3(0, 1, 0)));
    for (const auto& a : volumes) {
        for (const auto& b : volumes) {
            SCOPED_TRACE(testing::Message() << a->Type() << " against " << b->Type());
            EXPECT_TRUE(
                NiBoundingVolume::TestIntersect(1.0f, *a, NiPoint3::ZERO, *b, NiPoint3::ZERO));
            EXPECT_TRUE(FindPair(1.0f, *a, NiPoint3::ZERO, *b, NiPoint3::ZERO).m_bHit);
        }
    }

    // A sphere falling onto a box: the box–sphere test runs with the operands swapped,
    // and normal 0 is still the sphere's (pointing down, away from it).
    const NiSphereBV sphere(NiPoint3(0, 0, 4), 1.0f);
    const NiBoxBV box = CollisionAxisBox(NiPoint3::ZERO, NiPoint3(1, 1, 1));
    const NiPoint3 falling(0, 0, -4);
    EXPECT_TRUE(NiBoundingVolume::TestIntersect(1.0f, sphere, falling, box, NiPoint3::ZERO));
    EXPECT_FALSE(NiBoundingVolume::TestIntersect(0.4f, sphere, falling, box, NiPoint3::ZERO));
    const PairContact sphereFirst = FindPair(1.0f, sphere, falling, box, NiPoint3::ZERO);
    const PairContact boxFirst = FindPair(1.0f, box, NiPoint3::ZERO, sphere, falling);
    ASSERT_TRUE(sphereFirst.m_bHit && boxFirst.m_bHit);
    EXPECT_NEAR(sphereFirst.m_fTime, 0.5f, 1e-4f);
    EXPECT_EQ(sphereFirst.m_fTime, boxFirst.m_fTime);
    EXPECT_TRUE(CollisionNear(sphereFirst.m_kNormal0, NiPoint3(0, 0, -1), 1e-5f));
    EXPECT_EQ(sphereFirst.m_kNormal0, boxFirst.m_kNormal1);
    EXPECT_EQ(sphereFirst.m_kNormal1, boxFirst.m_kNormal0);
    EXPECT_TRUE(CollisionNear(sphereFirst.m_kPoint, NiPoint3(0, 0, 1), 1e-4f));
}

} // namespace
