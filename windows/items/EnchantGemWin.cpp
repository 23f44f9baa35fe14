/*
 * Lets the player put a gem into a weapon's socket, or take one out, by dropping items on icon
 * slots and pressing a row's button. A dropped weapon goes to the window variant whose row count
 * fits it, and SetTargetItem then turns its sockets into rows. A dropped gem just has its bag
 * location noted; the button sends the zone request and sets the busy flag, which blocks further
 * requests until a new target, ClearSlotOfLocation or OnClose clears it. The removal window shares
 * the layout, the drop handling and the busy flag, but shows its rows by other rules and sends its
 * own request.
 */
#include "windows/items/EnchantGemWin.h"

#include "app/NetMgr.h"
#include "data/CheckedFormat.h"
#include "data/ItemClasses.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "data/ItemLocation.h"
#include "data/ItemTables.h"
#include "data/TextData.h"
#include "effects/SoundMgr.h"
#include "game/GameFrameWork.h"
#include "game/GameWindowSet.h"
#include "game/RequestFrame.h"
#include "ui/DialogLayout.h"
#include "ui/FontSlots.h"
#include "ui/IconSlotWin.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr std::uint32_t kGemFrameTexture = 4;
// Offset of the item info byte that must be equal in gem and weapon before TakeGemDrop accepts the
// gem.
constexpr std::size_t kGemInfoValueAt = 131;
// The gem's enchant record: its ActionEffectItem.zrn row (item id at 0, description id at
// 2, level flag at 4).
constexpr std::size_t kGemDescIdAt = 2;
constexpr std::size_t kGemLevelFlagAt = 4;
// The messenger message that sends a request, and the NPC menu's close (8/11).
constexpr std::uint32_t kSendMessage = 23;
constexpr std::uint16_t kNpcCloseDepartment = 8;
constexpr std::uint16_t kNpcCloseCommand = 11;
const NiColorA kGemWhite(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kGemYellow(1.0f, 1.0f, 0.0f, 1.0f);

// A missing text becomes an empty string, so the result can go straight into FormatChecked or a
// text control without a null check.
const char* GemText2(std::uint32_t uiId) {
    const char* pcText = TextData2::GetText(uiId);
    return pcText ? pcText : "";
}

// The null tests in these three helpers let Build and the row code pass on controls that were not
// created, such as a slot whose layout node is absent.
void GemShow(RkWin* pkWin, bool bShow) {
    if (pkWin) {
        pkWin->Show(bShow);
    }
}

void GemEnable(RkWin* pkWin, bool bEnable) {
    if (pkWin) {
        pkWin->Enable(bEnable);
    }
}

void GemTip(RkWin* pkWin, const char* pcText) {
    if (pkWin) {
        pkWin->SetTooltipWin(GetSharedTooltipWin());
        pkWin->SetTooltipText(pcText);
    }
}


} // namespace

// ---- sockets --------------------------------------------------------------------------------

int EnchantGemWin::Sockets::LayoutRows() const {
    // Two sockets with room for another give 3 rows, and no sockets with no room still give 1, so
    // there is a layout for any weapon.
    return std::clamp(m_iCount + (m_bCanExtend ? 1 : 0), 1, kMaxRows);
}

// Reads the sockets from the item itself, so the result is a snapshot that must be taken again
// when the weapon changes.
EnchantGemWin::Sockets EnchantGemWin::Sockets::Of(const Item* pkWeapon) {
    Sockets kSockets;
    const auto* pkArms = dynamic_cast<const ItemWeapon*>(pkWeapon);
    // Null and items that are not weapons end here with the defaults: no sockets, no extension,
    // each gem set to kNoGem. Callers can therefore pass an empty target without testing it first.
    if (!pkArms) {
        return kSockets;
    }
    // A record claiming more than three sockets shows the three there are.
    kSockets.m_iCount = std::min<int>(pkArms->GetSocketCount(), kMaxRows);
    // The flag alone is not enough: a weapon with flag 0 that already has three sockets has no row
    // left for a locked one.
    kSockets.m_bCanExtend = pkArms->GetSocketFlag() == 0 && kSockets.m_iCount < kMaxRows;
    for (int i = 0; i < kSockets.m_iCount; ++i) {
        kSockets.m_ausGem[static_cast<std::size_t>(i)] = pkArms->GetSocketGemId(i);
        kSockets.m_aucLevel[static_cast<std::size_t>(i)] = pkArms->GetSocketValue(static_cast<std::uint8_t>(i));
    }
    return kSockets;
}

