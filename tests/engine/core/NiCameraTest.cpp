/*
 * Covers the camera from its frustum to its users: projection of world points, rays back from the
 * viewport, aiming, file forms, culling and the renderer. Much of it leans on the axes of an
 * unrotated camera, which looks along +x with +y up and +z to the right. With the default frustum
 * of half-width 0.5 at near distance 1, the visible half-width at a given distance is half that
 * distance, and most expected numbers follow from this. Changes to the camera's position or
 * frustum are followed by Update before rays or matrices are read.
 */
#include "engine/core/NiCamera.h"
#include "engine/core/NiCullingProcess.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiVisibleArray.h"

#include "engine/core/NiSceneHelpers.h"

#include "tests/engine/core/NifTestSupport.h"
#include "tests/engine/core/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class NiCameraTest : public EngineTest {};

TEST_F(NiCameraTest, TheNearPlaneIsRaisedByTheLimits) {
    NiPointer<NiCamera> camera = new NiCamera;
    // The near plane may not fall below far / 10000 or below 0.1, whichever is larger. Far 100000
    // gives 10; far 500 gives 0.05, so the floor of 0.1 takes over; a near of 3 passes both limits
    // unchanged.
    camera->SetViewFrustum(NiFrustum(-1, 1, 1, -1, 1.0f, 100000.0f));
    EXPECT_FLOAT_EQ(camera->GetViewFrustum().m_fNear, 10.0f);
    camera->SetViewFrustum(NiFrustum(-1, 1, 1, -1, 0.01f, 500.0f));
    EXPECT_FLOAT_EQ(camera->GetViewFrustum().m_fNear, 0.1f);
    camera->SetViewFrustum(NiFrustum(-1, 1, 1, -1, 3.0f, 500.0f));
    EXPECT_FLOAT_EQ(camera->GetViewFrustum().m_fNear, 3.0f);
}

TEST_F(NiCameraTest, ANewCameraProjectsThePointAheadToTheViewportCentre) {
    NiPointer<NiCamera> camera = new NiCamera;
    EXPECT_EQ(camera->GetViewFrustum(), NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 2.0f));
    float x = -1.0f;
    float y = -1.0f;
    // The view direction is column 0 of the identity rotation: +x.
    ASSERT_TRUE(camera->WorldToScreen(NiPoint3(1.5f, 0.0f, 0.0f), x, y));
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FLOAT_EQ(y, 0.5f);
    const auto& m = camera->GetWorldToCameraMatrix();
    // The matrix is indexed [row][column] and multiplies a column vector. With y and z zero, only
    // columns 0 and 3 count, and row 3 yields the distance along the view direction.
    const float w = m[3][0] * 1.5f + m[3][3];
    EXPECT_FLOAT_EQ(w, 1.5f);
    // Depth runs 0 at near to 1 at far.
    EXPECT_NEAR((m[2][0] * 1.0f + m[2][3]) / 1.0f, 0.0f, 1e-6f);
    EXPECT_NEAR((m[2][0] * 2.0f + m[2][3]) / 2.0f, 1.0f, 1e-6f);
}

TEST_F(NiCameraTest, WorldToScreenRejectsPointsBehindAndOutsideButKeepsEdges) {
    NiPointer<NiCamera> camera = new NiCamera;
    float x = 0, y = 0;
    EXPECT_FALSE(camera->WorldToScreen(NiPoint3(-1.0f, 0.0f, 0.0f), x, y));
    // Just in front of the camera, but the distance to divide by is too near zero, so the point is
    // refused like one behind.
    EXPECT_FALSE(camera->WorldToScreen(NiPoint3(0.000001f, 0.0f, 0.0f), x, y));
    // Right is column 2 (+z); at distance 2 the edge lies at z = 1 (cx = 1).
    EXPECT_TRUE(camera->WorldToScreen(NiPoint3(2.0f, 0.0f, 1.0f), x, y));
    EXPECT_FLOAT_EQ(x, 1.0f);
    // At distance 2 the half-width is 1, so z = 1.01 lies just past the edge that was still
    // accepted above.
    EXPECT_FALSE(camera->WorldToScreen(NiPoint3(2.0f, 0.0f, 1.01f), x, y));
}

