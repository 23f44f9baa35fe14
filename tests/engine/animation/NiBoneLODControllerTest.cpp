// Bone levels of detail: which bones go on updating and which shapes show, with which
// skin, at each level; the level a file or a clone stored is shown again.

#include "engine/animation/NiBoneLODController.h"
#include "engine/core/NiCloneContext.h"
#include "engine/core/NiNode.h"
#include "tests/engine/animation/ControllerTestSupport.h"
#include "tests/engine/animation/VertexControllerSupport.h"

#include <gtest/gtest.h>

namespace {

class NiBoneLODControllerTest : public AnimationTest {};

// A skin that only tells itself apart.
class BoneLODTestSkin : public NiSkinBinding {
public:
    bool ComputeSkinBound(NiBound&) const override { return false; }
    bool HasSkinPartition() const override { return false; }
    void ReleaseRendererData(NiRenderer*) override {}
    bool FitsGeometry(const NiGeometry&) override { return true; }
    NiObject* MakeClone(NiCloneContext& context) override {
        auto* clone = new BoneLODTestSkin;
        NiObject::CopyFieldsInto(clone, context);
        return clone;
    }
};

// Three levels over a root with three bones (one per level) and three shapes; skin set i
// shows shape i with skin i.
struct BoneLODFixture {
    BoneLODFixture() {
        root->SetName("Scene Root");
        std::vector<std::vector<NiNode*>> bones(3);
        std::vector<std::vector<NiBoneLODController::SkinInfo>> skins(3);
        std::vector<NiGeometry*> shapes;
        for (int i = 0; i < 3; ++i) {
            auto* bone = new NiNode;
            bone->SetName(("Bone" + std::to_string(i)).c_str());
            root->AttachChild(bone);
            bones[i].push_back(bone);
            auto* shape = new VertexTestShape(VertexTestData({{0, 0}}));
            root->AttachChild(shape);
            shapes.push_back(shape);
            skinsMade.push_back(new BoneLODTestSkin);
            skins[i].push_back({shape, skinsMade.back()});
        }
        controller->SetLevels(bones, skins, shapes);
        controller->SetTarget(root);
    }
    NiAVObject* Bone(int i) const { return root->GetObjectByName(("Bone" + std::to_string(i)).c_str()); }
    NiGeometry* Shape(int i) const { return static_cast<NiGeometry*>(root->GetAt(2 * i + 1)); }

    NiNodePtr root = new NiNode;
    NiBoneLODControllerPtr controller = new NiBoneLODController;
    std::vector<NiSkinBindingPtr> skinsMade;
};

TEST_F(NiBoneLODControllerTest, ALevelStopsTheBonesBelowItAndShowsItsOwnShapes) {
    BoneLODFixture f;
    ASSERT_TRUE(f.controller->SetBoneLOD(1));
    EXPECT_EQ(f.controller->GetBoneLOD(), 1);
    EXPECT_FALSE(f.Bone(0)->GetSelectiveUpdate());
    EXPECT_TRUE(f.Bone(1)->GetSelectiveUpdate());
    EXPECT_FALSE(f.Bone(0)->GetSelectiveUpdate()) << "the original's bones keep their level";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f.Shape(i)->GetAppCulled(), i != 1) << i;
        EXPECT_EQ(f.Shape(i)->GetSelectiveUpdate(), i == 1) << i;
    }
    EXPECT_EQ(f.Shape(1)->GetSkinInstance(), f.skinsMade[1]);
    EXPECT_EQ(f.Shape(0)->GetSkinInstance(), nullptr);

    // Refused levels change nothing.
    for (const int level : {1, 3, -2}) {
        EXPECT_FALSE(f.controller->SetBoneLOD(level)) << level;
        EXPECT_EQ(f.controller->GetBoneLOD(), 1);
        EXPECT_FALSE(f.Shape(1)->GetAppCulled());
    }
    ASSERT_TRUE(f.controller->SetBoneLOD(-1));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(f.Bone(i)->GetSelectiveUpdate()) << i;
        EXPECT_TRUE(f.Shape(i)->GetAppCulled()) << i;
    }
    NiBoneLODControllerPtr empty = new NiBoneLODController;
    EXPECT_FALSE(empty->SetBoneLOD(0));
}

