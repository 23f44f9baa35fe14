/*
 * Draws one slot of the player store and builds its tooltip. CreateSlot ties the icon to a slot
 * index, then ShowSlot hands it an item, price, count and store mode, which the icon keeps. The
 * mode decides whose count is drawn, the store's wanted count or the item's own stack, and whether
 * the tooltip adds a count. ShowTooltip reads the kept values, so a slot has to be filled before
 * its tooltip can show.
 */
#include "windows/items/PrivateStoreInvWin.h"

#include "data/ItemInfoTab.h"
#include "windows/items/ItemInfoWin.h"
#include "ui/RkWinFactory.h"
#include "ui/UIUtil.h"

#include <cstdio>

namespace {

// A copper amount with its thousands set apart: 1234567 -> "1,234,567".
std::string GroupedCopper(std::uint64_t ulAmount) {
    // A comma goes in front of a digit when the digits still to come, itself included, are a
    // multiple of 3. With 1234567 that holds at index 1 (6 left) and index 4 (3 left); index 0 is
    // skipped so that 123456 does not start with a comma.
    const std::string kDigits = std::to_string(ulAmount);
    std::string kGrouped;
    kGrouped.reserve(kDigits.size() + kDigits.size() / 3);
    for (std::size_t i = 0; i < kDigits.size(); ++i) {
        if (i > 0 && (kDigits.size() - i) % 3 == 0) {
            kGrouped += ',';
        }
        kGrouped += kDigits[i];
    }
    return kGrouped;
}

bool IsBuyStoreMode(std::uint8_t ucMode) {
    return ucMode == 2 || ucMode == 3;
}

} // namespace

PrivateStoreInvWin* PrivateStoreInvWin::New(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent) {
    return NewRegisteredWindow<PrivateStoreInvWin>(
        [&](PrivateStoreInvWin& kIcon) { return kIcon.CreateSlot(x, y, iSlot, pkParent); });
}

bool PrivateStoreInvWin::CreateSlot(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent) {
    if (!ItemIcon::Create(x, y, pkParent)) {
        return false;
    }
    // Set after the icon exists; when creation fails the index stays -1.
    m_iSlot = iSlot;
    SetMarked(true);
    return true;
}

void PrivateStoreInvWin::ShowSlot(Item* pkItem, std::uint64_t ulPrice, std::uint16_t usCount, std::uint8_t ucMode) {
    m_ucMode = ucMode;
    m_ulPrice = pkItem ? ulPrice : 0;
    m_usCount = pkItem ? usCount : 0;
    SetItem(pkItem, true);
    if (!pkItem) {
        SetCountShown(false);
        return;
    }
    if (IsBuyStoreMode(ucMode)) {
        SetCount(usCount);
        return;
    }
    if (pkItem->GetMaxStack() >= 2) {
        // This replaces the count kept above, so GetCount then returns the stack's size, not the
        // count passed in.
        SetCount(static_cast<std::uint16_t>(pkItem->GetCount()));
    } else {
        SetCountShown(false);
    }
}

void PrivateStoreInvWin::SetCount(std::uint16_t usCount) {
    m_usCount = usCount;
    SetCountShown(true);
    if (m_pkCountText) {
        m_pkCountText->SetTextFormat("%d", static_cast<int>(usCount));
        // The text follows the icon's own visibility, so a count set on a hidden slot does not
        // appear alone.
        m_pkCountText->Show(IsShown());
    }
}

std::string PrivateStoreInvWin::TooltipLines() const {
    if (!m_spItem) {
        return {};
    }
    std::string kLines(m_spItem->GetInfo().GetName());
    kLines += '\n';
    kLines += GroupedCopper(m_ulPrice);
    if (IsBuyStoreMode(m_ucMode)) {
        kLines += '\n';
        kLines += std::to_string(m_usCount);
    }
    return kLines;
}

void PrivateStoreInvWin::ShowTooltip() {
    if (!m_spItem) {
        return;
    }
    // The item information window in its store form: the ware's lines, its price per piece
    // and, in a buy store, the wanted count.
    if (ItemInfoWin* pkInfo = ItemInfoWin::GetInstance()) {
        if (IsBuyStoreMode(m_ucMode)) {
            pkInfo->SetPricedItem(m_spItem, m_ulPrice, m_usCount);
        } else {
            pkInfo->SetStoreItem(m_spItem, m_ulPrice);
        }
        SetTooltipText("");
        SetTooltipWin(pkInfo);
        RkWin::ShowTooltip();
        // The information window is attached for this one call; the next tooltip chooses its
        // window afresh.
        SetTooltipWin(nullptr);
        return;
    }
    // Without it the general tooltip names the item with its price.
    SetTooltipWin(GetSharedTooltipWin());
    SetTooltipText(TooltipLines().c_str());
    RkWin::ShowTooltip();
}
