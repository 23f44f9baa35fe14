#pragma once
// The value texts of the character information window: numbers with thousands commas,
// numbers in millions, the experience line and the colour of a value against its base.

#include "engine/core/NiColor.h"

#include <cstdint>
#include <string>

namespace CharInfoValues {

// "1,234,567": commas between groups of three digits from the right, at most four groups
// (longer numbers keep the extra digits in the first group).
std::string Grouped(std::int64_t iValue);
// "12.34M": the value in millions with two decimals (cut, not rounded), the whole part
// grouped.
std::string Millions(std::int64_t iValue);

struct ExperienceLine {
    std::string m_kText;
    // Empty when the line needs no tooltip.
    std::string m_kTooltip;
};
// The progress within the level against what the level needs, and the percent.
ExperienceLine MakeExperienceLine(std::uint64_t ulStart, std::uint64_t ulNext, std::uint64_t ulExp);

// White when current equals base, red below, green above.
NiColorA ValueColour(std::int64_t iBase, std::int64_t iCurrent);
// "%d (+%d)" with the points put in, "%d" without.
std::string StatText(std::int64_t iCurrent, std::int64_t iExtra);
// "%d" when both ends are equal, else "%d ~ %d".
std::string RangeText(std::int64_t iMinimum, std::int64_t iMaximum);

inline const NiColorA kWhite(1.0f, 1.0f, 1.0f, 1.0f);
inline const NiColorA kRed(1.0f, 0.0f, 0.0f, 1.0f);
inline const NiColorA kGreen(0.4f, 1.0f, 0.2f, 1.0f);
inline const NiColorA kYellow(1.0f, 1.0f, 0.0f, 1.0f);

} // namespace CharInfoValues
