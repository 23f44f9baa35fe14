// The character sheet's value texts: thousands commas and millions, the experience line
// with its percent and tooltip, and a value's text and colour against its base.

#include "windows/character/CharInfoValues.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(CharInfoValuesTest, NumbersAreGroupedAndWrittenInMillions) {
    const struct {
        std::int64_t m_iValue;
        const char* m_pcGrouped;
        const char* m_pcMillions;
    } cases[] = {
        {0, "0", "0.00M"},
        {999, "999", "0.00M"},
        {1000, "1,000", "0.00M"},
        {1000000, "1,000,000", "1.00M"},
        {12345678, "12,345,678", "12.34M"},
        {1234567890, "1,234,567,890", "1,234.56M"},
        // More than twelve digits stay in the first group.
        {12345678901234, "12345,678,901,234", "12,345,678.90M"},
        {-1234567, "-1,234,567", "-1.23M"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036,854,775,808", "-9223,372,036,854.77M"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CharInfoValues::Grouped(c.m_iValue), c.m_pcGrouped) << c.m_iValue;
        EXPECT_EQ(CharInfoValues::Millions(c.m_iValue), c.m_pcMillions) << c.m_iValue;
    }
}

TEST(CharInfoValuesTest, ExperienceLineShowsProgressNeedAndPercent) {
    const struct {
        std::uint64_t m_ulStart;
        std::uint64_t m_ulNext;
        std::uint64_t m_ulExp;
        const char* m_pcText;
        const char* m_pcTooltip;
    } cases[] = {
        // A level that needs nothing shows 0 percent.
        {500, 500, 500, "0/0   0%", ""},
        {0, 2000000, 999999, "999,999/2,000,000   49%", ""},
        {0, 2000000, 1000000, "1.00M/2.00M   50%", "1,000,000/2,000,000"},
        {1000, 4000, 2500, "1,500/3,000   50%", ""},
        // Huge values do not overflow the percent.
        {0, 100000000000000000ULL, 50000000000000000ULL, "50,000,000,000.00M/100,000,000,000.00M   50%",
         "50000000,000,000,000/100000000,000,000,000"},
    };
    for (const auto& c : cases) {
        const CharInfoValues::ExperienceLine line = CharInfoValues::MakeExperienceLine(c.m_ulStart, c.m_ulNext, c.m_ulExp);
        EXPECT_EQ(line.m_kText, c.m_pcText);
        EXPECT_EQ(line.m_kTooltip, c.m_pcTooltip);
    }
}

TEST(CharInfoValuesTest, ValuesAreColouredAgainstTheirBase) {
    using CharInfoValues::ValueColour;
    EXPECT_EQ(ValueColour(15, 15), CharInfoValues::kWhite);
    EXPECT_EQ(ValueColour(15, 20), CharInfoValues::kGreen);
    EXPECT_EQ(ValueColour(15, 12), CharInfoValues::kRed);
    EXPECT_EQ(CharInfoValues::StatText(15, 0), "15");
    EXPECT_EQ(CharInfoValues::StatText(20, 5), "20 (+5)");
    EXPECT_EQ(CharInfoValues::RangeText(30, 30), "30");
    EXPECT_EQ(CharInfoValues::RangeText(30, 45), "30 ~ 45");
}

} // namespace
