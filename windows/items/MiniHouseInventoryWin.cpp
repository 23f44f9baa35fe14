/*
 * Shows the mini-house inventory: the house slots, one page of stored items and a picture that
 * follows the item in the first house slot. Slots read their items from the shared ItemContainer
 * on Update, so the window draws that state and asks the game to change it. A click is posted to
 * the window with the slot's number, where OnCommand starts a drag or sends a use request. A drag
 * lives in the window's own members, with RkWinMgr::ms_pkDrag pointing at them, and ends in a
 * slot's CanDropHere, which carries out the drop itself.
 */
#include "windows/items/MiniHouseInventoryWin.h"

#include "actors/MainChar.h"
#include "app/ResourcePaths.h"
#include "data/Item.h"
#include "data/ItemContainer.h"
#include "data/MiniHouseTable.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/items/InvTabButWin.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <strings.h>

namespace {

constexpr std::uint32_t kHouseInvThemeTexture = 19;
constexpr std::uint32_t kHouseInvFrameTexture = 4;
const NiColorA kHouseInvTitleColour(1.0f, 1.0f, 0.0f, 1.0f);

// Null when the owner is not a GameFrameWork, so callers test the result before sending anything.
GameFrameWork* HouseInvGame(const RkWinFrame& kWin) {
    return dynamic_cast<GameFrameWork*>(kWin.GetOwnerFrameWork());
}

// The picture of a MiniHouse.zrn row ("mushroom" without one).
NiSourceTexturePtr HouseInvPicture(std::string_view kName) {
    // The name goes between the folder and the extension: a row naming "x" reads
    // game\MiniHouse\x.dds below the menu resource path.
    const std::string kPicture = kName.empty() ? std::string(MiniHouseInventoryWin::kDefaultPicture) : std::string(kName);
    return ReadPictureFile(std::string(GetMenuResourcePath()) + "game\\MiniHouse\\" + kPicture + ".dds");
}

// The picture name of the table's row with key 0.
std::string_view HouseInvFirstPicture() {
    if (const MiniHouseTable* pkTable = MiniHouseTable::GetInstance()) {
        for (std::uint32_t i = 0; i < pkTable->GetRowCount(); ++i) {
            const MiniHouseInfo kRow = pkTable->GetRow(i);
            // The Has test stands first so that the id is not read from a row that fails it.
            if (kRow.Has(0, 2) && kRow.GetId() == 0) {
                return kRow.GetPictureName();
            }
        }
    }
    // Without a table or a matching row the name is empty, which HouseInvPicture turns into the
    // default picture.
    return {};
}

// Two action states of the main character block the use of stored items. Without a character the
// state is taken as 0.
bool HouseInvBusy() {
    const std::int32_t iState = g_pkMainChar ? g_pkMainChar->GetActionState() : 0;
    return iState == MiniHouseInventoryWin::kBusyStateA || iState == MiniHouseInventoryWin::kBusyStateB;
}

} // namespace

// ---- a slot ----------------------------------------------------------------------------------

MiniHouseInvWin* MiniHouseInvWin::New(std::int32_t x, std::int32_t y, std::int32_t iSlot,
                                      MiniHouseInventoryWin* pkParent) {
    // The lambda carries the position and slot number to CreateSlot, and its result tells the
    // factory whether the slot could be built.
    return NewRegisteredWindow<MiniHouseInvWin>(
        [&](MiniHouseInvWin& kSlot) { return kSlot.CreateSlot(x, y, iSlot, pkParent); });
}

bool MiniHouseInvWin::CreateSlot(std::int32_t x, std::int32_t y, std::int32_t iSlot, MiniHouseInventoryWin* pkParent) {
    if (!ItemIcon::Create(x, y, pkParent)) {
        return false;
    }
    // Kept with its full type besides the parent link, because CanDropHere calls UseStored on it.
    m_pkOwner = pkParent;
    m_iSlot = iSlot;
    return true;
}

// Looks up what the slot should show, while GetItem tells what it shows now. A slot with a
// negative number or another kind has no place in the container and returns its current item, so
// Update finds nothing to change.
Item* MiniHouseInvWin::ContainerItem() const {
    // Both kinds are the container's mini-house arrays (location kind 12): the house slots
    // first, the stored items after them.
    if (m_iSlot < 0 || (m_iKind != kHouseKind && m_iKind != kStoredKind)) {
        return GetItem();
    }
    // The container numbers both kinds in one run: house slot 3 reads index 3, stored slot 3 reads
    // kMiniHouseSlots + 3.
    const std::uint32_t uiIndex =
        static_cast<std::uint32_t>(m_iSlot) + (m_iKind == kStoredKind ? ItemContainer::kMiniHouseSlots : 0);
    return ItemContainer::Instance().GetMiniHouseItem(uiIndex);
}

