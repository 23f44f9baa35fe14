/*
 * Checks bounding spheres against results worked out by hand: building one from points, merging
 * two, carrying one through a transform, and testing two moving spheres for contact. The moving
 * cases sit in one table read by two tests, so the yes/no query and the query that also reports
 * time, point and normals are held to the same answers. Contact counts as a hit throughout,
 * including spheres that merely touch.
 */
#include "engine/core/NiBound.h"
#include "engine/core/NiTransform.h"
#include "tests/engine/core/MathTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(NiBound, ComputeFromDataCentresOnTheExtent) {
    // Starts from a centre and radius unlike the expected ones, so a value left over from before
    // would show.
    NiBound bound(NiPoint3(5.0f, 5.0f, 5.0f), 9.0f);
    const NiPoint3 two[] = {{0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}};
    bound.ComputeFromData(2, two);
    EXPECT_EQ(bound, NiBound(NiPoint3(1.0f, 0.0f, 0.0f), 1.0f));

    // The middle of the extent, not the mean of the points.
    const NiPoint3 skewed[] = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}};
    bound.ComputeFromData(3, skewed);
    EXPECT_EQ(bound, NiBound(NiPoint3(5.0f, 0.0f, 0.0f), 5.0f));

    // The extent is symmetric about the origin, and its farthest points are at sqrt(1 + 4 + 9) =
    // sqrt(14). The third point lies inside and must not shift the centre.
    const NiPoint3 box[] = {{-1.0f, -2.0f, -3.0f}, {1.0f, 2.0f, 3.0f}, {0.5f, 0.0f, 0.0f}};
    bound.ComputeFromData(3, box);
    EXPECT_EQ(bound.GetCenter(), NiPoint3::ZERO);
    EXPECT_FLOAT_EQ(bound.GetRadius(), std::sqrt(14.0f));

    // A count of zero or below resets the sphere to the default one without reading the points.
    // The bound is refilled on each turn so that the reset is visible.
    for (int count : {0, -1}) {
        bound.SetCenterAndRadius(NiPoint3(1.0f, 1.0f, 1.0f), 1.0f);
        bound.ComputeFromData(count, two);
        EXPECT_EQ(bound, NiBound()) << count;
    }
}

TEST(NiBound, MergeKeepsTheEnclosingSphereOrGrows) {
    // When neither sphere holds the other, the merged radius is (distance + r0 + r1) / 2. For
    // "overlapping" that is (2 + 2 + 1) / 2 = 2.5, covering x from -2 to 3, hence the centre at
    // 0.5. The "same centre" rows have zero distance, so there is no direction to move the centre
    // along and the larger radius wins.
    const struct {
        const char* name;
        NiBound self;
        NiBound other;
        NiBound expected;
    } cases[] = {
        {"apart",
         {{0.0f, 0.0f, 0.0f}, 1.0f},
         {{4.0f, 0.0f, 0.0f}, 1.0f},
         {{2.0f, 0.0f, 0.0f}, 3.0f}},
        {"other inside",
         {{0.0f, 0.0f, 0.0f}, 3.0f},
         {{1.0f, 0.0f, 0.0f}, 1.0f},
         {{0.0f, 0.0f, 0.0f}, 3.0f}},
        {"self inside",
         {{1.0f, 0.0f, 0.0f}, 1.0f},
         {{0.0f, 0.0f, 0.0f}, 3.0f},
         {{0.0f, 0.0f, 0.0f}, 3.0f}},
        {"same centre, grows",
         {{0.0f, 1.0f, 0.0f}, 1.0f},
         {{0.0f, 1.0f, 0.0f}, 2.0f},
         {{0.0f, 1.0f, 0.0f}, 2.0f}},
        {"same centre, keeps",
         {{0.0f, 1.0f, 0.0f}, 2.0f},
         {{0.0f, 1.0f, 0.0f}, 1.0f},
         {{0.0f, 1.0f, 0.0f}, 2.0f}},
        {"overlapping",
         {{0.0f, 0.0f, 0.0f}, 2.0f},
         {{2.0f, 0.0f, 0.0f}, 1.0f},
         {{0.5f, 0.0f, 0.0f}, 2.5f}},
        {"touching inside",
         {{0.0f, 0.0f, 0.0f}, 2.0f},
         {{1.0f, 0.0f, 0.0f}, 1.0f},
         {{0.0f, 0.0f, 0.0f}, 2.0f}},
    };
    for (const auto& c : cases) {
        NiBound bound = c.self;
        bound.Merge(c.other);
        EXPECT_TRUE(PointNear(bound.GetCenter(), c.expected.GetCenter(), 1e-6f)) << c.name;
        EXPECT_FLOAT_EQ(bound.GetRadius(), c.expected.GetRadius()) << c.name;
    }

    // A merged sphere encloses both inputs whatever their placement.
    NiBound a(NiPoint3(1.0f, -2.0f, 3.0f), 1.5f);
    const NiBound b(NiPoint3(-4.0f, 0.5f, 2.0f), 0.75f);
    a.Merge(b);
    // Merge has overwritten a, so its first centre and radius are repeated here as literals. A
    // sphere is enclosed when the distance between centres plus its radius does not exceed the
    // merged radius.
    EXPECT_LE((a.GetCenter() - NiPoint3(1.0f, -2.0f, 3.0f)).Length() + 1.5f, a.GetRadius() + 1e-5f);
    EXPECT_LE((a.GetCenter() - b.GetCenter()).Length() + 0.75f, a.GetRadius() + 1e-5f);
}

