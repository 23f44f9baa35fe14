/*
 * Registers titles on a weapon and takes them off again; both windows share one build and one
 * display path, and m_bRemoval selects the differences. A weapon dropped on the target slot
 * reaches OnMessage, which has ShowWeaponTitles fill the rows from the item and set each row
 * button's state. A row press goes from OnCommand to the virtual RequestRow, which sends a 7-byte
 * 23/1 request and leaves the rows as they are. Build has to run first, because it stores the
 * owner, the mode and the child windows that the other methods use.
 */
#include "windows/items/WeaponTitleWin.h"

#include "app/NetMgr.h"
#include "data/ActorTables.h"
#include "data/Item.h"
#include "data/ItemClasses.h"
#include "data/ItemContainer.h"
#include "data/ItemFactory.h"
#include "data/ItemInfoTab.h"
#include "data/ItemLocation.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/IconSlotWin.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/character/SkillListParts.h"
#include "windows/items/ItemInfoText.h"
#include "windows/items/WeaponTitleDeleteWin.h"

#include <cstdio>

namespace {

constexpr std::uint32_t kWtTexture = 4;
constexpr std::uint32_t kWtNpcText = 0x80A583D6;        // TextData2
constexpr std::uint32_t kWtItemNameText = 0xDCEBE03A;   // TextData2
constexpr std::uint32_t kWtQuitCaption = 0xA5A4A8EF;    // TextData2
constexpr std::uint32_t kWtRegisterTitle = 0x3E4E9197;  // TextData2
constexpr std::uint32_t kWtRemovalTitle = 0xD6F2DD21;   // TextData2
constexpr std::uint32_t kWtTargetTooltip = 0xEBFFD741;  // TextData2
constexpr std::uint32_t kWtRowTooltip = 0x2E472839;     // TextData2
constexpr std::uint32_t kWtMakerCaption = 0x98FEEDF6;   // TextData2
constexpr std::int32_t kWtSlotInset = 3;
constexpr std::uint8_t kWtWeaponClass = 5;
constexpr std::uint8_t kWtLicenceClass = 16;
// Last byte of the 23/1 body. Both windows send the same request, so this flag is what tells
// registering from removing.
constexpr std::uint8_t kWtRegisterFlag = 1;
constexpr std::uint8_t kWtRemovalFlag = 0;
// The drag's source: the bag or the equipment.
constexpr std::int32_t kWtFromBag = 0;
constexpr std::int32_t kWtFromEquipment = 1;
// NC_WEAPONTITLE 23/1; NC_ACT 8/11 (the NPC menu is closed).
constexpr std::uint32_t kWtDept = 23;
constexpr std::uint32_t kWtRequest = 1;
constexpr std::uint32_t kWtActDept = 8;
constexpr std::uint32_t kWtMenuClosed = 11;
const NiColorA kWtWhite(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kWtYellow(1.0f, 1.0f, 0.0f, 1.0f);

// A missing text becomes an empty string, so callers can hand the result straight to the window
// functions.
const char* WtText(std::uint32_t uiId) {
    const char* pcText = TextData2::GetText(uiId);
    return pcText ? pcText : "";
}

// A null item gives 0xFF, which matches neither the weapon class 5 nor the licence class 16, so
// the class tests in OnMessage need no null check of their own.
std::uint8_t WtItemClass(const Item* pkItem) {
    return pkItem ? static_cast<std::uint8_t>(pkItem->GetInfo().GetItemClass()) : 0xFF;
}

// Writes the low byte first: 0x1234 is stored as 34 12.
void WtPutU16(std::uint8_t* pucAt, std::uint16_t usValue) {
    pucAt[0] = static_cast<std::uint8_t>(usValue);
    pucAt[1] = static_cast<std::uint8_t>(usValue >> 8);
}

} // namespace

WeaponTitleWin* WeaponTitleWin::New(IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<WeaponTitleWin>([&](WeaponTitleWin& kWin) { return kWin.Create(pkOwner); });
}

bool WeaponTitleWin::Create(IDirectMessenger* pkOwner) {
    return Build(pkOwner, false);
}

// Draws the node's sprite and lays an icon slot over it. Returns null when the node has no
// rectangle or its sprite can't be made, so users of m_pkTarget and m_apkSlots have to check for
// null.
IconSlotWin* WeaponTitleWin::MakeSlot(UIUtil& kBuilder, const char* pcNode) {
    std::int32_t ox = 0, oy = 0, x = 0, y = 0, w = 0, h = 0;
    kBuilder.GetOrigin(ox, oy);
    if (!GetLayoutNodeRect(kBuilder.GetLayout(), pcNode, x, y, w, h) ||
        !kBuilder.CreateSpr(pcNode, GetInterfaceTexture(kWtTexture))) {
        return nullptr;
    }
    // Node positions are taken relative to the builder's origin, then moved in by the inset. With
    // a node at x 120 and an origin at 100, the slot is placed at 23.
    IconSlotWin* pkSlot = IconSlotWin::New(x - ox + kWtSlotInset, y - oy + kWtSlotInset, this);
    if (pkSlot) {
        pkSlot->Enable(true);
        pkSlot->SetTooltipWin(GetSharedTooltipWin());
    }
    return pkSlot;
}

// Shared by both windows. The mode is stored before anything else, since ShowWeaponTitles later
// uses it to decide which row buttons to enable. A failed frame ends the build with false before
// any child is made.
bool WeaponTitleWin::Build(IDirectMessenger* pkOwner, bool bRemoval) {
    m_pkOwner = pkOwner;
    m_bRemoval = bRemoval;
    UIUtil kBuilder;
    NiNodePtr spLayout;
    if (!BeginSkillListFrame(*this, kLayoutFile, "Panel01", bRemoval ? "WeaponTitleDeleteWin" : "WeaponTitleWin", pkOwner,
                             kBuilder, spLayout)) {
        return false;
    }
    NiSourceTexture* pkTexture = GetInterfaceTexture(kWtTexture);
    for (const char* pcSprite : {"Panel02", "Panel03"}) {
        kBuilder.CreateSpr(pcSprite, pkTexture);
    }
    if (bRemoval) {
        kBuilder.CreateSprWithAbbrevText("NPCText", WtText(kWtNpcText), 0, kWtWhite, 5, pkTexture, false);
    } else {
        kBuilder.CreateSprWithText("NPCText", WtText(kWtNpcText), 0, kWtWhite, 5, pkTexture, -10, -16);
    }
    kBuilder.CreateSprWithAbbrevText("ItemName", WtText(kWtItemNameText), 0, kWtYellow, 4, pkTexture, false);
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, pkTexture);
    MakeSkillButton(kBuilder, CMD_CLOSE, "QuitBtn", WtText(kWtQuitCaption));
    kBuilder.CreateTextAtNodeOffset("WinTitle", WtText(bRemoval ? kWtRemovalTitle : kWtRegisterTitle), kWtYellow, 5, 0,
                                    bRemoval ? 0 : 2);
    m_pkTarget = MakeSlot(kBuilder, "TgetSlot");
    if (m_pkTarget) {
        m_pkTarget->SetTooltipText(WtText(kWtTargetTooltip));
    }
    const char* pcButton = bRemoval ? "RegCancelBtn" : "RegBtn";
    char acNode[48];
    for (int i = 0; i < kRowCount; ++i) {
        std::snprintf(acNode, sizeof(acNode), "TitleName%02d", i + 1);
        m_apkTitles[i] = kBuilder.CreateTextAtNode(acNode, "", kWtWhite, 5);
        // The doubled percent sign survives this first formatting as a plain %s, so acNode becomes
        // a pattern for the loop below. For i = 0 in the registration window it is "RegBtn%s01",
        // which then yields "RegBtnNor01", "RegBtnClick01" and so on.
        std::snprintf(acNode, sizeof(acNode), "%s%%s%02d", pcButton, i + 1);
        std::string kNames[4];
        const char* const kStates[4] = {"Nor", "Click", "Over", "Lock"};
        for (int s = 0; s < 4; ++s) {
            char acName[48];
            std::snprintf(acName, sizeof(acName), acNode, kStates[s]);
            kNames[s] = acName;
        }
        // Row commands are consecutive from CMD_ROW_FIRST; OnCommand subtracts that base to get
        // the row index back.
        m_apkButtons[i] = kBuilder.CreateBut(CMD_ROW_FIRST + i, kNames[0].c_str(), kNames[1].c_str(), kNames[2].c_str(),
                                             kNames[3].c_str(), pkTexture);
        std::snprintf(acNode, sizeof(acNode), "Slot%02d", i + 1);
        m_apkSlots[i] = MakeSlot(kBuilder, acNode);
        if (m_apkSlots[i]) {
            m_apkSlots[i]->SetTooltipText(WtText(kWtRowTooltip));
        }
    }
    const std::string kFourth = std::string(pcButton) + "%s04";
    char acFourth[4][48];
    const char* const kStates[4] = {"Nor", "Click", "Over", "Lock"};
    for (int s = 0; s < 4; ++s) {
        std::snprintf(acFourth[s], sizeof(acFourth[s]), kFourth.c_str(), kStates[s]);
    }
    // This button isn't kept in m_apkButtons, so neither ShowWeaponTitles nor OnClose enables it
    // again.
    if (RkWinBut* pkFourth = kBuilder.CreateBut(CMD_FOURTH, acFourth[0], acFourth[1], acFourth[2], acFourth[3], pkTexture)) {
        pkFourth->Enable(false);
    }
    kBuilder.CreateTextAtNode("MakerNameText", WtText(kWtMakerCaption), kWtWhite, 5);
    m_pkMaker = kBuilder.CreateTextAtNode("MakerName", "", kWtWhite, bRemoval ? 5 : 4);
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.0f, 0.5f);
    return true;
}

