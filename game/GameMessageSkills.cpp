// The skill side of department 9: the main character's skill requests and their cast,
// cut, abort and failure, the skill sequences of every caster with the damage they
// carry, the skill locks and cooldown starts of the quick-slot windows, and the abnormal
// states of actors. Payloads shorter than their layout are dropped and logged.

#include "actors/AttackSequenceManager.h"
#include "actors/CharacterManager.h"
#include "actors/ICharDeadEvent.h"
#include "actors/MainChar.h"
#include "data/AbStateRows.h"
#include "data/AccountCharData.h"
#include "data/ByteFields.h"
#include "data/CheckedFormat.h"
#include "data/DataServices.h"
#include "data/SkillCooldown.h"
#include "data/SkillEmpower.h"
#include "data/SkillTables.h"
#include "data/TextData.h"
#include "game/ActServices.h"
#include "game/GameFrameWork.h"
#include "game/SkillServices.h"
#include "platform/Log.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Takes the place of a duration in seconds when a state has no time limit. SkillSeconds returns it
// for an all-ones time, and On_NC_BAT_ABSTATESET_CMD passes it directly because its body has no
// time.
constexpr float kSkillUnlimited = -3.0f;
constexpr std::uint32_t kSkillNoDuration = 0xFFFFFFFFu;
// Fields of this entry: target at 0, two flag bytes at 2 and 3, amount at 4, HP afterwards at 8,
// HP serial at 12.
constexpr std::size_t kSkillDamageEntry = 14;
// This shorter entry has another order: target at 0, HP at 2, amount at 6, one flag byte at 10,
// serial at 11. The readers of the two kinds cannot be swapped.
constexpr std::size_t kSkillHitEntry = 13;
constexpr std::uint32_t kSkillSpText = 0x2A664B39;  // TextData
constexpr std::uint32_t kSkillLpText = 0x40601363;  // TextData3
constexpr std::uint32_t kSkillFailOther = 0xE85E342A; // TextData
constexpr std::uint16_t kSkillRevivalHidden = 4520;
constexpr std::uint32_t kSkillRevivalHiddenText = 0x90A492AE; // TextData2
constexpr std::uint32_t kSkillAttackerText = 0xE3E43B35;      // TextData
// These are compared with the low 16 bits of a state key, see AbStateIsBlind.
constexpr std::uint32_t kAbStateBlindKeys[] = {76, 370, 414};
constexpr std::uint32_t kAbStateNoticeKey = 337;
constexpr std::uint32_t kAbStateNoticeText = 0x4F19C4B8; // TextData2
constexpr std::uint32_t kAbStateCooldownType = 31;
constexpr std::uint32_t kAbStateCancelled = 0xE72A517C;  // TextData2
constexpr std::uint32_t kAbStateNotCancelable = 0x9FEDBEC2; // TextData2
// The LP a skill costs (ActiveSkill row).
constexpr std::size_t kSkillLpCost = 168;

// The text of a 9/52 failure code: TextData for 4032-4047, TextData2 for a few others,
// TextData 0xE85E342A for any other code.
struct SkillFailText {
    std::uint16_t m_usCode;
    // 1 selects TextData; other values select TextData2.
    std::uint8_t m_ucTable;
    std::uint32_t m_uiText;
};
constexpr SkillFailText kSkillFailTexts[] = {
    {4032, 1, 0x17380921}, {4033, 1, 0x2594457D}, {4034, 1, 0x258B4C7B}, {4035, 1, 0x233D0568},
    {4036, 1, 0xCD4D0A1D}, {4037, 1, 0x1C4C0977}, {4038, 1, 0x1E3D0573}, {4039, 1, 0xC9E9C6D8},
    {4040, 1, 0xD4F5BC24}, {4041, 1, 0x84F8B9D8}, {4042, 1, 0xCD490130}, {4043, 1, 0x277C607E},
    {4044, 1, 0x7EFDAFD8}, {4045, 1, 0xD5FA042C}, {4046, 1, 0xD0F2FE09}, {4047, 1, 0x82ACBABB},
    {4048, 2, 0xCF4DF136}, {4052, 2, 0x0B4B3476}, {4055, 2, 0xD05E2A2C}, {4056, 2, 0x0E561B81},
};

// The texts the local player gets when a state starts (message kinds 3-5) or ends (1, 2).
constexpr std::uint32_t kAbStateStartTexts[] = {0x4EFACDCB, 0x6808C3CC, 0x0A653383};
// End texts are indexed by kind - 1 and start texts by kind - 3, so kind 4 takes the second start
// text. The range tests in the handlers must be changed together with the lengths of these lists.
constexpr std::uint32_t kAbStateEndTexts[] = {0xE5493047, 0x2D582C7D};

// Returns the length unchanged, so a handler can log and leave in one statement.
std::int32_t SkillDropped(const char* pcOperation, std::int32_t iLength) {
    platform::Log(platform::LogLevel::Debug, "%s: %d bytes do not hold its layout, dropped",
                  pcOperation, iLength);
    return iLength;
}

// A negative length is refused before the cast, which would make it a huge number. Handlers with a
// list call this twice: first for the fixed part that holds the count, then for the whole body.
bool SkillFits(std::int32_t iLength, const std::uint8_t* pucPayload, std::size_t need) {
    return pucPayload && iLength >= 0 && static_cast<std::size_t>(iLength) >= need;
}

// Decided by the row's index name, not by a fixed id. The damage handlers use it to suppress the
// display of amounts, and for other casters also the sequence itself.
bool SkillIsRevival(std::uint16_t usSkill) {
    return GetActiveSkillInfo(usSkill).GetIndexName() == "Revival01";
}

// The result is null when there is no character manager, so callers have to test it.
Char* SkillFind(std::uint16_t usHandle) {
    const CharacterManager* characters = CharacterManager::GetInstance();
    return characters ? characters->FindByHandle(usHandle) : nullptr;
}

