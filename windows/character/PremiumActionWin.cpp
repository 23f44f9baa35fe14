/*
 * Lays out a grid of item icons from a layout file and turns clicks and drops on them into server
 * requests. Create gives each icon its slot index as command data, so OnCommand knows which slot
 * was meant. A right command sends a use request; a press fills the DropContents fields that the
 * window itself inherits and publishes m_kDrag as the global drag. The icon that receives the drop
 * reads those fields in CanDropHere and asks for a relocation. Neither request changes an icon
 * here: SetSlotItem is the way new contents are put in.
 */
#include "windows/character/PremiumActionWin.h"

#include "actors/MainChar.h"
#include "data/ActionViewTable.h"
#include "data/ItemLocation.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/DialogLayout.h"
#include "windows/character/CharacterWinTexts.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/character/ActionWin.h"

#include <algorithm>
#include <cstdio>

namespace {

using namespace CharacterWinTexts;

constexpr std::uint32_t kPremiumTexture = 4;
constexpr std::uint32_t kPremiumTabTexture = 18;
constexpr std::int32_t kPremiumBusyCode = 500000;
constexpr std::int32_t kPremiumMiniHouseState = 4;
constexpr std::uint8_t kActDepartment = 8;
constexpr std::uint8_t kPremiumActionCommand = 103;


// The cast yields null when the parent is missing or is another kind of window, so a caller has to
// check the result.
PremiumActionWin* OwnerOf(const RkWin& kIcon) {
    return dynamic_cast<PremiumActionWin*>(kIcon.GetParent());
}

} // namespace

PremiumActionIcon* PremiumActionIcon::New(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent) {
    return NewRegisteredWindow<PremiumActionIcon>(
        [&](PremiumActionIcon& kIcon) { return kIcon.CreateSlot(x, y, iSlot, pkParent); });
}

bool PremiumActionIcon::CreateSlot(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent) {
    // A failed base creation returns before the index is stored, so m_iSlot keeps its -1.
    if (!ItemIcon::Create(x, y, pkParent)) {
        return false;
    }
    m_iSlot = iSlot;
    SetMarked(true);
    SetDropTarget(true);
    return true;
}

// Sends the move request from inside the query and returns false on every path, so the drop is
// never accepted locally. Dragging slot 3 onto slot 10 sends kKind15 place 3 as source and kKind15
// place 10 as target.
bool PremiumActionIcon::CanDropHere(RkWinDrop* pkDrag, std::int32_t, std::int32_t) {
    const DropContents* pkContents = pkDrag ? pkDrag->m_pkContents : nullptr;
    // The source kind is tested before m_iSlot is used, because a slot index from another kind of
    // source would not refer to this grid.
    if (!pkContents || pkContents->m_iLocation != PremiumActionWin::kDragSourceKind) {
        return false;
    }
    const std::int32_t iFrom = pkContents->m_iSlot;
    PremiumActionWin* pkOwner = OwnerOf(*this);
    auto* pkGame = pkOwner ? dynamic_cast<GameFrameWork*>(pkOwner->GetOwnerFrameWork()) : nullptr;
    // Dropping an icon on itself sends nothing. The range test also protects the narrowing below:
    // -1 cast to 16 bits would become 65535.
    if (pkGame && iFrom != m_iSlot && iFrom >= 0 && iFrom < PremiumActionWin::kSlotCount) {
        pkGame->SendItemRelocateReq(
            ItemLocation::Make(ItemLocation::kKind15, static_cast<std::uint16_t>(iFrom)),
            ItemLocation::Make(ItemLocation::kKind15, static_cast<std::uint16_t>(m_iSlot)));
    }
    // The icons change when the server's item update arrives.
    return false;
}

PremiumActionWin::~PremiumActionWin() {
    // The global pointer would otherwise keep pointing at m_kDrag after this window is gone. A
    // drag that belongs to another window is left alone.
    if (RkWinMgr::ms_pkDrag == &m_kDrag) {
        RkWinMgr::ms_pkDrag = nullptr;
    }
}

PremiumActionWin* PremiumActionWin::New(IDirectMessenger* pkOwner, ActionWin* pkActionWin) {
    PremiumActionWin* pkWin = NewWindow<PremiumActionWin>(pkOwner);
    if (pkWin) {
        // The link is set after NewWindow returns. While it is null, the action tab does nothing.
        pkWin->SetActionWin(pkActionWin);
    }
    return pkWin;
}

