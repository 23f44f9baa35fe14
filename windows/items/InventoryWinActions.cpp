// What the player does with the inventory's slots: presses that start drags, splits and
// the selections of the item tasks; right clicks that use, sell, store or offer; drops on
// bag and equipment slots. Every outcome is a request; the server's item messages change
// the container and the icons follow.

#include "windows/items/InventoryWin.h"

#include "actors/MainChar.h"
#include "app/NetMgr.h"
#include "app/OptionFiles.h"
#include "app/OptionRecords.h"
#include "app/ServerOptions.h"
#include "data/AccountCharData.h"
#include "data/ChargedEffectTable.h"
#include "data/CheckedFormat.h"
#include "data/GuildAcademyStorage.h"
#include "data/ActionViewTable.h"
#include "data/ItemAuthority.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "data/ItemLocation.h"
#include "data/ItemStorage.h"
#include "data/SingleDataTable.h"
#include "data/TextData.h"
#include "effects/SoundMgr.h"
#include "game/GameFrameWork.h"
#include "game/ItemUseTask.h"
#include "game/QuestWinViews.h"
#include "game/SystemWinViews.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowMessages.h"
#include "ui/MsgBox.h"
#include "ui/RkWinMgr.h"
#include "windows/items/InvWin.h"
#include "windows/items/RandomOptCountRecoverWin.h"

#include <string>

