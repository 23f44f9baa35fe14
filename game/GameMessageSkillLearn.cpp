// Department 18: the main character's skills (learning, forgetting, empower points and
// their distribution, cool times), skill use by other actors and revival. A body shorter
// than its layout is logged and dropped; the message is still taken (the result is its
// length).

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "data/AccountCharData.h"
#include "data/ByteFields.h"
#include "data/CheckedFormat.h"
#include "data/DataServices.h"
#include "data/ErrorCodeText.h"
#include "data/LearnedSkills.h"
#include "data/SkillCooldown.h"
#include "data/SkillEmpower.h"
#include "data/SkillTables.h"
#include "data/TextData.h"
#include "effects/SoundMgr.h"
#include "game/CharacterWinViews.h"
#include "game/GameFrameWork.h"
#include "game/GameWindowSet.h"
#include "game/QuestUiTriggers.h"
#include "game/SightServices.h"
#include "game/SkillServices.h"
#include "platform/Log.h"
#include "ui/MsgBox.h"
#include "ui/RkWinMgr.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

namespace {

// These keys go to TextData::GetText. The learn and forget texts are formats filled with a skill
// name, the gain text is one filled with a number, and the remaining ones take no argument.
constexpr std::uint32_t kLearnText = 0xE3FC2944;
constexpr std::uint32_t kEmpowerResetText = 0x939C8493;
constexpr std::uint32_t kEmpowerGainText = 0xD1EB2A3F;
constexpr std::uint32_t kEmpowerDoneText = 0xC9403836;
constexpr std::uint32_t kEmpowerFailText = 0xE404CCC6;
constexpr std::uint32_t kSkillResultText = 0x4969746B;
constexpr std::uint32_t kSummonForgetText = 0x7DA3CAF4;
constexpr std::uint32_t kForgetText = 0x86AE677D;
constexpr std::uint16_t kEmpowerDone = 2177;
constexpr std::uint16_t kSkillResultShown = 2820;
// The forget ack has no separate kind field, so these two result codes also tell which skill table
// the id belongs to.
constexpr std::uint16_t kForgetActive = 5377;
constexpr std::uint16_t kForgetPassive = 5381;
// The trades (production skills) a character may hold.
constexpr std::uint16_t kFirstTrade = 29100;
// Both ends count as trades: 29100 and 29200 pass the test in the forget handler, 29201 does not.
constexpr std::uint16_t kLastTrade = 29200;
constexpr std::uint32_t kLearnSound = 15;
constexpr std::int32_t kSummonBoxStyle = 1;
// The target kind whose point and skill wait in the actor until the skill's own message.
constexpr std::int32_t kSkillPointLater = 67;
// Row fields: the display name of the active and passive skill rows, the active row's
// target kind and its action names (the ones a summoning skill's row names
// "SummonMate01" in).
constexpr std::size_t kSkillDisplayName = 34;
constexpr std::size_t kSkillNameSize = 32;
constexpr std::size_t kSkillTargetKind = 188;
// The two name fields lie next to each other: 95 plus the 32 bytes of one name gives 127.
constexpr std::size_t kSkillActionNames[] = {95, 127};
constexpr std::string_view kSummonAction = "SummonMate01";
// An entry of the cool time list holds the skill id at offset 0 and the milliseconds at offset 4;
// the two bytes between them are not read.
constexpr std::size_t kCoolTimeEntry = 8;

// Handlers pass __func__, so the log line names the message. Handing the length back lets them log
// and leave in one return statement.
std::int32_t SkillMsgDropped(const char* pcOperation, std::int32_t iLength) {
    platform::Log(platform::LogLevel::Debug, "%s: %d bytes do not hold its layout, dropped",
                  pcOperation, iLength);
    return iLength;
}

// The sign is tested before the cast because a length of -1 would turn into a huge size_t and
// pass. The need is a minimum, so longer bodies are accepted.
bool SkillMsgFits(std::int32_t iLength, const std::uint8_t* pucPayload, std::size_t need) {
    return pucPayload && iLength >= 0 && static_cast<std::size_t>(iLength) >= need;
}

// The copy outlives the row, which in the learn handler goes out of scope before the message is
// formatted, and it gives the callers a terminated c_str().
std::string SkillMsgName(const DataRow& kRow) {
    return std::string(kRow.Text(kSkillDisplayName, kSkillNameSize));
}

// Without a table the result is a default-built row. Callers test the row before reading from it,
// so they handle a missing table and a missing id in the same place.
ActiveSkillInfo SkillMsgActiveRow(std::uint16_t usSkill) {
    const ActSkillInfoTab* pkTable = ActSkillInfoTab::GetInstance();
    return pkTable ? pkTable->GetRowById(usSkill) : ActiveSkillInfo();
}

PassiveSkillInfo SkillMsgPassiveRow(std::uint16_t usSkill) {
    const PasSkillInfoTab* pkTable = PasSkillInfoTab::GetInstance();
    return pkTable ? pkTable->GetRowById(usSkill) : PassiveSkillInfo();
}

// One match in either of the two action fields is enough; the comparison is exact and
// case-sensitive.
bool SkillMsgIsSummoning(const ActiveSkillInfo& kRow) {
    return std::any_of(std::begin(kSkillActionNames), std::end(kSkillActionNames),
                       [&kRow](std::size_t offset) { return kRow.Text(offset, kSkillNameSize) == kSummonAction; });
}

// The effect hook may be unset, in which case nothing is shown. The position is read from the
// actor's node at the moment of the call, so the effect starts where the actor stands now.
void SkillMsgEffectAt(const char* pcName, const Char& kActor) {
    if (const auto& kEffectAt = GetSightServices().m_kEffectAt) {
        kEffectAt(pcName, *kActor.GetNodePosition());
    }
}

void SkillMsgRefreshIcons() {
    if (const auto& kRefresh = GetDataServices().m_kRefreshSkillIcons) {
        kRefresh();
    }
}

// A null window is accepted, so handlers can pass the result of GetWin straight in.
void SkillMsgClose(RkWin* pkWin) {
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance(); pkManager && pkWin) {
        pkManager->Close(pkWin);
    }
}

