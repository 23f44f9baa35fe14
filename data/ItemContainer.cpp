/*
 * Keeps the player's items in fixed slot arrays grouped by location kind. The slots are counted
 * pointers: storing an item takes a reference, and emptying or overwriting a slot gives one up,
 * which deletes the item if it was the last. ApplyItemList turns a list message into items and
 * hands each to StoreListItem, which picks the array from the packed location. The getters return
 * plain pointers without a reference, so a caller must not keep one past a change to that slot.
 */
#include "data/ItemContainer.h"

#include "data/DataServices.h"
#include "data/ItemFactory.h"
#include "data/ItemLocation.h"
#include "data/MiniHouseTable.h"

namespace {

// Taking the array by reference lets N be deduced, so the loop covers the whole array whatever its
// size.
template <std::size_t N> void ClearArray(NiPointer<Item> (&slots)[N]) {
    for (NiPointer<Item>& slot : slots) {
        slot = nullptr;
    }
}

} // namespace

ItemContainer& ItemContainer::Instance() {
    static ItemContainer container;
    return container;
}

ItemContainer::ItemContainer() = default;

// Lets one request through at a time: while the pending flag is set, further calls return false
// and send nothing.
bool ItemContainer::SendItemUseRequest(std::uint16_t value) {
    if (m_ucItemUsePending != 0) {
        return false;
    }
    // The value goes out low byte first, whatever the machine's byte order: 0x1234 becomes 34 12.
    const std::uint8_t body[2] = {static_cast<std::uint8_t>(value),
                                  static_cast<std::uint8_t>(value >> 8)};
    const DataServices& services = GetDataServices();
    if (services.m_kSendToZone) {
        services.m_kSendToZone(12, 9, body, sizeof(body));
    }
    m_ucItemUsePending = 1;
    return true;
}

// Null means that the kind is not a furniture room. ApplyItemList uses the result untested because
// its case labels name the same four kinds, so a change to one switch must be made in the other.
NiPointer<Item>* ItemContainer::FurnitureArray(std::uint8_t kind) {
    switch (kind) {
    case ItemLocation::kFurnitureRoom:
        return m_aspFurniture[0];
    case ItemLocation::kFurnitureRoom13:
        return m_aspFurniture[1];
    case ItemLocation::kFurnitureRoom14:
        return m_aspFurniture[2];
    case ItemLocation::kFurnitureRoom16:
        return m_aspFurniture[3];
    default:
        return nullptr;
    }
}

const NiPointer<Item>* ItemContainer::FurnitureArray(std::uint8_t kind) const {
    // Casting const away is harmless here, since the other overload only selects an array and the
    // result becomes const again.
    return const_cast<ItemContainer*>(this)->FurnitureArray(kind);
}

Item* ItemContainer::GetBagItem(std::uint32_t index) const {
    return index < kBagSlots ? m_aspBag[index].Get() : nullptr;
}

Item* ItemContainer::GetEquipItem(std::uint32_t index) const {
    return index < kEquipSlots ? m_aspEquipment[index].Get() : nullptr;
}

// One index runs over two arrays: the first kMiniHouseSlots values address the house slots, and
// the next value is item slot 0. The subtraction cannot wrap, because smaller indexes have already
// returned.
Item* ItemContainer::GetMiniHouseItem(std::uint32_t index) const {
    if (index < kMiniHouseSlots) {
        return m_aspMiniHouseSlots[index];
    }
    index -= kMiniHouseSlots;
    return index < kMiniHouseItemSlots ? m_aspMiniHouseItems[index].Get() : nullptr;
}

Item* ItemContainer::GetKind15Item(std::uint32_t index) const {
    return index < kKind15Slots ? m_aspKind15[index].Get() : nullptr;
}

// Serves the furniture kinds only; the bag, equipment and other kinds give null and have their own
// getters.
Item* ItemContainer::GetItemByKind(std::uint8_t kind, std::uint32_t index) const {
    const NiPointer<Item>* slots = FurnitureArray(kind);
    return slots && index < kFurnitureSlots ? slots[index].Get() : nullptr;
}

Item* ItemContainer::GetSecondArrayItem(std::uint32_t index) const {
    return index < kItemPageSlots ? m_aspItemPage[index].Get() : nullptr;
}

void ItemContainer::StoreEquipment(Item* item, std::uint32_t index) {
    if (index < kEquipSlots) {
        m_aspEquipment[index] = item;
    }
}

void ItemContainer::StoreSecondArray(Item* item, std::uint32_t index) {
    if (index >= kItemPageSlots) {
        return;
    }
    m_aspItemPage[index] = item;
    m_iItemPageCount += item ? 1 : -1;
}

