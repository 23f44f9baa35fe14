/*
 * Checks how a portal cuts the camera's view down to its outline before the object behind it is
 * culled, and how portals load, save and clone. A probe stands in for that object and records each
 * frustum it is culled with, so the tests read the narrowed view from the probe and not from the
 * portal. Objects must be updated before culling, since the culler works with world positions. The
 * culling process is shared along the walk, so a portal has to put its frustum back when it is
 * done. The file tests build blocks by hand to reach old layouts and damaged data.
 */
#include "engine/core/NiPortal.h"

#include "tests/engine/core/CullTestSupport.h"
#include "tests/engine/core/NodeBodies.h"
#include "tests/engine/core/PortalTestSupport.h"

#include <gtest/gtest.h>

namespace {

class NiPortalTest : public PortalTest {};

// One pass of a portal (with a probe behind it) through `camera`: the frustum the probe
// saw, if it was culled at all.
bool FrustumThrough(const NiCamera& camera, const std::vector<NiPoint3>& outline, NiFrustum& seen) {
    // The portal does not keep its adjoiner alive, so the probe needs an owner of its own for the
    // length of the pass.
    NiPointer<FrustumProbe> probe = new FrustumProbe;
    probe->Update(0.0f);
    NiPointer<NiPortal> portal = MakePortal(outline, probe);
    portal->Update(0.0f);
    NiVisibleArray visible;
    NiCullingProcess culler(&visible);
    culler.Process(&camera, portal, nullptr);
    // The traversal mark has to be cleared again even when nothing was seen; a mark left set would
    // outlive the pass.
    EXPECT_FALSE(portal->GetInTraversal());
    // An empty list means the portal let nothing through. The output frustum is then left as the
    // caller had it.
    if (probe->m_kSeen.empty()) {
        return false;
    }
    seen = probe->m_kSeen.front();
    return true;
}

TEST_F(NiPortalTest, TheFrustumNarrowsToTheOutlineOnScreen) {
    // The camera at the origin looks along +x through a window of +-0.5.
    NiPointer<NiCamera> camera = MakeCamera(NiPoint3::ZERO, NiPoint3(1, 0, 0));
    struct Case {
        const char* what;
        std::vector<NiPoint3> outline;
        bool seen;
        float left, right, bottom, top;
    };
    // Sides are offsets divided by distance. A half size of 1 at distance 5 gives 0.2. Moved up by
    // 2, the square spans 1/5 to 3/5 and is cut at the window's 0.5; moved up by 4 it starts at
    // 3/5 and is out of view. The z axis runs across the screen, so the far edge of the wall at
    // (6, z = -1) becomes the right side, -1/6.
    const Case cases[] = {
        {"facing square", SquareAtX(5, 1), true, -0.2f, 0.2f, -0.2f, 0.2f},
        {"seen from behind", SquareAtX(5, 1, false), false, 0, 0, 0, 0},
        {"partly above the view", SquareAtX(5, 1, true, 2), true, -0.2f, 0.2f, 0.2f, 0.5f},
        {"wholly above the view", SquareAtX(5, 1, true, 4), false, 0, 0, 0, 0},
        {"fewer than three vertices", {NiPoint3(5, -1, 0), NiPoint3(5, 1, 0)}, false, 0, 0, 0, 0},
        // A wall at z = -1 from behind the camera (x = -2) to x = 6: where its edges cross
        // the camera plane they project far out, so only the far edge narrows the view.
        {"straddling the camera plane",
         {NiPoint3(-2, -1, -1), NiPoint3(6, -1, -1), NiPoint3(6, 1, -1), NiPoint3(-2, 1, -1)},
         true,
         -0.5f,
         -1.0f / 6.0f,
         -0.5f,
         0.5f},
    };
    for (const Case& c : cases) {
        NiFrustum seen;
        ASSERT_EQ(FrustumThrough(*camera, c.outline, seen), c.seen) << c.what;
        // A hidden portal leaves no frustum to compare, and the zeros in its row are mere fillers.
        if (!c.seen) {
            continue;
        }
        EXPECT_NEAR(seen.m_fLeft, c.left, 1e-5f) << c.what;
        EXPECT_NEAR(seen.m_fRight, c.right, 1e-5f) << c.what;
        EXPECT_NEAR(seen.m_fBottom, c.bottom, 1e-5f) << c.what;
        EXPECT_NEAR(seen.m_fTop, c.top, 1e-5f) << c.what;
        // Narrowing moves the four sides alone; the near and far distances stay those of the
        // camera.
        EXPECT_EQ(seen.m_fNear, camera->GetViewFrustum().m_fNear) << c.what;
        EXPECT_EQ(seen.m_fFar, camera->GetViewFrustum().m_fFar) << c.what;
    }
}

TEST_F(NiPortalTest, OrthographicViewsClipInWorldUnits) {
    NiPointer<NiCamera> camera = MakeCamera(NiPoint3::ZERO, NiPoint3(1, 0, 0), 4.0f, 100.0f, true);
    NiFrustum seen;
    // Nothing is divided by the distance of 50 here: centre -1 across and 2 up with a half size of
    // 1 give -2 to 0 and 1 to 3 directly.
    ASSERT_TRUE(FrustumThrough(*camera, SquareAtX(50, 1, true, 2, -1), seen));
    EXPECT_TRUE(seen.m_bOrtho);
    EXPECT_NEAR(seen.m_fLeft, -2.0f, 1e-5f);
    EXPECT_NEAR(seen.m_fRight, 0.0f, 1e-5f);
    EXPECT_NEAR(seen.m_fBottom, 1.0f, 1e-5f);
    EXPECT_NEAR(seen.m_fTop, 3.0f, 1e-5f);
}

TEST_F(NiPortalTest, TheFrustumIsRestoredAndInactivePortalsAreClosed) {
    NiPointer<NiCamera> camera = MakeCamera(NiPoint3::ZERO, NiPoint3(1, 0, 0));
    NiPointer<NiNode> scene = new NiNode;
    auto* probe = new FrustumProbe;
    // Attached behind the portal, so it is culled after it and shows whether the full view came
    // back.
    auto* after = new FrustumProbe;
    NiPortal* portal = MakePortal(SquareAtX(5, 1), probe);
    scene->AttachChild(portal);
    scene->AttachChild(after);
    NiPointer<NiNode> holder = new NiNode; // keeps the probe, which the portal does not
    holder->AttachChild(probe);
    scene->Update(0.0f);
    holder->Update(0.0f);
    CullLeaves(*camera, *scene);
    ASSERT_EQ(probe->m_kSeen.size(), 1u);
    ASSERT_EQ(after->m_kSeen.size(), 1u);
    EXPECT_EQ(after->m_kSeen[0], camera->GetViewFrustum()); // the portal's view was undone

    // In the second pass the probe's count stays at 1 while the other one goes to 2, which proves
    // that the pass did run and that the closed portal alone stopped the probe.
    portal->SetActive(false);
    CullLeaves(*camera, *scene);
    EXPECT_EQ(probe->m_kSeen.size(), 1u);
    EXPECT_EQ(after->m_kSeen.size(), 2u);
}

TEST_F(NiPortalTest, WorldVerticesAndBoundsFollowTheTransform) {
    // The corners lie 1 away from the centre on two axes, so the radius is the square root of 2.
    NiPointer<NiPortal> portal = MakePortal(SquareAtX(0, 1), nullptr);
    EXPECT_NEAR(portal->GetModelBound().GetRadius(), 1.41421f, 1e-4f);
    portal->SetTranslate(NiPoint3(10, 0, 0));
    portal->SetScale(2.0f);
    portal->Update(0.0f);
    // Vertex 2 is (0, 1, 1): scaled by 2 and then moved by 10 along x it is (10, 2, 2). The
    // bound's radius doubles with the scale, and its centre moves with the portal.
    EXPECT_EQ(portal->GetWorldVertices()[2], NiPoint3(10, 2, 2));
    EXPECT_NEAR(portal->GetWorldBound().GetRadius(), 2.82843f, 1e-4f);
    EXPECT_EQ(portal->GetWorldBound().GetCenter(), NiPoint3(10, 0, 0));

    NiMatrix3 turn;
    turn.MakeZRotation(1.5707963f);
    // Unlike the setters above, this rewrites the model vertices themselves. A turn about z leaves
    // z alone, so 1 becomes 1 + 5 = 6 and the bound's centre follows from 0 to 5.
    portal->ApplyTransform(turn, NiPoint3(0, 0, 5), false);
    EXPECT_NEAR(portal->GetVertices()[2].z, 6.0f, 1e-5f);
    EXPECT_NEAR(portal->GetModelBound().GetCenter().z, 5.0f, 1e-5f);
    // One vertex over the maximum is refused by the return value.
    EXPECT_FALSE(portal->SetVertices(std::vector<NiPoint3>(NiPortal::MAX_VERTICES + 1)));
}

TEST_F(NiPortalTest, PortalsRoundTripWithTheirAdjoiner) {
    NiPointer<NiNode> root = new NiNode;
    NiRoom* room = MakeBoxRoom(0, 10);
    NiPortal* portal = MakePortal(SquareAtX(0, 2), room);
    // The helper makes active portals, so an inactive one shows that the flag is really read back.
    portal->SetActive(false);
    root->AttachChild(room);
    root->AttachChild(portal);
    const std::vector<std::uint8_t> bytes = Save({root});
    NiStream loader;
    ASSERT_TRUE(loader.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())));
    auto* loaded = static_cast<NiNode*>(loader.GetObjectAt(0));
    EXPECT_TRUE(loaded->EqualsObject(root));
    auto* loadedPortal = NiDynamicCast<NiPortal>(loaded->GetAt(1));
    ASSERT_NE(loadedPortal, nullptr);
    // The link must lead to the room loaded from the same file, not to the one that was saved.
    EXPECT_EQ(loadedPortal->GetAdjoiner(), loaded->GetAt(0));
    EXPECT_FALSE(loadedPortal->GetActive());
    EXPECT_EQ(loadedPortal->GetVertices(), portal->GetVertices());
    EXPECT_EQ(Save({loaded}), bytes);

    // A clone looks into the clone of its adjoiner.
    NiPointer<NiNode> clone = static_cast<NiNode*>(root->Clone());
    EXPECT_EQ(static_cast<NiPortal*>(clone->GetAt(1))->GetAdjoiner(), clone->GetAt(0));

    // Saved alone, the portal's adjoiner is not written.
    NiPointer<NiPortal> lone = MakePortal(SquareAtX(0, 2), room);
    const std::vector<std::uint8_t> loneBytes = Save({lone});
    NiStream loneLoader;
    ASSERT_TRUE(
        loneLoader.LoadFromMemory(loneBytes.data(), static_cast<unsigned int>(loneBytes.size())));
    // A link to an object outside the saved set loads as null; the room is not pulled into the
    // file.
    EXPECT_EQ(static_cast<NiPortal*>(loneLoader.GetObjectAt(0))->GetAdjoiner(), nullptr);
}