// A revived actor: normal state, its HP and SP, the idle pose and the revival effect.
void SkillMsgRevive(Char& kActor, std::uint32_t uiHP, std::uint32_t uiSP) {
    kActor.SetState(1);
    kActor.SetHP(static_cast<std::int32_t>(uiHP));
    kActor.SetStatusValue(1, static_cast<std::int32_t>(uiSP));
    kActor.PlayIdle();
    SkillMsgEffectAt("RevivalTarget", kActor);
}

// A cool time the server reports for a skill of the active table: a running cooldown ends
// that many seconds from now, a skill without one starts it.
void SkillMsgCoolTime(std::uint16_t usSkill, float fSeconds) {
    // The row lookup serves as an existence test: an id without a row in the active table starts
    // no cooldown and changes none.
    if (SkillMsgActiveRow(usSkill)) {
        SetSkillCooldownRemaining(usSkill, fSeconds);
    }
}

} // namespace

// The id is in bytes 0-1 and byte 2 picks the branch: non-zero adds a passive skill, zero a
// learned one. The skill is added before its row is looked up, so an id without a row is still
// held by the character.
std::int32_t GameFrameWork::On_NC_SKILL_LEARN_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!SkillMsgFits(iLength, pucPayload, 3)) {
        return SkillMsgDropped(__func__, iLength);
    }
    const std::uint16_t usSkill = GetU16(pucPayload);
    std::string kName;
    bool bKnown = false;
    if (pucPayload[2] != 0) {
        AddPassiveSkill(usSkill);
        if (const PassiveSkillInfo kRow = SkillMsgPassiveRow(usSkill)) {
            kName = SkillMsgName(kRow);
            bKnown = true;
        }
    } else {
        AddLearnedSkill(usSkill, nullptr, 0);
        // An id that came in as non-passive by byte 2 can still be a passive one by this test; the
        // production display is then refreshed through its hook, if one is set.
        if (IsPassiveSkillId(usSkill)) {
            if (const auto& kRefresh = GetSkillServices().m_kRefreshProduction) {
                kRefresh();
            }
        }
        if (const ActiveSkillInfo kRow = SkillMsgActiveRow(usSkill)) {
            kName = SkillMsgName(kRow);
            bKnown = true;
        }
    }
    // The effect, the message with the name and the window refresh need a row. The quest trigger
    // and the sound further down do not depend on it.
    if (bKnown) {
        if (g_pkMainChar) {
            SkillMsgEffectAt("SkillLevelUp", *g_pkMainChar);
        }
        ShowSystemMessage(FormatChecked(TextData::GetText(kLearnText), {kName.c_str()}).c_str());
        RefreshSkillWin();
    }
    // A quest waiting for a learned skill hears of it once.
    GetQuestUiTriggers().Fire(QuestUiTriggers::kSkillLearnedKind);
    if (SoundMgr* pkSounds = SoundMgr::GetInstance()) {
        pkSounds->PlayInterfaceSound(kLearnSound);
    }
    return iLength;
}

