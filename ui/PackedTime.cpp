/*
 * Unpacks the bit fields of a date-time word into a calendar structure and lets mktime convert it
 * as local time.
 */
#include "ui/PackedTime.h"

#include <ctime>

std::int64_t PackedTimeToTime(std::uint32_t uiPacked) {
    std::tm kTime{};
    kTime.tm_sec = 0;
    kTime.tm_min = static_cast<int>((uiPacked >> 25) & 0x7F);
    kTime.tm_hour = static_cast<int>((uiPacked >> 19) & 0x3F);
    kTime.tm_mday = static_cast<int>((uiPacked >> 13) & 0x3F);
    // tm_mon counts from 0 and tm_year from 1900: month 3 becomes 2, year 24 becomes 124.
    kTime.tm_mon = static_cast<int>((uiPacked >> 8) & 0x1F) - 1;
    kTime.tm_year = static_cast<int>(uiPacked & 0xFF) + 100;
    // Lets mktime work out whether daylight saving applies.
    kTime.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&kTime));
}
