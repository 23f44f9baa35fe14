#pragma once
// The 16-bit location of an item in every item message: the location kind in bits 10-15,
// the slot index in bits 0-9.

#include <cstdint>

namespace ItemLocation {

enum Kind : std::uint8_t {
    kGuildAcademyStorage = 0,
    kItemPage = 2,
    kFurnitureRoom = 3,
    kGuildStorage = 4,
    kStorage = 6,
    kDiscard = 7,
    kEquipment = 8,
    kBag = 9,
    kMiniHouse = 12,
    kFurnitureRoom13 = 13,
    kFurnitureRoom14 = 14,
    kKind15 = 15,
    kFurnitureRoom16 = 16,
};

constexpr std::uint8_t GetKind(std::uint16_t location) {
    return static_cast<std::uint8_t>(location >> 10);
}
constexpr std::uint16_t GetSlot(std::uint16_t location) {
    return location & 0x3FF;
}
constexpr std::uint16_t Make(std::uint8_t kind, std::uint16_t slot) {
    return static_cast<std::uint16_t>(kind << 10 | (slot & 0x3FF));
}

} // namespace ItemLocation
