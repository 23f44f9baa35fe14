/*
 * Builds the action window from its layout, fills two tabs of icons from the action view table and
 * turns clicks on them into game requests. Each icon carries its place within its tab as command
 * data, and OnCommand uses it to find the icon again. A left press publishes m_kDrag through
 * RkWinMgr::ms_pkDrag, with this window's own drop fields as the contents. A right click ends in a
 * chat line for a basic action or an emote request for an emote. The premium window is created
 * here too, and the methods that fill or dim its slots do nothing to it when it is null.
 */
#include "windows/character/ActionWin.h"

#include "actors/MainChar.h"
#include "data/AccountCharData.h"
#include "data/ActionViewTable.h"
#include "data/ItemContainer.h"
#include "data/ItemLocation.h"
#include "data/Item.h"
#include "data/MiniHouseTables.h"
#include "app/GameFrameClock.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/DialogLayout.h"
#include "windows/character/CharacterWinTexts.h"
#include "ui/FontSlots.h"
#include "ui/IconWin.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/character/PremiumActionWin.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

using namespace CharacterWinTexts;

constexpr std::uint32_t kActionTexture = 4;
constexpr std::uint32_t kTabTexture = 18;
constexpr std::uint32_t kTypeBasic = 0;
constexpr std::uint32_t kTypeEmote = 1;
// A character busy with this action code uses no action.
constexpr std::int32_t kBusyActionCode = 500000;
constexpr std::int32_t kMiniHouseActionState = 4;
// Classes without the SP stone.
constexpr std::uint8_t kNoSpStoneClassA = 26;
constexpr std::uint8_t kNoSpStoneClassB = 27;
constexpr const char* kSpStoneAction = "SPSton";
constexpr const char* kAttackAction = "attack";



// Layout rectangles and the frame's origin share one coordinate system, so subtracting fx and fy
// gives a place relative to the parent: a node at x 130 in a frame at x 100 lands at 30. A node
// the layout lacks leaves its caption out without failing the window.
void CaptionAt(NiNode* pkLayout, const char* pcNode, std::int32_t fx, std::int32_t fy, RkWin* pkParent,
               const char* pcText, int iAlign) {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(pkLayout, pcNode, x, y, w, h)) {
        return;
    }
    // The size is raised to at least 1 before the cast, because a negative width would turn into a
    // huge unsigned one.
    RkWinText* pkText = RkWinText::New(x - fx, y - fy, static_cast<std::uint32_t>(std::max(w, 1)),
                                       static_cast<std::uint32_t>(std::max(h, 1)), GetFontByIndex(7), pkParent,
                                       nullptr, 0);
    if (pkText) {
        pkText->SetAlign(iAlign);
        pkText->SetText(pcText);
        pkText->Enable(false);
    }
}

bool HasNoSpStone() {
    const std::uint8_t ucClass = AccountCharData::Instance().GetClass();
    return ucClass == kNoSpStoneClassA || ucClass == kNoSpStoneClassB;
}

} // namespace

// The setup runs inside the factory's callback, and a false return gives the icon up;
// ActionWin::Create therefore checks the result for null.
ActionIconWin* ActionIconWin::New(std::int32_t x, std::int32_t y, NiNode* pkParent, std::int32_t iTab,
                                  std::int32_t iIndex, std::uint8_t ucActionId) {
    return NewRegisteredWindow<ActionIconWin>([&](ActionIconWin& kIcon) {
        if (!kIcon.Create(x, y, pkParent)) {
            return false;
        }
        kIcon.m_iTab = iTab;
        kIcon.m_iIndex = iIndex;
        kIcon.m_ucActionId = ucActionId;
        kIcon.SetAction(ucActionId);
        // The icon is a drag source: the press starts the drag, so that the button can come
        // up over a quick slot (a command on the release would only fire over the icon).
        kIcon.SetFireMode(RkWinBut::FIRE_ON_PRESS);
        return true;
    });
}

ActionWin::~ActionWin() {
    // The manager's drag pointer is global and may point into this object, so it must not outlive
    // the window. A drag begun by another window is left alone.
    if (RkWinMgr::ms_pkDrag == &m_kDrag) {
        RkWinMgr::ms_pkDrag = nullptr;
    }
}

ActionWin* ActionWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<ActionWin>(pkOwner);
}

