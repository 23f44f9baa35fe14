// The main character's state while it plays (department 4): money, the two stat lists,
// the charged effects, the death menu, class changes of the main character and of others,
// guild numbers, metamorphosis and mini-monster switches of actors, the play-guide marks
// and the attendance check. Every count is checked against the body: a body too short for
// what it announces is dropped whole and changes nothing.

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/GameFrameClock.h"
#include "app/LittleEndian.h"
#include "data/AccountCharData.h"
#include "data/ChargedEffectTable.h"
#include "data/ItemInfoTab.h"
#include "data/SmallIdTables.h"
#include "data/TextData.h"
#include "data/UseClassType.h"
#include "game/GameFrameWork.h"
#include "game/SightServices.h"
#include "platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <string>

using LittleEndian::ReadU16;
using LittleEndian::ReadU32;

namespace {

// Each handler takes one message body, reads its fields little-endian at fixed offsets behind a
// length test, and passes them on to AccountCharData, to an actor or to the interface. Other
// characters are looked up by their 16-bit handle, while the own one is g_pkMainChar, which can be
// null and is tested before use. Interface work goes through the callbacks of GetSightServices,
// which are optional and tested before each call. The handlers return iLength whether the body was
// applied, ignored or dropped, so the result tells the caller nothing about success.
constexpr std::size_t kStatEntrySize = 5;
// The id byte of a stat entry; the entry's other four bytes are its 32-bit value, which makes up
// the five of kStatEntrySize.
constexpr std::uint8_t kStatMaxHp = 16;
constexpr std::int32_t kPlayGuideDeath = 42;
constexpr std::int32_t kLowLevel = 5;
// Stands in the mob id field to end a form, so it can't be used as the id of a form to take on.
constexpr std::uint16_t kEndMetamorphosis = 0xFFFF;
constexpr std::uint16_t kSecondFormKind = 792;
constexpr std::uint8_t kTargetingState = 17;
// The fixed part of the attendance record. Its last byte, at 65, gives the length of the tail that
// follows.
constexpr std::size_t kAttendRecordEnd = 66;
// Offsets into a reward row: the flag takes four bytes from 1, so the count follows at 5 and the
// name at 6.
constexpr std::size_t kAttendRewardFlag = 1;
constexpr std::size_t kAttendRewardCount = 5;
constexpr std::size_t kAttendRewardName = 6;
constexpr std::size_t kAttendRewardNameSize = 32;
constexpr std::uint32_t kAttendSpecialText = 0xB5C40D32;
constexpr std::uint32_t kAttendPlainText = 0xB00C3516;

// Hands the length back unchanged so that a handler can log and leave in one return statement.
std::int32_t CharDropped(const char* pcOperation, std::int32_t iLength) {
    platform::Log(platform::LogLevel::Debug, "%s: %d bytes do not hold its layout, dropped",
                  pcOperation, iLength);
    return iLength;
}

// A stat list holds its count's entries.
bool StatListFits(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // The length test must come first, because the count byte can only be read from a body of at
    // least one byte. A count of 3 needs 1 + 3 * 5 = 16 bytes; a count of 0 needs just the count
    // byte. Extra bytes at the end are accepted.
    return iLength >= 1 &&
           static_cast<std::size_t>(iLength) >= 1 + pucPayload[0] * kStatEntrySize;
}

// Fills a text taken from the text tables. A null format gives an empty string, and a result over
// 511 characters is cut. A format with a single %s ignores pcSecond, so one-name and two-name
// lines share this helper; a format must not ask for more than two strings.
std::string FormatText(const char* pcFormat, const char* pcFirst, const char* pcSecond = "") {
    char acLine[512] = {};
    std::snprintf(acLine, sizeof(acLine), pcFormat ? pcFormat : "", pcFirst, pcSecond);
    return acLine;
}

// The class-change show on an actor: the level-up effect at its feet, its class byte, and
// the aura of the aura classes.
void ShowClassChange(Char& kActor, std::uint8_t ucClass) {
    const SightServices& kServices = GetSightServices();
    if (kServices.m_kEffectAt) {
        NiPoint3 kPosition;
        kActor.GetPosition(kPosition);
        kServices.m_kEffectAt("SkillLevelUp", kPosition);
    }
    // The class byte is set even if no callback is installed; only the effect and the aura depend
    // on one.
    kActor.GetShape().SetClassByte(ucClass);
    if (Char::IsAuraClass(kActor.GetClassId()) && kServices.m_kSetAura) {
        kServices.m_kSetAura(kActor, "Aura100");
    }
}

} // namespace

