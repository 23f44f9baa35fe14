// The item-feature side of department 12: the results of the upgrade, making, mixing,
// random-option, chat-colour, term-extension, class-change and mount-upgrade windows, gem
// enchanting, the mini-house repair, shop lists and a few item notices. Each result goes
// to its window (skipped when the window is missing) with its text. Payloads shorter than
// their layout are dropped and logged.

#include "actors/Char.h"
#include "actors/CharacterManager.h"
#include "data/CheckedFormat.h"
#include "data/ErrorCodeText.h"
#include "data/Item.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "data/ItemLocation.h"
#include "data/ItemStorage.h"
#include "data/ItemTable.h"
#include "data/TextData.h"
#include "effects/SoundMgr.h"
#include "app/AppServices.h"
#include "game/CharacterWinViews.h"
#include "game/GameMessageBody.h"
#include "game/GameFrameWork.h"
#include "game/ItemServices.h"
#include "game/ItemWinViews.h"
#include "game/SocialWinViews.h"
#include "game/SystemWinViews.h"
#include "platform/Log.h"
#include "ui/RkWin.h"

#include <cstring>
#include <string>

namespace {

// Shown by AnswerGemResult for a code that is neither the command's success nor inside its error
// range. For command 65 the range is 8321 to 8328, so 8330 would get this text and 8325 its own
// error text.
constexpr std::uint32_t kGemFallbackText = 0xE90C344B; // TextData
constexpr std::uint32_t kGemSound = 3;
constexpr std::uint32_t kMarkerSound = 63;
// The gem state of an item: its attribute byte and its flag byte, the first two
// attribute bytes of the record.
constexpr std::size_t kGemStateOffset = ItemRecord::kAttributeOffset;


// The item at a bag or equipment location; null for any other location or an empty cell.
Item* GemItemAt(std::uint16_t usLocation) {
    // The slot number can come straight from a payload, so each case compares it with the size of
    // its own array before the lookup. A slot past the end reads as no item, and callers need the
    // one null test for both.
    const ItemContainer& kBag = ItemContainer::Instance();
    const std::uint16_t usCell = ItemLocation::GetSlot(usLocation);
    switch (ItemLocation::GetKind(usLocation)) {
    case ItemLocation::kBag:
        return usCell < ItemContainer::kBagSlots ? kBag.GetBagItem(usCell) : nullptr;
    case ItemLocation::kEquipment:
        return usCell < ItemContainer::kEquipSlots ? kBag.GetEquipItem(usCell) : nullptr;
    default:
        return nullptr;
    }
}

// The gem window of the item's gem kind (its attribute byte, plus 1 when its flag byte is
// 0): 0 for kind 1, 1 for kind 2, 2 for any other; -1 without an item.
int GemWindowIndex(const Item* pkItem) {
    // Callers have to test for -1 before casting the index to size_t for GetWin, since the cast
    // would turn it into a huge number.
    if (!pkItem) {
        return -1;
    }
    const std::uint8_t* pucState = pkItem->GetRecord().m_aucBytes + kGemStateOffset;
    // State bytes {1, 0} give kind 2 and index 1, {1, 5} give kind 1 and index 0, {0, 0} also give
    // kind 1, and {0, 5} give kind 0, which falls to index 2. A change of either byte can thus
    // move the item to another window.
    const int iKind = pucState[0] + (pucState[1] == 0 ? 1 : 0);
    return iKind == 1 ? 0 : iKind == 2 ? 1 : 2;
}

} // namespace

