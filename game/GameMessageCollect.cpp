// Department 49: the card collection. The own collection window (index 0) and the viewed
// one (index 1) take cards, slot values and rewards; the first card window opens card
// items. Every body is checked against its layout and its counts before it is read.

#include "game/GameFrameWork.h"

#include "actors/MainChar.h"
#include "app/AppServices.h"
#include "data/ByteFields.h"
#include "data/CharName.h"
#include "data/CheckedFormat.h"
#include "data/ErrorCodeText.h"
#include "data/GameInfoTables.h"
#include "data/Item.h"
#include "data/ItemContainer.h"
#include "data/TextData.h"
#include "game/QuestWinViews.h"
#include "platform/Log.h"
#include "ui/MsgBox.h"
#include "ui/RkWin.h"

#include <ctime>
#include <string>
#include <utility>

namespace {

// Sends the card collection requests, takes their answers and runs the roll and preview of a card
// item. StartCollectCardRoll remembers a bag slot and its item, and OnCollectCardRollFinished
// sends the item use if the slot still holds that item; an open answer then puts the card into the
// first card window. Register, slot and reward answers change the own window, while the two view
// answers fill the viewed one. The answer handlers test the length before their first read and
// return iLength on every path, so a body that fails the test changes no window.
constexpr std::uint32_t kCollectDepartment = 49;
// Success values.
constexpr std::uint16_t kCollectViewDone = 11200;
constexpr std::uint16_t kCollectOpenDone = 11136;
constexpr std::uint16_t kCollectRegisterDone = 11152;
constexpr std::uint16_t kCollectSlotDone = 11168;
constexpr std::uint16_t kCollectRewardDone = 11176;
// The view answers: the result at 20, the count at 26, the entries from 28.
constexpr std::size_t kCollectViewResultAt = 20;
constexpr std::size_t kCollectViewCountAt = 26;
constexpr std::size_t kCollectViewEntriesAt = 28;
// Time u32 at 0, value u32 at 4, card id u16 at 8 and one byte at 10 make 4 + 4 + 2 + 1 = 11 bytes
// without padding, so entries are read by offset and not through a struct.
constexpr std::size_t kCollectCardEntrySize = 11;
// Slot u16 at 0, value u16 at 2.
constexpr std::size_t kCollectSlotEntrySize = 4;
// Slots 0-59 of a collection window; bag slots below 144.
constexpr std::uint16_t kCollectSlotCount = 60;
constexpr std::uint8_t kCollectBagSlots = 144;
// Stands for an empty slot in the messages: SendCollectSlotReq writes it in place of 0, and the
// slot answer picks the cleared text when it comes back.
constexpr std::uint16_t kCollectNoValue = 0xFFFF;
constexpr std::size_t kCollectCardWinCount = 4;
// Texts (TextData2).
constexpr std::uint32_t kCollectBusyText2 = 0xC2C6B60F;
constexpr std::uint32_t kCollectRegisteredText2 = 0x78E5D9D9;
constexpr std::uint32_t kCollectSlotClearedText2 = 0xB5E1DDDF;
constexpr std::uint32_t kCollectSlotSetText2 = 0x4C7F8F8C;
constexpr std::uint32_t kCollectRewardText2 = 0xACFBB5B0;
// Card rows: id, inx name; view rows: id, picture name, shown name.
constexpr std::size_t kCollectCardNameAt = 2;
// The shown name follows the id and the picture name: 2 + 32 = 34.
constexpr std::size_t kCollectCardViewNameAt = 34;
constexpr std::size_t kCollectNameSize = 32;

// Hands iLength back so that a handler can log and return in one statement.
std::int32_t CollectDropped(const char* pcOperation, std::int32_t iLength) {
    platform::Log(platform::LogLevel::Debug, "%s: %d bytes do not hold its layout, dropped",
                  pcOperation, iLength);
    return iLength;
}

// The sign is tested before the cast, because a negative length turned into size_t becomes a huge
// number and would pass any size.
bool CollectBodyHolds(std::int32_t iLength, std::size_t uiSize) {
    return iLength >= 0 && static_cast<std::size_t>(iLength) >= uiSize;
}

// The number of whole entries the body holds after `uiAt`, at most `uiCount`.
std::size_t CollectEntries(std::int32_t iLength, std::size_t uiAt, std::size_t uiSize,
                           std::size_t uiCount) {
    // The cast needs a length that is not negative; both callers have passed CollectSucceeded,
    // which turns negative ones away.
    const auto uiBody = static_cast<std::size_t>(iLength);
    // The comparison keeps the unsigned subtraction from wrapping. Example: a card list of 50
    // bytes has 50 - 28 = 22 bytes of entries, 22 / 11 = 2, so a sent count of 5 is cut to 2.
    // Leftover bytes smaller than an entry are ignored.
    const std::size_t uiHeld = uiBody > uiAt ? (uiBody - uiAt) / uiSize : 0;
    return std::min(uiCount, uiHeld);
}

void CollectShowResult(GameFrameWork& kGame, std::uint16_t usResult) {
    kGame.ShowSystemMessage(GetErrorCodeText(usResult));
}

// Whether the body holds its `uiSize` bytes and the result at `uiResultAt` is the success
// value; otherwise the body is dropped or the result's text is shown.
bool CollectSucceeded(GameFrameWork& kGame, std::int32_t iLength, const std::uint8_t* pucPayload,
                      std::size_t uiSize, std::size_t uiResultAt, std::uint16_t usDone,
                      const char* pcOperation) {
    // The length comes first because the result lies inside the checked bytes. Callers must pass a
    // size that covers it: the register answer gives 10 bytes with its result at 8.
    if (!CollectBodyHolds(iLength, uiSize)) {
        CollectDropped(pcOperation, iLength);
        return false;
    }
    const std::uint16_t usResult = GetU16(pucPayload + uiResultAt);
    // Each answer has one success value. Any other value is shown as an error text here, so the
    // handler that gets false has nothing left to tell the player.
    if (usResult != usDone) {
        CollectShowResult(kGame, usResult);
        return false;
    }
    return true;
}

// Links a bag item to its card: the items carry no card id here, so the item's index name is
// compared with the card rows' inx names. Without a match the row tests false, and callers must
// check that before reading it.
DataRow CollectCardByName(std::string_view kName) {
    return FirstTableRow<CollectCardTab>(
        [kName](const DataRow& kRow) { return kRow.Text(kCollectCardNameAt, kCollectNameSize) == kName; });
}

// The card's name as the player sees it (its view row), else its inx name.
std::string CollectCardName(std::uint16_t usCardId) {
    // Both lookups compare the id at the start of the row. An id found in neither table gives an
    // empty string, so the result can be formatted without a check.
    const DataRow kView = FirstTableRow<CollectCardViewTab>(
        [usCardId](const DataRow& kRow) { return kRow.U16(0) == usCardId; });
    if (kView) {
        return std::string(kView.Text(kCollectCardViewNameAt, kCollectNameSize));
    }
    const DataRow kCard = FirstTableRow<CollectCardTab>(
        [usCardId](const DataRow& kRow) { return kRow.U16(0) == usCardId; });
    return kCard ? std::string(kCard.Text(kCollectCardNameAt, kCollectNameSize)) : std::string();
}

} // namespace