TEST(NiBound, SetTransformedMovesTheCentreAndScalesTheRadius) {
    NiMatrix3 rotate;
    rotate.MakeZRotation(0.5f);
    const NiTransform transform(rotate, NiPoint3(10.0f, 20.0f, 30.0f), 3.0f);
    NiBound moved;
    moved.SetTransformed(NiBound(NiPoint3(1.0f, 2.0f, 0.0f), 2.0f), transform);
    EXPECT_TRUE(PointNear(
        moved.GetCenter(),
        NiPoint3(10.0f, 20.0f, 30.0f) + 3.0f * (rotate * NiPoint3(1.0f, 2.0f, 0.0f)), 1e-5f));
    // Rotation and translation leave the radius alone; the scale takes it from 2 to 2 * 3 = 6.
    EXPECT_EQ(moved.GetRadius(), 6.0f);
}

// Two spheres moving at constant velocity from time 0 to `time`, and whether they meet within that
// span.
struct MovingCase {
    const char* name;
    float time;
    NiBound bound0;
    NiPoint3 velocity0;
    NiBound bound1;
    NiPoint3 velocity1;
    bool touches;
};

// Only the relative motion matters. Head-on, the gap is 4 - 1 - 1 = 2 and closes at speed 2, so
// contact comes at 1: inside a span of 5, outside one of 0.5. In the passing rows the closest
// approach is 3 or 1.5, against a radius sum of 2.
const MovingCase kMovingCases[] = {
    {"head-on within the span", 5.0f, {{0, 0, 0}, 1}, {1, 0, 0}, {{4, 0, 0}, 1}, {-1, 0, 0}, true},
    {"head-on, span too short", 0.5f, {{0, 0, 0}, 1}, {1, 0, 0}, {{4, 0, 0}, 1}, {-1, 0, 0}, false},
    {"touch at the end of the span",
     1.5f,
     {{0, 0, 0}, 1},
     {0, 0, 0},
     {{4, 0, 0}, 1},
     {-2, 0, 0},
     true},
    {"receding apart", 5.0f, {{0, 0, 0}, 1}, {-1, 0, 0}, {{4, 0, 0}, 1}, {1, 0, 0}, false},
    {"receding but overlapping", 5.0f, {{0, 0, 0}, 1}, {-1, 0, 0}, {{1, 0, 0}, 1}, {1, 0, 0}, true},
    {"passing wide", 5.0f, {{0, 0, 0}, 1}, {0, 0, 0}, {{4, 3, 0}, 1}, {-2, 0, 0}, false},
    {"passing close", 5.0f, {{0, 0, 0}, 1}, {0, 0, 0}, {{4, 1.5f, 0}, 1}, {-2, 0, 0}, true},
    {"still and apart", 5.0f, {{0, 0, 0}, 1}, {0, 0, 0}, {{3, 0, 0}, 1}, {0, 0, 0}, false},
    {"still and touching", 5.0f, {{0, 0, 0}, 1}, {0, 0, 0}, {{2, 0, 0}, 1}, {0, 0, 0}, true},
    {"moving together", 5.0f, {{0, 0, 0}, 1}, {3, 1, 0}, {{4, 0, 0}, 1}, {3, 1, 0}, false},
};

TEST(NiBound, TestIntersectOfMovingSpheres) {
    for (const MovingCase& c : kMovingCases) {
        EXPECT_EQ(NiBound::TestIntersect(c.time, c.bound0, c.velocity0, c.bound1, c.velocity1),
                  c.touches)
            << c.name;
    }
}

