// The inventory side of department 12: cell and equipment changes, item pages, pick-up,
// item use and tool results, and the result texts of the inventory requests. Every change
// of an item arrives here; the client never decides an item's fate. Payloads shorter than
// their layout are dropped and logged.

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/AppServices.h"
#include "data/CheckedFormat.h"
#include "data/ErrorCodeText.h"
#include "data/Item.h"
#include "data/ItemClasses.h"
#include "data/ItemContainer.h"
#include "data/ItemFactory.h"
#include "data/ItemInfoTab.h"
#include "data/ItemLocation.h"
#include "data/ItemStorage.h"
#include "data/ItemTables.h"
#include "data/TextData.h"
#include "effects/SoundMgr.h"
#include "engine/core/NiPointer.h"
#include "game/GameMessageBody.h"
#include "game/ActServices.h"
#include "game/CharacterWinViews.h"
#include "game/GameFrameWork.h"
#include "game/GameServices.h"
#include "game/ItemServices.h"
#include "game/ItemWinViews.h"
#include "game/QuestUiTriggers.h"
#include "game/QuestWinViews.h"
#include "platform/Log.h"
#include "ui/RkWin.h"
#include "world/DropItemManager.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string>

namespace {

constexpr std::uint32_t kStaticSoundItem = 16;
// An index for PlayInterfaceSound, while the 16 above is a key for PlayStaticSound. The two go
// through different players, so they cannot be exchanged.
constexpr std::uint32_t kToolUseSound = 47;
constexpr std::uint32_t kToolKindText = 0x03A6537D;   // TextData2
constexpr std::uint32_t kToolBelongText = 0xD8491D3E; // TextData2
constexpr std::uint32_t kToolDoneText = 0x6DF3BFF1;   // TextData2
constexpr std::uint16_t kToolDone = 10368;
constexpr std::uint16_t kUseAtDone = 12584;
constexpr std::uint16_t kUseAtCastReset = 12593;
constexpr std::uint16_t kPickedUp = 833;
constexpr std::uint16_t kPickGone = 843;
constexpr std::uint16_t kItemUsed = 1792;
constexpr std::uint16_t kPageListDone = 4161;
// The equipment cell whose changes switch the attached effect of the main character on or off in
// the equipment handler.
constexpr std::uint32_t kCellEffectSlot = 17;
// The two mini-monster cells of the equipment; the mini monsters' kinds.
constexpr std::uint8_t kMinimonCell = 25;
constexpr std::uint8_t kMinimonCell2 = 28;
// This and the next value are compared with the result of MinimonKindOf, where 0 stands for no
// kind at all.
constexpr std::uint32_t kMinimonView = 1;
constexpr std::uint32_t kMinimonAutoUse = 2;
constexpr std::int32_t kMinimonViewMessage = 247;
constexpr std::uint32_t kNoMinimonText = 0xCCF8D9CC; // TextData2

// One {table, id} text; table 0 means none.
struct CodeText {
    std::uint16_t m_usCode;
    // Selects the text class in TableText: 1 for TextData, 2 for TextData2, 3 for TextData3. The
    // same id must not be looked up in another table.
    std::uint8_t m_ucTable;
    std::uint32_t m_uiText;
};

const char* TableText(std::uint8_t ucTable, std::uint32_t uiText) {
    switch (ucTable) {
    case 1:
        return TextData::GetText(uiText);
    case 2:
        return TextData2::GetText(uiText);
    case 3:
        return TextData3::GetText(uiText);
    default:
        // A table number outside 1 to 3 yields null. The code tables in the handlers below use 1
        // to 3, so a new entry has to stay within that range.
        return nullptr;
    }
}

// Returns the first entry with this code, so a second entry for the same code would have no
// effect. The result points into the caller's table; the handlers keep theirs static, which keeps
// the pointer valid.
const CodeText* FindCodeText(std::span<const CodeText> kTexts, std::uint16_t usCode) {
    for (const CodeText& kText : kTexts) {
        if (kText.m_usCode == usCode) {
            return &kText;
        }
    }
    return nullptr;
}


void PlayStaticSound(std::uint32_t uiKey) {
    if (const auto& play = GetAppServices().m_kPlayStaticSound) {
        play(static_cast<int>(uiKey), 0);
    }
}

void PlayInterfaceSound(std::uint32_t uiIndex) {
    if (SoundMgr* pkSounds = SoundMgr::GetInstance()) {
        pkSounds->PlayInterfaceSound(uiIndex);
    }
}

// An item made from a packed record; null for an empty cell or a record that does not fit.
NiPointer<Item> PackedItem(const std::uint8_t* pucRecord, std::size_t uiSize) {
    // The factory reports how many bytes it used, but the callers here have a single record at the
    // end of the message and do not need the number. The returned smart pointer has to stay in
    // scope for as long as the raw pointer taken from it is used.
    int iConsumed = 0;
    return NiPointer<Item>(ItemFactory::CreateFromPacked(pucRecord, uiSize, &iConsumed));
}

bool IsMinimonCell(std::uint8_t ucCell) {
    return ucCell == kMinimonCell || ucCell == kMinimonCell2;
}

std::uint32_t MinimonKindOf(const Item* pkItem) {
    // A null item or one without a table row gives 0, which matches neither of the two kinds, so
    // callers can pass an empty cell directly.
    return pkItem && pkItem->GetInfo() ? FindMinimonKind(pkItem->GetInfo().GetIndexName()) : 0;
}

bool IsAmount(const Item* pkItem) {
    // True for an item of class 24. TrackInvSwap uses it to tell a one-way move of shortcuts from
    // a swap; an empty cell counts as false.
    return pkItem && pkItem->GetItemClass() == 24;
}

// The play-guide entry of a newly arrived item's class; -1 for none.
std::int32_t ArrivalGuideEntry(const ItemInfo& kRow) {
    switch (kRow.GetItemClass()) {
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
        return 131;
    case 10:
        return kRow.GetSubKind() == 25 ? -1 : 132;
    case 14:
        return 150;
    case 16:
        return 158;
    case 18:
        return 49;
    case 23:
        return 180;
    case 34:
        return 154;
    default:
        return -1;
    }
}

} // namespace

