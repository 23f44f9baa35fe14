#pragma once
// The packed date-time of server records: one 32-bit little-endian word holding, from the
// lowest bit, the year minus 2000 (8 bits), the month 1-12 (5), the day (6), the hour (6)
// and the minute (7). It carries no seconds.

#include <cstdint>

// Seconds since 1970 of the packed local date-time; -1 when the calendar cannot convert
// it. Fields out of range are left to the calendar's normalisation (month 0 is the
// December before, day 0 the last day of the month before: 0 is 30 November 1999).
std::int64_t PackedTimeToTime(std::uint32_t uiPacked);