namespace {

// Item classes and types the actions tell apart.
constexpr std::uint32_t kActWeaponClass = 5;
constexpr std::uint32_t kActShieldClass = 7;
constexpr std::uint32_t kActCostumeWeaponClass = 26;
constexpr std::uint32_t kActCostumeShieldClass = 37;
constexpr std::uint32_t kActChargedActionClass = 27;
constexpr std::uint32_t kActMiscUseClass = 13;
constexpr std::uint32_t kActUnarmedWeaponKind = 16;
constexpr std::uint32_t kActWearType = 0;
constexpr std::uint32_t kActUseType = 1;
constexpr std::uint32_t kActOtherUseType = 2;
constexpr std::uint32_t kActQuestItemType = 4;
// The equipment kind that may go in either of slots 15 and 16.
constexpr std::uint32_t kActPairSlotKind = 15;
// Action groups that refuse a costume piece without a weapon.
constexpr std::int32_t kActCostumeBlockedGroups[] = {300000, 600000, 700000};
// While the main character matches this action group, ActMainCharBusy reports it busy and right
// clicks on bag slots are ignored.
constexpr std::int32_t kActStoneGroup = 500000;
// Questions use this style, while the plain notice about an existing socket uses the style below.
constexpr std::int32_t kActMessageBoxStyle = 2;
constexpr std::int32_t kActOneButtonStyle = 1;
// ItemInfo: the NPC buy price.
constexpr std::size_t kActBuyPriceAt = 211;
// The first field of a MsgBoxMessage. The two tool messages are the two answers to the question in
// ConfirmTool, and the third is the confirmed choice from SelectSocketTarget.
constexpr std::int32_t kActToolAnswerMessage = 257;
constexpr std::int32_t kActToolCancelMessage = 260;
constexpr std::int32_t kActSocketMessage = 249;
constexpr std::uint16_t kActQuickSellOption = 17;

// A missing text becomes an empty string, so the result can go straight into a message or a format
// argument without a null test. The three lookups read different tables, so an id must go to the
// one it belongs to.
const char* ActText1(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

const char* ActText2(std::uint32_t uiId) {
    const char* pcText = TextData2::GetText(uiId);
    return pcText ? pcText : "";
}

const char* ActText3(std::uint32_t uiId) {
    const char* pcText = TextData3::GetText(uiId);
    return pcText ? pcText : "";
}

bool ActShiftDown() {
    return platform::IsVirtualKeyDown(platform::VK_SHIFT);
}

bool ActCtrlDown() {
    return platform::IsVirtualKeyDown(platform::VK_CONTROL);
}

// The range test comes before the cast because an empty selection of -1 would otherwise turn into
// 4294967295. Callers rely on the null result for both a bad index and an empty slot.
Item* ActBagItem(std::int32_t iSlot) {
    return iSlot >= 0 && iSlot < InventoryWin::kBagSlots
               ? ItemContainer::Instance().GetBagItem(static_cast<std::uint32_t>(iSlot))
               : nullptr;
}

Item* ActEquipItem(std::int32_t iSlot) {
    return iSlot >= 0 && iSlot < InventoryWin::kEquipSlots
               ? ItemContainer::Instance().GetEquipItem(static_cast<std::uint32_t>(iSlot))
               : nullptr;
}

// Packs the container kind and the slot into one 16-bit value, which OnMessage and OnCountAnswer
// take apart again with GetKind and GetSlot. The slot is not range checked here, so callers pass
// one they have already tested.
std::uint16_t ActBagLocation(std::int32_t iSlot) {
    return ItemLocation::Make(ItemLocation::kBag, static_cast<std::uint16_t>(iSlot));
}

void ActPlayMoveSound(std::uint16_t usItemId) {
    if (SoundMgr* pkSound = SoundMgr::GetInstance()) {
        pkSound->PlayItemMoveSound(usItemId);
    }
}

// An expiry date whose year byte is neither 0 nor 255 binds the item to its term.
bool ActHasTerm(const Item& kItem) {
    // Only the low byte of the expiry value is looked at. A value ending in 0x05 gives 5 and
    // counts as a term, while one ending in 0xFF gives 255 and does not; an item without any
    // expiry value falls back to 0, which also means no term.
    const std::optional<std::uint32_t> oTerm = kItem.ReadExpiryTime();
    const std::uint32_t uiYear = oTerm ? (*oTerm & 0xFF) : 0;
    return uiYear != 0 && uiYear != 0xFF;
}

// The character option that sells without asking (server option key 17).
bool ActQuickSellOn() {
    // An option that has no stored flag counts as off, so selling then asks as usual.
    const std::uint8_t* pucFlag = GetGameOptions().FlagAt(GetServerGameOptionOffset(kActQuickSellOption));
    return pucFlag && *pucFlag != 0;
}

// Without a main character the answer is false, so a missing actor does not block the clicks.
bool ActMainCharBusy() {
    return g_pkMainChar && (g_pkMainChar->MatchActionCode(kActStoneGroup) || g_pkMainChar->IsKilled());
}

// The task is given the bag slot and not the item, so whoever finishes the task works with what
// lies in that slot. The game frame becomes the parent target only when there is one.
void ActStartUseTask(std::int32_t iSlot, GameFrameWork* pkGame) {
    ItemUseTask* pkTask = ItemUseTask::GetInstance();
    if (!pkTask) {
        return;
    }
    pkTask->SetItemSlot(iSlot);
    if (pkGame) {
        pkTask->SetParentTarget(pkGame);
    }
}

} // namespace

// The pointer is a static of the window manager, so this also tells of a drag that did not start
// in this window.
bool InventoryWin::IsDragging() const {
    return RkWinMgr::ms_pkDrag != nullptr;
}

// ---- drags ------------------------------------------------------------------------------------

void InventoryWin::StartDrag(std::int32_t iSource, std::int32_t iIndex, Item* pkItem, std::uint32_t uiCount,
                             bool bSound, bool bActionView) {
    // Starting from a fresh record keeps fields that only some drags set, such as the action view,
    // from surviving into the next drag.
    m_kDragContents = DropContents();
    m_kDragContents.m_iLocation = iSource;
    m_kDragContents.m_iSlot = iIndex;
    m_kDragContents.m_iKind = DropContents::KIND_ITEM;
    m_kDragContents.m_pkItem = pkItem;
    // This is the count the drop handlers compare with the stack: the full count for a plain drag,
    // a smaller one after a split answer.
    m_kDragContents.m_iCount = static_cast<std::int32_t>(uiCount);
    // Only items of the charged action class get an action view, found through the item's index
    // name. The id is cut to one byte; when no view matches, the field keeps its default.
    if (bActionView && pkItem->GetInfo().GetItemClass() == kActChargedActionClass) {
        if (const ActionViewInfo kView = FindActionViewByName(pkItem->GetInfo().GetIndexName())) {
            m_kDragContents.m_ucActionView = static_cast<std::uint8_t>(kView.GetId());
        }
    }
    // The manager receives the address of a member, so this window has to stay alive for as long
    // as the drag is pending. The contents are filled in before this point so that nobody sees a
    // half-made drag.
    RkWinMgr::ms_pkDrag = &m_kDrag;
    if (bSound) {
        ActPlayMoveSound(pkItem->GetItemId());
    }
}

void InventoryWin::BeginItemDrag(std::int32_t iSlot, bool bSound) {
    InvWin* pkIcon = GetBagIcon(iSlot);
    Item* pkItem = ActBagItem(iSlot);
    if (!pkIcon || pkIcon->IsSlotDimmed() || !pkItem) {
        return;
    }
    // While offering goods to a private store, the drag makes no sound and carries no action view.
    // In the other modes that reach this point it has the action view, and the sound if the caller
    // wants it.
    const bool bOwnSide = GameFrameWork::GetInventoryMode() != MODE_BUY_STORE;
    StartDrag(SRC_BAG, iSlot, pkItem, pkItem->GetCount(), bSound && bOwnSide, bOwnSide);
}

void InventoryWin::OpenCount(std::int32_t iKind, std::uint32_t uiBound, std::uint32_t uiCaption, std::int32_t iFlag) {
    if (GameFrameWork* pkGame = Game()) {
        pkGame->OpenDivideWin(this, iKind, uiBound, ActText1(uiCaption), iFlag);
    }
}

void InventoryWin::BeginSplitDrag(std::int32_t iSlot, std::int32_t iFlag) {
    InvWin* pkIcon = GetBagIcon(iSlot);
    Item* pkItem = ActBagItem(iSlot);
    if (!pkIcon || pkIcon->IsSlotDimmed() || !pkItem) {
        return;
    }
    // The flag is cleared before the stack is measured, so a press on a single piece cannot leave
    // an earlier split pending for the next drop.
    m_bSplitPending = false;
    if (pkItem->GetCount() < 2) {
        return;
    }
    // The flag and the location have to be set before the count window opens. OnCountAnswer
    // receives only the kind and the number and finds the stack through the location, and
    // DropOnBagSlot later reads the flag.
    m_bSplitPending = true;
    ms_usPendingLocation = ActBagLocation(iSlot);
    // The bound leaves at least one piece behind: a stack of 10 can give away up to 9. Taking all
    // 10 would be a move, not a split.
    OpenCount(CMD_SPLIT_COUNT, pkItem->GetCount() - 1, kSplitCaption, iFlag);
}

void InventoryWin::BeginSlotDrag(std::int32_t iSlot) {
    Item* pkItem = ActBagItem(iSlot);
    // In the four task modes below a press selects the item for that task and does not start a
    // drag. Each case returns even for an empty slot, so the drag code after the switch is not
    // reached in those modes.
    const std::int32_t iMode = GameFrameWork::GetInventoryMode();
    switch (iMode) {
    case MODE_REPAIR:
        if (pkItem) {
            ToRepairWindow(pkItem, ActBagLocation(iSlot));
        }
        return;
    case MODE_SOCKET:
        if (pkItem) {
            SelectSocketTarget(pkItem, ActBagLocation(iSlot));
        }
        return;
    case MODE_TOOL:
        if (pkItem) {
            ConfirmTool(pkItem, iSlot);
        }
        return;
    case MODE_OPTION_RECOVERY:
        if (pkItem) {
            RecoverOption(pkItem, iSlot);
        }
        return;
    default:
        break;
    }
    // Shift turns the press into a split, which starts its drag only after the count window has
    // been answered; without it the whole stack is picked up at once.
    if (ActShiftDown()) {
        BeginSplitDrag(iSlot, iMode == MODE_BUY_STORE ? 0 : 1);
    } else {
        BeginItemDrag(iSlot, true);
    }
}

void InventoryWin::BeginEquipDrag(std::int32_t iSlot) {
    Item* pkItem = ActEquipItem(iSlot);
    InvWin* pkIcon = GetEquipIcon(iSlot);
    // An equipped item without an icon can still be picked up, but a dimmed icon stops the press
    // before any mode is looked at.
    if (!pkItem || (pkIcon && pkIcon->IsSlotDimmed())) {
        return;
    }
    const std::uint16_t usLocation = ItemLocation::Make(ItemLocation::kEquipment, static_cast<std::uint16_t>(iSlot));
    switch (GameFrameWork::GetInventoryMode()) {
    case MODE_REPAIR:
        ToRepairWindow(pkItem, usLocation);
        return;
    case MODE_SOCKET:
        SelectSocketTarget(pkItem, usLocation);
        return;
    case MODE_OPTION_RECOVERY:
        // Option recovery works on bag items only, so an equipped piece gets an explanation and
        // nothing is selected.
        ShowMessage(ActText3(kOptionEquipText3));
        return;
    default:
        // Equipment is dragged whole, with the count taken from the item. The tool mode has no
        // case of its own here and ends up in this drag too.
        StartDrag(SRC_EQUIP, iSlot, pkItem, pkItem->GetCount(), true, true);
        return;
    }
}

// ---- selections of the item tasks ------------------------------------------------------------

void InventoryWin::ToRepairWindow(Item* pkItem, std::uint16_t usLocation) {
    const std::uint32_t uiClass = pkItem->GetInfo().GetItemClass();
    // Only the costume weapon and costume shield classes are accepted; other items get a report
    // and go no further.
    if (uiClass != kActCostumeWeaponClass && uiClass != kActCostumeShieldClass) {
        Report(ActText2(kNotRepairableText2));
        return;
    }
    GameFrameWork* pkGame = Game();
    // The item is passed on only while the repair window is not on screen, so a selection already
    // shown there is not replaced by a further press.
    if (pkGame && !GameFrameWork::IsOnScreen(pkGame->GetWin(GameWinSlot::ItemRepairWin))) {
        // The message carries the address of this local, so a receiver must read the location
        // during Send and must not keep the pointer.
        std::intptr_t location = usLocation;
        Send(72, &location, ROUTE_UP);
    }
}

void InventoryWin::SelectSocketTarget(Item* pkItem, std::uint16_t usLocation) {
    const ItemInfo& kInfo = pkItem->GetInfo();
    // Both conditions must hold: the weapon class alone is not enough, the item must also be of
    // the wearable type.
    if (kInfo.GetItemClass() != kActWeaponClass || kInfo.GetItemType() != kActWearType) {
        Report(ActText2(kNotSocketTargetText2));
        return;
    }
    // One box at a time: while the member holds a box, further presses on valid weapons are
    // ignored, so questions do not pile up.
    if (m_pkSocketBox) {
        return;
    }
    const ItemOptionBlock kOptions = pkItem->GetBaseOptionBlock();
    if (kOptions.IsListed()) {
        // The notice is stored in the same member as the question, so it also blocks further
        // selections while it is held.
        m_pkSocketBox = ShowMsgBox(kActOneButtonStyle, "%s", {ActText2(kHasSocketText2)});
        Report(ActText2(kHasSocketText2));
        return;
    }
    // The first half of the pair, the bag slot chosen earlier, must be valid before the question
    // makes sense. It travels in the answer together with the target's location.
    if (m_iSocketSlot < 0 || m_iSocketSlot >= kBagSlots) {
        return;
    }
    MsgBox* pkBox = ShowMsgBox(kActMessageBoxStyle, "%s", {ActText2(kSocketConfirmText2)});
    if (pkBox) {
        // The target goes as a packed location and not as a slot, because it may lie in the bag or
        // among the equipment, while m_iSocketSlot is a plain bag slot. No message is given for
        // the other button.
        const MsgBoxMessage kYes{kActSocketMessage, m_iSocketSlot, usLocation};
        pkBox->SetTargets(Game(), &kYes, nullptr);
        m_pkSocketBox = pkBox;
    }
}

void InventoryWin::ConfirmTool(Item* pkItem, std::int32_t iSlot) {
    // The name is copied into a string so that a terminated pointer can be handed to the
    // formatter. Here the text itself is the format and the name fills its placeholder.
    const std::string kName(pkItem->GetInfo().GetName());
    MsgBox* pkBox = ShowMsgBoxModal(kActMessageBoxStyle, ActText2(kToolConfirmText2), {kName.c_str()});
    if (pkBox) {
        // Agreement carries the bag slot in the third field; the refusal below carries zeros,
        // since nothing has to be looked up for it.
        const MsgBoxMessage kYes{kActToolAnswerMessage, 0, iSlot};
        const MsgBoxMessage kNo{kActToolCancelMessage, 0, 0};
        pkBox->SetTargets(Game(), &kYes, &kNo);
    }
}

void InventoryWin::RecoverOption(Item* pkItem, std::int32_t iSlot) {
    const std::uint8_t* pucOptions = pkItem->GetRandomOptions();
    // The item needs an option block whose first byte is at least 2, and the slot of the
    // recovering item must already be set. A first byte of 1 is refused like a missing block.
    if (!pucOptions || pucOptions[0] <= 1 || m_iOptionSlot < 0) {
        ShowMessage(ActText3(kOptionNoneText3));
        return;
    }
    // An item whose options have not been changed has no count to restore. The message names the
    // limit from the LimitRandomOption table value.
    if (pkItem->GetRandomOptionChangeCount() == 0) {
        ShowMessage(FormatChecked(ActText3(kOptionUnusedText3), {SingleDataTable::GetValue("LimitRandomOption")}).c_str());
        return;
    }
    // The recovery dialogue: made on first use, opened as the modal window with the item.
    if (!m_pkRecoverWin) {
        m_pkRecoverWin = RandomOptCountRecoverWin::New(Game());
    }
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    if (!m_pkRecoverWin || !pkManager) {
        return;
    }
    pkManager->DoModal(m_pkRecoverWin);
    m_pkRecoverWin->SetItem(iSlot, pkItem);
}

// ---- right clicks -----------------------------------------------------------------------------

void InventoryWin::HandleSlotClick(std::int32_t iSlot, bool bForceUse) {
    InvWin* pkIcon = GetBagIcon(iSlot);
    // These checks hold for forced uses as well. The drag test keeps a right click from using or
    // selling an item while something is still being carried.
    if (ActMainCharBusy() || !pkIcon || pkIcon->IsSlotDimmed() || IsDragging()) {
        return;
    }
    const std::int32_t iMode = GameFrameWork::GetInventoryMode();
    // A forced use skips the meaning of the current mode, so the item is used even with a shop or
    // storage open.
    if (iMode == MODE_NORMAL || bForceUse) {
        UseItem(iSlot);
        return;
    }
    Item* pkItem = ActBagItem(iSlot);
    if (!pkItem) {
        return;
    }
    switch (iMode) {
    case MODE_NPC_SHOP:
        // The refusal needs both a set byte 6 and an existing entry for the item's authority kind.
        // A kind without an entry goes on to the term test, and only an item that passes both
        // reaches SellItem.
        if (!ItemAuthority::Instance().IsByte6Clear(pkItem->GetInfo().GetAuthorityKind()) &&
            ItemAuthority::Instance().GetEntry(pkItem->GetInfo().GetAuthorityKind())) {
            ShowMessage(ActText1(kNoSellAuthorityText));
        } else if (ActHasTerm(*pkItem)) {
            ShowMessage(ActText1(kTermItemText));
        } else {
            SellItem(iSlot);
        }
        return;
    case MODE_STORAGE:
        // The test runs left to right, so with Shift held MayStore is not called and neither its
        // checks nor its messages take place.
        if (RkWin::ms_bShiftPressed || MayStore(pkItem)) {
            StoreItem(iSlot);
        }
        return;
    case MODE_ACADEMY_STORAGE:
        if (RkWin::ms_bShiftPressed || MayStore(pkItem)) {
            StoreItemInAcademy(iSlot);
        }
        return;
    case MODE_BUY_STORE:
        OfferItemInStore(iSlot);
        return;
    case MODE_GUILD_STORAGE:
        ShowMessage(ActText1(kGuildStorageText));
        return;
    default:
        return;
    }
}

bool InventoryWin::MayStore(Item* pkItem) {
    // Shows the reason for a refusal itself, so the callers only have to stop on false. An item
    // with an authority entry is judged by that entry; only one without an entry falls back to the
    // general bag-to-storage cell. The term test applies to both.
    const ItemAuthority& kAuthority = ItemAuthority::Instance();
    const std::uint32_t uiKind = pkItem->GetInfo().GetAuthorityKind();
    const std::uint32_t uiBelong = Item::GetBelongState(pkItem);
    if (kAuthority.GetEntry(uiKind)) {
        // Passing takes an authority value of exactly 1 and a clear byte 8 for the item's belong
        // state, where any state other than 0 counts as belonging.
        if (kAuthority.GetAuthorityValue(uiKind) != 1 || !kAuthority.IsByte8Clear(uiKind, uiBelong != 0)) {
            ShowMessage(ActText1(kNoStoreAuthorityText));
            return false;
        }
    } else if (kAuthority.GetFirstTableCell(ItemLocation::kBag, ItemLocation::kStorage) == 0) {
        ShowMessage(ActText1(kNoMoveText));
        return false;
    }
    if (ActHasTerm(*pkItem)) {
        ShowMessage(ActText1(kTermItemText));
        return false;
    }
    return true;
}

void InventoryWin::SendSell(std::int32_t iSlot, std::uint32_t uiCount) {
    if (GameFrameWork* pkGame = Game()) {
        pkGame->SendItem6(static_cast<std::uint8_t>(iSlot), uiCount);
    }
}

void InventoryWin::SellItem(std::int32_t iSlot) {
    Item* pkItem = ActBagItem(iSlot);
    GameFrameWork* pkGame = Game();
    if (!pkItem || !pkGame) {
        return;
    }
    const bool bQuickSell = ActQuickSellOn();
    // This looks at how many could stack and not at how many there are, so a lone piece of a
    // stackable item is still sold without a question.
    const bool bStacks = pkItem->GetMaxStack() > 1;
    // Shift is tested before Ctrl and wins when both are held. For a stack of 50 with quick sell
    // off, a plain click sells 1, Ctrl sells all 50 and Shift opens the count window with a bound
    // of 50. With quick sell on, Shift sells the whole stack at once.
    if (ActShiftDown()) {
        if (bQuickSell) {
            SendSell(iSlot, pkItem->GetCount());
            return;
        }
        // Stored for both ways on from here: the count window for stackable items, and the yes/no
        // question at the end for the others.
        ms_usPendingLocation = ActBagLocation(iSlot);
        if (bStacks) {
            OpenCount(CMD_SELL_COUNT, pkItem->GetCount(), kSellCaption, 1);
            return;
        }
    } else if (ActCtrlDown()) {
        SendSell(iSlot, pkItem->GetCount());
        return;
    } else if (bQuickSell || bStacks) {
        SendSell(iSlot, 1);
        return;
    }
    // One piece that does not stack: asked first.
    ms_usPendingLocation = ActBagLocation(iSlot);
    // The answer returns to this window's OnMessage, which knows the item only through
    // ms_usPendingLocation. That is why the location is stored before the box is shown.
    if (MsgBox* pkBox = ShowMsgBoxModal(kActMessageBoxStyle, "%s", {ActText1(kSellConfirmText)})) {
        pkBox->SetParentTarget(this);
    }
}

void InventoryWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    if (uiId == kTextMessage && pvData) {
        // A side inventory's refusal.
        ShowMessage(static_cast<const char*>(pvData));
        return;
    }
    if (uiId != kBoxAnswerMessage || !pvData) {
        RkWinFrame::OnMessage(uiId, pvData, pkFrom);
        return;
    }
    // Any box answer that arrives while a socket box is held ends the item task through
    // CancelItemUse.
    if (m_pkSocketBox) {
        CancelItemUse();
    }
    // An answer of 0 means yes. The kind test keeps a location outside the bag from being read as
    // a bag slot, and the count is 1 because SellItem asks this question for single pieces.
    if (*static_cast<const int*>(pvData) == 0 && ItemLocation::GetKind(ms_usPendingLocation) == ItemLocation::kBag) {
        SendSell(ItemLocation::GetSlot(ms_usPendingLocation), 1);
    }
}

