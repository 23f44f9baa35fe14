// Departments 19 and 20: a trade between two players (the proposal, the items and money
// each side offers, locking, confirming and the end) and the HP and SP soul stones. The
// trade's slots live in the framework (GameTradeSlots); the trade window is told each
// change.

#include "game/GameFrameWork.h"

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/AppServices.h"
#include "app/GameFrameClock.h"
#include "app/ITimer.h"
#include "app/OptionFiles.h"
#include "app/ServerOptions.h"
#include "data/AccountCharData.h"
#include "data/ByteFields.h"
#include "data/ItemContainer.h"
#include "data/ItemFactory.h"
#include "data/TextData.h"
#include "effects/EffectMgr.h"
#include "effects/SoundMgr.h"
#include "game/CharacterWinViews.h"
#include "game/GameMessageBody.h"
#include "game/ItemWinViews.h"
#include "script/Tutorial.h"
#include "ui/MsgBox.h"
#include "ui/RkWinMgr.h"
#include "world/WdFadeNode.h"

#include <string>

namespace {

constexpr std::uint32_t kTradeDept = 19;
constexpr std::uint32_t kSoulDept = 20;
constexpr std::uint32_t kTradeAskText = 0x6B9BE5DE;
constexpr std::uint32_t kTradeRefusedText = 0x89E1C8CB;
constexpr std::uint32_t kTradeCanceledText = 0xE8320D1D;
constexpr std::uint32_t kTradeCancelText = 0x2B272E7A;
constexpr std::uint32_t kTradeFailText = 0x7CDFCCBF;
constexpr std::uint32_t kTradeDoneText = 0x3E4E223B;
constexpr std::uint32_t kTradeEndText = 0x32353C81;
constexpr std::int32_t kTradeAskBoxStyle = 2;
constexpr std::uint32_t kStoneCountSound = 16;
constexpr std::uint32_t kStoneUseSound = 26;
constexpr std::int32_t kStoneActionGroup = 500000;
constexpr std::int64_t kHPStone = 0;
constexpr std::int64_t kSPStone = 1;

// The service is a std::function that may be empty, and calling an empty one would throw, hence
// the test.
void PlayStoneCountSound() {
    if (const auto& play = GetAppServices().m_kPlayStaticSound) {
        play(static_cast<int>(kStoneCountSound), 0);
    }
}

// Does nothing without the effect manager, the actor or its root node, so callers can pass the
// result of a handle lookup straight in.
void AttachStoneEffect(Char* pkActor, const char* pcEffect) {
    EffectMgr* pkEffects = EffectMgr::GetInstance();
    if (!pkEffects || !pkActor || !pkActor->GetRootNode()) {
        return;
    }
    // The call needs a place for the effect it makes; the pointer is not used afterwards.
    Effect* pkMade = nullptr;
    pkEffects->AttachEffectToNode(pkMade, pcEffect, pkActor->GetRootNode(), g_fAppTime, false);
}

// The main character's current action belongs to the group that forbids using a stone.
bool MainCharInStoneLockedAction() {
    if (!g_pkMainChar) {
        // Without a main character no action can forbid the stone, so the use requests are still
        // sent.
        return false;
    }
    std::int32_t iGroup = 0;
    std::int32_t iSub = 0;
    g_pkMainChar->GetActionCode(false, &iGroup, &iSub);
    // The action code comes back in two parts and only the group decides; the second part is
    // fetched because the call returns both.
    return iGroup == kStoneActionGroup;
}

} // namespace

// ---- the windows' updates ------------------------------------------------------------------------

void GameFrameWork::RefreshTradeWin() const {
    // Only the window is redrawn here. The slots and locks live in m_kTrade, so callers change
    // that first and then refresh.
    if (ITradeView* pkTrade = GetView<ITradeView>(GameWinSlot::UserTradeWin)) {
        pkTrade->RefreshSlots();
    }
}