// ---- money and stats -------------------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_CHAR_MONEY_CMD(std::int32_t iLength,
                                                 const std::uint8_t* pucPayload) {
    if (iLength < 8) {
        return CharDropped(__func__, iLength);
    }
    // The low half comes first, the high half at offset 4. The high half is widened before the
    // shift, since shifting a 32-bit value by 32 is undefined. With a low half of 0 and a high
    // half of 1 the money is 4294967296.
    AccountCharData::Instance().SetMoney(static_cast<std::uint64_t>(ReadU32(pucPayload)) |
                                         static_cast<std::uint64_t>(ReadU32(pucPayload + 4)) << 32);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_CHAR_BASESTAT_CMD(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    if (!StatListFits(iLength, pucPayload)) {
        return CharDropped(__func__, iLength);
    }
    AccountCharData::Instance().ApplyStatFirstList(pucPayload, static_cast<std::size_t>(iLength));
    // The account data has taken the whole list already. This second pass only picks out the
    // maximum HP, which the actor keeps for itself. Entry i starts at 1 + i * 5, so the third one
    // is at 11. Should the stat occur twice, the later entry wins.
    for (std::size_t i = 0; i < pucPayload[0]; ++i) {
        const std::uint8_t* pucEntry = pucPayload + 1 + i * kStatEntrySize;
        if (pucEntry[0] == kStatMaxHp && g_pkMainChar) {
            g_pkMainChar->SetMaxHP(ReadU32(pucEntry + 1));
        }
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_CHAR_STAT_CMD(std::int32_t iLength,
                                                const std::uint8_t* pucPayload) {
    if (!StatListFits(iLength, pucPayload)) {
        return CharDropped(__func__, iLength);
    }
    // Unlike the first list, this one is not searched for values to copy to the main character.
    AccountCharData::Instance().ApplyStatSecondList(pucPayload, static_cast<std::size_t>(iLength));
    // An empty list still refreshes the bars.
    if (GetSightServices().m_kRefreshStatusBars) {
        GetSightServices().m_kRefreshStatusBars();
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_CHAR_CHARGEDEFFECT_CMD(std::int32_t iLength,
                                                         const std::uint8_t* pucPayload) {
    if (iLength < 2) {
        return CharDropped(__func__, iLength);
    }
    // The count takes two bytes and the records follow without a gap. A count of 0 is valid and
    // leaves the list empty.
    const std::size_t count = ReadU16(pucPayload);
    if (static_cast<std::size_t>(iLength) < 2 + count * ChargedEffectRecord::kWireSize) {
        return CharDropped(__func__, iLength);
    }
    // The message carries the full set, not a change to it, so the old effects go first. This
    // stands after the length test so that a short body keeps the old set.
    ClearChargedEffects();
    for (std::size_t i = 0; i < count; ++i) {
        AddChargedEffect(pucPayload + 2 + i * ChargedEffectRecord::kWireSize,
                         ChargedEffectRecord::kWireSize);
    }
    // Called once after the loop, so the listener sees the finished list and never a half-filled
    // one.
    if (GetSightServices().m_kChargedEffectsChanged) {
        GetSightServices().m_kChargedEffectsChanged();
    }
    return iLength;
}

// ---- death --------------------------------------------------------------------------------------

DeathMenu GameFrameWork::MakeDeathMenu(std::uint32_t uiSeconds, std::uint8_t ucValue,
                                       std::uint32_t uiKind, float fNow) {
    DeathMenu kMenu;
    kMenu.m_ucReviveCount = static_cast<std::uint8_t>(uiSeconds & 0xFF);
    // Cuts the time to whole minutes, keeps the low byte of the minute count and turns it back
    // into seconds. 330 gives 5 minutes and so 300; anything under 60 gives 0; the largest result
    // is 255 * 60 = 15300.
    kMenu.m_uiRebirthSeconds = ((uiSeconds / 60) & 0xFF) * 60;
    kMenu.m_ucValue = ucValue;
    // Only kind 1 offers the rebirth; other kinds leave it off.
    kMenu.m_bRebirth = uiKind == 1;
    kMenu.m_fStart = fNow;
    return kMenu;
}

std::int32_t GameFrameWork::On_NC_CHAR_DEADMENU_CMD(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    if (iLength < 9) {
        return CharDropped(__func__, iLength);
    }
    // The body holds a 32-bit word at 0, a byte at 4 and a 32-bit word at 5, nine bytes in all.
    // The clock is passed in, so MakeDeathMenu works from its arguments alone and the menu counts
    // from the arrival of this message.
    const DeathMenu kMenu =
        MakeDeathMenu(ReadU32(pucPayload), pucPayload[4], ReadU32(pucPayload + 5), g_fAppTime);
    if (g_pkMainChar) {
        g_pkMainChar->RemoveAll(true);
    }
    // A trade does not outlive the own character: it is cancelled and its window closes.
    if (m_kTrade.m_bTrading) {
        SendTradeCancelReq();
        CloseSlot(GameWinSlot::UserTradeWin);
    }
    if (GetSightServices().m_kDeathMenu) {
        GetSightServices().m_kDeathMenu(kMenu);
    }
    if (g_pkMainChar) {
        g_pkMainChar->SetActionState(0);
    }
    // The flag keeps the guide step to the first death: this handler sets it and doesn't clear it
    // again.
    if (!m_bDeathGuideShown) {
        m_bDeathGuideShown = true;
        ShowPlayGuideStep(kPlayGuideDeath);
    }
    // Unlike the guide step, this hint comes with each death as long as the level is 5 or lower.
    if (AccountCharData::Instance().GetLevel() <= kLowLevel) {
        ShowSystemMessage(TextData2::GetText(0xD5562A42));
    }
    return iLength;
}

// ---- classes ------------------------------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_CHAR_CLASSCHANGE_CMD(std::int32_t iLength,
                                                       const std::uint8_t* pucPayload) {
    if (iLength < 1) {
        return CharDropped(__func__, iLength);
    }
    const std::uint8_t ucClass = pucPayload[0];
    // A std::string gives the terminated text that %s needs below.
    const std::string kName(GetClassNameText(ucClass));
    // Class 0 only shows its own line. It returns before SetClass, so the stored class and the
    // look of the actor stay as they were.
    if (ucClass == 0) {
        ShowSystemMessage(TextData::GetText(0xDAEBBECA));
        return iLength;
    }
    ShowSystemMessage(FormatText(TextData::GetText(0xD6433C22), kName.c_str()).c_str());
    // The account data is updated apart from the actor, so the new class is kept even while there
    // is no main character object.
    AccountCharData::Instance().SetClass(ucClass);
    if (g_pkMainChar) {
        ShowClassChange(*g_pkMainChar, ucClass);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_CHAR_SOMEONECLASSCHANGE_CMD(std::int32_t iLength,
                                                              const std::uint8_t* pucPayload) {
    if (iLength < 3) {
        return CharDropped(__func__, iLength);
    }
    const std::uint16_t usHandle = ReadU16(pucPayload);
    const std::uint8_t ucClass = pucPayload[2];
    // The handle can be the own one. The account class is set before the actor lookup, so it is
    // right even if that lookup comes back empty.
    if (g_pkMainChar && usHandle == g_pkMainChar->GetHandle()) {
        AccountCharData::Instance().SetClass(ucClass);
    }
    Char* pkActor = FindActorOrRequest(usHandle, 4, 90);
    // Without an actor there is no name to print and nothing to show the change on, so both are
    // skipped.
    if (!pkActor) {
        return iLength;
    }
    const std::string kName(GetClassNameText(ucClass));
    ShowSystemMessage(
        FormatText(TextData::GetText(0x78E7CEBF), pkActor->GetName(), kName.c_str()).c_str());
    ShowClassChange(*pkActor, ucClass);
    return iLength;
}

// ---- guilds, metamorphosis, mini monsters ---------------------------------------------------

std::int32_t GameFrameWork::On_NC_CHAR_GUILD_CMD(std::int32_t iLength,
                                                 const std::uint8_t* pucPayload) {
    if (iLength < 6) {
        return CharDropped(__func__, iLength);
    }
    CharacterManager* pkManager = CharacterManager::GetInstance();
    if (Char* pkActor = pkManager ? pkManager->FindByHandle(ReadU16(pucPayload)) : nullptr) {
        // The body brings a handle and a guild number but no kind, so the actor's present kind is
        // passed back in to keep it. The academy handler below does the same and differs in the
        // member flag.
        pkActor->SetGuild(ReadU32(pucPayload + 2), pkActor->GetGuildKind());
        pkActor->SetAcademyMember(false);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_CHAR_ACADEMY_CMD(std::int32_t iLength,
                                                   const std::uint8_t* pucPayload) {
    if (iLength < 6) {
        return CharDropped(__func__, iLength);
    }
    if (GetSightServices().m_kAcademySelectionShown &&
        GetSightServices().m_kAcademySelectionShown()) {
        // Sent with an empty body, and before the actor lookup, so it goes out even if the handle
        // matches nobody.
        SendWorldMessage(38, 11, nullptr, 0);
    }
    CharacterManager* pkManager = CharacterManager::GetInstance();
    if (Char* pkActor = pkManager ? pkManager->FindByHandle(ReadU16(pucPayload)) : nullptr) {
        pkActor->SetGuild(ReadU32(pucPayload + 2), pkActor->GetGuildKind());
        pkActor->SetAcademyMember(true);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_CHAR_METAMORPHOSIS_CMD(std::int32_t iLength,
                                                         const std::uint8_t* pucPayload) {
    if (iLength < 6) {
        return CharDropped(__func__, iLength);
    }
    CharacterManager* pkManager = CharacterManager::GetInstance();
    const std::uint16_t usHandle = ReadU16(pucPayload);
    Char* pkActor = pkManager ? pkManager->FindByHandle(usHandle) : nullptr;
    // Past this point pkManager is known to be set too, because a null manager leaves pkActor
    // null. The FindPendingLoad call below relies on that.
    if (!pkActor) {
        return iLength;
    }
    const std::uint16_t usMobId = ReadU16(pucPayload + 2);
    const std::uint16_t usKind = ReadU16(pucPayload + 4);
    if (usMobId == kEndMetamorphosis) {
        pkActor->SetMetamorphFlag(false);
        // The kind picks between two pairs of calls: kind 792 uses StartMetamorphosis and
        // StartUnmetamorphosis, the others Metamorphose and EndMetamorphosis. The kind must
        // therefore be looked at when a form ends as well as when it begins.
        if (usKind == kSecondFormKind) {
            pkActor->StartUnmetamorphosis();
        } else {
            pkActor->EndMetamorphosis();
        }
        // The mini monsters come back on the body.
        pkActor->SetShapeToggleA(pkActor->GetShape().GetAutoLootFlag() ? 1 : 0);
        // Toggle A follows the auto-loot flag and toggle B the auto-use flag. Both are set again
        // from the flags in the shape, since this message says nothing about them.
        pkActor->SetShapeToggleB(pkActor->GetShape().GetAutoUseFlag() ? 1 : 0);
        return iLength;
    }
    // A player whose model still waits keeps the form in its record for the load.
    if (PendingPlayerLoad* pkPending = pkManager->FindPendingLoad(usHandle)) {
        // The mob id is stored low byte first: 0x0102 puts 0x02 at 82 and 0x01 at 83.
        pkPending->m_kRecord.MutableBytes()[82] = static_cast<std::uint8_t>(usMobId);
        pkPending->m_kRecord.MutableBytes()[83] = static_cast<std::uint8_t>(usMobId >> 8);
    }
    pkActor->SetMetamorphFlag(true);
    if (usKind == kSecondFormKind) {
        pkActor->StartMetamorphosis(usMobId);
    } else {
        pkActor->Metamorphose(usMobId);
    }
    pkActor->StopMoving(0);
    // The main character lets go of its target only if it is in state 17 and the target is this
    // very actor; a target on another actor is left alone.
    if (g_pkMainChar && g_pkMainChar->GetState() == kTargetingState &&
        g_pkMainChar->GetTargetChar() == pkActor) {
        g_pkMainChar->SetTarget(nullptr);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_CHAR_MINIMONSTER_ACK(std::int32_t iLength,
                                                       const std::uint8_t* pucPayload) {
    if (iLength < 3) {
        return CharDropped(__func__, iLength);
    }
    // The first two bytes are the result: 7680 applies the switch in byte 2, 7681 shows a line,
    // and other results change nothing.
    switch (ReadU16(pucPayload)) {
    case 7680:
        if (g_pkMainChar) {
            g_pkMainChar->SetShapeToggleA(pucPayload[2] != 0 ? 1 : 0);
            // Switching on clears the mark that looting stopped because of a full inventory;
            // switching off leaves that mark as it is.
            if (pucPayload[2] != 0) {
                g_pkMainChar->SetLootStoppedFull(false);
            }
        }
        // Told even when there is no main character, so the interface follows the answer in either
        // case.
        if (GetSightServices().m_kOwnMiniMonster) {
            GetSightServices().m_kOwnMiniMonster(pucPayload[2] != 0);
        }
        break;
    case 7681:
        ShowSystemMessage(TextData2::GetText(0x275D786C));
        break;
    default:
        break;
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_CHAR_SOMEONEMINIMONSTER_CMD(std::int32_t iLength,
                                                              const std::uint8_t* pucPayload) {
    if (iLength < 3) {
        return CharDropped(__func__, iLength);
    }
    // With no actor at hand the switch is not kept here for later. Any nonzero byte counts as on
    // and is brought down to 1.
    if (Char* pkActor = FindActorOrRequest(ReadU16(pucPayload), 4, 190)) {
        pkActor->SetShapeToggleA(pucPayload[2] != 0 ? 1 : 0);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_CHAR_SOMEONEAUTOUSE_CMD(std::int32_t iLength,
                                                          const std::uint8_t* pucPayload) {
    if (iLength < 3) {
        return CharDropped(__func__, iLength);
    }
    if (Char* pkActor = FindActorOrRequest(ReadU16(pucPayload), 4, 190)) {
        pkActor->SetShapeToggleB(pucPayload[2] != 0 ? 1 : 0);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_CHAR_FLAG198_CMD(std::int32_t iLength,
                                                   const std::uint8_t* pucPayload) {
    if (iLength < 1) {
        return CharDropped(__func__, iLength);
    }
    m_bFlag198 = pucPayload[0] != 0;
    return iLength;
}

// ---- attendance -------------------------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_CHAR_ATTEND_CMD(std::int32_t iLength,
                                                  const std::uint8_t* pucPayload) {
    // The first test makes byte 65 readable for the second. With 10 in that byte the body needs 66
    // + 10 = 76 bytes. The casts keep the comparison signed, so a negative length fails instead of
    // turning into a huge unsigned one.
    if (iLength < static_cast<std::int32_t>(kAttendRecordEnd) ||
        iLength < static_cast<std::int32_t>(kAttendRecordEnd + pucPayload[kAttendRecordEnd - 1])) {
        return CharDropped(__func__, iLength);
    }
    if (GetSightServices().m_kAttendData) {
        // The size passed on is the record's own, not iLength, so bytes behind the tail don't
        // reach the listener.
        GetSightServices().m_kAttendData(pucPayload, kAttendRecordEnd + pucPayload[kAttendRecordEnd - 1]);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_CHAR_ATTEND_DAY_CMD(std::int32_t iLength, const std::uint8_t*) {
    // The message itself is the signal: the body is not read, and any length will do.
    ShowSystemMessage(TextData2::GetText(0x79C8E7C9));
    if (GetSightServices().m_kAttendDay) {
        GetSightServices().m_kAttendDay();
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_CHAR_ATTEND_MARK_CMD(std::int32_t iLength,
                                                       const std::uint8_t* pucPayload) {
    if (iLength < 1) {
        return CharDropped(__func__, iLength);
    }
    constexpr std::uint8_t kAttendDays = 28;
    // Values from 0 to 28 go through. A higher one is ignored without a log line, since the body
    // itself was long enough.
    if (pucPayload[0] <= kAttendDays && GetSightServices().m_kAttendMark) {
        GetSightServices().m_kAttendMark(pucPayload[0]);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_CHAR_ATTEND_RESET_CMD(std::int32_t iLength,
                                                        const std::uint8_t* pucPayload) {
    if (GetSightServices().m_kAttendReset) {
        // The body goes on unread and unchecked, so the listener must cope with a size of 0. The
        // clamp keeps a negative length from becoming a huge size_t.
        GetSightServices().m_kAttendReset(pucPayload, static_cast<std::size_t>(std::max(iLength, 0)));
    }
    return iLength;
}

// The reward of the day: the row of the reward table gives the item by its index name,
// the count and whether it is the special one. A missing row, name or item changes nothing.
std::int32_t GameFrameWork::On_NC_CHAR_ATTEND_REWARD_CMD(std::int32_t iLength,
                                                         const std::uint8_t* pucPayload) {
    if (iLength < 2) {
        return CharDropped(__func__, iLength);
    }
    // The row id is the second byte; the first is not used here.
    const std::uint8_t ucIndex = pucPayload[1];
    const AttendRewardTab* pkTable = AttendRewardTab::GetInstance();
    const DataRow kRow = pkTable ? pkTable->GetRowById(ucIndex) : DataRow();
    if (!kRow) {
        return iLength;
    }
    const std::string_view kName = kRow.Text(kAttendRewardName, kAttendRewardNameSize);
    // An empty name skips the lookup and yields an empty ItemInfo, so one test below covers both
    // the missing name and the unknown item.
    const ItemInfo kItem = kName.empty() ? ItemInfo() : GetItemInfoByName(kName);
    if (!kItem) {
        return iLength;
    }
    const std::uint8_t ucCount = kRow.U8(kAttendRewardCount);
    const bool bSpecial = kRow.U32(kAttendRewardFlag) != 0;
    if (GetSightServices().m_kAttendReward) {
        GetSightServices().m_kAttendReward(ucIndex, kItem.GetId(), ucCount, bSpecial);
    }
    char acLine[512] = {};
    // The text serves as the format and the count is its only argument, promoted to int by the
    // variadic call. The line is shown even when no reward callback is installed.
    std::snprintf(acLine, sizeof(acLine),
                  TextData2::GetText(bSpecial ? kAttendSpecialText : kAttendPlainText), ucCount);
    ShowSystemMessage(acLine);
    return iLength;
}
