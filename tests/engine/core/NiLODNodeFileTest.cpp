/*
 * Checks how level-of-detail nodes and their two kinds of data are saved and loaded. One test
 * saves a tree in the current format and compares the reloaded copy, another loads a hand-built
 * body in an older format, and the last feeds in damaged bodies that must be refused. The
 * hand-built bodies must list fields in the exact order and width of the stated version, since the
 * bytes carry no field names.
 */
#include "engine/core/NiLODNode.h"
#include "engine/core/NiRangeLODData.h"
#include "engine/core/NiScreenLODData.h"

#include "tests/engine/core/LODTestSupport.h"
#include "tests/engine/core/NifTestSupport.h"
#include "tests/engine/core/NodeBodies.h"

#include <gtest/gtest.h>

namespace {

class NiLODNodeFileTest : public EngineTest {};

TEST_F(NiLODNodeFileTest, NodesAndBothDataKindsRoundTrip) {
    NiPointer<NiNode> root = new NiNode;
    NiPointer<NiLODNode> byRange = new NiLODNode;
    byRange->AttachChild(new NiNode);
    byRange->AttachChild(new NiNode);
    // Non-default values for the index and, below, the centre, so that a field dropped in saving
    // would not go unnoticed.
    byRange->SetIndex(1);
    NiPointer<NiRangeLODData> ranges = MakeRanges({{0, 10}, {10, 50}});
    ranges->SetCenter(NiPoint3(1, 2, 3));
    byRange->SetLODData(ranges);
    NiPointer<NiLODNode> bySize = new NiLODNode;
    bySize->AttachChild(new NiNode);
    bySize->SetLODData(MakeProportions(2.5f));
    NiPointer<NiLODNode> bare = new NiLODNode;
    root->AttachChild(byRange);
    root->AttachChild(bySize);
    root->AttachChild(bare);

    const std::vector<std::uint8_t> bytes = Save({root});
    NiStream loader;
    ASSERT_TRUE(loader.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())));
    auto* loaded = static_cast<NiNode*>(loader.GetObjectAt(0));
    EXPECT_TRUE(loaded->EqualsObject(root));
    auto* loadedRanges =
        NiDynamicCast<NiRangeLODData>(static_cast<NiLODNode*>(loaded->GetAt(0))->GetLODData());
    ASSERT_NE(loadedRanges, nullptr);
    EXPECT_EQ(loadedRanges->GetCenter(), NiPoint3(1, 2, 3));
    // A node without data must come back with a null link, not an empty data object.
    EXPECT_EQ(static_cast<NiLODNode*>(loaded->GetAt(2))->GetLODData(), nullptr);
    // Saving the loaded tree again must give identical bytes, which also covers stored details
    // that EqualsObject might not compare.
    EXPECT_EQ(Save({loaded}), bytes);
}

constexpr std::uint32_t LodVer(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    return NiStream::GetVersion(a, b, c, d);
}