// ---- creation ---------------------------------------------------------------------------------

EnchantGemWin::EnchantGemWin() = default;
EnchantGemWin::~EnchantGemWin() = default;

EnchantGemWin* EnchantGemWin::New(IDirectMessenger* pkOwner, std::int32_t iRows) {
    return NewRegisteredWindow<EnchantGemWin>([&](EnchantGemWin& kWin) { return kWin.Create(pkOwner, iRows); });
}

bool EnchantGemWin::Create(IDirectMessenger* pkOwner, std::int32_t iRows) {
    char acName[32];
    std::snprintf(acName, sizeof(acName), "EnchantGemWin%2.d", iRows);
    return Build(pkOwner, iRows, acName, kTitleText);
}

// Shared by both windows; they differ here in the window name and the title text. A missing
// layout, frame panel or frame makes it return false before any child control is built.
bool EnchantGemWin::Build(IDirectMessenger* pkOwner, std::int32_t iRows, const char* pcName, std::uint32_t uiTitle) {
    // Values outside 1 to 3 fall back to the largest layout, so 0 or 7 gives 3 rows. The loops
    // over m_akRows depend on m_iRows staying within kMaxRows.
    m_iRows = iRows == 1 || iRows == 2 ? iRows : kMaxRows;
    char acLayout[40];
    std::snprintf(acLayout, sizeof(acLayout), "Game\\EnchantWin%02d.nif", m_iRows);
    NiNodePtr spLayout;
    if (!LoadLayout(acLayout, spLayout)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    // The frame panel's corner (fx, fy) is the origin for what follows: layout nodes have
    // positions in the layout's own space, and the children need them relative to this window.
    if (!GetLayoutNodeRect(spLayout, "Panel01", fx, fy, w, h)) {
        return false;
    }
    NiSourceTexture* pkTexture = GetInterfaceTexture(kGemFrameTexture);
    if (!CreateFrameFromLayout(spLayout, "Panel01", pkOwner, pcName, pkTexture)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    AddDialogTheme(spLayout, this);
    // The fourth panel is built for the three-row layout alone; the null entry is skipped for the
    // smaller ones.
    for (const char* pcPanel : {"Panel02", "Panel03", m_iRows == kMaxRows ? "Panel04" : nullptr}) {
        if (pcPanel) {
            GemEnable(kBuilder.CreateSpr(pcPanel, nullptr), false);
        }
    }
    kBuilder.CreateTextAtNode("NPCText", GemText2(kNpcText), kGemWhite, 0);
    kBuilder.CreateTextAtNode("ItemName", GemText2(kItemNameText), kGemYellow, 5);
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsOver", "ClsClick", nullptr, nullptr);
    AddDialogButton(spLayout, this, "QuitBtnNor", "QuitBtnClick", "QuitBtnOver", CMD_CLOSE, GemText2(kQuitText));
    kBuilder.CreateTextAtNode("WinTitle", GemText2(uiTitle), kGemYellow, 5);
    // Builds the node's background sprite and an icon slot over the same spot, with the icon moved
    // in by one pixel both ways. A node at x 120 in a frame at x 100 puts the slot at x 20.
    // Returns null when the node is absent, which is why users of m_pkTarget and m_pkSlot test for
    // it. The size written to w and h is not used.
    const auto slotAt = [&](const char* pcNode) -> IconSlotWin* {
        std::int32_t x = 0, y = 0;
        if (!GetLayoutNodeRect(spLayout, pcNode, x, y, w, h)) {
            return nullptr;
        }
        kBuilder.CreateSpr(pcNode, nullptr);
        IconSlotWin* pkSlot = IconSlotWin::New(x - fx, y - fy, this);
        if (pkSlot) {
            pkSlot->m_iIconX = 1;
            pkSlot->m_iIconY = 1;
            pkSlot->SetTooltipWin(IconSlotWin::ms_pkItemTooltipWin);
        }
        return pkSlot;
    };
    m_pkTarget = slotAt("TgetSlot");
    for (int i = 0; i < m_iRows; ++i) {
        Row& kRow = m_akRows[static_cast<std::size_t>(i)];
        char acNode[32], acOver[32], acClick[32], acLock[32];
        std::snprintf(acNode, sizeof(acNode), "TitleName%02d", i + 1);
        kRow.m_pkTitle = kBuilder.CreateTextAtNode(acNode, "", kGemWhite, 0);
        std::snprintf(acNode, sizeof(acNode), "RegBtnNor%02d", i + 1);
        std::snprintf(acOver, sizeof(acOver), "RegBtnOver%02d", i + 1);
        std::snprintf(acClick, sizeof(acClick), "RegBtnClick%02d", i + 1);
        std::snprintf(acLock, sizeof(acLock), "RegBtnLock%02d", i + 1);
        // The command id is the row plus one, so the buttons send 1 to 3 and stay clear of
        // CMD_CLOSE, which is 5. OnCommand takes the one off again.
        kRow.m_pkButton = kBuilder.CreateBut(i + 1, acNode, acOver, acClick, acLock, nullptr);
        GemTip(kRow.m_pkButton, GemText2(kRegisterTip));
        std::snprintf(acNode, sizeof(acNode), "Slot%02d", i + 1);
        kRow.m_pkSlot = slotAt(acNode);
        // GemTip also replaces the item tooltip window that slotAt has just set with the shared
        // text tooltip; the target slot keeps the item one.
        GemTip(kRow.m_pkSlot, GemText2(kGemSlotTip));
        std::snprintf(acNode, sizeof(acNode), "RegBtnNor%02d", i + 1);
        kRow.m_pkOverlay = kBuilder.CreateSpr(acNode, nullptr);
        GemShow(kRow.m_pkOverlay, false);
        GemEnable(kRow.m_pkOverlay, false);
    }
    char acMarker[32];
    // The marker is drawn at the last row of the layout, node 03 in a three-row window, so
    // ShowSockets has to treat the last row as the locked one.
    std::snprintf(acMarker, sizeof(acMarker), "RegCancelBtnNor%02d", m_iRows);
    m_pkLockMarker = kBuilder.CreateSpr(acMarker, nullptr);
    GemShow(m_pkLockMarker, false);
    GemEnable(m_pkLockMarker, false);
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.0f, 0.5f);
    return true;
}

// The bound is m_iRows and not the array size: rows past it exist in m_akRows but have no
// controls.
RkWinBut* EnchantGemWin::GetRegisterButton(int iRow) const {
    return iRow >= 0 && iRow < m_iRows ? m_akRows[static_cast<std::size_t>(iRow)].m_pkButton : nullptr;
}

IconSlotWin* EnchantGemWin::GetGemSlot(int iRow) const {
    return iRow >= 0 && iRow < m_iRows ? m_akRows[static_cast<std::size_t>(iRow)].m_pkSlot : nullptr;
}

RkWinText* EnchantGemWin::GetRowTitle(int iRow) const {
    return iRow >= 0 && iRow < m_iRows ? m_akRows[static_cast<std::size_t>(iRow)].m_pkTitle : nullptr;
}

Item* EnchantGemWin::GetTargetItem() const {
    return m_pkTarget ? m_pkTarget->GetItem() : nullptr;
}

// ---- the window's steps -------------------------------------------------------------------------

void EnchantGemWin::OnOpen() {
    RkWinFrame::OnOpen();
    for (int i = 0; i < m_iRows; ++i) {
        GemTip(m_akRows[static_cast<std::size_t>(i)].m_pkSlot, GemText2(kEmptySocketTip));
    }
}

// Returns the window to its state without a weapon before the base class closes it. This also runs
// when TakeTargetDrop swaps variants, so anything needed after the swap must be copied out
// beforehand.
void EnchantGemWin::OnClose() {
    GemShow(m_pkLockMarker, false);
    if (m_pkTarget) {
        m_pkTarget->RemoveIcon();
    }
    m_usTargetLocation = kNoLocation;
    for (int i = 0; i < m_iRows; ++i) {
        Row& kRow = m_akRows[static_cast<std::size_t>(i)];
        EmptyRow(kRow, false);
        // Enabled buttons do no harm without a weapon, because InsertGem returns when there is no
        // target item, and ShowSockets sets them again for the next one.
        GemEnable(kRow.m_pkButton, true);
    }
    SetLocked(false);
    // Opened from an NPC's dialogue: the NPC menu closes with it (8/11, no body).
    if (GameFrameWork::IsGemWinFromDialog()) {
        SendRecord kClose{kNpcCloseDepartment, kNpcCloseCommand, nullptr, 0};
        if (m_pkOwnerFrameWork) {
            m_pkOwnerFrameWork->Dispatch(kSendMessage, &kClose, this);
        }
        // Cleared after the message so that a later close, when the window was not opened from
        // dialogue, does not send the NPC close again.
        GameFrameWork::SetGemWinFromDialog(false);
    }
    // Where the player left it: every variant of this family opens there next.
    if (auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork)) {
        std::int32_t x = 0;
        std::int32_t y = 0;
        GetPos(x, y);
        // The removal flag goes along so that the game can tell which of the two window families
        // moved.
        pkGame->MoveGemWindows(x, y, m_bRemoval);
    }
    RkWinFrame::OnClose();
}

void EnchantGemWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    if (iId >= 1 && iId <= m_iRows) {
        // A virtual call: in the removal window the same button leads to RemoveGem.
        InsertGem(iId - 1);
        return;
    }
    if (iId == CMD_CLOSE) {
        if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
            pkMgr->Close(this);
        }
        return;
    }
    RkWinFrame::OnCommand(iId, data);
}

// Null and empty texts are dropped here, so a text id without an entry produces no blank system
// line.
void EnchantGemWin::Report(const char* pcText) {
    if (!pcText || !*pcText) {
        return;
    }
    // Up the window's chain and to its owner, which shows it as a system line.
    ForwardToParents(kTextMessage, const_cast<char*>(pcText), this);
}

void EnchantGemWin::Send(std::uint16_t usCommand, const std::uint8_t* pucBody, std::size_t uiSize) {
    NetMgr::Instance().SendToZone(12, usCommand, pucBody, static_cast<std::uint32_t>(uiSize));
}

void EnchantGemWin::SetLocked(bool bLocked) {
    m_bBusy = bLocked;
}

// The busy test comes before the target and gem tests, so a press during a pending request is
// answered with a text, while a press with no weapon or no gem does nothing.
void EnchantGemWin::InsertGem(int iRow) {
    if (iRow < 0 || iRow >= m_iRows) {
        return;
    }
    const Row& kRow = m_akRows[static_cast<std::size_t>(iRow)];
    if (m_bBusy) {
        Report(GemText2(kBusyText));
        return;
    }
    if (!GetTargetItem() || kRow.m_usGemLocation == kNoLocation) {
        return;
    }
    // Both locations are sent low byte first: 0x0102 goes out as 02 01. The shifts fix this order
    // whatever the byte order of the machine.
    const std::uint8_t aucBody[4] = {static_cast<std::uint8_t>(m_usTargetLocation),
                                     static_cast<std::uint8_t>(m_usTargetLocation >> 8),
                                     static_cast<std::uint8_t>(kRow.m_usGemLocation),
                                     static_cast<std::uint8_t>(kRow.m_usGemLocation >> 8)};
    Send(64, aucBody, sizeof(aucBody));
    // Set after sending, so a second press cannot repeat the request while the item data may still
    // be about to change.
    SetLocked(true);
}

