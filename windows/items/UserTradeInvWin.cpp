/*
 * Shows one slot of the player trade and keeps no trade state of its own beyond a slot number and
 * a side. Update asks the parent trade window's framework for the item held in that slot and
 * changes the icon when it differs. A drop is handed to the trade window, so a new item appears
 * only once the trade slots hold it.
 */
#include "windows/items/UserTradeInvWin.h"

#include "game/GameFrameWork.h"
#include "ui/DropContents.h"
#include "ui/RkWinFactory.h"
#include "windows/items/ItemInfoWin.h"
#include "windows/items/UserTradeWin.h"

UserTradeInvWin* UserTradeInvWin::New(std::int32_t x, std::int32_t y, std::int32_t iSlot, std::int32_t iSide,
                                      NiNode* pkParent) {
    return NewRegisteredWindow<UserTradeInvWin>([&](UserTradeInvWin& kIcon) {
        // The side is set before CreateSlot, so the icon already knows it while it is being built.
        kIcon.SetSide(iSide);
        return kIcon.CreateSlot(x, y, iSlot, pkParent);
    });
}

bool UserTradeInvWin::CreateSlot(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent) {
    if (!ItemIcon::Create(x, y, pkParent)) {
        return false;
    }
    m_iSlot = iSlot;
    return true;
}

Item* UserTradeInvWin::TradeItem() const {
    auto* pkTrade = dynamic_cast<UserTradeWin*>(GetParentWin());
    GameFrameWork* pkGame = pkTrade ? pkTrade->Game() : nullptr;
    // The sign is tested before the cast: a slot still at -1 would otherwise become a huge index.
    if (!pkGame || m_iSlot < 0 || static_cast<std::size_t>(m_iSlot) >= GameTradeSlots::kSlotCount) {
        return nullptr;
    }
    const GameTradeSlots& kTrade = pkGame->GetTradeSlots();
    const auto uiSlot = static_cast<std::size_t>(m_iSlot);
    return m_iSide == kOwnSide ? kTrade.GetOwn(uiSlot).m_spItem.Get() : kTrade.GetPartner(uiSlot);
}

void UserTradeInvWin::ShowTradeItem() {
    Item* pkItem = TradeItem();
    // SetItem runs only on a change, as this is called on each update.
    if (pkItem != GetItem()) {
        SetItem(pkItem, true);
    }
}

void UserTradeInvWin::Update(float fTime) {
    ShowTradeItem();
    ItemIcon::Update(fTime);
}

void UserTradeInvWin::ShowTooltip() {
    ItemInfoWin* pkInfo = ItemInfoWin::GetInstance();
    if (!GetItem() || !pkInfo) {
        return;
    }
    pkInfo->SetItem(GetItem());
    SetTooltipWin(pkInfo);
    ItemIcon::ShowTooltip();
}

// This does more than answer a question: true means DropOnTradeSlot has already sent the request.
// The icon must be an own, empty slot, and it stays empty until a later update finds the item in
// the trade.
bool UserTradeInvWin::CanDropHere(RkWinDrop* pkDrag, std::int32_t, std::int32_t) {
    if (!pkDrag || !pkDrag->m_pkContents || GetItem() || m_iSide != kOwnSide) {
        return false;
    }
    const DropContents& kDrop = *pkDrag->m_pkContents;
    // Only bag items: source kind 0 with an item.
    if (kDrop.m_iLocation != 0 || kDrop.m_iKind != DropContents::KIND_ITEM) {
        return false;
    }
    auto* pkTrade = dynamic_cast<UserTradeWin*>(GetParentWin());
    return pkTrade && pkTrade->DropOnTradeSlot(kDrop);
}