// 2500 milliseconds give 2.5 seconds; 0xFFFFFFFF gives -3.0, the mark for no limit.
float SkillSeconds(std::uint32_t uiMs) {
    return uiMs == kSkillNoDuration ? kSkillUnlimited : static_cast<float>(uiMs) / 1000.0f;
}

// The result flags of a skill damage entry (9/57, 9/58, 9/82): bit 0 clear hides the hit.
std::uint32_t SkillEntryFlags(std::uint8_t ucFlags, std::uint32_t uiAlways, std::uint32_t uiAmount,
                              std::int32_t iHpAfter) {
    // The amount sits in the low 16 bits and is capped at 65535 so that a larger one cannot spill
    // into the flag bits. Example: flags 0x03, amount 300 (0x12C), always-bits 0x00800000 and 50
    // HP left give 0x4080012C; with 0 HP left it is 0xC080012C.
    std::uint32_t result = uiAlways | std::min<std::uint32_t>(uiAmount, 0xFFFF);
    // This bit works the other way round from those below: it is set when the wire bit is clear.
    result |= (ucFlags & 0x01) ? 0 : 0x04000000u;
    result |= (ucFlags & 0x02) ? 0x40000000u : 0;
    result |= (ucFlags & 0x04) ? 0x20000000u : 0;
    result |= (ucFlags & 0x08) ? 0x02000000u : 0;
    result |= (ucFlags & 0x10) ? 0x10000000u : 0;
    result |= (ucFlags & 0x20) ? 0x08000000u : 0;
    result |= (ucFlags & 0x40) ? 0x01000000u : 0;
    result |= iHpAfter == 0 ? 0x80000000u : 0;
    return result;
}

// The result flags of a 9/59 entry; the amount only when bit 4 shows it.
std::uint32_t SkillHitFlags(std::uint8_t ucFlags, std::int32_t iAmount, std::int32_t iHpAfter,
                            bool bShowAmount) {
    // The wire bits have other meanings than in SkillEntryFlags: 0x02 sets 0x20000000 here but
    // 0x40000000 there, so the two functions cannot be merged. Example: flags 0x11, amount 250 and
    // HP left give 0x008000FA when amounts are shown and 0x00800000 when they are not.
    std::uint32_t result = 0x00800000u;
    result |= (ucFlags & 0x01) ? 0 : 0x04000000u;
    result |= (ucFlags & 0x02) ? 0x20000000u : 0;
    result |= (ucFlags & 0x04) ? 0x10000000u : 0;
    result |= (ucFlags & 0x08) ? 0x08000000u : 0;
    if (bShowAmount && (ucFlags & 0x10)) {
        // The amount is signed here. Clamping lifts a negative one to 0 before the cast, which
        // would otherwise set the high flag bits.
        result |= static_cast<std::uint32_t>(std::clamp(iAmount, 0, 0xFFFF));
    }
    result |= iHpAfter == 0 ? 0x80000000u : 0;
    return result;
}

// The mark is set as soon as the message is read, while the damage itself may still wait in a
// queued sequence. A target that is not found is ignored.
void SkillMarkDying(std::uint16_t usTarget) {
    if (Char* target = SkillFind(usTarget)) {
        target->SetKilled(true);
    }
}

void SkillStartCooldownNow(std::uint16_t usSkill) {
    StartSkillCooldown(usSkill, GetApplicationTime(), 0.0f, 0.0f);
}

// True while the main character has a state of view type 31. The fire and hit handlers then start
// no cooldown; without a main character the answer is false.
bool SkillMainBlocksCooldown() {
    return g_pkMainChar && g_pkMainChar->FindAbStateByView(kAbStateCooldownType);
}

} // namespace

SkillServices& GetSkillServices() {
    // One shared object, built on the first call. It is handed out by non-const reference so that
    // other code can set its hooks, and users here test a hook before calling it.
    static SkillServices services;
    return services;
}

// ---- skill requests --------------------------------------------------------------------

bool GameFrameWork::CanRequestSkill(std::uint16_t usSkill) {
    // Set by SendBat68 and cleared by the abort ack: between the two no new skill is requested.
    if (m_ucCastAbort) {
        return false;
    }
    const ActiveSkillInfo row = GetActiveSkillInfo(usSkill);
    if (!row) {
        return false;
    }
    const AccountCharData& data = AccountCharData::Instance();
    // Having exactly the needed SP is enough: 40 against 40 passes, 39 does not. SP is tested
    // before LP, so a player short of both sees the SP text alone.
    if (data.GetSP() < GetEmpoweredValue160(usSkill)) {
        ShowSystemMessage(TextData::GetText(kSkillSpText));
        return false;
    }
    if (data.GetLP() < row.U32(kSkillLpCost)) {
        ShowSystemMessage(TextData3::GetText(kSkillLpText));
        return false;
    }
    // Despite its name the method also acts: a main character in state 1 goes to state 2 and the
    // server is told. This comes after the checks, so a refused skill leaves the state as it was.
    // Call it directly before sending a request.
    if (g_pkMainChar && g_pkMainChar->GetState() == 1) {
        g_pkMainChar->SetState(2);
        SendAct8(2);
    }
    return true;
}

// Allowed while the cast state is 0. The state is tested first because CanRequestSkill can show
// texts and change the character's state, which must not happen while another request is open.
void GameFrameWork::SendSkillObjReq(std::uint16_t usSkill, std::uint16_t usHandle) {
    if (m_iSkillCastState != 0 || !CanRequestSkill(usSkill)) {
        return;
    }
    std::array<std::uint8_t, 4> body{};
    PutU16(body.data(), usSkill);
    PutU16(body.data() + 2, usHandle);
    SendZoneMessage(9, 64, body.data(), static_cast<std::uint32_t>(body.size()));
    // State 2 means a request is waiting for its answer and blocks both request methods. The cast
    // ack moves it to 3; a failure, a cut, the fire message or a hit brings it back to 0.
    m_iSkillCastState = 2;
    m_bGroundPoint = false;
}