std::int32_t GameFrameWork::On_NC_ITEM_UPGRADE_ACK(std::int32_t iLength,
                                                   const std::uint8_t* pucPayload) {
    // iLength goes back unchanged on each path, also for a dropped payload or a missing window, so
    // the return value does not tell whether the result was used.
    if (MessageBodyHolds(__func__, iLength, pucPayload, 2)) {
        if (auto* pkUpgrade = GetView<IItemUpgradeView>(GameWinSlot::ItemUpgradeWin)) {
            pkUpgrade->OnResult(BodyU16(pucPayload));
        }
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ITEM_UPGRADE2_ACK(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    // The shared handler passes its own __func__ to the length check, so a short payload of this
    // message is checked under the name On_NC_ITEM_UPGRADE_ACK.
    return On_NC_ITEM_UPGRADE_ACK(iLength, pucPayload);
}

std::int32_t GameFrameWork::On_NC_ITEM_UPGRADE3_ACK(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    return On_NC_ITEM_UPGRADE_ACK(iLength, pucPayload);
}

namespace {
// Shared body of the two value answers, which differ in the refusal text alone. The caller hands
// in its own __func__ as pcOperation, because __func__ in here would name this helper instead of
// the message.
std::int32_t ItemValues(GameFrameWork& kGame, const char* pcOperation, std::int32_t iLength,
                        const std::uint8_t* pucPayload, std::uint32_t uiRefusedText) {
    if (!MessageBodyHolds(pcOperation, iLength, pucPayload, 10)) {
        return iLength;
    }
    // The code comes last in this layout, after two 32-bit words: 4 + 4 + 2 gives the 10 bytes
    // checked above. A code other than 3968 and 3971 changes nothing and shows nothing.
    const std::uint16_t usCode = BodyU16(pucPayload + 8);
    if (usCode == 3968) {
        // The same pair goes to the item table and to the storage. Both calls belong to the
        // success branch, so a refusal leaves the old values in both places.
        ItemTable::Instance().SetValues(BodyU32(pucPayload), BodyU32(pucPayload + 4));
        // The two words are the new stored money (low, high) that the storage window shows.
        ItemStorage::Instance().SetMoney(BodyU32(pucPayload), BodyU32(pucPayload + 4));
    } else if (usCode == 3971) {
        kGame.ShowSystemMessage(TextData::GetText(uiRefusedText));
    }
    return iLength;
}
} // namespace

std::int32_t GameFrameWork::On_NC_ITEM_VALUES29_ACK(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    return ItemValues(*this, __func__, iLength, pucPayload, 0xDD291C2D);
}

std::int32_t GameFrameWork::On_NC_ITEM_VALUES31_ACK(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    return ItemValues(*this, __func__, iLength, pucPayload, 0x2D1A2931);
}

std::int32_t GameFrameWork::On_NC_ITEM_EFFECT_CMD(std::int32_t iLength,
                                                  const std::uint8_t* pucPayload) {
    // Two fields of the 12 bytes are used: the actor's handle at offset 0 and the item id at
    // offset 10. Bytes 2 to 9 are skipped.
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 12)) {
        return iLength;
    }
    Char* pkActor = FindBattleActor(BodyU16(pucPayload));
    const ItemInfo kRow = GetItemInfo(BodyU16(pucPayload + 10));
    if (pkActor && kRow) {
        if (const auto& effect = GetItemServices().m_kPlayEffectAtActor) {
            // The temporary string supplies the terminating null that c_str() promises and lives
            // until the call returns, so the hook must copy the name if it wants to keep it.
            effect(std::string(kRow.GetIndexName()).c_str(), pkActor);
        }
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ITEM_MAKE_ACK(std::int32_t iLength,
                                                const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 2)) {
        return iLength;
    }
    const std::uint16_t usCode = BodyU16(pucPayload);
    IMakeKarisView* pkMake = GetView<IMakeKarisView>(GameWinSlot::MakeKarisWin);
    // Success resets the window, while a failure leaves its contents alone. ClearBusy is called in
    // both branches, since a failed attempt has to end the busy state too. The text is shown in
    // either case, even without the window.
    if (usCode == 5760) {
        if (pkMake) {
            pkMake->Reset();
            pkMake->ClearBusy();
        }
        ShowSystemMessage(TextData::GetText(0x2E988872));
    } else {
        ShowSystemMessage(GetErrorCodeText(usCode));
        if (pkMake) {
            pkMake->ClearBusy();
        }
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ITEM_HOUSEREPAIR_ACK(std::int32_t iLength,
                                                       const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 6)) {
        return iLength;
    }
    // The code follows a 32-bit value at offset 0, which is handed to the repair hook on success.
    const std::uint16_t usCode = BodyU16(pucPayload + 4);
    if (usCode == 6768) {
        const auto& repair = GetItemServices().m_kRepairMiniHouseObject;
        // The success text needs both the hook and a true result from it. With code 6768 and a
        // hook that returns false, no text appears at all.
        if (repair && repair(BodyU32(pucPayload))) {
            ShowSystemMessage(TextData2::GetText(0x2F2F8D8C));
        }
    } else {
        ShowSystemMessage(GetErrorCodeText(usCode));
    }
    // Runs after success and failure alike, so the repair window is reset whatever the answer was.
    // A payload that is too short returns earlier and leaves the window as it is.
    ResetRepairObjWin();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ITEM_DICE_CMD(std::int32_t iLength,
                                                const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 6)) {
        return iLength;
    }
    // The values are handed over before OpenSlot, so the window already has its roll when it
    // opens. OpenSlot is called even if no view was found here.
    if (auto* pkRoll = GetView<IRollingDiceView>(GameWinSlot::RollingDiceWin)) {
        pkRoll->Start(BodyU16(pucPayload), BodyU32(pucPayload + 2));
    }
    OpenSlot(GameWinSlot::RollingDiceWin);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ITEM_SOMEONEGOT_CMD(std::int32_t iLength,
                                                      const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 6)) {
        return iLength;
    }
    const Char* pkActor = FindBattleActor(BodyU16(pucPayload));
    // An actor that cannot be found ends the handler without a text, because both messages below
    // need its name.
    if (!pkActor) {
        return iLength;
    }
    const std::uint32_t uiValue = BodyU32(pucPayload + 2);
    const std::string kName(pkActor->GetName());
    // The value 0xFFFE selects the text that takes the name alone; any other value, say 500, goes
    // into the second text next to the name. The formatted strings are temporaries that live to
    // the end of this statement, so their c_str() pointers hold for the call but not beyond it.
    ShowSystemMessage(
        uiValue == 0xFFFE
            ? FormatChecked(TextData2::GetText(0x7F96DFC1), {kName.c_str()}).c_str()
            : FormatChecked(TextData2::GetText(0x77A68CBC), {kName.c_str(), uiValue}).c_str());
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ITEM_SOMEONEGOTITEM_CMD(std::int32_t iLength,
                                                          const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 28)) {
        return iLength;
    }
    const std::uint16_t usCode = BodyU16(pucPayload);
    // Layout of the 28 bytes: code at 0, a 20-byte name at 2, a 32-bit value at 22 and the item id
    // at 26. With any code but 8200 the remaining fields are ignored and the error text is shown.
    if (usCode != 8200) {
        ShowSystemMessage(GetErrorCodeText(usCode));
        return iLength;
    }
    const ItemInfo kRow = GetItemInfo(BodyU16(pucPayload + 26));
    if (!kRow) {
        return iLength;
    }
    // The name may fill its field without a terminating null, so strnlen stops at 20 bytes. Five
    // letters followed by a zero give length 5; twenty non-zero bytes give 20 and do not run on
    // into the value at offset 22.
    const std::string kName(reinterpret_cast<const char*>(pucPayload + 2),
                            strnlen(reinterpret_cast<const char*>(pucPayload + 2), 20));
    const std::string kItem(kRow.GetName());
    ShowSystemMessage(FormatChecked(TextData2::GetText(0xD5EDCDC3),
                                    {kName.c_str(), kItem.c_str(), BodyU32(pucPayload + 22)})
                          .c_str());
    return iLength;
}