// A bag slot is dimmed while its item is on offer. Each dimming has to be undone, either when the
// item is taken back or by EndTrade for whatever is still offered.
void GameFrameWork::DimTradedBagSlot(std::int32_t iBagSlot, bool bDimmed) const {
    if (IInventoryView* pkInventory = GetView<IInventoryView>(GameWinSlot::InventoryWin)) {
        pkInventory->SetBagSlotDimmed(iBagSlot, bDimmed);
    }
}

// ---- requests -------------------------------------------------------------------------------------

void GameFrameWork::SendTrade13(std::uint8_t ucBagSlot) {
    SendZoneMessage(kTradeDept, 13, &ucBagSlot, 1);
}

void GameFrameWork::SendTrade17(std::uint8_t ucTradeSlot) {
    SendZoneMessage(kTradeDept, 17, &ucTradeSlot, 1);
}

void GameFrameWork::SendTrade21(std::uint64_t ulMoney) {
    std::uint8_t aucBody[8];
    // The low half goes first and the high half after it: 0x100000002 is written as 2 and then 1.
    PutU32(aucBody, static_cast<std::uint32_t>(ulMoney));
    PutU32(aucBody + 4, static_cast<std::uint32_t>(ulMoney >> 32));
    SendZoneMessage(kTradeDept, 21, aucBody, sizeof(aucBody));
}

void GameFrameWork::SendTradeCancelReq() {
    SendZoneMessage(kTradeDept, 10, nullptr, 0);
}

void GameFrameWork::SendTradeLockReq() {
    SendZoneMessage(kTradeDept, 25, nullptr, 0);
}

void GameFrameWork::SendTradeConfirmReq() {
    SendZoneMessage(kTradeDept, 31, nullptr, 0);
}

// The two buy requests differ only in the command, 1 for HP and 2 for SP; the shared helper builds
// the body.
void GameFrameWork::SendHPSoulStoneBuyReq(std::uint16_t usCount) {
    SendSoulStoneBuyReq(1, usCount);
}

void GameFrameWork::SendSPSoulStoneBuyReq(std::uint16_t usCount) {
    SendSoulStoneBuyReq(2, usCount);
}

void GameFrameWork::SendSoulStoneBuyReq(std::uint32_t uiCommand, std::uint16_t usCount) {
    // Buying zero stones is no request at all, so nothing is sent.
    if (usCount == 0) {
        return;
    }
    std::uint8_t aucBody[2];
    PutU16(aucBody, usCount);
    SendZoneMessage(kSoulDept, uiCommand, aucBody, sizeof(aucBody));
}

// Only asks the server. The count, the sound and the cooldown change in UseSoulStone once the
// acknowledgement arrives, so a request that goes unanswered costs no stone here.
void GameFrameWork::SendHPSoulStoneUseReq() {
    if (!MainCharInStoneLockedAction()) {
        SendZoneMessage(kSoulDept, 7, nullptr, 0);
    }
}

void GameFrameWork::SendSPSoulStoneUseReq() {
    if (!MainCharInStoneLockedAction()) {
        SendZoneMessage(kSoulDept, 9, nullptr, 0);
    }
}

// ---- the proposal box ----------------------------------------------------------------------------

void GameFrameWork::OpenTradeProposal() {
    // One proposal at a time: a proposal that arrives while one is shown replaces it (its
    // box goes, unanswered, and the time-out starts again), since an answer names no
    // proposer and the server asks about the newest one.
    ReleaseTradeProposal();
    m_pkTradeProposalBox = ShowMsgBox(kTradeAskBoxStyle, "%s", {TextData::GetText(kTradeAskText)});
    if (m_pkTradeProposalBox) {
        MsgBoxMessage kAccept;
        kAccept.m_iKind = kTradeAcceptMessage;
        MsgBoxMessage kRefuse;
        kRefuse.m_iKind = kTradeRefuseMessage;
        // The box gets the framework as its target, with one message for each answer. The refuse
        // message is the same one that is queued when a proposal is turned down without showing a
        // box.
        m_pkTradeProposalBox->SetTargets(this, &kAccept, &kRefuse);
    }
    // The proposal stands (and is answered by its time-out) even when no box could be
    // shown: the proposer's side always hears an answer.
    m_bTradeProposalShown = true;
    // ReleaseTradeProposal above has disarmed the timer, so the newest proposal gets the full
    // kTradeProposalSeconds and nothing of the previous one's time.
    m_kTradeProposalTimer.Arm(kTradeProposalSeconds);
}