bool PremiumActionWin::Create(IDirectMessenger* pkOwner) {
    NiSourceTexture* pkTexture = GetInterfaceTexture(kPremiumTexture);
    NiSourceTexture* pkTabTexture = GetInterfaceTexture(kPremiumTabTexture);
    NiNodePtr spLayout;
    if (!pkTexture || !LoadLayout("Game\\ActionWin_Premium.nif", spLayout)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    // fx and fy keep the frame's position in the layout; the slots below subtract them to get
    // positions relative to this window.
    if (!GetLayoutNodeRect(spLayout, "Frame", fx, fy, w, h) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "PremiumActionWin", pkTexture)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    AddDialogTheme(spLayout, this);
    kBuilder.CreateSpr("IconSlot", pkTexture);
    for (const char* pcPanel : {"Panel01", "Panel02"}) {
        if (RkWinSpr* pkPanel = kBuilder.CreateSpr(pcPanel, pkTexture)) {
            pkPanel->Enable(false);
        }
    }
    RkWin* pkTooltip = GetSharedTooltipWin();
    if (RkWinBut* pkTab = kBuilder.CreateBut(CMD_ACTION_TAB, "Tab00Off", nullptr, nullptr, nullptr, pkTabTexture)) {
        pkTab->SetTooltipWin(pkTooltip);
        pkTab->SetTooltipText(Text2(0x27538081));
    }
    // This window stands for the second tab, so the first tab's "on" picture is hidden while
    // Tab01On stays as created.
    if (RkWinSpr* pkOn = kBuilder.CreateSpr("Tab00On", pkTabTexture)) {
        pkOn->Show(false);
    }
    kBuilder.CreateBut(2, "Tab01Off", nullptr, nullptr, nullptr, pkTabTexture);
    if (RkWinSpr* pkOn = kBuilder.CreateSpr("Tab01On", pkTabTexture)) {
        pkOn->SetTooltipWin(pkTooltip);
        pkOn->SetTooltipText(Text2(0x275F7897));
    }
    kBuilder.CreateSpr("Num01", pkTexture);
    kBuilder.CreateCloseBut("ClsNor", "ClsClick", "ClsOver");
    kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, pkTexture);
    for (int i = 0; i < kSlotCount; ++i) {
        char acNode[24];
        // Node names count from one with three digits: i = 0 reads "IconSlot001" and i = 41 reads
        // "IconSlot042".
        std::snprintf(acNode, sizeof(acNode), "IconSlot%03d", i + 1);
        std::int32_t x = 0, y = 0;
        // A missing node does not fail the window. Its array entry stays null, which is why users
        // of GetSlot test the pointer.
        if (!GetLayoutNodeRect(spLayout, acNode, x, y, w, h)) {
            continue;
        }
        // With the frame at x 100 and the node at x 110, the icon is placed at 110 - 100 + 1 = 11.
        PremiumActionIcon* pkIcon = PremiumActionIcon::New(x - fx + 1, y - fy + 1, i, this);
        if (!pkIcon) {
            continue;
        }
        pkIcon->SetCommandId(CMD_SLOT);
        pkIcon->SetCommandData(i);
        pkIcon->SetRightCommandId(CMD_SLOT_RIGHT);
        pkIcon->SetRightCommandData(i);
        m_apSlots[static_cast<std::size_t>(i)] = pkIcon;
    }
    // The window is both source and contents of its drag record, so a drop target reads the
    // window's own fields. Each new press overwrites them.
    m_kDrag.m_pkSource = this;
    m_kDrag.m_pkContents = this;
    return true;
}

void PremiumActionWin::SetSlotItem(int iSlot, Item* pkItem) {
    if (PremiumActionIcon* pkIcon = GetSlot(iSlot)) {
        pkIcon->SetItem(pkItem, true);
    }
}

void PremiumActionWin::UsePremiumAction(int iSlot) {
    const MainChar* pkMain = g_pkMainChar;
    auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
    // The index is checked before it is narrowed to one byte, since 256 would turn into 0. Move
    // states 4 and 5 and action state 4 are separate values from separate getters, and each blocks
    // the use.
    if (!pkMain || !pkGame || iSlot < 0 || iSlot >= kSlotCount || pkMain->MatchActionCode(kPremiumBusyCode) ||
        pkMain->GetMoveState() == 4 || pkMain->GetMoveState() == 5 ||
        pkMain->GetActionState() == kPremiumMiniHouseState) {
        return;
    }
    const auto ucSlot = static_cast<std::uint8_t>(iSlot);
    pkGame->SendZoneMessage(kActDepartment, kPremiumActionCommand, &ucSlot, 1);
}

void PremiumActionWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    const int iSlot = static_cast<int>(data);
    switch (iId) {
    case CMD_ACTION_TAB:
        // Without a manager or a linked action window this one stays open. The position is handed
        // over before the other window opens, so it appears in the same place.
        if (RkWinMgr* pkManager = RkWinMgr::GetInstance(); pkManager && m_pkActionWin) {
            pkManager->Close(this);
            m_pkActionWin->SetPos(GetX(), GetY());
            pkManager->Open(m_pkActionWin);
        }
        return;
    case CMD_SLOT_RIGHT:
        UsePremiumAction(iSlot);
        return;
    case CMD_SLOT: {
        const PremiumActionIcon* pkIcon = GetSlot(iSlot);
        Item* pkItem = pkIcon ? pkIcon->GetItem() : nullptr;
        // Pressing an empty slot leaves the drag fields and the global drag pointer untouched.
        if (!pkItem) {
            return;
        }
        // The fields are filled before the drag is published, so a target never sees a
        // half-written record. kDragSourceKind is the value CanDropHere looks for.
        m_iLocation = kDragSourceKind;
        m_iSlot = iSlot;
        m_iKind = KIND_ITEM;
        m_pkItem = pkItem;
        m_iCount = static_cast<std::int32_t>(pkItem->GetCount());
        // The action is found by the item's text, not by an id. Without a matching row the id
        // becomes 0, so that of an earlier drag does not linger.
        const ActionViewInfo kRow = FindActionViewByName(pkItem->GetInfo().Text(2, 32));
        m_iActionId = kRow ? kRow.GetId() : 0;
        RkWinMgr::ms_pkDrag = &m_kDrag;
        return;
    }
    default:
        return;
    }
}
