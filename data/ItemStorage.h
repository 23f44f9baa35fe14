#pragma once
// The account storage reached through an NPC: pages of 36 slots (16 fixed pages, further
// pages on demand), the number of open pages and the stored money. Filled by the storage
// page message (15/8) each time the storage is opened.

#include "data/Item.h"
#include "engine/core/NiPointer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>

class ItemStorage {
public:
    static constexpr std::uint32_t kPageSlots = 36;
    static constexpr std::uint32_t kFixedPages = 16;
    static constexpr std::uint32_t kFixedSlots = kPageSlots * kFixedPages;
    // Slots open without extra storage pages.
    static constexpr std::uint32_t kBaseOpenSlots = 72;

    static ItemStorage& Instance();

    ItemStorage() = default;
    ItemStorage(const ItemStorage&) = delete;
    ItemStorage& operator=(const ItemStorage&) = delete;

    std::uint64_t GetMoney() const { return m_ulMoney; }
    void SetMoney(std::uint32_t low, std::uint32_t high) {
        m_ulMoney = static_cast<std::uint64_t>(high) << 32 | low;
    }
    std::uint8_t GetPageCount() const { return m_ucPageCount; }

    // Null for an index at or above 36 x open pages; a fixed slot below 576; else the
    // extra page index / 36 at index % 36 (null without that page).
    Item* GetItem(std::uint32_t index) const;
    // Ignored for closed indexes and missing extra pages.
    void SetItem(Item* item, std::uint32_t index);
    // False for closed and occupied slots; true otherwise, also for a missing extra page.
    bool IsSlotFree(std::uint32_t index) const;
    bool HasPage(std::uint8_t page) const { return m_kExtraPages.count(page) != 0; }
    // In the fixed slots open by the storage extension (72 + 36 per extra page of the
    // active charged effects): a slot of the same id with room on its stack, else the
    // first empty slot; -1 when none.
    int FindFreeSlot(const Item* item) const;
    // Empties the page (fixed or extra) and sets the money to 0.
    void ClearPage(std::uint8_t page);
    // Releases every extra page and its items.
    void FreeHighPages();
    // Every stored item released, no pages open and no money (the game is left).
    void ClearAll();
    // The storage page message: u32 money low, u32 money high, u8 open pages, u8 page
    // number, u8 (not read), u8 record count, then storage records. False (nothing
    // changed) for a message shorter than its 12-byte head; a record that runs past the
    // message ends the walk.
    bool ApplyStorageList(const std::uint8_t* message, std::size_t size);

private:
    using Page = std::array<NiPointer<Item>, kPageSlots>;
    // The slot of an open index; null when closed or on a missing page.
    NiPointer<Item>* Slot(std::uint32_t index);
    const NiPointer<Item>* Slot(std::uint32_t index) const;
    bool IsOpen(std::uint32_t index) const {
        return index < kPageSlots * static_cast<std::uint32_t>(m_ucPageCount);
    }

    std::uint64_t m_ulMoney = 0;
    std::uint8_t m_ucPageCount = 0;
    NiPointer<Item> m_aspSlots[kFixedSlots];
    std::map<std::uint8_t, Page> m_kExtraPages;
};
