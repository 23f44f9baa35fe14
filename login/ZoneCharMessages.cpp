/*
 * Takes the character messages of the zone login apart by department and command and hands each
 * payload to the object that keeps that data: the account's character data, the installed quest
 * object, the skill tables, the item container, the main character or the charged-effect table.
 * Apply answers whether a message is one of its own, not whether its payload was good; a refused
 * payload shows up in the log only. The same namespace sends the login that brings these messages
 * and turns a refusal of it into a message box. The quest pointer and the store slot count live in
 * one shared state that the setters and getters at the end work on.
 */
#include "login/ZoneCharMessages.h"

#include "actors/MainChar.h"
#include "app/Net.h"
#include "data/AccountCharData.h"
#include "data/CQuest.h"
#include "data/ChargedEffectTable.h"
#include "data/DataFileCheckList.h"
#include "data/ItemContainer.h"
#include "data/LearnedSkills.h"
#include "data/SkillEmpower.h"
#include "data/TextData.h"
#include "login/LoginServices.h"
#include "login/ZoneLoginMessages.h"
#include "platform/Log.h"
#include "ui/MsgBox.h"
#include "ui/RkWinMgr.h"

namespace ZoneCharMessages {

namespace {

// The quest pointer is borrowed: nothing here deletes it, so whoever installs an object has to
// replace it or set null before that object goes away. The slot count is 0 until a valid one is
// set.
struct ZoneCharState {
    CQuest* m_pkQuest = nullptr;
    std::uint8_t m_ucStoreSlots = 0;
};

// The state is a function-local static, so it is built on the first call and does not depend on
// the start-up order of other globals.
ZoneCharState& ZoneCharStore() {
    static ZoneCharState kState;
    return kState;
}

// Takes the result of the apply call directly, so a call site needs no branch of its own; true
// logs nothing.
void ZoneCharRefused(bool bApplied, const char* pcWhat) {
    if (!bApplied) {
        platform::Log(platform::LogLevel::Error, "the zone server's %s message is too short",
                      pcWhat);
    }
}

// Uses only the pointer set through SetQuestManager. Without one the message is dropped unread,
// and Apply still reports it as handled.
void ApplyQuestMessage(std::uint32_t uiCommand, std::span<const std::uint8_t> payload) {
    CQuest* pkQuest = ZoneCharStore().m_pkQuest;
    if (!pkQuest) {
        return;
    }
    const std::uint8_t* p = payload.data();
    const std::size_t n = payload.size();
    switch (uiCommand) {
    case ZoneLogin::kDoingQuestsCommand:
        ZoneCharRefused(pkQuest->SetDoingQuests(p, n), "quests in progress");
        break;
    case ZoneLogin::kDoneQuestsCommand:
        ZoneCharRefused(pkQuest->SetDoneQuests(p, n), "finished quests");
        break;
    case ZoneLogin::kQuestIdsCommand:
        ZoneCharRefused(pkQuest->SetQuestIdList(p, n), "quest id");
        break;
    // Apply passes only four quest commands in, so what is left for this branch is
    // kQuestRecordsCommand. A fifth one added there needs its own case here, or it would be merged
    // as quest records.
    default:
        ZoneCharRefused(pkQuest->MergeQuestRecords(p, n), "quest record");
        break;
    }
}

} // namespace

bool Apply(std::uint32_t uiDepartment, std::uint32_t uiCommand,
           std::span<const std::uint8_t> payload) {
    // The department is tested first because command numbers repeat between departments; the
    // commands in the switch below mean something only under kChar.
    if (uiDepartment == ZoneLogin::kAct) {
        return uiCommand == ZoneLogin::kIgnoredActCommand;
    }
    if (uiDepartment != ZoneLogin::kChar) {
        return false;
    }
    AccountCharData& kAccount = AccountCharData::Instance();
    const std::uint8_t* p = payload.data();
    const std::size_t n = payload.size();
    switch (uiCommand) {
    case ZoneLogin::kBaseCommand:
        ZoneCharRefused(kAccount.SetMyCharInfo(p, n), "character");
        return true;
    case ZoneLogin::kShapeCommand:
        ZoneCharRefused(kAccount.SetShape(p, n), "shape");
        return true;
    case ZoneLogin::kDoingQuestsCommand:
    case ZoneLogin::kDoneQuestsCommand:
    case ZoneLogin::kQuestIdsCommand:
    case ZoneLogin::kQuestRecordsCommand:
        ApplyQuestMessage(uiCommand, payload);
        return true;
    case ZoneLogin::kExtraRecordsCommand:
        ZoneCharRefused(kAccount.SetExtraRecords(p, n), "extra record");
        return true;
    case ZoneLogin::kSkillListCommand:
        ZoneCharRefused(ApplySkillListPacket(p, n), "skill list");
        return true;
    case ZoneLogin::kSkillIdsCommand:
        SetNewSkillList(p, n);
        return true;
    case ZoneLogin::kItemListCommand:
        ItemContainer::Instance().ApplyItemList(p, n);
        // The hook runs after the item list is applied, so it works on the new items. It is
        // optional, hence the test before the call.
        if (const auto& kResolve = GetLoginServices().m_kResolveItemShortCuts) {
            kResolve();
        }
        return true;
    case ZoneLogin::kIgnoredCharCommand:
        return true;
    case ZoneLogin::kTitlesCommand:
        // The main character lives from start-up on; its titles are those of this list.
        if (g_pkMainChar) {
            ZoneCharRefused(g_pkMainChar->SetTitleList(p, n), "title list");
        }
        return true;
    case ZoneLogin::kChargedCommand: {
        // The whole list is read before the old effects are cleared, so a short payload leaves the
        // table as it was. A valid count of 0 is different: it yields an empty list and clears the
        // table.
        const auto kRecords = ZoneLogin::ReadChargedEffects(payload);
        ZoneCharRefused(kRecords.has_value(), "charged effect");
        if (kRecords) {
            ClearChargedEffects();
            for (const ChargedEffectRecord& kRecord : *kRecords) {
                AddChargedEffect(kRecord);
            }
        }
        return true;
    }
    case ZoneLogin::kCoinsCommand: {
        const auto kCoins = ZoneLogin::ReadCoins(payload);
        ZoneCharRefused(kCoins.has_value(), "coin");
        if (kCoins) {
            // Each 64-bit balance is passed as its low half, then its high half: 0x100000002 goes
            // in as 2 and 1.
            kAccount.SetCoin(static_cast<std::uint32_t>(kCoins->m_ulCoin),
                             static_cast<std::uint32_t>(kCoins->m_ulCoin >> 32));
            kAccount.SetGBCoin(static_cast<std::uint32_t>(kCoins->m_ulGBCoin),
                               static_cast<std::uint32_t>(kCoins->m_ulGBCoin >> 32));
        }
        return true;
    }
    // False also covers the other kChar commands, so the caller can tell that the message was not
    // consumed.
    default:
        return false;
    }
}

void SendZoneLogin(Net* pkZone, std::uint16_t usKey) {
    if (!pkZone) {
        return;
    }
    // With no character selected the login is still sent, its name field all zero. The 20 name
    // bytes start at offset 4 of the slot record, and MakeLogin copies them at once, so the
    // pointer is not kept.
    const CharSlotInfo* pkChar = AccountCharData::Instance().GetSelectedChar();
    const ZoneLogin::LoginBody kBody = ZoneLogin::MakeLogin(
        usKey, pkChar ? pkChar->Bytes() + 4 : nullptr, DataFileCheckList::Instance());
    // Department 6 and command 1 give 6 << 10 | 1 = 6145. The opcode is appended before Send is
    // given the body, which holds no opcode itself.
    const std::uint16_t usOpcode = ZoneLogin::Opcode(ZoneLogin::kMap, ZoneLogin::kLoginCommand);
    pkZone->Append(&usOpcode, sizeof(usOpcode));
    pkZone->Send(kBody.data(), static_cast<std::uint32_t>(kBody.size()));
}

// Only the data-table code opens a box; for any other code the number goes back to the caller with
// nothing shown. As 0 stands for an unreadable payload, a caller cannot tell it from a code of 0
// that was sent.
std::uint16_t ShowRefusal(std::span<const std::uint8_t> payload, std::uint32_t uiTextId) {
    const std::optional<ZoneLogin::Refusal> kRefusal = ZoneLogin::ReadRefusal(payload);
    if (!kRefusal) {
        return 0;
    }
    if (kRefusal->m_usCode != ZoneLogin::kDataFileRefused) {
        return kRefusal->m_usCode;
    }
    // The index byte may be absent; then the log line is left out but the box still appears.
    if (kRefusal->m_kFileIndex) {
        const char* pcName = DataFileCheckList::Instance().GetName(*kRefusal->m_kFileIndex);
        platform::Log(platform::LogLevel::Error, "the zone server refused the data table %s",
                      pcName ? pcName : "(unknown)");
    }
    const char* pcText = TextData::GetText(uiTextId);
    if (MsgBox* pkBox = ShowMsgBoxModal(1, pcText ? pcText : "")) {
        if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
            pkMgr->BringToFront(pkBox);
        }
    }
    return kRefusal->m_usCode;
}

void SetQuestManager(CQuest* pkQuest) {
    ZoneCharStore().m_pkQuest = pkQuest;
}

// An installed object wins. Otherwise the login services' hook is asked anew on every call, and
// its answer is not stored.
CQuest* GetQuestManager() {
    if (CQuest* pkQuest = ZoneCharStore().m_pkQuest) {
        return pkQuest;
    }
    const auto& kManager = GetLoginServices().m_kQuestManager;
    return kManager ? kManager() : nullptr;
}

std::uint8_t GetPrivateStoreSlotCount() {
    return ZoneCharStore().m_ucStoreSlots;
}

bool SetPrivateStoreSlotCount(std::uint8_t ucCount) {
    if (ucCount > ZoneLogin::kMaxStoreSlots) {
        return false;
    }
    ZoneCharStore().m_ucStoreSlots = ucCount;
    return true;
}

} // namespace ZoneCharMessages