// Packs the place an icon was dragged from into the 16-bit location the requests carry. An empty
// slot gives kNoTitle, and a source other than the equipment counts as the bag.
std::uint16_t WeaponTitleWin::SlotLocation(const IconSlotWin* pkSlot) {
    if (!pkSlot || !pkSlot->GetItem()) {
        return kNoTitle;
    }
    const std::uint8_t ucKind = pkSlot->GetSourceLocation() == kWtFromEquipment ? ItemLocation::kEquipment : ItemLocation::kBag;
    return ItemLocation::Make(ucKind, static_cast<std::uint16_t>(pkSlot->GetSourceSlot()));
}

std::string WeaponTitleWin::GetRowTitle(int i) const {
    const RkWinText* pkText = i >= 0 && i < kRowCount ? m_apkTitles[i] : nullptr;
    return pkText && pkText->GetText() ? pkText->GetText() : "";
}

std::string WeaponTitleWin::GetMakerName() const {
    return m_pkMaker && m_pkMaker->GetText() ? m_pkMaker->GetText() : "";
}

// The message is dropped silently when the owner isn't a GameFrameWork.
void WeaponTitleWin::SystemText(std::uint32_t uiText) const {
    if (auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwner)) {
        pkGame->ShowSystemMessage(WtText(uiText));
    }
}

