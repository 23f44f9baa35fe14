#include "engine/core/NiBSPNode.h"

#include "tests/engine/core/CullTestSupport.h"
#include "tests/engine/core/NifTestSupport.h"

#include <gtest/gtest.h>

namespace {

class NiBSPNodeTest : public EngineTest {
protected:
    // A BSP node split by the plane x = 10 (normal +x): leaf 0 beyond it, leaf 1 before.
    void SetUp() override {
        EngineTest::SetUp();
        m_spNode = new NiBSPNode;
        m_spNode->SetModelPlane(NiPlane(NiPoint3::UNIT_X, 10.0f));
        m_pkPositive = new GeometryLeaf;
        m_pkPositive->SetTranslate(NiPoint3(15, 0, 0));
        m_pkNegative = new GeometryLeaf;
        m_pkNegative->SetTranslate(NiPoint3(5, 0, 0));
        m_spNode->AttachChild(m_pkPositive);
        m_spNode->AttachChild(m_pkNegative);
        m_spNode->Update(0.0f);
    }
    void TearDown() override {
        m_spNode = nullptr;
        EngineTest::TearDown();
    }

    NiPointer<NiBSPNode> m_spNode;
    GeometryLeaf* m_pkPositive = nullptr;
    GeometryLeaf* m_pkNegative = nullptr;
};

TEST_F(NiBSPNodeTest, TheCameraSideIsCulledFirst) {
    struct Case {
        NiPoint3 position;
        NiPoint3 target;
        bool negativeFirst;
    };
    const Case cases[] = {
        {NiPoint3(0, 0, 0), NiPoint3(10, 0, 0), true},     // before the plane, looking across
        {NiPoint3(30, 0, 0), NiPoint3(10, 0, 0), false},   // beyond it, looking back
        {NiPoint3(10, 0, -40), NiPoint3(9, 0, 0), true},   // on it, looking to the negative side
        {NiPoint3(10, 0, -40), NiPoint3(11, 0, 0), false}, // on it, looking to the positive side
        {NiPoint3(10, 0, -40), NiPoint3(10, 0, 0), false}, // along it: positive first
    };
    for (const Case& c : cases) {
        NiPointer<NiCamera> camera = MakeCamera(c.position, c.target, 1.0f);
        const std::vector<const GeometryLeaf*> seen = CullLeaves(*camera, *m_spNode);
        ASSERT_EQ(seen.size(), 2u) << c.position.x << "," << c.position.z;
        EXPECT_EQ(seen[0], c.negativeFirst ? m_pkNegative : m_pkPositive)
            << c.position.x << "," << c.position.z;
    }
}

TEST_F(NiBSPNodeTest, TheWorldPlaneFollowsTheNode) {
    NiPointer<NiNode> parent = new NiNode;
    parent->AttachChild(m_spNode);
    NiMatrix3 turn;
    turn.MakeZRotation(1.5707963f); // x -> -y
    parent->SetRotate(turn);
    parent->SetTranslate(NiPoint3(0, 0, 3));
    parent->SetScale(2.0f);
    parent->Update(0.0f);
    const NiPlane& world = m_spNode->GetWorldPlane();
    // The model point (10, 0, 0) lies on the plane; so must its world image.
    const NiPoint3 onPlane = m_spNode->GetWorldTransform() * NiPoint3(10, 0, 0);
    EXPECT_NEAR(world.Distance(onPlane), 0.0f, 1e-4f);
    EXPECT_NEAR(world.GetNormal().y, -1.0f, 1e-5f);
    EXPECT_GT(world.Distance(m_pkPositive->GetWorldTranslate()), 0.0f);
    EXPECT_LT(world.Distance(m_pkNegative->GetWorldTranslate()), 0.0f);
}

TEST_F(NiBSPNodeTest, ApplyTransformCarriesThePlaneWithTheChildren) {
    NiMatrix3 turn;
    turn.MakeYRotation(0.4f);
    const NiPoint3 shift(1, 2, 3);
    m_spNode->ApplyTransform(turn, shift, false);
    const NiPlane& plane = m_spNode->GetModelPlane();
    // Points of the old plane, moved, lie on the new one.
    for (const NiPoint3& p : {NiPoint3(10, 0, 0), NiPoint3(10, 4, -2), NiPoint3(10, -3, 7)}) {
        EXPECT_NEAR(plane.Distance(turn * p + shift), 0.0f, 1e-4f);
    }
    // Applied below the node's own transform, the change is first expressed in its frame.
    m_spNode->SetTranslate(NiPoint3(0, 5, 0));
    m_spNode->SetModelPlane(NiPlane(NiPoint3::UNIT_X, 10.0f));
    m_spNode->ApplyTransform(turn, shift, true);
    // In the parent's frame the plane point (10, 5, 0) moves to turn x (10, 5, 0) + shift;
    // in the node's frame that is the same point less the node's translation.
    const NiPoint3 moved = turn * NiPoint3(10, 5, 0) + shift - NiPoint3(0, 5, 0);
    EXPECT_NEAR(m_spNode->GetModelPlane().Distance(moved), 0.0f, 1e-4f);
}

TEST_F(NiBSPNodeTest, PlanesRoundTripAndCompare) {
    NiPointer<NiBSPNode> node = new NiBSPNode;
    node->SetModelPlane(NiPlane(NiPoint3(0, 1, 0), -2.5f));
    node->AttachChild(new NiNode);
    node->AttachChild(new NiNode);
    const std::vector<std::uint8_t> bytes = Save({node});
    NiStream loader;
    ASSERT_TRUE(loader.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())));
    auto* loaded = NiDynamicCast<NiBSPNode>(loader.GetObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetModelPlane(), node->GetModelPlane());
    EXPECT_TRUE(loaded->EqualsObject(node));
    NiPointer<NiBSPNode> clone = static_cast<NiBSPNode*>(node->Clone());
    EXPECT_TRUE(clone->EqualsObject(node));
    clone->SetModelPlane(NiPlane(NiPoint3(0, 1, 0), 2.5f));
    EXPECT_FALSE(clone->EqualsObject(node));
    // Missing plane bytes fail the load.
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 12);
    NiStream damaged;
    EXPECT_FALSE(damaged.LoadFromMemory(cut.data(), static_cast<unsigned int>(cut.size())));
}

} // namespace