// Byte 0 is the new total of free points and replaces the old one. The spent points are cleared
// before the icons are refreshed, so that the refresh works on the cleared state.
std::int32_t GameFrameWork::On_NC_SKILL_EMPOWER_RESET_CMD(std::int32_t iLength,
                                                          const std::uint8_t* pucPayload) {
    if (!SkillMsgFits(iLength, pucPayload, 1)) {
        return SkillMsgDropped(__func__, iLength);
    }
    ClearActiveSkillEmpower();
    SetSkillPowerPoint(pucPayload[0]);
    SkillMsgRefreshIcons();
    ShowSystemMessage(TextData::GetText(kEmpowerResetText));
    return iLength;
}

// The byte carries the total, not the gain. With 3 points held and 5 sent, the message reports 2
// and 5 is stored; with 3 held and 2 sent, nothing is shown and 2 is stored.
std::int32_t GameFrameWork::On_NC_SKILL_EMPOWER_POINT_CMD(std::int32_t iLength,
                                                          const std::uint8_t* pucPayload) {
    if (!SkillMsgFits(iLength, pucPayload, 1)) {
        return SkillMsgDropped(__func__, iLength);
    }
    const std::uint32_t uiPoints = pucPayload[0];
    // The old total has to be read before SetSkillPowerPoint overwrites it, otherwise the
    // difference would be zero.
    const std::uint32_t uiHeld = GetSkillPowerPoint();
    // This test also keeps the unsigned subtraction below from wrapping round.
    if (uiPoints > uiHeld) {
        ShowSystemMessage(FormatChecked(TextData::GetText(kEmpowerGainText), {uiPoints - uiHeld}).c_str());
    }
    SetSkillPowerPoint(uiPoints);
    return iLength;
}

// Closes a request that SendSkillEmpower noted with AddEmpowerRequest. The id is at offset 0 and
// the result at 2; a result other than 2177 cancels the request, 2177 applies it.
std::int32_t GameFrameWork::On_NC_SKILL_EMPOWER_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!SkillMsgFits(iLength, pucPayload, 4)) {
        return SkillMsgDropped(__func__, iLength);
    }
    const std::uint16_t usSkill = GetU16(pucPayload);
    const std::uint16_t usResult = GetU16(pucPayload + 2);
    if (usResult != kEmpowerDone) {
        CancelEmpowerRequest(usSkill);
        ShowSystemMessage(FormatChecked("%s errcode:%d", {TextData::GetText(kEmpowerFailText), usResult}).c_str());
        return iLength;
    }
    ApplyEmpowerResult(usSkill);
    SkillMsgRefreshIcons();
    ShowSystemMessage(TextData::GetText(kEmpowerDoneText));
    // The applied points are already in the data at this time, so the page is redrawn with them.
    // Without a skill window view the handler ends with the data updated.
    if (ISkillView* pkSkills = GetView<ISkillView>(GameWinSlot::SkillWin)) {
        pkSkills->RefreshEmpowerPage();
        pkSkills->NotifySkillPower(1);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_SKILL_REVIVE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!SkillMsgFits(iLength, pucPayload, 8)) {
        return SkillMsgDropped(__func__, iLength);
    }
    // The body does not say which of the two menus led to the revival, so both are closed.
    SkillMsgClose(GetWin(GameWinSlot::ReviveMenuWin));
    SkillMsgClose(GetWin(GameWinSlot::RebirthMenuWin));
    const std::uint32_t uiHP = GetU32(pucPayload);
    const std::uint32_t uiSP = GetU32(pucPayload + 4);
    // The account values are set even when there is no main character; when there is one, it gets
    // the same two figures through SkillMsgRevive.
    AccountCharData::Instance().SetHP(uiHP);
    AccountCharData::Instance().SetSP(uiSP);
    if (g_pkMainChar) {
        SkillMsgRevive(*g_pkMainChar, uiHP, uiSP);
    }
    return iLength;
}

// The layout is the own revival's with an actor handle in front: handle at 0, HP at 2, SP at 6,
// ten bytes together. The account data stays untouched, and an unknown handle changes nothing.
std::int32_t GameFrameWork::On_NC_SKILL_SOMEONE_REVIVE_CMD(std::int32_t iLength,
                                                           const std::uint8_t* pucPayload) {
    if (!SkillMsgFits(iLength, pucPayload, 10)) {
        return SkillMsgDropped(__func__, iLength);
    }
    if (Char* pkActor = FindBattleActor(GetU16(pucPayload))) {
        SkillMsgRevive(*pkActor, GetU32(pucPayload + 2), GetU32(pucPayload + 6));
    }
    return iLength;
}