// Needs cast state 1, where SendSkillObjReq needs 0, so one call cannot pass for the other. The
// body is the id followed by two signed 32-bit coordinates, ten bytes in all.
void GameFrameWork::SendSkillFieldReq(std::uint16_t usSkill, std::int32_t iX, std::int32_t iY) {
    if (m_iSkillCastState != 1 || !CanRequestSkill(usSkill)) {
        return;
    }
    std::array<std::uint8_t, 10> body{};
    PutU16(body.data(), usSkill);
    PutI32(body.data() + 2, iX);
    PutI32(body.data() + 6, iY);
    SendZoneMessage(9, 65, body.data(), static_cast<std::uint32_t>(body.size()));
    m_iSkillCastState = 2;
}

// Asks for the running cast to be aborted. The cast state is freed at once, but the abort flag
// keeps CanRequestSkill refusing until On_NC_BAT_SKILLBASH_CASTABORT_ACK arrives.
void GameFrameWork::SendBat68() {
    SendZoneMessage(9, 68, nullptr, 0);
    m_iSkillCastState = 0;
    if (const auto& clear = GetActServices().m_kClearProductBar) {
        clear();
    }
    m_ucCastAbort = 1;
}

// ---- casting -----------------------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_BAT_SKILLBASH_CAST_FAIL_ACK(std::int32_t iLength,
                                                              const std::uint8_t* pucPayload) {
    if (!SkillFits(iLength, pucPayload, 2)) {
        return SkillDropped(__func__, iLength);
    }
    // Freed before anything else, so the player can request another skill after the failure.
    m_iSkillCastState = 0;
    if (const auto& clear = GetActServices().m_kClearProductBar) {
        clear();
    }
    platform::Log(platform::LogLevel::Debug, "%s: the cast failed", __func__);
    // The action is cancelled just when it belongs to a skill, so another action of the character
    // goes on.
    if (g_pkMainChar && g_pkMainChar->HasActionSkill()) {
        g_pkMainChar->CancelAction(false);
    }
    ShowSystemMessage(SkillFailMessage(GetU16(pucPayload)));
    return iLength;
}

// Searches the table from the front and takes the first match. The codes have gaps: 4049, for
// example, is not listed and gets the general text.
const char* GameFrameWork::SkillFailMessage(std::uint16_t usCode) {
    for (const SkillFailText& entry : kSkillFailTexts) {
        if (entry.m_usCode == usCode) {
            return entry.m_ucTable == 1 ? TextData::GetText(entry.m_uiText)
                                        : TextData2::GetText(entry.m_uiText);
        }
    }
    return TextData::GetText(kSkillFailOther);
}

std::int32_t GameFrameWork::On_NC_BAT_SKILLBASH_CAST_ACK(std::int32_t iLength,
                                                         const std::uint8_t*) {
    // The server accepted the request. The state stays non-zero, so new requests remain blocked
    // and a cut is still recognised as one for the own cast. The body is not read, hence no length
    // check.
    m_iSkillCastState = 3;
    return iLength;
}

