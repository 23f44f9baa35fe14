/*
 * Shows one page of the container's second item array as a grid of icons and sends the player's
 * requests about it to the zone server. Paging only sends the page number; the icons change when
 * Refresh runs, on kRefreshMessage. A right click travels from the icon's FireRightCommand, with
 * its index as the data, through OnCommand to MoveToBag, which sends the move and leaves the icons
 * as they are.
 */
#include "windows/items/CompensationInvWin.h"

#include "app/NetMgr.h"
#include "data/ItemContainer.h"
#include "data/ItemLocation.h"
#include "data/TextData.h"
#include "effects/SoundMgr.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"

// ---- CompensationItemIcon ------------------------------------------------------------------

CompensationItemIcon* CompensationItemIcon::New(std::int32_t x, std::int32_t y, std::int32_t iIndex,
                                                NiNode* pkParent) {
    // The index is set before Create runs, so the icon already knows its place while it is being
    // built.
    return NewRegisteredWindow<CompensationItemIcon>([&](CompensationItemIcon& kIcon) {
        kIcon.m_iIndex = iIndex;
        return kIcon.Create(x, y, pkParent);
    });
}

void CompensationItemIcon::FireCommand() {
    // The index is written into the command data just before each firing, so the receiver gets
    // this icon's place whatever the data held before.
    SetCommandData(m_iIndex);
    ItemIcon::FireCommand();
}

void CompensationItemIcon::FireRightCommand() {
    SetRightCommandData(m_iIndex);
    ItemIcon::FireRightCommand();
}

// ---- CompensationInvWin --------------------------------------------------------------------

CompensationInvWin* CompensationInvWin::New() {
    return NewRegisteredWindow<CompensationInvWin>([](CompensationInvWin& kWin) { return kWin.Create(); });
}

bool CompensationInvWin::Create() {
    // CreateSide calls back with a place number and a position for each icon. The number serves
    // both as the icon's index into the container array and as its slot in m_apIcons, so it has to
    // stay within 0..kIcons - 1. An icon that could not be made leaves its slot null, which
    // Refresh skips.
    return CreateSide("CompensationInvWin", "1", [this](std::int32_t n, std::int32_t x, std::int32_t y) {
        CompensationItemIcon* pkIcon = CompensationItemIcon::New(x, y, n, this);
        if (pkIcon) {
            pkIcon->SetRightCommandId(kMoveCommand);
            m_apIcons[static_cast<std::size_t>(n)] = pkIcon;
        }
        return static_cast<ItemIcon*>(pkIcon);
    });
}

void CompensationInvWin::Refresh() {
    const ItemContainer& kItems = ItemContainer::Instance();
    for (CompensationItemIcon* pkIcon : m_apIcons) {
        if (pkIcon) {
            pkIcon->SetItem(kItems.GetSecondArrayItem(static_cast<std::uint32_t>(pkIcon->GetIndex())), true);
        }
    }
}

void CompensationInvWin::RequestPage() {
    // The page goes out low byte first: page 300 (0x012C) is sent as 2C 01.
    const std::uint8_t aucBody[2] = {static_cast<std::uint8_t>(m_iPage), static_cast<std::uint8_t>(m_iPage >> 8)};
    NetMgr::Instance().SendToZone(12, 44, aucBody, sizeof(aucBody));
    ShowPageNumber();
}

void CompensationInvWin::MoveToBag(std::int32_t iIndex) {
    // Nothing is moved while something is being dragged, and the index is checked because it
    // arrives as plain command data.
    if (RkWinMgr::ms_pkDrag || iIndex < 0 || iIndex >= kIcons) {
        return;
    }
    Item* pkItem = ItemContainer::Instance().GetSecondArrayItem(static_cast<std::uint32_t>(iIndex));
    if (!pkItem) {
        return;
    }
    // The slot is searched for this particular item; a negative answer means there is no place for
    // it, and then nothing is sent.
    const int iSlot = ItemContainer::Instance().FindFreeSlot(pkItem);
    if (iSlot < 0) {
        // Up to the inventory, which shows it as a system line.
        if (const char* pcText = TextData::GetText(kBagFullText)) {
            ForwardToParents(kTextMessage, const_cast<char*>(pcText), this);
        }
        return;
    }
    // Both ends are packed as a location, a kind with an index, and each is sent low byte first:
    // source, then destination.
    const std::uint16_t usFrom = ItemLocation::Make(ItemLocation::kItemPage, static_cast<std::uint16_t>(iIndex));
    const std::uint16_t usTo = ItemLocation::Make(ItemLocation::kBag, static_cast<std::uint16_t>(iSlot));
    const std::uint8_t aucBody[4] = {static_cast<std::uint8_t>(usFrom), static_cast<std::uint8_t>(usFrom >> 8),
                                     static_cast<std::uint8_t>(usTo), static_cast<std::uint8_t>(usTo >> 8)};
    NetMgr::Instance().SendToZone(12, 11, aucBody, sizeof(aucBody));
    // The sound plays as soon as the request is sent, without waiting for the server's answer.
    if (SoundMgr* pkSounds = SoundMgr::GetInstance()) {
        pkSounds->PlayItemMoveSound(pkItem->GetItemId());
    }
}

void CompensationInvWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_NEXT_PAGE:
        // Only a full page of 24 records can have a page after it.
        if (ItemContainer::Instance().GetItemPageCount() == kIcons) {
            ++m_iPage;
        }
        // The request goes out even when the page did not advance, so pressing next on the last
        // page asks for that same page again.
        RequestPage();
        return;
    case kMoveCommand:
        MoveToBag(static_cast<std::int32_t>(data));
        return;
    default:
        // The remaining commands of the side window are handled by the base class.
        SideInventoryWin::OnCommand(iId, data);
        return;
    }
}

void CompensationInvWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    if (uiId == kRefreshMessage) {
        Refresh();
        return;
    }
    RkWin::OnMessage(uiId, pvData, pkFrom);
}