// Builds a portal block in file order: the scene object's fields, the portal flags where the
// version has them, the vertices and the adjoiner link. The count is passed separately from the
// coordinates so that it can disagree with them.
NifBytes PortalBody(std::uint32_t version, std::uint16_t objectFlags, std::uint16_t vertexCount,
                    const std::vector<float>& coordinates, std::uint32_t adjoiner) {
    NifBytes body;
    AVObjectBody(body, version, "Portal", objectFlags);
    if (version >= NiStream::GetVersion(10, 0, 1, 2)) {
        body.U16(0x0003); // active, and a traversal bit that no file should keep
    }
    body.U16(0).U16(vertexCount);
    for (float v : coordinates) {
        body.F32(v);
    }
    body.Link(adjoiner);
    return body;
}

TEST_F(NiPortalTest, OldAndDamagedPortalBlocks) {
    // Nine numbers, three to a vertex.
    const std::vector<float> triangle = {0, 0, 0, 0, 1, 0, 0, 0, 1};
    // Before 10.0.1.2 the portal flags are bits 6-13 of the object flags.
    for (std::uint16_t objectFlags : {0x0040, 0x0000, 0x00C0}) {
        const std::uint32_t version = NiStream::GetVersion(10, 0, 1, 0);
        VersionedStream stream(version);
        ASSERT_TRUE(stream.LoadBody(BuildFileBody(
            version,
            {{"NiPortal",
              PortalBody(version, objectFlags, 3, triangle, NiStream::NULL_LINKID).Bytes()}},
            {0})))
            << stream.GetLastErrorMessage();
        auto* portal = static_cast<NiPortal*>(stream.GetObjectAt(0));
        // Bit 6 is the active flag and bit 7 the traversal mark. 0x00C0 sets both, and the loaded
        // portal must be active but not in traversal.
        EXPECT_EQ(portal->GetActive(), (objectFlags & 0x40) != 0) << objectFlags;
        EXPECT_FALSE(portal->GetInTraversal()) << objectFlags;
        EXPECT_EQ(portal->GetVertices().size(), 3u);
    }
    // From here on the flags have a word of their own, so object flags of 0 do not make the portal
    // inactive.
    const std::uint32_t version = NiStream::GetVersion(20, 0, 0, 4);
    VersionedStream current(version);
    ASSERT_TRUE(current.LoadBody(BuildFileBody(
        version, {{"NiPortal", PortalBody(version, 0, 3, triangle, NiStream::NULL_LINKID).Bytes()}},
        {0})));
    EXPECT_FALSE(static_cast<NiPortal*>(current.GetObjectAt(0))->GetInTraversal());

    // More vertices than the data holds.
    VersionedStream lying(version);
    // 65535 vertices would need 786,420 bytes, and 36 are there. The load has to fail and not read
    // past the end.
    EXPECT_FALSE(lying.LoadBody(BuildFileBody(
        version,
        {{"NiPortal", PortalBody(version, 0, 0xFFFF, triangle, NiStream::NULL_LINKID).Bytes()}},
        {0})));
    // An adjoiner that is not a scene object.
    NifBytes extra;
    extra.Str("");
    VersionedStream wrong(version);
    // Link 1 is the second block in the file. It exists, so it is the type of its object that has
    // to fail the load.
    EXPECT_FALSE(
        wrong.LoadBody(BuildFileBody(version,
                                     {{"NiPortal", PortalBody(version, 0, 3, triangle, 1).Bytes()},
                                      {"NiExtraData", extra.Bytes()}},
                                     {0})));
}

} // namespace
