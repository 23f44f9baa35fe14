/*
 * Shows the player's furniture stores as pages of icons and turns clicks and drags on them into
 * server requests, menus and repair picks. Create makes the icons for all stores and pages at
 * once, and SelectStore decides which of them belong to the current page. Icons read their items
 * from the ItemContainer in Update and post clicks to the page, where OnCommand starts a drag or
 * opens the furniture menu. A drop comes back through the target icon to MoveItem, which only
 * sends a request. The current kind and page are static and go through SelectStore and
 * SelectStorePage.
 */
#include "windows/minihouse/mhEditRoomWin.h"

#include "data/ByteFields.h"
#include "data/Item.h"
#include "data/ItemContainer.h"
#include "data/TextData.h"
#include "effects/SoundMgr.h"
#include "game/GameFrameWork.h"
#include "platform/Log.h"
#include "ui/ColumnBut.h"
#include "ui/FontSlots.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/items/InvTabButWin.h"
#include "windows/minihouse/mhRepairObjWin.h"
#include "world/FieldScene.h"

#include <cstdio>

namespace {

constexpr int kEditCaptionFont = 3;
const NiColorA kEditCaptionColour(1.0f, 1.0f, 1.0f, 1.0f);

struct EditStoreTab {
    const char* m_pcOff;
    const char* m_pcOn;
    std::uint32_t m_uiCaption; // second table
};

// The pressed frame of the second store is "Tab021_On"; the layouts follow it.
constexpr EditStoreTab kEditStoreTabs[mhEditRoomWin::kStoreCount] = {
    {"Tab01_Off", "Tab01_On", 0xB606500D},
    {"Tab02_Off", "Tab021_On", 0xA31F47F8},
    {"Tab03_Off", "Tab03_On", 0xA2C7F5FE},
    {"Tab04_Off", "Tab04_On", 0xE8F1CDE4},
};

const MiniHousePageSpec kEditPageSpec = {
    mhEditRoomWin::kLayoutFile, "mhEditRoomWin",          {{"Panel01", "Panel02", "Panel04", nullptr}},
    0xE6EC4424,                 mhEditRoomWin::CMD_CLOSE, mhEditRoomWin::CMD_HELP,
    "MiniHomeEdit",             mhEditRoomWin::kOwnTab,
};

// Turns an inventory kind into the index of its tab and icon block; -1 means the kind is none of
// the stores, and callers must test for it before they index.
int EditStoreOfKind(std::int32_t iKind) {
    for (int i = 0; i < mhEditRoomWin::kStoreCount; ++i) {
        if (mhEditRoomWin::kStoreKinds[static_cast<std::size_t>(i)] == iKind) {
            return i;
        }
    }
    return -1;
}

void EditMoveSound(const Item* pkItem) {
    if (SoundMgr* pkSound = SoundMgr::GetInstance(); pkSound && pkItem) {
        pkSound->PlayItemMoveSound(pkItem->GetItemId());
    }
}

} // namespace

// ---- the icons ------------------------------------------------------------------------------

mhItemInvIconWin* mhItemInvIconWin::New(std::int32_t x, std::int32_t y, std::int32_t iStoreSlot,
                                        mhEditRoomWin* pkEdit) {
    return NewRegisteredWindow<mhItemInvIconWin>(
        [&](mhItemInvIconWin& kIcon) { return kIcon.Create(x, y, iStoreSlot, pkEdit); });
}

bool mhItemInvIconWin::Create(std::int32_t x, std::int32_t y, std::int32_t iStoreSlot, mhEditRoomWin* pkEdit) {
    if (!CreateSlot(x, y, iStoreSlot, pkEdit)) {
        return false;
    }
    // A plain pointer back to the page, used later for drops and repair picks.
    m_pkEdit = pkEdit;
    AddCoolTimeIcon(this);
    return true;
}

