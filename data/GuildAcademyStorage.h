#pragma once
// The client's copy of the guild academy's storage: 72 item slots (location kind 0) and a
// 64-bit money amount. One process-wide store: the storage list (38/110) fills it whole,
// the item relocation message (12/1) changes single slots, the academy task sets the money,
// and the inventory asks it for a slot to move an item into.

#include "data/Item.h"
#include "data/ItemLocation.h"
#include "engine/core/NiPointer.h"

#include <array>
#include <cstddef>
#include <cstdint>

class GuildAcademyStorage {
public:
    static constexpr std::size_t kSlotCount = 72;
    // Location kind of a stored item (the location word's bits 10-15).
    static constexpr std::uint8_t kLocationKind = ItemLocation::kGuildAcademyStorage;
    // The list body: u16 result, money (low word at 2, high word at 6), u8 record count
    // (10), the storage item records from 11.
    static constexpr std::size_t kCountAt = 10;
    static constexpr std::size_t kRecordsAt = 11;

    static GuildAcademyStorage& Instance();

    // Replaces the whole contents from a list body. A record of another kind or for a slot
    // past 71 is dropped and the next one read. False when the body is shorter than its
    // head or a record does not fit in it (the records read before it stay).
    bool LoadList(const std::uint8_t* pucBody, std::size_t uiSize);
    // Releases every slot and sets the money to 0.
    void Clear();

    std::int64_t GetMoney() const { return m_i64Money; }
    void SetMoney(std::uint32_t uiLow, std::uint32_t uiHigh);

    // Null for an empty slot or a slot past 71.
    Item* GetItem(std::size_t uiSlot) const;
    // True for a slot below 72 that holds no item.
    bool IsSlotEmpty(std::size_t uiSlot) const;
    // The slot holds the item (null empties it); nothing past slot 71.
    void SetItem(Item* pkItem, std::size_t uiSlot);
    void RemoveItem(std::size_t uiSlot);
    // The lowest empty slot; -1 when all 72 are used.
    std::int32_t FirstEmptySlot() const;
    // Where the item would go: the first slot with the same item id and room on its stack,
    // else the first empty slot; -1 when neither.
    std::int32_t FindSlotFor(const Item* pkItem) const;

private:
    std::int64_t m_i64Money = 0;
    std::array<NiPointer<Item>, kSlotCount> m_pSlots;
};