void InventoryWin::StoreItem(std::int32_t iSlot) {
    Item* pkItem = ActBagItem(iSlot);
    if (!pkItem) {
        return;
    }
    // The search is given the item itself, and a negative result means there is no place for it.
    // The player is told and no request goes out.
    const int iFree = ItemStorage::Instance().FindFreeSlot(pkItem);
    if (iFree < 0) {
        ShowMessage(ActText1(kStorageFullText));
        return;
    }
    if (GameFrameWork* pkGame = Game()) {
        pkGame->SendItemRelocateReq(ActBagLocation(iSlot),
                                    ItemLocation::Make(ItemLocation::kStorage, static_cast<std::uint16_t>(iFree)));
    }
    ActPlayMoveSound(pkItem->GetItemId());
}

void InventoryWin::OfferItemInStore(std::int32_t iSlot) {
    GameFrameWork* pkGame = Game();
    Item* pkItem = ActBagItem(iSlot);
    // Offering works only while browsing a store that buys; in any other store mode the click does
    // nothing.
    if (!pkGame || !pkItem || pkGame->GetPrivateStore().GetMode() != PrivateStore::BrowseBuy) {
        return;
    }
    // The slot is kept in a member because the count answer brings back only a kind and a number.
    // OnCountAnswer reads it for the store case.
    m_iStoreSlot = iSlot;
    // Only stacks of two or more ask for a number. A riding character skips the question and
    // offers one piece directly.
    if (pkItem->GetCount() > 1 && !(g_pkMainChar && g_pkMainChar->IsRiding())) {
        OpenCount(CMD_STORE_SELL_COUNT, pkItem->GetCount(), kStoreSellCaption, 1);
        return;
    }
    pkGame->SendPrivateStore13(pkGame->GetViewedStore(), static_cast<std::uint8_t>(iSlot), 1);
}

