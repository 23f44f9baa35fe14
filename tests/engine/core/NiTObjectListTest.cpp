/*
 * Checks a list that makes its own elements inside pooled nodes: adding or inserting returns a
 * fresh element to fill in, and removing destroys it and gives the node back. Lists of one element
 * type share a pool, so the counts depend on all live Timeline lists and on the blocks already
 * made.
 */
#include "engine/core/NiTObjectList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A record type used by no other test, so its node pool starts empty here.
struct Timeline {
    float m_fTime = 0.0f;
    std::string m_kName; // needs its destructor: removal must run it
};
using TimelineList = NiTObjectList<Timeline>;

NiTNodeBlockPool& TimelinePool() {
    return NiTObjectAllocator::Pool<TimelineList::Item>();
}

std::vector<std::string> ListNames(const TimelineList& list) {
    std::vector<std::string> names;
    for (const Timeline& entry : list) {
        names.push_back(entry.m_kName);
    }
    return names;
}

TEST(NiTObjectList, NodesComeFromBlocksOf256WithOneLinkNode) {
    NiTNodeBlockPool& pool = TimelinePool();
    // The exact counts below need a pool without blocks, whichever test ran before.
    ASSERT_TRUE(pool.FreeAll());
    {
        TimelineList list;
        // 255 elements use up one block exactly, since one of its 256 nodes serves as the link.
        for (int i = 0; i < 255; ++i) {
            list.AddNewTail()->m_fTime = static_cast<float>(i);
        }
        EXPECT_EQ(pool.GetBlockCount(), 1u);
        EXPECT_EQ(pool.GetFreeCount(), 0u);
        list.AddNewTail();
        EXPECT_EQ(pool.GetBlockCount(), 2u);
        EXPECT_EQ(pool.GetFreeCount(), 254u);

        // Freed nodes are reused before the pool grows again.
        list.RemoveHead();
        // The second list takes the node the first gave up: 254 + 1 - 1 = 254.
        TimelineList other;
        other.AddNewHead();
        EXPECT_EQ(pool.GetFreeCount(), 254u);
    }
    EXPECT_EQ(pool.GetUsedCount(), 0u);
    EXPECT_EQ(pool.GetFreeCount(), 2u * 255u);
}

TEST(NiTObjectList, NewElementsAreFreshAndPlacedWhereAsked) {
    TimelineList list;
    list.AddNewTail()->m_kName = "b";
    list.AddNewHead()->m_kName = "a";
    // A position refers to b's node, not to an index, so it stays good while neighbours are
    // inserted.
    auto posB = list.FindPos(list.GetTail());
    list.InsertNewBefore(posB)->m_kName = "ab";
    list.InsertNewAfter(posB)->m_kName = "c";
    // With a null position, the new element goes to the head.
    list.InsertNewAfter(nullptr)->m_kName = "0";
    EXPECT_EQ(ListNames(list), (std::vector<std::string>{"0", "a", "ab", "b", "c"}));

    Timeline* fresh = list.AddNewTail();
    EXPECT_EQ(fresh->m_fTime, 0.0f);
    EXPECT_TRUE(fresh->m_kName.empty());
}

TEST(NiTObjectList, RemovalsDestroyTheElement) {
    TimelineList list;
    for (const char* name : {"one", "two", "three", "four"}) {
        // Forty extra dots make the strings too long for the usual in-object buffer, so a skipped
        // destructor would leak heap memory.
        list.AddNewTail()->m_kName = std::string(name) + std::string(40, '.');
    }
    auto pos = list.GetHeadPos();
    list.GetNext(pos);
    list.RemovePos(pos); // "two"; pos moves to "three"
    EXPECT_EQ(list.GetAt(pos)->m_kName.substr(0, 5), "three");
    EXPECT_TRUE(list.Remove(list.GetTail()));
    Timeline stranger;
    EXPECT_FALSE(list.Remove(&stranger));
    list.RemoveHead();
    EXPECT_EQ(list.GetSize(), 1u);
    list.RemoveTail();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHead(), nullptr);
    list.RemoveHead(); // empty: nothing
}

} // namespace