// Looks up the gem's enchant record, then the description that record points to. Without either of
// them the item's own name is used. A nonzero level flag picks the format that also takes the
// level, so a level of 3 is shown for such a gem and left out for the others.
std::string EnchantGemWin::GemTitle(std::uint16_t usGem, std::uint8_t ucLevel) {
    const DataRow kRecord = FirstTableRow<ActionEffectItemTab>(
        [usGem](const DataRow& kCandidate) { return kCandidate.U16(0) == usGem; });
    const std::uint16_t usDesc = kRecord.U16(kGemDescIdAt);
    const DataRow kDesc = kRecord ? FirstTableRow<ItemActionEffectDescTab>(
                                        [usDesc](const DataRow& kCandidate) { return kCandidate.U16(0) == usDesc; })
                                  : DataRow();
    const std::string kText(kDesc ? kDesc.Text(3) : std::string_view(GetItemInfo(usGem).GetName()));
    if (kRecord.U8(kGemLevelFlagAt) != 0) {
        return FormatChecked(GemText2(kGemLevelText), {kText, static_cast<int>(ucLevel)});
    }
    return FormatChecked(GemText2(kGemText), {kText});
}

// Clears what the row shows and forgets the dropped gem's location, so the row can no longer send
// a request. The button is left alone; callers decide its state.
void EnchantGemWin::EmptyRow(Row& kRow, bool bEmptyTip) {
    if (kRow.m_pkTitle) {
        kRow.m_pkTitle->SetText("");
    }
    if (kRow.m_pkSlot) {
        kRow.m_pkSlot->RemoveIcon();
        if (bEmptyTip) {
            GemTip(kRow.m_pkSlot, GemText2(kEmptySocketTip));
        }
    }
    kRow.m_usGemLocation = kNoLocation;
}

