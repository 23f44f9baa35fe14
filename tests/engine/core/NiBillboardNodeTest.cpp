#include "engine/core/NiBillboardNode.h"

#include "tests/engine/core/CullTestSupport.h"
#include "tests/engine/core/NifTestSupport.h"
#include "tests/engine/core/NodeBodies.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class NiBillboardNodeTest : public EngineTest {};

void ExpectNear(const NiPoint3& actual, const NiPoint3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

NiPoint3 BillboardUnit(NiPoint3 v) {
    v.Normalize();
    return v;
}

// A billboard at `origin` with one leaf on its local z axis, turned for `camera`.
NiPointer<NiBillboardNode> Turned(NiBillboardNode::FaceMode mode, const NiPoint3& origin,
                                  const NiCamera& camera) {
    NiPointer<NiBillboardNode> node = new NiBillboardNode;
    node->SetMode(mode);
    node->SetTranslate(origin);
    auto* leaf = new GeometryLeaf;
    leaf->SetTranslate(NiPoint3(0, 0, 1));
    node->AttachChild(leaf);
    node->Update(0.0f);
    node->RotateToCamera(camera);
    return node;
}

TEST_F(NiBillboardNodeTest, RotateAboutUpTurnsOnlyAboutTheLocalYAxis) {
    NiPointer<NiCamera> camera = MakeCamera(NiPoint3(10, 3, 0), NiPoint3::ZERO);
    NiPointer<NiBillboardNode> node =
        Turned(NiBillboardNode::ROTATE_ABOUT_UP, NiPoint3::ZERO, *camera);
    const NiMatrix3& world = node->GetWorldRotate();
    ExpectNear(world.GetCol(1), NiPoint3::UNIT_Y, "up stays");
    ExpectNear(world.GetCol(2), NiPoint3::UNIT_X, "z toward the camera in the x-z plane");
    // The subtree follows at once.
    ExpectNear(node->GetAt(0)->GetWorldTranslate(), NiPoint3(1, 0, 0), "leaf");

    // Under a parent turned about x, the turn is about the parent's y axis.
    NiPointer<NiNode> parent = new NiNode;
    NiMatrix3 tilt;
    tilt.MakeXRotation(0.6f);
    parent->SetRotate(tilt);
    NiBillboardNode* child = new NiBillboardNode;
    parent->AttachChild(child);
    parent->Update(0.0f);
    child->RotateToCamera(*camera);
    ExpectNear(child->GetWorldRotate().GetCol(1), tilt.GetCol(1), "the parent's up");
    const NiPoint3 toward = child->GetWorldRotate().GetCol(2);
    EXPECT_NEAR(toward.Dot(tilt.GetCol(1)), 0.0f, 1e-5f);
    EXPECT_GT(toward.Dot(camera->GetWorldLocation()), 0.0f);
}

TEST_F(NiBillboardNodeTest, DegenerateCamerasLeaveTheRotationAlone) {
    // ROTATE_ABOUT_UP with the camera on the node's y axis.
    NiPointer<NiCamera> above = MakeCamera(NiPoint3(0, 10, 0), NiPoint3::ZERO);
    EXPECT_EQ(Turned(NiBillboardNode::ROTATE_ABOUT_UP, NiPoint3::ZERO, *above)->GetWorldRotate(),
              NiMatrix3::IDENTITY);
    // FACE_CENTER modes with the camera at the node's origin.
    NiPointer<NiCamera> inside = MakeCamera(NiPoint3(5, 5, 5), NiPoint3(6, 5, 5));
    for (auto mode : {NiBillboardNode::ALWAYS_FACE_CENTER, NiBillboardNode::RIGID_FACE_CENTER}) {
        EXPECT_EQ(Turned(mode, NiPoint3(5, 5, 5), *inside)->GetWorldRotate(), NiMatrix3::IDENTITY)
            << mode;
    }
}

TEST_F(NiBillboardNodeTest, FaceCameraModesTakeTheViewAxes) {
    NiPointer<NiCamera> camera = MakeCamera(NiPoint3(10, 5, 3), NiPoint3::ZERO);
    const NiPoint3 back = -camera->GetWorldDirection();

    NiPointer<NiBillboardNode> rigid =
        Turned(NiBillboardNode::RIGID_FACE_CAMERA, NiPoint3::ZERO, *camera);
    ExpectNear(rigid->GetWorldRotate().GetCol(0), camera->GetWorldRightVector(), "rigid x");
    ExpectNear(rigid->GetWorldRotate().GetCol(1), camera->GetWorldUpVector(), "rigid y");
    ExpectNear(rigid->GetWorldRotate().GetCol(2), back, "rigid z");

    // Always facing: z against the view direction, x level, y leaning up.
    NiPointer<NiBillboardNode> level =
        Turned(NiBillboardNode::ALWAYS_FACE_CAMERA, NiPoint3::ZERO, *camera);
    const NiMatrix3& m = level->GetWorldRotate();
    ExpectNear(m.GetCol(2), back, "facing z");
    EXPECT_NEAR(m.GetCol(0).y, 0.0f, 1e-5f);
    EXPECT_GT(m.GetCol(1).y, 0.0f);
    EXPECT_NEAR(m.Determinant(), 1.0f, 1e-4f);

    // Looking straight down, the level axis is undefined: the camera's axes, negated.
    NiPointer<NiCamera> down = MakeCamera(NiPoint3(0, 10, 0), NiPoint3::ZERO);
    NiPointer<NiBillboardNode> flat =
        Turned(NiBillboardNode::ALWAYS_FACE_CAMERA, NiPoint3::ZERO, *down);
    ExpectNear(flat->GetWorldRotate().GetCol(0), -down->GetWorldRightVector(), "flat x");
    ExpectNear(flat->GetWorldRotate().GetCol(1), -down->GetWorldUpVector(), "flat y");
    ExpectNear(flat->GetWorldRotate().GetCol(2), NiPoint3::UNIT_Y, "flat z");
    EXPECT_NEAR(flat->GetWorldRotate().Determinant(), 1.0f, 1e-4f);
}

TEST_F(NiBillboardNodeTest, FaceCenterModesPointAtTheCameraPosition) {
    // The camera looks past the billboard, which sits off its view axis.
    NiPointer<NiCamera> camera = MakeCamera(NiPoint3(0, 0, 0), NiPoint3(10, 0, 0));
    const NiPoint3 origin(8, 0, 6);
    const NiPoint3 toCamera = BillboardUnit(camera->GetWorldLocation() - origin);
    for (auto mode : {NiBillboardNode::ALWAYS_FACE_CENTER, NiBillboardNode::RIGID_FACE_CENTER}) {
        const NiMatrix3 m = Turned(mode, origin, *camera)->GetWorldRotate();
        ExpectNear(m.GetCol(2), toCamera, "z toward the camera");
        EXPECT_NEAR(m.Determinant(), 1.0f, 1e-4f) << mode;
        EXPECT_NEAR(m.GetCol(0).Dot(m.GetCol(1)), 0.0f, 1e-5f) << mode;
    }
    // Straight behind the camera: still a proper rotation facing it.
    const NiPoint3 behind(-5, 0, 0);
    for (auto mode : {NiBillboardNode::ALWAYS_FACE_CENTER, NiBillboardNode::RIGID_FACE_CENTER}) {
        const NiMatrix3 m = Turned(mode, behind, *camera)->GetWorldRotate();
        ExpectNear(m.GetCol(2), NiPoint3::UNIT_X, "z toward the camera");
        EXPECT_NEAR(m.Determinant(), 1.0f, 1e-4f) << mode;
    }
    // Straight ahead of the camera: the camera's own axes.
    const NiMatrix3 ahead =
        Turned(NiBillboardNode::RIGID_FACE_CENTER, NiPoint3(7, 0, 0), *camera)->GetWorldRotate();
    ExpectNear(ahead.GetCol(2), -camera->GetWorldDirection(), "ahead z");
    ExpectNear(ahead.GetCol(1), camera->GetWorldUpVector(), "ahead y");
}

TEST_F(NiBillboardNodeTest, TheBoundHoldsTheSubtreeInAnyOrientation) {
    NiPointer<NiBillboardNode> node = new NiBillboardNode;
    node->SetTranslate(NiPoint3(1, 2, 3));
    node->Update(0.0f);
    EXPECT_EQ(node->GetWorldBound().GetRadius(), 0.0f); // no children: unchanged
    auto* leaf = new GeometryLeaf(1.0f);
    leaf->SetTranslate(NiPoint3(3, 0, 0));
    node->AttachChild(leaf);
    node->Update(0.0f);
    EXPECT_EQ(node->GetWorldBound().GetCenter(), NiPoint3(1, 2, 3));
    EXPECT_NEAR(node->GetWorldBound().GetRadius(), 4.0f, 1e-5f);
    node->UpdateUpPass(); // recomputing gives the same sphere
    EXPECT_NEAR(node->GetWorldBound().GetRadius(), 4.0f, 1e-5f);
}

TEST_F(NiBillboardNodeTest, TurningHandsTheLastUpdateToTheChildren) {
    NiPointer<NiBillboardNode> node = new NiBillboardNode;
    NiNode* child = new NiNode;
    auto* controller = new TestController;
    child->PrependController(controller);
    node->AttachChild(child);
    NiPointer<NiCamera> camera = MakeCamera(NiPoint3(10, 0, 0), NiPoint3::ZERO);
    node->Update(2.5f);
    node->RotateToCamera(*camera);
    EXPECT_EQ(controller->m_kUpdates, (std::vector<float>{2.5f, 2.5f}));
    node->Update(3.0f, /*runControllers=*/false);
    node->RotateToCamera(*camera);
    EXPECT_EQ(controller->m_kUpdates.size(), 2u);

    // A culling pass turns the node before its children are culled.
    NiPointer<NiBillboardNode> culled = new NiBillboardNode;
    auto* leaf = new GeometryLeaf(0.5f);
    leaf->SetTranslate(NiPoint3(0, 0, 2));
    culled->AttachChild(leaf);
    culled->SetTranslate(NiPoint3(20, 0, 0));
    culled->Update(0.0f);
    NiPointer<NiCamera> ahead = MakeCamera(NiPoint3::ZERO, NiPoint3(1, 0, 0));
    EXPECT_EQ(CullLeaves(*ahead, *culled).size(), 1u);
    ExpectNear(leaf->GetWorldTranslate(), NiPoint3(18, 0, 0), "leaf in front of the node");
}

TEST_F(NiBillboardNodeTest, ModesRoundTripAndOldFilesUseTheObjectFlags) {
    NiPointer<NiBillboardNode> node = new NiBillboardNode;
    EXPECT_EQ(node->GetMode(), NiBillboardNode::ROTATE_ABOUT_UP);
    node->SetMode(NiBillboardNode::RIGID_FACE_CENTER);
    node->AttachChild(new NiNode);
    const std::vector<std::uint8_t> bytes = Save({node});
    NiStream loader;
    ASSERT_TRUE(loader.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())));
    auto* loaded = NiDynamicCast<NiBillboardNode>(loader.GetObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->EqualsObject(node));
    EXPECT_EQ(loaded->GetMode(), NiBillboardNode::RIGID_FACE_CENTER);
    NiPointer<NiBillboardNode> clone = static_cast<NiBillboardNode*>(node->Clone());
    EXPECT_TRUE(clone->EqualsObject(node));
    clone->SetMode(NiBillboardNode::ALWAYS_FACE_CAMERA);
    EXPECT_FALSE(clone->EqualsObject(node));
    NiDebugStringArray strings;
    node->GetDebugStrings(strings);
    EXPECT_EQ(strings.back(), "m_eMode = RIGID_FACE_CENTER");

    struct Case {
        std::uint32_t version;
        std::uint16_t stored; // the object flags as the file holds them
        std::uint16_t billboardFlags;
    };
    const Case cases[] = {
        // From 5.0.0.19 the flag word is kept as stored: the high byte is the mode.
        {NiStream::GetVersion(10, 0, 1, 0), 0x0300, 0x03},
        // 4.2.0.2: bits 8 up move up one (0x8804), then the word shifts down by 3 with
        // bit 0 kept (0x1100); bits 13-15, which files this old move up once more, are
        // clear after that shift.
        {NiStream::GetVersion(4, 2, 0, 2), 0x4404, 0x11},
    };
    for (const Case& c : cases) {
        NifBytes body;
        NodeBody(body, c.version, "Old", c.stored);
        VersionedStream stream(c.version);
        ASSERT_TRUE(
            stream.LoadBody(BuildFileBody(c.version, {{"NiBillboardNode", body.Bytes()}}, {0})))
            << stream.GetLastErrorMessage();
        auto* old = NiDynamicCast<NiBillboardNode>(stream.GetObjectAt(0));
        ASSERT_NE(old, nullptr);
        EXPECT_EQ(old->GetBillboardFlags(), c.billboardFlags) << std::hex << c.version;
    }
}

} // namespace