void InventoryWin::OnCountAnswer(std::int32_t iKind, std::uint32_t uiCount) {
    GameFrameWork* pkGame = Game();
    // A count of zero ends here, so none of the cases below ever sends an empty request.
    if (uiCount == 0 || !pkGame) {
        return;
    }
    // Only the split and sell cases use this slot; buying goes by m_usBuyItemId and the store
    // offer by m_iStoreSlot.
    const std::int32_t iPending = ItemLocation::GetSlot(ms_usPendingLocation);
    switch (iKind) {
    case CMD_SPLIT_COUNT:
        // The item is looked up again, since the slot may have been emptied while the count window
        // was open. The drag then carries the chosen number: with 4 out of 10, the drop on a free
        // slot asks for a split of 4.
        if (Item* pkItem = ActBagItem(iPending)) {
            StartDrag(SRC_BAG, iPending, pkItem, uiCount, false, true);
        }
        return;
    case CMD_SELL_COUNT:
        SendSell(iPending, uiCount);
        return;
    case CMD_BUY_COUNT:
        pkGame->SendNpcShopBuyReq(m_usBuyItemId, uiCount);
        return;
    case CMD_STORE_SELL_COUNT:
        pkGame->SendPrivateStore13(pkGame->GetViewedStore(), static_cast<std::uint8_t>(m_iStoreSlot),
                                   static_cast<std::uint16_t>(uiCount));
        return;
    default:
        return;
    }
}