// Blanks the maker, titles and row icons only. The target slot and the buttons' enabled state are
// left to the callers.
void WeaponTitleWin::ResetRows() {
    if (m_pkMaker) {
        m_pkMaker->SetText("");
    }
    for (int i = 0; i < kRowCount; ++i) {
        if (m_apkTitles[i]) {
            m_apkTitles[i]->SetText("");
        }
        if (m_apkSlots[i]) {
            m_apkSlots[i]->RemoveIcon();
            m_apkSlots[i]->SetTooltipText(WtText(kWtRowTooltip));
        }
    }
}

// Rebuilds all rows from the weapon. The reset comes first, so a null item or one that isn't an
// ItemWeapon leaves the rows blank instead of showing the previous weapon's titles.
void WeaponTitleWin::ShowWeaponTitles(Item* pkWeapon) {
    ResetRows();
    auto* pkTitled = dynamic_cast<ItemWeapon*>(pkWeapon);
    if (!pkTitled) {
        return;
    }
    bool bFirstEmpty = true;
    bool bAnyTitle = false;
    for (int i = 0; i < kRowCount; ++i) {
        const std::uint16_t usMob = pkTitled->GetLicenceMobId(i);
        if (usMob == kNoTitle) {
            // Titles are registered in order: only the first empty row takes a licence.
            if (m_apkButtons[i]) {
                // With a title in the first row and the rest empty, registration enables just the
                // second row. The removal window enables no empty row, as there is nothing to take
                // off.
                m_apkButtons[i]->Enable(!m_bRemoval && bFirstEmpty);
            }
            bFirstEmpty = false;
            continue;
        }
        bAnyTitle = true;
        const MobInfo kMob = GetMobInfo(usMob);
        // The licence item is found by name: a mob whose id name is "Wolf" needs an item
        // "WTL_Wolf". If either lookup fails the row still shows its title text but no icon, and
        // the removal window's RequestRow then refuses that row.
        const ItemInfo kLicence = GetItemInfoByName("WTL_" + std::string(kMob.GetIdName()));
        if (kMob && kLicence && m_apkSlots[i]) {
            // This icon is an item made from the table id for display, not one dragged from the
            // bag, so the removal request uses it only as a sign that the row is filled.
            NiPointer<Item> spLicence = ItemFactory::CreateById(kLicence.GetId());
            m_apkSlots[i]->SetItem(spLicence, true, false);
        }
        if (m_apkTitles[i]) {
            m_apkTitles[i]->SetText(
                ItemInfoText::FormatWeaponTitleLine(usMob, pkTitled->GetLicenceKillCount(i), pkTitled->GetItemId()).c_str());
        }
        if (m_apkButtons[i]) {
            std::uint16_t usClear = 0;
            // Only the search result matters here; usClear is discarded. The bag may change before
            // the press, so RequestRow searches again.
            m_apkButtons[i]->Enable(m_bRemoval && ItemContainer::Instance().FindLicenseClearItem(&usClear));
        }
    }
    if (bAnyTitle && m_pkMaker) {
        m_pkMaker->SetText(std::string(pkTitled->GetMakerName()).c_str());
    }
}

