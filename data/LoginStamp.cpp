/*
 * Packs a calendar date and hour into bits 1-25 of a stamp, clears bit 0 and keeps the six top
 * bits.
 */
#include "data/LoginStamp.h"

#include "data/WallClock.h"

std::uint32_t PackLoginStamp(std::uint32_t previous, int year, int month, int day, int hour) {
    std::uint32_t stamp = previous & kLoginStampKeptBits;
    // The shift binds tighter than the mask: 2024 << 1 is 0xFD0, inside bits 1-11.
    stamp |= static_cast<std::uint32_t>(year) << 1 & 0x00000FFEu;
    stamp |= static_cast<std::uint32_t>(month) << 12 & 0x0000F000u;
    stamp |= static_cast<std::uint32_t>(day) << 16 & 0x001F0000u;
    stamp |= static_cast<std::uint32_t>(hour) << 21 & 0x03E00000u;
    return stamp;
}

std::uint32_t StampLoginNow(std::uint32_t previous) {
    std::tm local;
    LocalCalendar(WallClockNow(), local);
    // std::tm counts years from 1900 and months from 0.
    return PackLoginStamp(previous, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                          local.tm_hour);
}
