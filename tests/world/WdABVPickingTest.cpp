// The bounding-volume picker: triangle picks sorted by distance with the data they
// interpolate, the nearest only, collision volumes and their propagation modes, switch
// nodes, the result accessors, the engine's pick sink, and the slab, sphere and capsule
// tests checked against independent computations on random rays.

#include "world/WdABVPicking.h"

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiSwitchNode.h"
#include "engine/geometry/NiTriBasedGeom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <random>

namespace {

// A triangle in the plane z = fZ around (0, 0), facing +z, with normals, texture
// coordinates and colours that tell its corners apart.
NiTriShape* MakePickTriangle(float fZ, const char* pcName) {
    // The corners run counter-clockwise seen from above, which makes +z the front side. The
    // triangle covers the points with x and y of at least -1 and x + y of at most 2, so rays
    // through (0, 0) and (0, 1) hit it well inside.
    auto* pkPositions = new NiPoint3[3]{NiPoint3(-1, -1, fZ), NiPoint3(3, -1, fZ),
                                        NiPoint3(-1, 3, fZ)};
    // Each corner has its own axis as normal and its own pure colour. After interpolation a
    // component is therefore simply the weight of one corner, which the tests can read off.
    auto* pkNormals = new NiPoint3[3]{NiPoint3(1, 0, 0), NiPoint3(0, 1, 0), NiPoint3(0, 0, 1)};
    auto* pkColors = new NiColorA[3]{NiColorA(1, 0, 0, 1), NiColorA(0, 1, 0, 1),
                                     NiColorA(0, 0, 1, 1)};
    // Here x gives the weight of corner 1 and y the weight of corner 2.
    auto* pkTextures = new NiPoint2[3]{NiPoint2(0, 0), NiPoint2(1, 0), NiPoint2(0, 1)};
    auto* pusList = new std::uint16_t[3]{0, 1, 2};
    auto* pkShape =
        new NiTriShape(3, pkPositions, pkNormals, pkColors, pkTextures, 1, 0, 1, pusList);
    pkShape->SetName(pcName);
    // The shape is returned without a reference held on it, so the caller has to attach it to a
    // node or put it into a smart pointer.
    return pkShape;
}

const NiPoint3 kPickDown(0.0f, 0.0f, -1.0f);

TEST(WdABVPicking, TrianglesAreSortedByDistanceWithTheirInterpolatedData) {
    NiNodePtr spRoot = new NiNode;
    NiNodePtr spMoved = new NiNode;
    spMoved->SetTranslate(NiPoint3(0.0f, 0.0f, 2.0f)); // the far triangle ends at z = 7
    // The farther triangle from the ray is attached first, so the expected order must come from
    // sorting and not from the walk.
    spRoot->AttachChild(MakePickTriangle(5.0f, "low"));
    spMoved->AttachChild(MakePickTriangle(5.0f, "high"));
    spRoot->AttachChild(spMoved);
    // Update works out the world transforms and bounds from the tree. It has to run after the last
    // attachment, or the picker would test against old positions.
    spRoot->Update(0.0f);

    WdABVPicking kPicker;
    kPicker.SetTarget(spRoot);
    kPicker.m_bWantNormal = true;
    kPicker.m_bSmoothNormal = true;
    kPicker.m_bWantTexture = true;
    kPicker.m_bWantColor = true;
    // The ray goes down from z = 10 through (0, 1). It meets the moved triangle at z = 7 after 3
    // units and the other at z = 5 after 5.
    const NiPoint3 kOrigin(0.0f, 1.0f, 10.0f);
    ASSERT_TRUE(kPicker.PickByBound(kOrigin, kPickDown));
    ASSERT_EQ(kPicker.GetResultCount(), 2u);
    EXPECT_STREQ(kPicker.GetResultObject(0)->GetName(), "high");
    EXPECT_FLOAT_EQ(kPicker.GetResultDistance(0), 3.0f);
    EXPECT_FLOAT_EQ(kPicker.GetResultDistance(1), 5.0f);
    NiPoint3 kPoint;
    ASSERT_TRUE(kPicker.GetResultPoint(kPoint, 0));
    EXPECT_NEAR(kPoint.z, 7.0f, 1e-5f) << "world space";
    // (0, 1) in the triangle: weights 0.25 (corner 0), 0.25 (corner 1), 0.5 (corner 2).
    const WdABVPicking::Record& kHit = *kPicker.GetResult(0);
    EXPECT_NEAR(kHit.m_kTexture.x, 0.25f, 1e-5f);
    EXPECT_NEAR(kHit.m_kTexture.y, 0.5f, 1e-5f);
    EXPECT_NEAR(kHit.m_kColor.r, 0.25f, 1e-5f);
    EXPECT_NEAR(kHit.m_kColor.b, 0.5f, 1e-5f);
    // The smooth normal is the plain weighted sum (0.25, 0.25, 0.5) and is not brought to unit
    // length, which would make z about 0.82. Code that needs a unit normal has to normalise it.
    EXPECT_NEAR(kHit.m_kNormal.z, 0.5f, 1e-5f);
    EXPECT_EQ(kHit.m_iVolumeKind, WdABVPicking::VOLUME_NONE);

    // Model space and the face normal.
    kPicker.m_iCoordinateType = 0;
    kPicker.m_bSmoothNormal = false;
    ASSERT_TRUE(kPicker.PickByBound(kOrigin, kPickDown));
    ASSERT_TRUE(kPicker.GetResultPoint(kPoint, 0));
    // Result 0 is still the moved triangle, but its point is now given without the node's shift of
    // 2: 5 instead of 7.
    EXPECT_NEAR(kPoint.z, 5.0f, 1e-5f);
    NiPoint3 kNormal;
    ASSERT_TRUE(kPicker.GetResultNormal(kNormal, 0));
    // The corner normals point along three different axes, so this exact +z must come from the
    // triangle's plane and not from interpolation.
    EXPECT_EQ(kNormal, NiPoint3(0.0f, 0.0f, 1.0f));

    // From below only back faces are met.
    EXPECT_FALSE(kPicker.PickByBound(NiPoint3(0.0f, 1.0f, -10.0f), -kPickDown));
    // The restriction to front faces is on unless it is switched off, as the miss just before
    // shows for the same ray.
    kPicker.m_bFrontFacesOnly = false;
    EXPECT_TRUE(kPicker.PickByBound(NiPoint3(0.0f, 1.0f, -10.0f), -kPickDown));

    // Past the results.
    EXPECT_EQ(kPicker.GetResultObject(7), nullptr);
    // The accessors take any index: past the end the object is null, the distance is -1 and the
    // two copying calls return false.
    EXPECT_EQ(kPicker.GetResultDistance(7), -1.0f);
    EXPECT_FALSE(kPicker.GetResultPoint(kPoint, 7));
    EXPECT_FALSE(kPicker.GetResultNormal(kNormal, 7));
}

TEST(WdABVPicking, ClosestOnlyKeepsTheFirstOfEqualDistances) {
    NiNodePtr spRoot = new NiNode;
    spRoot->AttachChild(MakePickTriangle(5.0f, "first"));
    spRoot->AttachChild(MakePickTriangle(5.0f, "second"));
    // This one is only 2 away from the ray's origin but is attached last, so the picker has to
    // replace a record it has already kept.
    spRoot->AttachChild(MakePickTriangle(8.0f, "nearest"));
    spRoot->Update(0.0f);
    WdABVPicking kPicker;
    kPicker.SetTarget(spRoot);
    kPicker.m_iClosestOnly = 1;
    // The last argument says whether to append. With false the results of earlier picks are
    // dropped first.
    ASSERT_TRUE(kPicker.Pick(NiPoint3(0, 0, 10), kPickDown, false));
    ASSERT_EQ(kPicker.GetResultCount(), 1u);
    EXPECT_STREQ(kPicker.GetResultObject(0)->GetName(), "nearest");

    // The tree is updated again after the removal so that the root's bound fits the two triangles
    // that are left.
    spRoot->DetachChild(spRoot->GetObjectByName("nearest"));
    spRoot->Update(0.0f);
    ASSERT_TRUE(kPicker.Pick(NiPoint3(0, 0, 10), kPickDown, false));
    ASSERT_EQ(kPicker.GetResultCount(), 1u);
    // Both are 5 away. A later hit must be strictly nearer to replace the kept one, so the order
    // of attachment decides.
    EXPECT_STREQ(kPicker.GetResultObject(0)->GetName(), "first");

    // The first hit only: one record, the walk stops.
    ASSERT_TRUE(kPicker.PickFirst(NiPoint3(0, 0, 10), kPickDown));
    EXPECT_EQ(kPicker.GetResultCount(), 1u);
    // Appending keeps what was there.
    kPicker.m_iClosestOnly = 0;
    kPicker.m_iFirstHitOnly = 0;
    ASSERT_TRUE(kPicker.Pick(NiPoint3(0, 0, 10), kPickDown, true));
    // One record was left by PickFirst, and with both limits off the pick adds the two triangles:
    // 1 + 2 = 3.
    EXPECT_EQ(kPicker.GetResultCount(), 3u);
}

// A map object: a node carrying a box volume over a child triangle that carries a sphere.
struct PickVolumeScene {
    NiNodePtr spRoot = new NiNode;
    NiNodePtr spObject = new NiNode;
    // The smart pointer keeps the triangle alive and lets the tests compare the reported object
    // with it.
    NiPointer<NiTriShape> spInner = MakePickTriangle(1.0f, "inner");
    NiCollisionData* pkObjectData = nullptr;

