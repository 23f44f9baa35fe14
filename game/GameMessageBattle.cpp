// Department 9's messages about targets, HP, SP and LP, character values, target marks
// and kill announcements. A body shorter than its layout is logged and dropped; the
// message is still taken (the result is its length).

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "data/AccountCharData.h"
#include "data/ByteFields.h"
#include "game/CharacterWinViews.h"
#include "game/GameFrameWork.h"
#include "game/GameLookups.h"
#include "game/GameServices.h"
#include "game/GameWindowSet.h"
#include "game/SystemWinViews.h"
#include "platform/Log.h"

#include <string>

namespace {

// Marks the absence of an actor. FindBattleActor answers null for it without asking the manager,
// while the target messages also read it as an order to clear, so they must test for it before any
// look-up.
constexpr std::uint16_t kBatNoHandle = 0xFFFF;

// 9/2: +0 kind; +1 handle; +3 HP; +7 max HP; +11 SP; +15 max SP; +19 LP; +23 max LP;
// +27 grade; +28 HP sequence.
constexpr std::size_t kTargetInfoSize = 30;
// Byte offset into the own character's base record. On_NC_CHAR_CHARINFO54_CMD overwrites the same
// 32-bit field, so that message sets the value and the battle message adds to it.
constexpr std::size_t kBaseRecordValueAdd = 54;
// The text field takes bytes 4 to 71 of the announce row: offset 4, size 68.
constexpr std::size_t kMobKillAnnounceText = 4;
constexpr std::size_t kMobKillAnnounceTextSize = 68;
// A key for GetColorInfo, not a colour value itself.
constexpr std::uint32_t kMobKillAnnounceColour = 50;

} // namespace

// Null covers three cases alike: no character manager, the no-handle value, and a handle the
// manager does not find. Callers must check the result before using it.
Char* GameFrameWork::FindBattleActor(std::uint16_t usHandle) {
    const CharacterManager* pkManager = CharacterManager::GetInstance();
    return pkManager && usHandle != kBatNoHandle ? pkManager->FindByHandle(usHandle) : nullptr;
}

bool GameFrameWork::BattleBodyHolds(const char* pcOperation, std::int32_t iLength,
                                    const std::uint8_t* pucPayload, std::size_t uiSize) {
    // The sign is tested before the cast, since a length of -1 would become a huge size_t and pass
    // every size check. A body longer than its layout is accepted.
    if (pucPayload && iLength >= 0 && static_cast<std::size_t>(iLength) >= uiSize) {
        return true;
    }
    platform::Log(platform::LogLevel::Debug, "%s: %d bytes do not hold its layout, dropped",
                  pcOperation, iLength);
    return false;
}

void GameFrameWork::RefreshStatusWin() {
    if (IStatusView* pkStatus = GetView<IStatusView>(GameWinSlot::StatusWin)) {
        pkStatus->RefreshBars();
    }
}

// The flag is set on every call, but the rest happens only while a logout wait runs. The basic
// attack handlers get here through HitAttacker before the attacker is looked up, so an unknown
// attacker still ends the wait.
void GameFrameWork::NoteAttacked() {
    m_bAttacked = true;
    if (IsLogoutWaitRunning()) {
        // Being hit ends the logout wait: the server is told, the wait window closes and
        // the status window blinks.
        CancelLogoutWait();
        if (IStatusView* pkStatus = GetView<IStatusView>(GameWinSlot::StatusWin)) {
            pkStatus->SetBlinkEnabled(true);
        }
    }
}

