/*
 * Holds item references by slot together with two amounts, replaced as a whole by Load or one slot
 * at a time by SetItem and ReleaseItem. Slot numbers are checked against kSlotCount in each method
 * that takes one, so callers may pass a slot straight from a message.
 */
#include "game/GuildTournamentStorage.h"

#include "data/ByteFields.h"
#include "data/ItemFactory.h"
#include "data/ItemLocation.h"

GuildTournamentStorage& GuildTournamentStorage::Instance() {
    static GuildTournamentStorage s_kStorage;
    return s_kStorage;
}

bool GuildTournamentStorage::Load(const std::uint8_t* pucBody, std::size_t uiSize) {
    // Clearing comes first, so a body that is too short leaves the storage empty.
    Clear();
    if (!pucBody || uiSize < kRecordsAt) {
        return false;
    }
    m_llMoney = static_cast<std::int64_t>(GetU64(pucBody + 2));
    m_llSecondAmount = static_cast<std::int64_t>(GetU64(pucBody + 10));
    const std::size_t uiCount = pucBody[18];
    std::size_t uiAt = kRecordsAt;
    for (std::size_t i = 0; i < uiCount; ++i) {
        std::uint16_t usLocation = 0xFFFF;
        int iConsumed = 0;
        NiPointer<Item> spItem =
            ItemFactory::CreateFromStorageRecord(pucBody + uiAt, uiSize - uiAt, &usLocation, &iConsumed);
        // Keeps uiAt at or below uiSize, so the subtraction cannot wrap: at 19 of 100 bytes, a
        // record may use at most 81.
        if (iConsumed <= 0 || static_cast<std::size_t>(iConsumed) > uiSize - uiAt) {
            return false;
        }
        uiAt += static_cast<std::size_t>(iConsumed);
        const std::size_t uiSlot = ItemLocation::GetSlot(usLocation);
        // An item that is not stored is released when spItem goes out of scope.
        if (spItem && ItemLocation::GetKind(usLocation) == kLocationKind && uiSlot < kSlotCount) {
            SetItem(spItem, uiSlot);
        }
    }
    return true;
}

void GuildTournamentStorage::Clear() {
    for (NiPointer<Item>& spItem : m_aspSlots) {
        spItem = nullptr;
    }
    m_llMoney = 0;
    m_llSecondAmount = 0;
}

Item* GuildTournamentStorage::GetItem(std::size_t uiSlot) const {
    // The pointer carries no reference of its own; a caller that keeps it past a change of the
    // slot needs an NiPointer.
    return uiSlot < kSlotCount ? static_cast<Item*>(m_aspSlots[uiSlot]) : nullptr;
}

bool GuildTournamentStorage::IsSlotEmpty(std::size_t uiSlot) const {
    // False can also mean that the slot is out of range, not only that it is used.
    return uiSlot < kSlotCount && !m_aspSlots[uiSlot];
}

void GuildTournamentStorage::SetItem(Item* pkItem, std::size_t uiSlot) {
    if (uiSlot < kSlotCount && m_aspSlots[uiSlot] != pkItem) {
        m_aspSlots[uiSlot] = pkItem;
    }
}

void GuildTournamentStorage::ReleaseItem(std::size_t uiSlot) {
    if (uiSlot < kSlotCount) {
        m_aspSlots[uiSlot] = nullptr;
    }
}

std::int32_t GuildTournamentStorage::FindEmptySlot() const {
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        if (!m_aspSlots[i]) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}