void EnchantGemWin::ShowGem(Row& kRow, std::uint16_t usGem, std::uint8_t ucLevel) {
    if (kRow.m_pkSlot) {
        kRow.m_pkSlot->SetItemById(usGem);
    }
    if (kRow.m_pkTitle) {
        kRow.m_pkTitle->SetText(GemTitle(usGem, ucLevel).c_str());
    }
}

// Rebuilds all rows from the snapshot, which also discards a gem that was dropped but not yet
// inserted. With sockets {gem, empty, empty}, row 0 shows its gem with the button off, row 1 gets
// an enabled button and row 2 a disabled one. TakeGemDrop relies on these button states to decide
// which row may take a gem.
void EnchantGemWin::ShowSockets(const Sockets& kSockets) {
    bool bFirstEmpty = true;
    for (int i = 0; i < m_iRows; ++i) {
        Row& kRow = m_akRows[static_cast<std::size_t>(i)];
        EmptyRow(kRow, true);
        if (i >= kSockets.m_iCount) {
            GemEnable(kRow.m_pkButton, false);
            continue;
        }
        const std::uint16_t usGem = kSockets.m_ausGem[static_cast<std::size_t>(i)];
        if (usGem != kNoGem) {
            ShowGem(kRow, usGem, kSockets.m_aucLevel[static_cast<std::size_t>(i)]);
            GemEnable(kRow.m_pkButton, false);
            continue;
        }
        // Only the first empty socket takes a gem.
        GemEnable(kRow.m_pkButton, bFirstEmpty);
        bFirstEmpty = false;
    }
    // The locked row needs space below the real sockets. Two sockets and a possible third in a
    // three-row window lock row index 2; in a two-row window there is no row for it and the marker
    // stays hidden.
    const bool bLockedRow = kSockets.m_bCanExtend && kSockets.m_iCount < m_iRows;
    GemShow(m_pkLockMarker, bLockedRow);
    if (bLockedRow) {
        Row& kLast = m_akRows[static_cast<std::size_t>(m_iRows - 1)];
        GemEnable(kLast.m_pkButton, false);
        GemTip(kLast.m_pkSlot, GemText2(kLockedSocketTip));
    }
}