// ---- window calls ----------------------------------------------------------------------------

void GameFrameWork::UpdateFinishableQuests() const {
    if (auto* pkFinish = GetView<IQuestFinishView>(GameWinSlot::QuestFinishWin)) {
        pkFinish->UpdateFinishableQuests();
    }
}

// ---- 12/1 cell change ------------------------------------------------------------------------

void GameFrameWork::TrackInvSwap(std::uint16_t usOld, std::uint16_t usNew, Item* pkOldCell,
                                 Item* pkNewCell) {
    // Follows a change of two cells that arrives as two messages. State 0 means none is open.
    // States 1 and 2 mean that the shortcuts were moved with the first message, and state 3 that
    // the move waits for the second. The bars' icons stay locked between the two. The caller must
    // pass the cells' contents from before the change is stored.
    const auto& move = GetItemServices().m_kMoveInvPosShortcuts;
    const auto moveShortcuts = [&](bool bSwap) {
        // The shortcut model takes (to, from, one-way): a swap is not one-way.
        if (move) {
            move(usNew, usOld, !bSwap);
        }
    };
    // A message with equal locations changes one cell in place. It closes whatever change was open
    // and unlocks the icons, without moving any shortcut.
    if (usOld == usNew) {
        m_iInvSwapState = 0;
        ForEachShortCutBar([](IShortCutBarView& kBar) { kBar.UnlockInvPosIcons(); });
        return;
    }
    // With a change open, the next message with two different locations counts as its second half,
    // whichever cells it names. In states 1 and 2 the shortcuts have already moved, and moving
    // them again would undo a swap.
    if (m_iInvSwapState != 0) {
        // The second message of a two-cell change.
        if (m_iInvSwapState == 3) {
            moveShortcuts(true);
        }
        m_iInvSwapState = 0;
        ForEachShortCutBar([](IShortCutBarView& kBar) { kBar.UnlockInvPosIcons(); });
        return;
    }
    // If the target cell was empty before the change, nothing is opened: the state stays 0, no
    // shortcut moves and the icons are not locked.
    if (!pkNewCell) {
        return;
    }
    if (!pkOldCell) {
        // The old cell is empty or lies in another kind of location. The shortcuts are swapped at
        // once, and state 2 keeps the second message from doing it again.
        m_iInvSwapState = 2;
        moveShortcuts(true);
    } else if (IsAmount(pkOldCell) && IsAmount(pkNewCell)) {
        // Both cells held class 24 items, so the move is one-way: moveShortcuts(false) hands true
        // to the hook as its third argument.
        m_iInvSwapState = 1;
        moveShortcuts(false);
    } else if (IsAmount(pkNewCell)) {
        m_iInvSwapState = 2;
        moveShortcuts(true);
    } else {
        // The remaining case, for instance two weapons: nothing moves yet, and the second message
        // carries out the swap with its own pair of locations.
        m_iInvSwapState = 3;
    }
    ForEachShortCutBar([](IShortCutBarView& kBar) { kBar.LockInvPosIcons(); });
}

