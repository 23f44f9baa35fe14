/*
 * Turns a reward record into an icon that can be seen, clicked and hovered. CreateSlot makes the
 * icon empty, SetReward then picks its picture and visibility from the record's kind, and
 * ShowTooltip reads the same record again to fill the item information window. The held reward is
 * the state the other methods test first.
 */
#include "windows/quest/RewardInvWin.h"

#include "ui/InterfaceTexture.h"
#include "ui/RkWinFactory.h"
#include "windows/items/ItemInfoWin.h"

namespace {

constexpr std::uint32_t kRewardCellSize = 32;

// Items have no cell here and give -1; SetReward asks for a cell only when it has no item to show.
std::int32_t MenuIconCell(std::int32_t iKind) {
    switch (iKind) {
    case RewardInvItem::kAmount:
        return RewardInvWin::kAmountCell;
    case RewardInvItem::kMoney:
        return RewardInvWin::kMoneyCell;
    case RewardInvItem::kValue:
        return RewardInvWin::kValueCell;
    default:
        return -1;
    }
}

} // namespace

RewardInvWin* RewardInvWin::New(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent) {
    return NewRegisteredWindow<RewardInvWin>(
        [&](RewardInvWin& kIcon) { return kIcon.CreateSlot(x, y, iSlot, pkParent); });
}

bool RewardInvWin::CreateSlot(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent) {
    if (!ItemIcon::Create(x, y, pkParent)) {
        return false;
    }
    m_iSlot = iSlot;
    // Both clicks carry the slot index, so the receiver can tell the icons of a row apart.
    SetCommandData(static_cast<std::intptr_t>(iSlot));
    SetRightCommandData(static_cast<std::intptr_t>(iSlot));
    SetReward(std::nullopt);
    return true;
}

void RewardInvWin::SetReward(std::optional<RewardInvItem> kReward) {
    m_kReward = std::move(kReward);
    // The item's own look, or none (which also clears a previous item's frame and marks).
    Item* pkItem = m_kReward && m_kReward->m_iKind == RewardInvItem::kItem ? m_kReward->m_spItem : nullptr;
    // Must come before SetPicture: a null item clears the old look, and afterwards it would clear
    // the new menu picture too.
    SetItem(pkItem, true);
    if (!m_kReward) {
        m_bSelected = false;
        Show(false);
        Enable(false);
        return;
    }
    if (!pkItem) {
        SetPicture(GetMenuIconTexture(kRewardIcons), MenuIconCell(m_kReward->m_iKind), kRewardCellSize,
                   kRewardCellSize);
    }
    Show(true);
    Enable(true);
}

void RewardInvWin::ShowSelection(bool bSelected) {
    // An empty icon counts as unselected whatever is asked. Highlights are hidden only on the
    // change from selected to unselected, so repeated calls with false do nothing.
    bSelected = bSelected && m_kReward;
    if (bSelected) {
        ShowPressedHighlight();
    } else if (m_bSelected) {
        HideHighlights();
    }
    m_bSelected = bSelected;
}

void RewardInvWin::ShowTooltip() {
    ItemInfoWin* pkInfo = ItemInfoWin::GetInstance();
    if (!pkInfo || !m_kReward) {
        return;
    }
    switch (m_kReward->m_iKind) {
    case RewardInvItem::kAmount:
        pkInfo->ShowMoneyAmount(m_kReward->m_llAmount);
        break;
    case RewardInvItem::kMoney:
        pkInfo->ShowMoneyIcons(m_kReward->m_ulMoney);
        break;
    case RewardInvItem::kItem:
        pkInfo->SetItem(m_kReward->m_spItem);
        break;
    case RewardInvItem::kValue:
        pkInfo->ShowValue(m_kReward->m_iValue);
        break;
    default:
        return;
    }
    SetTooltipText("");
    SetTooltipWin(pkInfo);
    RkWin::ShowTooltip();
}