// ---- use and wear -----------------------------------------------------------------------------

bool InventoryWin::PassesWearChecks(Item* pkItem) {
    const ItemInfo& kInfo = pkItem->GetInfo();
    const std::uint32_t uiClass = kInfo.GetItemClass();
    // The comparison with the worn costume concerns only the weapon and shield classes, plain and
    // costume. Items of the unarmed weapon kind are exempt from it.
    const bool bHand = uiClass == kActWeaponClass || uiClass == kActShieldClass || uiClass == kActCostumeWeaponClass ||
                       uiClass == kActCostumeShieldClass;
    if (bHand && kInfo.GetWeaponKind() != kActUnarmedWeaponKind &&
        !ItemContainer::Instance().CanEquipBesideCostume(kInfo)) {
        Report(ActText2(kWearRefusedText2));
        return false;
    }
    // A costume weapon or shield without an equipped weapon is refused only during the listed
    // action groups. With a weapon equipped, or with no main character, this check passes.
    if ((uiClass == kActCostumeWeaponClass || uiClass == kActCostumeShieldClass) &&
        !ItemContainer::Instance().GetEquippedWeapon() && g_pkMainChar) {
        for (std::int32_t iGroup : kActCostumeBlockedGroups) {
            if (g_pkMainChar->MatchActionCode(iGroup)) {
                Report(ActText2(kCostumeRefusedText2));
                return false;
            }
        }
    }
    return true;
}