void GameFrameWork::ReleaseTradeProposal() {
    // The box may have gone already (its own buttons destroy it): only a box the manager
    // still holds is destroyed.
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    // The held pointer may be stale, so the manager is asked whether it still knows the box before
    // the box is destroyed.
    if (m_pkTradeProposalBox && pkManager && pkManager->IsRegistered(m_pkTradeProposalBox)) {
        pkManager->Destroy(m_pkTradeProposalBox);
    }
    // The pointer, the flag and the timer are reset even when the box was already gone, so a
    // second call finds nothing left to do. No answer is sent here; that is up to the callers.
    m_pkTradeProposalBox = nullptr;
    m_bTradeProposalShown = false;
    m_kTradeProposalTimer.Disarm();
}

// Clearing the pointer first makes ReleaseTradeProposal skip the destruction, which the button
// does itself. What remains is to reset the flag and the timer, and then command 6 is sent as the
// acceptance.
void GameFrameWork::AcceptTradeProposal() {
    // The box's own button destroys it: only the framework's hold goes.
    m_pkTradeProposalBox = nullptr;
    ReleaseTradeProposal();
    SendZoneMessage(kTradeDept, 6, nullptr, 0);
}

// The same steps as accepting, but with command 3 as the answer. CloseTradeProposal sends the same
// command for a proposal nobody answered.
void GameFrameWork::RefuseTradeProposal() {
    m_pkTradeProposalBox = nullptr;
    ReleaseTradeProposal();
    SendZoneMessage(kTradeDept, 3, nullptr, 0);
}

// Unlike the two button paths this one keeps the box pointer, so ReleaseTradeProposal destroys the
// box. The flag is cleared on every answer, so a late call after accepting or refusing does not
// send a second one.
void GameFrameWork::CloseTradeProposal() {
    // The time-out of a proposal still waiting: its box goes and the proposal is refused.
    if (!m_bTradeProposalShown) {
        return;
    }
    ReleaseTradeProposal();
    SendZoneMessage(kTradeDept, 3, nullptr, 0);
}

// ---- department 19 -------------------------------------------------------------------------------

void GameFrameWork::EndTrade() {
    // Clear empties the trade's slots and hands back the bag slots that were on offer. Undimming
    // works from that returned list, because the slots themselves no longer hold it. The lists are
    // gone before the windows close.
    for (std::uint16_t usBagSlot : m_kTrade.Clear()) {
        DimTradedBagSlot(usBagSlot, false);
    }
    CloseSlot(GameWinSlot::UserTradeWin);
    CloseSlot(GameWinSlot::InventoryWin);
    m_kTrade.m_bTrading = false;
}