TEST_F(NiCameraTest, OrthographicFrustaMapTheirEdgesToClipEdges) {
    NiPointer<NiCamera> camera = new NiCamera;
    camera->SetViewFrustum(NiFrustum(0.5f, 800.5f, 600.5f, 0.5f, 1.0f, 100.0f, true));
    camera->Update(0.0f);
    const auto& m = camera->GetWorldToCameraMatrix();
    // Right is +z, hence column 2. For edges 0.5 and 800.5 the mapping is (2 * right - 801) / 800,
    // which gives -800 / 800 = -1 and 800 / 800 = 1.
    auto clipX = [&](float right) { return m[0][2] * right + m[0][3]; };
    EXPECT_FLOAT_EQ(clipX(0.5f), -1.0f);
    EXPECT_FLOAT_EQ(clipX(800.5f), 1.0f);
    // The divisor stays 1 in an orthographic view, so size does not change with distance.
    EXPECT_FLOAT_EQ(m[3][3], 1.0f);
}

TEST_F(NiCameraTest, RaysThroughTheViewportCentreFollowTheViewDirection) {
    NiPointer<NiCamera> camera = new NiCamera;
    camera->SetTranslate(NiPoint3(1.0f, 2.0f, 3.0f));
    camera->Update(0.0f);
    NiPoint3 origin, direction;
    ASSERT_TRUE(camera->TargetPointToRay(0.5f, 0.5f, origin, direction));
    EXPECT_EQ(origin, NiPoint3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(direction, NiPoint3(1.0f, 0.0f, 0.0f));
    EXPECT_FALSE(camera->TargetPointToRay(1.5f, 0.5f, origin, direction));

    // Orthographic rays are parallel: the target point moves the origin sideways and leaves the
    // direction alone, the reverse of the perspective case above.
    camera->SetViewFrustum(NiFrustum(-2, 2, 2, -2, 1, 10, true));
    camera->Update(0.0f);
    ASSERT_TRUE(camera->TargetPointToRay(1.0f, 0.5f, origin, direction)); // right edge
    EXPECT_EQ(direction, NiPoint3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(origin, NiPoint3(1.0f, 2.0f, 5.0f)); // moved 2 along the right axis (+z)
}

TEST_F(NiCameraTest, LookAtTurnsTowardsTheTargetOrRefuses) {
    NiPointer<NiNode> parent = new NiNode;
    NiCamera* camera = new NiCamera;
    parent->AttachChild(camera);
    // The parent is turned so that a world-space aim must be converted into the camera's local
    // rotation. Without that conversion the view direction would be off by 0.7 radians.
    NiMatrix3 turn;
    turn.MakeZRotation(0.7f);
    parent->SetRotate(turn);
    parent->Update(0.0f);
    ASSERT_TRUE(camera->LookAt(NiPoint3(0.0f, 10.0f, 0.0f), NiPoint3(0.0f, 0.0f, 1.0f)));
    const NiPoint3 direction = camera->GetWorldDirection();
    EXPECT_NEAR(direction.x, 0.0f, 1e-5f);
    EXPECT_NEAR(direction.y, 1.0f, 1e-5f);
    EXPECT_NEAR(camera->GetWorldUpVector().z, 1.0f, 1e-5f);

    // LookAt refuses when the up vector runs along the view direction, or when the target is the
    // camera's own position, as neither fixes a rotation. A refusal must leave the old rotation in
    // place.
    const NiMatrix3 before = camera->GetRotate();
    EXPECT_FALSE(camera->LookAt(NiPoint3(0.0f, 20.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f)));
    EXPECT_FALSE(camera->LookAt(camera->GetWorldTranslate(), NiPoint3(0.0f, 0.0f, 1.0f)));
    EXPECT_EQ(camera->GetRotate(), before);
}

TEST_F(NiCameraTest, StreamsAsTheVersionSays) {
    NiPointer<NiCamera> camera = new NiCamera;
    camera->SetViewFrustum(NiFrustum(-0.3f, 0.3f, 0.2f, -0.2f, 1.0f, 500.0f, true));
    camera->SetLODAdjust(2.0f);
    const std::vector<std::uint8_t> bytes = Save({camera});
    NiStream loader;
    ASSERT_TRUE(loader.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())));
    auto* loaded = NiDynamicCast<NiCamera>(loader.GetObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->EqualsObject(camera));
    EXPECT_TRUE(loaded->GetViewFrustum().m_bOrtho);
    EXPECT_EQ(Save({loaded}), bytes);

    // 10.0.1.8: three link lists, no orthographic byte before 10.0.1.5 (here present).
    NifBytes old;
    old.U32(1).ClassTable({"NiCamera"}, {0}).Groups({});
    old.U32(0).NamedBody("Cam").U16(0x10);
    // Translation, identity rotation and scale: 3 + 9 + 1 values.
    for (float v : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 1.f}) {
        old.F32(v);
    }
    old.U32(0).Link(NiStream::NULL_LINKID); // properties, collision
    old.U16(0);                             // reserved
    // The frustum as left, right, top, bottom, near and far. The zero byte after it is the
    // orthographic flag, followed by the four viewport edges and the LOD adjustment.
    for (float v : {-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 2.0f}) {
        old.F32(v);
    }
    old.U8(0);
    for (float v : {0.f, 1.f, 1.f, 0.f, 1.f}) {
        old.F32(v);
    }
    old.Link(NiStream::NULL_LINKID).U32(0).U32(0).U32(0); // scene link and three lists
    old.TopObjects({0});
    VersionedStream stream(NiStream::GetVersion(10, 0, 1, 8));
    ASSERT_TRUE(stream.LoadBody(old.Bytes())) << stream.GetLastErrorMessage();
    EXPECT_FALSE(static_cast<NiCamera*>(stream.GetObjectAt(0))->GetViewFrustum().m_bOrtho);
}

