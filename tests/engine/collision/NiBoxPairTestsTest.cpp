// Pair tests with a box: box against sphere, capsule, box and a moving triangle.

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiPairTests.h"
#include "engine/collision/NiSphereBV.h"
#include "tests/engine/collision/CollisionTestSupport.h"
#include "tests/engine/collision/PairTestOracle.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct BoxContact {
    bool m_bHit = false;
    float m_fTime = -1.0f;
    NiPoint3 m_kPoint;
    NiPoint3 m_kNormal0;
    NiPoint3 m_kNormal1;
};

BoxContact FindBoxes(float dt, const NiBoxBV& a, const NiPoint3& va, const NiBoxBV& b,
                     const NiPoint3& vb) {
    BoxContact c;
    c.m_bHit = NiPairTests::FindBoxBox(dt, a, va, b, vb, c.m_fTime, c.m_kPoint, true, c.m_kNormal0,
                                       c.m_kNormal1);
    return c;
}

BoxContact FindBoxTriangle(float dt, const NiBoxBV& box, const NiPoint3& vb,
                           const std::vector<NiPoint3>& tri, const NiPoint3& vt) {
    BoxContact c;
    c.m_bHit = NiPairTests::FindBoxTri(dt, box, vb, tri[0], tri[1], tri[2], vt, c.m_fTime,
                                       c.m_kPoint, true, c.m_kNormal0, c.m_kNormal1);
    return c;
}

bool TestBoxTriangle(float dt, const NiBoxBV& box, const NiPoint3& vb,
                     const std::vector<NiPoint3>& tri, const NiPoint3& vt) {
    return NiPairTests::TestBoxTri(dt, box, vb, tri[0], tri[1], tri[2], vt);
}

// Distance from a point to a box placed at time t.
float BoxGap(const NiBoxBV& box, const NiPoint3& velocity, float t, const NiPoint3& point) {
    NiBoxBV placed(box);
    placed.SetCenter(box.GetCenter() + t * velocity);
    float c[3];
    return std::sqrt(SqrDistPointBox(point, placed, c[0], c[1], c[2]));
}

TEST(NiBoxPairTests, FaceContactsAndTheEqualTimeRule) {
    const NiBoxBV a = CollisionAxisBox(NiPoint3::ZERO, NiPoint3(1, 1, 1));
    // Touching faces at rest: time 0, overlapping on every axis, the midpoint.
    const NiBoxBV touching = CollisionAxisBox(NiPoint3(2, 0, 0), NiPoint3(1, 1, 1));
    EXPECT_TRUE(NiPairTests::TestBoxBox(1.0f, a, NiPoint3::ZERO, touching, NiPoint3::ZERO));
    BoxContact hit = FindBoxes(1.0f, a, NiPoint3::ZERO, touching, NiPoint3::ZERO);
    ASSERT_TRUE(hit.m_bHit);
    EXPECT_EQ(hit.m_fTime, 0.0f);
    EXPECT_EQ(hit.m_kPoint, NiPoint3(1, 0, 0));
    EXPECT_EQ(hit.m_kNormal0, NiPoint3(1, 0, 0));

    // Three apart (and 0.3 aside), closing at 2: contact at 0.5 on the first box's face;
    // the second box's face enters at the same time and does not replace it, so the
    // point is the second box's face centre, 0.3 aside.
    const NiBoxBV apart = CollisionAxisBox(NiPoint3(3, 0.3f, 0), NiPoint3(1, 1, 1));
    const NiPoint3 closing(-2, 0, 0);
    EXPECT_TRUE(NiPairTests::TestBoxBox(1.0f, a, NiPoint3::ZERO, apart, closing));
    hit = FindBoxes(1.0f, a, NiPoint3::ZERO, apart, closing);
    ASSERT_TRUE(hit.m_bHit);
    EXPECT_FLOAT_EQ(hit.m_fTime, 0.5f);
    EXPECT_TRUE(CollisionNear(hit.m_kPoint, NiPoint3(1, 0.3f, 0), 1e-6f));
    EXPECT_EQ(hit.m_kNormal0, NiPoint3(1, 0, 0));
    EXPECT_EQ(hit.m_kNormal1, NiPoint3(-1, 0, 0));
    EXPECT_FALSE(NiPairTests::TestBoxBox(0.4f, a, NiPoint3::ZERO, apart, closing));
    EXPECT_FALSE(FindBoxes(0.4f, a, NiPoint3::ZERO, apart, closing).m_bHit);
}

