/*
 * Tests a cache that hangs on a scene node as extra data and records, in separate vertex and pixel
 * lists of fixed capacity, a key and a counted reference to another extra data object. Adding a
 * record moves that list's cursor on until the capacity is reached; resetting the cursors lets the
 * same records be read from the start. NodeWithCache builds the node with which the last two tests
 * show that the cache is left out of saved scenes and of clones, while ordinary extra data goes
 * along.
 */
#include "engine/shaders/NiSCMExtraData.h"

#include "engine/core/NiIntegerExtraData.h"
#include "engine/core/NiNode.h"
#include "tests/engine/core/NifTestSupport.h"

#include <gtest/gtest.h>

namespace {

class SCMExtraDataTest : public EngineTest {};

TEST_F(SCMExtraDataTest, StartsNamedWithEmptyCursorsAndNoSlotsForZeroCapacity) {
    NiSCMExtraDataPtr cache = new NiSCMExtraData(NiSCMExtraData::CACHE_NAME, 2, 0);
    EXPECT_STREQ(cache->GetName(), "__NDL_SCMData");
    EXPECT_TRUE(IsKindOf(NiGetRTTI(NiExtraData), cache.Get()));
    EXPECT_STREQ(cache->GetTypeObject()->GetName(), "NiSCMExtraData");
    EXPECT_EQ(cache->GetVertexCapacity(), 2u);
    EXPECT_EQ(cache->GetPixelCapacity(), 0u);
    EXPECT_EQ(cache->GetVertexCursor(), 0u);
    EXPECT_EQ(cache->GetPixelCursor(), 0u);
    EXPECT_FALSE(cache->IsStreamable());
    EXPECT_FALSE(cache->IsCloneable());
    // The slots exist from construction on, so an index is checked against the capacity and not
    // the cursor: with a capacity of 2, slot 1 is there while still unfilled and slot 2 is null.
    EXPECT_NE(cache->GetVertexItem(1), nullptr);
    EXPECT_EQ(cache->GetVertexItem(2), nullptr);
    EXPECT_EQ(cache->GetPixelItem(0), nullptr);
}

TEST_F(SCMExtraDataTest, FillingStopsAtCapacityAndCursorsRewindForReading) {
    NiExtraDataPtr tint = new NiIntegerExtraData(3);
    NiExtraDataPtr gloss = new NiIntegerExtraData(4);
    NiSCMExtraDataPtr cache = new NiSCMExtraData(NiSCMExtraData::CACHE_NAME, 2, 1);

    EXPECT_TRUE(cache->AddVertexItem(NiSCMExtraData::SHADER_WIDE_KEY + 4, tint));
    EXPECT_TRUE(cache->AddVertexItem(7, gloss));
    // The list is full at 2, so the record is refused and the cursor stays at 2.
    EXPECT_FALSE(cache->AddVertexItem(8, tint));
    EXPECT_TRUE(cache->AddPixelItem(2, gloss));
    EXPECT_FALSE(cache->AddPixelItem(3, gloss));
    EXPECT_EQ(cache->GetVertexCursor(), 2u);
    EXPECT_EQ(cache->GetPixelCursor(), 1u);

    // Moves the cursors but keeps the records, which are read back below.
    cache->ResetCursors();
    EXPECT_EQ(cache->GetVertexCursor(), 0u);
    EXPECT_EQ(cache->GetPixelCursor(), 0u);
    ASSERT_NE(cache->GetVertexItem(0), nullptr);
    // The key is stored as given: SHADER_WIDE_KEY is 0x00FF0000, and adding 4 gives 0x00FF0004.
    EXPECT_EQ(cache->GetVertexItem(0)->m_uiKey, 0x00FF0004u);
    EXPECT_EQ(cache->GetVertexItem(0)->m_spExtraData, tint);
    EXPECT_EQ(cache->GetVertexItem(1)->m_uiKey, 7u);
    EXPECT_EQ(cache->GetVertexItem(1)->m_spExtraData, gloss);
    EXPECT_EQ(cache->GetPixelItem(0)->m_spExtraData, gloss);
    cache->SetVertexCursor(1);
    EXPECT_EQ(cache->GetVertexCursor(), 1u);

    // A record keeps its value alive even after the geometry's own reference is gone.
    tint = nullptr;
    EXPECT_EQ(
        static_cast<NiIntegerExtraData*>(cache->GetVertexItem(0)->m_spExtraData.Get())->GetValue(),
        3);
}

// A geometry node with the cache and one ordinary extra data.
NiNode* NodeWithCache() {
    // The new node is returned without an owner, so the caller puts it into a NiNodePtr at once.
    auto* node = new NiNode;
    node->SetName("Body");
    auto* cache = new NiSCMExtraData(NiSCMExtraData::CACHE_NAME, 1, 1);
    auto* tint = new NiIntegerExtraData(42);
    node->AddExtraData("Tint", tint);
    // The same object hangs on the node and in the cache, so leaving the cache out must not cost
    // the node its Tint.
    cache->AddVertexItem(0, tint);
    node->AddExtraData(NiSCMExtraData::CACHE_NAME, cache);
    return node;
}

TEST_F(SCMExtraDataTest, SavingASceneLeavesTheCacheOut) {
    NiNodePtr node = NodeWithCache();
    ASSERT_EQ(node->GetExtraDataCount(), 2u);

    NiStream saver;
    saver.InsertObject(node);
    std::unique_ptr<unsigned char[]> block;
    unsigned int size = 0;
    ASSERT_TRUE(saver.SaveToMemory(block, size));
    // Built with an explicit size, since the block is binary and may contain zero bytes that would
    // end a C string.
    const std::string bytes(reinterpret_cast<const char*>(block.get()), size);
    EXPECT_EQ(bytes.find("NiSCMExtraData"), std::string::npos);
    EXPECT_EQ(bytes.find("__NDL_SCMData"), std::string::npos);

    NiStream loader;
    ASSERT_TRUE(loader.LoadFromMemory(block.get(), size)) << loader.GetLastErrorMessage();
    ASSERT_EQ(loader.GetObjectCount(), 1u);
    auto* loaded = NiDynamicCast<NiNode>(loader.GetObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->GetExtraDataCount(), 1u);
    auto* tint = NiDynamicCast<NiIntegerExtraData>(loaded->GetExtraData("Tint"));
    ASSERT_NE(tint, nullptr);
    EXPECT_EQ(tint->GetValue(), 42);
    EXPECT_EQ(loaded->GetExtraData(NiSCMExtraData::CACHE_NAME), nullptr);
}

TEST_F(SCMExtraDataTest, CloningASceneLeavesTheCacheOut) {
    NiNodePtr node = NodeWithCache();
    NiObjectPtr clone = node->Clone();
    auto* copy = NiDynamicCast<NiNode>(clone.Get());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, node.Get());
    ASSERT_EQ(copy->GetExtraDataCount(), 1u);
    EXPECT_NE(copy->GetExtraData("Tint"), nullptr);
    // Tint is cloned and not shared, so the copy has an object of its own.
    EXPECT_NE(copy->GetExtraData("Tint"), node->GetExtraData("Tint"));
    EXPECT_EQ(copy->GetExtraData(NiSCMExtraData::CACHE_NAME), nullptr);
    // The source keeps its cache.
    EXPECT_NE(node->GetExtraData(NiSCMExtraData::CACHE_NAME), nullptr);
}

} // namespace