// ---- gem enchanting --------------------------------------------------------------------------

namespace {

// The result codes of one gem command: one success code and an error range with both ends
// included. AnswerGemResult keeps one set for each of its three commands.
struct GemResult {
    std::uint16_t m_usSuccess;
    std::uint16_t m_usFirstError;
    std::uint16_t m_usLastError;
};

} // namespace

// Common answer to the three gem messages. It finds the item at the location, derives the window
// from the item's gem kind and the command, then either passes the item on or shows an error and
// clears the slot. The item may be null here, which yields index -1 and no window, while texts and
// sounds still follow.
std::int32_t GameFrameWork::AnswerGemResult(std::int32_t iLength, const std::uint8_t* pucPayload,
                                            std::int32_t iCommand) {
    static constexpr GemResult kSet{8320, 8321, 8328};
    static constexpr GemResult kRemove{8336, 8337, 8341};
    static constexpr GemResult kSocket{8352, 8353, 8357};
    if (!MessageBodyHolds("gem result", iLength, pucPayload, 4)) {
        return iLength;
    }
    // Command 65 picks the set codes and 67 the remove codes; whatever else comes in is treated as
    // the socket command, for which the handler below passes 69.
    const GemResult& kCodes = iCommand == 65 ? kSet : iCommand == 67 ? kRemove : kSocket;
    const std::uint16_t usCode = BodyU16(pucPayload);
    const std::uint16_t usLocation = BodyU16(pucPayload + 2);
    Item* pkItem = GemItemAt(usLocation);
    const int iIndex = GemWindowIndex(pkItem);
    GameWinSlot eFamily = iCommand == 67 ? GameWinSlot::EnchantGemDeleteWin : GameWinSlot::EnchantGemWin;
    // A socket result can belong to either window family, so the command alone does not settle it:
    // a remove window that is shown for this kind wins, otherwise the enchant window is taken. The
    // index test must come first, as -1 cannot be used as a window number.
    if (iCommand == 69 && iIndex >= 0) {
        RkWin* pkRemove = GetWin(GameWinSlot::EnchantGemDeleteWin, static_cast<std::size_t>(iIndex));
        eFamily = pkRemove && pkRemove->IsShown() ? GameWinSlot::EnchantGemDeleteWin
                                                  : GameWinSlot::EnchantGemWin;
    }
    // The gem window of the item's kind (a shown one only, for the success).
    const auto gemWindow = [&](bool bShownOnly) -> IEnchantGemView* {
        // The lambda captures by reference and reads eFamily when it is called, so it has to be
        // used after the family has been settled above.
        RkWin* pkWin = iIndex < 0 ? nullptr : GetWin(eFamily, static_cast<std::size_t>(iIndex));
        return pkWin && (!bShownOnly || pkWin->IsShown()) ? ViewOf<IEnchantGemView>(pkWin) : nullptr;
    };
    if (usCode == kCodes.m_usSuccess) {
        // On success a hidden window is left alone. The failure path below passes false instead,
        // so there a hidden window still gets its slot cleared.
        if (IEnchantGemView* pkGems = gemWindow(true)) {
            pkGems->SetTargetItem(usLocation, pkItem);
        }
        // The tip gets the item whether or not a gem window took it, and gets null when the
        // location holds no item.
        SetGemTipItem(pkItem);
        if (const auto& play = GetAppServices().m_kPlayStaticSound) {
            play(static_cast<int>(kGemSound), 0);
        }
        if (iCommand == 65) {
            ShowSystemMessage(TextData3::GetText(0x71A8C9F1));
        } else if (iCommand == 67) {
            ShowSystemMessage(TextData3::GetText(0x81B4C4D3));
        } else if (IInventoryView* pkInventory = GetInventoryView()) {
            // The socket command has no success text; it ends the item use in the inventory with
            // true. The failure path ends it with false.
            pkInventory->CancelItemUse(true);
        }
        return iLength;
    }
    // Both ends of the range count as errors of the command. For command 67, codes 8337 to 8341
    // have their own text, while 8342 gets the fallback.
    ShowSystemMessage(usCode >= kCodes.m_usFirstError && usCode <= kCodes.m_usLastError
                          ? GetErrorCodeText(usCode)
                          : TextData::GetText(kGemFallbackText));
    if (IEnchantGemView* pkGems = gemWindow(false)) {
        pkGems->ClearSlotOfLocation(usLocation);
    }
    // The pointer is declared in the if and tested together with the command, because set and
    // remove do not end an item use.
    if (IInventoryView* pkInventory = GetInventoryView(); pkInventory && iCommand == 69) {
        pkInventory->CancelItemUse(false);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ITEM_GEMSET_ACK(std::int32_t iLength,
                                                  const std::uint8_t* pucPayload) {
    return AnswerGemResult(iLength, pucPayload, 65);
}

std::int32_t GameFrameWork::On_NC_ITEM_GEMREMOVE_ACK(std::int32_t iLength,
                                                     const std::uint8_t* pucPayload) {
    return AnswerGemResult(iLength, pucPayload, 67);
}

std::int32_t GameFrameWork::On_NC_ITEM_GEMSOCKET_ACK(std::int32_t iLength,
                                                     const std::uint8_t* pucPayload) {
    return AnswerGemResult(iLength, pucPayload, 69);
}

std::int32_t GameFrameWork::On_NC_ITEM_GEMCHANGE_CMD(std::int32_t iLength,
                                                     const std::uint8_t* pucPayload) {
    // Layout of the 4 bytes: the location at 0, then the two new state bytes at 2 and 3.
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 4)) {
        return iLength;
    }
    const std::uint16_t usLocation = BodyU16(pucPayload);
    Item* pkItem = GemItemAt(usLocation);
    if (!pkItem) {
        return iLength;
    }
    // The new bytes are written into the item's own record before GemWindowIndex is called,
    // because the window depends on them. An item going from {1, 0} to {1, 5} changes from index 1
    // to index 0; asking for the index earlier would address the old window.
    std::uint8_t* pucState = pkItem->GetRecord().m_aucBytes + kGemStateOffset;
    pucState[0] = pucPayload[2];
    pucState[1] = pucPayload[3];
    const int iIndex = GemWindowIndex(pkItem);
    // The cast needs no -1 test here, since pkItem is known to be non-null and the index is
    // therefore 0, 1 or 2.
    if (RkWin* pkWin = GetWin(GameWinSlot::EnchantGemWin, static_cast<std::size_t>(iIndex));
        pkWin && pkWin->IsShown()) {
        if (IEnchantGemView* pkGems = ViewOf<IEnchantGemView>(pkWin)) {
            pkGems->SetTargetItem(usLocation, pkItem);
        }
    }
    SetGemTipItem(pkItem);
    return iLength;
}