// Kind 0 describes the main character's target and kind 1 that target's own target. Other kinds
// change nothing.
std::int32_t GameFrameWork::On_NC_BAT_TARGETINFO_CMD(std::int32_t iLength,
                                                     const std::uint8_t* pucPayload) {
    if (!BattleBodyHolds(__func__, iLength, pucPayload, kTargetInfoSize) || !g_pkMainChar) {
        return iLength;
    }
    const std::uint8_t ucKind = pucPayload[0];
    const std::uint16_t usHandle = GetU16(pucPayload + 1);
    MainChar* pkMain = g_pkMainChar;
    // This has to come before the actor look-up, which gives null for this handle and would leave
    // the window open. With kind 0 and no handle, the current target stays.
    if (usHandle == kBatNoHandle) {
        if (ucKind == 1) {
            CloseSlot(GameWinSlot::TargetOfTheTargetWin);
            pkMain->SetSelectedHandle(kBatNoHandle);
        }
        return iLength;
    }
    Char* pkActor = FindBattleActor(usHandle);
    if (!pkActor) {
        return iLength;
    }
    const std::int32_t iHP = GetI32(pucPayload + 3);
    const std::uint16_t usSequence = GetU16(pucPayload + 28);
    const std::uint8_t ucGrade = pucPayload[27];
    if (ucKind == 0) {
        // HP is handed over together with its sequence number, while the other values are set
        // without one.
        pkActor->SetSyncCounter(usSequence, iHP);
        pkActor->SetMaxHP(GetU32(pucPayload + 7));
        // Status values 1 and 2 hold SP and max SP, and 5 and 6 below hold LP and max LP. The SP
        // and LP change messages write the same 1 and 5.
        pkActor->SetStatusValue(1, GetI32(pucPayload + 11));
        pkActor->SetStatusValue(2, GetI32(pucPayload + 15));
        // The selected handle belongs to the previous target's target, so it is cleared before the
        // new target is set. A kind 1 message fills it again.
        pkMain->SetSelectedHandle(kBatNoHandle);
        pkMain->SetTarget(pkActor);
        pkActor->SetStatusValue(5, GetI32(pucPayload + 19));
        pkActor->SetStatusValue(6, GetI32(pucPayload + 23));
        if (ITargetView* pkTarget = GetView<ITargetView>(GameWinSlot::TargetWin)) {
            pkTarget->SetTargetLevel(ucGrade);
        }
        if (IGMPrisonView* pkPrison = GetView<IGMPrisonView>(GameWinSlot::GMPrisonWin)) {
            pkPrison->SetTargetName(pkActor->GetName());
        }
    } else if (ucKind == 1) {
        // For this kind HP and max HP go to status values 7 and 8, and the SP and LP fields are
        // not read. HitApplyDot later updates value 7 for the actor whose handle is selected here.
        pkActor->SetStatusValue7Synced(usSequence, iHP);
        pkActor->SetStatusValue(8, GetI32(pucPayload + 7));
        pkMain->SetSelectedHandle(usHandle);
        if (auto* pkTargetOfTarget = GetView<ITargetOfTargetView>(GameWinSlot::TargetOfTheTargetWin)) {
            pkTargetOfTarget->SetLevel(ucGrade);
        }
        // The target window's option says whether the target's target shows.
        const ITargetView* pkTarget = GetView<ITargetView>(GameWinSlot::TargetWin);
        // Without a target window the option cannot be read, and the window is closed as well.
        if (pkTarget && pkTarget->IsTargetOfTargetExpanded()) {
            OpenSlot(GameWinSlot::TargetOfTheTargetWin);
        } else {
            CloseSlot(GameWinSlot::TargetOfTheTargetWin);
        }
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BAT_HPCHANGE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!BattleBodyHolds(__func__, iLength, pucPayload, 6) || !g_pkMainChar) {
        return iLength;
    }
    MainChar* pkMain = g_pkMainChar;
    // HP is read before the update so that only the step from above zero to zero kills: 120 to 0
    // calls Die, while a repeated 0 does not.
    const std::int32_t iBefore = pkMain->GetHP();
    pkMain->SetSyncCounter(GetU16(pucPayload + 4), GetI32(pucPayload));
    // The account data takes the HP read back from the character, not the message's number, so
    // both hold the same value.
    AccountCharData::Instance().SetHP(static_cast<std::uint32_t>(pkMain->GetHP()));
    if (iBefore > 0 && pkMain->GetHP() == 0) {
        pkMain->Die();
    }
    RefreshStatusWin();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BAT_SPCHANGE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!BattleBodyHolds(__func__, iLength, pucPayload, 4)) {
        return iLength;
    }
    const std::uint32_t uiSP = GetU32(pucPayload);
    // The account data is updated even when there is no main character yet. The bars are refreshed
    // last, after both copies are written.
    AccountCharData::Instance().SetSP(uiSP);
    if (g_pkMainChar) {
        g_pkMainChar->SetStatusValue(1, static_cast<std::int32_t>(uiSP));
    }
    RefreshStatusWin();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BAT_LPCHANGE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!BattleBodyHolds(__func__, iLength, pucPayload, 4)) {
        return iLength;
    }
    const std::uint32_t uiLP = GetU32(pucPayload);
    AccountCharData::Instance().SetLP(uiLP);
    if (g_pkMainChar) {
        g_pkMainChar->SetStatusValue(5, static_cast<std::int32_t>(uiLP));
    }
    RefreshStatusWin();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BAT_16(std::int32_t iLength, const std::uint8_t*) {
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BAT_TARGETSELECT_CMD(std::int32_t iLength,
                                                       const std::uint8_t* pucPayload) {
    if (!BattleBodyHolds(__func__, iLength, pucPayload, 2)) {
        return iLength;
    }
    // The no-handle value or an unknown actor leaves the selection as it is; unlike the target
    // change message, this one never clears it.
    if (Char* pkActor = FindBattleActor(GetU16(pucPayload))) {
        SelectActor(pkActor);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BAT_CHARVALUEADD_CMD(std::int32_t iLength,
                                                       const std::uint8_t* pucPayload) {
    if (!BattleBodyHolds(__func__, iLength, pucPayload, 4)) {
        return iLength;
    }
    CharBaseRecord& kBase = AccountCharData::Instance().GetMyCharInfo();
    // The sum is unsigned and wraps, so a negative change works too: 100 plus 0xFFFFFFF6 gives 90.
    kBase.SetU32(kBaseRecordValueAdd, kBase.U32(kBaseRecordValueAdd) + GetU32(pucPayload));
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BAT_CHARVALUESET_CMD(std::int32_t iLength,
                                                       const std::uint8_t* pucPayload) {
    if (!BattleBodyHolds(__func__, iLength, pucPayload, 8)) {
        return iLength;
    }
    // The value counts only when the handle is the main character's. Bytes 2 and 3 are not read,
    // though the body must hold them.
    if (g_pkMainChar && GetU16(pucPayload) == g_pkMainChar->GetHandle()) {
        AccountCharData::Instance().SetBaseWord94(GetU32(pucPayload + 4));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BAT_TARGETCHANGE_CMD(std::int32_t iLength,
                                                       const std::uint8_t* pucPayload) {
    if (!BattleBodyHolds(__func__, iLength, pucPayload, 2) || !g_pkMainChar) {
        return iLength;
    }
    const std::uint16_t usHandle = GetU16(pucPayload);
    // Only the no-handle value drops the target. A handle whose actor is not found keeps the
    // present one.
    if (usHandle == kBatNoHandle) {
        g_pkMainChar->SetTarget(nullptr);
    } else if (Char* pkActor = FindBattleActor(usHandle)) {
        ClickActor(pkActor);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BAT_TARGETMARK_CMD(std::int32_t iLength,
                                                     const std::uint8_t* pucPayload) {
    if (!BattleBodyHolds(__func__, iLength, pucPayload, 3) || !g_pkMainChar) {
        return iLength;
    }
    const std::uint16_t usHandle = GetU16(pucPayload);
    const Char* pkTarget = g_pkMainChar->GetTargetChar();
    // The mark is shown when it names the current target, or when it carries no handle, which
    // passes whatever the target is. This keeps a late mark for an earlier target off the window.
    if (usHandle == kBatNoHandle || (pkTarget && pkTarget->GetHandle() == usHandle)) {
        if (ITargetView* pkTargetWin = GetView<ITargetView>(GameWinSlot::TargetWin)) {
            pkTargetWin->SetSoulCount(pucPayload[2], true, true);
        }
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BAT_MOBKILLANNOUNCE_CMD(std::int32_t iLength,
                                                          const std::uint8_t* pucPayload) {
    if (!BattleBodyHolds(__func__, iLength, pucPayload, 4)) {
        return iLength;
    }
    const DataRow kRow = FindMobKillAnnounceText(GetU32(pucPayload));
    if (kRow) {
        // The copy supplies the C string for the call and lives until the call returns. An id
        // without a row shows nothing.
        const std::string kText(kRow.Text(kMobKillAnnounceText, kMobKillAnnounceTextSize));
        ShowAnnounce(kText.c_str(), GetColorInfo(kMobKillAnnounceColour));
    }
    return iLength;
}