// Polls the container and replaces the item just when the pointer differs. An item set from
// outside therefore lasts until the next Update, unless the container agrees with it.
void MiniHouseInvWin::Update(float fTime) {
    Item* pkItem = ContainerItem();
    if (pkItem != GetItem()) {
        SetItem(pkItem, true);
    }
    // m_bVisible says whether the slot belongs to the current page, Show whether there is an icon
    // to draw. An empty slot on the page is hidden but stays a drop target, otherwise nothing
    // could be dropped into it.
    if (m_bVisible) {
        SetDropTarget(true);
        Show(GetItem() != nullptr);
        ItemIcon::Update(fTime);
    } else {
        SetDropTarget(false);
        Show(false);
    }
}

// More than a question: an accepted drop is carried out here before true is returned, so calling
// it merely to test a position would trigger the action. Locked slots, slots off the page and
// drags without contents are refused first.
bool MiniHouseInvWin::CanDropHere(RkWinDrop* pkDrag, std::int32_t, std::int32_t) {
    if (m_bLocked || !m_bVisible || !pkDrag || !pkDrag->m_pkContents || !m_pkOwner) {
        return false;
    }
    const DropContents& kDrop = *pkDrag->m_pkContents;
    // A drag is told apart by its location: 0 together with the item kind is the bag, kDragPayload
    // is what BeginDrag writes for this window.
    const bool bFromBag = kDrop.m_iLocation == 0 && kDrop.m_iKind == DropContents::KIND_ITEM;
    const bool bFromHere = kDrop.m_iLocation == MiniHouseInventoryWin::kDragPayload;
    if (!bFromBag && !bFromHere) {
        return false;
    }
    GameFrameWork* pkGame = HouseInvGame(*m_pkOwner);
    IInventoryView* pkBag = pkGame ? pkGame->GetInventoryView() : nullptr;
    // Stored slots take bag items and refuse drags from this window, so stored items cannot be
    // rearranged by dragging. The bag handles the move as a click on its own slot, and which
    // stored slot was hit is not passed on.
    if (m_iKind == kStoredKind) {
        if (bFromBag && pkBag) {
            pkBag->HandleSlotClick(kDrop.m_iSlot, true);
            return true;
        }
        return false;
    }
    // Only the house slot takes drops: a bag item as the bag's click, a stored item used.
    if (m_iSlot != 0 || kDrop.m_iSlot < 0 || kDrop.m_iSlot >= 144) {
        return false;
    }
    if (bFromBag) {
        if (pkBag) {
            pkBag->HandleSlotClick(kDrop.m_iSlot, true);
        }
        return pkBag != nullptr;
    }
    m_pkOwner->UseStored(kDrop.m_iSlot);
    return true;
}

// Updates first, so that the tooltip does not name an item the container has already replaced or
// removed.
void MiniHouseInvWin::ShowTooltip() {
    Update(0.0f);
    if (!GetItem() || m_bLocked || !GetParentWin()) {
        return;
    }
    if (!GetTooltipWin()) {
        SetTooltipWin(GetSharedTooltipWin());
    }
    // A local copy supplies the terminated string that SetTooltipText takes.
    const std::string kName(GetItem()->GetInfo().GetName());
    SetTooltipText(kName.c_str());
    ItemIcon::ShowTooltip();
}

// Posts the slot's number as the command's data, which OnCommand reads back. The number alone does
// not tell a house slot from a stored one; the command id given in Create does.
void MiniHouseInvWin::FireCommand() {
    if (!m_bLocked) {
        RkWin::PostCommand(GetParentWin(), GetCommandId(), m_iSlot);
    }
}

void MiniHouseInvWin::FireRightCommand() {
    if (!m_bLocked) {
        RkWin::PostCommand(GetParentWin(), GetRightCommandId(), m_iSlot);
    }
}

// ---- the window --------------------------------------------------------------------------------

MiniHouseInventoryWin::~MiniHouseInventoryWin() {
    // The manager's pointer refers to a member of this window and would dangle after destruction.
    // The comparison leaves a drag started elsewhere untouched.
    if (RkWinMgr::ms_pkDrag == &m_kDrag) {
        RkWinMgr::ms_pkDrag = nullptr;
    }
}