void mhItemInvIconWin::Update(float fTime) {
    // An icon of another store page stays hidden and reads its slot when its page comes
    // (SelectStore updates it then): 343 of the 392 icons cost nothing a frame.
    if (!IsOnStorePage() && !IsShown()) {
        // Both tests must fail to skip the work: an icon just taken off the page but still shown
        // goes on to InvWin::Update.
        return;
    }
    const std::int32_t iKind = GetLocationKind();
    // An unknown kind is only logged; the lookup below still runs with it.
    if (EditStoreOfKind(iKind) < 0) {
        platform::Log(platform::LogLevel::Debug, "%s", "wrong inventype_infomation. minihouseiteminventory icons\n");
    }
    Item* pkItem = ItemContainer::Instance().GetItemByKind(static_cast<std::uint8_t>(iKind),
                                                           static_cast<std::uint32_t>(GetStoreSlot()));
    // Only a change of the item pointer resets the icon, and the dimming takes the placed bit as
    // it is at that moment.
    if (pkItem != GetItem()) {
        SetItem(pkItem, true);
        if (pkItem) {
            SetSlotDimmed(mhEditRoomWin::IsPlaced(*pkItem));
        }
    }
    InvWin::Update(fTime);
}

// More than a test: when the payload is acceptable, MoveItem sends the relocate request from here,
// and true means that it was sent. Dimmed slots, icons off the page and locked payloads are
// refused before that.
bool mhItemInvIconWin::CanDropHere(RkWinDrop* pkDrag, std::int32_t, std::int32_t) {
    if (IsSlotDimmed() || !IsOnStorePage() || !pkDrag || !pkDrag->m_pkContents || pkDrag->m_pkContents->m_iLock != 0 ||
        !m_pkEdit) {
        return false;
    }
    return m_pkEdit->MoveItem(*pkDrag->m_pkContents, GetStoreSlot());
}

void mhItemInvIconWin::ShowTooltip() {
    // Reads the slot at once, so the tooltip and the repair pick below work on the item that is
    // there now.
    Update(0.0f);
    if (!GetItem() || !GetParentWin()) {
        return;
    }
    // The button held down, not its press: the icon's own click step has taken the press
    // by the time the tooltip is asked for. A second pick is refused while one is chosen.
    if (m_pkEdit && RkWin::ms_kLButtonDown.IsSet() && mhEditRoomWin::IsRepairing()) {
        m_pkEdit->SelectRepairTarget(true, mhEditRoomWin::ObjectIdOf(*GetItem()));
    }
    InvWin::ShowTooltip();
}

void mhItemInvIconWin::FireCommand() {
    // A placed piece cannot be picked up from its store, so its left click ends here; the right
    // click is still posted.
    if (IsSlotDimmed()) {
        return;
    }
    if (mhEditRoomWin::IsRepairing()) {
        platform::Log(platform::LogLevel::Debug, "%s", "안대 수리중 \n");
        return;
    }
    PostCommand(GetParentWin(), kLeftCommand, GetStoreSlot());
}

// Dimmed icons post this too, because the furniture menu is told whether the piece is dimmed.
void mhItemInvIconWin::FireRightCommand() {
    PostCommand(GetParentWin(), kRightCommand, GetStoreSlot());
}

// ---- the page ------------------------------------------------------------------------------

std::int32_t mhEditRoomWin::ms_iCurrentKind = 0;
// Static like the kind above; Create sets both again through SelectStore, so a new window starts
// on the first page of the first store.
std::int32_t mhEditRoomWin::ms_iCurrentPage = 0;

mhEditRoomWin::~mhEditRoomWin() {
    // The drag record is a member of this window, so the manager's global pointer would dangle if
    // the window died during a drag.
    if (RkWinMgr::ms_pkDrag == &m_kDrag) {
        RkWinMgr::ms_pkDrag = nullptr;
    }
}

mhEditRoomWin* mhEditRoomWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<mhEditRoomWin>(pkOwner);
}