// An index out of range stores nothing, and the caller is not told. Furniture kinds end in the
// default case, so they must go through StoreFurniture.
void ItemContainer::StoreItem(std::uint8_t kind, Item* item, std::uint32_t index) {
    switch (kind) {
    case ItemLocation::kItemPage:
        StoreSecondArray(item, index);
        break;
    case ItemLocation::kEquipment:
        StoreEquipment(item, index);
        break;
    case ItemLocation::kBag:
        if (index < kBagSlots) {
            m_aspBag[index] = item;
        }
        break;
    case ItemLocation::kMiniHouse:
        if (index < kMiniHouseSlots) {
            m_aspMiniHouseSlots[index] = item;
        } else if (index - kMiniHouseSlots < kMiniHouseItemSlots) {
            m_aspMiniHouseItems[index - kMiniHouseSlots] = item;
        }
        break;
    case ItemLocation::kKind15:
        if (index < kKind15Slots) {
            m_aspKind15[index] = item;
        }
        ++m_iKind15Count;
        break;
    default:
        break;
    }
}

// True means that an item now sits in the slot. A null item empties the slot and still returns
// false, the same answer as for a bad kind or index.
bool ItemContainer::StoreFurniture(std::uint8_t kind, std::uint32_t index, Item* item) {
    NiPointer<Item>* slots = FurnitureArray(kind);
    if (!slots || index >= kFurnitureSlots) {
        return false;
    }
    slots[index] = item;
    return item != nullptr;
}

void ItemContainer::RemoveFurniture(std::uint8_t kind, std::uint32_t index) {
    NiPointer<Item>* slots = FurnitureArray(kind);
    if (slots && index < kFurnitureSlots) {
        slots[index] = nullptr;
    }
}

void ItemContainer::ClearBag() {
    ClearArray(m_aspBag);
}
void ItemContainer::ClearEquipment() {
    ClearArray(m_aspEquipment);
}

void ItemContainer::ClearItemPage() {
    ClearArray(m_aspItemPage);
    m_iItemPageCount = 0;
}

// Both arrays belong to the one mini-house kind, so a list that replaces that kind has to empty
// both.
void ItemContainer::ClearKind12() {
    ClearArray(m_aspMiniHouseSlots);
    ClearArray(m_aspMiniHouseItems);
}

void ItemContainer::ClearKind15() {
    ClearArray(m_aspKind15);
    m_iKind15Count = 0;
}

void ItemContainer::ClearMiniHouseRooms() {
    for (auto& room : m_aspFurniture) {
        ClearArray(room);
    }
}

// The pending flag and the stored sound name are not touched.
void ItemContainer::ClearAll() {
    ClearBag();
    ClearEquipment();
    ClearItemPage();
    ClearKind12();
    ClearKind15();
    ClearMiniHouseRooms();
}

// On false no slot has taken a reference, so the item still depends on the caller's own.
bool ItemContainer::StoreListItem(Item* item, std::uint16_t location) {
    const std::uint8_t kind = ItemLocation::GetKind(location);
    const std::uint32_t index = ItemLocation::GetSlot(location);
    switch (kind) {
    case ItemLocation::kBag:
        if (index >= kBagSlots) {
            return false;
        }
        m_aspBag[index] = item;
        return true;
    case ItemLocation::kEquipment:
        if (index >= kEquipSlots) {
            return false;
        }
        m_aspEquipment[index] = item;
        return true;
    case ItemLocation::kItemPage:
        if (index >= kItemPageSlots) {
            return false;
        }
        m_aspItemPage[index] = item;
        return true;
    case ItemLocation::kMiniHouse:
        // The limit is the sum of both arrays because StoreItem splits the index between them.
        // Checking it here allows a true result, which StoreItem cannot report.
        if (index >= kMiniHouseSlots + kMiniHouseItemSlots) {
            return false;
        }
        StoreItem(kind, item, index);
        return true;
    case ItemLocation::kKind15:
        if (index >= kKind15Slots) {
            return false;
        }
        m_aspKind15[index] = item;
        return true;
    case ItemLocation::kFurnitureRoom:
        // This room keeps an item that is already in the slot and refuses the new one; the other
        // three rooms overwrite it.
        if (index >= kFurnitureSlots || m_aspFurniture[0][index]) {
            return false;
        }
        m_aspFurniture[0][index] = item;
        return true;
    case ItemLocation::kFurnitureRoom13:
    case ItemLocation::kFurnitureRoom14:
    case ItemLocation::kFurnitureRoom16:
        return StoreFurniture(kind, index, item);
    default:
        return false;
    }
}

