#pragma once
// The lifetime of a furniture item: its packed expiry date (32 bits at offset 25 of the
// item record: bits 0-7 the year minus 2000, 8-12 the month, 13-18 the day, 19-24 the
// hour, 25-31 the minute) against the local time now.

#include <cstdint>
#include <ctime>

// Year byte 255: the piece never ends.
constexpr std::uint32_t kFurnitureForever = 100000;
// Year byte 0: the piece carries no date.
constexpr std::uint32_t kFurnitureUndated = 200000;

// The whole hours left until the date (local time, seconds 0, no daylight saving), 0
// once it has passed; kFurnitureForever or kFurnitureUndated for the two marks.
std::uint32_t FurnitureHoursLeft(std::uint32_t uiPackedDate, std::time_t now);
// The hours left against the full lifetime in hours, in percent (truncated): 100 for a
// piece that never ends, 0 without a lifetime.
std::uint32_t FurnitureDurabilityPercent(std::uint32_t uiPackedDate, std::time_t now, std::uint32_t uiLifetimeHours);