bool mhEditRoomWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    UIUtil kBuilder;
    if (!m_kPage.Build(*this, pkOwner, kEditPageSpec, spLayout, kBuilder)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0, x = 0, y = 0, w = 0, h = 0;
    // Layout positions are absolute and child windows are placed relative to the frame, so the
    // origin is subtracted everywhere below: a node at 250 with an origin of 200 lands at 50.
    kBuilder.GetOrigin(fx, fy);
    if (!m_kPage.GetPanelRect(x, y, w, h)) {
        return false;
    }
    m_kWebView.SetPanel(x, y, w, h, true);
    m_pkStorePanel = kBuilder.CreateSpr("Panel03", nullptr);
    for (int i = 0; i < kStoreCount; ++i) {
        const EditStoreTab& kTab = kEditStoreTabs[i];
        std::int32_t tx = 0, ty = 0;
        RkSprDataPtr spData = CreateSprDataFromLayout(spLayout, kTab.m_pcOff, tx, ty);
        // A tab needs both of its frames; without them its entry stays null, which is why the tab
        // loops test each pointer.
        if (!spData || !spData->AddFrame(spLayout, kTab.m_pcOn)) {
            continue;
        }
        // OnCommand gets the store index back by subtracting CMD_STORE_FIRST.
        ColumnBut* pkTab = ColumnBut::New(tx - fx, ty - fy, spData, this, CMD_STORE_FIRST + i, CMD_STORE_FIRST + i);
        m_apStoreTabs[static_cast<std::size_t>(i)] = pkTab;
        if (!pkTab) {
            continue;
        }
        if (RkWinText* pkCaption = RkWinText::New(0, 3, pkTab->GetWidth(), pkTab->GetHeight(),
                                                  GetFontByIndex(kEditCaptionFont), pkTab, nullptr, 0)) {
            const char* pcCaption = TextData2::GetText(kTab.m_uiCaption);
            pkCaption->SetAlign(5);
            pkCaption->SetColor(kEditCaptionColour);
            pkCaption->SetText(pcCaption ? pcCaption : "");
            pkCaption->Enable(false);
        }
    }
    // The "on" store-page buttons would carry command 0 (the info tab's): they only show
    // the page chosen, as a plain disabled picture.
    const char* const apcOn[2] = {"InvFitTabOn", "InvSecTabOn"};
    const char* const apcDisabled[2] = {"InvFitTabDis", "InvSecTabDis"};
    for (std::size_t i = 0; i < 2; ++i) {
        if (RkWinSpr* pkOn = kBuilder.CreateSpr(apcOn[i], nullptr)) {
            pkOn->Enable(false);
            m_apPageOn[i] = pkOn;
        }
        std::int32_t px = 0, py = 0;
        if (RkSprDataPtr spData = CreateSprDataFromLayout(spLayout, apcDisabled[i], px, py)) {
            m_apPageDisabled[i] = InvTabButWin::New(px - fx, py - fy, spData, this,
                                                    CMD_PAGE_FIRST + static_cast<std::int32_t>(i));
        }
    }
    for (std::int32_t iPos = 0; iPos < kPageSlots; ++iPos) {
        char acNode[32];
        std::snprintf(acNode, sizeof(acNode), "ItemSlot%02d", iPos + 1);
        // The place is read before the backdrop takes the node out of the layout.
        std::int32_t bx = 0, by = 0, bw = 0, bh = 0;
        const bool bPlaced = GetLayoutNodeRect(spLayout, acNode, bx, by, bw, bh);
        m_apBackdrops[static_cast<std::size_t>(iPos)] = kBuilder.CreateSpr(acNode, nullptr);
        if (!bPlaced) {
            continue;
        }
        // All stores and both pages stack their icons on the same spot. The loop index holds the
        // store in its half and the page in its lowest bit: i = 5 is store 2, second page, so its
        // slot is iPos + kPageSlots.
        for (std::int32_t i = 0; i < 2 * kStoreCount; ++i) {
            const std::int32_t iStore = i / 2;
            const std::int32_t iSlot = iPos + kPageSlots * (i % 2);
            mhItemInvIconWin* pkIcon = mhItemInvIconWin::New(bx - fx + 1, by - fy + 1, iSlot, this);
            if (!pkIcon) {
                continue;
            }
            // The icon starts empty and hidden; it reads its item later through its kind and slot.
            pkIcon->SetItem(nullptr, true);
            pkIcon->SetCommandId(mhItemInvIconWin::kLeftCommand);
            pkIcon->SetCommandData(iSlot);
            pkIcon->SetRightCommandId(mhItemInvIconWin::kRightCommand);
            pkIcon->SetRightCommandData(iSlot);
            pkIcon->SetLocationKind(kStoreKinds[static_cast<std::size_t>(iStore)]);
            pkIcon->SetTooltipWin(GetSharedTooltipWin());
            pkIcon->SetMarked(true);
            pkIcon->Show(false);
            // Stored by the same formula that GetIcon and SelectStore use for lookup, so the
            // creation order does not matter.
            m_apIcons[static_cast<std::size_t>(IconIndex(kStoreKinds[static_cast<std::size_t>(iStore)], iSlot))] =
                pkIcon;
        }
    }
    // Has to follow the loops above, since it walks the finished icons and tabs.
    SelectStore(kStoreKinds[0], 0);
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.0f, 0.5f);
    return true;
}

