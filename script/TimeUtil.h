#pragma once
// Whole counts of minutes, hours or days in a span of seconds, and the range test of a
// broken-down calendar date-time before it is formatted.

#include <cstdint>

// The span divided by 60, 3600 or 86400 in double precision and truncated toward zero
// (not the remainder within the next unit: one day and one hour is 25 hours). A quotient
// outside the 32-bit range saturates at its bound; not a number gives 0.
std::int32_t SecondsToMinutes(double dSeconds);
std::int32_t SecondsToHours(double dSeconds);
std::int32_t SecondsToDays(double dSeconds);

// The runtime's broken-down calendar time: nine signed 32-bit fields in this order.
struct CalendarTime {
    std::int32_t m_iSecond;   // 0-59
    std::int32_t m_iMinute;   // 0-59
    std::int32_t m_iHour;     // 0-23
    std::int32_t m_iDay;      // day of the month, 1-31
    std::int32_t m_iMonth;    // months since January, 0-11
    std::int32_t m_iYear;     // years since 1900, not tested
    std::int32_t m_iWeekDay;  // 0-6
    std::int32_t m_iYearDay;  // 0-365
    std::int32_t m_iDaylight; // not tested
};

// True when the record is present and every tested field lies in its range (bounds
// included). Fields are not compared with each other: 31 February passes.
bool IsValidDateTime(const CalendarTime* pkTime);