std::int32_t GameFrameWork::On_NC_ITEM_CELLCHANGE_CMD(std::int32_t iLength,
                                                      const std::uint8_t* pucPayload) {
    // Two 16-bit locations and at least 2 bytes of the packed item. The item takes up all the rest
    // of the message from offset 4.
    if (!MessageBodyHolds("On_NC_ITEM_CELLCHANGE_CMD", iLength, pucPayload, 6)) {
        return iLength;
    }
    const std::uint16_t usOld = BodyU16(pucPayload);
    const std::uint16_t usNew = BodyU16(pucPayload + 2);
    // Null means the cell is now empty, and it is passed on as such to the windows and containers.
    // spItem holds the item for the whole handler, so the raw pointer below stays valid.
    const NiPointer<Item> spItem = PackedItem(pucPayload + 4, static_cast<std::size_t>(iLength) - 4);
    Item* pkItem = spItem;
    ItemContainer& kBag = ItemContainer::Instance();
    // The kind of the new location decides which container takes the item. The old location serves
    // for the shortcuts and the comparisons further down.
    const std::uint8_t ucKind = ItemLocation::GetKind(usNew);
    const std::uint16_t usCell = ItemLocation::GetSlot(usNew);
    const std::uint16_t usOldCell = ItemLocation::GetSlot(usOld);
    IInventoryView* pkInventory = GetInventoryView();
    const auto& questCount = GetItemServices().m_kNoteQuestItemCount;
    switch (ucKind) {
    case ItemLocation::kBag:
    case ItemLocation::kItemPage: {
        const bool bBag = ucKind == ItemLocation::kBag;
        // A slot outside the array leaves the switch without storing anything; the redraw and the
        // flag reset after the switch still run.
        if (usCell >= ItemContainer::kBagSlots) {
            break;
        }
        // Both cells are read before the store below, because TrackInvSwap decides by what they
        // held before this change.
        Item* pkNewCell = bBag ? kBag.GetBagItem(usCell) : kBag.GetSecondArrayItem(usCell);
        if (bBag && pkNewCell && questCount) {
            questCount(pkNewCell->GetItemId(), kBag.CountItemsById(pkNewCell->GetItemId()));
        }
        Item* pkOldCell = nullptr;
        // The old slot is looked up only if the old location is of the same kind. Otherwise the
        // number would name an unrelated cell: for an item coming from equipment cell 3, bag cell
        // 3 has nothing to do with the move, and pkOldCell stays null.
        if (ItemLocation::GetKind(usOld) == ucKind && usOldCell < ItemContainer::kBagSlots) {
            pkOldCell = bBag ? kBag.GetBagItem(usOldCell) : kBag.GetSecondArrayItem(usOldCell);
        }
        TrackInvSwap(usOld, usNew, pkOldCell, pkNewCell);
        if (pkInventory) {
            pkInventory->SetItemAt(ucKind, pkItem, usCell);
        }
        if (bBag) {
            kBag.StoreItem(ucKind, pkItem, usCell);
        } else {
            // The item page lives in the container's second array, not in the bag, and has its own
            // store call.
            kBag.StoreSecondArray(pkItem, usCell);
        }
        if (!bBag) {
            // The item page is finished here. Quest counts, the revive menu, charged items, the
            // production selection and the guide steps below follow bag changes alone.
            break;
        }
        // For a change in place the count is taken after the store, so that it covers the new
        // item. An emptied cell has no item id to report.
        if (usOld == usNew && pkItem && questCount) {
            questCount(pkItem->GetItemId(), kBag.CountItemsById(pkItem->GetItemId()));
        }
        if (RkWin* pkRevive = GetWin(GameWinSlot::ReviveMenuWin); pkRevive && pkRevive->IsShown()) {
            // The count comes from the inventory window, and without one the revive menu is given
            // 0. The block is skipped while the revive menu is hidden.
            const std::int32_t iCount = pkInventory ? pkInventory->CountByToolKind(3) : 0;
            if (auto* pkMenu = ViewOf<IReviveMenuView>(pkRevive)) {
                pkMenu->SetRevivalItemCount(iCount);
            }
        }
        ClearBuffUpdateFlag();
        RefreshChargedItemList();
        if (const auto& refresh = GetItemServices().m_kRefreshProductionSelection) {
            refresh();
        }
        // Guide steps are shown for an item whose slot number did not change, and an emptied cell
        // shows none. An item of class 14 leads to step 150, while one of class 10 with sub kind
        // 25 gives -1 and no step.
        if (usOldCell == usCell && pkItem) {
            const std::int32_t iEntry = ArrivalGuideEntry(pkItem->GetInfo());
            if (iEntry >= 0) {
                ShowPlayGuideStep(iEntry);
            }
        }
        break;
    }
    case ItemLocation::kStorage:
        // The item is stored first, so the refresh of the window that follows comes after the
        // storage has changed.
        ItemStorage::Instance().SetItem(pkItem, usCell);
        if (IStorageView* pkStorage = GetView<IStorageView>(GameWinSlot::StorageWin)) {
            pkStorage->Refresh();
        }
        break;
    case ItemLocation::kMiniHouse:
        if (auto* pkHouseBag = GetView<IMiniHouseInventoryView>(GameWinSlot::MiniHouseInventoryWin)) {
            pkHouseBag->SetSlotItem(ucKind, pkItem, usCell);
        }
        kBag.StoreItem(ucKind, pkItem, usCell);
        RefreshChargedItemList();
        break;
    case ItemLocation::kFurnitureRoom:
    case ItemLocation::kFurnitureRoom13:
    case ItemLocation::kFurnitureRoom14:
    case ItemLocation::kFurnitureRoom16:
        // Furniture has separate calls for storing and removing, so an empty cell must be told
        // apart here; the other containers take the null item itself.
        if (pkItem) {
            kBag.StoreFurniture(ucKind, usCell, pkItem);
        } else {
            kBag.RemoveFurniture(ucKind, usCell);
        }
        break;
    case ItemLocation::kKind15: {
        // As with the bag, both cells are read before StoreItem so that the shortcuts are tracked
        // by the former contents.
        Item* pkNewCell = kBag.GetKind15Item(usCell);
        Item* pkOldCell = ItemLocation::GetKind(usOld) == ucKind ? kBag.GetKind15Item(usOldCell)
                                                                  : nullptr;
        TrackInvSwap(usOld, usNew, pkOldCell, pkNewCell);
        if (IActionView* pkActions = GetView<IActionView>(GameWinSlot::ActionWin)) {
            pkActions->SetPremiumSlot(ucKind, pkItem, usCell);
        }
        kBag.StoreItem(ucKind, pkItem, usCell);
        // A charged-action item used from the bag becomes this premium item: a bar that
        // waits with its drop puts the premium action in the slot it was dropped on.
        if (pkItem) {
            ForEachShortCutBar([usCell, pkItem](IShortCutBarView& kBar) { kBar.PlaceChargedAction(usCell, pkItem); });
        }
        ForEachShortCutBar([](IShortCutBarView& kBar) { kBar.RedrawSlots(); });
        break;
    }
    default:
        // The guild academy (kind 0) and tournament (kind 4) storages answer through
        // their own tasks' windows.
        if (const auto& guild = GetItemServices().m_kStoreGuildItem) {
            // The hook gets the complete location and not just the slot, since more than one kind
            // ends up here and the slot alone would not tell them apart.
            guild(usNew, pkItem);
        }
        break;
    }
    // Reached from every case of the switch, so the shortcut bars are redrawn after the containers
    // have taken the change.
    ForEachShortCutBar([](IShortCutBarView& kBar) { kBar.RedrawSlots(); });
    ClearBuffUpdateFlag();
    return iLength;
}

