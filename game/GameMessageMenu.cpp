// Departments 15 (NC_MENU) and 17 (NC_QUEST): the NPC menus the zone server opens (the
// server menu, shops, the storage) and the quest state it reports (script actions,
// progress events, mob kills, flags and result codes). Payloads shorter than their layout
// are dropped and logged.

#include "actors/Char.h"
#include "data/CQuest.h"
#include "data/CheckedFormat.h"
#include "data/ErrorCodeText.h"
#include "data/ItemInfoTab.h"
#include "data/ItemStorage.h"
#include "data/QuestInfoTable.h"
#include "data/TextData.h"
#include "effects/SoundMgr.h"
#include "game/GameMessageBody.h"
#include "game/GameFrameWork.h"
#include "game/ItemServices.h"
#include "game/ItemWinViews.h"
#include "game/QuestWinViews.h"
#include "game/SystemWinViews.h"
#include "login/ZoneCharMessages.h"
#include "platform/Log.h"

#include <algorithm>
#include <string>

namespace {

// The answer count sits at offset 141, so the fixed part of the menu fills bytes 0 to 140 and a
// body must hold 142 bytes before the count may be read.
constexpr std::size_t kServerMenuSize = 141;
constexpr std::size_t kServerMenuCount = 141;
constexpr std::uint32_t kQuestStartSound = 7;
constexpr std::uint32_t kQuestFinishSound = 8;
// These three are matched exactly by the quest handlers below. Any other code takes the handler's
// other branch or is ignored.
constexpr std::uint16_t kQuestGivenUp = 2881;
constexpr std::uint16_t kQuestWinClose = 2896;
constexpr std::uint16_t kResult32Text = 12482;


// Does nothing while no sound manager exists, so handlers can call it without a check of their
// own.
void MenuSound(std::uint32_t uiIndex) {
    if (SoundMgr* pkSounds = SoundMgr::GetInstance()) {
        pkSounds->PlayInterfaceSound(uiIndex);
    }
}

// The shop list kinds the shop windows fill (FillNpcShopLists, FillNpcSellLists,
// FillSkillShopLists, the NPC item window's general list).
enum ShopListKind : std::int32_t { SHOP_ITEMS = 0, SHOP_SELL = 1, SHOP_SKILLS = 2, SHOP_GENERAL = 3 };

// The 3-byte entries a shop table holds (at most its count, at most what the body holds).
std::size_t ShopEntries(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // The length must be at least 4: the subtraction is unsigned, so a shorter one would wrap to a
    // huge count and the limit would no longer protect the read. The handlers check this before
    // they call FillShop. With a length of 17 and a stated count of 10, (17 - 4) / 3 gives 4, so 4
    // entries are passed on and the odd last byte is left out.
    const std::size_t uiHeld = (static_cast<std::size_t>(iLength) - 4) / 3;
    return std::min<std::size_t>(BodyU16(pucPayload), uiHeld);
}

// Hands the entries to the registered fill service as a pointer into the message, just past the
// 4-byte header, with the count already limited to the body. Without a registered service the
// lists stay as they were, yet the calling handler still opens its window.
void FillShop(std::int32_t iKind, std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (const auto& fill = GetItemServices().m_kFillShopLists) {
        fill(iKind, pucPayload + 4, ShopEntries(iLength, pucPayload));
    }
}

// The quest text of a refused script action (17/1 action 0); 0 for a result without one.
std::uint32_t RefusalText(std::uint16_t usResult) {
    // Indexed by result minus 3072, so the order is fixed and the 16 entries must match the range
    // tested below. Result 3074 lands on index 2, whose 0 means that no message is shown.
    static constexpr std::uint32_t kTexts[] = {
        0xB8F4EE4C, 0x6C7C4F96, 0,          0x62E697FE, 0xCCDCD245, 0x052F0753,
        0xC7D4DC47, 0xB1E7A9FE, 0x10783C95, 0xB7F09B4F, 0x171EF247, 0x102BF143,
        0xB6E1B20C, 0xB4EBA14A, 0xD2DA9C55, 0x13832E9A};
    return usResult >= 3072 && usResult <= 3087 ? kTexts[usResult - 3072] : 0;
}

// Gives an empty name when the quest manager or its table is not there yet, so message texts can
// still be formatted.
std::string QuestName(std::uint16_t usQuest) {
    const CQuest* pkQuest = ZoneCharMessages::GetQuestManager();
    const QuestInfoTable* pkTable = pkQuest ? pkQuest->GetQuestInfoTable() : nullptr;
    return pkTable ? std::string(pkTable->GetQuestName(usQuest)) : std::string();
}

} // namespace