    // The mode passed in applies to the outer object. The inner triangle has no children, so its
    // own mode is fixed.
    explicit PickVolumeScene(int iPropagation) {
        spObject->SetName("object");
        spObject->AttachChild(spInner);
        spRoot->AttachChild(spObject);
        // No node is moved, so the local volumes below have the same coordinates in the world.
        spRoot->Update(0.0f);
        pkObjectData = new NiCollisionData(spObject);
        pkObjectData->SetCollisionMode(NiCollisionData::USE_ABV);
        pkObjectData->SetPropagationMode(iPropagation);
        // The last point holds half sizes: the box reaches from -2 to 2 on each axis, and a ray
        // from z = 10 meets its top after 8 units.
        pkObjectData->SetLocalBoundingVolume(std::make_unique<NiBoxBV>(
            NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(0, 1, 0), NiPoint3(0, 0, 1),
            NiPoint3(2, 2, 2)));
        auto* pkInnerData = new NiCollisionData(spInner);
        pkInnerData->SetCollisionMode(NiCollisionData::USE_ABV);
        pkInnerData->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
        // The sphere's top is at z = 1, the same height as the triangle, so a hit on either is 9
        // away. The volume kind is what tells them apart.
        pkInnerData->SetLocalBoundingVolume(std::make_unique<NiSphereBV>(NiPoint3(0, 0, 0), 1.0f));
    }
};

TEST(WdABVPicking, CollisionVolumesFollowTheirPropagationMode) {
    const NiPoint3 kOrigin(0.0f, 0.0f, 10.0f);
    {
        PickVolumeScene kScene(NiCollisionData::PROPAGATE_NEVER);
        WdABVPicking kPicker;
        kPicker.SetTarget(kScene.spRoot);
        ASSERT_TRUE(kPicker.PickByCollisionData(kOrigin, kPickDown));
        // With this mode the object's own box is the answer and the walk ends there, so the sphere
        // below it does not appear.
        ASSERT_EQ(kPicker.GetResultCount(), 1u) << "nothing below the object is tested";
        const WdABVPicking::Record& kHit = *kPicker.GetResult(0);
        EXPECT_EQ(kHit.m_spObject, kScene.spObject);
        EXPECT_EQ(kHit.m_iVolumeKind, WdABVPicking::VOLUME_BOX);
        EXPECT_FLOAT_EQ(kHit.m_fDistance, 8.0f);
        EXPECT_EQ(kHit.m_kNormal, NiPoint3(0, 0, 1));
        EXPECT_EQ(kHit.m_kPoint, NiPoint3(0, 0, 2));
        // The margin grows the box.
        kPicker.m_fBoxMargin = 1.0f;
        ASSERT_TRUE(kPicker.PickByCollisionData(kOrigin, kPickDown));
        // The margin is added to the half size: the top moves from 2 to 3, and 10 - 3 = 7.
        EXPECT_FLOAT_EQ(kPicker.GetResultDistance(0), 7.0f);
        // Triangles by bound do not look at volumes.
        ASSERT_TRUE(kPicker.PickByBound(kOrigin, kPickDown));
        ASSERT_EQ(kPicker.GetResultCount(), 1u);
        EXPECT_EQ(kPicker.GetResultObject(0), kScene.spInner.Get());
        // The distance is that of the triangle at z = 1. The box above it and the margin that is
        // still set have no effect here.
        EXPECT_FLOAT_EQ(kPicker.GetResultDistance(0), 9.0f);
    }
    {
        // In this mode the box is just a gate. A hit on it lets the walk go on to the children,
        // and their hits are reported in its place.
        PickVolumeScene kScene(NiCollisionData::PROPAGATE_ON_SUCCESS);
        WdABVPicking kPicker;
        kPicker.SetTarget(kScene.spRoot);
        ASSERT_TRUE(kPicker.PickByCollisionData(kOrigin, kPickDown));
        ASSERT_EQ(kPicker.GetResultCount(), 1u) << "the box hit is not reported";
        EXPECT_EQ(kPicker.GetResultObject(0), kScene.spInner.Get());
        EXPECT_EQ(kPicker.GetResult(0)->m_iVolumeKind, WdABVPicking::VOLUME_SPHERE);
        // Past the box the walk does not go in.
        EXPECT_FALSE(kPicker.PickByCollisionData(NiPoint3(10, 10, 10), kPickDown));
    }
}

// Both triangles lie on the ray, so the index alone decides which one is reported.
TEST(WdABVPicking, ASwitchNodeTestsOnlyItsActiveChild) {
    NiPointer<NiSwitchNode> spSwitch = new NiSwitchNode;
    spSwitch->AttachChild(MakePickTriangle(5.0f, "off"));
    spSwitch->AttachChild(MakePickTriangle(6.0f, "on"));
    spSwitch->Update(0.0f);
    WdABVPicking kPicker;
    kPicker.SetTarget(spSwitch);
    spSwitch->SetIndex(1);
    ASSERT_TRUE(kPicker.PickByBound(NiPoint3(0, 0, 10), kPickDown));
    ASSERT_EQ(kPicker.GetResultCount(), 1u);
    EXPECT_STREQ(kPicker.GetResultObject(0)->GetName(), "on");
    // An index of -1 means that no child is active. An index past the last child is treated the
    // same way, so the pick finds nothing in either case.
    spSwitch->SetIndex(-1);
    EXPECT_FALSE(kPicker.PickByBound(NiPoint3(0, 0, 10), kPickDown));
    spSwitch->SetIndex(5);
    EXPECT_FALSE(kPicker.PickByBound(NiPoint3(0, 0, 10), kPickDown));
}

TEST(WdABVPicking, SetupPicksObjectsAndTheEngineHandsItsPicksIn) {
    NiNodePtr spRoot = new NiNode;
    spRoot->AttachChild(MakePickTriangle(5.0f, "shape"));
    spRoot->Update(0.0f);
    WdABVPicking kPicker;
    // Setup switches the picker to whole objects, so the pick below reports the target node and
    // not the triangle under it.
    kPicker.Setup();
    EXPECT_EQ(kPicker.m_iTestKind, WdABVPicking::TEST_OBJECTS);
    kPicker.SetTarget(spRoot);
    kPicker.m_iClosestOnly = 1;
    ASSERT_TRUE(kPicker.Pick(NiPoint3(0, 0, 10), kPickDown, false));
    EXPECT_EQ(kPicker.GetResultObject(0), spRoot.Get()) << "the node itself, at object level";

    // The engine sees the picker through this interface alone, so the pick is handed in the same
    // way here.
    NiPickResultSink& kSink = kPicker;
    NiPick kPick;
    kPick.m_pkObject = spRoot;
    kPick.m_kPoint = NiPoint3(1, 2, 3);
    kPick.m_fDistance = 4.0f;
    kPick.m_bHasNormal = true;
    kPick.m_kNormal = NiPoint3(0, 1, 0);
    kSink.AddPick(kPick);
    // The engine's pick joins the record from the search above. It does not compete with it,
    // although the picker is still set to keep the closest only.
    ASSERT_EQ(kPicker.GetResultCount(), 2u);
    EXPECT_EQ(kPicker.GetLastResult()->m_kNormal, NiPoint3(0, 1, 0));
    EXPECT_TRUE(kSink.GetCullBackFaces());
    // Teardown drops both the results and the target, so a target has to be set again before the
    // next pick.
    kPicker.Teardown();
    EXPECT_EQ(kPicker.GetResultCount(), 0u);
    EXPECT_EQ(kPicker.GetTarget(), nullptr);
}

// --- the volume tests against independent computations ----------------------------------

// Unit length by the exact square root (the engine's own is a fast approximation).
bool PickExactUnit(NiPoint3& kVector) {
    const double fLength = std::sqrt(double(kVector.SqrLength()));
    // A vector this short has no dependable direction. It is left unchanged, and callers skip the
    // ray when they get false.
    if (fLength < 1e-3) {
        return false;
    }
    kVector = kVector * static_cast<float>(1.0 / fLength);
    return true;
}

// The box test done another way: the ray taken into the box's frame and clipped against
// each slab in double precision.
std::optional<double> PickReferenceBox(const NiPoint3& kOrigin, const NiPoint3& kDir,
                                       const NiPoint3& kCenter, const NiPoint3 (&akAxis)[3],
                                       const float (&afExtent)[3]) {
    // The ray starts as an endless line, and each slab cuts a piece off it. What is left after all
    // three is the part inside the box.
    double fNear = -1e300;
    double fFar = 1e300;
    for (int i = 0; i < 3; ++i) {
        // The origin's offset from the centre measured along one axis, and below it the direction
        // along the same axis. This needs axes of unit length at right angles to each other.
        const double fO = double(akAxis[i].x) * (kOrigin.x - kCenter.x) +
                          double(akAxis[i].y) * (kOrigin.y - kCenter.y) +
                          double(akAxis[i].z) * (kOrigin.z - kCenter.z);
        const double fD = double(akAxis[i].x) * kDir.x + double(akAxis[i].y) * kDir.y +
                          double(akAxis[i].z) * kDir.z;
        // A ray parallel to the slab would mean a division by zero. Outside the slab it can never
        // enter, and inside it this axis sets no limit.
        if (std::fabs(fD) < 1e-12) {
            if (std::fabs(fO) > afExtent[i]) {
                return std::nullopt;
            }
            continue;
        }
        // The parameters at which the ray crosses the two faces. With half size 1, origin -5 and
        // direction 1 they are 4 and 6.
        double fA = (-afExtent[i] - fO) / fD;
        double fB = (afExtent[i] - fO) / fD;
        // A ray that runs against the axis meets the far face first, so the two are put in order.
        if (fA > fB) {
            std::swap(fA, fB);
        }
        fNear = std::max(fNear, fA);
        fFar = std::min(fFar, fB);
    }
    // Either the three pieces share no part, or the box lies wholly behind the origin.
    if (fNear > fFar || fFar < 0.0) {
        return std::nullopt;
    }
    // A near value of zero or less means that the ray starts inside the box or on its surface, and
    // then the exit is the answer.
    return fNear > 0.0 ? fNear : fFar;
}

TEST(WdABVPicking, TheSlabTestAgreesWithAnIndependentClipOnRandomRays) {
    // The seed is fixed, so a ray number in a failure message leads to the same ray on the next
    // run.
    std::mt19937 kRandom(4242);
    std::uniform_real_distribution<float> kSpread(-10.0f, 10.0f);
    int iHits = 0;
    for (int iRay = 0; iRay < 2000; ++iRay) {
        NiPoint3 kAxis0(kSpread(kRandom), kSpread(kRandom), kSpread(kRandom));
        NiPoint3 kHelper(kSpread(kRandom), kSpread(kRandom), kSpread(kRandom));
        if (!PickExactUnit(kAxis0)) {
            continue;
        }
        NiPoint3 kAxis1 = kAxis0.Cross(kHelper);
        // If the helper is nearly parallel to the first axis, the cross product is too short to
        // give a second one, and the ray is skipped.
        if (!PickExactUnit(kAxis1)) {
            continue;
        }
        // The third axis is the cross product of two unit vectors at right angles, so it has unit
        // length without another normalisation.
        const NiPoint3 akAxis[3] = {kAxis0, kAxis1, kAxis0.Cross(kAxis1)};
        // The half sizes lie between 1 and 4, so there are no flat boxes.
        const float afExtent[3] = {1.0f + std::fabs(kSpread(kRandom)) * 0.3f,
                                   1.0f + std::fabs(kSpread(kRandom)) * 0.3f,
                                   1.0f + std::fabs(kSpread(kRandom)) * 0.3f};
        const NiPoint3 kCenter(kSpread(kRandom), kSpread(kRandom), kSpread(kRandom));
        const NiPoint3 kOrigin(kSpread(kRandom), kSpread(kRandom), kSpread(kRandom));
        // Half the rays aim near the box.
        NiPoint3 kDir = iRay % 2 ? NiPoint3(kSpread(kRandom), kSpread(kRandom), kSpread(kRandom))
                                 : kCenter - kOrigin + NiPoint3(kSpread(kRandom), 0, 0) * 0.2f;
        // An aimed ray passes at most 0.2 * 10 = 2 beside the centre, so many of them hit but not
        // all. The unit length makes the result a distance.
        if (!PickExactUnit(kDir)) {
            continue;
        }
        float fT = 0.0f;
        NiPoint3 kNormal;
        const bool bHit =
            WdABVPicking::RayBox(kOrigin, kDir, kCenter, akAxis, afExtent, fT, kNormal);
        const std::optional<double> kExpected =
            PickReferenceBox(kOrigin, kDir, kCenter, akAxis, afExtent);
        ASSERT_EQ(bHit, kExpected.has_value()) << "ray " << iRay;
        if (!bHit) {
            continue;
        }
        ++iHits;
        EXPECT_NEAR(fT, *kExpected, 1e-3) << "ray " << iRay;
        // The normal is a face normal turned against the ray, and the point on that face.
        EXPECT_LE(kNormal.Dot(kDir), 0.0f);
        const NiPoint3 kLocal = kOrigin + kDir * fT - kCenter;
        // The normal must be parallel to exactly one box axis, and the hit point must lie one half
        // size from the centre along that axis. This catches a right distance reported with the
        // wrong face.
        int iOnFace = 0;
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(std::fabs(kNormal.Dot(akAxis[i])) - 1.0f) < 1e-4f) {
                EXPECT_NEAR(std::fabs(akAxis[i].Dot(kLocal)), afExtent[i], 2e-3f);
                ++iOnFace;
            }
        }
        EXPECT_EQ(iOnFace, 1);
    }
    // Without this check the test would also pass if nearly all rays missed and hardly any
    // distance or normal had been compared.
    EXPECT_GT(iHits, 400);

    // A ray parallel to a face and outside its slab misses; one starting inside gets the
    // exit face.
    const NiPoint3 akAxis[3] = {NiPoint3(1, 0, 0), NiPoint3(0, 1, 0), NiPoint3(0, 0, 1)};
    const float afExtent[3] = {1, 1, 1};
    float fT = 0.0f;
    NiPoint3 kNormal;
    EXPECT_FALSE(WdABVPicking::RayBox(NiPoint3(-5, 2, 0), NiPoint3(1, 0, 0), NiPoint3(0, 0, 0),
                                      akAxis, afExtent, fT, kNormal));
    ASSERT_TRUE(WdABVPicking::RayBox(NiPoint3(0.5f, 0, 0), NiPoint3(1, 0, 0), NiPoint3(0, 0, 0),
                                     akAxis, afExtent, fT, kNormal));
    EXPECT_FLOAT_EQ(fT, 0.5f);
    // The ray leaves through the face at x = 1, whose outward normal is +x. The result is turned
    // against the ray, so it is -x here.
    EXPECT_EQ(kNormal, NiPoint3(-1, 0, 0));
}