TEST(NiBoxPairTests, TheLastAxisToCloseChoosesTheFeature) {
    const float root2 = std::sqrt(2.0f);
    const NiPoint3 closing(-4, 0, 0);
    // The first box turned 45° about z leads with its corner edge at x = √2; the second
    // box's face meets it: a face of the second box (its axis 0).
    const NiBoxBV diamond =
        CollisionBox(NiPoint3::ZERO, CollisionRotation(0.78539816f, {0, 0, 1}), NiPoint3(1, 1, 1));
    const NiBoxBV square = CollisionAxisBox(NiPoint3(5, 0, 0), NiPoint3(1, 1, 0.5f));
    BoxContact hit = FindBoxes(1.0f, diamond, NiPoint3::ZERO, square, closing);
    ASSERT_TRUE(hit.m_bHit);
    EXPECT_NEAR(hit.m_fTime, (4.0f - root2) / 4.0f, 1e-5f);
    EXPECT_TRUE(CollisionNear(hit.m_kNormal0, NiPoint3(1, 0, 0), 1e-6f));
    EXPECT_NEAR(hit.m_kPoint.x, root2, 1e-4f);

    // The second box turned 45° about y leads with an edge along y; the two edges cross:
    // the normal is their cross product, along x.
    const NiBoxBV tilted = CollisionBox(
        NiPoint3(5, 0, 0), CollisionRotation(0.78539816f, {0, 1, 0}), NiPoint3(1, 1, 1));
    hit = FindBoxes(1.0f, diamond, NiPoint3::ZERO, tilted, closing);
    ASSERT_TRUE(hit.m_bHit);
    EXPECT_NEAR(hit.m_fTime, (5.0f - 2.0f * root2) / 4.0f, 1e-5f);
    EXPECT_TRUE(CollisionNear(hit.m_kNormal0, NiPoint3(1, 0, 0), 1e-5f));
    EXPECT_TRUE(CollisionNear(hit.m_kNormal1, NiPoint3(-1, 0, 0), 1e-5f));
    EXPECT_TRUE(CollisionNear(hit.m_kPoint, NiPoint3(root2, 0, 0), 1e-4f));
}

TEST(NiBoxPairTests, BoxesThatOnlyPassEachOtherDoNotMeet) {
    // The second box slides diagonally past the first one's vertical edge: along x and
    // along y their projections overlap at some time each, but never at the same time;
    // only the relative velocity crossed with the z axis separates them.
    const NiBoxBV a = CollisionAxisBox(NiPoint3::ZERO, NiPoint3(1, 1, 1));
    const NiPoint3 sliding(8, -8, 0);
    const NiBoxBV passing = CollisionAxisBox(NiPoint3(-1.95f, 6.05f, 0), NiPoint3(1, 1, 1));
    EXPECT_FALSE(NiPairTests::TestBoxBox(1.0f, a, NiPoint3::ZERO, passing, sliding));
    EXPECT_FALSE(FindBoxes(1.0f, a, NiPoint3::ZERO, passing, sliding).m_bHit);
    // A little closer they meet.
    const NiBoxBV grazing = CollisionAxisBox(NiPoint3(-2.05f, 5.95f, 0), NiPoint3(1, 1, 1));
    EXPECT_TRUE(NiPairTests::TestBoxBox(1.0f, a, NiPoint3::ZERO, grazing, sliding));
    EXPECT_TRUE(FindBoxes(1.0f, a, NiPoint3::ZERO, grazing, sliding).m_bHit);

    // The same for a small flat triangle sliding past the box's edge.
    const NiPoint3 p(-1.95f, 6.05f, 0);
    const std::vector<NiPoint3> tri = {p, p + NiPoint3(0.1f, 0, 0), p + NiPoint3(0, -0.1f, 0)};
    EXPECT_FALSE(TestBoxTriangle(1.0f, a, NiPoint3::ZERO, tri, sliding));
    EXPECT_FALSE(FindBoxTriangle(1.0f, a, NiPoint3::ZERO, tri, sliding).m_bHit);
    const NiPoint3 q(-4.05f, 5.95f, 0);
    const std::vector<NiPoint3> near = {q, q + NiPoint3(0.1f, 0, 0), q + NiPoint3(0, -0.1f, 0)};
    EXPECT_TRUE(TestBoxTriangle(1.0f, a, NiPoint3::ZERO, near, sliding));
    EXPECT_TRUE(FindBoxTriangle(1.0f, a, NiPoint3::ZERO, near, sliding).m_bHit);
}

