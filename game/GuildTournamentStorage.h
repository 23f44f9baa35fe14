#pragma once
// The guild tournament storage: the rewards the own guild won, up to 36 items, the money
// held for it (copper) and a second amount the server sends with the contents. One
// process-wide store: the contents message (29/146) fills it whole, the item messages
// change single slots, and the storage window reads it.

#include "data/Item.h"
#include "data/ItemLocation.h"
#include "engine/core/NiPointer.h"

#include <array>
#include <cstddef>
#include <cstdint>

class GuildTournamentStorage {
public:
    static constexpr std::size_t kSlotCount = 36;
    // Location kind of a stored item (the location word's bits 10-15).
    static constexpr std::uint8_t kLocationKind = ItemLocation::kGuildStorage;
    // The contents message: u16 result, i64 money (2), i64 second amount (10), u8 record
    // count (18), the storage item records from 19.
    static constexpr std::uint16_t kContentsResult = 4672;
    static constexpr std::size_t kRecordsAt = 19;

    static GuildTournamentStorage& Instance();

    // Replaces the whole contents from a contents message body. A record of another kind
    // or for a slot past 35 is released and the next one read; two records for one slot
    // leave the later. False when the body is shorter than its head or a record does not
    // fit in it (the records read before it stay).
    bool Load(const std::uint8_t* pucBody, std::size_t uiSize);
    // Releases every item and sets both amounts to 0.
    void Clear();

    std::int64_t GetMoney() const { return m_llMoney; }
    void SetMoney(std::int64_t llMoney) { m_llMoney = llMoney; }
    std::int64_t GetSecondAmount() const { return m_llSecondAmount; }

    // Null for an empty slot or a slot past 35.
    Item* GetItem(std::size_t uiSlot) const;
    // True for a slot below 36 that holds no item.
    bool IsSlotEmpty(std::size_t uiSlot) const;
    // The slot holds the item (null empties it); nothing past slot 35.
    void SetItem(Item* pkItem, std::size_t uiSlot);
    void ReleaseItem(std::size_t uiSlot);
    // The lowest empty slot; -1 when all 36 are used.
    std::int32_t FindEmptySlot() const;

private:
    std::int64_t m_llMoney = 0;
    std::int64_t m_llSecondAmount = 0;
    std::array<NiPointer<Item>, kSlotCount> m_aspSlots;
};
