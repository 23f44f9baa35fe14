// The date formatter of the charged item windows: the packed fields, the year byte 255 as
// no date, and a buffer too small for the text left untouched.

#include "data/TimedItems.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr std::uint32_t Packed(std::uint32_t year, std::uint32_t month, std::uint32_t day, std::uint32_t hour,
                               std::uint32_t minute) {
    return year | month << 8 | day << 13 | hour << 19 | minute << 25;
}

TEST(TimedItemsTest, PackedDatesAreWrittenWhenTheBufferHoldsThem) {
    const struct {
        std::uint32_t m_uiDate;
        std::size_t m_uiSize;
        const char* m_pcText;
    } cases[] = {
        {Packed(26, 12, 17, 21, 5), 20, "2026-12-17 21:05"},
        {Packed(0, 1, 1, 0, 0), 17, "2000-01-01 00:00"},
        {Packed(254, 31, 63, 63, 127), 20, "2254-31-63 63:127"},
        {Packed(255, 12, 17, 21, 5), 20, ""},
        {Packed(26, 12, 17, 21, 5), 16, "unchanged"},
    };
    for (const auto& c : cases) {
        char buffer[24] = "unchanged";
        FormatPackedDateTime(c.m_uiDate, buffer, c.m_uiSize);
        EXPECT_EQ(std::string(buffer), std::string(c.m_pcText).substr(0, c.m_uiSize - 1)) << c.m_uiDate;
    }
}

} // namespace