MiniHouseInventoryWin* MiniHouseInventoryWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<MiniHouseInventoryWin>(pkOwner);
}

// The required nodes and the picture are checked before the frame is made, so those failures leave
// no half-built window. Nodes looked up after that are optional, and their controls may be
// missing.
bool MiniHouseInventoryWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout(kLayoutFile, spLayout)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0, w = 0, h = 0, tx = 0, ty = 0, tw = 0, th = 0;
    if (!GetLayoutNodeRect(spLayout, "Frame", fx, fy, w, h) ||
        !GetLayoutNodeRect(spLayout, "WinTitle", tx, ty, tw, th)) {
        return false;
    }
    for (std::int32_t i = 1; i <= kStoredSlots; ++i) {
        char acNode[32];
        // Nodes count from 1 with three digits, so the first is "InvItemSlot001". One missing
        // stored slot node fails the whole window, unlike a missing house slot node, which leaves
        // a null entry.
        std::snprintf(acNode, sizeof(acNode), "InvItemSlot%03d", i);
        if (!spLayout->GetObjectByName(acNode)) {
            return false;
        }
    }
    // Until a house item is seen, the window shows the picture of the table's row with key 0.
    const std::string_view kFirstPicture = HouseInvFirstPicture();
    NiSourceTexturePtr spPicture = HouseInvPicture(kFirstPicture);
    if (!spPicture || !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "MiniHouseInventoryWin")) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    kBuilder.CreateSpr("Theme", GetInterfaceTexture(kHouseInvThemeTexture));
    kBuilder.CreateCloseBut("ClsNor", "ClsClick", "ClsOver");
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr,
                           GetInterfaceTexture(kHouseInvFrameTexture));
    }
    if (RkWinSpr* pkPanel = kBuilder.CreateSpr("Panel01", nullptr)) {
        pkPanel->Enable(false);
    }
    kBuilder.CreateSpr("Panel02", nullptr);
    // A width or height below 1 is raised to 1, since a negative one would become huge in the
    // unsigned cast.
    if (RkWinText* pkTitle = RkWinText::New(tx - fx, ty - fy, static_cast<std::uint32_t>(std::max(tw, 1)),
                                            static_cast<std::uint32_t>(std::max(th, 1)), GetFontByIndex(7), this,
                                            nullptr, 0)) {
        const char* pcTitle = TextData::GetText(kTitleText);
        pkTitle->SetAlign(5);
        pkTitle->SetColor(kHouseInvTitleColour);
        pkTitle->SetText(pcTitle ? pcTitle : "");
        pkTitle->Enable(false);
    }
    // One page of stored items: the page buttons stay disabled.
    const char* const apcPages[2][3] = {{"PrePageNor", "PrePageClick", "PrePageOver"},
                                        {"NextPageNor", "NextPageClick", "NextPageOver"}};
    for (std::int32_t i = 0; i < 2; ++i) {
        std::int32_t px = 0, py = 0;
        RkSprDataPtr spData = CreateSprDataFromLayout(spLayout, apcPages[i][0], px, py);
        // A button is made just when its normal, click and over pictures are all in the layout.
        // The two commands must be consecutive, as the second is CMD_PAGE_BACK + 1.
        if (spData && spData->AddFrame(spLayout, apcPages[i][1]) && spData->AddFrame(spLayout, apcPages[i][2])) {
            if (InvTabButWin* pkPage = InvTabButWin::New(px - fx, py - fy, spData, this, CMD_PAGE_BACK + i)) {
                pkPage->Enable(false);
            }
        }
    }
    kBuilder.CreateSpr("IconSlot", nullptr);
    std::int32_t px = 0, py = 0;
    // Takes its shape from the layout but its texture from the picture file. The sprite is kept
    // because FollowHouseItem swaps that texture later.
    if (RkSprDataPtr spPlane = CreateSprDataFromLayout(spLayout, "Plane01", px, py, spPicture)) {
        m_pkPicture = RkWinSpr::New(px - fx, py - fy, spPlane, this, nullptr, 0);
        if (m_pkPicture) {
            m_pkPicture->Enable(false);
        }
    }
    // Makes the background sprite and then the slot on top of it, one unit further in. With the
    // frame at (200, 100) and a background at (250, 140), the slot sits at (51, 41). Returns null
    // when the layout has no such node.
    const auto makeSlot = [&](const char* pcBack, std::int32_t iSlot, std::int32_t iKind, std::int32_t iLeft,
                              std::int32_t iRight) -> MiniHouseInvWin* {
        std::int32_t bx = 0, by = 0, bw = 0, bh = 0;
        if (!GetLayoutNodeRect(spLayout, pcBack, bx, by, bw, bh)) {
            return nullptr;
        }
        kBuilder.CreateSpr(pcBack, nullptr);
        MiniHouseInvWin* pkSlot = MiniHouseInvWin::New(bx - fx + 1, by - fy + 1, iSlot, this);
        if (pkSlot) {
            pkSlot->SetItem(nullptr, true);
            pkSlot->SetCommandId(iLeft);
            pkSlot->SetRightCommandId(iRight);
            pkSlot->SetKind(iKind);
            pkSlot->SetTooltipWin(GetSharedTooltipWin());
            pkSlot->SetMarked(true);
        }
        return pkSlot;
    };
    for (std::int32_t i = 0; i < kHouseSlots; ++i) {
        char acNode[32];
        std::snprintf(acNode, sizeof(acNode), "EquipSlot%02d", i);
        // House slot 0 has a node name of its own; the others use their number, so slot 1 is
        // "EquipSlot01".
        MiniHouseInvWin* pkSlot = makeSlot(i == 0 ? "MinihouseSlot" : acNode, i, MiniHouseInvWin::kHouseKind,
                                           CMD_HOUSE_LEFT, CMD_HOUSE_RIGHT);
        if (pkSlot) {
            // House slots belong to no page and are turned on once here, while ShowPage turns on
            // the stored ones.
            pkSlot->SetVisible(true);
        }
        m_apHouse[static_cast<std::size_t>(i)] = pkSlot;
    }
    for (std::int32_t i = 0; i < kStoredSlots; ++i) {
        char acNode[32];
        std::snprintf(acNode, sizeof(acNode), "InvItemSlot%03d", i + 1);
        m_apStored[static_cast<std::size_t>(i)] =
            makeSlot(acNode, i, MiniHouseInvWin::kStoredKind, CMD_STORED_LEFT, CMD_STORED_RIGHT);
    }
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.42f, 0.58f);
    // Has to come after the stored slots are made, as it is what makes them visible.
    ShowPage(0);
    return true;
}