void InventoryWin::UseItem(std::int32_t iSlot) {
    // The special items are sorted out first, by charged effect and then by card class, and each
    // of them returns. Only what is left reaches the switch on the item type, so a new special
    // item belongs before that switch.
    Item* pkItem = ActBagItem(iSlot);
    if (!pkItem || !pkItem->GetInfo()) {
        return;
    }
    if (InvWin* pkIcon = GetBagIcon(iSlot)) {
        pkIcon->Update(0.0f);
    }
    GameFrameWork* pkGame = Game();
    // A chat-colour item opens its spin window (which sends the use itself) unless it is open.
    constexpr std::uint32_t kChatColourKind = 36;
    if (const ChargedEffectInfo kEffect = FindChargedEffectByName(pkItem->GetViewInfo().GetIndexName());
        kEffect && kEffect.GetEffectKind() == kChatColourKind) {
        RkWin* pkSpin = pkGame ? pkGame->GetWin(GameWinSlot::ChatColorSpinWin) : nullptr;
        RkWinMgr* pkManager = RkWinMgr::GetInstance();
        // If the window is already open or cannot be reached, nothing is set up, yet the function
        // still returns below, so the item is not used in some other way.
        if (auto* pkView = ViewOf<IChatColorSpinView>(pkSpin); pkView && pkManager && !pkManager->IsOpen(pkSpin)) {
            pkView->Setup(iSlot, pkItem->GetItemId(), kEffect.GetValue(), 0);
            pkManager->Open(pkSpin);
            // The dimmed slot refuses drags, splits and right clicks, so the item stays put while
            // the window refers to it by its slot number.
            SetBagSlotDimmed(iSlot, true);
        }
        return;
    }
    // A term extension item hands its name, hours and slot to the term extension window,
    // which opens with the bag beside it.
    constexpr std::uint32_t kTermExtendKind = 37;
    if (const ChargedEffectInfo kEffect = FindChargedEffectByName(pkItem->GetViewInfo().GetIndexName());
        kEffect && kEffect.GetEffectKind() == kTermExtendKind) {
        RkWin* pkTerm = pkGame ? pkGame->GetWin(GameWinSlot::TermExtendWin) : nullptr;
        RkWinMgr* pkManager = RkWinMgr::GetInstance();
        if (auto* pkView = ViewOf<ITermExtendView>(pkTerm); pkView && pkManager && !pkManager->IsOpen(pkTerm)) {
            const std::string kName(kEffect.GetIndexName());
            pkView->SetExtensionItem(kName.c_str(), kEffect.GetHours(), iSlot);
            pkManager->Open(pkTerm);
            if (!pkManager->IsOpen(this)) {
                pkManager->Open(this);
            }
        }
        return;
    }
    const ItemInfo& kInfo = pkItem->GetInfo();
    // Collection cards: a closed one rolls open in the first card window (its use is sent
    // when the roll ends), an opened one is shown with the question whether to register it.
    constexpr std::uint32_t kClosedCardClass = 30;
    constexpr std::uint32_t kOpenedCardClass = 31;
    // The card cases need the game frame; without one a card falls through to the type switch like
    // any other item.
    if (pkGame && kInfo.GetItemClass() == kClosedCardClass) {
        pkGame->StartCollectCardRoll(iSlot);
        return;
    }
    if (pkGame && kInfo.GetItemClass() == kOpenedCardClass) {
        pkGame->PreviewCollectCardItem(iSlot);
        return;
    }
    // The sound comes only after the window and card cases, so opening one of those windows does
    // not play it from here.
    ActPlayMoveSound(pkItem->GetItemId());
    switch (kInfo.GetItemType()) {
    case kActWearType: {
        if (!PassesWearChecks(pkItem)) {
            return;
        }
        const ItemAuthority& kAuthority = ItemAuthority::Instance();
        // The use is sent at once when the item's kind has authority value 0 or the item already
        // belongs to someone. Otherwise wearing goes through the use task. DropOnEquipSlot tests
        // the exact opposite of this condition to choose the task.
        if (kAuthority.GetAuthorityValue(kInfo.GetAuthorityKind()) == 0 || Item::GetBelongState(pkItem) != 0) {
            if (pkGame) {
                pkGame->SendItemUseReq(static_cast<std::uint8_t>(iSlot));
            }
            return;
        }
        ActStartUseTask(iSlot, pkGame);
        return;
    }
    case kActUseType:
        ActStartUseTask(iSlot, pkGame);
        return;
    case kActOtherUseType:
        // Of this type only the miscellaneous use class and the item with this index name do
        // anything; others end after the sound.
        if (kInfo.GetItemClass() == kActMiscUseClass || kInfo.GetIndexName() == "ProposeRing") {
            ActStartUseTask(iSlot, pkGame);
        }
        return;
    case kActQuestItemType:
        if (auto* pkStart = pkGame ? pkGame->GetView<IQuestStartItemView>(GameWinSlot::QuestStartItemWin) : nullptr) {
            pkStart->ShowItemQuests(pkItem->GetItemId());
        }
        return;
    default:
        return;
    }
}