// Replaces the target and ends any wait for an answer, so the buttons work again. A null item
// leaves an empty window with its row buttons off and plays no sound.
void EnchantGemWin::SetTargetItem(std::uint16_t usLocation, Item* pkItem) {
    SetLocked(false);
    if (m_pkTarget) {
        m_pkTarget->RemoveIcon();
    }
    // Location and item are kept in step, because requests name the weapon by this location while
    // GetTargetItem reads it from the slot.
    m_usTargetLocation = pkItem ? usLocation : kNoLocation;
    if (!pkItem) {
        ShowSockets(Sockets{});
        return;
    }
    if (m_pkTarget) {
        DropContents kContents;
        kContents.m_iKind = DropContents::KIND_ITEM;
        kContents.m_pkItem = pkItem;
        // The reverse of the mapping in TakeTargetDrop: the slot's contents use 1 for equipment
        // and 0 for the bag, together with the bare slot number.
        kContents.m_iLocation = ItemLocation::GetKind(usLocation) == ItemLocation::kEquipment ? 1 : 0;
        kContents.m_iSlot = ItemLocation::GetSlot(usLocation);
        m_pkTarget->SetFromContents(&kContents);
    }
    // Virtual, so the removal window fills its rows by its own rules from the same snapshot.
    ShowSockets(Sockets::Of(pkItem));
    if (SoundMgr* pkSounds = SoundMgr::GetInstance()) {
        pkSounds->PlayInterfaceSound(kSound);
    }
}

// The button of the emptied row is not changed, so the player can drop another gem into the same
// socket at once.
void EnchantGemWin::ClearSlotOfLocation(std::uint16_t usLocation) {
    SetLocked(false);
    for (int i = 0; i < m_iRows; ++i) {
        Row& kRow = m_akRows[static_cast<std::size_t>(i)];
        if (kRow.m_usGemLocation == usLocation) {
            EmptyRow(kRow, true);
        }
    }
}

// ---- drops -------------------------------------------------------------------------------------

void EnchantGemWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    if (uiId != IconSlotWin::MSG_DROP_QUERY || !pvData) {
        RkWinFrame::OnMessage(uiId, pvData, pkFrom);
        return;
    }
    auto& kQuery = *static_cast<IconSlotDropQuery*>(pvData);
    // Both drop handlers read the contents without a test and rely on this check.
    if (!kQuery.m_pkContents) {
        return;
    }
    // The sender tells which slot was hit. A query from a sender that matches none of the slots
    // falls through without being accepted.
    if (m_pkTarget && pkFrom == static_cast<IDirectMessenger*>(m_pkTarget)) {
        TakeTargetDrop(kQuery);
        return;
    }
    for (int i = 0; i < m_iRows; ++i) {
        if (IconSlotWin* pkSlot = m_akRows[static_cast<std::size_t>(i)].m_pkSlot;
            pkSlot && pkFrom == static_cast<IDirectMessenger*>(pkSlot)) {
            TakeGemDrop(i, kQuery);
            return;
        }
    }
}