TEST(NiBound, FindIntersectAgreesWithTestIntersect) {
    for (const MovingCase& c : kMovingCases) {
        // Starts negative so that a hit reported without setting the time fails the range check
        // below.
        float time = -1.0f;
        NiPoint3 point, normal0, normal1;
        const bool found = NiBound::FindIntersect(c.time, c.bound0, c.velocity0, c.bound1,
                                                  c.velocity1, time, point, true, normal0, normal1);
        EXPECT_EQ(found, c.touches) << c.name;
        if (found) {
            EXPECT_GE(time, 0.0f) << c.name;
            EXPECT_LE(time, c.time) << c.name;
            // At that time the spheres are at most touching.
            const NiPoint3 c0 = c.bound0.GetCenter() + time * c.velocity0;
            const NiPoint3 c1 = c.bound1.GetCenter() + time * c.velocity1;
            EXPECT_LE((c1 - c0).Length(), c.bound0.GetRadius() + c.bound1.GetRadius() + 1e-4f);
        }
    }
}

TEST(NiBound, FindIntersectReportsTimePointAndNormals) {
    float time = -1.0f;
    NiPoint3 point, normal0, normal1;
    ASSERT_TRUE(NiBound::FindIntersect(5.0f, NiBound(NiPoint3::ZERO, 1.0f), NiPoint3(1, 0, 0),
                                       NiBound(NiPoint3(4, 0, 0), 1.0f), NiPoint3(-1, 0, 0), time,
                                       point, true, normal0, normal1));
    // The gap of 2 closes at speed 2, so contact is at time 1 with the centres at x = 1 and x = 3.
    // Normal 0 points from sphere 0 towards sphere 1, and normal 1 the opposite way.
    EXPECT_FLOAT_EQ(time, 1.0f);
    EXPECT_TRUE(PointNear(point, NiPoint3(2, 0, 0), 1e-6f));
    EXPECT_EQ(normal0, NiPoint3::UNIT_X);
    EXPECT_EQ(normal1, -NiPoint3::UNIT_X);

    // Unequal radii: the point lies on the surface of sphere 0.
    ASSERT_TRUE(NiBound::FindIntersect(10.0f, NiBound(NiPoint3::ZERO, 1.0f), NiPoint3::ZERO,
                                       NiBound(NiPoint3(10, 0, 0), 3.0f), NiPoint3(-2, 0, 0), time,
                                       point, false, normal0, normal1));
    // The gap is 10 - 1 - 3 = 6 at speed 2, so time 3 with sphere 1 centred at x = 4. The midpoint
    // of the centres would be x = 2, which is why unequal radii are needed here.
    EXPECT_FLOAT_EQ(time, 3.0f);
    EXPECT_TRUE(PointNear(point, NiPoint3(1, 0, 0), 1e-6f));

    // Already overlapping: time 0 and the middle of the centres.
    ASSERT_TRUE(NiBound::FindIntersect(1.0f, NiBound(NiPoint3(0, 0, 0), 2.0f), NiPoint3::ZERO,
                                       NiBound(NiPoint3(0, 2, 0), 1.0f), NiPoint3(0, 5, 0), time,
                                       point, true, normal0, normal1));
    // The centres are 2 apart with a radius sum of 3, so the velocity plays no part in the answer.
    EXPECT_EQ(time, 0.0f);
    EXPECT_EQ(point, NiPoint3(0, 1, 0));
    EXPECT_EQ(normal0, NiPoint3::UNIT_Y);

    // Two points meeting: no division by the zero radius sum, and zero normals.
    ASSERT_TRUE(NiBound::FindIntersect(5.0f, NiBound(NiPoint3::ZERO, 0.0f), NiPoint3::ZERO,
                                       NiBound(NiPoint3(4, 0, 0), 0.0f), NiPoint3(-2, 0, 0), time,
                                       point, true, normal0, normal1));
    // The moving point covers the distance of 4 at speed 2 and arrives at the origin at time 2.
    EXPECT_FLOAT_EQ(time, 2.0f);
    EXPECT_EQ(point, NiPoint3::ZERO);
    EXPECT_EQ(normal0, NiPoint3::ZERO);
}

TEST(NiBound, DebugString) {
    EXPECT_EQ(NiMakeDebugBound("m_kWorldBound", NiBound(NiPoint3(1.0f, -2.5f, 0.0f), 4.0f)),
              "m_kWorldBound = (1, -2.5, 0) , 4");
}

} // namespace
