#pragma once
// The packed local date and hour that friend, holy-promise and guild member records keep
// of a player's last logout:
//   bit 0 a mark (online / marked), bits 1-11 the year, 12-15 the month, 16-20 the day,
//   21-25 the hour; bits 26-31 carry other data that every rewrite keeps.

#include <cstdint>
#include <ctime>

constexpr std::uint32_t kLoginStampMark = 0x1;
constexpr std::uint32_t kLoginStampKeptBits = 0xFC000000u;

// `previous` with bits 0-25 replaced by the calendar fields (bit 0 cleared); `year` and
// `month` are taken as given (a four-digit year and 1-12 in every stamp but one).
std::uint32_t PackLoginStamp(std::uint32_t previous, int year, int month, int day, int hour);
// `previous` stamped with the current local date and hour (four-digit year, month 1-12).
std::uint32_t StampLoginNow(std::uint32_t previous);

inline int LoginStampYear(std::uint32_t stamp) {
    return static_cast<int>(stamp >> 1 & 0x7FF);
}
inline int LoginStampMonth(std::uint32_t stamp) {
    return static_cast<int>(stamp >> 12 & 0xF);
}
inline int LoginStampDay(std::uint32_t stamp) {
    return static_cast<int>(stamp >> 16 & 0x1F);
}
inline int LoginStampHour(std::uint32_t stamp) {
    return static_cast<int>(stamp >> 21 & 0x1F);
}