// ---- the other feature results -----------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_ITEM_RESULT75_ACK(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 2)) {
        return iLength;
    }
    const std::uint16_t usCode = BodyU16(pucPayload);
    // The marker highlight and the sound belong to 12456 alone. The text below is shown for every
    // code, this one included.
    if (usCode == 12456) {
        if (IInventoryView* pkInventory = GetInventoryView()) {
            pkInventory->HighlightMarkers();
        }
        if (SoundMgr* pkSounds = SoundMgr::GetInstance()) {
            pkSounds->PlayInterfaceSound(kMarkerSound);
        }
    }
    ShowSystemMessage(GetErrorCodeText(usCode));
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ITEM_MOVERUPGRADE_ACK(std::int32_t iLength,
                                                        const std::uint8_t* pucPayload) {
    // Without the window the whole answer is dropped, the error text included.
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 5) || !GetWin(GameWinSlot::MoverUpgradeWin)) {
        return iLength;
    }
    const std::uint16_t usCode = BodyU16(pucPayload);
    if (usCode == 12840) {
        if (auto* pkUpgrade = GetView<IMoverUpgradeView>(GameWinSlot::MoverUpgradeWin)) {
            // The sub slot is emptied before the result is handed over. The arguments do not
            // follow payload order: byte 4 goes first, then bytes 2 and 3 as flags, where any
            // non-zero value counts as true.
            pkUpgrade->ClearSubSlot();
            pkUpgrade->OnResult(pucPayload[4], pucPayload[2] != 0, pucPayload[3] != 0);
        }
    } else {
        ShowSystemMessage(GetErrorCodeText(usCode));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ITEM_RANDOMOPTION_ACK(std::int32_t iLength,
                                                        const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 2)) {
        return iLength;
    }
    const std::uint16_t usCode = BodyU16(pucPayload);
    if (usCode == 12872) {
        if (auto* pkOption = GetView<IRandomOptionView>(GameWinSlot::RandomOptionWin)) {
            // The rest of the message after the code goes to the view with its length. The check
            // above guarantees at least 2 bytes, so the subtraction cannot wrap; a message of
            // exactly 2 gives a size of 0.
            pkOption->TakeRecord(pucPayload + 2, static_cast<std::size_t>(iLength) - 2);
        }
    } else if (usCode >= 12873 && usCode <= 12880) {
        // Codes 12873 to 12880 share this one text. Anything outside that range, such as 12881,
        // passes without a text.
        ShowSystemMessage(TextData3::GetText(0xE5E9C8C3));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ITEM_CHATCOLOR_ACK(std::int32_t iLength,
                                                     const std::uint8_t* pucPayload) {
    // The colour byte at offset 2 is part of the required length, so a refusal must carry 3 bytes
    // as well, although its third byte is not read.
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 3)) {
        return iLength;
    }
    const std::uint16_t usCode = BodyU16(pucPayload);
    if (usCode == 13824) {
        if (auto* pkSpin = GetView<IChatColorSpinView>(GameWinSlot::ChatColorSpinWin)) {
            pkSpin->TakeColour(pucPayload[2]);
        }
    } else if (usCode >= 13825 && usCode <= 13831) {
        // The raw code goes into the text, so 13825 reads "Error ChatColorSystem[ 13825 ]".
        ShowSystemMessage(FormatChecked("Error ChatColorSystem[ %d ]", {static_cast<int>(usCode)}).c_str());
        // No colour comes after a refusal: the spin ends so the window can be closed.
        if (auto* pkSpin = GetView<IChatColorSpinView>(GameWinSlot::ChatColorSpinWin)) {
            pkSpin->EndWithError();
        }
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ITEM_TERMEXTEND_ACK(std::int32_t iLength,
                                                      const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 2) || !GetWin(GameWinSlot::TermExtendWin)) {
        return iLength;
    }
    const std::uint16_t usCode = BodyU16(pucPayload);
    // Success has no text and just refreshes the window; every other code shows its error text.
    // Both need the window to exist, as tested above.
    if (usCode == 13848) {
        if (auto* pkTerm = GetView<ITermExtendView>(GameWinSlot::TermExtendWin)) {
            pkTerm->Refresh();
        }
    } else {
        ShowSystemMessage(GetErrorCodeText(usCode));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ITEM_RESULT90_ACK(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 2)) {
        return iLength;
    }
    // Three codes have a text. Any other code, a success code included, is passed over without a
    // sign.
    switch (BodyU16(pucPayload)) {
    case 13931:
        ShowSystemMessage(TextData3::GetText(0x46DDC2A9));
        break;
    case 13932:
        ShowSystemMessage(TextData::GetText(0x299F4B7B));
        break;
    case 13933:
        ShowSystemMessage(TextData::GetText(0x20611375));
        break;
    default:
        break;
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ITEM_SHOPITEMS_CMD(std::int32_t iLength,
                                                     const std::uint8_t* pucPayload) {
    // The item id at offset 4 has to be known, otherwise the whole list is dropped. The hook then
    // receives the payload from its first byte, this id included.
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 6) || !GetItemInfo(BodyU16(pucPayload + 4))) {
        return iLength;
    }
    if (const auto& fill = GetItemServices().m_kFillShopItemObjects) {
        fill(pucPayload, static_cast<std::size_t>(iLength));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ITEM_SHOPINFO_CMD(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    // No minimum length is checked here, because the size itself tells the two messages apart. A
    // negative length becomes 0 rather than a huge size_t.
    const std::size_t uiSize = iLength > 0 ? static_cast<std::size_t>(iLength) : 0;
    // A shown item shop takes precedence: the NPC window is tried only if the shop is missing or
    // hidden, so one message does not reach both.
    if (RkWin* pkShop = GetWin(GameWinSlot::ItemShopWin); pkShop && pkShop->IsShown()) {
        // 12/93 hands over the 2-byte key alone, 12/92 the key and an item record.
        if (IItemShopView* pkView = ViewOf<IItemShopView>(pkShop); pkView && pucPayload) {
            if (uiSize == 2) {
                pkView->RemoveRepurchaseEntry(BodyU16(pucPayload));
            } else {
                pkView->AddRepurchaseEntry(pucPayload, uiSize);
            }
        }
    } else if (RkWin* pkNpc = GetWin(GameWinSlot::NPCItemWin); pkNpc && pkNpc->IsShown()) {
        if (INpcItemView* pkView = ViewOf<INpcItemView>(pkNpc)) {
            pkView->TakeShopRecord(pucPayload, uiSize);
        }
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ITEM_SHOPINFO2_CMD(std::int32_t iLength,
                                                     const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 2)) {
        return iLength;
    }
    // The fixed 2 is what makes the shared handler take the removal branch. Passing iLength on
    // would turn a longer message into an added entry.
    On_NC_ITEM_SHOPINFO_CMD(2, pucPayload);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ITEM_CLASSCHANGE_ACK(std::int32_t iLength,
                                                       const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 2)) {
        return iLength;
    }
    // Code 13952 goes to the window and shows no text here. Three codes have fixed texts, and
    // every other one is printed as a number: 13953 gives "Error Class Change[ 13953 ]".
    switch (const std::uint16_t usCode = BodyU16(pucPayload)) {
    case 13952:
        if (IClassChangeView* pkChange = GetView<IClassChangeView>(GameWinSlot::ClassChangeWin)) {
            pkChange->OnResult(usCode);
        }
        break;
    case 13954:
        ShowSystemMessage(TextData3::GetText(0x54A4445F));
        break;
    case 13956:
        ShowSystemMessage(TextData3::GetText(0x079E4867));
        break;
    case 13957:
        ShowSystemMessage(TextData3::GetText(0x539A5864));
        break;
    default:
        ShowSystemMessage(FormatChecked("Error Class Change[ %d ]", {static_cast<int>(usCode)}).c_str());
        break;
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ITEM_CLASSCHANGE_CMD(std::int32_t iLength,
                                                       const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 9) || !GetWin(GameWinSlot::ClassChangeWin)) {
        return iLength;
    }
    if (IClassChangeView* pkChange = GetView<IClassChangeView>(GameWinSlot::ClassChangeWin)) {
        // One byte followed by two 32-bit values without padding makes the 9 bytes checked above:
        // offsets 0, 1 and 5. The view gets them before the window is opened.
        pkChange->TakeClassChange(pucPayload[0], BodyU32(pucPayload + 1), BodyU32(pucPayload + 5));
    }
    OpenSlot(GameWinSlot::ClassChangeWin);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ITEM_RANDOMOPTION_RESET_ACK(std::int32_t iLength,
                                                              const std::uint8_t* pucPayload) {
    // The && order matters: the code is read only after the length check has passed. Codes other
    // than 12872 leave the window as it is and show nothing.
    if (MessageBodyHolds(__func__, iLength, pucPayload, 2) && BodyU16(pucPayload) == 12872) {
        if (auto* pkOption = GetView<IRandomOptionView>(GameWinSlot::RandomOptionWin)) {
            pkOption->Reset();
        }
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ITEM_MAPWIN_ACK(std::int32_t iLength,
                                                  const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 3)) {
        return iLength;
    }
    const std::uint16_t usCode = BodyU16(pucPayload);
    if (usCode == 14152) {
        // The world map the minimap keeps closes; the minimap itself stays.
        if (IMiniMapView* pkMap = GetMiniMapView()) {
            pkMap->CloseWorldMap();
        }
    } else if (IMiniMapView* pkMap = GetMiniMapView(); pkMap && usCode != 0) {
        // Code 0 is left out on purpose by the condition above and does nothing. Any other code
        // but 14152 goes to the minimap with byte 2 of the payload.
        pkMap->OnWorldLinkResult(usCode, pucPayload[2]);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ITEM_MIX_ACK(std::int32_t iLength,
                                               const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 2) || !GetWin(GameWinSlot::ItemMixWin)) {
        return iLength;
    }
    const std::uint16_t usCode = BodyU16(pucPayload);
    // A failure shows its text and still goes on to the window, because OnResult has to learn of
    // both outcomes.
    if (usCode != 14272) {
        ShowSystemMessage(GetErrorCodeText(usCode));
    }
    if (auto* pkMix = GetView<IItemMixView>(GameWinSlot::ItemMixWin)) {
        pkMix->OnResult(usCode == 14272);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ITEM_RANDOMCOUNT_ACK(std::int32_t iLength,
                                                       const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 2)) {
        return iLength;
    }
    const std::uint16_t usCode = BodyU16(pucPayload);
    if (usCode != 12881) {
        ShowSystemMessage(GetErrorCodeText(usCode));
    }
    if (IInventoryView* pkInventory = GetInventoryView()) {
        // The outcome is stored before the item selection is cancelled, and both steps run after a
        // failure as well, so a refused request does not leave the selection open.
        pkInventory->SetOptionCountResult(usCode == 12881);
        pkInventory->CancelItemSelect();
    }
    return iLength;
}