// Accepts an unlocked weapon from the bag (0) or the equipment (1). Drops of another origin or
// kind are ignored silently; a real item that is not a fitting weapon gets a text. The accepted
// flag is not set, because SetTargetItem fills the slot itself.
void EnchantGemWin::TakeTargetDrop(IconSlotDropQuery& kQuery) {
    const DropContents& kDrop = *kQuery.m_pkContents;
    if ((kDrop.m_iLocation != 0 && kDrop.m_iLocation != 1) || kDrop.m_iLock != 0 ||
        kDrop.m_iKind != DropContents::KIND_ITEM || !kDrop.m_pkItem) {
        return;
    }
    Item* pkItem = kDrop.m_pkItem;
    const ItemInfo kInfo = pkItem->GetInfo();
    if (pkItem->GetItemClass() != kWeaponClass || !kInfo || kInfo.GetItemType() != 0) {
        Report(GemText2(kNotWeaponText));
        return;
    }
    const std::uint16_t usLocation = ItemLocation::Make(
        kDrop.m_iLocation == 1 ? ItemLocation::kEquipment : ItemLocation::kBag, static_cast<std::uint16_t>(kDrop.m_iSlot));
    // The weapon's own variant (by its rows) takes it, in this window's place.
    const int iVariant = Sockets::Of(pkItem).LayoutRows() - 1;
    auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
    const GameWinSlot eSlot = m_bRemoval ? GameWinSlot::EnchantGemDeleteWin : GameWinSlot::EnchantGemWin;
    RkWin* pkVariant = pkGame ? pkGame->GetWin(eSlot, static_cast<std::size_t>(iVariant)) : nullptr;
    auto* pkWin = dynamic_cast<EnchantGemWin*>(pkVariant);
    // Without a matching variant this window takes the weapon itself; ShowSockets stops at
    // m_iRows, so surplus sockets are simply not shown.
    if (!pkWin) {
        pkWin = this;
    }
    // The location and item are already in locals, since closing clears this window's target. The
    // new window must be open before it gets the weapon, because its OnOpen would overwrite the
    // slot tips set by ShowSockets.
    if (pkWin != this) {
        // Closing reports this window's place, where the variant then opens.
        if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
            pkMgr->Close(this);
            pkMgr->Open(pkWin);
        }
    }
    pkWin->SetTargetItem(usLocation, pkItem);
}

// Takes a gem from the bag for one row without sending anything yet. Equipment, locked items and
// the removal window are turned away silently.
void EnchantGemWin::TakeGemDrop(int iRow, IconSlotDropQuery& kQuery) {
    const DropContents& kDrop = *kQuery.m_pkContents;
    if (kDrop.m_iLocation != 0 || kDrop.m_iLock != 0 || m_bRemoval) {
        return;
    }
    Row& kRow = m_akRows[static_cast<std::size_t>(iRow)];
    Item* pkGem = kDrop.m_iKind == DropContents::KIND_ITEM ? kDrop.m_pkItem : nullptr;
    if (!pkGem || pkGem->GetItemClass() != kGemClass) {
        Report(GemText2(kNotGemText));
        return;
    }
    Item* pkWeapon = GetTargetItem();
    // The enabled button marks the first empty socket, so this test refuses drops on filled,
    // locked and later empty rows.
    if (!pkWeapon || !kRow.m_pkButton || !kRow.m_pkButton->IsEnabled()) {
        return;
    }
    if (pkGem->GetInfo().U8(kGemInfoValueAt) != pkWeapon->GetInfo().U8(kGemInfoValueAt)) {
        const char* pcText = TextData3::GetText(kGemMismatchText3);
        Report(pcText ? pcText : "");
        return;
    }
    // InsertGem sends this location later; a second drop on the same row replaces it.
    kRow.m_usGemLocation = ItemLocation::Make(ItemLocation::kBag, static_cast<std::uint16_t>(kDrop.m_iSlot));
    kQuery.m_bAccepted = true;
}

// ---- the removal window --------------------------------------------------------------------------