// A shape put in the place of a switched one (a body part exchanged) is switched at the
// old one's levels, shown or hidden as the current level says; the old one is hidden and
// no longer touched, so it may leave the scene. A level that already shows the new shape
// keeps one record of it.
TEST_F(NiBoneLODControllerTest, AReplacedShapeIsSwitchedAtTheLevelsOfTheOldOne) {
    BoneLODFixture f;
    NiGeometry* const level1 = f.Shape(1);
    NiGeometry* const level2 = f.Shape(2);
    ASSERT_TRUE(f.controller->SetBoneLOD(1));
    NiPointer<NiGeometry> worn = new VertexTestShape(VertexTestData({{0, 0}}));
    NiSkinBindingPtr wornSkin = new BoneLODTestSkin;
    worn->SetSkinInstance(wornSkin);
    f.root->AttachChild(worn);

    // Level 0's shape replaced while level 1 shows: the new one is hidden until level 0.
    NiPointer<NiGeometry> old = f.Shape(0);
    ASSERT_TRUE(f.controller->ReplaceShape(old, worn));
    EXPECT_TRUE(worn->GetAppCulled());
    EXPECT_TRUE(old->GetAppCulled());
    f.root->DetachChild(old);
    old->SetAppCulled(false);
    ASSERT_TRUE(f.controller->SetBoneLOD(0));
    EXPECT_FALSE(worn->GetAppCulled());
    EXPECT_TRUE(worn->GetSelectiveUpdate());
    EXPECT_EQ(worn->GetSkinInstance(), wornSkin);
    EXPECT_FALSE(old->GetAppCulled()) << "the shape that left is not switched any more";

    // Level 1's shape replaced by the same one while level 0 shows: it stands for both.
    ASSERT_TRUE(f.controller->ReplaceShape(level1, worn));
    EXPECT_FALSE(worn->GetAppCulled());
    EXPECT_TRUE(level1->GetAppCulled());
    for (const int level : {1, 2, 0}) {
        ASSERT_TRUE(f.controller->SetBoneLOD(level));
        EXPECT_EQ(worn->GetAppCulled(), level == 2) << level;
        EXPECT_TRUE(level1->GetAppCulled()) << level;
        EXPECT_EQ(level2->GetAppCulled(), level != 2) << level;
    }

    // Shapes the controller does not switch, and null ones, are refused.
    EXPECT_FALSE(f.controller->ReplaceShape(old, worn));
    EXPECT_FALSE(f.controller->ReplaceShape(level1, worn));
    EXPECT_FALSE(f.controller->ReplaceShape(nullptr, worn));
    EXPECT_FALSE(f.controller->ReplaceShape(level2, nullptr));
    EXPECT_EQ(f.controller->GetBoneLOD(), 0);
}

TEST_F(NiBoneLODControllerTest, TheStoredLevelIsShownAgainAfterCloningAndLoading) {
    BoneLODFixture f;
    ASSERT_TRUE(f.controller->SetBoneLOD(2));
    NiObjectPtr copy = CloneKeepingNames(f.root);
    auto* root = NiDynamicCast<NiNode>(copy.Get());
    ASSERT_NE(root, nullptr);
    auto* clone = NiDynamicCast<NiBoneLODController>(root->GetControllers());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetBoneLOD(), 2);
    // The clone switches its own model, not the original's.
    f.Shape(2)->SetAppCulled(true);
    ASSERT_TRUE(clone->SetBoneLOD(0));
    EXPECT_FALSE(static_cast<NiGeometry*>(root->GetAt(1))->GetAppCulled());
    EXPECT_TRUE(static_cast<NiGeometry*>(root->GetAt(5))->GetAppCulled());
    EXPECT_TRUE(f.Shape(2)->GetAppCulled());
    EXPECT_FALSE(f.Bone(0)->GetSelectiveUpdate()) << "the original's bones keep their level";
    EXPECT_NE(static_cast<NiGeometry*>(root->GetAt(1))->GetSkinInstance(), nullptr);
    EXPECT_NE(static_cast<NiGeometry*>(root->GetAt(1))->GetSkinInstance(), f.skinsMade[0]);
}

TEST_F(NiBoneLODControllerTest, AFileShowsItsStoredLevelRightAfterLoading) {
    // Bones only (the shapes' geometry is another library's): node 0 holds the controller
    // and bones 1 to 3, one per level.
    const std::uint32_t version = NiStream::GetCurrentVersion();
    for (const int stored : {2, -1}) {
        NiNodePtr root = new NiNode;
        std::vector<std::vector<NiNode*>> bones(3);
        for (int i = 0; i < 3; ++i) {
            auto* bone = new NiNode;
            bone->SetName(("Bone" + std::to_string(i)).c_str());
            root->AttachChild(bone);
            bones[i].push_back(bone);
        }
        NiBoneLODControllerPtr controller = new NiBoneLODController;
        controller->SetLevels(bones, {{}, {}, {}}, {});
        controller->SetTarget(root);
        if (stored >= 0) {
            ASSERT_TRUE(controller->SetBoneLOD(stored));
        }
        for (int i = 0; i < 3; ++i) {
            root->GetAt(i)->SetFlags(static_cast<std::uint16_t>(root->GetAt(i)->GetFlags() | 2u));
        }
        NiObjectPtr loaded = RoundTrip(root);
        auto* node = NiDynamicCast<NiNode>(loaded.Get());
        ASSERT_NE(node, nullptr) << version;
        auto* copy = NiDynamicCast<NiBoneLODController>(node->GetControllers());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetBoneLOD(), stored);
        EXPECT_EQ(copy->GetNumberOfBoneLODs(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(node->GetAt(i)->GetSelectiveUpdate(), stored < 0 || i >= stored)
                << stored << " " << i;
        }
    }
}

} // namespace