// ---- requests ------------------------------------------------------------------------------

void GameFrameWork::SendCollectViewReq(const CharName& kName) {
    SendZoneMessage(kCollectDepartment, 1, kName.data(), static_cast<std::uint32_t>(kName.size()));
}

bool GameFrameWork::SendCollectRegisterReq(std::uint8_t ucBagSlot) {
    // A busy first card window blocks registering, and the player is told so; false means that
    // nothing was sent. If that window has no view, there is nothing to wait for and the request
    // goes out.
    if (ICollectCardView* pkCard = GetView<ICollectCardView>(GameWinSlot::CollectCardWin, 0);
        pkCard && pkCard->IsBusy()) {
        ShowSystemMessage(TextData2::GetText(kCollectBusyText2));
        return false;
    }
    SendZoneMessage(kCollectDepartment, 8, &ucBagSlot, 1);
    return true;
}

// Sends the wish and leaves the window as it is. The slot changes when On_NC_COLLECT_SLOT_ACK
// returns with the slot and value.
void GameFrameWork::SendCollectSlotReq(std::uint16_t usSlot, std::uint16_t usValue) {
    std::uint8_t aucBody[4];
    PutU16(aucBody, usSlot);
    // A value of 0 clears the slot: the server reads that as 0xFFFF.
    PutU16(aucBody + 2, usValue == 0 ? kCollectNoValue : usValue);
    SendZoneMessage(kCollectDepartment, 12, aucBody, sizeof(aucBody));
}