// Each store owns a block of kStoreSlots entries, so slot 5 of store 2 is 2 * kStoreSlots + 5. An
// unknown kind or a slot out of range gives 0, which is also the index of the first icon, so the
// result alone does not tell the two apart.
std::int32_t mhEditRoomWin::IconIndex(std::int32_t iKind, std::int32_t iStoreSlot) {
    const int iStore = EditStoreOfKind(iKind);
    if (iStore < 0 || iStoreSlot < 0 || iStoreSlot >= kStoreSlots) {
        return 0;
    }
    return kStoreSlots * iStore + iStoreSlot;
}

mhItemInvIconWin* mhEditRoomWin::GetIconAt(std::int32_t iIndex) const {
    return iIndex >= 0 && iIndex < kIconCount ? m_apIcons[static_cast<std::size_t>(iIndex)] : nullptr;
}

// Looks in the current store only and treats an icon without an item as no icon.
mhItemInvIconWin* mhEditRoomWin::GetIcon(std::int32_t iStoreSlot) const {
    mhItemInvIconWin* pkIcon = GetIconAt(IconIndex(ms_iCurrentKind, iStoreSlot));
    return pkIcon && pkIcon->GetItem() ? pkIcon : nullptr;
}

ColumnBut* mhEditRoomWin::GetStoreTab(int iStore) const {
    return iStore >= 0 && iStore < kStoreCount ? m_apStoreTabs[static_cast<std::size_t>(iStore)] : nullptr;
}

// Each page has a pair: the picture shown while it is chosen and the button shown while it is not.
// Either may be null when its layout node was missing.
RkWin* mhEditRoomWin::GetPageButton(std::int32_t iPage, bool bOn) const {
    if (iPage < 0 || iPage > 1) {
        return nullptr;
    }
    const auto i = static_cast<std::size_t>(iPage);
    return bOn ? m_apPageOn[i] : static_cast<RkWin*>(m_apPageDisabled[i]);
}

void mhEditRoomWin::SetStoreTab(int iStore) {
    for (int i = 0; i < kStoreCount; ++i) {
        if (ColumnBut* pkTab = GetStoreTab(i)) {
            pkTab->SetSelected(i == iStore);
            pkTab->SetState(i == iStore ? ColumnBut::STATE_SELECTED : static_cast<std::uint32_t>(RkWinBut::STATE_NORMAL));
        }
    }
    // Puts the page back to the first one, so a caller that wants another page must select it
    // afterwards, as SelectStore does.
    SelectStorePage(0);
}

void mhEditRoomWin::SelectStore(std::int32_t iKind, std::int32_t iPage) {
    const int iStore = EditStoreOfKind(iKind);
    if (iStore < 0) {
        return;
    }
    ms_iCurrentKind = iKind;
    SetStoreTab(iStore);
    // All icons leave the page before the chosen ones join it, so icons of the former store or
    // page cannot stay active on the same spots.
    for (mhItemInvIconWin* pkIcon : m_apIcons) {
        if (pkIcon) {
            pkIcon->SetOnStorePage(false);
            pkIcon->Update(0.0f);
        }
    }
    // With any other page number no icon is on the page, and the page buttons stay on the first
    // page as SetStoreTab left them.
    if (iPage >= 0 && iPage <= 1) {
        for (std::int32_t i = 0; i < kPageSlots; ++i) {
            if (mhItemInvIconWin* pkIcon = GetIconAt(IconIndex(iKind, kPageSlots * iPage + i))) {
                pkIcon->SetOnStorePage(true);
                pkIcon->Update(0.0f);
            }
        }
    }
    SelectStorePage(iPage);
}

