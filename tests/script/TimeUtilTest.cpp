// Whole units of a span of seconds and the range test of a calendar date-time.

#include "script/TimeUtil.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Runs the conversions from seconds to whole units and the calendar range test through two tables
// of cases. In the first table each row holds a function pointer, so one loop serves three
// conversions. In the second each row holds a pointer to member, so one loop can change a
// different field of a valid base value per row. The two tests share no state and can run in
// either order.
TEST(TimeUtilTest, SpansTruncateTowardZeroInTheirOwnUnit) {
    struct Case {
        std::int32_t (*m_pfnConvert)(double);
        const char* m_pcName;
        double m_dSeconds;
        std::int32_t m_iResult;
    };
    // -5400 seconds are -1.5 hours and give -1, where rounding down would give -2. Spans beyond
    // the 32-bit range, such as 1e300, stop at the type's limits, and NaN gives 0.
    const Case akCases[] = {
        {&SecondsToHours, "hours", 3599.9, 0},
        {&SecondsToHours, "hours", 3600.0, 1},
        {&SecondsToHours, "hours", 90000.0, 25}, // a day and an hour
        {&SecondsToHours, "hours", -5400.0, -1},
        {&SecondsToMinutes, "minutes", -5400.0, -90},
        {&SecondsToMinutes, "minutes", 59.99, 0},
        {&SecondsToMinutes, "minutes", -60.0, -1},
        {&SecondsToDays, "days", 86399.0, 0},
        {&SecondsToDays, "days", 90000.0, 1},
        {&SecondsToMinutes, "minutes", 1e300, std::numeric_limits<std::int32_t>::max()},
        {&SecondsToMinutes, "minutes", -1e300, std::numeric_limits<std::int32_t>::min()},
        {&SecondsToDays, "days", std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(kCase.m_pfnConvert(kCase.m_dSeconds), kCase.m_iResult)
            << kCase.m_pcName << " of " << kCase.m_dSeconds;
    }
}

TEST(TimeUtilTest, DateTimeFieldsAreTestedAgainstTheirRanges) {
    // The single 1 is the day, the one field here for which 0 is out of range.
    const CalendarTime kBase{0, 0, 0, 1, 0, 0, 0, 0, 0};
    struct Case {
        const char* m_pcName;
        std::int32_t CalendarTime::*m_pField;
        std::int32_t m_iValue;
        bool m_bValid;
    };
    // Months and year days count from 0, so 11 and 365 are their last valid values.
    const Case akCases[] = {
        {"day 0", &CalendarTime::m_iDay, 0, false},
        {"day 31", &CalendarTime::m_iDay, 31, true},
        {"month 11", &CalendarTime::m_iMonth, 11, true},
        {"month 12", &CalendarTime::m_iMonth, 12, false},
        {"year day 365", &CalendarTime::m_iYearDay, 365, true},
        {"year day 366", &CalendarTime::m_iYearDay, 366, false},
        {"second 60", &CalendarTime::m_iSecond, 60, false},
        {"second -1", &CalendarTime::m_iSecond, -1, false},
        {"minute 59", &CalendarTime::m_iMinute, 59, true},
        {"hour 24", &CalendarTime::m_iHour, 24, false},
        {"week day 7", &CalendarTime::m_iWeekDay, 7, false},
        {"year -5", &CalendarTime::m_iYear, -5, true},
        {"daylight 7", &CalendarTime::m_iDaylight, 7, true},
    };
    EXPECT_TRUE(IsValidDateTime(&kBase));
    EXPECT_FALSE(IsValidDateTime(nullptr));
    for (const Case& kCase : akCases) {
        // A fresh copy per row keeps all other fields valid, so the result depends on the one
        // changed field.
        CalendarTime kTime = kBase;
        kTime.*kCase.m_pField = kCase.m_iValue;
        EXPECT_EQ(IsValidDateTime(&kTime), kCase.m_bValid) << kCase.m_pcName;
    }
    // Fields are not compared with each other: 31 February passes.
    CalendarTime kFebruary = kBase;
    kFebruary.m_iMonth = 1;
    kFebruary.m_iDay = 31;
    kFebruary.m_iWeekDay = 6;
    EXPECT_TRUE(IsValidDateTime(&kFebruary));
}

} // namespace
