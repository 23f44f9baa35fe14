// Department 9's experience and level messages. The rewards of a kill wait as death
// events (ICharDeadEvent) until the killed actor's death is shown; what does not belong to
// the kill runs at once. A body shorter than its layout is logged and dropped; the message
// is still taken (the result is its length).

#include "actors/CharacterManager.h"
#include "actors/ICharDeadEvent.h"
#include "actors/MainChar.h"
#include "app/GameFrameClock.h"
#include "data/AccountCharData.h"
#include "data/ByteFields.h"
#include "data/CQuest.h"
#include "data/ChargedEffectTable.h"
#include "data/CheckedFormat.h"
#include "data/TextData.h"
#include "effects/EffectMgr.h"
#include "effects/SoundMgr.h"
#include "game/GameFrameWork.h"
#include "game/GameLookups.h"
#include "game/GameWindowSet.h"
#include "game/GuildWinViews.h"
#include "game/QuestWinViews.h"
#include "game/SightServices.h"
#include "game/SystemWinViews.h"
#include "login/ZoneCharMessages.h"

#include <string>

namespace {

constexpr std::uint8_t kLevelAura = 120;
constexpr std::uint8_t kLevelRouteOff = 61;
constexpr std::uint8_t kLevelGuildInform = 20;
constexpr std::uint32_t kLevelRouteCharge = 35;
constexpr std::uint32_t kLevelPlayGuideKind = 2;
constexpr std::uint32_t kExpLostText = 0xAB03F4E8;
constexpr std::uint32_t kGuildInformText = 0x6BABCEC5;

// The level-120 aura of the aura classes, attached anew.
void LevelSetAura(Char& kActor) {
    if (const auto& setAura = GetSightServices().m_kSetAura) {
        setAura(kActor, Char::AuraEffectName(kLevelAura));
    }
}

} // namespace

std::int32_t GameFrameWork::On_NC_BAT_EXPGAIN_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!BattleBodyHolds(__func__, iLength, pucPayload, CharDeadEvent_ExpGain::kBodySize)) {
        return iLength;
    }
    CharDeadEvent_ExpGain::Queue(this, pucPayload, static_cast<std::size_t>(iLength));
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
    if (!BattleBodyHolds(__func__, iLength, pucPayload, CharDeadEvent_SomeoneLevelUp::kBodySize)) {
        return iLength;
    }
    CharDeadEvent_SomeoneLevelUp::Queue(this, pucPayload, static_cast<std::size_t>(iLength));
    Char* pkActor = FindBattleActor(GetU16(pucPayload));
    if (pkActor && pkActor->GetLevel() == kLevelAura && Char::IsAuraClass(pkActor->GetClassId())) {
        LevelSetAura(*pkActor);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BAT_LEVELUP_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!BattleBodyHolds(__func__, iLength, pucPayload, CharDeadEvent_LevelUp::kBodySize)) {
        return iLength;
    }
    // The level, its effect, the gains and the new stats come with the kill.
    CharDeadEvent_LevelUp::Queue(this, pucPayload, static_cast<std::size_t>(iLength));
    AccountCharData& kData = AccountCharData::Instance();
    const std::uint8_t ucLevel = pucPayload[0];
    MainChar* pkMain = g_pkMainChar;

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
    // Level objectives: a quest that waits for this level says so itself; otherwise the
    // quest views still look again (the statuses depend on the level).
    if (CQuest* pkQuest = ZoneCharMessages::GetQuestManager()) {
        pkQuest->OnPlayerLevel(ucLevel);
    }
    NoteQuestChanged();
    IQuestNewsView* pkNews = GetView<IQuestNewsView>(GameWinSlot::QuestNewsWin);
    if (pkNews && pkNews->RecomputeForLevel(ucLevel)) {
        BringQuestNews();
    }
    if (ucLevel == kLevelRouteOff && !HasChargedEffect(kLevelRouteCharge)) {
        if (IMiniMapView* pkMap = GetMiniMapView()) {
            pkMap->StopRoute();
        }
    }
    if (IQuestBookView* pkQuests = GetView<IQuestBookView>(GameWinSlot::CQuestWin2)) {
        pkQuests->UpdateForLevel(ucLevel);
    }
    if (ucLevel == kLevelGuildInform) {
        if (IGuildWarInformView* pkInform =
                GetView<IGuildWarInformView>(GameWinSlot::GuildWarInformWin)) {
            pkInform->ShowInform(TextData::GetText(kGuildInformText));
        }
    }
    if (const std::int32_t iGuide = FindPlayGuideByKey(kLevelPlayGuideKind, std::to_string(ucLevel))) {
        ShowPlayGuideStep(iGuide);
    }
    return iLength;
}

void GameFrameWork::ShowDeadEventSystemLine(const char* pcText) {
    ShowSystemMessage(pcText);
}

void GameFrameWork::ShowDeadEventChatLine(const char* pcText) {
    m_kLastDeadEventChatLine = pcText ? pcText : "";
    AddChatWinLine(m_kLastDeadEventChatLine.c_str());
}
