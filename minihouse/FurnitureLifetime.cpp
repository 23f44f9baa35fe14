/*
 * Turns a packed expiry date into whole hours left, and those hours into a share of the item's
 * full lifetime.
 */
#include "minihouse/FurnitureLifetime.h"

std::uint32_t FurnitureHoursLeft(std::uint32_t uiPackedDate, std::time_t now) {
    const std::uint32_t year = uiPackedDate & 0xFF;
    if (year == 255) {
        return kFurnitureForever;
    }
    if (year == 0) {
        return kFurnitureUndated;
    }
    std::tm end{};
    end.tm_year = static_cast<int>(year) + 100; // from 1900
    // tm_mon counts from 0, so a packed month of 3 (March) becomes 2.
    end.tm_mon = static_cast<int>((uiPackedDate >> 8) & 0x1F) - 1;
    end.tm_mday = static_cast<int>((uiPackedDate >> 13) & 0x3F);
    end.tm_hour = static_cast<int>((uiPackedDate >> 19) & 0x3F);
    end.tm_min = static_cast<int>((uiPackedDate >> 25) & 0x7F);
    end.tm_sec = 0;
    end.tm_isdst = 0;
    const std::time_t until = std::mktime(&end);
    if (until == static_cast<std::time_t>(-1)) {
        return 0;
    }
    // The date has no seconds, so the current time is cut to its minute as well; 90 minutes left
    // give 5400 / 3600 = 1 hour.
    const std::time_t from = now - now % 60;
    if (until <= from) {
        return 0;
    }
    return static_cast<std::uint32_t>((until - from) / 3600);
}

std::uint32_t FurnitureDurabilityPercent(std::uint32_t uiPackedDate, std::time_t now, std::uint32_t uiLifetimeHours) {
    const std::uint32_t hours = FurnitureHoursLeft(uiPackedDate, now);
    if (hours == kFurnitureForever) {
        return 100;
    }
    if (uiLifetimeHours == 0) {
        return 0;
    }
    // The product is taken in 64 bits so that it cannot overflow; 36 of 48 hours give 75.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(hours) * 100 / uiLifetimeHours);
}
