#include "windows/guild/AcademyStorageModel.h"

#include "data/Item.h"
#include "game/GameFrameWork.h"

#include <algorithm>

namespace {

GameFrameWork::AcademyStorage* AcademyStore() {
    GameFrameWork* game = GameFrameWork::Find();
    return game ? &game->GetAcademyStorage() : nullptr;
}

} // namespace

std::uint64_t GetAcademyStorageMoney() {
    const GameFrameWork::AcademyStorage* store = AcademyStore();
    // The 38/110 money word: low half first.
    return store ? (static_cast<std::uint64_t>(store->m_uiValueB) << 32) | store->m_uiValueA : 0;
}

void SetAcademyStorageMoney(std::uint64_t ulMoney) {
    if (GameFrameWork::AcademyStorage* store = AcademyStore()) {
        store->m_uiValueA = static_cast<std::uint32_t>(ulMoney);
        store->m_uiValueB = static_cast<std::uint32_t>(ulMoney >> 32);
    }
}

Item* GetAcademyStorageItem(std::size_t uiSlot) {
    const GameFrameWork::AcademyStorage* store = AcademyStore();
    if (!store || uiSlot >= kAcademyStorageSlotCount) {
        return nullptr;
    }
    for (const auto& [slot, item] : store->m_kItems) {
        if (slot == uiSlot) {
            return item;
        }
    }
    return nullptr;
}

void SetAcademyStorageItem(std::size_t uiSlot, Item* pkItem) {
    GameFrameWork::AcademyStorage* store = AcademyStore();
    if (!store || uiSlot >= kAcademyStorageSlotCount) {
        return;
    }
    auto& items = store->m_kItems;
    auto it = std::find_if(items.begin(), items.end(), [uiSlot](const auto& cell) { return cell.first == uiSlot; });
    if (!pkItem) {
        if (it != items.end()) {
            items.erase(it);
        }
    } else if (it != items.end()) {
        it->second = pkItem;
    } else {
        items.emplace_back(static_cast<std::uint16_t>(uiSlot), pkItem);
    }
}

std::int32_t FindAcademyStorageSlotFor(const Item& kItem) {
    std::int32_t empty = -1;
    for (std::size_t slot = 0; slot < kAcademyStorageSlotCount; ++slot) {
        const Item* held = GetAcademyStorageItem(slot);
        if (!held) {
            if (empty < 0) {
                empty = static_cast<std::int32_t>(slot);
            }
        } else if (held->GetItemId() == kItem.GetItemId() && held->GetCount() < held->GetMaxStack()) {
            return static_cast<std::int32_t>(slot);
        }
    }
    return empty;
}
