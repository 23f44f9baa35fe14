/*
 * Checks a pool that makes objects in blocks, each twice the size of the last, and hands out
 * pointers from a free list. Take refills that list when it is empty, and Return accepts only the
 * pool's own objects. The last test uses counted objects to follow the reference that Take adds.
 */
#include "engine/core/NiTObjectPool.h"

#include "tests/engine/core/CountedObject.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

struct Stage {
    int m_iIndex = 0;
};

TEST(NiTObjectPool, RefillsInBlocksOf8Then16Then32) {
    NiTObjectPool<Stage> pool;
    EXPECT_EQ(pool.GetBlockCount(), 0u);
    std::set<Stage*> taken;
    // The first 24 takes empty the blocks of 8 and 16; the 25th makes a block of 32 and leaves 31
    // free.
    for (unsigned int i = 0; i < 8 + 16 + 1; ++i) {
        taken.insert(pool.Take());
        if (i == 0) {
            EXPECT_EQ(pool.GetFreeCount(), 7u);
            EXPECT_EQ(pool.GetNextBlockSize(), 16u);
        }
        if (i == 8) {
            EXPECT_EQ(pool.GetBlockCount(), 2u);
            EXPECT_EQ(pool.GetFreeCount(), 15u);
        }
    }
    EXPECT_EQ(taken.size(), 25u); // all distinct
    EXPECT_EQ(pool.GetBlockCount(), 3u);
    EXPECT_EQ(pool.GetFreeCount(), 31u);
    EXPECT_EQ(pool.GetNextBlockSize(), 64u);
    EXPECT_EQ(pool.GetInitialBlockSize(), 8u);

    NiTObjectPool<Stage> nodes(16);
    nodes.Take();
    EXPECT_EQ(nodes.GetFreeCount(), 15u);
}

TEST(NiTObjectPool, TakeMovesTheLastFreeObjectIntoTheFirstSlot) {
    NiTObjectPool<Stage> pool;
    Stage* first = pool.Take(); // free list was [0..7]; 7 moves to the front
    // Slot 0 is always the one taken. The list now reads 7, 1, ..., 6, so this take gives 7 and
    // moves 6 to the front for the next.
    Stage* second = pool.Take();
    Stage* third = pool.Take();
    EXPECT_EQ(second, first + 7);
    EXPECT_EQ(third, first + 6);
}

TEST(NiTObjectPool, ReturningTwiceLeavesOneFreeEntry) {
    NiTObjectPool<Stage> pool;
    Stage* stage = pool.Take();
    EXPECT_TRUE(pool.Return(stage));
    // Still answers true, but adds no second entry; a duplicate would hand the same object to two
    // callers.
    EXPECT_TRUE(pool.Return(stage));
    EXPECT_EQ(pool.GetFreeCount(), 8u);

    Stage stranger;
    EXPECT_FALSE(pool.Return(&stranger)); // not from this pool
    EXPECT_FALSE(pool.Return(nullptr));
    EXPECT_EQ(pool.GetFreeCount(), 8u);

    std::set<Stage*> again;
    for (int i = 0; i < 8; ++i) {
        again.insert(pool.Take());
    }
    EXPECT_EQ(again.size(), 8u);
    EXPECT_EQ(pool.GetBlockCount(), 1u);
}

TEST(NiTObjectPool, DestroyClearsTheHolder) {
    auto* pool = new NiTObjectPool<Stage>;
    pool->Take();
    // Takes the pointer by reference, so it can set the caller's copy to null.
    NiTObjectPool<Stage>::Destroy(pool);
    EXPECT_EQ(pool, nullptr);
}

// A counted object that can be told it came from a pool.
class PooledPass : public CountedObject {
public:
    // Stage has neither this method nor a reference count, so the pool must treat both as
    // optional.
    void SetFromPool(bool fromPool) { m_bFromPool = fromPool; }
    bool m_bFromPool = false;
};

using NiTObjectPoolRefs = LiveObjectTest;

TEST_F(NiTObjectPoolRefs, TakingAddsAReferenceAndMarksPooled) {
    {
        NiTObjectPool<PooledPass> pool;
        PooledPass* pass = pool.Take();
        EXPECT_EQ(pass->GetRefCount(), 1u);
        EXPECT_TRUE(pass->m_bFromPool);
        EXPECT_EQ(Live(), 8u); // the whole block is made at once
        EXPECT_TRUE(pool.Return(pass));
        // The count is still 1 when the pool goes away, yet all 8 objects are destroyed with it.
        EXPECT_EQ(pass->GetRefCount(), 1u); // returning leaves the count alone
    }
    EXPECT_EQ(Live(), 0u);
}

} // namespace
