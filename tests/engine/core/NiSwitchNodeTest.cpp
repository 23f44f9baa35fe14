/*
 * Exercises two classes that depend on keeping track of child objects. For NiSwitchNode, leaves
 * that count their passes show which children an update reaches and when a skipped child is
 * brought up to date, which the node decides by comparing a stamp per child with its own. For
 * NiDefaultAVObjectPalette, the tests follow its name entries through lookup, cloning and
 * streaming. In both of the latter the entries must end up pointing into the new scene, so scene
 * and palette have to be cloned in one context or saved in one stream.
 */
#include "engine/core/NiAVObjectPalette.h"
#include "engine/core/NiCloneContext.h"
#include "engine/core/NiSwitchNode.h"

#include "tests/engine/core/NifTestSupport.h"

#include <gtest/gtest.h>

namespace {

class NiSwitchNodeTest : public EngineTest {};

// Counts its down passes and keeps the time of the last one.
class CountingLeaf : public NiAVObject {
public:
    // The x position lets a test tell from a bound's centre which child it came from.
    explicit CountingLeaf(float x) { SetTranslate(NiPoint3(x, 0.0f, 0.0f)); }
    void UpdateDownPass(float time, bool runControllers) override {
        ++m_iPasses;
        m_fLastTime = time;
        NiAVObject::UpdateDownPass(time, runControllers);
    }
    // Reads the world translation, so it gives a current result only after a down pass has updated
    // the transform.
    void ComputeWorldBound() override { m_kWorldBound.SetCenterAndRadius(m_kWorld.m_kTranslate, 1.0f); }
    int m_iPasses = 0;
    float m_fLastTime = -1.0f;
};

TEST_F(NiSwitchNodeTest, OnlyTheActiveChildIsUpdatedAndLendsItsBound) {
    NiPointer<NiSwitchNode> node = new NiSwitchNode;
    auto* first = new CountingLeaf(1.0f);
    auto* second = new CountingLeaf(5.0f);
    node->AttachChild(first);
    node->AttachChild(second);
    node->SetIndex(1);
    node->Update(2.0f);
    EXPECT_EQ(first->m_iPasses, 0);
    EXPECT_EQ(second->m_iPasses, 1);
    // The active child's bound is taken over as it is. Merging both children, with radius 1 around
    // x = 1 and x = 5, would give a centre of 3.
    EXPECT_FLOAT_EQ(node->GetWorldBound().GetCenter().x, 5.0f);

    // The inactive child catches up, with the last time, when it is first bounded.
    node->UpdateModelBound();
    EXPECT_EQ(first->m_iPasses, 1);
    EXPECT_EQ(first->m_fLastTime, 2.0f);
    node->UpdateModelBound();
    EXPECT_EQ(first->m_iPasses, 1); // already current

    node->SetUpdateOnlyActiveChild(false);
    node->Update(3.0f);
    // With the flag off an update reaches both children, so each count goes from 1 to 2.
    EXPECT_EQ(first->m_iPasses, 2);
    EXPECT_EQ(second->m_iPasses, 2);
}

TEST_F(NiSwitchNodeTest, DetachingTheActiveChildClearsTheIndex) {
    NiPointer<NiSwitchNode> node = new NiSwitchNode;
    // Held by a smart pointer because detaching drops the parent's reference.
    NiPointer<CountingLeaf> child = new CountingLeaf(0.0f);
    node->AttachChild(new CountingLeaf(0.0f));
    node->AttachChild(child);
    node->SetIndex(1);
    node->DetachChild(child);
    // -1 means that no child is active. Keeping 1 would leave the index on an empty slot.
    EXPECT_EQ(node->GetIndex(), -1);
    // No Update has run in this test, yet the stamp reads 1, not 0.
    EXPECT_EQ(node->GetUpdateStamp(), 1u);
}

TEST_F(NiSwitchNodeTest, CatchUpBringsOnlyStaleChildrenUpToDate) {
    NiPointer<NiSwitchNode> node = new NiSwitchNode;
    auto* a = new CountingLeaf(0.0f);
    auto* b = new CountingLeaf(0.0f);
    node->AttachChild(a);
    node->AttachChild(b);
    node->SetIndex(0);
    node->Update(4.0f);
    // The update reached only a, so a's stamp is current and it is passed over, while b gets its
    // one pass with the stored time of 4.
    node->CatchUpChildren();
    EXPECT_EQ(a->m_iPasses, 1);
    EXPECT_EQ(b->m_iPasses, 1);
    EXPECT_EQ(b->m_fLastTime, 4.0f);
    // Catching up also sets the child's stamp to the node's, so the next call has nothing to do
    // for it.
    EXPECT_EQ(node->GetChildStamp(1), node->GetUpdateStamp());
}

TEST_F(NiSwitchNodeTest, StreamsItsIndexAndFlags) {
    NiPointer<NiSwitchNode> node = new NiSwitchNode;
    node->AttachChild(new NiNode);
    node->AttachChild(new NiNode);
    node->SetIndex(1);
    // The first test shows that a new node updates only its active child, so a false read back
    // must have come from the file.
    node->SetUpdateOnlyActiveChild(false);
    const std::vector<std::uint8_t> bytes = Save({node});
    NiStream loader;
    ASSERT_TRUE(loader.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())));
    auto* loaded = NiDynamicCast<NiSwitchNode>(loader.GetObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetIndex(), 1);
    EXPECT_FALSE(loaded->GetUpdateOnlyActiveChild());
    EXPECT_TRUE(loaded->EqualsObject(node));
}