bool ActionWin::Create(IDirectMessenger* pkOwner) {
    NiSourceTexture* pkTexture = GetInterfaceTexture(kActionTexture);
    NiSourceTexture* pkTabTexture = GetInterfaceTexture(kTabTexture);
    NiNodePtr spLayout;
    if (!pkTexture || !pkTabTexture || !LoadLayout("Game\\ActionWin.nif", spLayout)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    // The frame's corner in fx and fy is the origin for everything placed below. The size in w and
    // h is not needed again, and the icon loop reuses both variables.
    if (!GetLayoutNodeRect(spLayout, "Frame", fx, fy, w, h) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "ActionWin", pkTexture)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    AddDialogTheme(spLayout, this);
    kBuilder.CreateSpr("IconSlot", pkTexture);
    CaptionAt(spLayout, "WinTitle", fx, fy, this, Text1(0x90A89DE5), 1);
    for (const char* pcPanel : {"Panel01", "Panel02"}) {
        if (RkWinSpr* pkPanel = kBuilder.CreateSpr(pcPanel, pkTexture)) {
            pkPanel->Enable(false);
        }
    }
    RkWin* pkTooltip = GetSharedTooltipWin();
    // Command 0 has no case in OnCommand, so pressing the tab this window already stands for does
    // nothing.
    if (RkWinBut* pkTab = kBuilder.CreateBut(0, "Tab00Off", nullptr, nullptr, nullptr, pkTabTexture)) {
        pkTab->SetTooltipWin(pkTooltip);
    }
    m_pkTab0On = kBuilder.CreateSpr("Tab00On", pkTabTexture);
    if (m_pkTab0On) {
        m_pkTab0On->SetTooltipWin(pkTooltip);
        m_pkTab0On->SetTooltipText(Text2(0x27538081));
    }
    if (RkWinBut* pkTab = kBuilder.CreateBut(CMD_PREMIUM_TAB, "Tab01Off", nullptr, nullptr, nullptr, pkTabTexture)) {
        pkTab->SetTooltipWin(pkTooltip);
        pkTab->SetTooltipText(Text2(0x275F7897));
    }
    m_pkTab1On = kBuilder.CreateSpr("Tab01On", pkTabTexture);
    if (m_pkTab1On) {
        // This window shows only the first tab as active; the second tab's active picture stays
        // hidden because that tab opens a separate window.
        m_pkTab1On->Show(false);
        m_pkTab1On->Enable(false);
    }
    kBuilder.CreateSpr("Num01", pkTexture);
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, pkTexture);
    kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, pkTexture);
    CaptionAt(spLayout, "Title01", fx, fy, this, Text1(0xD9392C3D), 5);
    CaptionAt(spLayout, "Title02", fx, fy, this, Text1(0x8EB3E6F0), 5);

    // The tabs fill from the table in its order; a row with a parent is the variant of
    // the emote it names.
    const ActionViewTable* pkTable = ActionViewTable::GetInstance();
    // Without a table the row count is 0, and the window still comes up, with both tabs empty.
    const std::uint32_t uiRows = pkTable ? pkTable->GetRowCount() : 0;
    int iBasic = 0;
    int iEmote = 0;
    for (std::uint32_t r = 0; r < uiRows; ++r) {
        const ActionViewInfo kRow(pkTable->GetRow(r));
        if (!kRow) {
            continue;
        }
        // Only icons already placed are searched, so a variant's row must follow its parent's in
        // the table, and the parent must be an emote. With emote 20 followed by a row 21 whose
        // parent is 20, the icon keeps action id 20 but its request carries 21. A second variant
        // of the same parent replaces the first.
        if (kRow.GetParentId() != ActionViewInfo::kNoParent) {
            for (ActionIconWin* pkIcon : m_apEmotes) {
                if (pkIcon && pkIcon->GetActionId() == kRow.GetParentId()) {
                    pkIcon->SetVariant(kRow.GetId());
                    break;
                }
            }
            continue;
        }
        const std::uint32_t uiType = kRow.GetType();
        // The row is skipped before it takes a place, so the next basic row moves up into it and
        // no gap is left.
        if (uiType == kTypeBasic && kRow.GetName() == kSpStoneAction && HasNoSpStone()) {
            continue;
        }
        const bool bBasic = uiType == kTypeBasic;
        if (!bBasic && uiType != kTypeEmote) {
            continue;
        }
        int& iNext = bBasic ? iBasic : iEmote;
        // The layout has 18 places per tab: further rows are left out.
        if (iNext >= kIconsPerTab) {
            continue;
        }
        char acNode[24];
        // Node numbers start at 1 and run on from the basic tab into the emotes: the first basic
        // icon uses IconSlot001, the first emote 0 + 1 + 18 = IconSlot019 and the last one
        // IconSlot036.
        std::snprintf(acNode, sizeof(acNode), "IconSlot%03d", iNext + 1 + (bBasic ? 0 : kIconsPerTab));
        std::int32_t x = 0, y = 0;
        // A failure here or in the icon's creation does not advance iNext, so the next row of that
        // type tries the same place. A node missing from the layout thus keeps all later rows of
        // its tab out.
        if (!GetLayoutNodeRect(spLayout, acNode, x, y, w, h)) {
            continue;
        }
        ActionIconWin* pkIcon = ActionIconWin::New(x - fx + 1, y - fy + 1, this, bBasic ? 0 : 1, iNext, kRow.GetId());
        if (!pkIcon) {
            continue;
        }
        // The command id tells the tab and the button, the data tells the place. The data must
        // equal the array index the icon is stored under below, since OnCommand looks it up there.
        pkIcon->SetCommandId(bBasic ? CMD_BASIC : CMD_EMOTE);
        pkIcon->SetCommandData(iNext);
        pkIcon->SetRightCommandId(bBasic ? CMD_BASIC_RIGHT : CMD_EMOTE_RIGHT);
        pkIcon->SetRightCommandData(iNext);
        pkIcon->SetTooltipWin(pkTooltip);
        pkIcon->SetTooltipText(std::string(kRow.GetDisplayText()).c_str());
        (bBasic ? m_apBasic : m_apEmotes)[static_cast<std::size_t>(iNext)] = pkIcon;
        ++iNext;
    }
    m_pkPremium = PremiumActionWin::New(pkOwner, this);
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.0f, 0.5f);
    // Source and contents are both this window, so the drag is valid only while the window lives;
    // the destructor relies on that when it withdraws the pointer.
    m_kDrag.m_pkSource = this;
    m_kDrag.m_pkContents = this;
    return true;
}

