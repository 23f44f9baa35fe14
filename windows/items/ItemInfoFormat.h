#pragma once
// What the item tooltip's writers share: the texts of the three text tables, formatting
// with a format text that comes from data, and the option values of an item.

#include "data/CheckedFormat.h"
#include "data/DataRow.h"
#include "data/TextData.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class Item;

// The item classes the sections tell apart.
inline constexpr std::uint32_t kItemInfoClassAmulet = 4;
inline constexpr std::uint32_t kItemInfoClassWeapon = 5;
inline constexpr std::uint32_t kItemInfoClassShield = 7;
inline constexpr std::uint32_t kItemInfoClassBind = 13;
inline constexpr std::uint32_t kItemInfoClassHouseSkin = 18;
inline constexpr std::uint32_t kItemInfoClassRiding = 23;
inline constexpr std::uint32_t kItemInfoClassAmount = 24;
inline constexpr std::uint32_t kItemInfoClassCostumeWeapon = 26;
inline constexpr std::uint32_t kItemInfoClassCapsule = 29;
inline constexpr std::uint32_t kItemInfoClassCostumeShield = 37;
inline constexpr std::uint32_t kItemInfoClassBracelet = 38;

inline std::string_view ItemInfoText1(std::uint32_t uiId) {
    return TextData::GetText(uiId);
}
inline std::string_view ItemInfoText2(std::uint32_t uiId) {
    return TextData2::GetText(uiId);
}
inline std::string_view ItemInfoText3(std::uint32_t uiId) {
    return TextData3::GetText(uiId);
}
inline std::string ItemInfoFormat(std::string_view kFormat, std::initializer_list<FormatArg> kArgs) {
    return FormatChecked(kFormat, kArgs);
}

// Option values by kind 0-14 (0 where absent); kinds above 14 are ignored.
using ItemOptionValues = std::array<std::int32_t, 15>;

// Reads an option record: a head byte h and h / 2 entries {kind, u16 value}; it counts
// only when h is odd and above 1. False (all 0) otherwise.
bool ReadItemOptionValues(const std::uint8_t* pucRecord, ItemOptionValues& kValues);

// The weapon-title record of a licence (monster id, kill count); empty when none.
DataRow FindWeaponTitleRecord(std::uint16_t usMobId, std::uint32_t uiCount, int& iLevel);
