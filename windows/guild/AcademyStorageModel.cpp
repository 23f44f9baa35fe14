/*
 * Passes the academy windows' storage calls on to the one GuildAcademyStorage instance and keeps
 * no state of its own. Its work is converting the money between the signed total, the unsigned
 * total and two 32-bit halves.
 */
#include "windows/guild/AcademyStorageModel.h"

#include "data/GuildAcademyStorage.h"
#include "data/Item.h"

static_assert(kAcademyStorageSlotCount == GuildAcademyStorage::kSlotCount);

std::uint64_t GetAcademyStorageMoney() {
    const std::int64_t money = GuildAcademyStorage::Instance().GetMoney();
    // A negative total reads as 0, since the cast would make it a huge amount.
    return money > 0 ? static_cast<std::uint64_t>(money) : 0;
}

void SetAcademyStorageMoney(std::uint64_t ulMoney) {
    // The low half goes first: 0x100000005 is passed as 5 and 1.
    GuildAcademyStorage::Instance().SetMoney(static_cast<std::uint32_t>(ulMoney),
                                             static_cast<std::uint32_t>(ulMoney >> 32));
}

Item* GetAcademyStorageItem(std::size_t uiSlot) {
    return GuildAcademyStorage::Instance().GetItem(uiSlot);
}

void SetAcademyStorageItem(std::size_t uiSlot, Item* pkItem) {
    GuildAcademyStorage::Instance().SetItem(pkItem, uiSlot);
}

std::int32_t FindAcademyStorageSlotFor(const Item& kItem) {
    return GuildAcademyStorage::Instance().FindSlotFor(&kItem);
}
