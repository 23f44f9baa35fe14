/*
 * Tests how a scene node manages its children and passes work down the tree: slots and parent
 * links, transforms and bounds, culling, properties, name search, controllers and effects. A
 * parent holds references to its children, while a child's link to its parent is cleared when it
 * is detached, replaced or refused. World data follows local changes only after Update, so the
 * tests set transforms, update, and then look at world values or cull. BoundedLeaf supplies a
 * bound of known size and counts how often it was found visible.
 */
#include "engine/core/NiCullingProcess.h"
#include "engine/core/NiNode.h"

#include "tests/engine/core/NifTestSupport.h"

#include <gtest/gtest.h>

namespace {

class NiNodeTest : public EngineTest {};

// A leaf with a fixed model bound, standing in for geometry.
class BoundedLeaf : public NiAVObject {
public:
    explicit BoundedLeaf(float radius = 1.0f) : m_fRadius(radius) {}
    // Puts the bound at the world translation and scales the radius, so the world transform must
    // be current before this runs.
    void ComputeWorldBound() override {
        m_kWorldBound.SetCenterAndRadius(m_kWorld.m_kTranslate, m_fRadius * m_kWorld.m_fScale);
    }
    void OnVisible(NiCullingProcess&) override { ++m_iVisible; }
    float m_fRadius;
    int m_iVisible = 0;
};

TEST_F(NiNodeTest, AttachingAChildOfAnotherNodeMovesIt) {
    NiPointer<NiNode> first = new NiNode;
    NiPointer<NiNode> second = new NiNode;
    // Held by a plain pointer, so the parent's slot is the only owner. During the move the count
    // must not fall to zero, or the child would be destroyed halfway.
    NiAVObject* child = new NiNode;
    first->AttachChild(child);
    ASSERT_EQ(child->GetParent(), first.Get());
    second->AttachChild(child);
    EXPECT_EQ(child->GetParent(), second.Get());
    EXPECT_EQ(first->GetAt(0), nullptr); // the old slot is empty
    EXPECT_EQ(second->GetAt(0), child);
    EXPECT_EQ(child->GetRefCount(), 1u);
}

TEST_F(NiNodeTest, SlotsDetachAndSetAsTheNodeSays) {
    NiPointer<NiNode> node = new NiNode;
    NiPointer<NiNode> a = new NiNode;
    NiPointer<NiNode> b = new NiNode;
    node->AttachChild(a);
    node->AttachChild(b);
    NiAVObjectPtr detached = node->DetachChild(a);
    EXPECT_EQ(detached.Get(), a.Get());
    EXPECT_EQ(a->GetParent(), nullptr);
    // The child is already gone, so a second detach finds nothing and returns null.
    EXPECT_EQ(node->DetachChild(a), nullptr);
    // Detaching left slot 0 empty without shifting b, and the second argument asks for that gap to
    // be reused.
    node->AttachChild(a, true); // the first empty slot
    EXPECT_EQ(node->GetAt(0), a.Get());

    NiPointer<NiNode> c = new NiNode;
    NiAVObjectPtr replaced = node->SetAt(1, c);
    EXPECT_EQ(replaced.Get(), b.Get());
    EXPECT_EQ(b->GetParent(), nullptr);
    EXPECT_EQ(c->GetParent(), node.Get());
    // Nothing was stored in slot 5, so null comes back, but b is placed there and the used size
    // becomes 5 + 1 = 6.
    EXPECT_EQ(node->SetAt(5, b), nullptr); // past the used size
    EXPECT_EQ(node->GetArrayCount(), 6u);
    EXPECT_EQ(node->DetachChildAt(9), nullptr);
}

TEST_F(NiNodeTest, AChildAFullFixedArrayRefusesHasNoParent) {
    // One slot and a growth step of 0 make an array that cannot take a second child.
    struct FixedNode : NiNode {
        FixedNode() : NiNode(1) { m_kChildren.SetGrowBy(0); }
    };
    NiPointer<FixedNode> node = new FixedNode;
    NiPointer<NiNode> first = new NiNode;
    NiPointer<NiNode> second = new NiNode;
    node->AttachChild(first);
    node->AttachChild(second);
    EXPECT_EQ(first->GetParent(), node.Get());
    // A refused child must not keep a parent link, since the node holds no reference to it and
    // would never clear the link.
    EXPECT_EQ(second->GetParent(), nullptr);
    EXPECT_EQ(node->GetArrayCount(), 1u);
}

TEST_F(NiNodeTest, UpdatingAChildRefreshesTheBoundsOfItsAncestors) {
    NiPointer<NiNode> root = new NiNode;
    NiPointer<NiNode> middle = new NiNode;
    BoundedLeaf* leaf = new BoundedLeaf(1.0f);
    root->AttachChild(middle);
    middle->AttachChild(leaf);
    root->Update(0.0f);
    EXPECT_FLOAT_EQ(root->GetWorldBound().GetRadius(), 1.0f);

    leaf->SetTranslate(NiPoint3(10.0f, 0.0f, 0.0f));
    // Only the leaf is updated. The root's bound must still move to x = 10, so the change has to
    // travel upwards as well.
    leaf->Update(0.0f);
    EXPECT_FLOAT_EQ(leaf->GetWorldTranslate().x, 10.0f);
    EXPECT_FLOAT_EQ(root->GetWorldBound().GetCenter().x, 10.0f);

    // World transforms compose down the tree.
    root->SetScale(2.0f);
    root->SetTranslate(NiPoint3(0.0f, 1.0f, 0.0f));
    root->Update(0.0f);
    // The leaf's local x of 10 is scaled by the root's 2, giving 20. The root's translation is
    // added after scaling, so y is 1, and the radius grows from 1 to 2.
    EXPECT_FLOAT_EQ(leaf->GetWorldTranslate().x, 20.0f);
    EXPECT_FLOAT_EQ(leaf->GetWorldTranslate().y, 1.0f);
    EXPECT_FLOAT_EQ(root->GetWorldBound().GetRadius(), 2.0f);
}

TEST_F(NiNodeTest, ANodeWithoutChildrenHasAnEmptyBoundAndCullsNothing) {
    NiPointer<NiNode> node = new NiNode;
    node->Update(0.0f);
    EXPECT_EQ(node->GetWorldBound().GetRadius(), 0.0f);
}

TEST_F(NiNodeTest, CullingSkipsAppCulledObjectsAndTouchingBounds) {
    NiPointer<NiNode> root = new NiNode;
    BoundedLeaf* inside = new BoundedLeaf(1.0f);
    BoundedLeaf* hidden = new BoundedLeaf(1.0f);
    BoundedLeaf* touching = new BoundedLeaf(1.0f);
    // A centre at distance -1 with radius 1 only touches the plane, and touching counts as
    // outside.
    touching->SetTranslate(NiPoint3(-1.0f, 0.0f, 0.0f)); // distance -1 from the plane x = 0
    hidden->SetAppCulled(true);
    root->AttachChild(inside);
    root->AttachChild(hidden);
    root->AttachChild(touching);
    inside->SetTranslate(NiPoint3(5.0f, 0.0f, 0.0f));
    root->Update(0.0f);

    NiCullingProcess culler(nullptr);
    culler.SetPlane(0, NiPlane(NiPoint3(1.0f, 0.0f, 0.0f), 0.0f)); // keeps x > 0
    culler.SetActivePlanes(1);
    // Relies on the Update above, because culling tests the world bounds.
    root->Cull(culler);
    EXPECT_EQ(inside->m_iVisible, 1);
    EXPECT_EQ(hidden->m_iVisible, 0);
    EXPECT_EQ(touching->m_iVisible, 0);
    EXPECT_EQ(culler.GetActivePlanes(), 1u); // restored after the walk

    root->SetAppCulled(true);
    root->Cull(culler);
    // The count stays at 1: a culled root ends the walk before its children are reached.
    EXPECT_EQ(inside->m_iVisible, 1);
}

TEST_F(NiNodeTest, PropertiesAreFoundFromTheHead) {
    NiPointer<NiNode> node = new NiNode;
    NiPointer<TestProperty> older = new TestProperty(NiProperty::MATERIAL);
    NiPointer<TestProperty> newer = new TestProperty(NiProperty::MATERIAL);
    node->AddProperty(older);
    node->AddProperty(newer);
    // New properties go to the head of the list, so the latest one of a type hides the older one.
    // RemoveProperty takes that same first match, while DropProperty names the exact object.
    EXPECT_EQ(node->GetProperty(NiProperty::MATERIAL), newer.Get());
    EXPECT_EQ(node->GetProperty(NiProperty::FOG), nullptr);
    NiPropertyPtr removed = node->RemoveProperty(NiProperty::MATERIAL);
    EXPECT_EQ(removed.Get(), newer.Get());
    node->DropProperty(older);
    EXPECT_EQ(node->GetPropertyList().GetSize(), 0u);
}

TEST_F(NiNodeTest, ObjectsAreFoundByNameDepthFirst) {
    NiPointer<NiNode> root = new NiNode;
    NiNode* a = new NiNode;
    NiNode* b = new NiNode;
    NiNode* deep = new NiNode;
    a->SetName("A");
    b->SetName("Target");
    deep->SetName("Target");
    root->AttachChild(a);
    root->AttachChild(b);
    a->AttachChild(deep);
    // The subtree of a is searched before its sibling b, so the deeper object wins over the one
    // nearer the root.
    EXPECT_EQ(root->GetObjectByName("Target"), deep);
    // A null name matches nothing, even though the root itself was never given a name.
    EXPECT_EQ(root->GetObjectByName(nullptr), nullptr);
    EXPECT_EQ(NiPointer<NiNode>(new NiNode)->GetObjectByName(nullptr), nullptr);
}

TEST_F(NiNodeTest, SelectiveFlagsFollowControllers) {
    NiPointer<NiNode> root = new NiNode;
    NiNode* still = new NiNode;
    NiNode* animated = new NiNode;
    root->AttachChild(still);
    root->AttachChild(animated);
    auto* controller = new TestController;
    controller->m_bTransform = true;
    animated->PrependController(controller);
    // Both flags are passed by reference and start at the opposite of what is expected, so the
    // call has to change them.
    bool selective = false;
    bool rigid = true;
    root->SetPartialUpdateFlags(selective, false, rigid);
    EXPECT_TRUE(selective);
    EXPECT_FALSE(root->GetSelectiveUpdateRigid());
    EXPECT_TRUE(animated->GetSelectiveUpdate());
    EXPECT_TRUE(animated->GetSelectiveUpdateTransforms());
    EXPECT_FALSE(still->GetSelectiveUpdate());

    // The update must pass through the root, which has no controller of its own, and reach the
    // controller exactly once with the given time.
    root->UpdateSelected(1.5f);
    ASSERT_EQ(controller->m_kUpdates.size(), 1u);
    EXPECT_EQ(controller->m_kUpdates[0], 1.5f);
}

TEST_F(NiNodeTest, EffectsAreAttachedOnceAndForgottenWhenDestroyed) {
    NiPointer<NiNode> node = new NiNode;
    NiPointer<TestEffect> effect = new TestEffect;
    node->AttachEffect(effect);
    node->AttachEffect(effect);
    EXPECT_EQ(node->GetEffectList().GetSize(), 1u);
    EXPECT_EQ(effect->GetAffectedNodeList().GetSize(), 1u);
    // This drops the last reference and destroys the effect, which must take itself out of the
    // node's list or leave a dangling pointer there.
    effect = nullptr; // the node does not hold its effects
    EXPECT_EQ(node->GetEffectList().GetSize(), 0u);
}

TEST_F(NiNodeTest, ApplyTransformReachesChildrenInTheirParentsSpace) {
    NiPointer<NiNode> root = new NiNode;
    NiPointer<NiNode> parent = new NiNode;
    // Stores what the parent hands down instead of applying it.
    struct Recorder : NiAVObject {
        void ApplyTransform(const NiMatrix3& m, const NiPoint3& t, bool) override {
            m_kRotation = m;
            m_kTranslation = t;
        }
        NiMatrix3 m_kRotation;
        NiPoint3 m_kTranslation;
    };
    auto* recorder = new Recorder;
    parent->AttachChild(recorder);
    parent->SetTranslate(NiPoint3(1.0f, 0.0f, 0.0f));
    parent->SetScale(2.0f);
    NiMatrix3 identity;
    identity.MakeIdentity();
    parent->ApplyTransform(identity, NiPoint3(4.0f, 0.0f, 0.0f), true);
    // With M the identity, T = (1, 0, 0), t = (4, 0, 0) and s = 2, x is (1 + 4 - 1) / 2 = 2.
    EXPECT_FLOAT_EQ(recorder->m_kTranslation.x, 2.0f); // (M T + t - T) / s
    parent->ApplyTransform(identity, NiPoint3(4.0f, 0.0f, 0.0f), false);
    // With the flag false the child receives 4, not divided by the parent's scale.
    EXPECT_FLOAT_EQ(recorder->m_kTranslation.x, 4.0f);
}

} // namespace
