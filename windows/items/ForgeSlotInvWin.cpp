/*
 * An item icon that stands for an item still lying in the bag. It remembers where the item came
 * from as a kind and a slot number, and the matching bag slot is dimmed while the item is shown
 * here. Drops are decided by the parent window; Take and TakeBagSlot then record the source,
 * RefreshFromSource reads it again after a change, and Clear or MoveToCursor gives it up. The
 * dimming uses the recorded source, so the old one must be undimmed before it is overwritten.
 */
#include "windows/items/ForgeSlotInvWin.h"

#include "data/ItemContainer.h"
#include "game/GameFrameWork.h"
#include "game/ItemWinViews.h"
#include "ui/DropContents.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/UIUtil.h"
#include "windows/items/ItemInfoWin.h"

ForgeSlotInvWin* ForgeSlotInvWin::New(std::int32_t x, std::int32_t y, std::int32_t iIndex, RkWin* pkParent,
                                      IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<ForgeSlotInvWin>(
        [&](ForgeSlotInvWin& kSlot) { return kSlot.CreateSlot(x, y, iIndex, pkParent, pkOwner); });
}

bool ForgeSlotInvWin::CreateSlot(std::int32_t x, std::int32_t y, std::int32_t iIndex, RkWin* pkParent,
                                 IDirectMessenger* pkOwner) {
    if (!ItemIcon::Create(x, y, pkParent)) {
        return false;
    }
    HideVarOverlay();
    m_iIndex = iIndex;
    m_pkOwner = pkOwner;
    return true;
}

// Refuses while locked or without contents, then leaves the choice to the parent, which must
// implement ForgeSlotOwner; any other parent accepts nothing.
bool ForgeSlotInvWin::CanDropHere(RkWinDrop* pkDrag, std::int32_t, std::int32_t) {
    if (m_bLocked || !pkDrag || !pkDrag->m_pkContents) {
        return false;
    }
    auto* pkOwner = dynamic_cast<ForgeSlotOwner*>(GetParentWin());
    return pkOwner && pkOwner->DropOnForgeSlot(*this, *pkDrag);
}

// The info window is given the bag's item, not the one held by the icon. If the bag slot is now
// empty, the shared tooltip is used instead.
void ForgeSlotInvWin::ShowTooltip() {
    if (m_bLocked) {
        return;
    }
    ItemInfoWin* pkInfo = ItemInfoWin::GetInstance();
    Item* pkSource = SourceItem();
    if (GetItem() && pkSource && pkInfo) {
        pkInfo->SetItem(pkSource);
        SetTooltipWin(pkInfo);
    } else {
        SetTooltipWin(GetSharedTooltipWin());
    }
    ItemIcon::ShowTooltip();
}

// Looks the item up on each call, so it follows changes in the bag. Null for other sources and for
// slots out of range.
Item* ForgeSlotInvWin::SourceItem() const {
    if (m_iSourceKind != kFromBag || m_iSourceSlot < 0 ||
        m_iSourceSlot >= static_cast<std::int32_t>(ItemContainer::kBagSlots)) {
        return nullptr;
    }
    return ItemContainer::Instance().GetBagItem(static_cast<std::uint32_t>(m_iSourceSlot));
}

void ForgeSlotInvWin::SetSourceDimmed(bool bOn) const {
    if (m_iSourceKind != kFromBag || m_iSourceSlot < 0 ||
        m_iSourceSlot >= static_cast<std::int32_t>(ItemContainer::kBagSlots)) {
        return;
    }
    auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwner);
    if (IInventoryView* pkInventory = pkGame ? pkGame->GetInventoryView() : nullptr) {
        pkInventory->SetBagSlotDimmed(m_iSourceSlot, bOn);
    }
}

void ForgeSlotInvWin::Clear() {
    m_bLocked = false;
    // Must come before the source fields are reset, otherwise the bag slot would stay dimmed.
    SetSourceDimmed(false);
    m_iSourceKind = kNoSource;
    m_iSourceSlot = kNoSource;
    m_pkSourceWin = nullptr;
    SetItem(nullptr, true);
}

// The drag must have contents. A previous source is not undimmed here, so callers replacing an
// item have to do that first.
void ForgeSlotInvWin::Take(const RkWinDrop& kDrag) {
    const DropContents& kDrop = *kDrag.m_pkContents;
    m_iSourceKind = kDrop.m_iLocation;
    m_iSourceSlot = kDrop.m_iSlot;
    m_pkSourceWin = kDrag.m_pkSource;
    SetItem(kDrop.m_pkItem, true);
    SetSourceDimmed(true);
}

bool ForgeSlotInvWin::TakeBagSlot(std::int32_t iBagSlot) {
    if (iBagSlot < 0 || iBagSlot >= static_cast<std::int32_t>(ItemContainer::kBagSlots)) {
        return false;
    }
    Item* pkItem = ItemContainer::Instance().GetBagItem(static_cast<std::uint32_t>(iBagSlot));
    if (!pkItem) {
        return false;
    }
    DropContents kContents;
    kContents.m_iLocation = kFromBag;
    kContents.m_iSlot = iBagSlot;
    kContents.m_iKind = DropContents::KIND_ITEM;
    kContents.m_pkItem = pkItem;
    m_bLocked = false;
    // With bag slot 4 shown and 7 requested, this undims 4 and Take then dims 7.
    SetSourceDimmed(false);
    Take(RkWinDrop{nullptr, &kContents});
    return true;
}

// The item is gone once its bag slot is empty, so the icon is cleared; otherwise it is shown again
// and unlocked.
void ForgeSlotInvWin::RefreshFromSource() {
    if (Item* pkItem = SourceItem()) {
        m_bLocked = false;
        SetItem(pkItem, true);
        return;
    }
    Clear();
}

bool ForgeSlotInvWin::MoveToCursor(RkWinDrop& kDrag) {
    if (!HasItem() || !kDrag.m_pkContents) {
        return false;
    }
    DropContents& kContents = *kDrag.m_pkContents;
    kContents = DropContents();
    kContents.m_iLocation = m_iSourceKind;
    kContents.m_iSlot = m_iSourceSlot;
    kContents.m_iKind = DropContents::KIND_ITEM;
    // The bag keeps the item; the drag carries the bag's own.
    kContents.m_pkItem = SourceItem() ? SourceItem() : GetItem();
    kContents.m_iCount = static_cast<std::int32_t>(kContents.m_pkItem->GetCount());
    // The drag is kept by pointer, so it has to outlive this call. Clear comes last because the
    // contents above are read from the source fields it resets.
    RkWinMgr::ms_pkDrag = &kDrag;
    Clear();
    return true;
}