void WeaponTitleWin::ShowWeapon(Item* pkItem) {
    // Does nothing while the target slot is empty, so an item passed in then can't fill the rows
    // of a window that shows no weapon.
    if (m_pkTarget && m_pkTarget->GetItem()) {
        ShowWeaponTitles(pkItem);
    }
}

void WeaponTitleWin::ClearLicenceSlots(std::uint16_t usLocation) {
    for (IconSlotWin* pkSlot : m_apkSlots) {
        // Empty slots are skipped before the comparison because SlotLocation would give kNoTitle
        // for them. Title texts and buttons stay as they are.
        if (pkSlot && pkSlot->GetItem() && SlotLocation(pkSlot) == usLocation) {
            pkSlot->RemoveIcon();
        }
    }
}

// Registration needs both a weapon in the target and a licence in the row; otherwise the player
// gets a message and nothing is sent.
void WeaponTitleWin::RequestRow(int iRow) {
    IconSlotWin* pkSlot = GetRowSlot(iRow);
    if (!m_pkTarget || !m_pkTarget->GetItem() || !pkSlot || !pkSlot->GetItem()) {
        SystemText(kEmptySlotText);
        return;
    }
    // Bytes 0-1 hold the licence's location, 2-3 the weapon's and 6 the flag. Bytes 4-5 stay zero
    // here; the removal request puts the mob id there.
    std::uint8_t aucBody[7] = {};
    WtPutU16(aucBody, SlotLocation(pkSlot));
    WtPutU16(aucBody + 2, SlotLocation(m_pkTarget));
    aucBody[6] = kWtRegisterFlag;
    NetMgr::Instance().SendToZone(kWtDept, kWtRequest, aucBody, sizeof(aucBody));
}

void WeaponTitleWin::OnOpen() {
    RkWinFrame::OnOpen();
    if (m_pkTarget) {
        m_pkTarget->SetTooltipText(WtText(kWtTargetTooltip));
    }
    for (IconSlotWin* pkSlot : m_apkSlots) {
        if (pkSlot) {
            pkSlot->SetTooltipText(WtText(kWtRowTooltip));
        }
    }
    if (auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwner)) {
        pkGame->ShowPlayGuideStep(static_cast<std::int32_t>(kPlayGuideStep));
    }
}

// Empties the window so that it reopens without the old weapon. The buttons are enabled again
// because ShowWeaponTitles may have disabled them; a press with empty slots merely brings up
// RequestRow's message.
void WeaponTitleWin::OnClose() {
    if (m_pkTarget) {
        m_pkTarget->RemoveIcon();
    }
    ResetRows();
    for (RkWinBut* pkButton : m_apkButtons) {
        if (pkButton) {
            pkButton->Enable(true);
        }
    }
    NetMgr::Instance().SendToZone(kWtActDept, kWtMenuClosed, nullptr, 0);
    RkWinFrame::OnClose();
}

void WeaponTitleWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    if (iId >= CMD_ROW_FIRST && iId < CMD_ROW_FIRST + kRowCount) {
        RequestRow(iId - CMD_ROW_FIRST);
        return;
    }
    if (iId == CMD_CLOSE) {
        if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
            pkManager->Close(this);
        }
        return;
    }
    RkWinFrame::OnCommand(iId, data);
}

// Answers a slot's question whether it may take a dragged item. pkFrom tells which slot asks, and
// acceptance is reported by setting m_bAccepted; the refusing paths leave that field untouched.
void WeaponTitleWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    if (uiId != MSG_DROP || !pvData) {
        RkWinFrame::OnMessage(uiId, pvData, pkFrom);
        return;
    }
    auto& kQuery = *static_cast<IconSlotDropQuery*>(pvData);
    const DropContents* pkDrop = kQuery.m_pkContents;
    if (!pkDrop || pkDrop->m_iKind != DropContents::KIND_ITEM || !pkDrop->m_pkItem) {
        return;
    }
    if (m_pkTarget && pkFrom == static_cast<IDirectMessenger*>(m_pkTarget)) {
        // The weapon may come from the bag or be worn, whereas a licence is taken from the bag
        // alone.
        if (pkDrop->m_iLocation != kWtFromBag && pkDrop->m_iLocation != kWtFromEquipment) {
            return;
        }
        if (WtItemClass(pkDrop->m_pkItem) != kWtWeaponClass) {
            SystemText(kNotAWeaponText);
            return;
        }
        // Called directly with the dropped item, since ShowWeapon would do nothing if the target
        // slot were still empty.
        ShowWeaponTitles(pkDrop->m_pkItem);
        kQuery.m_bAccepted = true;
        return;
    }
    for (int i = 0; i < kRowCount; ++i) {
        if (!m_apkSlots[i] || pkFrom != static_cast<IDirectMessenger*>(m_apkSlots[i])) {
            continue;
        }
        if (pkDrop->m_iLocation != kWtFromBag) {
            return;
        }
        if (WtItemClass(pkDrop->m_pkItem) != kWtLicenceClass) {
            SystemText(kNotALicenceText);
            return;
        }
        // The button state doubles as the rule for the drop: once registration shows a weapon, its
        // first empty row is the one that accepts a licence. Other rows refuse without a message.
        kQuery.m_bAccepted = m_apkButtons[i] && m_apkButtons[i]->IsEnabled();
        return;
    }
}

// ---- the removal window --------------------------------------------------------------------------

WeaponTitleDeleteWin* WeaponTitleDeleteWin::New(IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<WeaponTitleDeleteWin>(
        [&](WeaponTitleDeleteWin& kWin) { return kWin.Create(pkOwner); });
}

bool WeaponTitleDeleteWin::Create(IDirectMessenger* pkOwner) {
    return Build(pkOwner, true);
}

// Replaces the registration request. The row needs its icon, the target an ItemWeapon and the bag
// a clearing item; if one is missing, the same empty-slot message appears and nothing is sent.
void WeaponTitleDeleteWin::RequestRow(int iRow) {
    IconSlotWin* pkSlot = GetRowSlot(iRow);
    auto* pkWeapon = dynamic_cast<ItemWeapon*>(m_pkTarget ? m_pkTarget->GetItem() : nullptr);
    std::uint16_t usClear = 0;
    if (!pkWeapon || !pkSlot || !pkSlot->GetItem() || !ItemContainer::Instance().FindLicenseClearItem(&usClear)) {
        SystemText(kEmptySlotText);
        return;
    }
    std::uint8_t aucBody[7] = {};
    // The clearing item found just now takes the place the licence has in a registration.
    WtPutU16(aucBody, usClear);
    WtPutU16(aucBody + 2, SlotLocation(m_pkTarget));
    // The title is named by its mob id, read from the weapon at the moment of the press; the row
    // number itself isn't sent.
    WtPutU16(aucBody + 4, pkWeapon->GetLicenceMobId(iRow));
    aucBody[6] = kWtRemovalFlag;
    NetMgr::Instance().SendToZone(kWtDept, kWtRequest, aucBody, sizeof(aucBody));
}