MiniHouseInvWin* MiniHouseInventoryWin::GetHouseSlot(std::int32_t i) const {
    // Null stands for two cases, an index out of range and a slot whose node was missing, so
    // callers need a single test. GetStoredSlot works the same way.
    return i >= 0 && i < kHouseSlots ? m_apHouse[static_cast<std::size_t>(i)] : nullptr;
}

MiniHouseInvWin* MiniHouseInventoryWin::GetStoredSlot(std::int32_t i) const {
    return i >= 0 && i < kStoredSlots ? m_apStored[static_cast<std::size_t>(i)] : nullptr;
}

void MiniHouseInventoryWin::ShowPage(std::int32_t iPage) {
    // One page of stored items: any other is refused.
    if (iPage != 0) {
        return;
    }
    // SetVisible takes effect in the slot's Update, so a direct call hides the icon and ends its
    // role as drop target at once. Turning the slots on below waits for their next regular Update.
    for (MiniHouseInvWin* pkSlot : m_apStored) {
        if (pkSlot) {
            pkSlot->SetVisible(false);
            pkSlot->Update(0.0f);
        }
    }
    m_iPage = 0;
    for (MiniHouseInvWin* pkSlot : m_apStored) {
        if (pkSlot) {
            pkSlot->SetVisible(true);
        }
    }
}

// Starts a drag from a stored slot; an empty or unknown slot starts none. The item itself stays
// where it is until a drop leads to a request.
void MiniHouseInventoryWin::BeginDrag(std::int32_t iSlot) {
    const MiniHouseInvWin* pkSlot = GetStoredSlot(iSlot);
    if (!pkSlot || !pkSlot->GetItem()) {
        return;
    }
    // Reset as a whole first, so no field of the previous drag is carried over.
    m_kDragContents = DropContents();
    m_kDragContents.m_iLocation = kDragPayload;
    m_kDragContents.m_iSlot = iSlot;
    m_kDragContents.m_iKind = DropContents::KIND_ITEM;
    m_kDragContents.m_pkItem = pkSlot->GetItem();
    m_kDrag.m_pkSource = this;
    m_kDrag.m_pkContents = &m_kDragContents;
    // The manager holds just a pointer to this member, which is why the destructor has to clear
    // it.
    RkWinMgr::ms_pkDrag = &m_kDrag;
}

