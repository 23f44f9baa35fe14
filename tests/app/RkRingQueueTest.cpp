/*
 * Checks the ring queue's growth, order and index bookkeeping. Entries are pushed at the write
 * index and popped at the read index, both wrapping at the capacity; a push into a full ring
 * doubles it first.
 */
#include "app/RkRingQueue.h"

#include <gtest/gtest.h>

TEST(RkRingQueue, GrowsByDoublingAndKeepsOrder) {
    RkRingQueue<int> kQueue(1);
    const unsigned expectedCapacity[] = {1, 2, 4, 4, 8};
    for (int i = 0; i < 5; ++i) {
        kQueue.Push(i);
        EXPECT_EQ(kQueue.GetCapacity(), expectedCapacity[i]) << "after push " << i;
        EXPECT_EQ(kQueue.Count(), static_cast<unsigned>(i + 1));
    }
    for (int i = 0; i < 5; ++i) {
        int value = -1;
        ASSERT_TRUE(kQueue.Pop(value));
        EXPECT_EQ(value, i);
    }
    int value = 7;
    // A pop from an empty queue fails and leaves the caller's variable untouched, here at 7.
    EXPECT_FALSE(kQueue.Pop(value));
    EXPECT_EQ(value, 7);
}

TEST(RkRingQueue, WrappedQueueGrowsInQueueOrder) {
    RkRingQueue<int> kQueue(4);
    for (int i = 0; i < 4; ++i) {
        kQueue.Push(i);
    }
    int value = 0;
    kQueue.Pop(value);
    kQueue.Pop(value);
    // The four pushes wrapped the write index to 0 and the two pops moved the read index to 2, so
    // 4 and 5 go into slots 0 and 1.
    kQueue.Push(4);
    kQueue.Push(5); // full again, wrapped: read 2, write 2
    EXPECT_EQ(kQueue.Count(), 4u);
    // Equal indices mean a full ring here, which is why an empty one needs a read index of -1.
    EXPECT_EQ(kQueue.GetReadIndex(), kQueue.GetWriteIndex());
    // At counts from the oldest entry: 3 is slot (2 + 3) % 4 = 1. A position at or beyond the
    // count gives null.
    EXPECT_EQ(*kQueue.At(3), 5);
    EXPECT_EQ(kQueue.At(4), nullptr);
    kQueue.Push(6); // grows: entries copied 2,3,4,5 to the front
    EXPECT_EQ(kQueue.GetCapacity(), 8u);
    EXPECT_EQ(kQueue.GetReadIndex(), 0);
    for (int expected = 2; expected <= 6; ++expected) {
        ASSERT_TRUE(kQueue.Pop(value));
        EXPECT_EQ(value, expected);
    }
    EXPECT_TRUE(kQueue.IsEmpty());
}

TEST(RkRingQueue, EmptiedQueueRestartsAtSlotZero) {
    RkRingQueue<int> kQueue(4);
    int value = 0;
    kQueue.Push(1);
    kQueue.Push(2);
    kQueue.Pop(value);
    kQueue.Pop(value);
    EXPECT_EQ(kQueue.GetReadIndex(), -1);
    EXPECT_EQ(kQueue.GetWriteIndex(), 0);
    kQueue.Push(3);
    EXPECT_EQ(kQueue.GetReadIndex(), 0);
    EXPECT_EQ(kQueue.GetWriteIndex(), 1);
}
