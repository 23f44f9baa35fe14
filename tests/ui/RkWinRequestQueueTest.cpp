#include "ui/RkWinRequestQueue.h"

#include <gtest/gtest.h>

namespace {

RkWin* Window(std::intptr_t i) {
    return reinterpret_cast<RkWin*>(i * 16);
}

TEST(RkWinRequestQueue, FiveEntriesGrowTheQueueAndPopInPushOrder) {
    RkWinRequestQueue kQueue;
    EXPECT_EQ(kQueue.GetCapacity(), 1u);
    const unsigned capacities[] = {1, 2, 4, 4, 8};
    for (int i = 0; i < 5; ++i) {
        kQueue.Push(Window(i + 1), 5, i, static_cast<std::intptr_t>(i) << 40);
        EXPECT_EQ(kQueue.GetCapacity(), capacities[i]);
    }
    ASSERT_EQ(kQueue.Count(), 5u);
    EXPECT_EQ(kQueue.At(4)->a, 4);
    EXPECT_EQ(kQueue.At(5), nullptr);
    for (int i = 0; i < 5; ++i) {
        const RkWinRequest kEntry = kQueue.Pop();
        EXPECT_EQ(kEntry.pkWindow, Window(i + 1));
        EXPECT_EQ(kEntry.a, i);
        EXPECT_EQ(kEntry.b, static_cast<std::intptr_t>(i) << 40); // a pointer-wide value
    }
    EXPECT_EQ(kQueue.Count(), 0u);
    EXPECT_EQ(kQueue.Pop().pkWindow, nullptr);
}

TEST(RkWinRequestQueue, AtWrapsAndAClearedWindowStaysInPlace) {
    RkWinRequestQueue kQueue;
    for (int i = 0; i < 4; ++i) {
        kQueue.Push(Window(i + 1), 1, i, 0);
    }
    kQueue.Pop();
    kQueue.Pop();
    kQueue.Push(Window(5), 2, 4, 0);
    kQueue.Push(Window(6), 2, 5, 0); // full and wrapped
    EXPECT_EQ(kQueue.Count(), 4u);
    EXPECT_EQ(kQueue.At(2)->pkWindow, Window(5));
    // The manager clears the window of entries for a destroyed window through At.
    kQueue.At(2)->pkWindow = nullptr;
    kQueue.Pop();
    kQueue.Pop();
    EXPECT_EQ(kQueue.Pop().pkWindow, nullptr);
    EXPECT_EQ(kQueue.Pop().pkWindow, Window(6));
}

} // namespace