EnchantGemDeleteWin* EnchantGemDeleteWin::New(IDirectMessenger* pkOwner, std::int32_t iRows) {
    return NewRegisteredWindow<EnchantGemDeleteWin>(
        [&](EnchantGemDeleteWin& kWin) { return kWin.Create(pkOwner, iRows); });
}

bool EnchantGemDeleteWin::Create(IDirectMessenger* pkOwner, std::int32_t iRows) {
    // The shared drop and close code reads this flag: it selects the removal variants, refuses gem
    // drops and moves the right window family.
    m_bRemoval = true;
    return Build(pkOwner, iRows, "EnchantGemDeleteWin", kRemoveTitleText);
}

void EnchantGemDeleteWin::SetTargetItem(std::uint16_t usLocation, Item* pkItem) {
    // Returns before the base class is reached, so the weapon on show, its rows and the busy flag
    // stay as they are.
    if (!pkItem) {
        SetReloadItemLocation(usLocation);
        return;
    }
    EnchantGemWin::SetTargetItem(usLocation, pkItem);
}

// Asks the zone to take out one gem. The sockets are read again from the weapon instead of from
// the rows; with no target the count is 0, so the player gets the same text as for an empty
// socket.
void EnchantGemDeleteWin::RemoveGem(int iRow) {
    if (iRow < 0 || iRow >= m_iRows) {
        return;
    }
    if (m_bBusy) {
        Report(GemText2(kBusyText));
        return;
    }
    const Sockets kSockets = Sockets::Of(GetTargetItem());
    if (iRow >= kSockets.m_iCount || kSockets.m_ausGem[static_cast<std::size_t>(iRow)] == kNoGem) {
        Report(GemText2(kNoGemInSocketText));
        return;
    }
    std::uint16_t usReload = kNoLocation;
    // Searched at the moment of the press, because the item may have left the bag since the rows
    // were drawn.
    if (!ItemContainer::Instance().FindEnchantSocketReloadItem(&usReload)) {
        return;
    }
    // Weapon 0x0102, row 1 and reload item 0x0005 go out as 02 01 01 05 00; the row counts from
    // zero.
    const std::uint8_t aucBody[5] = {static_cast<std::uint8_t>(m_usTargetLocation),
                                     static_cast<std::uint8_t>(m_usTargetLocation >> 8), static_cast<std::uint8_t>(iRow),
                                     static_cast<std::uint8_t>(usReload), static_cast<std::uint8_t>(usReload >> 8)};
    Send(66, aucBody, sizeof(aucBody));
    SetLocked(true);
}

// Unlike the socketing window, every filled row gets an active button, provided a reload item is
// found. Without one the gems are still shown but all buttons are off.
void EnchantGemDeleteWin::ShowSockets(const Sockets& kSockets) {
    std::uint16_t usReload = kNoLocation;
    const bool bReload = ItemContainer::Instance().FindEnchantSocketReloadItem(&usReload);
    for (int i = 0; i < m_iRows; ++i) {
        Row& kRow = m_akRows[static_cast<std::size_t>(i)];
        EmptyRow(kRow, false);
        const std::uint16_t usGem = i < kSockets.m_iCount ? kSockets.m_ausGem[static_cast<std::size_t>(i)] : kNoGem;
        if (usGem != kNoGem) {
            ShowGem(kRow, usGem, kSockets.m_aucLevel[static_cast<std::size_t>(i)]);
        }
        GemEnable(kRow.m_pkButton, usGem != kNoGem && bReload);
    }
    const bool bLockedRow = kSockets.m_bCanExtend && kSockets.m_iCount < m_iRows;
    GemShow(m_pkLockMarker, bLockedRow);
    // The button needs no handling here: the last row lies past the socket count, so the loop has
    // already disabled it.
    if (bLockedRow) {
        GemTip(m_akRows[static_cast<std::size_t>(m_iRows - 1)].m_pkSlot, GemText2(kLockedSocketTip));
    }
}