// The time here is already in whole seconds and is not divided: 30 means 30 seconds, while the
// list message would send 30000 for the same time.
std::int32_t GameFrameWork::On_NC_SKILL_COOLTIME_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!SkillMsgFits(iLength, pucPayload, 6)) {
        return SkillMsgDropped(__func__, iLength);
    }
    SkillMsgCoolTime(GetU16(pucPayload), static_cast<float>(GetU32(pucPayload + 2)));
    return iLength;
}

// Bytes 0-1 are not read. A result other than 2820 passes without a message.
std::int32_t GameFrameWork::On_NC_SKILL_RESULT_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!SkillMsgFits(iLength, pucPayload, 4)) {
        return SkillMsgDropped(__func__, iLength);
    }
    if (GetU16(pucPayload + 2) == kSkillResultShown) {
        ShowSystemMessage(TextData::GetText(kSkillResultText));
    }
    return iLength;
}

// The id is at offset 0, the result at 2. An active skill is removed when its row is found, since
// the row decides between the summoning and the plain path.
std::int32_t GameFrameWork::On_NC_SKILL_FORGET_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!SkillMsgFits(iLength, pucPayload, 4)) {
        return SkillMsgDropped(__func__, iLength);
    }
    const std::uint16_t usSkill = GetU16(pucPayload);
    const std::uint16_t usResult = GetU16(pucPayload + 2);
    if (usResult == kForgetActive) {
        if (const ActiveSkillInfo kRow = SkillMsgActiveRow(usSkill)) {
            if (SkillMsgIsSummoning(kRow)) {
                // The text goes in as an argument of "%s", so a percent sign inside it is not
                // taken as a format.
                ShowMsgBox(kSummonBoxStyle, "%s", {TextData::GetText(kSummonForgetText)});
                if (const auto& kClose = GetSkillServices().m_kCloseProduction) {
                    kClose();
                }
                if (ISkillView* pkSkills = GetView<ISkillView>(GameWinSlot::SkillWin)) {
                    pkSkills->RemoveSummonSkill(usSkill);
                }
                // This call stands outside the view test, so the skill is removed even when the
                // skill window has no view.
                RemoveSummonSkill(usSkill);
            } else {
                RemoveActiveSkill(usSkill);
                ShowSystemMessage(FormatChecked(TextData::GetText(kForgetText), {SkillMsgName(kRow).c_str()}).c_str());
            }
        }
    } else if (usResult == kForgetPassive) {
        if (const PassiveSkillInfo kRow = SkillMsgPassiveRow(usSkill)) {
            ShowSystemMessage(FormatChecked(TextData::GetText(kForgetText), {SkillMsgName(kRow).c_str()}).c_str());
        }
        // Removal does not depend on the row: a passive skill without one is still removed, just
        // without the message that needs its name.
        RemovePassiveSkill(usSkill);
        // A trade given up: its production and the trade choice close.
        if (usSkill >= kFirstTrade && usSkill <= kLastTrade) {
            if (const auto& kClose = GetSkillServices().m_kCloseProduction) {
                kClose();
            }
            if (ISkillView* pkSkills = GetView<ISkillView>(GameWinSlot::SkillWin)) {
                pkSkills->CloseProductSkillSelect();
            }
        }
    } else {
        // Other results are error codes. Nothing was removed, so the handler returns before the
        // window refresh.
        ShowSystemMessage(GetErrorCodeText(usResult));
        return iLength;
    }
    RefreshSkillWin();
    return iLength;
}

// Reads the handle at 0, the point at 10 and 14 and the skill at 18; bytes 2 to 9 are skipped.
std::int32_t GameFrameWork::On_NC_SKILL_SOMEONE_USE_CMD(std::int32_t iLength,
                                                        const std::uint8_t* pucPayload) {
    if (!SkillMsgFits(iLength, pucPayload, 20)) {
        return SkillMsgDropped(__func__, iLength);
    }
    Char* pkActor = FindBattleActor(GetU16(pucPayload));
    const std::uint16_t usSkill = GetU16(pucPayload + 18);
    const ActiveSkillInfo kRow = SkillMsgActiveRow(usSkill);
    if (!pkActor || !kRow) {
        return iLength;
    }
    const auto fX = static_cast<float>(GetU32(pucPayload + 10));
    const auto fY = static_cast<float>(GetU32(pucPayload + 14));
    // For target kind 67 the point and skill are stored in the actor and nothing starts yet; for
    // other kinds the skill starts at once.
    if (kRow.I32(kSkillTargetKind) == kSkillPointLater) {
        pkActor->SetPendingSkillPoint(fX, fY, usSkill);
    } else {
        pkActor->UseSkill(fX, fY, usSkill);
    }
    return iLength;
}

