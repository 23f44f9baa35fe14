#include "engine/collision/NiTriTriContact.h"
#include "tests/engine/collision/CollisionTestSupport.h"

#include <gtest/gtest.h>

#include <array>

namespace {

struct TriTriCase {
    const char* m_pcName;
    std::array<NiPoint3, 3> m_kTri0;
    NiPoint3 m_kVelocity0;
    std::array<NiPoint3, 3> m_kTri1;
    NiPoint3 m_kVelocity1;
    float m_fStep;
    bool m_bContact;
    float m_fTime;
    NiPoint3 m_kPoint;
    std::uint32_t m_uiAxis;
};

const NiPoint3 kTriTriStill;
const std::array<NiPoint3, 3> kTriTriFloor = {{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}};

const TriTriCase kTriTriCases[] = {
    // Parallel planes 1 apart, closing at 2 per unit: the planes meet at 0.5 on N0 (N1's
    // equal time does not replace it); the first corner of triangle 1 over triangle 0,
    // moved to that time, is the point.
    {"parallel planes close",
     kTriTriFloor,
     kTriTriStill,
     {{{1, 1, 1}, {2, 1, 1}, {1, 2, 1}}},
     {0, 0, -2},
     1.0f,
     true,
     0.5f,
     {1, 1, 0},
     NiTriTriContact::AXIS_N0},
    {"first corner over the floor is the second",
     kTriTriFloor,
     kTriTriStill,
     {{{5, 5, 1}, {1, 1, 1}, {2, 1, 1}}},
     {0, 0, -2},
     1.0f,
     true,
     0.5f,
     {1, 1, 0},
     NiTriTriContact::AXIS_N0},
    // Both moving: only the relative motion sets the time; the point moves with its own.
    {"both moving",
     kTriTriFloor,
     {0, 0, 1},
     {{{1, 1, 1}, {2, 1, 1}, {1, 2, 1}}},
     {0, 0, -1},
     1.0f,
     true,
     0.5f,
     {1, 1, 0.5f},
     NiTriTriContact::AXIS_N0},
    // Touching at exactly the end of the step counts; a step a little shorter misses.
    {"touching at the end",
     kTriTriFloor,
     kTriTriStill,
     {{{1, 1, 1}, {2, 1, 1}, {1, 2, 1}}},
     {0, 0, -2},
     0.5f,
     true,
     0.5f,
     {1, 1, 0},
     NiTriTriContact::AXIS_N0},
    {"missing the end",
     kTriTriFloor,
     kTriTriStill,
     {{{1, 1, 1}, {2, 1, 1}, {1, 2, 1}}},
     {0, 0, -2},
     0.49f,
     false,
     0.0f,
     {},
     0},
    // Already intersecting: time 0, the centroid of the triangle with the shorter normal.
    {"intersecting, small second",
     kTriTriFloor,
     kTriTriStill,
     {{{1, 1, -1}, {2, 1, -1}, {1, 1, 1}}},
     kTriTriStill,
     1.0f,
     true,
     0.0f,
     {4.0f / 3.0f, 1, -1.0f / 3.0f},
     NiTriTriContact::AXIS_NONE},
    {"intersecting, small first",
     {{{1, 1, -1}, {2, 1, -1}, {1, 1, 1}}},
     kTriTriStill,
     kTriTriFloor,
     kTriTriStill,
     1.0f,
     true,
     0.0f,
     {4.0f / 3.0f, 1, -1.0f / 3.0f},
     NiTriTriContact::AXIS_NONE},
    // Coplanar triangles sliding past each other: an in-plane axis separates them.
    {"sliding past",
     {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
     kTriTriStill,
     {{{-3, 5, 0}, {-2, 5, 0}, {-3, 6, 0}}},
     {6, 0, 0},
     1.0f,
     false,
     0.0f,
     {},
     0},
    // Coplanar, one sliding into the other: the in-plane normal of triangle 1's edge
    // F1 (its left side) meets triangle 0's corner A1 first.
    {"sliding into",
     {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
     kTriTriStill,
     {{{3, 0, 0}, {4, 0, 0}, {3, 1, 0}}},
     {-4, 0, 0},
     1.0f,
     true,
     0.5f,
     {1, 0, 0},
     NiTriTriContact::AXIS_N1F1},
    // A wedge rising edge first under a face: the edge's first corner inside the face.
    {"edge under a face",
     {{{0.2f, 0.2f, 0}, {0.6f, 0.2f, 0}, {0.4f, 0.4f, -1}}},
     {0, 0, 2},
     {{{0, 0, 1}, {2, 0, 1}, {0, 2, 1}}},
     kTriTriStill,
     1.0f,
     true,
     0.5f,
     {0.2f, 0.2f, 1},
     NiTriTriContact::AXIS_N1},
    {"face over an edge",
     {{{0, 0, 1}, {2, 0, 1}, {0, 2, 1}}},
     kTriTriStill,
     {{{0.2f, 0.2f, 0}, {0.6f, 0.2f, 0}, {0.4f, 0.4f, -1}}},
     {0, 0, 2},
     1.0f,
     true,
     0.5f,
     {0.2f, 0.2f, 1},
     NiTriTriContact::AXIS_N0},
    // Crossed edges closing: the edge-pair axis E0 × F0 decides, the point where triangle
    // 0's edge crosses triangle 1's plane.
    {"crossed edges",
     {{{-1, 0, 0}, {1, 0, 0}, {0, 0, -1}}},
     kTriTriStill,
     {{{0, -1, 1}, {0, 1, 1}, {0, 0, 2}}},
     {0, 0, -2},
     1.0f,
     true,
     0.5f,
     {0, 0, 0},
     NiTriTriContact::AXIS_E0F0},
    // The same edges passing beside each other.
    {"edges passing",
     {{{-1, 0, 0}, {1, 0, 0}, {0, 0, -1}}},
     kTriTriStill,
     {{{3, -1, 1}, {3, 1, 1}, {3, 0, 2}}},
     {0, 0, -2},
     1.0f,
     false,
     0.0f,
     {},
     0},
};

TEST(NiTriTriContact, FirstContactTimePointAndAxis) {
    for (const TriTriCase& c : kTriTriCases) {
        SCOPED_TRACE(c.m_pcName);
        NiTriTriContact contact;
        contact.Init(&c.m_kTri0[0], &c.m_kTri0[1], &c.m_kTri0[2], &c.m_kVelocity0, &c.m_kTri1[0],
                     &c.m_kTri1[1], &c.m_kTri1[2], &c.m_kVelocity1);
        float time = -1.0f;
        NiPoint3 point(9, 9, 9);
        NiPoint3 normal0;
        NiPoint3 normal1;
        const bool hit = contact.FindContact(c.m_fStep, time, point, true, normal0, normal1);
        ASSERT_EQ(hit, c.m_bContact);
        if (!hit) {
            EXPECT_EQ(time, -1.0f); // nothing written
            EXPECT_EQ(point, NiPoint3(9, 9, 9));
            continue;
        }
        EXPECT_NEAR(time, c.m_fTime, 1e-6f);
        EXPECT_TRUE(CollisionNear(point, c.m_kPoint, 1e-5f));
        EXPECT_EQ(contact.GetContactAxis(), c.m_uiAxis);
        EXPECT_NEAR(normal0.Length(), 1.0f, 1e-5f);
        EXPECT_NEAR(normal1.Length(), 1.0f, 1e-5f);
    }
}

TEST(NiTriTriContact, NormalsAreEachTrianglesOwnWhateverSideTheOtherIsOn) {
    const NiPoint3 still;
    const std::array<NiPoint3, 3> floor = kTriTriFloor;
    // Triangle 1 wound the other way, below the floor, rising.
    const std::array<NiPoint3, 3> below = {{{1, 1, -1}, {1, 2, -1}, {2, 1, -1}}};
    const NiPoint3 rising(0, 0, 2);
    NiTriTriContact contact;
    contact.Init(&floor[0], &floor[1], &floor[2], &still, &below[0], &below[1], &below[2], &rising);
    float time = 0.0f;
    NiPoint3 point;
    NiPoint3 normal0;
    NiPoint3 normal1;
    ASSERT_TRUE(contact.FindContact(1.0f, time, point, true, normal0, normal1));
    EXPECT_NEAR(time, 0.5f, 1e-6f);
    EXPECT_EQ(normal0, NiPoint3(0, 0, 1));
    EXPECT_EQ(normal1, NiPoint3(0, 0, -1));

    // Without normals asked for, they stay as they were.
    NiPoint3 kept0(7, 7, 7);
    NiPoint3 kept1(8, 8, 8);
    contact.Init(&floor[0], &floor[1], &floor[2], &still, &below[0], &below[1], &below[2], &rising);
    ASSERT_TRUE(contact.FindContact(1.0f, time, point, false, kept0, kept1));
    EXPECT_EQ(kept0, NiPoint3(7, 7, 7));
    EXPECT_EQ(kept1, NiPoint3(8, 8, 8));
}

} // namespace