// ---- 12/2 equipment change -------------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_ITEM_EQUIPCHANGE_CMD(std::int32_t iLength,
                                                       const std::uint8_t* pucPayload) {
    // The cell is at offset 2 and the packed item starts at 3 with at least 2 bytes. The first two
    // bytes are not used here.
    if (!MessageBodyHolds("On_NC_ITEM_EQUIPCHANGE_CMD", iLength, pucPayload, 5)) {
        return iLength;
    }
    const std::uint8_t ucCell = pucPayload[2];
    // The cell is a raw payload byte that indexes the equipment in several calls below, so it is
    // checked once, before the first of them.
    if (ucCell >= ItemContainer::kEquipSlots) {
        return iLength;
    }
    const NiPointer<Item> spItem = PackedItem(pucPayload + 3, static_cast<std::size_t>(iLength) - 3);
    Item* pkItem = spItem;
    ItemContainer& kBag = ItemContainer::Instance();
    ForEachShortCutBar([](IShortCutBarView& kBar) { kBar.RedrawSlots(); });
    if (SoundMgr* pkSounds = SoundMgr::GetInstance()) {
        // The worn item has to be fetched before StoreEquipment replaces it: when the cell is
        // emptied, its id is what picks the sound.
        Item* pkRemoved = kBag.GetEquipItem(ucCell);
        if (pkItem) {
            pkSounds->PlayItemEquipSound(pkItem->GetItemId());
        } else if (pkRemoved) {
            pkSounds->PlayItemEquipSound(pkRemoved->GetItemId());
        }
    }
    if (IInventoryView* pkInventory = GetInventoryView()) {
        pkInventory->SetItemAt(ItemLocation::kEquipment, pkItem, ucCell);
    }
    // Everything below that asks the container again, namely the other mini-monster cell, the
    // equipped weapon and the buttons, relies on this store having been done.
    kBag.StoreEquipment(pkItem, ucCell);
    RefreshChargedItemList();
    MainChar* pkMain = g_pkMainChar;
    if (pkItem) {
        GetQuestUiTriggers().Fire(QuestUiTriggers::kEquipKind);
        if (const auto& deferred = GetItemServices().m_kRunDeferredEquipAction) {
            deferred();
        }
        if (IsMinimonCell(ucCell)) {
            // The mini monster's model goes to the cell it was worn in; a second mini
            // monster that uses items already leaves no use for the settings window.
            if (pkMain) {
                pkMain->GetShape().SetMiniMonsterSlotKind(ucCell);
            }
            // The partner of the changed cell: 28 for 25, and 25 for 28.
            const std::uint8_t ucOther = ucCell == kMinimonCell ? kMinimonCell2 : kMinimonCell;
            if (MinimonKindOf(kBag.GetEquipItem(ucOther)) == kMinimonAutoUse) {
                CloseMinimonAutoItemUseWin();
            }
        }
        if (pkMain) {
            pkMain->EquipItem(pkItem);
            // 0xFFFF stands for no title and remains if no licence matches. With a title id of 7,
            // the weapon needs a licence whose mob id is 7; then 7 is set.
            std::uint16_t usTitle = 0xFFFF;
            // The cast gives null both for an empty weapon cell and for an item that is not an
            // ItemWeapon, so one test covers the two cases.
            if (auto* pkWeapon = dynamic_cast<ItemWeapon*>(kBag.GetEquippedWeapon())) {
                const std::uint16_t usTitleId = pkWeapon->GetInfo().GetWeaponTitleId();
                for (int i = 0; i < ItemWeapon::kLicenceCount; ++i) {
                    if (pkWeapon->GetLicenceMobId(i) == usTitleId) {
                        usTitle = usTitleId;
                        break;
                    }
                }
            }
            // Set after every item put on, not just after a weapon, because the title is worked
            // out anew from the weapon worn at that moment.
            pkMain->SetWeaponTitle(usTitle);
        }
    } else if (pkMain) {
        pkMain->Unequip(ucCell);
    }
    // The title window (with the character information window) lists the titles again.
    if (ICharInfoView* pkInfo = GetView<ICharInfoView>(GameWinSlot::CharInfoWin)) {
        pkInfo->ShowTitle();
        pkInfo->RefreshTitles();
    }
    if (IsMinimonCell(ucCell)) {
        RefreshMinimonButtons(pkItem);
    }
    if (ucCell == kCellEffectSlot && pkMain) {
        // Looks at the first two bytes of the packed record instead of the item built from it.
        // 0xFFFF there switches the effect off, any other value switches it on; the length check
        // guarantees both bytes.
        const bool bShown = BodyU16(pucPayload + 3) != 0xFFFF;
        if (const auto& effect = GetItemServices().m_kShowAttachedEffect) {
            effect(pkMain->GetHandle(), bShown);
        }
    }
    return iLength;
}

void GameFrameWork::RefreshMinimonButtons(const Item* pkItem) {
    // Works from the equipment as stored, so the equipment handler calls it after StoreEquipment.
    // Without the inventory window there are no buttons to set, and neither the queued message nor
    // the text is issued.
    if (!GetWin(GameWinSlot::InventoryWin)) {
        return;
    }
    const ItemContainer& kBag = ItemContainer::Instance();
    const Item* pkFirst = kBag.GetEquipItem(kMinimonCell);
    const Item* pkSecond = kBag.GetEquipItem(kMinimonCell2);
    bool bView = false;
    bool bAutoUse = false;
    // With nothing worn in either cell and no new item, both flags stay false and the buttons are
    // switched off below without a text.
    if (pkItem || pkFirst || pkSecond) {
        // If neither cell holds an item with a table row, the function stops here and the buttons
        // keep their former state.
        if (!(pkFirst && pkFirst->GetInfo()) && !(pkSecond && pkSecond->GetInfo())) {
            return;
        }
        // The flags gather both cells: a kind 1 in one and a kind 2 in the other allow both
        // functions. The changed cell is already among them.
        for (const Item* pkWorn : {pkFirst, pkSecond}) {
            const std::uint32_t uiKind = MinimonKindOf(pkWorn);
            bView = bView || uiKind == kMinimonView;
            bAutoUse = bAutoUse || uiKind == kMinimonAutoUse;
        }
        // The view message is queued if either cell allows it. A single kind 2 causes neither
        // message nor text, and the text appears when the worn items have neither kind.
        if (bView) {
            QueueMessage(kMinimonViewMessage, 1, 0);
        } else if (!bAutoUse) {
            ShowSystemMessage(TextData2::GetText(kNoMinimonText));
        }
    }
    if (IInventoryView* pkInventory = GetInventoryView()) {
        pkInventory->SetMiniMonViewAllowed(bView);
        pkInventory->SetMiniMonAutoUseAllowed(bAutoUse);
        pkInventory->UpdateViewButtons();
        pkInventory->UpdateAutoUseButtons();
    }
}

