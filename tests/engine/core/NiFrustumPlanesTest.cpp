/*
 * Checks that NiFrustumPlanes turns a view frustum and a camera transform into six inward-facing
 * world-space planes, for perspective and orthographic views. Test points are built from distances
 * along the camera's own axes, then placed slightly inside or outside one side, and a helper
 * reports which plane rejects them. Two further tests cover the small value types NiFrustum and
 * NiPlane and their debug strings.
 */
#include "engine/core/NiFrustumPlanes.h"
#include "engine/core/NiFrustum.h"
#include "engine/core/NiTransform.h"
#include "tests/engine/core/MathTestUtil.h"

#include <gtest/gtest.h>

namespace {

// A camera away from the origin, turned, so that no term of the plane set-up can hide
// behind an identity.
class NiFrustumPlanesTest : public testing::Test {
protected:
    void SetUp() override {
        m_kCamera.m_kRotate.MakeRotation(0.9f, Unit(1.0f, -2.0f, 0.5f));
        m_kCamera.m_kTranslate = NiPoint3(10.0f, 5.0f, -2.0f);
        m_kCamera.m_fScale = 3.0f; // not used by the planes
    }

    // Eye + d along the view direction, x along right, y along up.
    NiPoint3 At(float d, float x, float y) const {
        // The rotation's columns are the camera axes in world space: 0 is the view direction, 1 is
        // up and 2 is right. x therefore goes with column 2 and y with column 1.
        return m_kCamera.m_kTranslate + d * m_kCamera.m_kRotate.GetCol(0) +
               x * m_kCamera.m_kRotate.GetCol(2) + y * m_kCamera.m_kRotate.GetCol(1);
    }

    // The index of the only plane with the point on its negative side, -1 when the point
    // is inside, -2 when several planes reject it.
    static int RejectingPlane(const NiFrustumPlanes& planes, const NiPoint3& p) {
        int rejecting = -1;
        for (unsigned int i = 0; i < NiFrustumPlanes::MAX_PLANES; ++i) {
            if (planes.GetPlane(i).Distance(p) < 0.0f) {
                // The first rejection stores the plane's index and a second replaces it with -2. A
                // third keeps -2, because the value is no longer -1.
                rejecting = rejecting == -1 ? static_cast<int>(i) : -2;
            }
        }
        return rejecting;
    }

