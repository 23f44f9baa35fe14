// Lookups of the item container over the bag and the equipment.

#include "data/ChargedEffectTable.h"
#include "data/ItemContainer.h"
#include "data/ItemLocation.h"

#include <algorithm>

namespace {

// An item at its maximum has no room, so a stack of 20 out of 20 fails while 19 out of 20 passes.
// Callers check for null first, as the item is dereferenced at once.
bool HasRoomOnStack(const Item* item) {
    return item->GetCount() < item->GetMaxStack();
}

} // namespace

Item* ItemContainer::FindItemById(std::uint16_t id) const {
    // Stops the id that marks an empty slot from being searched for as if it were an item.
    if (id == kNoItemId) {
        return nullptr;
    }
    // Equipment goes first, so a worn item wins over a bag item of the same id. The pointer
    // returned is a raw one: the slot's NiPointer keeps the reference, so a caller that outlives a
    // change of the slot needs its own.
    for (const NiPointer<Item>& item : m_aspEquipment) {
        if (item && item->GetItemId() == id) {
            return item;
        }
    }
    for (const NiPointer<Item>& item : m_aspBag) {
        if (item && item->GetItemId() == id) {
            return item;
        }
    }
    return nullptr;
}

int ItemContainer::FindInventorySlotById(std::uint16_t id) const {
    // Walks all 144 slots, open or not.
    for (std::uint32_t i = 0; i < kBagSlots; ++i) {
        if (m_aspBag[i] && m_aspBag[i]->GetItemId() == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int ItemContainer::CountItemsById(std::uint16_t id) const {
    int count = 0;
    for (const NiPointer<Item>& item : m_aspBag) {
        if (item && item->GetItemId() == id) {
            // Three unstackable items give 3 whatever their counts hold; stacks of 20 and 5 give
            // 25.
            count += item->GetMaxStack() == 1 ? 1 : static_cast<int>(item->GetCount());
        }
    }
    return count;
}

int ItemContainer::CountAllById(std::uint16_t id) const {
    int count = 0;
    for (const NiPointer<Item>& item : m_aspEquipment) {
        // Worn items that cannot stack are left out here, while the bag loop below admits a
        // maximum of 1 and adds the item's own count. A worn stack of 5 and a bag stack of 30 give
        // 35.
        if (item && item->GetItemId() == id && item->GetMaxStack() > 1) {
            count += static_cast<int>(item->GetCount());
        }
    }
    for (const NiPointer<Item>& item : m_aspBag) {
        if (item && item->GetItemId() == id && item->GetMaxStack() >= 1) {
            count += static_cast<int>(item->GetCount());
        }
    }
    return count;
}

int ItemContainer::CountBagItems() const {
    return static_cast<int>(
        std::count_if(std::begin(m_aspBag), std::end(m_aspBag),
                      [](const NiPointer<Item>& item) { return item != nullptr; }));
}

bool ItemContainer::HasItemOfClass(std::uint8_t itemClass) const {
    for (const NiPointer<Item>& item : m_aspBag) {
        if (item && item->GetItemClass() == itemClass) {
            return true;
        }
    }
    return false;
}

bool ItemContainer::HasRoomFor(std::uint16_t id) const {
    for (const NiPointer<Item>& item : m_aspBag) {
        // Does not look at which pages are open: with 48 slots open, an empty slot 100 still
        // answers true, though FindFreeSlot would not offer it.
        if (!item || (item->GetItemId() == id && HasRoomOnStack(item))) {
            return true;
        }
    }
    return false;
}

std::uint32_t ItemContainer::GetOpenBagSlots() const {
    // Starts at 0 so that the base size stands when the lookup writes nothing. Two extra pages
    // give 48 + 24 * 2 = 96 slots, four give the full 144.
    std::uint32_t pages = 0;
    GetChargedEffectValue(ChargedEffectInfo::kExtraBagPagesKind, &pages);
    return kBaseBagSlots + kBagPageSlots * pages;
}

int ItemContainer::FindFreeSlot(const Item* item) const {
    // The open count is not capped at its source: five pages give 168, which would index past the
    // array without this minimum.
    const std::uint32_t open = std::min(GetOpenBagSlots(), kBagSlots);
    // The whole open bag is searched for a stack to join before an empty slot is considered, so a
    // part-filled stack in slot 40 wins over an empty slot 3. A null item skips this pass and
    // simply gets the first empty slot.
    if (item) {
        for (std::uint32_t i = 0; i < open; ++i) {
            const Item* held = m_aspBag[i];
            if (held && held->GetItemId() == item->GetItemId() && HasRoomOnStack(held)) {
                return static_cast<int>(i);
            }
        }
    }
    for (std::uint32_t i = 0; i < open; ++i) {
        if (!m_aspBag[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int ItemContainer::CountFreeBagSlots() const {
    const std::uint32_t open = GetOpenBagSlots();
    int free = 0;
    for (std::uint32_t i = 0; i < open; ++i) {
        // The bound is tested first so that a slot number from 144 up is counted without reading
        // the array.
        if (i >= kBagSlots || !m_aspBag[i]) {
            ++free;
        }
    }
    return free;
}

bool ItemContainer::IsBagSlotUsed(std::uint32_t index) const {
    // The index test must stay on the left; it guards the array read.
    return index < kBagSlots && m_aspBag[index] != nullptr;
}

bool ItemContainer::IsEquipSlotUsed(std::uint32_t index) const {
    return index < kEquipSlots && m_aspEquipment[index] != nullptr;
}

bool ItemContainer::FindBagItemByName(std::string_view name, bool prefix,
                                      std::uint16_t* location) const {
    for (std::uint32_t i = 0; i < kBagSlots; ++i) {
        const Item* item = m_aspBag[i];
        // An item without a data row has no index name to compare, so it is passed over.
        if (!item || !item->GetInfo()) {
            continue;
        }
        const std::string_view indexName = item->GetInfo().GetIndexName();
        if (prefix ? indexName.starts_with(name) : indexName == name) {
            // The location is written on a match only; after a false answer the caller's variable
            // is unchanged.
            if (location) {
                *location = ItemLocation::Make(ItemLocation::kBag, static_cast<std::uint16_t>(i));
            }
            return true;
        }
    }
    return false;
}

bool ItemContainer::FindEnchantSocketAddItem(std::uint16_t* location) const {
    return FindBagItemByName("EnchantSocketAdd", false, location);
}

bool ItemContainer::FindEnchantSocketReloadItem(std::uint16_t* location) const {
    return FindBagItemByName("EnchantSocketReload", false, location);
}

bool ItemContainer::FindLicenseClearItem(std::uint16_t* location) const {
    return FindBagItemByName("LicenseClear", false, location);
}

bool ItemContainer::FindMysteryVaultItem(std::uint16_t* location) const {
    // The prefix search accepts names that go on after these letters, and the lowest bag slot
    // wins.
    return FindBagItemByName("MVault", true, location);
}

int ItemContainer::SumBagCountsByName(std::string_view name, std::uint16_t* location) const {
    int sum = 0;
    bool found = false;
    for (std::uint32_t i = 0; i < kBagSlots; ++i) {
        const Item* item = m_aspBag[i];
        if (item && item->GetInfo() && item->GetInfo().GetIndexName() == name) {
            // Adds the raw count for unstackable items too, unlike CountItemsById.
            sum += static_cast<int>(item->GetCount());
            // Keeps the location of the lowest matching slot; later matches add to the sum only.
            if (!found && location) {
                *location = ItemLocation::Make(ItemLocation::kBag, static_cast<std::uint16_t>(i));
            }
            found = true;
        }
    }
    return sum;
}

int ItemContainer::CountFreeStatusReloadItems() const {
    return SumBagCountsByName("FreeStatusReloadOne", nullptr);
}

int ItemContainer::CountSkillReloadBundleItems() const {
    return SumBagCountsByName("SkillReloadbundleOne", nullptr);
}

int ItemContainer::CountRandomOptionRecoverItems(std::uint16_t* location) const {
    // SumBagCountsByName reports a location for a match even when its count is 0. Going through a
    // local leaves the caller's variable unchanged unless the sum reaches 1.
    std::uint16_t first = 0;
    const int sum = SumBagCountsByName("RandomOption_Recover", &first);
    if (sum >= 1 && location) {
        *location = first;
    }
    return sum;
}

Item* ItemContainer::FindFurnitureByHandle(std::uint16_t handle) const {
    // Searches the four furniture arrays in order and returns the first item with the handle.
    for (const auto& room : m_aspFurniture) {
        for (const NiPointer<Item>& item : room) {
            // The furniture handle is attribute 1 (record offset 3).
            if (item && ReadItemU16(item->GetRecord().m_aucBytes + 3) == handle) {
                return item;
            }
        }
    }
    return nullptr;
}