TEST(WdABVPicking, TheSphereTestAgreesWithTheQuadraticOnRandomRays) {
    std::mt19937 kRandom(777);
    std::uniform_real_distribution<float> kSpread(-10.0f, 10.0f);
    int iHits = 0;
    for (int iRay = 0; iRay < 2000; ++iRay) {
        const NiPoint3 kCenter(kSpread(kRandom), kSpread(kRandom), kSpread(kRandom));
        const float fRadius = 0.5f + std::fabs(kSpread(kRandom)) * 0.4f;
        const NiPoint3 kOrigin(kSpread(kRandom), kSpread(kRandom), kSpread(kRandom));
        NiPoint3 kDir = iRay % 2 ? NiPoint3(kSpread(kRandom), kSpread(kRandom), kSpread(kRandom))
                                 : kCenter - kOrigin + NiPoint3(0, kSpread(kRandom), 0) * 0.3f;
        // Directions of any length: the result is a ray parameter.
        kDir = kDir * (0.5f + std::fabs(kSpread(kRandom)) * 0.2f);
        // The draws can come out close to zero, and a direction without length gives no ray. The
        // reference would also divide by its square.
        if (kDir.SqrLength() < 1e-4f) {
            continue;
        }
        // The reference: |o + t d - c|² = r² in double, the smallest root >= 0 (0 inside).
        const double fOx = double(kOrigin.x) - kCenter.x;
        const double fOy = double(kOrigin.y) - kCenter.y;
        const double fOz = double(kOrigin.z) - kCenter.z;
        const double fA = double(kDir.x) * kDir.x + double(kDir.y) * kDir.y + double(kDir.z) * kDir.z;
        // This is half the linear term of the quadratic, so the root below needs neither the 4 nor
        // the 2 of the usual formula.
        const double fB = fOx * kDir.x + fOy * kDir.y + fOz * kDir.z;
        const double fC = fOx * fOx + fOy * fOy + fOz * fOz - double(fRadius) * fRadius;
        std::optional<double> kExpected;
        // An origin inside the sphere or on it counts as a hit at 0. The box test differs here and
        // gives the exit.
        if (fC <= 0.0) {
            kExpected = 0.0;
        } else if (fB < 0.0 && fB * fB - fA * fC >= 0.0) {
            // From outside, the ray can only hit if it heads towards the centre, which is what a
            // negative fB says. Of the two roots this is the nearer one, the entry.
            kExpected = (-fB - std::sqrt(fB * fB - fA * fC)) / fA;
        }
        float fT = 0.0f;
        const bool bHit = WdABVPicking::RaySphere(kOrigin, kDir, kCenter, fRadius, fT);
        // Grazing rays may fall either way in float.
        if (bHit != kExpected.has_value() && std::fabs(fB * fB - fA * fC) < 1e-3 * fA) {
            // Divided by fA, the term compared above is the squared radius minus the squared
            // distance of the line from the centre. The tolerance therefore does not depend on the
            // length of the direction.
            continue;
        }
        ASSERT_EQ(bHit, kExpected.has_value()) << "ray " << iRay;
        if (bHit) {
            ++iHits;
            // The tolerance grows with the parameter, as the float error does.
            EXPECT_NEAR(fT, *kExpected, 1e-3 * (1.0 + *kExpected)) << "ray " << iRay;
        }
    }
    EXPECT_GT(iHits, 400);
}