    NiTransform m_kCamera;
};

TEST_F(NiFrustumPlanesTest, PerspectivePlanesPointInwards) {
    // The arguments are left, right, top, bottom, near and far. The sides are uneven on purpose,
    // so that swapping left with right or top with bottom would be noticed.
    const NiFrustum frustum(-0.5f, 0.6f, 0.4f, -0.3f, 1.0f, 100.0f);
    const NiFrustumPlanes planes(frustum, m_kCamera);
    for (unsigned int i = 0; i < NiFrustumPlanes::MAX_PLANES; ++i) {
        // Distance gives true lengths only when the normals have unit length.
        EXPECT_NEAR(planes.GetPlane(i).GetNormal().Length(), 1.0f, 1e-5f) << i;
    }

    // The perspective window grows with distance, so offsets are multiplied by d. At d = 50 the
    // left edge is at -25: -24.5 is inside and -25.5 outside. 1.5 and 99 lie just within the near
    // and far distances of 1 and 100.
    for (float d : {1.5f, 50.0f, 99.0f}) {
        // Inside: near the four edges of the view window at that distance.
        for (const NiPoint3& p :
             {At(d, 0.0f, 0.0f), At(d, -0.49f * d, 0.39f * d), At(d, 0.59f * d, -0.29f * d)}) {
            EXPECT_TRUE(planes.ContainsPoint(p)) << d;
            EXPECT_EQ(RejectingPlane(planes, p), -1) << d;
        }
        // Just outside each side.
        EXPECT_EQ(RejectingPlane(planes, At(d, -0.51f * d, 0.0f)), NiFrustumPlanes::LEFT_PLANE);
        EXPECT_EQ(RejectingPlane(planes, At(d, 0.61f * d, 0.0f)), NiFrustumPlanes::RIGHT_PLANE);
        EXPECT_EQ(RejectingPlane(planes, At(d, 0.0f, 0.41f * d)), NiFrustumPlanes::TOP_PLANE);
        EXPECT_EQ(RejectingPlane(planes, At(d, 0.0f, -0.31f * d)), NiFrustumPlanes::BOTTOM_PLANE);
    }
    EXPECT_EQ(RejectingPlane(planes, At(0.9f, 0.0f, 0.0f)), NiFrustumPlanes::NEAR_PLANE);
    EXPECT_EQ(RejectingPlane(planes, At(101.0f, 0.0f, 0.0f)), NiFrustumPlanes::FAR_PLANE);
    EXPECT_NEAR(planes.GetPlane(NiFrustumPlanes::NEAR_PLANE).Distance(At(1.0f, 0.0f, 0.0f)), 0.0f,
                1e-4f);
    // The side planes pass through the eye.
    EXPECT_NEAR(planes.GetPlane(NiFrustumPlanes::LEFT_PLANE).Distance(m_kCamera.m_kTranslate), 0.0f,
                1e-4f);
}

TEST_F(NiFrustumPlanesTest, OrthographicPlanesAreParallel) {
    // The last argument selects the orthographic form, where the extents are world distances that
    // are not multiplied by d: the left side stays at -10 at distance 1 and at 49.
    const NiFrustum frustum(-10.0f, 12.0f, 5.0f, -4.0f, 0.5f, 50.0f, true);
    const NiFrustumPlanes planes(frustum, m_kCamera);
    for (float d : {1.0f, 25.0f, 49.0f}) {
        for (const NiPoint3& p : {At(d, 0.0f, 0.0f), At(d, -9.9f, 4.9f), At(d, 11.9f, -3.9f)}) {
            EXPECT_TRUE(planes.ContainsPoint(p)) << d;
        }
        // The same extents at every distance.
        EXPECT_EQ(RejectingPlane(planes, At(d, -10.1f, 0.0f)), NiFrustumPlanes::LEFT_PLANE);
        EXPECT_EQ(RejectingPlane(planes, At(d, 12.1f, 0.0f)), NiFrustumPlanes::RIGHT_PLANE);
        EXPECT_EQ(RejectingPlane(planes, At(d, 0.0f, 5.1f)), NiFrustumPlanes::TOP_PLANE);
        EXPECT_EQ(RejectingPlane(planes, At(d, 0.0f, -4.1f)), NiFrustumPlanes::BOTTOM_PLANE);
    }
    EXPECT_EQ(RejectingPlane(planes, At(0.4f, 0.0f, 0.0f)), NiFrustumPlanes::NEAR_PLANE);
    EXPECT_EQ(RejectingPlane(planes, At(50.5f, 0.0f, 0.0f)), NiFrustumPlanes::FAR_PLANE);
    // Distance and height are arbitrary here; a point 10 to the left lies on the plane whatever
    // they are.
    EXPECT_NEAR(planes.GetPlane(NiFrustumPlanes::LEFT_PLANE).Distance(At(7.0f, -10.0f, 1.0f)), 0.0f,
                1e-4f);
}

TEST(NiFrustum, ConstructionAndDebugString) {
    const NiFrustum ortho(true);
    EXPECT_TRUE(ortho.m_bOrtho);
    EXPECT_EQ(ortho.m_fNear, 1.0f);
    const NiFrustum f(-0.5f, 0.5f, 0.375f, -0.375f, 1.0f, 5000.0f);
    EXPECT_FALSE(f.m_bOrtho);
    // Differs in the orthographic flag alone, so the comparison has to include it.
    EXPECT_TRUE(f != NiFrustum(-0.5f, 0.5f, 0.375f, -0.375f, 1.0f, 5000.0f, true));
    EXPECT_EQ(NiMakeDebugFrustum("m_kViewFrustum", f),
              "m_kViewFrustum = (N=1,F=5000,L=-0.5,R=0.5,T=0.375,B=-0.375,O=0)");
}

TEST(NiPlane, SetDistanceAndDebugString) {
    NiPlane plane;
    // The constant is the dot product of the normal and the given point: (0,0,1) with (4,-3,2)
    // gives 2. A point at z = 5 is then 5 - 2 = 3 in front, and one at z = -1 is 3 behind.
    plane.Set(NiPoint3::UNIT_Z, NiPoint3(4.0f, -3.0f, 2.0f));
    EXPECT_EQ(plane.GetConstant(), 2.0f);
    EXPECT_EQ(plane.Distance(NiPoint3(0.0f, 0.0f, 5.0f)), 3.0f);
    EXPECT_EQ(plane.Distance(NiPoint3(9.0f, 9.0f, -1.0f)), -3.0f);
    EXPECT_EQ(plane, NiPlane(NiPoint3::UNIT_Z, 2.0f));
    // Unlike the frustum's string, the plane's string leaves out the name passed in.
    EXPECT_EQ(NiMakeDebugPlane("m_kModelPlane", NiPlane(NiPoint3(1.0f, 0.0f, 0.0f), -2.5f)),
              "(1,0,0), -2.5");
}

} // namespace
