/*
 * Fills one icon with either a shop entry or a repurchase entry and picks the matching tooltip.
 * Each setter stores its own pointer and leaves the other untouched, and the tooltip tries the
 * shop entry first, so both have to be emptied before a slot changes kind. The entries are held as
 * plain pointers, so they must stay valid while the slot shows them.
 */
#include "windows/items/ItemShopInvWin.h"

#include "ui/RkWinFactory.h"
#include "windows/items/ItemInfoWin.h"
#include "windows/items/NpcShopLists.h"

ItemShopInvWin* ItemShopInvWin::New(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent) {
    return NewRegisteredWindow<ItemShopInvWin>(
        [&](ItemShopInvWin& kIcon) { return kIcon.CreateSlot(x, y, iSlot, pkParent); });
}

bool ItemShopInvWin::CreateSlot(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent) {
    if (!ItemIcon::Create(x, y, pkParent)) {
        return false;
    }
    m_iSlot = iSlot;
    // Both commands carry the index as data, which is how the receiver knows the slot.
    SetCommandData(static_cast<std::intptr_t>(iSlot));
    SetRightCommandData(static_cast<std::intptr_t>(iSlot));
    return true;
}

void ItemShopInvWin::Present(bool bShown) {
    Show(bShown);
    Enable(bShown);
}

void ItemShopInvWin::SetShopEntry(const ShopMenuItem* pkEntry) {
    m_pkShopEntry = pkEntry;
    SetItem(nullptr, true);
    SetFromRecord(pkEntry ? pkEntry->Data() : nullptr);
    if (!pkEntry || pkEntry->IsEmpty()) {
        Present(false);
    }
}

void ItemShopInvWin::SetRepurchaseEntry(const ShopItemObject* pkEntry) {
    m_pkRepurchase = pkEntry;
    Item* pkItem = pkEntry ? static_cast<Item*>(pkEntry->m_spItem) : nullptr;
    SetItem(pkItem, true);
    if (!pkItem) {
        HideCount();
        Present(false);
        return;
    }
    Present(true);
    // A count of 1 shows no number; from 2 on it stays.
    if (pkItem->GetCount() < 2) {
        HideCount();
    }
}

void ItemShopInvWin::ShowTooltip() {
    ItemInfoWin* pkInfo = ItemInfoWin::GetInstance();
    if (pkInfo && m_pkShopEntry && !m_pkShopEntry->IsEmpty()) {
        pkInfo->SetShopEntry(m_pkShopEntry->Data());
    } else if (pkInfo && m_pkRepurchase && m_pkRepurchase->m_spItem) {
        pkInfo->SetShopItem(m_pkRepurchase->m_spItem);
    } else {
        return;
    }
    SetTooltipText("");
    SetTooltipWin(pkInfo);
    RkWin::ShowTooltip();
}