TEST_F(NiCameraTest, ACullingPassUsesTheCameraFrustum) {
    // Counts how often culling reaches it. The small bound follows the leaf's own world position,
    // so visibility depends on where the leaf is placed.
    struct Leaf : NiAVObject {
        void ComputeWorldBound() override { m_kWorldBound.SetCenterAndRadius(m_kWorld.m_kTranslate, 0.1f); }
        void OnVisible(NiCullingProcess&) override { ++m_iSeen; }
        int m_iSeen = 0;
    };
    NiPointer<NiNode> scene = new NiNode;
    auto* ahead = new Leaf;
    auto* behind = new Leaf;
    // The default frustum spans distances 1 to 2 along +x, so this leaf is inside and the other is
    // behind the camera.
    ahead->SetTranslate(NiPoint3(1.5f, 0.0f, 0.0f));
    behind->SetTranslate(NiPoint3(-1.5f, 0.0f, 0.0f));
    scene->AttachChild(ahead);
    scene->AttachChild(behind);
    scene->Update(0.0f);
    NiPointer<NiCamera> camera = new NiCamera;
    NiVisibleArray visible;
    NiCullingProcess culler(nullptr);
    culler.Process(camera, scene, &visible);
    EXPECT_EQ(ahead->m_iSeen, 1);
    EXPECT_EQ(behind->m_iSeen, 0);
    // The camera and the visible array belong to the caller and may be gone after the pass, so the
    // culler must not hold on to them. SetFrustum then reports failure.
    EXPECT_EQ(culler.GetCamera(), nullptr);
    EXPECT_EQ(culler.GetVisibleSet(), nullptr); // the pass's array was not kept
    EXPECT_FALSE(culler.SetFrustum(NiFrustum()));
}

