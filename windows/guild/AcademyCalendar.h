#pragma once
// Calendar times as the academy and wedding messages carry them: nine 32-bit fields of a
// broken-down time (seconds, minutes, hours, day, month 0-11, years since 1900, week day,
// year day, summer time), 36 bytes. A time is formatted only when its fields are in range,
// so that a broken time never reaches the formatter.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

constexpr std::size_t kCalendarTimeSize = 36;

// The fields lie in their ranges (seconds 0-60, minutes 0-59, hours 0-23, day 1-31,
// month 0-11, years 0-1100 after 1900, week day 0-6, year day 0-365).
bool IsValidCalendarTime(const std::tm& kTime);
// The 36 bytes as a time; false (and `kTime` cleared) when they are not a valid time.
bool ReadCalendarTime(const std::uint8_t* pucBytes, std::tm& kTime);
// The time through the strftime format in `uiLimit` bytes with the terminator; empty for an
// invalid time or a text that does not fit.
std::string FormatCalendarTime(const std::tm& kTime, const char* pcFormat, std::size_t uiLimit);
