/*
 * Ties one item icon to a slot index and passes what happens on it to the storage window.
 * CreateSlot stores the index as the data of both click commands, while the command ids are set by
 * StorageWin, which also judges drops.
 */
#include "windows/items/StorageInvWin.h"

#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "windows/items/ItemInfoWin.h"
#include "windows/items/StorageWin.h"

StorageInvWin* StorageInvWin::New(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent) {
    return NewRegisteredWindow<StorageInvWin>(
        [&](StorageInvWin& kIcon) { return kIcon.CreateSlot(x, y, iSlot, pkParent); });
}

bool StorageInvWin::CreateSlot(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent) {
    if (!ItemIcon::Create(x, y, pkParent)) {
        return false;
    }
    m_iSlot = iSlot;
    SetCommandData(static_cast<std::intptr_t>(iSlot));
    SetRightCommandData(static_cast<std::intptr_t>(iSlot));
    SetDropTarget(true);
    return true;
}

void StorageInvWin::ShowItem(Item* pkItem) {
    SetItem(pkItem, true);
    // An empty slot is hidden and still takes drops.
    Show(pkItem != nullptr);
    Enable(true);
    SetDropTarget(true);
}

// This is more than a test: OnDrop sends the move request itself, so a true result means that the
// request is already out. Calling it merely to probe a slot would move the item.
bool StorageInvWin::CanDropHere(RkWinDrop* pkDrag, std::int32_t, std::int32_t) {
    auto* pkStorage = dynamic_cast<StorageWin*>(GetParentWin());
    if (!pkStorage || !pkDrag || !pkDrag->m_pkContents) {
        return false;
    }
    return pkStorage->OnDrop(*pkDrag->m_pkContents, m_iSlot);
}

void StorageInvWin::ShowTooltip() {
    ItemInfoWin* pkInfo = ItemInfoWin::GetInstance();
    if (!pkInfo || !GetItem()) {
        return;
    }
    // The information window is shared, so it gets this slot's item just before each showing.
    pkInfo->SetItem(GetItem());
    SetTooltipText("");
    SetTooltipWin(pkInfo);
    RkWin::ShowTooltip();
}