std::int32_t GameFrameWork::On_NC_TRADE_PROPOSE_CMD(std::int32_t iLength, const std::uint8_t*) {
    const std::uint8_t* pucRefuse = GetGameOptions().FlagAt(GetServerGameOptionOffset(kRefuseTradeOption));
    // A missing option flag counts as not refusing. With the option on, or during a dice game, the
    // refusal is queued as a message and the player never sees a box.
    if ((pucRefuse && *pucRefuse != 0) || IsInDiceGame()) {
        QueueMessage(kTradeRefuseMessage, 0, 0);
        return iLength;
    }
    OpenTradeProposal();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_TRADE_PROPOSE_REFUSED_CMD(std::int32_t iLength, const std::uint8_t*) {
    // The proposal has ended on the other side, so the box and the timer go without sending an
    // answer.
    ReleaseTradeProposal();
    ShowSystemMessage(TextData::GetText(kTradeRefusedText));
    return iLength;
}

std::int32_t GameFrameWork::On_NC_TRADE_PROPOSE_CANCELED_CMD(std::int32_t iLength, const std::uint8_t*) {
    ReleaseTradeProposal();
    ShowSystemMessage(TextData::GetText(kTradeCanceledText));
    return iLength;
}

std::int32_t GameFrameWork::On_NC_TRADE_START_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 2)) {
        return iLength;
    }
    ReleaseTradeProposal();
    // Clears whatever an earlier trade left behind. It has to run before the windows are shown and
    // m_bTrading is set, since it closes both windows and resets that flag.
    EndTrade();
    const std::string kOwn(AccountCharData::Instance().GetCharName());
    Char* pkPartner = FindActorOrRequest(GetU16(pucPayload), kTradeDept, 9);
    // The partner may not be known here yet; the name is then the word "unknown" instead of a read
    // through a null pointer.
    const std::string kPartner = pkPartner ? std::string(pkPartner->GetName()) : std::string("unknown");
    if (ITradeView* pkTrade = GetView<ITradeView>(GameWinSlot::UserTradeWin)) {
        pkTrade->SetNames(kOwn.c_str(), kPartner.c_str());
    }
    ShowSlot(GameWinSlot::UserTradeWin);
    m_kTrade.m_bTrading = true;
    ShowSlot(GameWinSlot::InventoryWin);
    return iLength;
}

// This handler and the three after it differ only in the text they show. EndTrade then does the
// same work for each, whether the trade succeeded or not; no items are moved here.
std::int32_t GameFrameWork::On_NC_TRADE_CANCELED_CMD(std::int32_t iLength, const std::uint8_t*) {
    ShowSystemMessage(TextData::GetText(kTradeCancelText));
    EndTrade();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_TRADE_FAIL_CMD(std::int32_t iLength, const std::uint8_t*) {
    ShowSystemMessage(TextData::GetText(kTradeFailText));
    EndTrade();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_TRADE_DONE_CMD(std::int32_t iLength, const std::uint8_t*) {
    ShowSystemMessage(TextData::GetText(kTradeDoneText));
    EndTrade();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_TRADE_END_CMD(std::int32_t iLength, const std::uint8_t*) {
    ShowSystemMessage(TextData::GetText(kTradeEndText));
    EndTrade();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_TRADE_ITEM_ADDED_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 2)) {
        return iLength;
    }
    // Byte 0 is the bag slot and byte 1 the slot in the trade. The bag slot is checked before it
    // is used for the lookup.
    const std::uint8_t ucBagSlot = pucPayload[0];
    if (ucBagSlot >= GameTradeSlots::kBagSlots) {
        return iLength;
    }
    // An empty bag slot has nothing to offer: nothing is stored or dimmed.
    Item* pkItem = ItemContainer::Instance().GetBagItem(ucBagSlot);
    // When PutOwn refuses the item the handler stops before dimming, so a bag slot is dimmed here
    // only for an item the trade really holds.
    if (!pkItem || !m_kTrade.PutOwn(pucPayload[1], pkItem, ucBagSlot)) {
        return iLength;
    }
    DimTradedBagSlot(ucBagSlot, true);
    RefreshTradeWin();
    ForEachShortCutBar([](IShortCutBarView& kBar) { kBar.RedrawSlots(); });
    return iLength;
}

std::int32_t GameFrameWork::On_NC_TRADE_PARTNER_ITEM_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // The order of the two tests matters: the slot byte is read only after the body is known to
    // hold it.
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 1) || pucPayload[0] >= GameTradeSlots::kSlotCount) {
        return iLength;
    }
    int iConsumed = 0;
    // The packed item takes everything after the slot byte, so a length of 20 leaves 19 bytes. The
    // smart pointer holds the item during the handler and drops its reference at the end; the
    // consumed count is not looked at.
    const NiPointer<Item> spItem(
        ItemFactory::CreateFromPacked(pucPayload + 1, static_cast<std::size_t>(iLength) - 1, &iConsumed));
    // Bytes that make no item leave the partner's slot as it was.
    if (!spItem) {
        return iLength;
    }
    m_kTrade.PutPartner(pucPayload[0], spItem);
    RefreshTradeWin();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_TRADE_ITEM_REMOVED_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 1)) {
        return iLength;
    }
    // TakeOwn answers with the bag slot the item came from. A value outside the bag means there is
    // nothing to undim, but the window is refreshed all the same.
    const std::int32_t iBagSlot = m_kTrade.TakeOwn(pucPayload[0]);
    if (iBagSlot >= 0 && iBagSlot < GameTradeSlots::kBagSlots) {
        DimTradedBagSlot(iBagSlot, false);
    }
    RefreshTradeWin();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_TRADE_PARTNER_ITEM_REMOVED_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // The window is redrawn only when ClearPartner reports success. The body check stands first
    // because the slot byte is read in the second test.
    if (MessageBodyHolds(__func__, iLength, pucPayload, 1) && m_kTrade.ClearPartner(pucPayload[0])) {
        RefreshTradeWin();
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_TRADE_PARTNER_MONEY_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (MessageBodyHolds(__func__, iLength, pucPayload, 8)) {
        if (ITradeView* pkTrade = GetView<ITradeView>(GameWinSlot::UserTradeWin)) {
            // The amount goes straight to the window and this handler does not keep it in
            // m_kTrade, so without the window it is dropped.
            pkTrade->SetPartnerMoney(GetU64(pucPayload));
        }
    }
    return iLength;
}