TEST_F(NiLODNodeFileTest, OldNodesCarryTheirRangesInline) {
    // 10.0.1.11: switch flags and index, then the centre and ranges in the node itself.
    const std::uint32_t version = LodVer(10, 0, 1, 11);
    NifBytes lod;
    // The list {1, 2} links the two child nodes by their place in the body built below, where this
    // node is 0.
    NodeBody(lod, version, "Lod", 0, {1, 2});
    lod.U16(1).I32(0);
    // Centre (1, 2, 3), then the count 2, then the near and far pairs 0 to 10 and 10 to 50.
    lod.F32(1).F32(2).F32(3).U32(2).F32(0).F32(10).F32(10).F32(50);
    NifBytes child;
    NodeBody(child, version, "Near", 0);
    NifBytes other;
    NodeBody(other, version, "Far", 0);
    VersionedStream stream(version);
    ASSERT_TRUE(stream.LoadBody(BuildFileBody(
        version, {{"NiLODNode", lod.Bytes()}, {"NiNode", child.Bytes()}, {"NiNode", other.Bytes()}},
        {0})))
        << stream.GetLastErrorMessage();
    auto* node = NiDynamicCast<NiLODNode>(stream.GetObjectAt(0));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetArrayCount(), 2u);
    auto* ranges = NiDynamicCast<NiRangeLODData>(node->GetLODData());
    ASSERT_NE(ranges, nullptr);
    EXPECT_EQ(ranges->GetCenter(), NiPoint3(1, 2, 3));
    float nearDistance = 0;
    float farDistance = 0;
    // Reads the second pair, which comes out right only if the centre and count before it were
    // consumed at the correct width.
    ASSERT_TRUE(ranges->GetRange(1, nearDistance, farDistance));
    EXPECT_EQ(nearDistance, 10.0f);
    EXPECT_EQ(farDistance, 50.0f);

    // Saved in the current form (a linked data object) and read back equal.
    const std::vector<std::uint8_t> bytes = Save({node});
    NiStream loader;
    ASSERT_TRUE(loader.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())));
    EXPECT_TRUE(loader.GetObjectAt(0)->EqualsObject(node));
}

TEST_F(NiLODNodeFileTest, DamagedLODNodesAreRefused) {
    const std::uint32_t version = LodVer(20, 0, 0, 4);
    // A range count far beyond the bytes present.
    NifBytes lying;
    // One pair follows a count of 0x40000000. At 8 bytes a pair that is 0x200000000 bytes, whose
    // low 32 bits are 0, so a size check done in 32 bits would let it pass.
    lying.F32(0).F32(0).F32(0).U32(0x40000000u).F32(0).F32(10);
    VersionedStream first(version);
    EXPECT_FALSE(first.LoadBody(BuildFileBody(version, {{"NiRangeLODData", lying.Bytes()}}, {0})));
    // A refused load must not leave partly built objects in the stream.
    EXPECT_EQ(first.GetObjectCount(), 0u);

    // The same with the ranges inline in a 10.0.1.0 node (switch flags from the object
    // flags at that version).
    const std::uint32_t old = LodVer(10, 0, 1, 0);
    NifBytes inlineRanges;
    NodeBody(inlineRanges, old, "Lod", 0);
    // This version has no separate 16-bit switch flags, so the index follows the node body
    // directly, and the bytes with the false count come after it.
    inlineRanges.I32(-1).Append(lying.Bytes());
    VersionedStream second(old);
    EXPECT_FALSE(second.LoadBody(BuildFileBody(old, {{"NiLODNode", inlineRanges.Bytes()}}, {0})));
    EXPECT_EQ(second.GetLastError(), NiStream::DAMAGED_FILE);

    // LOD data linking a node: the wrong kind of object.
    NifBytes wrongLink;
    NodeBody(wrongLink, version, "Lod", 0);
    // Link 1 exists and is a valid object, but it is a NiNode. The loader has to check the type of
    // the linked object as well as its index.
    wrongLink.U16(1).I32(-1).Link(1);
    NifBytes plain;
    NodeBody(plain, version, "Plain", 0);
    VersionedStream third(version);
    EXPECT_FALSE(third.LoadBody(BuildFileBody(
        version, {{"NiLODNode", wrongLink.Bytes()}, {"NiNode", plain.Bytes()}}, {0})));
    EXPECT_EQ(third.GetLastError(), NiStream::DAMAGED_FILE);

    // A proportion count beyond the data.
    NifBytes proportions;
    for (int i = 0; i < 8; ++i) {
        proportions.F32(1);
    }
    // The count promises 1000 floats, or 4000 bytes, and 4 bytes follow. The eight floats before
    // it fill the fixed fields that come first.
    proportions.U32(1000).F32(0.5f);
    VersionedStream fourth(version);
    EXPECT_FALSE(
        fourth.LoadBody(BuildFileBody(version, {{"NiScreenLODData", proportions.Bytes()}}, {0})));
}

} // namespace