TEST(WdABVPicking, CapsulesMeetRaysOnTheirSideAndTheirCaps) {
    NiPoint3 akPoints[2];
    float afT[2];
    int iCount = 0;
    const NiPoint3 kStart(0, 0, 0);
    // The capsule's core runs from z = 0 to z = 10. With radius 1 the caps reach down to -1 and up
    // to 11.
    const NiPoint3 kAxis(0, 0, 10);
    // Along the axis through the middle, from below: both cap points.
    ASSERT_TRUE(RayCapsuleIntersect(NiPoint3(0, 0, -5), NiPoint3(0, 0, 1), kStart, kAxis, 1.0f,
                                    akPoints, afT, iCount));
    ASSERT_EQ(iCount, 2);
    EXPECT_EQ(akPoints[0], NiPoint3(0, 0, -1));
    EXPECT_EQ(akPoints[1], NiPoint3(0, 0, 11));
    // From above, against the axis, with a direction of length 2: parameters halve.
    ASSERT_TRUE(RayCapsuleIntersect(NiPoint3(0, 0, 20), NiPoint3(0, 0, -2), kStart, kAxis, 1.0f,
                                    akPoints, afT, iCount));
    ASSERT_EQ(iCount, 2);
    // The top cap at z = 11 is 9 below the origin, and a direction of length 2 covers that in 4.5.
    // The smaller value is taken because the two results need not be in order.
    EXPECT_FLOAT_EQ(std::min(afT[0], afT[1]), 4.5f);
    // Beside the axis, outside the radius: nothing.
    EXPECT_FALSE(RayCapsuleIntersect(NiPoint3(2, 0, -5), NiPoint3(0, 0, 1), kStart, kAxis, 1.0f,
                                     akPoints, afT, iCount));
    // Across the middle: the side.
    ASSERT_TRUE(RayCapsuleIntersect(NiPoint3(-5, 0, 5), NiPoint3(1, 0, 0), kStart, kAxis, 1.0f,
                                    akPoints, afT, iCount));
    ASSERT_EQ(iCount, 2);
    // The side is met at x = -1 and x = 1, which is 5 - 1 = 4 and 5 + 1 = 6 from the origin.
    EXPECT_FLOAT_EQ(afT[0], 4.0f);
    EXPECT_FLOAT_EQ(afT[1], 6.0f);
    // Slanted into the top cap: the side's exit comes first, then the entry on the end
    // sphere.
    ASSERT_TRUE(RayCapsuleIntersect(NiPoint3(-5, 0, 15), NiPoint3(1, 0, -1), kStart, kAxis, 1.0f,
                                    akPoints, afT, iCount));
    ASSERT_EQ(iCount, 2);
    // The side is left at x = 1 with parameter 6, while the cap is entered at about 4.29. Callers
    // that want the nearer point have to compare the two and must not take the first.
    EXPECT_LT(afT[1], afT[0]);
    EXPECT_NEAR(akPoints[0].x, 1.0f, 1e-5f);
    // The offset from the centre of the top cap's sphere. Its length must be the radius, and z
    // must be at least 10, as the cap is only the upper half of that sphere.
    const NiPoint3 kOnCap = akPoints[1] - NiPoint3(0, 0, 10);
    EXPECT_NEAR(kOnCap.Length(), 1.0f, 1e-5f);
    EXPECT_GE(akPoints[1].z, 10.0f);

    // Through the picker: the nearer point, volume kind 2.
    NiNodePtr spObject = new NiNode;
    spObject->Update(0.0f);
    auto* pkData = new NiCollisionData(spObject);
    pkData->SetCollisionMode(NiCollisionData::USE_ABV);
    pkData->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
    pkData->SetLocalBoundingVolume(
        std::make_unique<NiCapsuleBV>(NiPoint3(0, 0, 5), NiPoint3(0, 0, 1), 6.0f, 1.0f));
    WdABVPicking kPicker;
    kPicker.SetTarget(spObject);
    ASSERT_TRUE(kPicker.PickByCollisionData(NiPoint3(0, 0, 20), kPickDown));
    EXPECT_EQ(kPicker.GetResult(0)->m_iVolumeKind, WdABVPicking::VOLUME_CAPSULE);
    // The third argument of the volume, 6, reaches from the centre to the tip with the cap
    // included: the top is at 5 + 6 = 11, and 20 - 11 = 9.
    EXPECT_FLOAT_EQ(kPicker.GetResultDistance(0), 9.0f);
}

} // namespace