// Sends a request and changes nothing locally; the slots follow once the container does. It does
// nothing in the blocked action states, during a drag, for an empty slot or without a game.
void MiniHouseInventoryWin::UseStored(std::int32_t iSlot) {
    if (HouseInvBusy() || RkWinMgr::ms_pkDrag) {
        return;
    }
    const MiniHouseInvWin* pkSlot = GetStoredSlot(iSlot);
    GameFrameWork* pkGame = HouseInvGame(*this);
    if (pkSlot && pkSlot->GetItem() && pkGame) {
        // The request uses the common numbering with the house slots first, so stored slot 2 is
        // sent as kHouseSlots + 2.
        pkGame->SendMiniHouseItemUse(static_cast<std::uint8_t>(iSlot + kHouseSlots));
    }
}

// The index runs over both kinds: values below kHouseSlots are house slots, and kHouseSlots itself
// is stored slot 0. A negative index finds no slot and is ignored. The first argument is not used.
void MiniHouseInventoryWin::SetSlotItem(std::int32_t, Item* pkItem, std::int32_t iIndex) {
    if (iIndex >= kHouseSlots) {
        if (MiniHouseInvWin* pkSlot = GetStoredSlot(iIndex - kHouseSlots)) {
            pkSlot->SetItem(pkItem, true);
        }
        return;
    }
    MiniHouseInvWin* pkHouse = GetHouseSlot(iIndex);
    if (!pkHouse) {
        return;
    }
    pkHouse->SetItem(pkItem, true);
    // Going on from here means that the house slot was just emptied.
    if (pkHouse->GetItem()) {
        return;
    }
    // A house slot left empty takes a stored mushroom house (the use is throttled, so one
    // request goes out).
    GameFrameWork* pkGame = HouseInvGame(*this);
    for (std::int32_t i = 0; i < kStoredSlots && pkGame; ++i) {
        const MiniHouseInvWin* pkSlot = GetStoredSlot(i);
        const Item* pkStored = pkSlot ? pkSlot->GetItem() : nullptr;
        // Compared by index name rather than display name, and without regard to case.
        if (pkStored && strcasecmp(std::string(pkStored->GetInfo().GetIndexName()).c_str(), kMushroomName) == 0) {
            pkGame->SendMiniHouseItemUse(static_cast<std::uint8_t>(i + kHouseSlots));
        }
    }
}

// Runs on each Update, so it leaves early unless the item id in house slot 0 has changed. An
// emptied slot keeps the last picture. It asks the container directly and so does not depend on
// the slot having updated first.
void MiniHouseInventoryWin::FollowHouseItem() {
    const MiniHouseInvWin* pkHouse = GetHouseSlot(0);
    const Item* pkItem = pkHouse ? pkHouse->ContainerItem() : nullptr;
    if (!pkItem || pkItem->GetItemId() == m_iPictureItem) {
        return;
    }
    // Remembered before the lookup, so an item without a table row or picture is tried once and
    // not on every frame.
    m_iPictureItem = pkItem->GetItemId();
    const MiniHouseInfo kRow = FindMiniHouseInfoByName(pkItem->GetInfo().GetIndexName());
    if (!kRow || kRow.GetPictureName().empty()) {
        return;
    }
    // If the file cannot be read, the previous picture stays.
    if (NiSourceTexturePtr spPicture = HouseInvPicture(kRow.GetPictureName()); spPicture && m_pkPicture) {
        m_pkPicture->SetSprTexture(spPicture);
    }
}

void MiniHouseInventoryWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    FollowHouseItem();
}

void MiniHouseInventoryWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    // For slot commands the data is the slot's number within its own kind, as posted by
    // FireCommand and FireRightCommand.
    const auto iSlot = static_cast<std::int32_t>(data);
    switch (iId) {
    case CMD_STORED_LEFT:
        BeginDrag(iSlot);
        return;
    case CMD_STORED_RIGHT:
        UseStored(iSlot);
        return;
    case CMD_PAGE_BACK:
        if (m_iPage > 0) {
            ShowPage(m_iPage - 1);
        }
        return;
    case CMD_HELP:
        if (GameFrameWork* pkGame = HouseInvGame(*this)) {
            pkGame->ShowPlayGuide("MinihouseInv");
        }
        return;
    default:
        return;
    }
}