// Changes only the page buttons and the remembered page; the icons move in SelectStore.
void mhEditRoomWin::SelectStorePage(std::int32_t iPage) {
    if (iPage < 0 || iPage > 1) {
        return;
    }
    for (std::int32_t i = 0; i < 2; ++i) {
        const bool bChosen = i == iPage;
        if (RkWin* pkOn = GetPageButton(i, true)) {
            pkOn->Show(bChosen);
        }
        if (RkWin* pkDisabled = GetPageButton(i, false)) {
            pkDisabled->Show(!bChosen);
        }
    }
    ms_iCurrentPage = iPage;
}

void mhEditRoomWin::ShowInventory(bool bShow) {
    for (mhItemInvIconWin* pkIcon : m_apIcons) {
        if (pkIcon) {
            pkIcon->Show(bShow);
        }
    }
    for (RkWinSpr* pkBackdrop : m_apBackdrops) {
        if (pkBackdrop) {
            pkBackdrop->Show(bShow);
        }
    }
    for (ColumnBut* pkTab : m_apStoreTabs) {
        if (pkTab) {
            pkTab->Show(bShow);
        }
    }
    for (std::int32_t i = 0; i < 2; ++i) {
        for (const bool bOn : {true, false}) {
            if (RkWin* pkButton = GetPageButton(i, bOn)) {
                pkButton->Show(bShow);
            }
        }
    }
    if (m_pkStorePanel) {
        m_pkStorePanel->Show(bShow);
    }
    if (bShow) {
        // The loop above showed both halves of each page button pair; this hides the wrong half of
        // each again.
        SelectStorePage(ms_iCurrentPage);
    }
}

// The placed mark is a bit in the third byte of the item's record; it decides the dimming of the
// icon.
bool mhEditRoomWin::IsPlaced(const Item& kItem) {
    return (kItem.GetRecord().m_aucBytes[2] & kPlacedBit) != 0;
}

std::uint16_t mhEditRoomWin::ObjectIdOf(const Item& kItem) {
    return GetU16(kItem.GetRecord().m_aucBytes + kObjectIdAt);
}

// The mouse mode alone is not enough, since repair also uses one; a piece must actually be in
// hand.
bool mhEditRoomWin::IsMovingPiece() {
    const MiniHouseRoom& kRoom = FieldScene::Instance().GetMiniHouse();
    return kRoom.GetMouseMode() != 0 && kRoom.GetPlacing() != nullptr;
}

bool mhEditRoomWin::IsRepairing() {
    return FieldScene::Instance().GetMiniHouse().GetMouseMode() == MiniHouseRoom::kRepairMouseMode;
}

void mhEditRoomWin::ShowSystemText(const char* pcText) {
    if (GameFrameWork* pkGame = MiniHousePage::Game(*this); pkGame && pcText) {
        pkGame->ShowSystemMessage(pcText);
    }
}

// Tells the player why it refuses, so call it only in answer to an action. Moving is tested first,
// so a single message appears at most.
bool mhEditRoomWin::RoomRefuses() {
    if (IsMovingPiece()) {
        ShowSystemText(TextData2::GetText(kMovingText));
        return true;
    }
    if (IsRepairing()) {
        ShowSystemText(kRepairingText);
        return true;
    }
    return false;
}

