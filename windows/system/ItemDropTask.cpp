/*
 * Drops one item on the ground through a request to the server and its answer. OnStart checks the
 * item and dispatches the packed body through m_pkGame; OnPacket takes the matching answer,
 * reports the item's count on success and ends the task. The task stores a location and no item
 * pointer, so both steps look the item up afresh with DroppableItemAt.
 */
#include "windows/system/ItemDropTask.h"

#include "data/ItemContainer.h"
#include "data/ItemLocation.h"
#include "game/ItemServices.h"
#include "game/RequestFrame.h"

#include <cstring>

namespace {

constexpr std::uint32_t kSendZoneRecord = 23;
constexpr std::uint32_t kMessageBoxAnswer = 27;
constexpr std::uint16_t kItemDepartment = 12;
constexpr std::uint16_t kDropCommand = 7;
constexpr std::uint16_t kDropAnswer = 8;

// The item at a location the drop may name: the bag, the equipment and the four
// furniture arrays; null for any other place, an index out of range or an empty slot.
Item* DroppableItemAt(std::uint16_t usLocation) {
    const std::uint16_t usSlot = ItemLocation::GetSlot(usLocation);
    const ItemContainer& kItems = ItemContainer::Instance();
    switch (ItemLocation::GetKind(usLocation)) {
    case ItemLocation::kBag:
        // The slot is tested before the container is asked; for the furniture kinds below the slot
        // goes to GetItemByKind as it is.
        return usSlot < ItemContainer::kBagSlots ? kItems.GetBagItem(usSlot) : nullptr;
    case ItemLocation::kEquipment:
        return usSlot < ItemContainer::kEquipSlots ? kItems.GetEquipItem(usSlot) : nullptr;
    case ItemLocation::kFurnitureRoom:
    case ItemLocation::kFurnitureRoom13:
    case ItemLocation::kFurnitureRoom14:
    case ItemLocation::kFurnitureRoom16:
        return kItems.GetItemByKind(ItemLocation::GetKind(usLocation), usSlot);
    default:
        return nullptr;
    }
}

// Writes the low byte first: 0x1234 over 2 bytes becomes 34 12 (hex).
void PutLE(std::uint8_t* pucOut, std::uint32_t uiValue, std::size_t uiBytes) {
    for (std::size_t i = 0; i < uiBytes; ++i) {
        pucOut[i] = static_cast<std::uint8_t>(uiValue >> (8 * i));
    }
}

} // namespace

ItemDropTask::ItemDropTask(IDirectMessenger* pkGame, std::uint16_t usLocation, std::uint32_t uiCount,
                           std::int32_t iX, std::int32_t iY)
    : m_pkGame(pkGame), m_usLocation(usLocation), m_uiCount(uiCount), m_iX(iX), m_iY(iY) {}

std::array<std::uint8_t, ItemDropTask::kBodySize> ItemDropTask::GetBody() const {
    std::array<std::uint8_t, kBodySize> aucBody{};
    // The fields sit at offsets 0, 2, 6 and 10 without padding and fill the 14 bytes of kBodySize.
    // Negative coordinates go out as two's complement, so -1 is four FF bytes.
    PutLE(aucBody.data(), m_usLocation, 2);
    PutLE(aucBody.data() + 2, m_uiCount, 4);
    PutLE(aucBody.data() + 6, static_cast<std::uint32_t>(m_iX), 4);
    PutLE(aucBody.data() + 10, static_cast<std::uint32_t>(m_iY), 4);
    return aucBody;
}

void ItemDropTask::OnStart() {
    const Item* pkItem = DroppableItemAt(m_usLocation);
    // With nothing to send no answer would come, so the task ends here at once.
    if (!pkItem || !pkItem->GetInfo() || !m_pkGame) {
        SetState(STATE_DONE);
        return;
    }
    const std::array<std::uint8_t, kBodySize> aucBody = GetBody();
    SendRecord kRecord;
    kRecord.usDepartment = kItemDepartment;
    kRecord.usCommand = kDropCommand;
    // This points at a local array, so the body is valid only until OnStart returns.
    kRecord.pvBody = aucBody.data();
    kRecord.uiLength = kBodySize;
    m_pkGame->Dispatch(kSendZoneRecord, &kRecord, this);
}

bool ItemDropTask::OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                            const void* pvPayload) {
    if (iDepartment != kItemDepartment || iCommand != kDropAnswer) {
        return false;
    }
    // A missing or short payload leaves 0, which differs from kDropSucceeded: nothing is reported,
    // yet the task still ends.
    std::uint16_t usResult = 0;
    if (pvPayload && iLength >= 2) {
        std::memcpy(&usResult, pvPayload, 2);
    }
    // The slot may have changed while the answer was under way; the count is reported only if an
    // item is found there now.
    const Item* pkItem = DroppableItemAt(m_usLocation);
    if (pkItem && usResult == kDropSucceeded && GetItemServices().m_kNoteQuestItemCount) {
        const std::uint16_t usId = pkItem->GetItemId();
        GetItemServices().m_kNoteQuestItemCount(usId, ItemContainer::Instance().CountItemsById(usId));
    }
    SetState(STATE_DONE);
    return true;
}

void ItemDropTask::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger*) {
    // The answer travels as the value itself: 1 is the second button.
    if (uiId == kMessageBoxAnswer && reinterpret_cast<std::intptr_t>(pvData) == 1) {
        SetState(STATE_DONE);
    }
}
