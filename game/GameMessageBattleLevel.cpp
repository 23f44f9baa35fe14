// Department 9's experience and level messages. The rewards of a kill run when their
// message arrives (the death events that hold them until the death is seen come with the
// death-event work, ICharDeadEvent). A body shorter than its layout is logged and
// dropped; the message is still taken (the result is its length).

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/GameFrameClock.h"
#include "data/AccountCharData.h"
#include "data/ByteFields.h"
#include "data/ChargedEffectTable.h"
#include "data/CheckedFormat.h"
#include "data/TextData.h"
#include "effects/EffectMgr.h"
#include "effects/SoundMgr.h"
#include "game/GameFrameWork.h"
#include "game/GameLookups.h"
#include "game/GameWindowSet.h"
#include "game/SightServices.h"

#include <string>

namespace {

constexpr std::size_t kLevelUpStatStart = 2;
constexpr std::size_t kLevelUpSize = 235;
constexpr std::uint8_t kLevelAura = 120;
constexpr std::uint8_t kLevelRouteOff = 61;
constexpr std::uint8_t kLevelGuildInform = 20;
constexpr std::uint32_t kLevelRouteCharge = 35;
constexpr std::uint32_t kLevelPlayGuideKind = 2;
constexpr std::uint32_t kLevelUpSound = 9;
constexpr std::uint32_t kExpGainText = 0xE0EB073C;
constexpr std::uint32_t kExpLostText = 0xAB03F4E8;
constexpr std::uint32_t kGuildInformText = 0x6BABCEC5;
// The gains shown at a level-up: maximum HP and SP, then three stats.
constexpr std::uint32_t kGainTexts[5] = {0xE70707EA, 0x93F7FDF7, 0xD8F807F0, 0xE1FD07EC, 0xDC0B07EB};


void LevelPlayEffect(Char& kActor, const char* pcName) {
    if (EffectMgr* pkEffects = EffectMgr::GetInstance()) {
        Effect* pkMade = nullptr;
        pkEffects->AttachEffectToChar(pkMade, pcName, &kActor, 1, g_fAppTime, false, true, false, true);
    }
}

// The level-120 aura of the aura classes, attached anew.
void LevelSetAura(Char& kActor) {
    if (const auto& setAura = GetSightServices().m_kSetAura) {
        setAura(kActor, Char::AuraEffectName(kLevelAura));
    }
}

} // namespace

std::int32_t GameFrameWork::On_NC_BAT_EXPGAIN_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!BattleBodyHolds(__func__, iLength, pucPayload, 6)) {
        return iLength;
    }
    const std::uint32_t uiGain = GetU32(pucPayload);
    AccountCharData::Instance().AddExp(uiGain);
    if (uiGain != 0) {
        ShowSystemMessage(FormatChecked(TextData::GetText(kExpGainText), {uiGain}).c_str());
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BAT_EXPLOST_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!BattleBodyHolds(__func__, iLength, pucPayload, 4)) {
        return iLength;
    }
    const std::uint32_t uiLost = GetU32(pucPayload);
    ShowSystemMessage(FormatChecked(TextData::GetText(kExpLostText), {uiLost}).c_str());
    AccountCharData::Instance().SubtractExp(uiLost);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BAT_SOMEONELEVELUP_CMD(std::int32_t iLength,
                                                         const std::uint8_t* pucPayload) {
    if (!BattleBodyHolds(__func__, iLength, pucPayload, 4)) {
        return iLength;
    }
    Char* pkActor = FindBattleActor(GetU16(pucPayload));
    if (!pkActor) {
        return iLength;
    }
    LevelPlayEffect(*pkActor, "LevelUp");
    if (pkActor->GetLevel() == kLevelAura && Char::IsAuraClass(pkActor->GetClassId())) {
        LevelSetAura(*pkActor);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BAT_LEVELUP_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!BattleBodyHolds(__func__, iLength, pucPayload, kLevelUpSize)) {
        return iLength;
    }
    AccountCharData& kData = AccountCharData::Instance();
    const std::uint8_t ucLevel = pucPayload[0];
    MainChar* pkMain = g_pkMainChar;

    // The gains against the stats held so far, before the new block replaces them.
    const std::uint32_t uiOldMaxHP = kData.GetMaxHP();
    const std::uint32_t uiOldMaxSP = kData.GetMaxSP();
    std::uint32_t auiOldStats[3] = {};
    for (int i = 0; i < 3; ++i) {
        auiOldStats[i] = kData.GetStatValue(i);
    }
    // The record's stat block starts at its offset 2, where the stat block's own fields
    // start.
    kData.SetLevelUpStats(pucPayload + kLevelUpStatStart, kLevelUpSize - kLevelUpStatStart);
    const std::int64_t aiGains[5] = {
        static_cast<std::int64_t>(kData.GetMaxHP()) - uiOldMaxHP,
        static_cast<std::int64_t>(kData.GetMaxSP()) - uiOldMaxSP,
        static_cast<std::int64_t>(kData.GetStatValue(0)) - auiOldStats[0],
        static_cast<std::int64_t>(kData.GetStatValue(1)) - auiOldStats[1],
        static_cast<std::int64_t>(kData.GetStatValue(2)) - auiOldStats[2]};
    if (pkMain) {
        pkMain->SetLevel(ucLevel);
        LevelPlayEffect(*pkMain, "LevelUp");
    }
    for (int i = 0; i < 5; ++i) {
        ShowSystemMessage(FormatChecked(TextData::GetText(kGainTexts[i]), {static_cast<long long>(aiGains[i])}).c_str());
    }
    if (SoundMgr* pkSounds = SoundMgr::GetInstance()) {
        pkSounds->PlayInterfaceSound(kLevelUpSound);
    }

    if (pkMain && ucLevel == kLevelAura && Char::IsAuraClass(pkMain->GetClassId())) {
        // A riding character's new aura stays hidden with the ride (the aura service's
        // effects hide with the char's held effects).
        LevelSetAura(*pkMain);
    }
    kData.SetLevel(ucLevel);

    // A mystery-vault key in the bag: the vault window shows the levels still missing
    // for it, and the server hears the vault's answer.
    if (ShowMysteryVaultForKey()) {
        const std::uint8_t ucAnswer = 1;
        SendZoneMessage(16, 37, &ucAnswer, 1);
    }
    // The client quest manager learns the level with the quest work (CClientQuest).
    if (RunGameWinStep(GameWinStep::RecomputeQuestNews, GetWin(GameWinSlot::QuestNewsWin), nullptr,
                       ucLevel) != 0 &&
        pkMain) {
        if (EffectMgr* pkEffects = EffectMgr::GetInstance()) {
            pkEffects->AddQuestPigeonEffect(pkMain, g_fAppTime);
        }
    }
    if (ucLevel == kLevelRouteOff && !HasChargedEffect(kLevelRouteCharge)) {
        RunGameWinStep(GameWinStep::StopMiniMapRoute, GetWin(GameWinSlot::MiniMapWin));
    }
    RunGameWinStep(GameWinStep::UpdateQuestListLevel, GetWin(GameWinSlot::CQuestWin2), nullptr, ucLevel);
    if (ucLevel == kLevelGuildInform) {
        RunGameWinStep(GameWinStep::ShowGuildWarInform, GetWin(GameWinSlot::GuildWarInformWin), nullptr,
                       kGuildInformText);
    }
    if (const std::int32_t iGuide = FindPlayGuideByKey(kLevelPlayGuideKind, std::to_string(ucLevel))) {
        ShowPlayGuideStep(iGuide);
    }
    return iLength;
}
