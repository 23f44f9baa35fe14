// The heap's reserve faulted in ahead: what the heap already holds stays as it was, the
// count never passes the reserve, and without a reserve (as under the address sanitizer,
// which keeps a heap of its own) nothing happens.

#include "platform/MemoryPolicy.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr std::size_t kMegabyte = 1024 * 1024;

TEST(MemoryPolicyTest, PrefaultingTheReserveKeepsWhatTheHeapHolds) {
    platform::ReserveHeapInLargePages();
    EXPECT_EQ(platform::PrefaultHeapReserve(0), 0u);
    // A block handed out before and one after the reserve is faulted in, both filled.
    std::vector<std::uint8_t> before(3 * kMegabyte);
    for (std::size_t i = 0; i < before.size(); ++i) {
        before[i] = static_cast<std::uint8_t>(i * 31 + 7);
    }
    const std::size_t done = platform::PrefaultHeapReserve(1024 * kMegabyte);
    if (done == 0) {
        GTEST_SKIP() << "no heap reserve here, or the system cannot fault pages in ahead";
    }
    EXPECT_LT(done, 1024 * kMegabyte) << "no more than the reserve holds";
    EXPECT_EQ(platform::PrefaultHeapReserve(done / 2), done / 2) << "a part of the reserve";
    std::vector<std::uint8_t> after(3 * kMegabyte, 0x5A);
    for (std::size_t i = 0; i < before.size(); ++i) {
        ASSERT_EQ(before[i], static_cast<std::uint8_t>(i * 31 + 7)) << "byte " << i;
    }
    for (std::size_t i = 0; i < after.size(); ++i) {
        ASSERT_EQ(after[i], 0x5A) << "byte " << i;
    }
}

} // namespace