// The reward is not marked here; On_NC_COLLECT_REWARD_ACK marks it by the key in the answer.
void GameFrameWork::SendCollectRewardReq(std::uint16_t usRewardKey, std::uint16_t usItemId) {
    std::uint8_t aucBody[4];
    PutU16(aucBody, usRewardKey);
    PutU16(aucBody + 2, usItemId);
    SendZoneMessage(kCollectDepartment, 16, aucBody, sizeof(aucBody));
}

// ---- answers -------------------------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_COLLECT_VIEW_LIST_ACK(std::int32_t iLength,
                                                        const std::uint8_t* pucPayload) {
    // Success needs the 28 header bytes and no entry, so a list with a count of 0 is valid and
    // leaves the viewed window without cards.
    if (!CollectSucceeded(*this, iLength, pucPayload, kCollectViewEntriesAt, kCollectViewResultAt,
                          kCollectViewDone, __func__)) {
        return iLength;
    }
    RkWin* pkViewed = GetWin(GameWinSlot::CollectWin, 1);
    ICollectView* pkView = ViewOf<ICollectView>(pkViewed);
    if (pkView) {
        // Done after the result check, so a refused view keeps the cards shown before, and ahead
        // of the loop, so the cards of the last view do not mix with the new ones.
        pkView->ClearCards();
    }
    const std::size_t uiCount = CollectEntries(iLength, kCollectViewEntriesAt, kCollectCardEntrySize,
                                               GetU16(pucPayload + kCollectViewCountAt));
    for (std::size_t i = 0; i < uiCount; ++i) {
        const std::uint8_t* pucEntry = pucPayload + kCollectViewEntriesAt + i * kCollectCardEntrySize;
        GameCollectCard kCard;
        kCard.m_uiTime = GetU32(pucEntry);
        kCard.m_uiValue = GetU32(pucEntry + 4);
        kCard.m_usCardId = GetU16(pucEntry + 8);
        kCard.m_ucCardByte = pucEntry[10];
        if (pkView) {
            pkView->AddCard(kCard);
        }
    }
    if (pkView) {
        // Called once when the last entry is in, not for each card.
        pkView->Refresh();
    }
    ShowCollectWin2(true);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_COLLECT_VIEW_SLOT_ACK(std::int32_t iLength,
                                                        const std::uint8_t* pucPayload) {
    // Shares header and success value with the card list, but the entries are 4 bytes long.
    // Nothing is cleared first, so a slot that the body does not name is not touched here.
    if (!CollectSucceeded(*this, iLength, pucPayload, kCollectViewEntriesAt, kCollectViewResultAt,
                          kCollectViewDone, __func__)) {
        return iLength;
    }
    RkWin* pkViewed = GetWin(GameWinSlot::CollectWin, 1);
    ICollectView* pkView = ViewOf<ICollectView>(pkViewed);
    const std::size_t uiCount = CollectEntries(iLength, kCollectViewEntriesAt, kCollectSlotEntrySize,
                                               GetU16(pucPayload + kCollectViewCountAt));
    for (std::size_t i = 0; i < uiCount; ++i) {
        const std::uint8_t* pucEntry = pucPayload + kCollectViewEntriesAt + i * kCollectSlotEntrySize;
        const std::uint16_t usSlot = GetU16(pucEntry);
        // A slot outside 0-59 costs its own entry and not the whole body: of the slots 3, 60 and 7
        // the window still gets 3 and 7.
        if (usSlot >= kCollectSlotCount) {
            continue;
        }
        if (pkView) {
            pkView->SetSlot(usSlot, GetU16(pucEntry + 2));
        }
    }
    ShowCollectWin2(true);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_COLLECT_OPEN_ACK(std::int32_t iLength,
                                                   const std::uint8_t* pucPayload) {
    // Result u16 at 0 and bag slot at 2 make 3 bytes. The check is written out instead of using
    // CollectSucceeded because a refusal must also reset and hide the card windows.
    if (!CollectBodyHolds(iLength, 3)) {
        return CollectDropped(__func__, iLength);
    }
    const std::uint16_t usResult = GetU16(pucPayload);
    ICollectCardView* pkFirst = GetView<ICollectCardView>(GameWinSlot::CollectCardWin, 0);
    if (usResult != kCollectOpenDone) {
        if (pkFirst) {
            // The card windows may still be showing the roll that led to this answer, so a refusal
            // resets the first view and hides all four windows before its text is shown.
            pkFirst->Reset();
        }
        for (std::size_t i = 0; i < kCollectCardWinCount; ++i) {
            if (RkWin* pkWin = GetWin(GameWinSlot::CollectCardWin, i)) {
                pkWin->Show(false);
            }
        }
        CollectShowResult(*this, usResult);
        return iLength;
    }
    const std::uint8_t ucSlot = pucPayload[2];
    // The byte can hold up to 255 while bag slots end at 143. A slot out of range and an empty
    // slot both end as null, and the card windows then stay as they are.
    const Item* pkItem = ucSlot < kCollectBagSlots ? ItemContainer::Instance().GetBagItem(ucSlot) : nullptr;
    if (!pkItem) {
        return iLength;
    }
    // The opened card names its card by its item name and carries its stars and serial.
    GameCardView kCard;
    // An item that no card row names keeps the default card id of GameCardView; its stars and
    // serial are still filled in below.
    if (const DataRow kRow = CollectCardByName(pkItem->GetInfo().GetIndexName())) {
        kCard.m_uiCardId = kRow.U16(0);
    }
    kCard.m_uiStars = pkItem->GetCardGrade();
    kCard.m_uiSerial = pkItem->GetCardSerial();
    if (pkFirst) {
        pkFirst->OpenCardView(kCard);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_COLLECT_REGISTERED_ACK(std::int32_t iLength,
                                                         const std::uint8_t* pucPayload) {
    // Card id at 1, card byte at 3, value at 4 and result at 8 make 10 bytes; the byte at 0 is not
    // read.
    if (!CollectSucceeded(*this, iLength, pucPayload, 10, 8, kCollectRegisterDone, __func__)) {
        return iLength;
    }
    GameCollectCard kCard;
    kCard.m_usCardId = GetU16(pucPayload + 1);
    kCard.m_ucCardByte = pucPayload[3];
    kCard.m_uiValue = GetU32(pucPayload + 4);
    if (ICollectView* pkOwn = GetView<ICollectView>(GameWinSlot::CollectWin, 0)) {
        // Must be asked before AddCard: afterwards the window holds the new copy, and the first
        // copy could no longer be told from a later one.
        const bool bWasEmpty = pkOwn->HoldsEmptyCard(kCard.m_usCardId);
        // The server's clock now: its time at login went on with the game's own.
        kCard.m_uiTime = static_cast<std::uint32_t>(std::time(nullptr));
        pkOwn->AddCard(kCard);
        pkOwn->ShowCardPage(kCard.m_usCardId);
        if (bWasEmpty) {
            // The rewards that fall due with the first copy of a card, and its title.
            pkOwn->ShowCollectNotices(kCard.m_usCardId);
        }
    }
    // Stands outside the window test, so the player is told about the card even when the own
    // window has no view.
    const std::string kName = CollectCardName(kCard.m_usCardId);
    ShowSystemMessage(
        FormatChecked(TextData2::GetText(kCollectRegisteredText2), {FormatArg(kName.c_str())}).c_str());
    return iLength;
}

std::int32_t GameFrameWork::On_NC_COLLECT_SLOT_ACK(std::int32_t iLength,
                                                   const std::uint8_t* pucPayload) {
    // Slot at 0, value at 2, result at 4.
    if (!CollectSucceeded(*this, iLength, pucPayload, 6, 4, kCollectSlotDone, __func__)) {
        return iLength;
    }
    const std::uint16_t usSlot = GetU16(pucPayload);
    const std::uint16_t usValue = GetU16(pucPayload + 2);
    ShowSystemMessage(TextData2::GetText(usValue == kCollectNoValue ? kCollectSlotClearedText2
                                                                    : kCollectSlotSetText2));
    // The text above is shown for any successful answer, but a slot of 60 or more is not passed
    // on. The value goes to the view unchanged, 0xFFFF for a cleared slot included.
    if (ICollectView* pkOwn = GetView<ICollectView>(GameWinSlot::CollectWin, 0);
        pkOwn && usSlot < kCollectSlotCount) {
        pkOwn->SetSlot(usSlot, usValue);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_COLLECT_REWARD_ACK(std::int32_t iLength,
                                                     const std::uint8_t* pucPayload) {
    // Reward key at 0, result at 2.
    if (!CollectSucceeded(*this, iLength, pucPayload, 4, 2, kCollectRewardDone, __func__)) {
        return iLength;
    }
    if (ICollectView* pkOwn = GetView<ICollectView>(GameWinSlot::CollectWin, 0)) {
        pkOwn->MarkReward(GetU16(pucPayload));
    }
    ShowSystemMessage(TextData2::GetText(kCollectRewardText2));
    return iLength;
}

// ---- the card windows' roll and preview ------------------------------------------------------

namespace {

constexpr std::uint32_t kCollectModeRefusedText2 = 0x5BAE6CCC;
// The register questions: not registered; registered with more, as many, fewer stars.
constexpr std::uint32_t kCollectAskNewText2 = 0xC644301E;
// More, as many and fewer speak of the stars already registered, measured against those of the
// item in the bag.
constexpr std::uint32_t kCollectAskMoreText2 = 0x004B7C71;
constexpr std::uint32_t kCollectAskSameText2 = 0x00516870;
constexpr std::uint32_t kCollectAskFewerText2 = 0x182F3381;
// The two kinds of message the register question sends back to this object; both carry the bag
// slot.
constexpr std::int32_t kCollectRegisterMessage = 262;
constexpr std::int32_t kCollectCancelMessage = 263;
constexpr std::int32_t kCollectQuestionStyle = 2;
// The interface sound of the roll ("interface\Collect_CardOpen.wav").
constexpr int kCollectRollSound = 48;

} // namespace

// Shows the roll for a card item before the item is used. The refusals all come before the first
// change to a window or member, so false means that nothing was started.
bool GameFrameWork::StartCollectCardRoll(std::int32_t iSlot) {
    if (g_pkMainChar && g_pkMainChar->IsInMode45()) {
        ShowSystemMessage(TextData2::GetText(kCollectModeRefusedText2));
        return false;
    }
    if (AreCardWinsBusy()) {
        return false;
    }
    // The signed slot is checked before the cast, so -1 and 144 give null like an empty slot.
    const Item* pkItem = iSlot >= 0 && iSlot < kCollectBagSlots
                             ? ItemContainer::Instance().GetBagItem(static_cast<std::uint32_t>(iSlot))
                             : nullptr;
    if (!pkItem) {
        return false;
    }
    ShowCollectCard(false);
    // The rolled card is not known yet, so the window opens with the first card of the table, or
    // id 1 if the table has no row, and with 0 stars and serial 0.
    const DataRow kFirst = FirstTableRow<CollectCardTab>([](const DataRow&) { return true; });
    ShowCollectCard(true, kFirst ? kFirst.U16(0) : 1, 0, 0, false);
    if (ICollectCardView* pkFirst = GetView<ICollectCardView>(GameWinSlot::CollectCardWin, 0)) {
        pkFirst->StartCardRoll();
    }
    if (const auto& kPlay = GetAppServices().m_kPlayStaticSound) {
        kPlay(kCollectRollSound, 0);
    }
    // Slot, pointer and item id are kept together so that OnCollectCardRollFinished can tell
    // whether the bag changed while the roll ran.
    m_iCardRollSlot = iSlot;
    m_pvCardRollItem = pkItem;
    m_usCardRollItemId = pkItem->GetItemId();
    return true;
}

void GameFrameWork::OnCollectCardRollFinished() {
    // Reads the slot and sets it to -1 in one step, so a second call for the same roll finds no
    // slot and cannot use the item twice.
    const std::int32_t iSlot = std::exchange(m_iCardRollSlot, -1);
    const Item* pkItem = iSlot >= 0 ? ItemContainer::Instance().GetBagItem(static_cast<std::uint32_t>(iSlot)) : nullptr;
    // The kept pointer is compared and not followed, since its item may be gone by now. The id
    // catches a different item that was placed at the same address.
    if (pkItem && pkItem == m_pvCardRollItem && pkItem->GetItemId() == m_usCardRollItemId) {
        // The cast to a byte keeps the value, as StartCollectCardRoll stores slots 0 to 143.
        SendItemUseReq(static_cast<std::uint8_t>(iSlot));
    } else {
        // No request goes out here, so no open answer would come to end the roll; the windows are
        // reset and closed at once.
        if (ICollectCardView* pkFirst = GetView<ICollectCardView>(GameWinSlot::CollectCardWin, 0)) {
            pkFirst->Reset();
        }
        for (std::size_t i = 0; i < kCollectCardWinCount; ++i) {
            CloseSlot(GameWinSlot::CollectCardWin, i);
        }
    }
    m_pvCardRollItem = nullptr;
}

// Shows a card item without using it and asks whether to register it. A busy card window or an
// empty slot ends the call without a message.
void GameFrameWork::PreviewCollectCardItem(std::int32_t iSlot) {
    if (AreCardWinsBusy()) {
        return;
    }
    const Item* pkItem = iSlot >= 0 && iSlot < kCollectBagSlots
                             ? ItemContainer::Instance().GetBagItem(static_cast<std::uint32_t>(iSlot))
                             : nullptr;
    if (!pkItem) {
        return;
    }
    // Stays 0 for an item that no card row names; the preview opens all the same.
    std::uint32_t uiCardId = 0;
    if (const DataRow kRow = CollectCardByName(pkItem->GetInfo().GetIndexName())) {
        uiCardId = kRow.U16(0);
    }
    const std::uint32_t uiStars = pkItem->GetCardGrade();
    for (std::size_t i = 0; i < kCollectCardWinCount; ++i) {
        CloseSlot(GameWinSlot::CollectCardWin, i);
    }
    ShowCollectCard(true, uiCardId, uiStars, pkItem->GetCardSerial(), false);
    // Kept when the own window has no view or the card is not registered in it.
    std::uint32_t uiQuestion = kCollectAskNewText2;
    if (const ICollectView* pkView = GetView<ICollectView>(GameWinSlot::CollectWin, 0)) {
        std::uint32_t uiOwnStars = 0;
        // True means registered, with the stars written to uiOwnStars. For an item of 2 stars, 3
        // registered stars choose the More text, 2 the Same text and 1 the Fewer text.
        if (pkView->FindRegisteredStars(static_cast<std::uint16_t>(uiCardId), uiOwnStars)) {
            uiQuestion = uiOwnStars > uiStars    ? kCollectAskMoreText2
                         : uiOwnStars == uiStars ? kCollectAskSameText2
                                                 : kCollectAskFewerText2;
        }
    }
    // The text is passed as an argument of "%s", so a percent sign in it is not read as a format.
    MsgBox* pkBox = ShowMsgBox(kCollectQuestionStyle, "%s", {TextData2::GetText(uiQuestion)});
    if (!pkBox) {
        return;
    }
    // The slot travels in the messages themselves, so the answer knows its item without a member
    // that a later preview could overwrite.
    const MsgBoxMessage kRegister{kCollectRegisterMessage, iSlot, 0};
    const MsgBoxMessage kCancel{kCollectCancelMessage, iSlot, 0};
    pkBox->SetTargets(this, &kRegister, &kCancel);
    // Puts the box right below the first card window and keeps its x: a window at y 100 with a
    // height of 200 gives the box y 300.
    if (RkWin* pkFirst = GetWin(GameWinSlot::CollectCardWin, 0)) {
        pkBox->SetPos(pkBox->GetX(), pkFirst->GetY() + pkFirst->GetHeight());
    }
}
