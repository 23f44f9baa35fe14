// The shell of a mini-house room map: the "T" variant of each part is kept and the "R"
// variant hidden, the kept volumes (and those of the block nodes) go to the collision root
// where they stood, renamed after their part.

#include "world/MiniHouseRoomShell.h"

#include <gtest/gtest.h>

namespace {

NiNode* Named(NiNode* parent, const char* name, const NiPoint3& at = NiPoint3(0.0f, 0.0f, 0.0f)) {
    NiNode* node = new NiNode;
    node->SetName(name);
    node->SetTranslate(at);
    parent->AttachChild(node);
    return node;
}

} // namespace

TEST(MiniHouseRoomShellTest, KeepsTheTVariantAndHandsOverItsVolumes) {
    NiNodePtr map = new NiNode;
    map->SetTranslate(NiPoint3(100.0f, 0.0f, 0.0f));
    NiNode* floorT = Named(map, "RootFloorT000", NiPoint3(0.0f, 10.0f, 0.0f));
    Named(floorT, "CollNode000", NiPoint3(0.0f, 0.0f, 5.0f));
    Named(floorT, "CollNode001");
    NiNode* floorR = Named(map, "RootFloorR000");
    Named(floorR, "CollNode001");
    NiNode* wallT = Named(map, "RootWallT000");
    Named(wallT, "CollNode000");
    NiNode* wallR = Named(map, "RootWallR000");
    // A second wall group after a gap in the numbers is not counted.
    Named(map, "RootWallT002");
    Named(map, "RootBlock000");
    Named(map, "CollNode000", NiPoint3(1.0f, 2.0f, 3.0f));
    NiNodePtr collision = new NiNode;

    MiniHouseRoomShell shell;
    shell.Apply(map, collision, 0, 0, 0);
    EXPECT_FALSE(floorT->GetAppCulled());
    EXPECT_TRUE(floorR->GetAppCulled());
    EXPECT_TRUE(wallR->GetAppCulled());
    NiAVObject* floorVolume = collision->GetObjectByName("FloorTCollNode000");
    ASSERT_NE(floorVolume, nullptr);
    EXPECT_EQ(floorVolume->GetParent(), collision);
    EXPECT_EQ(floorVolume->GetTranslate(), NiPoint3(100.0f, 10.0f, 5.0f)) << "placed where it stood";
    EXPECT_NE(collision->GetObjectByName("FloorTCollNode001"), nullptr);
    EXPECT_NE(collision->GetObjectByName("WallTCollNode000"), nullptr);
    EXPECT_EQ(collision->GetObjectByName("FloorRCollNode001"), nullptr) << "the hidden variant keeps its volumes";
    EXPECT_EQ(floorR->GetChildCount(), 1u);
    // The block node's volume goes without a new name.
    NiAVObject* block = collision->GetObjectByName("CollNode000");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetTranslate(), NiPoint3(101.0f, 2.0f, 3.0f));
    EXPECT_EQ(collision->GetChildCount(), 4u);
}

TEST(MiniHouseRoomShellTest, CountsNumberedNodesToTheFirstGap) {
    NiNodePtr model = new NiNode;
    for (int i = 0; i < 11; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "CollNode%03d", i);
        Named(model, name);
    }
    Named(model, "CollNode012");
    EXPECT_EQ(MiniHouseRoomShell::CountNumbered(model, "CollNode"), 11) << "the eleventh carries 010";
    EXPECT_EQ(MiniHouseRoomShell::CountNumbered(model, "ActPos"), 0);
}