// A true result also proves that g_pkMainChar is not null. UseBasicAction and UseAction
// dereference it after this check without one of their own.
bool ActionWin::MayAct() {
    const MainChar* pkMain = g_pkMainChar;
    return pkMain && !pkMain->MatchActionCode(kBusyActionCode);
}

// The window has one set of drop fields, so each new drag overwrites the last. They are filled
// before the pointer is published, so that whoever reads the drag finds complete contents. An
// empty place or an index out of range gives a null icon and leaves the current drag as it is.
void ActionWin::BeginDrag(const ActionIconWin* pkIcon, std::int32_t iTab) {
    if (!pkIcon) {
        return;
    }
    m_iLocation = kDragSourceKind;
    m_iSlot = iTab;
    m_iKind = KIND_ACTION;
    m_iActionId = pkIcon->GetActionId();
    RkWinMgr::ms_pkDrag = &m_kDrag;
}

void ActionWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    const int iIndex = static_cast<int>(data);
    // The cast gives null when the owner is not the game screen; closing then does nothing.
    auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
    switch (iId) {
    case CMD_CLOSE:
        if (pkGame) {
            pkGame->CloseActionWin();
        }
        return;
    case CMD_BASIC:
        BeginDrag(GetBasicIcon(iIndex), 0);
        return;
    case CMD_BASIC_RIGHT:
        UseBasicAction(iIndex);
        return;
    case CMD_EMOTE:
        BeginDrag(GetEmoteIcon(iIndex), 1);
        return;
    case CMD_EMOTE_RIGHT:
        UseAction(iIndex);
        return;
    case CMD_PREMIUM_TAB:
        if (RkWinMgr* pkManager = RkWinMgr::GetInstance(); pkManager && m_pkPremium) {
            // The premium window takes over this window's position, and its icons are refilled
            // before it opens, so it appears in the same spot with the current items.
            pkManager->Close(this);
            m_pkPremium->SetPos(GetX(), GetY());
            RefreshPremiumIcons();
            pkManager->Open(m_pkPremium);
        }
        return;
    default:
        return;
    }
}