TEST(NiBoxPairTests, RefinedPointsLieOnBothBoxesAtTheContactTime) {
    // A thin first box moves up while a tall second box closes in; they meet at 0.5 on
    // the first box's face, where the second box's face centre (y = 1.8) lies above
    // the first box (y from 0.8 to 1.2 then). Refining moves the point onto the first
    // box as it stands at the contact time, not anywhere along its path.
    const NiBoxBV a = CollisionAxisBox(NiPoint3::ZERO, NiPoint3(1, 0.2f, 1));
    const NiBoxBV b = CollisionAxisBox(NiPoint3(3, 1.8f, 0), NiPoint3(1, 2, 1));
    const NiPoint3 va(0, 2, 0);
    const NiPoint3 vb(-2, 0, 0);
    const BoxContact hit = FindBoxes(1.0f, a, va, b, vb);
    ASSERT_TRUE(hit.m_bHit);
    EXPECT_FLOAT_EQ(hit.m_fTime, 0.5f);
    EXPECT_TRUE(CollisionNear(hit.m_kPoint, NiPoint3(1, 1.2f, 0), 1e-5f));
    EXPECT_LE(BoxGap(a, va, hit.m_fTime, hit.m_kPoint), 1e-5f);
    EXPECT_LE(BoxGap(b, vb, hit.m_fTime, hit.m_kPoint), 1e-5f);
}

// A box and a box, or a box and a triangle, compared at sampled times.
OracleAnswer SampleBoxes(float dt, const NiBoxBV& a, const NiPoint3& va, const NiBoxBV& b,
                         const NiPoint3& vb) {
    const std::vector<NiPoint3> axes = OracleAxes(a, {b.GetAxis(0), b.GetAxis(1), b.GetAxis(2)},
                                                  {b.GetAxis(0), b.GetAxis(1), b.GetAxis(2)});
    return OracleSample(dt, (vb - va).Length(), 1.0f, [&](float t, float margin) {
        return OracleOverlapAlong(axes, OracleBoxCorners(a, t * va), OracleBoxCorners(b, t * vb),
                                  margin);
    });
}

OracleAnswer SampleBoxTriangle(float dt, const NiBoxBV& box, const NiPoint3& vb,
                               const std::vector<NiPoint3>& tri, const NiPoint3& vt) {
    const std::vector<NiPoint3> edges = {tri[1] - tri[0], tri[2] - tri[0], tri[2] - tri[1]};
    const std::vector<NiPoint3> axes = OracleAxes(box, edges, {edges[0].Cross(edges[1])});
    return OracleSample(dt, (vt - vb).Length(), 1.0f, [&](float t, float margin) {
        const std::vector<NiPoint3> moved = {tri[0] + t * vt, tri[1] + t * vt, tri[2] + t * vt};
        return OracleOverlapAlong(axes, OracleBoxCorners(box, t * vb), moved, margin);
    });
}

// The find's answer against the samples: a sure overlap must be found no later than
// the first sure sample; no overlap even with grown shapes must not be found.
void ExpectFoundAsSampled(const BoxContact& hit, bool test, const OracleAnswer& oracle, float dt) {
    const float spacing = dt / 1000.0f;
    if (oracle.m_kSureTime) {
        EXPECT_TRUE(test);
        ASSERT_TRUE(hit.m_bHit);
        EXPECT_LE(hit.m_fTime, *oracle.m_kSureTime + 1e-5f);
    }
    if (!oracle.m_kMaybeTime) {
        EXPECT_FALSE(test);
        EXPECT_FALSE(hit.m_bHit);
    }
    if (hit.m_bHit && oracle.m_kMaybeTime) {
        EXPECT_GE(hit.m_fTime, *oracle.m_kMaybeTime - spacing - 1e-5f);
    }
}

