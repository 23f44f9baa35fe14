/*
 * Checks that the seconds clock never steps back between calls, and that a swapped-in tick source
 * is used, wraps, and can be removed again.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace {

TEST(Clock, MonotonicSecondsNeverGoBack) {
    double previous = platform::MonotonicSeconds();
    for (int i = 0; i < 10000; ++i) {
        const double now = platform::MonotonicSeconds();
        ASSERT_GE(now, previous);
        previous = now;
    }
}

std::uint32_t g_fakeTick = 0;
std::uint32_t FakeTick() { return g_fakeTick; }

TEST(Clock, TickSourceCanBeReplacedAndWraps) {
    platform::SetTickSource(&FakeTick);
    g_fakeTick = 0xFFFFFFF0u;
    const std::uint32_t before = platform::TickMs();
    g_fakeTick += 0x20;
    // Unsigned differences survive the wrap.
    EXPECT_EQ(platform::TickMs() - before, 0x20u);
    // Null takes the fake out again, so later tests don't read g_fakeTick, which is 0x10 by now.
    platform::SetTickSource(nullptr);
    EXPECT_NE(platform::TickMs(), g_fakeTick);
}

} // namespace
