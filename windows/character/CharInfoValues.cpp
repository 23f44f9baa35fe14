/*
 * Turns character numbers into the texts and colours of an information display. Grouped and
 * Millions share the same digit grouping and handle the sign apart from the magnitude, and
 * MakeExperienceLine picks between them by the size of the progress. The functions keep no state.
 */
#include "windows/character/CharInfoValues.h"

#include <cstdio>

namespace CharInfoValues {

namespace {

constexpr int kMaxGroups = 4;

// The magnitude of a signed value without overflow at the lowest value.
std::uint64_t Magnitude(std::int64_t iValue) {
    // Negating after the cast to unsigned is defined for every value, where negating the lowest
    // signed one would overflow.
    return iValue < 0 ? 0 - static_cast<std::uint64_t>(iValue) : static_cast<std::uint64_t>(iValue);
}

std::string GroupedMagnitude(std::uint64_t ulValue) {
    std::string kLow;
    int iGroups = 1;
    // At most three groups are split off, so the leading part may exceed three digits:
    // 1234567890123456 gives "1234567,890,123,456". The zero padding keeps 1005 as "1,005".
    while (ulValue >= 1000 && iGroups < kMaxGroups) {
        char acGroup[8];
        std::snprintf(acGroup, sizeof(acGroup), ",%03u", static_cast<unsigned>(ulValue % 1000));
        kLow = acGroup + kLow;
        ulValue /= 1000;
        ++iGroups;
    }
    return std::to_string(ulValue) + kLow;
}

std::string Sign(std::int64_t iValue) {
    return iValue < 0 ? "-" : "";
}

} // namespace

std::string Grouped(std::int64_t iValue) {
    return Sign(iValue) + GroupedMagnitude(Magnitude(iValue));
}

std::string Millions(std::int64_t iValue) {
    // Division cuts off instead of rounding: 12345678 gives 1234 hundredths and "12.34M". The sign
    // comes from the hundredths, so -5000 shows "0.00M" without a minus.
    const std::int64_t iHundredths = iValue / 10000;
    const std::uint64_t ulHundredths = Magnitude(iHundredths);
    char acFraction[8];
    std::snprintf(acFraction, sizeof(acFraction), ".%02u", static_cast<unsigned>(ulHundredths % 100));
    return Sign(iHundredths) + GroupedMagnitude(ulHundredths / 100) + acFraction + "M";
}

ExperienceLine MakeExperienceLine(std::uint64_t ulStart, std::uint64_t ulNext, std::uint64_t ulExp) {
    // Both amounts count from the level's start: start 1000, next 3000 and experience 1500 give
    // "500/2,000" and 25%. An empty span gives 0% instead of dividing by zero.
    const auto iNeed = static_cast<std::int64_t>(ulNext - ulStart);
    const auto iProgress = static_cast<std::int64_t>(ulExp - ulStart);
    // Wide arithmetic: progress x 100 must not overflow for any experience.
    const std::int64_t iPercent =
        iNeed == 0 ? 0 : static_cast<std::int64_t>(static_cast<__int128>(iProgress) * 100 / iNeed);
    ExperienceLine kLine;
    const std::string kPercent = "   " + std::to_string(iPercent) + "%";
    // Below a million the exact figures fit the line and the tooltip stays empty; from there on
    // the line is shortened and the tooltip carries the exact figures.
    if (iProgress / 1000000 == 0) {
        kLine.m_kText = Grouped(iProgress) + "/" + Grouped(iNeed) + kPercent;
        return kLine;
    }
    kLine.m_kText = Millions(iProgress) + "/" + Millions(iNeed) + kPercent;
    kLine.m_kTooltip = Grouped(iProgress) + "/" + Grouped(iNeed);
    return kLine;
}

NiColorA ValueColour(std::int64_t iBase, std::int64_t iCurrent) {
    if (iCurrent == iBase) {
        return kWhite;
    }
    return iCurrent < iBase ? kRed : kGreen;
}

std::string StatText(std::int64_t iCurrent, std::int64_t iExtra) {
    if (iExtra != 0) {
        return std::to_string(iCurrent) + " (+" + std::to_string(iExtra) + ")";
    }
    return std::to_string(iCurrent);
}

std::string RangeText(std::int64_t iMinimum, std::int64_t iMaximum) {
    if (iMinimum == iMaximum) {
        return std::to_string(iMinimum);
    }
    return std::to_string(iMinimum) + " ~ " + std::to_string(iMaximum);
}

} // namespace CharInfoValues
