#pragma once
// The guild academy storage as the academy windows use it: 72 item slots (location kind 0)
// and the academy's money, kept by GuildAcademyStorage (filled by 38/110); these
// functions are the one place the academy windows and tasks read and change it.

#include <cstddef>
#include <cstdint>

class Item;

constexpr std::size_t kAcademyStorageSlotCount = 72;

std::uint64_t GetAcademyStorageMoney();
void SetAcademyStorageMoney(std::uint64_t ulMoney);
// The item of a slot; null for an empty slot or a slot of 72 and above.
Item* GetAcademyStorageItem(std::size_t uiSlot);
// The slot takes the item (a counted reference; null empties it); slots of 72 and above
// are ignored.
void SetAcademyStorageItem(std::size_t uiSlot, Item* pkItem);
// The first slot holding the same item id with room on its stack, else the first empty
// slot; -1 when there is none.
std::int32_t FindAcademyStorageSlotFor(const Item& kItem);