// Starts a drag on the client only; nothing is sent until the piece is dropped on an icon.
void mhEditRoomWin::PickUpItem(std::int32_t iKind, std::int32_t iStoreSlot) {
    if (RoomRefuses()) {
        return;
    }
    const mhItemInvIconWin* pkIcon = GetIconAt(IconIndex(ms_iCurrentKind, iStoreSlot));
    const int iStore = EditStoreOfKind(iKind);
    if (!pkIcon || pkIcon->IsSlotDimmed() || !pkIcon->GetItem() || iStore < 0) {
        return;
    }
    // A fresh payload drops whatever the last drag left in it.
    m_kDragContents = DropContents();
    // The store index travels inside the location; MoveItem subtracts kFirstPayload to get it
    // back.
    m_kDragContents.m_iLocation = kFirstPayload + iStore;
    m_kDragContents.m_iSlot = iStoreSlot;
    m_kDragContents.m_iKind = DropContents::KIND_ITEM;
    m_kDragContents.m_pkItem = pkIcon->GetItem();
    m_kDrag.m_pkSource = this;
    m_kDrag.m_pkContents = &m_kDragContents;
    RkWinMgr::ms_pkDrag = &m_kDrag;
    EditMoveSound(pkIcon->GetItem());
}

bool mhEditRoomWin::MoveItem(const DropContents& kPayload, std::int32_t iStoreSlot) {
    // A payload from elsewhere gives an index outside the stores and is refused.
    const std::int32_t iStore = kPayload.m_iLocation - kFirstPayload;
    if (iStore < 0 || iStore >= kStoreCount) {
        return false;
    }
    // Pieces do not move between stores.
    const std::int32_t iKind = kStoreKinds[static_cast<std::size_t>(iStore)];
    if (iKind != ms_iCurrentKind) {
        return false;
    }
    if (kPayload.m_iLock == 0 && kPayload.m_pkItem) {
        EditMoveSound(kPayload.m_pkItem);
    }
    GameFrameWork* pkGame = MiniHousePage::Game(*this);
    if (!pkGame) {
        return false;
    }
    // The slot fills the low ten bits and the kind starts at bit 10: slot 5 of a kind 3 packs to 3
    // * 1024 + 5 = 3077. Slots above 1023 would be cut off by the mask.
    const auto usFrom = static_cast<std::uint16_t>((kPayload.m_iSlot & 0x3FF) | iKind << 10);
    const auto usTo = static_cast<std::uint16_t>((iStoreSlot & 0x3FF) | iKind << 10);
    // The icons are not touched here; they follow once the ItemContainer holds something else in
    // their slots.
    pkGame->SendItemRelocateReq(usFrom, usTo);
    return true;
}

void mhEditRoomWin::OpenFurnitureMenu(std::int32_t iStoreSlot) {
    if (RkWinMgr::ms_pkDrag || RoomRefuses()) {
        return;
    }
    // The former choice is dropped before the lookup, so GetEditItem returns a default entry after
    // a click on an empty slot.
    m_pkMenuIcon = nullptr;
    m_usMenuLocation = 0;
    mhItemInvIconWin* pkIcon = GetIcon(iStoreSlot);
    if (!pkIcon || !pkIcon->GetItem()) {
        return;
    }
    m_pkMenuIcon = pkIcon;
    m_usMenuLocation = static_cast<std::uint16_t>((iStoreSlot & 0x3FF) | ms_iCurrentKind << 10);
    const std::uint16_t usObject = ObjectIdOf(*pkIcon->GetItem());
    MiniHouseRoom& kRoom = FieldScene::Instance().GetMiniHouse();
    // The menu is not opened again for the object already highlighted, but the icon and location
    // above are already updated.
    if (usObject == kRoom.GetHighlighted()) {
        return;
    }
    kRoom.HighlightObject(usObject);
    if (GameFrameWork* pkGame = MiniHousePage::Game(*this)) {
        pkGame->ShowEditItemMenu(pkIcon->IsSlotDimmed(), usObject);
    }
}

// Reads the item from the icon at the time of the call, not at the time the menu opened.
MiniHouseEditItem mhEditRoomWin::GetEditItem() const {
    MiniHouseEditItem kItem;
    if (m_pkMenuIcon) {
        kItem.m_pkItem = m_pkMenuIcon->GetItem();
        kItem.m_usLocation = m_usMenuLocation;
    }
    return kItem;
}

