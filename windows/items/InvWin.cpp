/*
 * Shows one inventory slot by polling the item container: Update and ShowTooltip fetch the slot's
 * item through ContainerItem and replace the icon's item when it differs. Clicks go up as commands
 * and drops are handed to the parent InventoryWin, which decides them. The shown and dimmed flags,
 * set by the parent, gate all of this. A static list of the created icons lets FindHoveredItem
 * match the mouse-over window to a slot.
 */
#include "windows/items/InvWin.h"

#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "game/GameFrameWork.h"
#include "ui/DropContents.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/UIUtil.h"
#include "windows/items/InventoryWin.h"

#include <algorithm>
#include <string>

NiImplementRTTI(InvWin, RkWin);

std::vector<InvWin*> InvWin::ms_kSlotIcons;

InvWin::~InvWin() {
    // Without this the static list would keep a dangling pointer. It also does no harm for an icon
    // whose creation failed before it joined the list.
    ms_kSlotIcons.erase(std::remove(ms_kSlotIcons.begin(), ms_kSlotIcons.end(), this),
                        ms_kSlotIcons.end());
}

InvWin* InvWin::New(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent) {
    return NewRegisteredWindow<InvWin>(
        [&](InvWin& kIcon) { return kIcon.CreateSlot(x, y, iSlot, pkParent); });
}

bool InvWin::CreateSlot(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent) {
    if (!ItemIcon::Create(x, y, pkParent)) {
        return false;
    }
    m_iSlot = iSlot;
    if (std::find(ms_kSlotIcons.begin(), ms_kSlotIcons.end(), this) == ms_kSlotIcons.end()) {
        ms_kSlotIcons.push_back(this);
    }
    return true;
}

Item* InvWin::FindHoveredItem(std::int32_t& iRight, std::int32_t& iTop) {
    const RkWinMgr* windows = RkWinMgr::GetInstance();
    const RkWin* over = windows ? windows->GetMouseOverWin() : nullptr;
    if (!over) {
        return nullptr;
    }
    for (InvWin* icon : ms_kSlotIcons) {
        // The comparison is by address, so the mouse-over window may be of any type. A match that
        // is dimmed or hidden is passed over and the search ends with null.
        if (icon != over || !icon->m_bSlotShown || icon->m_bDimmed || !icon->IsShown()) {
            continue;
        }
        Item* item = icon->GetItem();
        if (!item) {
            return nullptr;
        }
        std::int32_t x = 0;
        std::int32_t y = 0;
        icon->GetScreenPos(x, y);
        iRight = x + icon->GetWidth();
        iTop = y;
        return item;
    }
    return nullptr;
}

void InvWin::SetSlotDimmed(bool bDimmed) {
    if (m_bDimmed == bDimmed) {
        return;
    }
    m_bDimmed = bDimmed;
    ::SetDimmed(this, bDimmed);
}

Item* InvWin::ContainerItem() const {
    if (m_iSlot < 0) {
        return nullptr;
    }
    const auto uiSlot = static_cast<std::uint32_t>(m_iSlot);
    const ItemContainer& kItems = ItemContainer::Instance();
    if (m_iLocationKind == kBagKind) {
        return uiSlot < ItemContainer::kBagSlots ? kItems.GetBagItem(uiSlot) : nullptr;
    }
    if (m_iLocationKind == kEquipmentKind) {
        return uiSlot < ItemContainer::kEquipSlots ? kItems.GetEquipItem(uiSlot) : nullptr;
    }
    // A location kind other than bag or equipment has no container behind it, so the icon's own
    // item is returned and Update finds nothing to replace.
    return GetItem();
}

void InvWin::Update(float fTime) {
    Item* pkItem = ContainerItem();
    if (pkItem != GetItem()) {
        SetItem(pkItem, true);
    }
    if (m_bSlotShown) {
        // The drop target does not depend on the item: an empty slot is hidden but still has to
        // accept an item.
        SetDropTarget(true);
        Show(GetItem() != nullptr);
    } else {
        Show(false);
        SetDropTarget(false);
    }
    ItemIcon::Update(fTime);
}

void InvWin::ShowTooltip() {
    // The container may have changed since the last Update, so the item is fetched again before
    // its name is shown.
    Item* pkItem = ContainerItem();
    if (pkItem != GetItem()) {
        SetItem(pkItem, true);
    }
    if (!GetItem() || m_bDimmed || !GetParentWin()) {
        return;
    }
    if (!GetTooltipWin()) {
        SetTooltipWin(GetSharedTooltipWin());
    }
    // The item's name stands in the shared tooltip when no item information window
    // fills it.
    const std::string kName(GetItem()->GetInfo().GetName());
    SetTooltipText(kName.c_str());
    ItemIcon::ShowTooltip();
}

bool InvWin::CanDropHere(RkWinDrop* pkDrag, std::int32_t, std::int32_t) {
    if (m_bDimmed || !pkDrag || !pkDrag->m_pkContents || !m_bSlotShown) {
        return false;
    }
    const DropContents& kDrop = *pkDrag->m_pkContents;
    // Drags that are not items pass just in the NPC shop mode.
    if (kDrop.m_iKind != DropContents::KIND_ITEM && GameFrameWork::GetInventoryMode() != InventoryWin::MODE_NPC_SHOP) {
        return false;
    }
    auto* pkInventory = dynamic_cast<InventoryWin*>(GetParentWin());
    if (!pkInventory) {
        return false;
    }
    switch (kDrop.m_iLocation) {
    case 0: case 1: case 2: case 3: case 5: case 6: case 7: case 13: case 19:
        return m_iLocationKind == kEquipmentKind ? pkInventory->DropOnEquipSlot(kDrop, m_iSlot)
                                                 : pkInventory->DropOnBagSlot(kDrop, m_iSlot);
    default:
        return false;
    }
}

void InvWin::FireCommand() {
    if (!m_bDimmed) {
        RkWinLRBut::FireCommand();
    }
}

void InvWin::FireRightCommand() {
    if (!m_bDimmed) {
        RkWinLRBut::FireRightCommand();
    }
}