// ---- department 15 ---------------------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_MENU_SERVERMENU_CMD(std::int32_t iLength,
                                                      const std::uint8_t* pucPayload) {
    // A body that is too short still returns the full length, as in the other handlers here: the
    // return value does not tell whether the message was used.
    if (!MessageBodyHolds(__func__, iLength, pucPayload, kServerMenuSize + 1)) {
        return iLength;
    }
    // Answers beyond three count as three; answers the body does not hold are dropped.
    std::int64_t iAnswers = std::min<std::int64_t>(pucPayload[kServerMenuCount], 3);
    // Entry n is the body length needed for n answers: 142 bytes up to and including the count,
    // then 33 for each answer. A body of 200 bytes that states 5 answers is first cut to 3, then
    // to 2 (200 < 241), then to 1 (200 < 208), and stays there since 200 >= 175.
    static constexpr std::size_t kAnswerEnds[] = {142, 175, 208, 241};
    while (iAnswers > 0 && static_cast<std::size_t>(iLength) < kAnswerEnds[iAnswers]) {
        --iAnswers;
    }
    // The window keeps the menu's NPC and range and cancels it when the player walks away.
    if (auto* pkMenu = GetView<IServerMenuView>(GameWinSlot::ServerMenuWin)) {
        // Filled before the slot is opened, so the window comes up with the new menu. The view
        // gets the whole body along with the reduced answer count, and must go by that count.
        pkMenu->FillServerMenu(static_cast<std::int32_t>(iAnswers), pucPayload, static_cast<std::size_t>(iLength));
    }
    OpenSlot(GameWinSlot::ServerMenuWin);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MENU_OPENSHOP_CMD(std::int32_t iLength, const std::uint8_t*) {
    // The lists of the last shop table are shown again.
    OpenItemShopPage();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MENU_OPENSKILLSHOP_CMD(std::int32_t iLength, const std::uint8_t*) {
    // No list comes with this message, so the skill window opens on whatever was last filled in.
    OpenNPCSkillWin();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MENU_OPENSOULSHOP_CMD(std::int32_t iLength,
                                                        const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 24)) {
        return iLength;
    }
    // The prices are handed over before the window opens. The 24 bytes checked above are all that
    // the service may read, since it is not given the length.
    if (const auto& prices = GetItemServices().m_kSetSoulShopPrices) {
        prices(pucPayload);
    }
    OpenNPCSoulWin();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MENU_STORAGE_CMD(std::int32_t iLength,
                                                   const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 12)) {
        return iLength;
    }
    // Stored before the list is applied, so the kind changes even when ApplyStorageList refuses
    // the list and no window opens.
    m_ucStorageKind = pucPayload[10];
    if (ItemStorage::Instance().ApplyStorageList(pucPayload, static_cast<std::size_t>(iLength))) {
        OpenStorageWin(pucPayload[9]);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MENU_SHOPOPENTABLE_CMD(std::int32_t iLength,
                                                         const std::uint8_t* pucPayload) {
    // The lists are filled first and the page opened second. A body without the 4-byte header does
    // neither and leaves the earlier lists in place.
    if (MessageBodyHolds(__func__, iLength, pucPayload, 4)) {
        FillShop(SHOP_ITEMS, iLength, pucPayload);
        OpenItemShopPage();
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MENU_SHOPOPENSKILL_CMD(std::int32_t iLength,
                                                         const std::uint8_t* pucPayload) {
    if (MessageBodyHolds(__func__, iLength, pucPayload, 4)) {
        FillShop(SHOP_SKILLS, iLength, pucPayload);
        OpenNPCSkillWin();
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MENU_SHOPOPENITEM_CMD(std::int32_t iLength,
                                                        const std::uint8_t* pucPayload) {
    // Seven bytes are the 4-byte header plus one full 3-byte entry, because the first item decides
    // which kind of list this is.
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 7)) {
        return iLength;
    }
    // The first entry starts at offset 4 and its item id follows one byte later, at 5. An id
    // without item info ends the handler before anything is filled or opened.
    const ItemInfo kFirst = GetItemInfo(BodyU16(pucPayload + 5));
    if (!kFirst) {
        return iLength;
    }
    const std::uint32_t uiClass = kFirst.GetItemClass();
    // One item stands for the whole table: if the first is of class 34 or 16, all entries go to
    // the sell lists, otherwise to the general list. The window opened next gets the 16-bit value
    // at offset 2 of the header.
    FillShop(uiClass == 34 || uiClass == 16 ? SHOP_SELL : SHOP_GENERAL, iLength, pucPayload);
    OpenNPCItemWin(BodyU16(pucPayload + 2));
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MENU_RANDOMOPTION_CMD(std::int32_t iLength, const std::uint8_t*) {
    OpenSlot(GameWinSlot::RandomOptionWin);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MENU_SERVERMENU_CLOSE_CMD(std::int32_t iLength,
                                                            const std::uint8_t*) {
    CloseSlot(GameWinSlot::ServerMenuWin);
    return iLength;
}

// ---- department 17 ---------------------------------------------------------------------------

void GameFrameWork::NoteQuestChanged() {
    // Both marks are only set here and acted on later, so calling this several times for one
    // message costs nothing extra.
    m_bQuestChanged = true;
    // The NPCs choose their quest markers again at their next step.
    Char::SetQuestMarksStale(true);
}

std::int32_t GameFrameWork::On_NC_QUEST_SCRIPT_CMD(std::int32_t iLength,
                                                   const std::uint8_t* pucPayload) {
    // Six bytes cover only the quest id (0) and the action (2). What follows depends on the
    // action, so each case checks the length again for the fields it reads.
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 6)) {
        return iLength;
    }
    const std::uint16_t usQuest = BodyU16(pucPayload);
    const std::uint32_t uiAction = BodyU32(pucPayload + 2);
    CQuest* pkQuest = ZoneCharMessages::GetQuestManager();
    // The record id takes bytes 7 and 8, hence the 9. It is a field apart from the quest id at
    // offset 0: the quest list is changed by the record id, while the tracker and the refusal text
    // use the quest id. When it is missing it reads as 0, and bRecord keeps that 0 from reaching
    // the quest list.
    const bool bRecord = iLength >= 9;
    const std::uint16_t usRecord = bRecord ? BodyU16(pucPayload + 7) : 0;
    const auto& tracker = GetItemServices().m_kTrackQuest;
    const auto rescan = [this] {
        UpdateFinishableQuests();
    };
    switch (uiAction) {
    case 0: {
        // A body too short for the result at 15 counts as result 0, which has no text: the dialog
        // is then closed without a message.
        const std::uint16_t usResult = iLength >= 17 ? BodyU16(pucPayload + 15) : 0;
        if (const std::uint32_t uiText = RefusalText(usResult)) {
            std::string kText = TextData::GetText(uiText);
            // This text takes the number 40 as well as a name. The number is put in by a pass of
            // its own, before the name pass that all the refusal texts share.
            if (usResult == 3087) {
                kText = FormatChecked(kText, {40});
            }
            ShowSystemMessage(FormatChecked(kText, {QuestName(usQuest).c_str()}).c_str());
        }
        CloseSlot(GameWinSlot::NpcDialogWin);
        break;
    }
    case 1:
        CloseSlot(GameWinSlot::NpcDialogWin);
        break;
    case 2: {
        // The page needs the dialog id at 7, the kind at 11 and the 16-bit value at 15, so it ends
        // at byte 17. A shorter body leaves the dialog window as it is.
        if (iLength < 17) {
            break;
        }
        const std::uint32_t uiKind = BodyU32(pucPayload + 11);
        const std::uint32_t uiDialog = BodyU32(pucPayload + 7);
        // The page's value byte is the command's low byte (2 for the page without a face too).
        const auto ucValue = static_cast<std::uint8_t>(uiAction);
        INpcDialogView* pkDialog = GetView<INpcDialogView>(GameWinSlot::NpcDialogWin);
        // Kind 0 is a page with a face and also passes on the value at 15 and whether byte 6 is
        // zero; kind 1 is a page without one. Any other kind leaves before OpenSlot, so an unknown
        // page never brings up the window with old content.
        if (uiKind == 0) {
            if (pkDialog) {
                pkDialog->OpenQuestDialog(BodyU16(pucPayload + 15), uiDialog, usQuest, ucValue, pucPayload[6] == 0);
            }
        } else if (uiKind == 1) {
            if (pkDialog) {
                pkDialog->OpenQuestDialogNoFace(uiDialog, usQuest, ucValue);
            }
        } else {
            break;
        }
        OpenSlot(GameWinSlot::NpcDialogWin);
        break;
    }
    case 5:
        if (pkQuest && bRecord) {
            pkQuest->RemoveQuestRecord(usRecord);
        }
        // The change is noted even if the record was missing or there is no quest manager, here
        // and in the other actions that change the list.
        NoteQuestChanged();
        break;
    case 6:
        if (pkQuest && bRecord) {
            // The list is changed first, so that the tracker and the inventory refresh below
            // already work with the started quest.
            pkQuest->StartQuest(usRecord);
        }
        NoteQuestChanged();
        if (tracker) {
            tracker(usQuest, true);
        }
        if (IInventoryView* pkInventory = GetInventoryView()) {
            pkInventory->Refresh(0);
        }
        MenuSound(kQuestStartSound);
        break;
    case 7:
        if (pkQuest && bRecord) {
            pkQuest->GiveUpQuest(usRecord);
        }
        NoteQuestChanged();
        // Runs after the give-up, so the check for finishable quests sees the list without this
        // quest as a running one. Action 10 keeps the same order.
        rescan();
        break;
    case 8:
        // This action needs one byte more than the others: the new step value at offset 9, right
        // behind the record id.
        if (pkQuest && iLength >= 10) {
            pkQuest->SetStepValue(usRecord, pucPayload[9]);
        }
        NoteQuestChanged();
        break;
    case 9:
        if (pkQuest && bRecord) {
            pkQuest->MarkQuestStatus7(usRecord);
        }
        NoteQuestChanged();
        break;
    case 10:
        if (pkQuest && bRecord) {
            pkQuest->FinishQuest(usRecord);
        }
        NoteQuestChanged();
        if (tracker) {
            tracker(usQuest, false);
        }
        MenuSound(kQuestFinishSound);
        rescan();
        break;
    case 12:
        if (pkQuest && bRecord) {
            pkQuest->MarkQuestStatus1(usRecord);
        }
        NoteQuestChanged();
        break;
    default:
        break;
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_QUEST_FINISH_ACK(std::int32_t iLength,
                                                   const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 4)) {
        return iLength;
    }
    const std::uint16_t usQuest = BodyU16(pucPayload);
    const std::string kName = QuestName(usQuest);
    // Any result other than 2881 only shows a message with the quest's name and leaves the quest
    // list, tracker and inventory untouched.
    if (BodyU16(pucPayload + 2) != kQuestGivenUp) {
        ShowSystemMessage(FormatChecked(TextData::GetText(0x96F4E9C7), {kName.c_str()}).c_str());
        return iLength;
    }
    // The quest is given up (not finished: no finish report, no finish count), and the
    // server lists it again as one the player knows.
    CQuest* pkQuest = ZoneCharMessages::GetQuestManager();
    if (pkQuest) {
        pkQuest->GiveUpQuest(usQuest);
    }
    ShowSystemMessage(FormatChecked(TextData::GetText(0xCAF22853), {kName.c_str()}).c_str());
    NoteQuestChanged();
    if (const auto& tracker = GetItemServices().m_kTrackQuest) {
        tracker(usQuest, false);
    }
    if (IInventoryView* pkInventory = GetInventoryView()) {
        pkInventory->Refresh(1);
    }
    // The new record is added after GiveUpQuest on the same id. The other way round, the give-up
    // would act on the record just added.
    if (pkQuest) {
        QuestRecord kKnown;
        kKnown.SetQuestId(usQuest);
        kKnown.SetStatus(QUEST_KNOWN_BY_ID);
        pkQuest->AddQuestRecord(kKnown);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_QUEST_EVENT_CMD(std::int32_t iLength,
                                                  const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 2)) {
        return iLength;
    }
    // The event service runs before the change is noted. The change is noted even when no service
    // is registered.
    if (const auto& event = GetItemServices().m_kQuestEvent) {
        event(BodyU16(pucPayload));
    }
    NoteQuestChanged();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_QUEST_MOBKILL_CMD(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 1)) {
        return iLength;
    }
    // Only the entries the body holds; quests not running change nothing.
    const std::size_t uiHeld = (static_cast<std::size_t>(iLength) - 1) / 4;
    // Entries are 4 bytes each behind the count byte: the mob id, then the quest id. A body of 10
    // bytes that states 5 kills holds (10 - 1) / 4 = 2, so two are handled.
    const std::size_t uiCount = std::min<std::size_t>(pucPayload[0], uiHeld);
    if (CQuest* pkQuest = ZoneCharMessages::GetQuestManager()) {
        for (std::size_t i = 0; i < uiCount; ++i) {
            const std::uint8_t* pucEntry = pucPayload + 1 + 4 * i;
            const std::uint16_t usQuest = BodyU16(pucEntry + 2);
            const QuestRecord* pkRecord = pkQuest->FindQuestRecord(usQuest);
            // Status 6 is the running state. A quest that is not in the list or has another status
            // is skipped, and the rest of the entries still count.
            if (pkRecord && pkRecord->GetStatus() == 6) {
                pkQuest->OnMobKilled(BodyU16(pucEntry), usQuest);
            }
        }
    }
    // Done once after all the kills rather than for each entry, and also when none of them
    // counted.
    UpdateFinishableQuests();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_QUEST_RESULT_CMD(std::int32_t iLength,
                                                   const std::uint8_t* pucPayload) {
    if (MessageBodyHolds(__func__, iLength, pucPayload, 2)) {
        ShowSystemMessage(GetErrorCodeText(BodyU16(pucPayload)));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_QUEST_QUESTWIN_CLOSE_CMD(std::int32_t iLength,
                                                           const std::uint8_t* pucPayload) {
    // The length is tested first, so the code is read only when both bytes are there. Only 2896
    // closes the window; other codes are ignored.
    if (MessageBodyHolds(__func__, iLength, pucPayload, 2) && BodyU16(pucPayload) == kQuestWinClose) {
        CloseSlot(GameWinSlot::CQuestWin2);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_QUEST_READ_ACK(std::int32_t iLength,
                                                 const std::uint8_t* pucPayload) {
    // Changes no quest state: the id at offset 2 is only written to the debug log.
    if (MessageBodyHolds(__func__, iLength, pucPayload, 4)) {
        // "%d quest Read OK" in the debugger output.
        platform::Log(platform::LogLevel::Debug, "%s: %d \xC4\xF9\xBD\xBA\xC6\xAE Read OK", __func__,
                      static_cast<int>(BodyU16(pucPayload + 2)));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_QUEST_FLAGS_CMD(std::int32_t iLength,
                                                  const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 16)) {
        return iLength;
    }
    // The same bytes are used twice: kept raw as flags here, and read below as 32-bit values at
    // offsets 0, 4, 8 and 12. The copy is as long as the array, so neither the array nor the reset
    // times may grow past the 16 bytes checked above without raising that check.
    std::copy(pucPayload, pucPayload + m_aucQuestFlags.size(), m_aucQuestFlags.begin());
    // The four reset times of the periodic quests, in message order.
    if (CQuest* pkQuest = ZoneCharMessages::GetQuestManager()) {
        for (std::size_t i = 0; i < CQuest::kResetTimeCount; ++i) {
            pkQuest->SetResetTime(i, static_cast<std::int32_t>(BodyU32(pucPayload + 4 * i)));
        }
    }
    NoteQuestChanged();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_QUEST_RESULT32_CMD(std::int32_t iLength,
                                                     const std::uint8_t* pucPayload) {
    // Only result 12482 has a text here. Any other value is dropped without a message, unlike the
    // plain result command, which looks up a text for whatever code it gets.
    if (MessageBodyHolds(__func__, iLength, pucPayload, 2) && BodyU16(pucPayload) == kResult32Text) {
        ShowSystemMessage(TextData::GetText(0x7AAFCF08));
    }
    return iLength;
}