// Accepts one target at a time: 0xFFFF in the repair window's request means that none is chosen,
// and any other id refuses the new pick.
bool mhEditRoomWin::SelectRepairTarget(bool bOpen, std::uint16_t usObjectId) {
    GameFrameWork* pkGame = MiniHousePage::Game(*this);
    if (const IRepairObjView* pkRepair = pkGame ? pkGame->GetView<IRepairObjView>(GameWinSlot::MHRepairObjWin) : nullptr;
        pkRepair && pkRepair->GetRepairRequest().m_usObjectId != 0xFFFF) {
        platform::Log(platform::LogLevel::Debug, "%s", "안된다 안돼 이미 있어\n");
        return false;
    }
    FieldScene::Instance().GetMiniHouse().SelectObject(usObjectId);
    if (auto* pkRepairWin = pkGame ? dynamic_cast<mhRepairObjWin*>(pkGame->GetWin(GameWinSlot::MHRepairObjWin)) : nullptr) {
        // The target is handed over before the window is shown.
        pkRepairWin->SetTarget(usObjectId);
    }
    if (pkGame) {
        pkGame->ShowMHRepairObjWin(bOpen, true);
    }
    platform::Log(platform::LogLevel::Debug, "%s", "띄워띄워\n");
    return true;
}

void mhEditRoomWin::OpenWebView(const void* pvKey) {
    // A web-key reply while the page is on show brings the store controls back first.
    ShowInventory(true);
    m_kWebView.Open(pvKey, *this, true);
}

void mhEditRoomWin::OnOpen() {
    RkWinFrame::OnOpen();
    GameFrameWork* pkGame = MiniHousePage::Game(*this);
    // The store controls are brought up only for the owner of the house and only when the info
    // window exists; otherwise they stay as they were.
    if (pkGame && pkGame->GetWin(GameWinSlot::MHInfoWin) &&
        FieldScene::Instance().GetMiniHouse().GetRole() == MiniHouseRoom::kRoleOwner) {
        ShowInventory(true);
    }
}

void mhEditRoomWin::OnClose() {
    RkWinFrame::OnClose();
    // Closing destroys the web view, while folding and Escape only move it off.
    m_kWebView.Destroy();
}

void mhEditRoomWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    if (!IsShown()) {
        return;
    }
    m_kPage.KeepTabLook();
    if (MiniHousePage::TakeEscape(*this)) {
        m_kWebView.MoveOff();
        // Leaving here keeps Place from putting the web view back in the same frame.
        return;
    }
    m_kWebView.Place(*this);
}

void mhEditRoomWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    // The lowest ids belong to the mini-house page tabs and are tested first, so the page's own
    // commands have to lie above kTabCount.
    if (iId >= 0 && iId < MiniHousePage::kTabCount) {
        m_kPage.PressOwnTab(false);
        MiniHousePage::SendPageTab(*this, iId);
        return;
    }
    if (iId >= CMD_STORE_FIRST && iId < CMD_STORE_FIRST + kStoreCount) {
        // A store tab opens its first page, whatever page was shown before.
        SelectStore(kStoreKinds[static_cast<std::size_t>(iId - CMD_STORE_FIRST)], 0);
        return;
    }
    switch (iId) {
    case mhItemInvIconWin::kLeftCommand:
        PickUpItem(ms_iCurrentKind, static_cast<std::int32_t>(data));
        return;
    case mhItemInvIconWin::kRightCommand:
        OpenFurnitureMenu(static_cast<std::int32_t>(data));
        return;
    case CMD_PAGE_FIRST:
        // Goes through SelectStore and not SelectStorePage, because the icons have to change along
        // with the buttons.
        SelectStore(ms_iCurrentKind, 0);
        return;
    case CMD_PAGE_SECOND:
        SelectStore(ms_iCurrentKind, 1);
        return;
    case CMD_CLOSE:
        MiniHousePage::Fold(*this);
        m_kWebView.MoveOff();
        return;
    case CMD_HELP:
        MiniHousePage::ShowGuide(*this, "MiniHomeEdit");
        return;
    default:
        return;
    }
}