// ---- drops ------------------------------------------------------------------------------------

bool InventoryWin::DropOnBagSlot(const DropContents& kDrop, std::int32_t iTarget) {
    // The result tells whether the drop was taken up: true once a request is sent or a count
    // window is asked for, false when nothing comes of it.
    GameFrameWork* pkGame = Game();
    if (!pkGame) {
        return false;
    }
    if (kDrop.m_iKind == DropContents::KIND_ITEM && kDrop.m_pkItem) {
        ActPlayMoveSound(kDrop.m_pkItem->GetItemId());
    }
    const std::uint16_t usTarget = ActBagLocation(iTarget);
    const std::int32_t iSource = kDrop.m_iSlot;
    // Shared by the storages. A count above 0 and below the stack's size asks for a split,
    // everything else for a move: out of a stack of 20, a count of 5 splits and a count of 20
    // moves the whole stack.
    const auto tail = [&](std::uint16_t usFrom) {
        if (kDrop.m_iCount > 0 && kDrop.m_pkItem && static_cast<std::uint32_t>(kDrop.m_iCount) < kDrop.m_pkItem->GetCount()) {
            pkGame->SendItemSplitReq(usFrom, usTarget, static_cast<std::uint32_t>(kDrop.m_iCount));
        } else {
            pkGame->SendItemRelocateReq(usFrom, usTarget);
        }
        return true;
    };
    switch (kDrop.m_iLocation) {
    case SRC_BAG: {
        // Dropping an item back where it came from sends nothing and also ends a pending split.
        if (iSource == iTarget) {
            m_bSplitPending = false;
            return false;
        }
        // The flag is copied before it is cleared, so it affects this one drop only. Within the
        // bag it is this flag that makes a split, while the storages go by the count alone.
        const bool bSplit = m_bSplitPending;
        m_bSplitPending = false;
        Item* pkSource = ActBagItem(iSource);
        if (bSplit && pkSource && pkSource->GetCount() > 1 && kDrop.m_iCount > 0) {
            pkGame->SendItemSplitReq(ActBagLocation(iSource), usTarget, static_cast<std::uint32_t>(kDrop.m_iCount));
        } else {
            pkGame->SendItemRelocateReq(ActBagLocation(iSource), usTarget);
        }
        return true;
    }
    case SRC_EQUIP:
        // Both slots travel as single bytes, the equipment slot first and the wanted bag slot
        // second.
        pkGame->SendItemUnequipReq(static_cast<std::uint8_t>(iSource), static_cast<std::uint8_t>(iTarget));
        return true;
    case SRC_COMPENSATION:
        pkGame->SendItemRelocateReq(ItemLocation::Make(ItemLocation::kItemPage, static_cast<std::uint16_t>(iSource)),
                                    usTarget);
        return true;
    case SRC_NPC_SHOP: {
        const std::uint8_t* pucEntry = kDrop.m_pucVarRecord;
        if (!pucEntry) {
            return false;
        }
        // The item id sits in bytes 1 and 2 of the shop record, low byte first: 0x34 followed by
        // 0x12 gives 0x1234, which is 4660.
        const auto usId = static_cast<std::uint16_t>(pucEntry[1] | pucEntry[2] << 8);
        const ItemInfo kInfo = GetItemInfo(usId);
        if (!kInfo) {
            return false;
        }
        // The price takes up bytes 211 to 214, so the record must have at least 215 bytes. A
        // shorter one gives a price of 0, and the money test below then passes.
        const std::uint64_t ulPrice = kInfo.Size() >= kActBuyPriceAt + 4 ? kInfo.U32(kActBuyPriceAt) : 0;
        if (AccountCharData::Instance().GetMoney() < ulPrice) {
            ShowMessage(ActText1(kNoMoneyText));
            return false;
        }
        // With Shift the id is remembered for OnCountAnswer and the player picks a number up to
        // the full stack size. Without it a full stack is requested straight away.
        if (ActShiftDown()) {
            m_usBuyItemId = usId;
            OpenCount(CMD_BUY_COUNT, kInfo.GetMaxStack(), kBuyCaption, 1);
        } else {
            pkGame->SendNpcShopBuyReq(usId, kInfo.GetMaxStack());
        }
        return true;
    }
    case SRC_STORAGE:
        return tail(ItemLocation::Make(ItemLocation::kStorage, static_cast<std::uint16_t>(iSource)));
    case SRC_TRADE:
        // Only the trade slot is sent, so the bag slot under the pointer has no influence here.
        pkGame->SendTrade17(static_cast<std::uint8_t>(iSource));
        return true;
    case SRC_GUILD_STORAGE:
        // The storage split is decided by the count, so a flag left over from a bag split is
        // dropped to keep it from affecting a later move within the bag.
        m_bSplitPending = false;
        return tail(ItemLocation::Make(ItemLocation::kGuildStorage, static_cast<std::uint16_t>(iSource)));
    case SRC_ACADEMY_STORAGE:
        return tail(ItemLocation::Make(ItemLocation::kGuildAcademyStorage, static_cast<std::uint16_t>(iSource)));
    default:
        return false;
    }
}

