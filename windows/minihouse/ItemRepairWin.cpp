/*
 * Drives the repair of one costume piece with a kit from the bag. SetKit and SetTarget choose the
 * two items and read the kit's amount and the piece's durability; OnOpen shows these values, so
 * both calls must come before it. OK leads to Repair, which sends the request at once or first
 * asks when part of the kit would go to waste, and the answer returns through OnMessage.
 * ItemRepairTask receives the server's reply and calls Finish or Cancel. Both end in Reset, which
 * restores the inventory, clears the shared state and closes the window.
 */
#include "windows/minihouse/ItemRepairWin.h"

#include "data/ChargedEffectTable.h"
#include "data/ItemClasses.h"
#include "data/ItemContainer.h"
#include "data/ItemLocation.h"
#include "data/TextData.h"
#include "engine/core/NiSystem.h"
#include "game/GameFrameWork.h"
#include "game/GameWindowSet.h"
#include "game/ItemUseTask.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/ItemIcon.h"
#include "ui/MsgBox.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/items/InvWin.h"
#include "windows/items/InventoryWin.h"
#include "windows/minihouse/HouseFrameLayout.h"

#include <cstdio>

namespace {

constexpr std::uint32_t kRepairThemeTexture = 19;
constexpr std::uint32_t kRepairSlotTexture = 4;
constexpr std::int32_t kRepairAskStyle = 2;
// These limits bound the lookups: equipment slots run from 0 to 29 and bag slots from 0 to 143.
constexpr std::uint32_t kRepairEquipSlots = 30;
constexpr std::uint32_t kRepairBagSlots = 144;
// TextData2: the title and labels; TextData: the buttons.
constexpr std::uint32_t kRepairTitle2 = 0x308D77B0;
constexpr std::uint32_t kRepairAmountLabel2 = 0x57819E74;
constexpr std::uint32_t kRepairDurabilityLabel2 = 0xD8B71D1A;
constexpr std::uint32_t kRepairOkLabel = 0x4F5F499F;
constexpr std::uint32_t kRepairCancelLabel = 0x88A297E1;
const NiColorA kRepairWhite(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kRepairTitleColour(1.0f, 1.0f, 0.0f, 1.0f);

// A missing text gives an empty string, so labels and messages get a valid pointer.
const char* RepairText(std::uint32_t uiId, bool bSecond) {
    const char* pcText = bSecond ? TextData2::GetText(uiId) : TextData::GetText(uiId);
    return pcText ? pcText : "";
}

// The owner is used when it is the framework itself, otherwise the registered one. Callers test
// the result for null.
GameFrameWork* RepairGame(IDirectMessenger* pkOwner) {
    if (auto* pkGame = dynamic_cast<GameFrameWork*>(pkOwner)) {
        return pkGame;
    }
    return GameFrameWork::Find();
}

// The inventory's icon of a repair location (a bag or an equipment slot) dimmed or not.
void DimRepairSlot(GameFrameWork* pkGame, std::uint16_t usLocation, bool bDimmed) {
    if (!pkGame) {
        return;
    }
    // The location packs a kind and a slot number, and the kind decides which part of the
    // inventory holds the icon. A location of another kind, or an icon that is not there, is
    // passed over.
    const std::uint16_t usSlot = ItemLocation::GetSlot(usLocation);
    switch (ItemLocation::GetKind(usLocation)) {
    case ItemLocation::kBag:
        if (IInventoryView* pkInventory = pkGame->GetInventoryView()) {
            pkInventory->SetBagSlotDimmed(usSlot, bDimmed);
        }
        break;
    case ItemLocation::kEquipment:
        if (auto* pkInventory = dynamic_cast<InventoryWin*>(pkGame->GetWin(GameWinSlot::InventoryWin))) {
            if (InvWin* pkIcon = pkInventory->GetEquipIcon(usSlot)) {
                pkIcon->SetSlotDimmed(bDimmed);
            }
        }
        break;
    default:
        break;
    }
}

// The cast gives null for a null item as well as for one of another class, so callers need no null
// check of their own.
template <std::uint8_t Class> const ItemCostume<Class>* AsCostume(const Item* pkItem) {
    return dynamic_cast<const ItemCostume<Class>*>(pkItem);
}

} // namespace

ItemRepairWin::~ItemRepairWin() = default;

ItemRepairWin* ItemRepairWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<ItemRepairWin>(pkOwner);
}