TEST_F(NiSwitchNodeTest, PaletteFindsObjectsInItsSceneAndFollowsClones) {
    NiPointer<NiNode> scene = new NiNode;
    NiNode* hand = new NiNode;
    hand->SetName("Hand");
    scene->AttachChild(hand);
    NiPointer<NiDefaultAVObjectPalette> palette = new NiDefaultAVObjectPalette(scene);
    EXPECT_EQ(palette->GetAVObject("Hand"), hand);
    EXPECT_EQ(palette->GetCount(), 1u); // remembered
    EXPECT_EQ(palette->GetAVObject("Foot"), nullptr);
    EXPECT_EQ(palette->GetAVObject(nullptr), nullptr);
    // Setting a name to null removes its entry. The count of 0 that follows also shows that the
    // failed lookup of "Foot" stored nothing.
    palette->SetAVObject("Hand", nullptr);
    EXPECT_EQ(palette->GetCount(), 0u);
    // No node is called "Grip", so it can be found only through this entry, not by searching the
    // scene.
    palette->SetAVObject("Grip", hand);

    // Cloning the scene and the palette in one context maps the entries.
    NiCloneContext context;
    context.m_eCopyType = COPY_EXACT;
    NiPointer<NiNode> sceneClone = static_cast<NiNode*>(scene->MakeClone(context));
    NiPointer<NiDefaultAVObjectPalette> paletteClone =
        static_cast<NiDefaultAVObjectPalette*>(palette->MakeClone(context));
    // Finishing starts only after both clones are made: the palette's entries are mapped through
    // the context, which must already know the clone of hand.
    scene->FinishClone(context);
    palette->FinishClone(context);
    EXPECT_EQ(paletteClone->GetScene(), sceneClone.Get());
    // The entry has to lead to the cloned hand, child 0 of the cloned scene, and not to the
    // original.
    EXPECT_EQ(paletteClone->GetAVObject("Grip"), sceneClone->GetAt(0));
    EXPECT_TRUE(paletteClone->EqualsObject(palette));
}

TEST_F(NiSwitchNodeTest, PaletteStreamsItsEntries) {
    NiPointer<NiNode> scene = new NiNode;
    NiNode* hand = new NiNode;
    scene->AttachChild(hand);
    NiPointer<NiDefaultAVObjectPalette> palette = new NiDefaultAVObjectPalette(scene);
    palette->SetAVObject("Grip", hand);
    // Saved together, scene first, so the palette's links can resolve to the loaded scene; the
    // order gives the indexes 0 and 1 used below.
    const std::vector<std::uint8_t> bytes = Save({scene, palette});
    NiStream loader;
    ASSERT_TRUE(loader.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())));
    auto* loadedScene = static_cast<NiNode*>(loader.GetObjectAt(0));
    auto* loadedPalette = NiDynamicCast<NiDefaultAVObjectPalette>(loader.GetObjectAt(1));
    ASSERT_NE(loadedPalette, nullptr);
    EXPECT_EQ(loadedPalette->GetScene(), loadedScene);
    // hand has no name here, so a match proves that the entry itself was streamed.
    EXPECT_EQ(loadedPalette->GetAVObject("Grip"), loadedScene->GetAt(0));
}

} // namespace