// The header is a record count, a kind and a flag byte, with the records after it. Returns the
// bytes used, header included, or 0 when even the header does not fit.
int ItemContainer::ApplyItemList(const std::uint8_t* message, std::size_t size) {
    constexpr std::size_t kHeaderSize = 3;
    if (!message || size < kHeaderSize) {
        return 0;
    }
    const std::uint8_t count = message[0];
    const std::uint8_t kind = message[1];
    // Bit 0 asks for the kind to be emptied first; without it the records add to what is there.
    // The header's kind matters only for this, as each record is placed by its own location.
    if (message[2] & 1) {
        switch (kind) {
        case ItemLocation::kItemPage:
            ClearItemPage();
            break;
        case ItemLocation::kFurnitureRoom:
        case ItemLocation::kFurnitureRoom13:
        case ItemLocation::kFurnitureRoom14:
        case ItemLocation::kFurnitureRoom16: {
            NiPointer<Item>* slots = FurnitureArray(kind);
            for (std::uint32_t i = 0; i < kFurnitureSlots; ++i) {
                slots[i] = nullptr;
            }
            break;
        }
        case ItemLocation::kEquipment:
            ClearEquipment();
            break;
        case ItemLocation::kBag:
            ClearBag();
            break;
        case ItemLocation::kMiniHouse:
            ClearKind12();
            break;
        case ItemLocation::kKind15:
            ClearKind15();
            break;
        default:
            break;
        }
    }
    std::size_t offset = kHeaderSize;
    for (int i = 0; i < count; ++i) {
        std::uint16_t location = 0;
        int consumed = 0;
        // Holding the new item here deletes it at the end of the step unless a slot
        // took a reference (kind 7 and every refused record).
        NiPointer<Item> item = ItemFactory::CreateFromSlotRecord(message + offset, size - offset,
                                                                 &location, &consumed);
        // Stops before the offset moves, so the result counts whole records only: after records of
        // 10 and 12 bytes, a cut-off third one gives 3 + 10 + 12 = 25.
        if (consumed == ItemFactory::kTruncated) {
            break;
        }
        // Advances even when no item was made or its slot refuses it; otherwise the next record
        // would be read from the wrong place.
        offset += static_cast<std::size_t>(consumed);
        if (item && ItemLocation::GetKind(location) != ItemLocation::kDiscard) {
            StoreListItem(item, location);
        }
    }
    return static_cast<int>(offset);
}

// The house itself sits in slot 0. Its table row is found through the index name of its view info,
// and 0 stands for no house or no row.
std::uint16_t ItemContainer::GetMiniHouseId() const {
    const Item* house = m_aspMiniHouseSlots[0];
    if (!house || house->GetItemId() == kNoItemId || !house->GetViewInfo()) {
        return 0;
    }
    const MiniHouseInfo row = FindMiniHouseInfoByName(house->GetViewInfo().GetIndexName());
    return row ? row.GetId() : 0;
}

// The name is copied into a member so that the pointer outlives this call; a later call may change
// the text or move it. With no house or no row, the last name found is returned.
const char* ItemContainer::GetMiniHouseSound() {
    const Item* house = m_aspMiniHouseSlots[0];
    if (house && house->GetItemId() != kNoItemId && house->GetViewInfo()) {
        const MiniHouseInfo row = FindMiniHouseInfoByName(house->GetViewInfo().GetIndexName());
        if (row) {
            m_kMiniHouseSound.assign(row.GetSoundName());
        }
    }
    return m_kMiniHouseSound.c_str();
}

bool ItemContainer::EquipFromBag(std::uint32_t index) {
    Item* item = GetBagItem(index);
    if (!item || !item->GetInfo() || item->GetInfo().GetItemType() != 0) {
        return false;
    }
    const std::uint32_t slot = item->GetInfo().GetEquipSlot();
    if (slot >= kEquipSlots) {
        return false;
    }
    // Equipment must take its reference before the bag slot lets go, since item is a plain pointer
    // and the bag may hold the last reference.
    m_aspEquipment[slot] = item;
    m_aspBag[index] = nullptr;
    return true;
}

// Uses the first free bag slot. With a full bag it returns false and the item stays equipped.
bool ItemContainer::UnequipToBag(std::uint32_t index) {
    Item* item = GetEquipItem(index);
    if (!item || !item->GetInfo() || item->GetInfo().GetItemType() != 0) {
        return false;
    }
    for (std::uint32_t i = 0; i < kBagSlots; ++i) {
        if (!m_aspBag[i]) {
            // Same order as in EquipFromBag: the new slot holds the item before the old one
            // releases it.
            m_aspBag[i] = item;
            m_aspEquipment[index] = nullptr;
            return true;
        }
    }
    return false;
}