// No body bytes are read, so the length needs no check.
std::int32_t GameFrameWork::On_NC_SKILL_REVIVE_OPTION_CMD(std::int32_t iLength, const std::uint8_t*) {
    if (IReviveMenuView* pkMenu = GetView<IReviveMenuView>(GameWinSlot::ReviveMenuWin)) {
        pkMenu->SetButtonEnabled(3, true);
        pkMenu->SetButtonEnabled(1, true);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_SKILL_COOLTIME_LIST_CMD(std::int32_t iLength,
                                                          const std::uint8_t* pucPayload) {
    if (!SkillMsgFits(iLength, pucPayload, 2)) {
        return SkillMsgDropped(__func__, iLength);
    }
    const std::size_t uiCount = GetU16(pucPayload);
    // The length check above guarantees at least two bytes, so the subtraction cannot wrap. A
    // 20-byte body has room for (20 - 2) / 8 = 2 entries; if its count says 5, two are used and
    // three dropped.
    const std::size_t uiRoom = (static_cast<std::size_t>(iLength) - 2) / kCoolTimeEntry;
    if (uiCount > uiRoom) {
        platform::Log(platform::LogLevel::Debug, "%s: %zu entries, %zu in the body; the rest dropped",
                      __func__, uiCount, uiRoom);
    }
    const std::uint8_t* pucEntry = pucPayload + 2;
    // The smaller number bounds the loop, so the pointer is not read beyond the last full entry.
    // An entry of 2999 milliseconds becomes 2 seconds.
    for (std::size_t i = 0; i < std::min(uiCount, uiRoom); ++i, pucEntry += kCoolTimeEntry) {
        // Whole seconds: what is left of a second counts as over.
        SkillMsgCoolTime(GetU16(pucEntry), static_cast<float>(GetU32(pucEntry + 4) / 1000));
    }
    return iLength;
}

// The body holds two points, at 2/6 and 10/14, and the skill at 19; byte 18 is not read.
std::int32_t GameFrameWork::On_NC_SKILL_SOMEONE_CAST_CMD(std::int32_t iLength,
                                                         const std::uint8_t* pucPayload) {
    if (!SkillMsgFits(iLength, pucPayload, 21)) {
        return SkillMsgDropped(__func__, iLength);
    }
    Char* pkActor = FindBattleActor(GetU16(pucPayload));
    if (!pkActor) {
        return iLength;
    }
    const auto fX0 = static_cast<float>(GetU32(pucPayload + 2));
    const auto fY0 = static_cast<float>(GetU32(pucPayload + 6));
    const auto fX1 = static_cast<float>(GetU32(pucPayload + 10));
    const auto fY1 = static_cast<float>(GetU32(pucPayload + 14));
    // The heading runs from the first point to the second: from (10, 20) to (13, 16) it is (3, -4,
    // 0). The coordinates were made floats before the subtraction, so the difference can be
    // negative.
    pkActor->SetHeading(NiPoint3(fX1 - fX0, fY1 - fY0, 0.0f));
    pkActor->UseSkill(fX1, fY1, GetU16(pucPayload + 19));
    return iLength;
}

// DistributeSkillEmpower splits the change into steps, and one message goes out per step. Its
// skill id is what On_NC_SKILL_EMPOWER_ACK later uses to apply or cancel the request.
void GameFrameWork::SendSkillEmpower(const SkillEmpowerChange& kChange) {
    for (const SkillEmpowerChange& kStep : DistributeSkillEmpower(kChange)) {
        // Noted before sending, so the request is on record by the time an answer can come.
        AddEmpowerRequest(kStep.m_usSkillId, EmpowerChangeSteps(kStep));
        std::uint8_t aucBody[6];
        PutU16(aucBody, kStep.m_usSkillId);
        PutU16(aucBody + 2, kStep.m_usAdded);
        PutU16(aucBody + 4, kStep.m_usTaken);
        SendZoneMessage(18, 17, aucBody, sizeof(aucBody));
    }
}

// Shared by the learn and forget handlers after they changed the skill data; without a skill
// window view it does nothing.
void GameFrameWork::RefreshSkillWin() const {
    if (ISkillView* pkSkills = GetView<ISkillView>(GameWinSlot::SkillWin)) {
        pkSkills->RefreshSkillList();
    }
}