// 19/27 and 19/29 are the own side's lock and unlock, 19/28 and 19/30 the partner's.
std::int32_t GameFrameWork::On_NC_TRADE_PARTNER_LOCK_CMD(std::int32_t iLength, const std::uint8_t*) {
    m_kTrade.m_ucOwnLocked = 1;
    RefreshTradeWin();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_TRADE_READY_CMD(std::int32_t iLength, const std::uint8_t*) {
    m_kTrade.m_ucPartnerLocked = 1;
    RefreshTradeWin();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_TRADE_UNLOCK_CMD(std::int32_t iLength, const std::uint8_t*) {
    m_kTrade.m_ucOwnLocked = 0;
    if (ITradeView* pkTrade = GetView<ITradeView>(GameWinSlot::UserTradeWin)) {
        // The own unlock calls the window's Unlock, where the other lock changes only refresh the
        // slots.
        pkTrade->Unlock();
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_TRADE_UNREADY_CMD(std::int32_t iLength, const std::uint8_t*) {
    m_kTrade.m_ucPartnerLocked = 0;
    RefreshTradeWin();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_TRADE_PARTNER_CONFIRM_CMD(std::int32_t iLength, const std::uint8_t*) {
    m_kTrade.m_ucPartnerConfirmed = 1;
    RefreshTradeWin();
    return iLength;
}

// ---- department 20 -------------------------------------------------------------------------------

void GameFrameWork::RefreshStoneWins(std::int64_t iStone) {
    // A stone was used (0 HP, 1 SP): its recovery circle starts.
    if (IStatusView* pkStatus = GetView<IStatusView>(GameWinSlot::StatusWin)) {
        // Only 0 means HP here; any other value would start the SP circle, so callers pass one of
        // the two constants.
        iStone == 0 ? pkStatus->StartHPStoneCooldown() : pkStatus->StartSPStoneCooldown();
    }
    // The bars and the action window take a 32-bit index. The lambda captures the narrowed value
    // by copy.
    const auto iIcons = static_cast<std::int32_t>(iStone);
    ForEachShortCutBar([iIcons](IShortCutBarView& kBar) { kBar.RefreshStoneIcons(iIcons); });
    if (IActionView* pkActions = GetView<IActionView>(GameWinSlot::ActionWin)) {
        pkActions->RefreshStoneIcons(iIcons);
    }
}

std::int32_t GameFrameWork::On_NC_SOULSTONE_HP_COUNT_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 2)) {
        return iLength;
    }
    // The server sends the new total and not the difference: with 30 stones and a message of 35
    // the count becomes 35.
    AccountCharData::Instance().SetHPStoneCount(GetU16(pucPayload));
    PlayStoneCountSound();
    if (Tutorial* pkTutorial = Tutorial::GetInstance()) {
        // The tutorial is told about HP stones only; the SP handler below has no such step.
        pkTutorial->m_bStoneBought = true;
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_SOULSTONE_SP_COUNT_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (MessageBodyHolds(__func__, iLength, pucPayload, 2)) {
        AccountCharData::Instance().SetSPStoneCount(GetU16(pucPayload));
        PlayStoneCountSound();
    }
    return iLength;
}

// Runs when the server has acknowledged the use, for both kinds of stone. It lowers the local
// count and then plays the sound, the effect and the cooldown.
void GameFrameWork::UseSoulStone(bool bHP) {
    AccountCharData& kAccount = AccountCharData::Instance();
    const std::uint16_t usCount = bHP ? kAccount.GetHPStoneCount() : kAccount.GetSPStoneCount();
    // At zero the count stays, because 0 - 1 cast to 16 bits would become 65535. The sound, the
    // effect and the cooldown follow even then, since the server has already accepted the use.
    if (usCount >= 1) {
        if (bHP) {
            kAccount.SetHPStoneCount(static_cast<std::uint16_t>(usCount - 1));
        } else {
            kAccount.SetSPStoneCount(static_cast<std::uint16_t>(usCount - 1));
        }
    }
    if (SoundMgr* pkSound = SoundMgr::GetInstance()) {
        pkSound->PlayInterfaceSound(kStoneUseSound);
    }
    // The main character may be null here; AttachStoneEffect tests for that.
    AttachStoneEffect(g_pkMainChar, bHP ? "HPSoulStone" : "SPSoulStone");
    RefreshStoneWins(bHP ? kHPStone : kSPStone);
    if (bHP) {
        if (Tutorial* pkTutorial = Tutorial::GetInstance()) {
            pkTutorial->m_bStoneUsed = true;
        }
    }
}

std::int32_t GameFrameWork::On_NC_SOULSTONE_HP_USE_ACK(std::int32_t iLength, const std::uint8_t*) {
    UseSoulStone(true);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_SOULSTONE_SP_USE_ACK(std::int32_t iLength, const std::uint8_t*) {
    UseSoulStone(false);
    return iLength;
}

// Shared by the two handlers for other characters' stones. The operation name is passed in because
// __func__ inside this helper would name the helper and not the handler.
void GameFrameWork::ShowSoulStoneOn(const char* pcOperation, std::int32_t iLength, const std::uint8_t* pucPayload,
                                    const char* pcEffect) {
    if (!MessageBodyHolds(pcOperation, iLength, pucPayload, 2)) {
        return;
    }
    if (CharacterManager* pkChars = CharacterManager::GetInstance()) {
        // An unknown handle gives a null actor, which AttachStoneEffect ignores. Only the effect
        // is shown: the own count and cooldown belong to UseSoulStone.
        AttachStoneEffect(pkChars->FindByHandle(GetU16(pucPayload)), pcEffect);
    }
}

std::int32_t GameFrameWork::On_NC_SOULSTONE_HP_SOMEONE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    ShowSoulStoneOn(__func__, iLength, pucPayload, "HPSoulStone");
    return iLength;
}

std::int32_t GameFrameWork::On_NC_SOULSTONE_SP_SOMEONE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    ShowSoulStoneOn(__func__, iLength, pucPayload, "SPSoulStone");
    return iLength;
}