TEST(NiBoxPairTests, BoxBoxAgreesWithSampledTimes) {
    CollisionRandom random(41);
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        const NiBoxBV a =
            CollisionBox(random.Point(1), random.Rotation(),
                         NiPoint3(random.Uniform(0.2f, 1.5f), random.Uniform(0.2f, 1.5f),
                                  random.Uniform(0.2f, 1.5f)));
        const NiBoxBV b =
            CollisionBox(random.Point(5), random.Rotation(),
                         NiPoint3(random.Uniform(0.2f, 1.5f), random.Uniform(0.2f, 1.5f),
                                  random.Uniform(0.2f, 1.5f)));
        const NiPoint3 va = random.Point(2);
        const NiPoint3 vb =
            va + (a.GetCenter() - b.GetCenter()) * random.Uniform(0.0f, 1.5f) + random.Point(3);
        const float dt = random.Uniform(0.5f, 1.5f);
        const BoxContact hit = FindBoxes(dt, a, va, b, vb);
        const bool test = NiPairTests::TestBoxBox(dt, a, va, b, vb);
        ExpectFoundAsSampled(hit, test, SampleBoxes(dt, a, va, b, vb), dt);
        if (hit.m_bHit && hit.m_fTime > 0.0f) {
            // Refined onto both boxes where they stand at the contact time.
            EXPECT_LE(BoxGap(a, va, hit.m_fTime, hit.m_kPoint), 0.011f);
            EXPECT_LE(BoxGap(b, vb, hit.m_fTime, hit.m_kPoint), 0.011f);
            EXPECT_NEAR(hit.m_kNormal0.Length(), 1.0f, 1e-5f);
        }
    }
}

TEST(NiBoxPairTests, BoxTriangleAgreesWithSampledTimes) {
    CollisionRandom random(42);
    for (int i = 0; i < 80; ++i) {
        SCOPED_TRACE(i);
        const NiBoxBV box =
            CollisionBox(random.Point(1), random.Rotation(),
                         NiPoint3(random.Uniform(0.2f, 1.5f), random.Uniform(0.2f, 1.5f),
                                  random.Uniform(0.2f, 1.5f)));
        const NiPoint3 at = random.Point(5);
        const std::vector<NiPoint3> tri = {at + random.Point(1.5f), at + random.Point(1.5f),
                                           at + random.Point(1.5f)};
        const NiPoint3 vb = random.Point(2);
        const NiPoint3 vt =
            vb + (box.GetCenter() - at) * random.Uniform(0.0f, 1.5f) + random.Point(3);
        const float dt = random.Uniform(0.5f, 1.5f);
        const BoxContact hit = FindBoxTriangle(dt, box, vb, tri, vt);
        const bool test = TestBoxTriangle(dt, box, vb, tri, vt);
        ExpectFoundAsSampled(hit, test, SampleBoxTriangle(dt, box, vb, tri, vt), dt);
        if (hit.m_bHit && hit.m_fTime > 0.0f) {
            // The first touch is on both shapes.
            EXPECT_LE(BoxGap(box, vb, hit.m_fTime, hit.m_kPoint), 1e-3f);
            float s = 0.0f;
            float t = 0.0f;
            const NiTrigon moved = NiTrigon::FromPoints(
                tri[0] + hit.m_fTime * vt, tri[1] + hit.m_fTime * vt, tri[2] + hit.m_fTime * vt);
            EXPECT_LE(std::sqrt(SqrDistPointTriangle(hit.m_kPoint, moved, s, t)), 1e-3f);
        }
    }
}