bool ItemRepairWin::Create(IDirectMessenger* pkOwner) {
    HouseFrameLayout kFrame;
    // The last argument makes this window movable, which LoadHouseFrame does not do by default.
    if (!LoadHouseFrame(*this, pkOwner, kLayoutFile, "ItemRepairWin", kFrame, true)) {
        return false;
    }
    const NiNodePtr& spLayout = kFrame.m_spLayout;
    const std::int32_t fx = kFrame.m_iFrameX, fy = kFrame.m_iFrameY;
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    // Node positions are measured in the layout, while the controls are children of the frame, so
    // the frame's corner is given as the origin.
    kBuilder.SetOrigin(fx, fy);
    NiSourceTexture* pkSlotTexture = GetInterfaceTexture(kRepairSlotTexture);
    kBuilder.CreateSpr("Theme", GetInterfaceTexture(kRepairThemeTexture));
    kBuilder.CreateSpr("IconSlot", pkSlotTexture);
    kBuilder.CreateSpr("Panel01", nullptr);
    kBuilder.CreateSpr("Plane", nullptr);
    if (RkWinText* pkTitle = kBuilder.CreateTextAtNode("WinTitle", RepairText(kRepairTitle2, true), kRepairTitleColour, 1)) {
        pkTitle->SetFont(GetFontByIndex(7));
        pkTitle->Enable(false);
    }
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, pkSlotTexture);
    RkWinBut* pkOk = kBuilder.CreateBut(CMD_OK, "Btn01Nor", "Btn01Click", "Btn01Over", nullptr, pkSlotTexture);
    kBuilder.CreateCaption(pkOk, RepairText(kRepairOkLabel, false), kRepairWhite, 5);
    RkWinBut* pkCancel = kBuilder.CreateBut(CMD_CANCEL, "Btn02Nor", "Btn02Click", "Btn02Over", nullptr, pkSlotTexture);
    kBuilder.CreateCaption(pkCancel, RepairText(kRepairCancelLabel, false), kRepairWhite, 5);
    kBuilder.CreateTextAtNode("Text02", RepairText(kRepairAmountLabel2, true), kRepairWhite, 0);
    kBuilder.CreateTextAtNode("Text03", RepairText(kRepairDurabilityLabel2, true), kRepairWhite, 0);
    m_pkAmount = kBuilder.CreateTextAtNode("TextVal02", "", kRepairWhite, 5);
    m_pkDurability = kBuilder.CreateTextAtNode("TextVal03", "", kRepairWhite, 5);
    // The icon is placed without the builder, so the frame's corner is subtracted by hand: a node
    // at 120 with the frame at 100 gives 20. Without the node m_pkIcon is not set here, which is
    // why its users test it.
    if (GetLayoutNodeRect(spLayout, "InvItemSlot001", x, y, w, h)) {
        m_pkIcon = ItemIcon::New(x - fx, y - fy, this);
    }
    PlaceAtScreenRatio(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

// ---- items -------------------------------------------------------------------------------

Item* ItemRepairWin::ItemAt(std::uint16_t usLocation) {
    // The slot number comes from outside, also from server replies, so it is checked against the
    // limits before the container is asked. An index out of range or another kind of location
    // gives null.
    const std::uint16_t usIndex = ItemLocation::GetSlot(usLocation);
    switch (ItemLocation::GetKind(usLocation)) {
    case ItemLocation::kEquipment:
        return usIndex < kRepairEquipSlots ? ItemContainer::Instance().GetEquipItem(usIndex) : nullptr;
    case ItemLocation::kBag:
        return usIndex < kRepairBagSlots ? ItemContainer::Instance().GetBagItem(usIndex) : nullptr;
    default:
        return nullptr;
    }
}

bool ItemRepairWin::IsCostume(const Item* pkItem) {
    return AsCostume<kWeaponClass>(pkItem) || AsCostume<kShieldClass>(pkItem);
}

// Zero can mean a worn-out piece, an item that is no costume piece or no item at all. Where the
// difference matters, ask IsCostume first.
std::uint32_t ItemRepairWin::GetDurability(const Item* pkItem) {
    if (const auto* pkWeapon = AsCostume<kWeaponClass>(pkItem)) {
        return pkWeapon->GetDurability();
    }
    const auto* pkShield = AsCostume<kShieldClass>(pkItem);
    return pkShield ? pkShield->GetDurability() : 0;
}

std::uint32_t ItemRepairWin::GetMaxDurability(const Item* pkItem) {
    if (const auto* pkWeapon = AsCostume<kWeaponClass>(pkItem)) {
        return pkWeapon->GetMaxDurability();
    }
    const auto* pkShield = AsCostume<kShieldClass>(pkItem);
    return pkShield ? pkShield->GetMaxDurability() : 0;
}

// An item that is neither costume class, or null, is ignored without notice.
void ItemRepairWin::SetDurability(Item* pkItem, std::uint32_t uiValue) {
    if (auto* pkWeapon = dynamic_cast<ItemCostume<kWeaponClass>*>(pkItem)) {
        pkWeapon->SetDurability(uiValue);
    } else if (auto* pkShield = dynamic_cast<ItemCostume<kShieldClass>*>(pkItem)) {
        pkShield->SetDurability(uiValue);
    }
}

// ---- the flow ----------------------------------------------------------------------------

void ItemRepairWin::SetKit(std::int32_t iSlot) {
    // A valid slot, at most 143, fits into the byte that the request carries. The number is stored
    // even when the slot is out of range or empty, so m_spKit tells whether there is a kit.
    m_ucKitSlot = static_cast<std::uint8_t>(iSlot);
    m_spKit = iSlot >= 0 && static_cast<std::uint32_t>(iSlot) < kRepairBagSlots
                  ? ItemContainer::Instance().GetBagItem(static_cast<std::uint32_t>(iSlot))
                  : nullptr;
    if (!m_spKit) {
        return;
    }
    const ChargedEffectInfo kRow = FindChargedEffectByName(m_spKit->GetInfo().GetIndexName());
    // Only a row of the repair kit kind supplies an amount. For other items the amount keeps its
    // earlier value, which is 0 after a Reset.
    if (kRow && kRow.GetEffectKind() == kRepairKitKind) {
        m_usAmount = kRow.GetValue16();
    }
}

void ItemRepairWin::SetTarget(std::uint16_t usLocation) {
    m_usTarget = usLocation;
    // The location is kept beside the item because both the request and the later undimming need
    // it.
    m_spTarget = ItemAt(usLocation);
    if (!m_spTarget) {
        return;
    }
    // The icon is dimmed for whatever item was chosen, costume piece or not, and Reset undoes it.
    // The durability is read only for a costume piece.
    DimRepairSlot(RepairGame(m_pkOwnerFrameWork), usLocation, true);
    if (IsCostume(m_spTarget)) {
        m_usMaximum = static_cast<std::uint16_t>(GetMaxDurability(m_spTarget));
        m_uiCurrent = GetDurability(m_spTarget);
    }
}

void ItemRepairWin::OnOpen() {
    RkWinFrame::OnOpen();
    // Without both items the fields are left as they are. Reset has emptied them after an earlier
    // repair.
    if (!m_spKit || !m_spTarget) {
        return;
    }
    if (m_pkIcon) {
        m_pkIcon->SetItem(m_spTarget, true);
    }
    char acText[64];
    if (m_pkAmount) {
        std::snprintf(acText, sizeof(acText), "%d", static_cast<int>(m_usAmount));
        m_pkAmount->SetText(acText);
    }
    if (m_pkDurability) {
        // A maximum of 0 shows 0 percent instead of dividing by it. The fraction is cut off: 333
        // of 1000 reads "(333/1000) (33%)".
        const int iPercent =
            m_usMaximum ? static_cast<int>(static_cast<double>(m_uiCurrent) / m_usMaximum * 100.0) : 0;
        std::snprintf(acText, sizeof(acText), "(%u/%d) (%d%%)", m_uiCurrent, static_cast<int>(m_usMaximum), iPercent);
        m_pkDurability->SetText(acText);
    }
}

void ItemRepairWin::Repair() {
    GameFrameWork* pkGame = RepairGame(m_pkOwnerFrameWork);
    // Without a costume piece there is nothing to repair.
    if (!IsCostume(m_spTarget)) {
        return;
    }
    // A full piece ends here with a message, before a request could go out or a question be asked.
    if (m_uiCurrent == m_usMaximum) {
        if (pkGame) {
            pkGame->ShowSystemMessage(RepairText(kFullText, true));
        }
        return;
    }
    // The mark stays set until Reset, which runs when the reply arrives or the player cancels.
    if (m_bSent) {
        if (pkGame) {
            pkGame->ShowSystemMessage(RepairText(kWaitingText, true));
        }
        return;
    }
    // The player is asked when the kit restores more than is lacking. With a maximum of 1000 and
    // an amount of 100, a piece at 950 lacks 50 and brings up the question, while one at 900 lacks
    // exactly 100 and is sent at once. The 64-bit subtraction gives a negative number, not a
    // wrapped one, if the current value lies above the maximum.
    const std::int64_t llLacking = static_cast<std::int64_t>(m_usMaximum) - m_uiCurrent;
    if (llLacking < m_usAmount) {
        // While a question is open, another OK adds no second box.
        if (m_pkBox) {
            return;
        }
        m_pkBox = ShowMsgBoxModal(kRepairAskStyle, "%s", {RepairText(kAskText, true)});
        if (m_pkBox) {
            // The box reports to its parent target, so this window must be set for the answer to
            // reach OnMessage.
            m_pkBox->SetParentTarget(this);
        }
        return;
    }
    SendRequest();
}

void ItemRepairWin::SendRequest() {
    // The check is repeated because a confirmed request comes here from the message box, later
    // than the check in Repair, and the target may have been cleared in between.
    if (!IsCostume(m_spTarget)) {
        return;
    }
    // The body is the kit's bag slot followed by the target location, low byte first: a location
    // of 0x0105 goes out as 0x05, 0x01.
    const std::uint8_t aucBody[3] = {m_ucKitSlot, static_cast<std::uint8_t>(m_usTarget & 0xFF),
                                     static_cast<std::uint8_t>(m_usTarget >> 8)};
    if (GameFrameWork* pkGame = RepairGame(m_pkOwnerFrameWork)) {
        pkGame->SendZoneMessage(kItemDepartment,
                                m_spTarget->GetItemClass() == kWeaponClass ? kWeaponRequest : kShieldRequest,
                                aucBody, sizeof(aucBody));
    }
    // A confirmed request waits for its reply like any other: a second OK is refused.
    m_bSent = true;
}

// The common end of a repair, whether it succeeded, failed or was given up; the text tells the
// player which. It also works when no kit or target is set, as when a reply comes after the player
// has cancelled.
void ItemRepairWin::Reset(std::uint32_t uiText) {
    // This state belongs to ItemUseTask and outlives the window, so it has to be put back here or
    // the inventory would stay in the middle of a repair.
    ItemUseTask::SetInventoryState(ItemUseTask::INV_IDLE);
    ItemUseTask::ClearRepairSelecting();
    GameFrameWork* pkGame = RepairGame(m_pkOwnerFrameWork);
    // Both icons are undimmed before the fields are cleared, since the kit slot and target
    // location are needed to find them.
    if (m_spKit) {
        DimRepairSlot(pkGame, ItemLocation::Make(ItemLocation::kBag, m_ucKitSlot), false);
    }
    if (m_spTarget) {
        DimRepairSlot(pkGame, m_usTarget, false);
    }
    if (pkGame) {
        RkWin* pkInventoryWin = pkGame->GetWin(GameWinSlot::InventoryWin);
        // An inventory on screen is closed and opened again so that it goes through its opening
        // anew. A hidden one stays hidden.
        if (pkInventoryWin && pkInventoryWin->IsShown()) {
            pkGame->CloseSlot(GameWinSlot::InventoryWin);
            pkGame->OpenSlot(GameWinSlot::InventoryWin);
        }
        pkGame->ShowSystemMessage(RepairText(uiText, true));
    }
    // From here on Repair and SendRequest return early, because there is no costume piece, until
    // SetTarget chooses a new one.
    m_usAmount = 0;
    m_usMaximum = 0;
    m_uiCurrent = 0;
    m_bSent = false;
    m_spKit = nullptr;
    m_spTarget = nullptr;
    m_ucKitSlot = 0;
    m_usTarget = 0;
    m_pkBox = nullptr;
    if (m_pkIcon) {
        m_pkIcon->SetItem(nullptr, false);
    }
    // The texts are emptied by hand because OnOpen does not touch them when it has no kit and
    // target to show.
    for (RkWinText* pkField : {m_pkAmount, m_pkDurability}) {
        if (pkField) {
            pkField->SetText("");
        }
    }
    // Reset can also run while the window is hidden, so it is closed only when shown.
    if (IsShown()) {
        CloseGameWin(this);
    }
}

void ItemRepairWin::Cancel() { Reset(kCancelText); }

void ItemRepairWin::Finish() { Reset(kFinishText); }

void ItemRepairWin::CancelAndClose() {
    ItemUseTask::ClearRepairSelecting();
    GameFrameWork* pkGame = RepairGame(m_pkOwnerFrameWork);
    // The full reset runs only when the framework has an inventory window; otherwise just the
    // selecting mark is cleared.
    if (pkGame && pkGame->GetWin(GameWinSlot::InventoryWin)) {
        Cancel();
    }
}

void ItemRepairWin::OnCommand(std::int32_t iId, std::intptr_t) {
    switch (iId) {
    case CMD_OK:
        Repair();
        return;
    // The close button and the cancel button take the same path, so closing the window also gives
    // up the repair.
    case CMD_CLOSE:
    case CMD_CANCEL:
        CancelAndClose();
        return;
    default:
        return;
    }
}

void ItemRepairWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    // Messages other than the box's answer, and answers without data, go to the base window.
    if (uiId != kAnswerMessage || !pvData) {
        RkWinFrame::OnMessage(uiId, pvData, pkFrom);
        return;
    }
    const int iAnswer = *static_cast<const int*>(pvData);
    // The pointer is dropped before the answer is acted on, so a later OK can ask again.
    m_pkBox = nullptr;
    // An answer of 0 confirms the repair and sends the request; any other value cancels it.
    if (iAnswer != 0) {
        Cancel();
        return;
    }
    SendRequest();
}
