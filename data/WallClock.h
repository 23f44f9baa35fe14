#pragma once
// Calendar time for the data models: quest times, login stamps of friends and guild
// members, list reset times. Seconds since 1970 (the C `time` value) and their local
// calendar fields in the process time zone. Tests replace the source.

#include <cstdint>
#include <ctime>

// Seconds since 1970.
std::int64_t WallClockNow();

using WallClockSource = std::int64_t (*)();
// Installs a fake source; null restores the system clock.
void SetWallClockSource(WallClockSource source);

// The local calendar fields of `time`; false (fields zeroed) when it has none.
bool LocalCalendar(std::int64_t time, std::tm& out);