// ---- result texts ------------------------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_ITEM_RESULT4_ACK(std::int32_t iLength,
                                                   const std::uint8_t* pucPayload) {
    static constexpr CodeText kTexts[] = {
        {513, 1, 0x9603EFF2}, {517, 1, 0x299F4B7B}, {519, 1, 0x299F4B7B}, {523, 1, 0x299F4B7B},
        {522, 1, 0x20611375}, {524, 1, 0x1B3F4B7A}, {525, 1, 0x1CA66555}, {527, 3, 0x5083C8E4},
        {529, 3, 0x46DDC2A9}};
    if (!MessageBodyHolds("On_NC_ITEM_RESULT4_ACK", iLength, pucPayload, 2)) {
        return iLength;
    }
    const std::uint16_t usCode = BodyU16(pucPayload);
    // A code that is not in the table shows nothing here, unlike the handlers that fall back to a
    // general text.
    if (const CodeText* pkText = FindCodeText(kTexts, usCode)) {
        ShowSystemMessage(TableText(pkText->m_ucTable, pkText->m_uiText));
    }
    // Code 513 has a text in the table as well, so it gets both the text and the sound.
    if (usCode == 513) {
        PlayStaticSound(kStaticSoundItem);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ITEM_RESULT5_ACK(std::int32_t iLength,
                                                   const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds("On_NC_ITEM_RESULT5_ACK", iLength, pucPayload, 2)) {
        return iLength;
    }
    const std::uint16_t usCode = BodyU16(pucPayload);
    // 897 is answered by a sound alone. 911 and 912 have texts of their own, and every other code
    // gets the general one.
    if (usCode == 897) {
        PlayStaticSound(kStaticSoundItem);
    } else if (usCode == 911 || usCode == 912) {
        ShowSystemMessage(GetErrorCodeText(usCode));
    } else {
        ShowSystemMessage(TextData::GetText(0xA4948173));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ITEM_RESULT8_ACK(std::int32_t iLength,
                                                   const std::uint8_t* pucPayload) {
    static constexpr CodeText kTexts[] = {{781, 1, 0xD7D72510}, {782, 1, 0x82F4CCD8},
                                          {903, 1, 0x8610D8D7}, {907, 1, 0x8610D8D7},
                                          {5057, 1, 0xD4DBE3D2}};
    // Set before the length check, so that a malformed answer also permits the next pick-up
    // instead of blocking it for good.
    m_bPickUpPermitted = true;
    if (!MessageBodyHolds("On_NC_ITEM_RESULT8_ACK", iLength, pucPayload, 2)) {
        return iLength;
    }
    if (const CodeText* pkText = FindCodeText(kTexts, BodyU16(pucPayload))) {
        ShowSystemMessage(TableText(pkText->m_ucTable, pkText->m_uiText));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ITEM_PICK_ACK(std::int32_t iLength,
                                                const std::uint8_t* pucPayload) {
    static constexpr CodeText kTexts[] = {
        {834, 2, 0x17290D37},  {836, 1, 0xE36A2F38},  {837, 1, 0x8610D8D7},
        {838, 1, 0xF4F9E3F0},  {844, 2, 0xC0F93709},  {8196, 2, 0xC0F93709},
        {845, 2, 0x5D8A71BA},  {846, 2, 0x012A074C},  {8193, 2, 0x72F5D8BE},
        {8194, 2, 0xF8418A4B}, {8195, 2, 0xFF4A8C59}, {8197, 2, 0x67B0D2C3},
        {8201, 2, 0x05547D5F}};
    // Comes before the length check for the sake of a short answer: the pending mark is cleared
    // whatever the payload holds.
    ItemContainer::Instance().ClearItemUsePending();
    if (!MessageBodyHolds("On_NC_ITEM_PICK_ACK", iLength, pucPayload, 8)) {
        return iLength;
    }
    // Layout of the 8 bytes: item id at 0, count at 2, code at 6. Code 843 may carry two more
    // bytes at 8.
    const std::uint16_t usItemId = BodyU16(pucPayload);
    const std::uint32_t uiCount = BodyU32(pucPayload + 2);
    const std::uint16_t usCode = BodyU16(pucPayload + 6);
    if (usCode == kPickedUp) {
        if (SoundMgr* pkSounds = SoundMgr::GetInstance()) {
            pkSounds->PlayItemMoveSound(usItemId);
        }
        if (const ItemInfo kRow = GetItemInfo(usItemId)) {
            const std::string kName(kRow.GetName());
            // A count of 0 selects the text with the name alone; a count of 5 selects the one that
            // takes the name and the 5. The formatted temporaries last until the end of this
            // statement, which covers the call.
            ShowSystemMessage(
                uiCount == 0
                    ? FormatChecked(TextData::GetText(0xC10BE2ED), {kName.c_str()}).c_str()
                    : FormatChecked(TextData::GetText(0xC20BE2ED), {kName.c_str(), uiCount})
                          .c_str());
            UpdateFinishableQuests();
            if (kRow.GetItemClass() == 30) {
                ShowPlayGuideStep(147);
            }
        }
        return iLength;
    }
    if (usCode == kPickGone) {
        // The general check asked for 8 bytes, but the handle of the drop lies at 8 and 9, so its
        // presence needs a test of its own. Without it the answer ends quietly and no drop is
        // removed.
        if (iLength >= 10) {
            if (DropItemManager* pkDrops = DropItemManager::GetInstance()) {
                pkDrops->Remove(BodyU16(pucPayload + 8));
            }
        }
        return iLength;
    }
    const CodeText* pkText = FindCodeText(kTexts, usCode);
    // A code with no entry gets the general text, so each failure other than 843 shows something.
    ShowSystemMessage(pkText ? TableText(pkText->m_ucTable, pkText->m_uiText)
                             : TextData::GetText(0x35B67A82));
    return iLength;
}

// Has no payload to read and therefore no length check; the message itself is the signal to clear
// the pending mark.
std::int32_t GameFrameWork::On_NC_ITEM_PICKCLEAR_CMD(std::int32_t iLength, const std::uint8_t*) {
    ItemContainer::Instance().ClearItemUsePending();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ITEM_RELOC_ACK(std::int32_t iLength,
                                                 const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds("On_NC_ITEM_RELOC_ACK", iLength, pucPayload, 2)) {
        return iLength;
    }
    const std::uint16_t usCode = BodyU16(pucPayload);
    // Codes 577 to 585 end without a text. Of those that follow, 586 and 588 have their own, while
    // 587 gets the general one.
    if (usCode >= 577 && usCode <= 585) {
        return iLength;
    }
    ShowSystemMessage(TextData::GetText(usCode == 586   ? 0xCCDE2219
                                        : usCode == 588 ? 0x0E2F1C6E
                                                        : 0x879E8177));
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ITEM_SPLIT_ACK(std::int32_t iLength,
                                                 const std::uint8_t* pucPayload) {
    // The pending divide is cleared first, so a short payload or any result code releases it. A
    // text is shown for 1095 alone.
    if (const auto& clear = GetItemServices().m_kClearDividePending) {
        clear();
    }
    if (MessageBodyHolds("On_NC_ITEM_SPLIT_ACK", iLength, pucPayload, 2) && BodyU16(pucPayload) == 1095) {
        ShowSystemMessage(TextData2::GetText(0x16306F77));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ITEM_RESULT17_ACK(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds("On_NC_ITEM_RESULT17_ACK", iLength, pucPayload, 2)) {
        return iLength;
    }
    const std::uint16_t usCode = BodyU16(pucPayload);
    // 641 is the one code that stays silent; 659 has its own text and the rest share the general
    // one.
    if (usCode == 659) {
        ShowSystemMessage(TextData2::GetText(0x3C504783));
    } else if (usCode != 641) {
        ShowSystemMessage(TextData::GetText(0x87988A83));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ITEM_RESULT19_ACK(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    if (MessageBodyHolds("On_NC_ITEM_RESULT19_ACK", iLength, pucPayload, 2) && BodyU16(pucPayload) != 705) {
        ShowSystemMessage(TextData::GetText(0x92AD77C0));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ITEM_RAIDLOOT_CMD(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    // Layout of the 26 bytes: a 20-byte name at 0, the item id at 20 and a 32-bit value at 22.
    if (!MessageBodyHolds("On_NC_ITEM_RAIDLOOT_CMD", iLength, pucPayload, 26)) {
        return iLength;
    }
    const auto& member = GetItemServices().m_kIsRaidMember;
    // strnlen limits the name to its field, since a name of 20 bytes has no terminating null and
    // would otherwise run on into the item id.
    const std::string kName(reinterpret_cast<const char*>(pucPayload),
                            strnlen(reinterpret_cast<const char*>(pucPayload), 20));
    // A missing hook counts as "not a member", so the notice is dropped rather than shown for
    // someone outside the raid.
    if (!member || !member(kName.c_str())) {
        return iLength;
    }
    const ItemInfo kRow = GetItemInfo(BodyU16(pucPayload + 20));
    // Items of class 32 are not announced, and an unknown id has no name to show.
    if (!kRow || kRow.GetItemClass() == 32) {
        return iLength;
    }
    const std::string kItem(kRow.GetName());
    ShowSystemMessage(FormatChecked(TextData2::GetText(0x397E6F6B),
                                    {kName.c_str(), kItem.c_str(), BodyU32(pucPayload + 22)})
                          .c_str());
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ITEM_USE_ACK(std::int32_t iLength,
                                               const std::uint8_t* pucPayload) {
    static constexpr CodeText kTexts[] = {
        {1812, 1, 0x37276777}, {1818, 2, 0x63798E63}, {1819, 2, 0x66917763},
        {1820, 2, 0x2A50996C}, {1827, 2, 0x51746E67}, {1828, 2, 0xE0DAC2DD},
        {1829, 2, 0x7A09E9D9}, {1830, 2, 0x88C5E0D0}, {4290, 1, 0x85F7D6D1},
        {4295, 1, 0xBBEEADED}, {4296, 1, 0x69A17256}, {4297, 1, 0x83B16E5F},
        {4298, 1, 0x62ABC4A2}};
    if (!MessageBodyHolds("On_NC_ITEM_USE_ACK", iLength, pucPayload, 4)) {
        return iLength;
    }
    const std::uint16_t usCode = BodyU16(pucPayload);
    const std::uint16_t usItemId = BodyU16(pucPayload + 2);
    // A text that may be missing from the table, with the fallback its code shows.
    const auto showOr = [this](std::uint32_t uiText, const char* pcFallback) {
        const char* pcText = TextData::GetText(uiText);
        // The fallback covers both a null pointer and an empty text; the pointer is tested first,
        // so null is not dereferenced.
        ShowSystemMessage(pcText && *pcText ? pcText : pcFallback);
    };
    switch (usCode) {
    case kItemUsed: {
        const ItemInfo kRow = GetItemInfo(usItemId);
        if (!kRow) {
            break;
        }
        const auto& services = GetItemServices();
        // The hook is part of the condition. If it is missing, a class 23 item goes on to the
        // class 22 test, fails it, and nothing happens.
        if (kRow.GetItemClass() == 23 && services.m_kSetRidePetMaximum) {
            services.m_kSetRidePetMaximum(std::string(kRow.GetIndexName()).c_str());
        } else if (kRow.GetItemClass() == 22) {
            if (services.m_kRefreshRidePet) {
                services.m_kRefreshRidePet();
            }
            if (IFeedMoverView* pkFeed = GetView<IFeedMoverView>(GameWinSlot::FeedMoverWin)) {
                pkFeed->StartFeedEating();
            }
        }
        // This test and the sub kind test below stand outside the class chain, so an item of class
        // 22 or 23 can meet them as well.
        if (usItemId == 30072) {
            showOr(0x8AA39ED1, "Unknown Text");
        }
        if (kRow.GetSubKind() == 17 && g_pkMainChar && services.m_kShowAttachedEffect) {
            services.m_kShowAttachedEffect(g_pkMainChar->GetHandle(), false);
        }
        break;
    }
    // These four codes are passed over on purpose by having their own case; in the default branch
    // they would show a text.
    case 1802:
    case 1806:
    case 1807:
    case 4292:
        break;
    case 1816:
        showOr(0xF835350B, "Unknown Text");
        break;
    case 1817:
        showOr(0x4B539891, "Unknown text");
        break;
    default:
        // The table comes first, because its texts replace the general error text for those codes.
        if (const CodeText* pkText = FindCodeText(kTexts, usCode)) {
            ShowSystemMessage(TableText(pkText->m_ucTable, pkText->m_uiText));
        } else {
            ShowSystemMessage(GetErrorCodeText(usCode));
        }
        break;
    }
    return iLength;
}

// ---- 12/45 and 12/33 item pages --------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_ITEM_PAGELIST_CMD(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds("On_NC_ITEM_PAGELIST_CMD", iLength, pucPayload, 1)) {
        return iLength;
    }
    ItemContainer& kBag = ItemContainer::Instance();
    // The page is emptied before the count is looked at, so a list with 0 items leaves an empty
    // page, and items of an earlier list do not remain beside the new ones.
    kBag.ClearItemPage();
    const std::uint8_t ucCount = pucPayload[0];
    if (ucCount > 0) {
        if (IInventoryView* pkInventory = GetInventoryView()) {
            pkInventory->ShowCompensationTab();
        }
        ShowNewItemMark(true);
        std::size_t uiOffset = 1;
        const std::size_t uiSize = static_cast<std::size_t>(iLength);
        // Two limits hold: the announced count and the end of the payload. If the count says 3 but
        // the bytes end after two records, the loop stops with two items stored.
        for (std::uint32_t i = 0; i < ucCount && uiOffset < uiSize; ++i) {
            std::uint16_t usLocation = 0xFFFF;
            int iConsumed = 0;
            // A slot record carries its own location and can differ in length, so iConsumed is the
            // only way to find the start of the next one.
            NiPointer<Item> spItem(ItemFactory::CreateFromSlotRecord(
                pucPayload + uiOffset, uiSize - uiOffset, &usLocation, &iConsumed));
            if (iConsumed <= 0) {
                break; // a record that runs past the message ends the list
            }
            // The offset moves on before the item is examined. A record without an item, or with a
            // slot outside the page, is then skipped and the following records are still read from
            // the right place.
            uiOffset += static_cast<std::size_t>(iConsumed);
            const std::uint16_t usCell = ItemLocation::GetSlot(usLocation);
            if (spItem && usCell < ItemContainer::kItemPageSlots) {
                kBag.StoreSecondArray(spItem, usCell);
            }
        }
    }
    if (IInventoryView* pkInventory = GetInventoryView()) {
        // Redraws after a count of 0 too, as the page was cleared above and the window would
        // otherwise go on showing the old items.
        pkInventory->RedrawPage();
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ITEM_CHARGEDLIST_CMD(std::int32_t iLength,
                                                       const std::uint8_t* pucPayload) {
    // The header takes 5 bytes: the result at 0, a flag byte at 2 and the count at 3. The records
    // follow from offset 5.
    if (!MessageBodyHolds("On_NC_ITEM_CHARGEDLIST_CMD", iLength, pucPayload, 5)) {
        return iLength;
    }
    const std::uint16_t usResult = BodyU16(pucPayload);
    const std::uint8_t ucFlags = pucPayload[2];
    const std::uint16_t usCount = BodyU16(pucPayload + 3);
    if (usResult != kPageListDone) {
        ShowSystemMessage(TextData::GetText(0xC2E7260D));
        return iLength;
    }
    // An empty list lowers the charged page and stops before the tab, the new-item mark and the
    // hook, so the hook is not told about a count of 0.
    if (usCount == 0) {
        if (IInventoryView* pkInventory = GetInventoryView()) {
            pkInventory->LowerChargedPage();
        }
        return iLength;
    }
    if (IInventoryView* pkInventory = GetInventoryView()) {
        pkInventory->ShowChargedTab();
    }
    ShowNewItemMark(true);
    // Only the records the message holds.
    const std::size_t uiHeld = (static_cast<std::size_t>(iLength) - 5) / 16;
    // Records take 16 bytes each. A message of 45 bytes holds (45 - 5) / 16 = 2 of them, so a
    // count of 3 is cut to 2 and the hook does not read past the payload. Leftover bytes are
    // ignored.
    const std::size_t uiTaken = std::min<std::size_t>(usCount, uiHeld);
    if (const auto& list = GetItemServices().m_kSetChargedItems) {
        // Bit 0 of the flag byte is passed on as the last argument; the other bits are ignored.
        list(pucPayload + 5, uiTaken, (ucFlags & 1) != 0);
    }
    if (IInventoryView* pkInventory = GetInventoryView()) {
        pkInventory->RedrawPage();
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ITEM_RESULT46_ACK(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    // 0 is the result without a text. The length check stands first in the condition, so the code
    // is not read from a short payload.
    if (MessageBodyHolds("On_NC_ITEM_RESULT46_ACK", iLength, pucPayload, 2) && BodyU16(pucPayload) != 0) {
        ShowSystemMessage(GetErrorCodeText(BodyU16(pucPayload)));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ITEM_COSTUMEWORN_CMD(std::int32_t iLength,
                                                       const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds("On_NC_ITEM_COSTUMEWORN_CMD", iLength, pucPayload, 2)) {
        return iLength;
    }
    const std::uint16_t usLocation = BodyU16(pucPayload);
    const ItemContainer& kBag = ItemContainer::Instance();
    Item* pkCostume = kBag.GetEquippedCostumeWeapon();
    // The text appears if the location names the very cell that holds the equipped costume weapon,
    // which the pointer comparison decides. The slot limit is tested before GetEquipItem is called
    // with the slot, so the order of the conditions matters.
    if (ItemLocation::GetKind(usLocation) == ItemLocation::kEquipment && pkCostume &&
        ItemLocation::GetSlot(usLocation) < ItemContainer::kEquipSlots &&
        kBag.GetEquipItem(ItemLocation::GetSlot(usLocation)) == pkCostume) {
        ShowSystemMessage(TextData2::GetText(0x0F3D5672));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ITEM_RESULT61_ACK(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    if (MessageBodyHolds("On_NC_ITEM_RESULT61_ACK", iLength, pucPayload, 2) && BodyU16(pucPayload) != 8192) {
        ShowSystemMessage(GetErrorCodeText(BodyU16(pucPayload)));
    }
    return iLength;
}

// ---- 12/72 and 12/73 a tool on an item -------------------------------------------------------

void GameFrameWork::ApplyItemToSlot(std::int32_t iTargetCell) {
    // Cursor and pending state are reset before any test, so each refused attempt below leaves
    // neither a tool cursor nor a pending request behind.
    GetCursorState() = CursorState{1, 0};
    m_iInvPendingState = 0;
    ItemContainer& kBag = ItemContainer::Instance();
    if (iTargetCell < 0 || iTargetCell >= static_cast<std::int32_t>(ItemContainer::kBagSlots)) {
        return;
    }
    Item* pkTarget = kBag.GetBagItem(static_cast<std::uint32_t>(iTargetCell));
    if (!pkTarget) {
        return;
    }
    // A negative m_iToolCell means that no tool is selected. The tool is fetched from the bag
    // again, because the cell may have changed since it was chosen.
    Item* pkTool = m_iToolCell >= 0 ? kBag.GetBagItem(static_cast<std::uint32_t>(m_iToolCell))
                                    : nullptr;
    if (!pkTool || pkTool->GetInfo().GetToolKind() != 6) {
        ShowSystemMessage(TextData2::GetText(kToolKindText));
        return;
    }
    // Belong state 1 is required of the target. A refusal shows its text and sends nothing.
    if (Item::GetBelongState(pkTarget) != 1) {
        ShowSystemMessage(TextData2::GetText(kToolBelongText));
        return;
    }
    // Each cell travels as one byte, tool first and target second. The casts keep values up to
    // 255, which bag cells have to stay within.
    const std::uint8_t body[2] = {static_cast<std::uint8_t>(m_iToolCell),
                                  static_cast<std::uint8_t>(iTargetCell)};
    SendZoneMessage(12, 72, body, sizeof(body));
    if (IInventoryView* pkInventory = GetInventoryView()) {
        pkInventory->MarkCellBusy(iTargetCell);
    }
    // State 8 marks the request as under way; On_NC_ITEM_TOOLUSE_ACK sets it back to 0. It is set
    // after all tests have passed and the message has been handed over.
    m_iInvPendingState = 8;
}

std::int32_t GameFrameWork::On_NC_ITEM_TOOLUSE_ACK(std::int32_t iLength,
                                                   const std::uint8_t* pucPayload) {
    // Reset before the length check, so that a malformed answer also ends the pending request
    // opened by ApplyItemToSlot.
    m_iInvPendingState = 0;
    if (!MessageBodyHolds("On_NC_ITEM_TOOLUSE_ACK", iLength, pucPayload, 2)) {
        return iLength;
    }
    const std::uint16_t usCode = BodyU16(pucPayload);
    // After a failure m_iToolCell and the selection in the window are kept; both are dropped
    // further down, on success.
    if (usCode != kToolDone) {
        ShowSystemMessage(GetErrorCodeText(usCode));
        return iLength;
    }
    // The name has to be taken before m_iToolCell is set to -1 below. If the tool is no longer in
    // its cell, the text is formatted with an empty name.
    const Item* pkTool = m_iToolCell >= 0
                             ? ItemContainer::Instance().GetBagItem(static_cast<std::uint32_t>(m_iToolCell))
                             : nullptr;
    const std::string kName(pkTool ? pkTool->GetInfo().GetName() : std::string_view());
    ShowSystemMessage(FormatChecked(TextData2::GetText(kToolDoneText), {kName.c_str()}).c_str());
    if (IInventoryView* pkInventory = GetInventoryView()) {
        pkInventory->ClearToolSelect();
    }
    m_iToolCell = -1;
    PlayInterfaceSound(kToolUseSound);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ITEM_USEAT_ACK(std::int32_t iLength,
                                                 const std::uint8_t* pucPayload) {
    if (MessageBodyHolds("On_NC_ITEM_USEAT_ACK", iLength, pucPayload, 2)) {
        const std::uint16_t usCode = BodyU16(pucPayload);
        if (usCode != kUseAtDone) {
            ShowSystemMessage(GetErrorCodeText(usCode));
        }
        // 12593 is also an error code, so it has shown its text above already. In addition it ends
        // the cast: the state goes to 0, the product bar is cleared and a running action skill is
        // cancelled.
        if (usCode == kUseAtCastReset) {
            m_iSkillCastState = 0;
            if (const auto& clear = GetActServices().m_kClearProductBar) {
                clear();
            }
            if (g_pkMainChar && g_pkMainChar->HasActionSkill()) {
                g_pkMainChar->CancelAction(false);
            }
        }
    }
    // Stands outside the length check, so the item skill is switched off after success, after
    // failure and after a payload that was too short.
    if (MainChar* pkMain = g_pkMainChar) {
        pkMain->SetItemSkill(false, 0);
    }
    return iLength;
}

void GameFrameWork::ClearBuffUpdateFlag() const {
    if (IStatusBuffView* pkBuffs = GetView<IStatusBuffView>(GameWinSlot::StatusBuffWin)) {
        pkBuffs->ClearUpdateFlag();
    }
}

void GameFrameWork::ShowNewItemMark(bool bOn) const {
    if (IMainMenuView* pkMenu = GetView<IMainMenuView>(GameWinSlot::MainMenuWin)) {
        pkMenu->ShowNewItemMark(bOn);
    }
}