bool InventoryWin::DropOnEquipSlot(const DropContents& kDrop, std::int32_t iTarget) {
    GameFrameWork* pkGame = Game();
    if (kDrop.m_iKind == DropContents::KIND_ITEM && kDrop.m_pkItem) {
        ActPlayMoveSound(kDrop.m_pkItem->GetItemId());
    }
    // Only bag items can be put on by dropping; the sound has already been played by then for any
    // dragged item.
    if (!pkGame || kDrop.m_iLocation != SRC_BAG) {
        return false;
    }
    const std::int32_t iSource = kDrop.m_iSlot;
    Item* pkItem = ActBagItem(iSource);
    if (!pkItem || !pkItem->GetInfo() || pkItem->GetInfo().GetItemType() != kActWearType) {
        return false;
    }
    const ItemInfo& kInfo = pkItem->GetInfo();
    // An item that is under authority and does not belong to anyone yet goes through the use task.
    // The task receives only the bag slot, so the equipment slot it was dropped on is lost.
    if (ItemAuthority::Instance().GetAuthorityValue(kInfo.GetAuthorityKind()) != 0 &&
        Item::GetBelongState(pkItem) == 0) {
        ActStartUseTask(iSource, pkGame);
        return true;
    }
    const auto ucBag = static_cast<std::uint8_t>(iSource);
    // For this kind the player's choice between the two slots matters, so a separate message names
    // the target. The use request at the end carries only the bag slot.
    if (kInfo.GetEquipSlot() == kActPairSlotKind && (iTarget == 15 || iTarget == 16)) {
        pkGame->SendItem16(ucBag, static_cast<std::uint8_t>(iTarget));
        return true;
    }
    if (!PassesWearChecks(pkItem)) {
        // A refused item still counts as a handled drop, because PassesWearChecks has already told
        // the player why.
        return true;
    }
    pkGame->SendItemUseReq(ucBag);
    return true;
}

void InventoryWin::UnequipToBag(std::int32_t iEquip) {
    GameFrameWork* pkGame = Game();
    if (!pkGame || (g_pkMainChar && g_pkMainChar->IsInMode5()) || !GetEquipIcon(iEquip) || !ActEquipItem(iEquip)) {
        return;
    }
    // The lowest empty bag slot is taken: with slots 0 to 2 filled, the item goes to 3. With a
    // full bag the loop runs out and nothing is sent.
    for (std::int32_t i = 0; i < kBagSlots; ++i) {
        if (!ActBagItem(i)) {
            pkGame->SendItemUnequipReq(static_cast<std::uint8_t>(iEquip), static_cast<std::uint8_t>(i));
            return;
        }
    }
}

void InventoryWin::UseEquippedAction(std::int32_t iEquip) {
    if ((g_pkMainChar && g_pkMainChar->IsInMode5()) || !GetEquipIcon(iEquip) || !ActEquipItem(iEquip)) {
        return;
    }
    for (std::int32_t i = 0; i < kBagSlots; ++i) {
        // The empty slot is only a condition here: its number is not part of the message, but with
        // a full bag no request goes out.
        if (!ActBagItem(i)) {
            // The body is two bytes, the equipment slot followed by the container kind, so the
            // slot is read as one of the equipment.
            const std::uint8_t aucBody[2] = {static_cast<std::uint8_t>(iEquip), ItemLocation::kEquipment};
            NetMgr::Instance().SendToZone(12, 21, aucBody, sizeof(aucBody));
            return;
        }
    }
}

void InventoryWin::StoreItemInAcademy(std::int32_t iSlot) {
    Item* pkItem = ActBagItem(iSlot);
    if (!pkItem) {
        return;
    }
    // Works like StoreItem, but the place comes from the academy storage's own search, and a
    // negative result shows the same text for a full storage.
    const std::int32_t iFree = GuildAcademyStorage::Instance().FindSlotFor(pkItem);
    if (iFree < 0) {
        ShowMessage(ActText1(kStorageFullText));
        return;
    }
    if (GameFrameWork* pkGame = Game()) {
        pkGame->SendItemRelocateReq(ActBagLocation(iSlot),
                                    ItemLocation::Make(ItemLocation::kGuildAcademyStorage, static_cast<std::uint16_t>(iFree)));
    }
    ActPlayMoveSound(pkItem->GetItemId());
}
