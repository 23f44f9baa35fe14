/*
 * Holds the stored items by slot index, in a flat array for the low pages and a map for pages from
 * 16 up. A page message clears and refills just the page it names, while money and the open page
 * count apply to the whole storage. That page count decides which indexes the accessors reach, so
 * it must be set before items can be placed. Slots hold counted references, and emptying one
 * releases its item.
 */
#include "data/ItemStorage.h"

#include "data/ChargedEffectTable.h"
#include "data/ItemFactory.h"
#include "data/ItemLocation.h"

#include <algorithm>

ItemStorage& ItemStorage::Instance() {
    static ItemStorage storage;
    return storage;
}

NiPointer<Item>* ItemStorage::Slot(std::uint32_t index) {
    if (!IsOpen(index)) {
        return nullptr;
    }
    if (index < kFixedSlots) {
        return &m_aspSlots[index];
    }
    const auto page = m_kExtraPages.find(static_cast<std::uint8_t>(index / kPageSlots));
    // Index 600 is page 600 / 36 = 16, the first extra page, at slot 600 % 36 = 24.
    return page == m_kExtraPages.end() ? nullptr : &page->second[index % kPageSlots];
}

const NiPointer<Item>* ItemStorage::Slot(std::uint32_t index) const {
    return const_cast<ItemStorage*>(this)->Slot(index);
}

Item* ItemStorage::GetItem(std::uint32_t index) const {
    const NiPointer<Item>* slot = Slot(index);
    return slot ? slot->Get() : nullptr;
}

void ItemStorage::SetItem(Item* item, std::uint32_t index) {
    NiPointer<Item>* slot = Slot(index);
    if (slot) {
        *slot = item;
    }
}

bool ItemStorage::IsSlotFree(std::uint32_t index) const {
    if (!IsOpen(index)) {
        return false;
    }
    const NiPointer<Item>* slot = Slot(index);
    return !slot || !*slot;
}

int ItemStorage::FindFreeSlot(const Item* item) const {
    std::uint32_t pages = 0;
    GetChargedEffectValue(ChargedEffectInfo::kExtraStoragePagesKind, &pages);
    // One extra page opens 72 + 36 = 108 slots; the cap of 576 keeps the scans inside the fixed
    // array. This bound comes from the charged effects, not from m_ucPageCount, which IsOpen
    // tests.
    const std::uint32_t open = std::min(kBaseOpenSlots + kPageSlots * pages, kFixedSlots);
    if (item) {
        for (std::uint32_t i = 0; i < open; ++i) {
            const Item* held = m_aspSlots[i];
            // A partly filled stack wins over an empty slot even when the empty one comes first. A
            // null item skips this pass and gets the first empty slot.
            if (held && held->GetItemId() == item->GetItemId() &&
                held->GetCount() < held->GetMaxStack()) {
                return static_cast<int>(i);
            }
        }
    }
    for (std::uint32_t i = 0; i < open; ++i) {
        if (!m_aspSlots[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void ItemStorage::ClearPage(std::uint8_t page) {
    if (page < kFixedPages) {
        for (std::uint32_t i = 0; i < kPageSlots; ++i) {
            m_aspSlots[page * kPageSlots + i] = nullptr;
        }
    } else {
        const auto found = m_kExtraPages.find(page);
        if (found != m_kExtraPages.end()) {
            for (NiPointer<Item>& slot : found->second) {
                slot = nullptr;
            }
        }
    }
    m_ulMoney = 0;
}

void ItemStorage::FreeHighPages() {
    m_kExtraPages.clear();
}

void ItemStorage::ClearAll() {
    for (NiPointer<Item>& slot : m_aspSlots) {
        slot = nullptr;
    }
    FreeHighPages();
    m_ulMoney = 0;
    m_ucPageCount = 0;
}

bool ItemStorage::ApplyStorageList(const std::uint8_t* message, std::size_t size) {
    constexpr std::size_t kHeaderSize = 12;
    if (!message || size < kHeaderSize) {
        return false;
    }
    const DataRow head(message, static_cast<std::uint32_t>(kHeaderSize));
    const std::uint8_t page = head.U8(9);
    // Clearing comes before SetMoney because ClearPage also zeroes the money.
    ClearPage(page);
    SetMoney(head.U32(0), head.U32(4));
    // The loop below tests IsOpen against this count, so it has to be stored before the records
    // are walked.
    m_ucPageCount = head.U8(8);
    // Fixed pages are never in the map, so HasPage alone would add a useless entry for them.
    if (page >= kFixedPages && !HasPage(page)) {
        m_kExtraPages.emplace(page, Page());
    }
    const std::uint8_t count = head.U8(11);
    std::size_t offset = kHeaderSize;
    for (int i = 0; i < count; ++i) {
        std::uint16_t location = 0;
        int consumed = 0;
        // An item no slot takes is deleted when this pointer goes.
        NiPointer<Item> item = ItemFactory::CreateFromStorageRecord(message + offset, size - offset,
                                                                    &location, &consumed);
        if (consumed == ItemFactory::kTruncated) {
            break;
        }
        // The step is taken before the item is judged, so a record skipped below still leaves the
        // walk at the start of the next one.
        offset += static_cast<std::size_t>(consumed);
        const std::uint32_t index = ItemLocation::GetSlot(location);
        if (!item || ItemLocation::GetKind(location) != ItemLocation::kStorage || !IsOpen(index)) {
            continue;
        }
        if (index < kFixedSlots) {
            m_aspSlots[index] = item;
        } else {
            const auto found = m_kExtraPages.find(page);
            if (found != m_kExtraPages.end()) {
                found->second[index % kPageSlots] = item;
            }
        }
    }
    return true;
}