TEST_F(NiCameraTest, ScreenPixelsBecomeRaysThroughTheRenderer) {
    NiPointer<NiCamera> camera = new NiCamera;
    NiPoint3 origin, direction;
    EXPECT_FALSE(camera->ScreenPointToRay(400, 300, origin, direction)); // no renderer
    // The same call starts to work once a renderer exists and its current group supplies the 800 x
    // 600 size needed to turn pixels into viewport fractions.
    NiPointer<RecordingRenderer> renderer = new RecordingRenderer;
    renderer->m_spCurrentGroup = NiRenderTargetGroup::Create(1, renderer);
    renderer->m_spCurrentGroup->AttachBuffer(Ni2DBuffer::Create(800, 600), 0);
    ASSERT_TRUE(camera->ScreenPointToRay(400, 300, origin, direction));
    EXPECT_EQ(direction, NiPoint3(1.0f, 0.0f, 0.0f));
    ASSERT_TRUE(camera->ScreenPointToRay(800, 300, origin, direction)); // right edge
    // The right edge is 0.5 sideways at distance 1, so the direction is (1, 0, 0.5) divided by its
    // length, sqrt(1.25).
    EXPECT_NEAR(direction.z, 0.5f / std::sqrt(1.25f), 1e-6f);

    // The renderer takes the camera's data inside a frame with a group in use.
    ASSERT_TRUE(renderer->BeginFrame());
    ASSERT_TRUE(renderer->BeginUsingRenderTargetGroup(renderer->m_spCurrentGroup, 0));
    camera->SetTranslate(NiPoint3(0.0f, 5.0f, 0.0f));
    camera->Update(0.0f);
    EXPECT_TRUE(renderer->SetViewCamera(camera));
    EXPECT_EQ(renderer->m_kCameraLocation, NiPoint3(0.0f, 5.0f, 0.0f));
    EXPECT_FALSE(renderer->SetViewCamera(nullptr));
    renderer->EndUsingRenderTargetGroup();
    renderer->EndFrame();
    renderer->m_spCurrentGroup = nullptr;
}

TEST_F(NiCameraTest, SceneHelpersFindCamerasAndProjectWithDepth) {
    NiPointer<NiNode> root = new NiNode;
    NiNode* first = new NiNode;
    root->AttachChild(first);
    auto* camera = new NiCamera;
    auto* later = new NiCamera;
    // This branch holds a node but no camera, so the search has to come back out of it and go on
    // to the siblings. Of the two cameras there, the earlier child wins.
    first->AttachChild(new NiNode);
    root->AttachChild(camera);
    root->AttachChild(later);
    NiAVObject* found = nullptr;
    ASSERT_TRUE(FindFirstCamera(root, found));
    EXPECT_EQ(found, camera);
    EXPECT_FALSE(FindFirstCamera(first, found));
    EXPECT_FALSE(FindFirstCamera(nullptr, found));

    // Near plane at 1, far at 2: depth 1 at near, 10000 at far, pixel y grows downward.
    root->Update(0.0f);
    NiPoint3 screen;
    ASSERT_TRUE(ProjectToScreen(camera, 800, 600, NiPoint3(1.0f, 0.0f, 0.0f), screen));
    EXPECT_FLOAT_EQ(screen.x, 400.0f);
    EXPECT_FLOAT_EQ(screen.y, 300.0f);
    EXPECT_NEAR(screen.z, 1.0f, 1e-3f);
    ASSERT_TRUE(ProjectToScreen(camera, 800, 600, NiPoint3(2.0f, 0.0f, 0.0f), screen));
    EXPECT_NEAR(screen.z, 10000.0f, 0.5f);
    // At distance 2 the half-height is 1, so y = 0.5 is halfway from the centre to the top: 300 -
    // 150 = 150.
    ASSERT_TRUE(ProjectToScreen(camera, 800, 600, NiPoint3(2.0f, 0.5f, 0.0f), screen));
    EXPECT_FLOAT_EQ(screen.y, 150.0f); // up is +y in the world, up the screen
    EXPECT_FALSE(ProjectToScreen(nullptr, 800, 600, NiPoint3(1.0f, 0.0f, 0.0f), screen));
    EXPECT_FALSE(ProjectToScreen(camera, 800, 600, NiPoint3(-1.0f, 0.0f, 0.0f), screen));
}

} // namespace