TEST(NiBoxPairTests, BoxTriangleContactPoints) {
    const NiBoxBV box = CollisionAxisBox(NiPoint3(0, 0, 0), NiPoint3(1, 1, 1));
    // Resting in the triangle's plane: time 0, the midpoint of the box centre and the
    // centroid, the box normal against the triangle's.
    const std::vector<NiPoint3> flat = {{-3, -3, 0}, {3, -3, 0}, {0, 3, 0}};
    BoxContact hit = FindBoxTriangle(1.0f, box, NiPoint3::ZERO, flat, NiPoint3::ZERO);
    ASSERT_TRUE(hit.m_bHit);
    EXPECT_EQ(hit.m_fTime, 0.0f);
    EXPECT_TRUE(CollisionNear(hit.m_kPoint, NiPoint3(0, -0.5f, 0), 1e-5f));
    EXPECT_EQ(hit.m_kNormal1, NiPoint3(0, 0, 1));
    EXPECT_EQ(hit.m_kNormal0, NiPoint3(0, 0, -1));

    // A triangle whose vertex leads onto the box's top face: that vertex, moved.
    const std::vector<NiPoint3> spike = {{0.2f, 0.3f, 3}, {3, 0, 6}, {0, 3, 6}};
    hit = FindBoxTriangle(1.0f, box, NiPoint3::ZERO, spike, NiPoint3(0, 0, -4));
    ASSERT_TRUE(hit.m_bHit);
    EXPECT_FLOAT_EQ(hit.m_fTime, 0.5f);
    EXPECT_TRUE(CollisionNear(hit.m_kPoint, NiPoint3(0.2f, 0.3f, 1), 1e-5f));
}

TEST(NiBoxPairTests, BoxSphereAndBoxCapsule) {
    const NiBoxBV box = CollisionAxisBox(NiPoint3::ZERO, NiPoint3(1, 1, 1));
    // A centre inside the box: true at once.
    EXPECT_TRUE(NiPairTests::TestBoxSphere(1.0f, box, NiPoint3::ZERO,
                                           NiSphereBV(NiPoint3(0.5f, 0, 0), 0.1f), NiPoint3::ZERO));
    // Passing the edge x = 1, z = 1 at exactly the radius: touching counts.
    const NiSphereBV past(NiPoint3(2, -5, 1), 1.0f);
    EXPECT_TRUE(NiPairTests::TestBoxSphere(1.0f, box, NiPoint3::ZERO, past, NiPoint3(0, 10, 0)));
    const NiSphereBV wider(NiPoint3(2.01f, -5, 1), 1.0f);
    EXPECT_FALSE(NiPairTests::TestBoxSphere(1.0f, box, NiPoint3::ZERO, wider, NiPoint3(0, 10, 0)));

    // Falling onto the top face.
    float time = 0.0f;
    NiPoint3 point;
    NiPoint3 normal0;
    NiPoint3 normal1;
    const NiSphereBV falling(NiPoint3(0.2f, 0.1f, 4), 1.0f);
    ASSERT_TRUE(NiPairTests::FindBoxSphere(1.0f, box, NiPoint3::ZERO, falling, NiPoint3(0, 0, -4),
                                           time, point, true, normal0, normal1));
    EXPECT_NEAR(time, 0.5f, 1e-4f);
    EXPECT_TRUE(CollisionNear(point, NiPoint3(0.2f, 0.1f, 1), 1e-5f));
    EXPECT_TRUE(CollisionNear(normal0, NiPoint3(0, 0, 1), 1e-4f));
    EXPECT_FALSE(NiPairTests::FindBoxSphere(0.4f, box, NiPoint3::ZERO, falling, NiPoint3(0, 0, -4),
                                            time, point, true, normal0, normal1));

    const NiCapsuleBV lying(NiPoint3(0, 0, 4), NiPoint3(1, 0, 0), 2.0f, 0.5f);
    EXPECT_TRUE(NiPairTests::TestBoxCapsule(1.0f, box, NiPoint3::ZERO, lying, NiPoint3(0, 0, -4)));
    EXPECT_FALSE(NiPairTests::TestBoxCapsule(0.5f, box, NiPoint3::ZERO, lying, NiPoint3(0, 0, -4)));
    ASSERT_TRUE(NiPairTests::FindBoxCapsule(1.0f, box, NiPoint3::ZERO, lying, NiPoint3(0, 0, -4),
                                            time, point, true, normal0, normal1));
    EXPECT_NEAR(time, 0.625f, 1e-4f);
    EXPECT_NEAR(point.z, 1.0f, 1e-5f);
    EXPECT_EQ(normal0, NiPoint3(0, 0, 1));
    EXPECT_EQ(normal1, NiPoint3(0, 0, -1));
}

} // namespace