// Serves both other casters and the main character. The action skill is cancelled for either; the
// block below adds what concerns the own cast.
std::int32_t GameFrameWork::On_NC_BAT_SOMEONESKILLBASH_CASTCUT_CMD(std::int32_t iLength,
                                                                   const std::uint8_t* pucPayload) {
    if (!SkillFits(iLength, pucPayload, 2)) {
        return SkillDropped(__func__, iLength);
    }
    Char* caster = SkillFind(GetU16(pucPayload));
    if (!caster) {
        return iLength;
    }
    if (caster->HasActionSkill()) {
        caster->CancelAction(true);
    }
    // States 2 and 3 are the ones with an open cast. If the fire message has already set the state
    // to 0, a late cut leaves the sequence and the product bar alone.
    if (caster == g_pkMainChar && (m_iSkillCastState == 2 || m_iSkillCastState == 3)) {
        m_iSkillCastState = 0;
        if (const auto& clear = GetActServices().m_kClearProductBar) {
            clear();
        }
        caster->DropCurrentSequence();
        caster->CancelAction(false);
        caster->PlayIdle();
        platform::Log(platform::LogLevel::Debug, "%s: the cast was cut", __func__);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BAT_SKILLBASH_CASTABORT_ACK(std::int32_t iLength,
                                                              const std::uint8_t*) {
    // Ends the waiting that SendBat68 began: from here CanRequestSkill can succeed again. This
    // happens even without a main character.
    m_ucCastAbort = 0;
    platform::Log(platform::LogLevel::Debug, "%s: the cast was aborted", __func__);
    if (MainChar* main = g_pkMainChar) {
        main->DropCurrentSequence();
        main->CancelAction(false);
    }
    return iLength;
}

// The caster is at offset 2 and the skill at 4; bytes 0-1 are not read. Another caster just gets
// the action hold; the casting bar, cast state and cooldown further down concern the main
// character.
std::int32_t GameFrameWork::On_NC_BAT_SKILLBASH_FIRE_CMD(std::int32_t iLength,
                                                         const std::uint8_t* pucPayload) {
    if (!SkillFits(iLength, pucPayload, 6)) {
        return SkillDropped(__func__, iLength);
    }
    const std::uint16_t usSkill = GetU16(pucPayload + 4);
    Char* caster = SkillFind(GetU16(pucPayload + 2));
    if (!caster) {
        platform::Log(platform::LogLevel::Debug, "%s: haven't char", __func__);
        return iLength;
    }
    if (caster != g_pkMainChar) {
        caster->SetActionHold(1);
        return iLength;
    }
    if (const auto& finish = GetSkillServices().m_kFinishCastingBar) {
        finish();
    }
    caster->SetActionHold(1);
    m_iSkillCastState = 0;
    // 0xFFFF stands for no skill here, so there is nothing to cool down.
    if (SkillMainBlocksCooldown() || usSkill == 0xFFFF) {
        return iLength;
    }
    // A locked skill does not start its cooldown here; it starts when On_NC_BAT_SKILLRELEASE_CMD
    // unlocks it. Without the hook a skill counts as not locked.
    const auto& locked = GetSkillServices().m_kIsSkillLocked;
    if (!locked || !locked(usSkill)) {
        SkillStartCooldownNow(usSkill);
    }
    return iLength;
}

// Other than a cut, this does not touch the cast state or the product bar, not even for the main
// character. A caster without an action skill keeps its sequence.
std::int32_t GameFrameWork::On_NC_BAT_SOMEONESKILLBASH_CANCEL_CMD(std::int32_t iLength,
                                                                  const std::uint8_t* pucPayload) {
    if (!SkillFits(iLength, pucPayload, 2)) {
        return SkillDropped(__func__, iLength);
    }
    Char* caster = SkillFind(GetU16(pucPayload));
    if (caster && caster->HasActionSkill()) {
        caster->CancelAction(false);
        caster->DropCurrentSequence();
    }
    return iLength;
}

// Locks the skill until its release message. The lock is what On_NC_BAT_SKILLBASH_FIRE_CMD asks
// about before it starts a cooldown.
std::int32_t GameFrameWork::On_NC_BAT_SKILLHOLD_CMD(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    if (!SkillFits(iLength, pucPayload, 2)) {
        return SkillDropped(__func__, iLength);
    }
    if (const auto& lock = GetSkillServices().m_kLockSkill) {
        lock(GetU16(pucPayload));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BAT_SKILLRELEASE_CMD(std::int32_t iLength,
                                                       const std::uint8_t* pucPayload) {
    if (!SkillFits(iLength, pucPayload, 2)) {
        return SkillDropped(__func__, iLength);
    }
    const std::uint16_t usSkill = GetU16(pucPayload);
    if (const auto& unlock = GetSkillServices().m_kUnlockSkill) {
        unlock(usSkill);
    }
    // The cooldown counts from the release, not from the moment the skill was fired. It starts
    // even when no unlock hook is set.
    SkillStartCooldownNow(usSkill);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BAT_ABSTATECANCEL_ACK(std::int32_t iLength,
                                                        const std::uint8_t* pucPayload) {
    if (!SkillFits(iLength, pucPayload, 2)) {
        return SkillDropped(__func__, iLength);
    }
    const std::uint16_t usCode = GetU16(pucPayload);
    // Codes other than 7281 and 7282 are taken without a message.
    if (usCode == 7281) {
        ShowSystemMessage(TextData2::GetText(kAbStateCancelled));
    } else if (usCode == 7282) {
        ShowSystemMessage(TextData2::GetText(kAbStateNotCancelable));
    }
    return iLength;
}

// ---- other casters' skills ----------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_BAT_SOMEONESKILLBASH_CAST_CMD(std::int32_t iLength,
                                                                const std::uint8_t* pucPayload) {
    if (!SkillFits(iLength, pucPayload, 6)) {
        return SkillDropped(__func__, iLength);
    }
    const std::uint16_t usSkill = GetU16(pucPayload);
    Char* caster = FindActorOrRequest(GetU16(pucPayload + 2), 9, 54);
    Char* target = FindActorOrRequest(GetU16(pucPayload + 4), 9, 54);
    // A missing target is passed on as null, so the caster still starts its skill. The main
    // character is left out because its own casts run through the request and ack handlers above.
    if (caster && caster != g_pkMainChar) {
        caster->OnChaseReport(target, true, usSkill);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BAT_SOMEONESKILLBASH_OBJ_CMD(std::int32_t iLength,
                                                               const std::uint8_t* pucPayload) {
    if (!SkillFits(iLength, pucPayload, 6)) {
        return SkillDropped(__func__, iLength);
    }
    const std::uint16_t usSkill = GetU16(pucPayload);
    Char* caster = FindActorOrRequest(GetU16(pucPayload + 2), 9, 66);
    Char* target = FindActorOrRequest(GetU16(pucPayload + 4), 9, 66);
    // Here the target is required, unlike in the cast message above: without it the caster gets no
    // chase report.
    if (caster && target && caster != g_pkMainChar) {
        caster->OnChaseReport(target, true, usSkill);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BAT_SOMEONESKILLBASH_FLD_CMD(std::int32_t iLength,
                                                               const std::uint8_t* pucPayload) {
    if (!SkillFits(iLength, pucPayload, 12)) {
        return SkillDropped(__func__, iLength);
    }
    const std::uint16_t usSkill = GetU16(pucPayload);
    Char* caster = FindActorOrRequest(GetU16(pucPayload + 2), 9, 67);
    if (caster && caster != g_pkMainChar) {
        // The same point is used twice: as floats for the move report and as integers for the
        // server position.
        const auto x = static_cast<float>(GetU32(pucPayload + 4));
        const auto y = static_cast<float>(GetU32(pucPayload + 8));
        caster->OnMoveReport(x, y, true, usSkill);
        // After the start: starting a skill ends the one before, and with it its point.
        caster->SetServerPosition(static_cast<std::int32_t>(GetU32(pucPayload + 4)),
                                  static_cast<std::int32_t>(GetU32(pucPayload + 8)), 1);
    }
    return iLength;
}

// ---- skill sequences ------------------------------------------------------------------------

namespace {

// Queues a sequence without damage. On_NC_BAT_SKILLBASH_DAMAGE_CMD later finds it by the sequence
// id and adds the hits, so the id must be the one from the start message. The caster takes
// ownership.
void SkillQueue(Char& caster, std::uint16_t usSkill, std::int16_t sSequence) {
    auto sequence = std::make_unique<SkillSequence>();
    sequence->m_usSkillId = usSkill;
    sequence->m_sSequenceId = sSequence;
    caster.QueueSkillSequence(std::move(sequence));
}

} // namespace

std::int32_t GameFrameWork::On_NC_BAT_SKILLBASH_OBJ_START_CMD(std::int32_t iLength,
                                                              const std::uint8_t* pucPayload) {
    if (!SkillFits(iLength, pucPayload, 6)) {
        return SkillDropped(__func__, iLength);
    }
    const std::uint16_t usSkill = GetU16(pucPayload);
    // A skill without an active row queues nothing; damage that arrives for its sequence id is
    // then handled by the path for a missing sequence.
    if (g_pkMainChar && GetActiveSkillInfo(usSkill)) {
        SkillQueue(*g_pkMainChar, usSkill, static_cast<std::int16_t>(GetU16(pucPayload + 4)));
    }
    return iLength;
}

// Layout: caster at 0, skill at 2, target at 4, sequence id at 6.
std::int32_t GameFrameWork::On_NC_BAT_SOMEONESKILLBASH_OBJ_START_CMD(std::int32_t iLength,
                                                                     const std::uint8_t* pucPayload) {
    if (!SkillFits(iLength, pucPayload, 8)) {
        return SkillDropped(__func__, iLength);
    }
    const std::uint16_t usSkill = GetU16(pucPayload + 2);
    Char* caster = FindActorOrRequest(GetU16(pucPayload), 9, 79);
    Char* target = FindActorOrRequest(GetU16(pucPayload + 4), 9, 79);
    if (!caster) {
        return iLength;
    }
    if (caster != g_pkMainChar && target) {
        caster->OnChaseReport(target, true, usSkill);
    }
    // Queued even when the target is missing and for the main character too, so that the damage
    // message that follows can find the sequence.
    SkillQueue(*caster, usSkill, static_cast<std::int16_t>(GetU16(pucPayload + 6)));
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BAT_SKILLBASH_FLD_START_CMD(std::int32_t iLength,
                                                              const std::uint8_t* pucPayload) {
    if (!SkillFits(iLength, pucPayload, 12)) {
        return SkillDropped(__func__, iLength);
    }
    const std::uint16_t usSkill = GetU16(pucPayload);
    if (g_pkMainChar && GetActiveSkillInfo(usSkill)) {
        // The cast point is stored before the sequence is queued, so it is in place once the
        // sequence can run.
        m_iCastX = GetI32(pucPayload + 2);
        m_iCastY = GetI32(pucPayload + 6);
        SkillQueue(*g_pkMainChar, usSkill, static_cast<std::int16_t>(GetU16(pucPayload + 10)));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BAT_SOMEONESKILLBASH_FLD_START_CMD(std::int32_t iLength,
                                                                     const std::uint8_t* pucPayload) {
    if (!SkillFits(iLength, pucPayload, 14)) {
        return SkillDropped(__func__, iLength);
    }
    const std::uint16_t usSkill = GetU16(pucPayload + 2);
    // Tested before the caster is looked up, so a skill without a row causes no actor request.
    if (!GetActiveSkillInfo(usSkill)) {
        return iLength;
    }
    Char* caster = FindActorOrRequest(GetU16(pucPayload), 9, 81);
    if (!caster) {
        return iLength;
    }
    if (caster != g_pkMainChar) {
        // The main character gets no move report here; its cast point comes with the message for
        // the own field skill.
        caster->OnMoveReport(static_cast<float>(GetU32(pucPayload + 4)),
                             static_cast<float>(GetU32(pucPayload + 8)), true, usSkill);
    }
    SkillQueue(*caster, usSkill, static_cast<std::int16_t>(GetU16(pucPayload + 12)));
    return iLength;
}

// ---- skill damage ---------------------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_BAT_SKILLBASH_HIT_CMD(std::int32_t iLength,
                                                        const std::uint8_t* pucPayload) {
    if (!SkillFits(iLength, pucPayload, 11)) {
        return SkillDropped(__func__, iLength);
    }
    const std::uint16_t usSkill = GetU16(pucPayload);
    const std::size_t count = pucPayload[2];
    // The fixed part had to be checked first to read the count in byte 2. With 3 entries the body
    // needs 11 + 3 * 14 = 53 bytes; a shorter one is dropped whole, before an entry is used.
    if (!SkillFits(iLength, pucPayload, 11 + count * kSkillDamageEntry)) {
        return SkillDropped(__func__, iLength);
    }
    if (const auto& finish = GetSkillServices().m_kFinishCastingBar) {
        finish();
    }
    // Runs before the test for a main character, so the cooldown starts even if there is none to
    // show the hit.
    if (!SkillMainBlocksCooldown()) {
        SkillStartCooldownNow(usSkill);
    }
    MainChar* main = g_pkMainChar;
    if (!main) {
        return iLength;
    }
    main->SetActionHold(1);
    const bool revival = SkillIsRevival(usSkill);
    auto sequence = std::make_unique<SkillSequence>();
    sequence->m_usSkillId = usSkill;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = pucPayload + 11 + i * kSkillDamageEntry;
        const std::uint16_t usTarget = GetU16(entry);
        // HP arrives signed. Without the floor, -5 would become 4294967291 in the unsigned cast.
        auto hp = static_cast<std::uint32_t>(std::max(GetI32(entry + 8), 0));
        // The call may lower hp, so the flags and the death test below work on the limited value.
        // A false result skips this entry and the loop goes on with the next.
        if (!ClampToMaxHp(usTarget, hp)) {
            continue;
        }
        const std::uint32_t flags = SkillEntryFlags(entry[2], 0x00800000u, GetU32(entry + 4),
                                                    static_cast<std::int32_t>(hp));
        // For a revival the show argument is 0, so its entries are not displayed as hits.
        sequence->m_kDamage.Add(flags, usTarget, GetU16(entry + 12), hp, revival ? 0 : 1, false,
                                -1);
        if (hp == 0) {
            SkillMarkDying(usTarget);
        }
    }
    // Queued even when the list was empty or all entries were skipped. Ownership moves to the
    // character, so the pointer must not be used afterwards.
    main->QueueSkillSequence(std::move(sequence));
    m_iSkillCastState = 0;
    return iLength;
}

// A hit on the main character by somebody else. Layout: caster at 0, skill at 2, flags at 12,
// amount at 14, HP at 18, serial at 22.
std::int32_t GameFrameWork::On_NC_BAT_SOMEONESKILLBASH_HITME_CMD(std::int32_t iLength,
                                                                 const std::uint8_t* pucPayload) {
    if (!SkillFits(iLength, pucPayload, 24)) {
        return SkillDropped(__func__, iLength);
    }
    const std::uint16_t usSkill = GetU16(pucPayload + 2);
    // Stands before the caster lookup, so the notice appears even when the caster is not found.
    if (usSkill == kSkillRevivalHidden) {
        ShowBattleMessage(TextData2::GetText(kSkillRevivalHiddenText));
    }
    Char* caster = SkillFind(GetU16(pucPayload));
    MainChar* main = g_pkMainChar;
    if (!caster || !main || caster == main) {
        return iLength;
    }
    caster->SetActionHold(1);
    const bool revival = SkillIsRevival(usSkill);
    const std::uint8_t ucFlags = pucPayload[12];
    const std::uint32_t amount = GetU32(pucPayload + 14);
    auto hp = static_cast<std::uint32_t>(std::max(GetI32(pucPayload + 18), 0));
    // The result is not used here, unlike in the list handlers: the main character's own damage is
    // kept in either case, with hp as the call leaves it.
    ClampToMaxHp(main->GetHandle(), hp);
    auto sequence = std::make_unique<SkillSequence>();
    sequence->m_usSkillId = usSkill;
    sequence->m_kDamage.Add(
        SkillEntryFlags(ucFlags, 0x00C00000u, amount, static_cast<std::int32_t>(hp)),
        main->GetHandle(), GetU16(pucPayload + 22), hp, revival ? 0 : 1, false, -1);
    if (hp == 0) {
        // A player's killing blow: the killer's name comes with the own death.
        if ((ucFlags & 0x01) && amount > 0 && !main->IsKilled()) {
            CharDeadEvent_InformWhoKilledMe::Queue(this, main->GetHandle(), caster->GetHandle());
        }
        // Set after the test above, which needs the old value: a second deadly hit finds IsKilled
        // true and queues no second event.
        main->SetKilled(true);
    } else if ((ucFlags & 0x01) && !caster->IsMob()) {
        // Reached for a visible hit by a caster that is not a mob, when HP is left. An attacker
        // already in the recent notices is not announced again, so a series of hits gives one line
        // as long as the entry stays there.
        const bool known = std::any_of(
            GetRecentNotices().begin(), GetRecentNotices().end(),
            [caster](const RecentNotice& notice) { return notice.m_usHandle == caster->GetHandle(); });
        if (!known) {
            NoteAttacker(caster->GetHandle(), GetApplicationTime());
            const std::string line =
                FormatChecked(TextData::GetText(kSkillAttackerText), {caster->GetName()});
            ShowSystemMessage(line.c_str());
        }
    }
    // For a revival the sequence is not queued and is freed on return; the killed mark and the
    // notices above have been handled by then.
    if (!revival) {
        caster->QueueSkillSequence(std::move(sequence));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BAT_SOMEONESKILLBASH_HIT_CMD(std::int32_t iLength,
                                                               const std::uint8_t* pucPayload) {
    if (!SkillFits(iLength, pucPayload, 13)) {
        return SkillDropped(__func__, iLength);
    }
    const std::size_t count = pucPayload[12];
    // The count is in byte 12 and the list starts at 13: two entries need 13 + 2 * 13 = 39 bytes.
    if (!SkillFits(iLength, pucPayload, 13 + count * kSkillHitEntry)) {
        return SkillDropped(__func__, iLength);
    }
    const std::uint16_t usSkill = GetU16(pucPayload + 2);
    Char* caster = SkillFind(GetU16(pucPayload));
    if (!caster) {
        return iLength;
    }
    caster->SetActionHold(1);
    const bool revival = SkillIsRevival(usSkill);
    auto sequence = std::make_unique<SkillSequence>();
    sequence->m_usSkillId = usSkill;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = pucPayload + 13 + i * kSkillHitEntry;
        const std::uint16_t usTarget = GetU16(entry);
        if (g_pkMainChar && usTarget == g_pkMainChar->GetHandle()) {
            continue; // main's own damage comes with 9/58
        }
        auto hp = static_cast<std::uint32_t>(std::max(GetI32(entry + 2), 0));
        if (!ClampToMaxHp(usTarget, hp)) {
            continue;
        }
        // With the last argument false, a revival's amounts are left out of the flags while the
        // remaining bits are kept.
        const std::uint32_t flags = SkillHitFlags(entry[10], GetI32(entry + 6),
                                                  static_cast<std::int32_t>(hp), !revival);
        sequence->m_kDamage.Add(flags, usTarget, GetU16(entry + 11), hp, 0, false, -1);
        if (hp == 0) {
            SkillMarkDying(usTarget);
        }
    }
    // The list can end up empty although the count was not zero, for example when the main
    // character was the one target. Nothing is queued then.
    if (!sequence->m_kDamage.IsEmpty() && !revival) {
        caster->QueueSkillSequence(std::move(sequence));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BAT_SKILLBASH_DAMAGE_CMD(std::int32_t iLength,
                                                           const std::uint8_t* pucPayload) {
    if (!SkillFits(iLength, pucPayload, 5)) {
        return SkillDropped(__func__, iLength);
    }
    const std::size_t count = pucPayload[4];
    if (!SkillFits(iLength, pucPayload, 5 + count * kSkillDamageEntry)) {
        return SkillDropped(__func__, iLength);
    }
    // Read as a signed 16-bit number, the same way the start handlers store it; the two must agree
    // or the sequence is not found.
    const auto sSequence = static_cast<std::int16_t>(GetU16(pucPayload));
    Char* caster = SkillFind(GetU16(pucPayload + 2));
    if (!caster) {
        platform::Log(platform::LogLevel::Debug, "%s: haven't char", __func__);
        return iLength;
    }
    ApplySkillDamageEntries(*caster, sSequence, pucPayload + 5, count);
    return iLength;
}

// Adds the hits to the caster's waiting sequence or, when there is none with this id, applies them
// at once. It does not check the length: the caller must have made sure that count entries of 14
// bytes can be read.
void GameFrameWork::ApplySkillDamageEntries(Char& caster, std::int16_t sSequence,
                                            const std::uint8_t* pucEntries, std::size_t count) {
    SkillSequence* sequence = caster.FindSkillSequence(sSequence);
    const std::uint16_t usMain = g_pkMainChar ? g_pkMainChar->GetHandle() : 0xFFFF;
    const bool casterIsMain = &caster == g_pkMainChar;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = pucEntries + i * kSkillDamageEntry;
        const std::uint16_t usTarget = GetU16(entry);
        const std::uint8_t ucFlags2 = entry[3];
        const std::int32_t iHp = GetI32(entry + 8);
        const bool targetIsMain = usTarget == usMain;
        // The bit 0x00400000 marks targets other than the main character. For such a target with
        // bit 1 of the second flag byte set, the value is 0x00D00000.
        std::uint32_t always = 0x00800000u | (targetIsMain ? 0 : 0x00400000u);
        always |= (ucFlags2 & 0x02) ? 0x00100000u : 0;
        const std::uint32_t flags = SkillEntryFlags(entry[2], always, GetU32(entry + 4), iHp);
        const auto hp = static_cast<std::uint32_t>(std::max(iHp, 0));
        const std::uint16_t serial = GetU16(entry + 12);
        // The second flag byte can report a death by itself: bit 0 marks the target as killed even
        // if its HP is not 0.
        if (iHp == 0 || (ucFlags2 & 0x01)) {
            SkillMarkDying(usTarget);
        }
        if (sequence) {
            // Shown when the main character is on either side of the hit; fights between others
            // are not.
            const std::uint8_t show = casterIsMain || targetIsMain ? 1 : 0;
            // With sequence id 7, the index is 1 if the main character casts, 7 if it is the
            // target of someone else, and -1 if it takes no part.
            const std::int16_t index = casterIsMain ? 1 : (targetIsMain ? sSequence : -1);
            sequence->m_kDamage.Add(flags, usTarget, serial, hp, show, false, index);
            // The sequence applies its damage later, so the immediate path below must be skipped
            // or the hit would count twice.
            continue;
        }
        // No such sequence: the hit shows at once. A following entry for the same
        // target takes this one's place, as in a damage list.
        if (i + 1 < count && GetU16(entry + kSkillDamageEntry) == usTarget) {
            // Compares direct neighbours alone: targets A, A, B apply the second A and B, while A,
            // B, A apply three hits. The killed mark of a skipped entry has already been set
            // above.
            continue;
        }
        DamageInfo record;
        record.m_uiFlags = flags;
        record.m_usTarget = usTarget;
        record.m_uiHP = hp;
        record.m_uiHPSerial = serial;
        record.m_ucShow = casterIsMain || targetIsMain ? 1 : 0;
        // The counter is set before the record is applied, and left alone if the flags carry
        // kNoSerial. A victim that is not found has no counter to set.
        if (Char* victim = AttackSequenceManager::FindChar(usTarget); victim && !(flags & DamageInfo::kNoSerial)) {
            victim->SetSyncCounter(serial, iHp);
        }
        record.Apply(&caster);
    }
}

// ---- abnormal states ------------------------------------------------------------------------

namespace {

// Kinds outside 3 to 5 have no start text. The notice is chosen by the low 16 bits of the key and
// can follow a start text: key 131409 (2 * 65536 + 337) gets it as 337 does.
void AbStateShowStartTexts(GameFrameWork& game, const DataRow& row, std::uint32_t key) {
    const std::uint32_t kind = row.U32(AbStateRow::kMessageKind);
    if (kind >= 3 && kind <= 5) {
        game.ShowSystemMessage(TextData::GetText(kAbStateStartTexts[kind - 3]));
    }
    if (static_cast<std::uint16_t>(key) == kAbStateNoticeKey) {
        game.ShowSystemMessage(TextData2::GetText(kAbStateNoticeText));
    }
}

// The state of the row is held once its start message was taken (added or refreshed).
bool AbStateHeld(const Char& actor, const DataRow& row) {
    // The row is tested first, so the id is not read from a missing one.
    return row && actor.FindHeldState(row.U16(AbStateRow::kId)) != nullptr;
}

// The upper half of the key is ignored: 65612 (65536 + 76) counts as blind just like 76.
bool AbStateIsBlind(std::uint32_t key) {
    return std::find(std::begin(kAbStateBlindKeys), std::end(kAbStateBlindKeys),
                     static_cast<std::uint16_t>(key)) != std::end(kAbStateBlindKeys);
}

} // namespace

std::int32_t GameFrameWork::On_NC_BAT_ABSTATESET_CMD(std::int32_t iLength,
                                                     const std::uint8_t* pucPayload) {
    if (!SkillFits(iLength, pucPayload, 6)) {
        return SkillDropped(__func__, iLength);
    }
    const std::uint32_t key = GetU32(pucPayload + 2);
    Char* actor = SkillFind(GetU16(pucPayload));
    if (!actor) {
        return iLength;
    }
    // The start is reported before the held test below, because that test asks whether the actor
    // took the state. In the other order a fresh state would give no text.
    actor->OnAbStateViewStart(key, kSkillUnlimited, false);
    const DataRow row = FindAbStateByKey(key);
    if (actor == g_pkMainChar && AbStateHeld(*actor, row)) {
        AbStateShowStartTexts(*this, row, key);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BAT_ABSTATERESET_CMD(std::int32_t iLength,
                                                       const std::uint8_t* pucPayload) {
    if (!SkillFits(iLength, pucPayload, 6)) {
        return SkillDropped(__func__, iLength);
    }
    const std::uint32_t key = GetU32(pucPayload + 2);
    Char* actor = SkillFind(GetU16(pucPayload));
    if (!actor) {
        return iLength;
    }
    // The view ends even when the key has no row; the row is needed for the end text alone.
    actor->OnAbStateViewEnd(key);
    const DataRow row = FindAbStateByKey(key);
    if (actor == g_pkMainChar && row) {
        const std::uint32_t kind = row.U32(AbStateRow::kMessageKind);
        // Kinds 1 and 2 select the end texts, kinds 3 to 5 the start texts, so a state has a text
        // for its start or for its end, not both.
        if (kind == 1 || kind == 2) {
            ShowSystemMessage(TextData::GetText(kAbStateEndTexts[kind - 1]));
        }
    }
    if (AbStateIsBlind(key) && m_spBlindEffect) {
        m_spBlindEffect->EndSoon();
    }
    return iLength;
}

// The main character's own state, with the key at 0 and the time in milliseconds at 4. On top of
// showing the state it stops automatic play where the state demands it and starts the blind
// effect.
std::int32_t GameFrameWork::On_NC_BAT_MYABSTATESET_CMD(std::int32_t iLength,
                                                       const std::uint8_t* pucPayload) {
    if (!SkillFits(iLength, pucPayload, 8)) {
        return SkillDropped(__func__, iLength);
    }
    MainChar* main = g_pkMainChar;
    if (!main) {
        return iLength;
    }
    const std::uint32_t key = GetU32(pucPayload);
    main->OnAbStateViewStart(key, SkillSeconds(GetU32(pucPayload + 4)), false);
    const DataRow row = FindAbStateByKey(key);
    if (AbStateHeld(*main, row)) {
        const std::uint32_t kind = row.U32(AbStateRow::kMessageKind);
        if (kind >= 3 && kind <= 5) {
            ShowSystemMessage(TextData::GetText(kAbStateStartTexts[kind - 3]));
        }
        // Inside the held test, so a state that was not taken does not interrupt automatic play or
        // the navigator route here.
        if (kind == 6 || kind == 7 || row.U32(AbStateRow::kSecondKind) == 8) {
            StopAutoPlay();
            StopNavigatorRouteWithNotice();
        }
        if (static_cast<std::uint16_t>(key) == kAbStateNoticeKey) {
            ShowSystemMessage(TextData2::GetText(kAbStateNoticeText));
        }
    }
    // Looks at the character's present locks and not at this state's row, so a lock from an
    // earlier state stops automatic play too.
    if (main->GetMoveLockCount() != 0 || main->GetSkillBlockCount() != 0) {
        StopAutoPlay();
    }
    if (AbStateIsBlind(key)) {
        const DataRow sub = FindSubAbStateByName(AbStateSubName(row));
        // The time comes from the sub state's row and not from the message: 4000 milliseconds give
        // 4.0 seconds and a second argument of 3.0. Without a sub row it is 0.01 seconds, so the
        // effect is over almost at once.
        const float seconds =
            sub ? static_cast<float>(SubAbStateDuration(sub)) / 1000.0f : 0.01f;
        if (m_spBlindEffect) {
            m_spBlindEffect->Start(seconds, 0.75f * seconds);
        }
        main->SetTarget(nullptr);
        // With queued sequences the server is told first and then the sequence ends here; with an
        // empty queue neither is needed.
        if (main->GetQueuedCount() > 0) {
            SendBat50();
            main->EndSequence();
        }
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BAT_MYABSTATEVIEW_CMD(std::int32_t iLength,
                                                        const std::uint8_t* pucPayload) {
    if (!SkillFits(iLength, pucPayload, 8)) {
        return SkillDropped(__func__, iLength);
    }
    MainChar* main = g_pkMainChar;
    const std::uint32_t key = GetU32(pucPayload);
    const DataRow row = FindAbStateByKey(key);
    const DataRow view = GetAbStateView(row.U16(AbStateRow::kId));
    // One common exit: the state must have both its own row and a view row, and there must be a
    // main character to show it on.
    if (!main || !row || !view) {
        return iLength;
    }
    // Either condition is enough: a '-' in the view row or a hide field of 0. Note that 0 is the
    // value that makes the state quiet.
    const bool quiet = view.U8(AbStateViewRow::kViewFlag) == '-' || row.U8(AbStateRow::kHide) == 0;
    main->OnAbStateViewStart(key, SkillSeconds(GetU32(pucPayload + 4)), quiet);
    if (AbStateHeld(*main, row)) {
        // The texts do not depend on quiet; it is enough that the state is held.
        AbStateShowStartTexts(*this, row, key);
    }
    return iLength;
}

// Used when a state takes control from the player. Following ends too, through the null target,
// even when no auto mode hook is set.
void GameFrameWork::StopAutoPlay() {
    if (const auto& stop = GetActServices().m_kStopAutoMode) {
        stop();
    }
    FollowTarget(nullptr, false);
}
