/*
 * Holds one shared storage and fills it from a server list by walking item records of varying
 * length. LoadList clears the old contents, then has ItemFactory parse at the current offset and
 * report the bytes used, which decides where the next record starts. Methods that take a slot
 * number check it against the capacity first.
 */
#include "data/GuildAcademyStorage.h"

#include "data/ByteFields.h"
#include "data/ItemFactory.h"

GuildAcademyStorage& GuildAcademyStorage::Instance() {
    static GuildAcademyStorage s_kStorage;
    return s_kStorage;
}

bool GuildAcademyStorage::LoadList(const std::uint8_t* pucBody, std::size_t uiSize) {
    // Clearing comes before the checks, so a rejected body leaves the storage empty and not with
    // its old contents.
    Clear();
    if (!pucBody || uiSize < kRecordsAt) {
        return false;
    }
    SetMoney(GetU32(pucBody + 2), GetU32(pucBody + 6));
    const std::size_t uiCount = pucBody[kCountAt];
    std::size_t uiAt = kRecordsAt;
    for (std::size_t i = 0; i < uiCount; ++i) {
        if (uiAt >= uiSize) {
            return false;
        }
        // If this value stays unchanged, its kind bits read 63, not the storage's kind 0, and the
        // item is dropped.
        std::uint16_t usLocation = 0xFFFF;
        int iConsumed = 0;
        NiPointer<Item> spItem =
            ItemFactory::CreateFromStorageRecord(pucBody + uiAt, uiSize - uiAt, &usLocation, &iConsumed);
        // A zero length would never advance, and one beyond the remaining bytes would make uiSize
        // - uiAt wrap around.
        if (iConsumed <= 0 || static_cast<std::size_t>(iConsumed) > uiSize - uiAt) {
            return false;
        }
        uiAt += static_cast<std::size_t>(iConsumed);
        const std::size_t uiSlot = ItemLocation::GetSlot(usLocation);
        if (spItem && ItemLocation::GetKind(usLocation) == kLocationKind && uiSlot < kSlotCount) {
            SetItem(spItem, uiSlot);
        }
    }
    return true;
}

void GuildAcademyStorage::Clear() {
    for (NiPointer<Item>& spItem : m_pSlots) {
        spItem = nullptr;
    }
    m_i64Money = 0;
}

void GuildAcademyStorage::SetMoney(std::uint32_t uiLow, std::uint32_t uiHigh) {
    // The high word is widened before the shift, as shifting a 32-bit value by 32 is undefined.
    // High 1 and low 5 give 4294967301.
    m_i64Money = static_cast<std::int64_t>(static_cast<std::uint64_t>(uiHigh) << 32 | uiLow);
}

Item* GuildAcademyStorage::GetItem(std::size_t uiSlot) const {
    return uiSlot < kSlotCount ? static_cast<Item*>(m_pSlots[uiSlot]) : nullptr;
}

bool GuildAcademyStorage::IsSlotEmpty(std::size_t uiSlot) const {
    // False also for a slot out of range, so false alone does not mean that an item is there.
    return uiSlot < kSlotCount && !m_pSlots[uiSlot];
}

void GuildAcademyStorage::SetItem(Item* pkItem, std::size_t uiSlot) {
    if (uiSlot < kSlotCount && m_pSlots[uiSlot] != pkItem) {
        m_pSlots[uiSlot] = pkItem;
    }
}

void GuildAcademyStorage::RemoveItem(std::size_t uiSlot) {
    if (uiSlot < kSlotCount) {
        m_pSlots[uiSlot] = nullptr;
    }
}

std::int32_t GuildAcademyStorage::FirstEmptySlot() const {
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        if (!m_pSlots[i]) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

std::int32_t GuildAcademyStorage::FindSlotFor(const Item* pkItem) const {
    if (pkItem) {
        for (std::size_t i = 0; i < kSlotCount; ++i) {
            const Item* pkHeld = m_pSlots[i];
            // Room for one more is enough to match; the incoming item's own count is not compared.
            if (pkHeld && pkHeld->GetItemId() == pkItem->GetItemId() && pkHeld->GetCount() < pkHeld->GetMaxStack()) {
                return static_cast<std::int32_t>(i);
            }
        }
    }
    return FirstEmptySlot();
}