// The action goes out as if typed into the chat: "attack" with a target named Wolf gives "/attack
// Wolf". Without a target the name is empty and the line ends in the space after the action.
void ActionWin::UseBasicAction(int iIndex) {
    const ActionIconWin* pkIcon = GetBasicIcon(iIndex);
    auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
    if (!pkIcon || !pkGame || !MayAct()) {
        return;
    }
    const ActionViewInfo kRow = GetActionViewInfo(pkIcon->GetActionId());
    if (!kRow) {
        return;
    }
    const std::string kAction(kRow.GetName());
    std::string kTarget;
    if (const Char* pkTarget = g_pkMainChar->GetTargetChar()) {
        // A std::string must not be assigned a null pointer, so a target without a name counts as
        // an empty one.
        kTarget = pkTarget->GetName() ? pkTarget->GetName() : "";
        // Following and auto-run are ended before an attack, but only when there is a target;
        // other actions leave both running.
        if (kAction == kAttackAction) {
            pkGame->FollowTarget(nullptr, false);
            pkGame->SetAutoRun(false);
        }
    }
    const std::string kLine = "/" + kAction + " " + kTarget;
    pkGame->SubmitChatInput(kLine.c_str(), "", "");
}

// Sends the emote only when the icon exists, the owner is the game screen, the character may act,
// and neither its move state nor its action state rules it out. Every refusal is silent.
void ActionWin::UseAction(int iIndex) {
    const ActionIconWin* pkIcon = GetEmoteIcon(iIndex);
    auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
    if (!pkIcon || !pkGame || !MayAct()) {
        return;
    }
    const std::int32_t iMove = g_pkMainChar->GetMoveState();
    if (iMove == 4 || iMove == 5) {
        return;
    }
    if (g_pkMainChar->GetActionState() == kMiniHouseActionState) {
        // The furniture actions of a mini house are not built: the state is left.
        return;
    }
    pkGame->SendEmoteReq(pkIcon->GetSentId());
}

// Slot number and container index are the same. All slots are written on each call, so an icon
// does not keep an item the container no longer gives for its index.
void ActionWin::RefreshPremiumIcons() {
    if (!m_pkPremium) {
        return;
    }
    for (int i = 0; i < PremiumActionWin::kSlotCount; ++i) {
        m_pkPremium->SetSlotItem(i, ItemContainer::Instance().GetKind15Item(static_cast<std::uint32_t>(i)));
    }
}

// The result is also false while there is no premium window. The item is passed on unchecked, null
// included.
bool ActionWin::SetPremiumSlot(std::int32_t iKind, Item* pkItem, std::int32_t iSlot) {
    if (iKind != ItemLocation::kKind15 || iSlot < 0 || iSlot >= PremiumActionWin::kSlotCount || !m_pkPremium) {
        return false;
    }
    m_pkPremium->SetSlotItem(iSlot, pkItem);
    return true;
}

// Stone 0 selects basic place 8, and any other value place 9. These are places in the tab, not
// action ids, so they depend on the order of the table's basic rows.
void ActionWin::StartStoneCoolTime(std::int32_t iStone) {
    ActionIconWin* pkIcon = GetBasicIcon(iStone == 0 ? kHpStoneIndex : kSpStoneIndex);
    if (pkIcon && GetActionViewInfo(pkIcon->GetActionId())) {
        pkIcon->SetCoolTime(g_fAppTime, kStoneCoolSeconds, 0.0f);
    }
}

namespace {

// The icon greyed and disabled, or restored.
void DimActionIcon(RkWin& kIcon, bool bDim) {
    const float fColour = bDim ? ActionWin::kMiniHouseDim : 1.0f;
    SetMaterialColor(&kIcon, fColour, fColour, fColour);
    kIcon.Enable(!bDim);
}

} // namespace

// With bOn false the house is not asked at all and every icon handled here is restored, whatever
// the key. The basic icons are never touched.
void ActionWin::DimForMiniHouse(bool bOn, std::int32_t iHouseKey) {
    for (ActionIconWin* pkIcon : m_apEmotes) {
        if (pkIcon) {
            DimActionIcon(*pkIcon, bOn && !MiniHouseAllowsAction(iHouseKey, pkIcon->GetActionId()));
        }
    }
    if (!m_pkPremium) {
        return;
    }
    for (int i = 0; i < PremiumActionWin::kSlotCount; ++i) {
        PremiumActionIcon* pkIcon = m_pkPremium->GetSlot(i);
        const Item* pkItem = pkIcon ? pkIcon->GetItem() : nullptr;
        // An empty slot is passed over and keeps the look it had.
        if (!pkItem) {
            continue;
        }
        // A premium item is tied to its action by its index name. An item with no matching row
        // counts as not allowed and is dimmed while bOn is set.
        const ActionViewInfo kRow = FindActionViewByName(pkItem->GetInfo().GetIndexName());
        DimActionIcon(*pkIcon, bOn && !(kRow && MiniHouseAllowsAction(iHouseKey, kRow.GetId())));
    }
}
