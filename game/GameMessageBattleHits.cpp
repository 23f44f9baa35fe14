// Department 9's basic attacks and their hits, the end of an attack, death and damage over
// time. The client never computes a hit: a reported hit is attached to its attacker's
// swing, which shows it when the animation strikes. A body shorter than its layout is
// logged and dropped; the message is still taken (the result is its length).

#include "actors/AttackSequenceManager.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/GameFrameClock.h"
#include "data/ByteFields.h"
#include "effects/EffectMgr.h"
#include "effects/TextEffMgr.h"
#include "game/BattleResultFlags.h"
#include "game/GameFrameWork.h"
#include "game/GameLookups.h"
#include "script/Tutorial.h"

#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr std::uint16_t kHitNoHandle = 0xFFFF;
constexpr std::int32_t kHitAttackGroup = 300000;
constexpr std::int32_t kHitDeathGroup = 500000;
constexpr std::uint32_t kHitPlaceholderFlags = 0x20000000u;
constexpr std::uint32_t kHitPlaceholderSerial = static_cast<std::uint32_t>(-0x20000);
constexpr std::int32_t kHitGuideAttack = 11;
constexpr std::int32_t kHitGuideThirdKill = 186;
constexpr std::int32_t kHitKillsForGuide = 3;
constexpr std::int32_t kHitKillCounterDone = 4;
constexpr std::uint32_t kHitArcherBase = 11;

// 9/71, 9/72, 9/73, 9/60, 9/90 (entry), 9/91.
constexpr std::size_t kBashStartSize = 9;
constexpr std::size_t kBashHitSize = 16;
constexpr std::size_t kSomeoneBashHitSize = 13;
constexpr std::size_t kDotSize = 13;
constexpr std::size_t kAreaDotHeader = 5;
constexpr std::size_t kAreaDotEntry = 12;
constexpr std::size_t kDotEffectSize = 14;

// The row fields of the damage-effect look-up: the AbState row's index name, the
// DamageEffect row's ActionEffectInfo id, and that row's effect and link-point names.
constexpr std::size_t kAbStateName = 2;
constexpr std::size_t kAbStateNameSize = 32;
constexpr std::size_t kDamageEffectAction = 40;
constexpr std::size_t kActionEffectName = 2;
constexpr std::size_t kActionEffectNameSize = 32;
constexpr std::size_t kActionEffectLink = 36;
constexpr std::size_t kActionEffectLinkSize = 20;

bool HitIsMain(std::uint16_t usHandle) {
    return g_pkMainChar && g_pkMainChar->GetHandle() == usHandle;
}

// The state keys whose damage over time shows neither a shake nor a number.
bool HitIsQuietDot(std::int32_t iKey) {
    return iKey == 14 || iKey == 339 || iKey == 792;
}

std::int32_t HitLinkKind(std::string_view link) {
    if (link == "Chest") {
        return 2;
    }
    if (link == "HairLink") {
        return 3;
    }
    return link == "Ground" ? 1 : 0;
}

void HitAttach(Char& kActor, const std::string& kName, std::int32_t iKind) {
    EffectMgr* pkEffects = EffectMgr::GetInstance();
    if (!pkEffects || kName.empty() || kName == "-") {
        return;
    }
    Effect* pkMade = nullptr;
    pkEffects->AttachEffectToChar(pkMade, kName.c_str(), &kActor, iKind, g_fAppTime, false, true,
                                  false, true);
}

// The effect of a damage-effect state on an actor: variant 0 for the source, 1 for a hit
// target. A missing row skips it.
void HitAttachDamageEffect(Char& kActor, std::int16_t sKey, std::uint8_t ucVariant) {
    const DataRow kState = FindAbStateByKey(static_cast<std::uint16_t>(sKey));
    const DataRow kDamage =
        kState ? FindDamageEffect(kState.Text(kAbStateName, kAbStateNameSize), ucVariant) : DataRow();
    const DataRow kAction = kDamage ? FindActionEffectInfo(kDamage.U32(kDamageEffectAction)) : DataRow();
    if (!kAction) {
        return;
    }
    HitAttach(kActor, std::string(kAction.Text(kActionEffectName, kActionEffectNameSize)),
              HitLinkKind(kAction.Text(kActionEffectLink, kActionEffectLinkSize)));
}

struct DotHit {
    std::uint16_t m_usTarget = kHitNoHandle;
    std::uint32_t m_uiHPAfter = 0;
    std::int32_t m_iAmount = 0;
    std::uint16_t m_usSequence = 0;
    std::int32_t m_iKey = -1;
};

// One damage-over-time hit; false when its target is not known.
bool HitApplyDot(const DotHit& kHit, Char*& pkTargetOut) {
    Char* pkTarget = GameFrameWork::FindBattleActor(kHit.m_usTarget);
    pkTargetOut = pkTarget;
    if (!pkTarget) {
        return false;
    }
    // The ground-strike mode's count-down of quick slots joins with that mode (MainChar).
    const bool bQuiet = HitIsQuietDot(kHit.m_iKey);
    if (kHit.m_iAmount > 0 && !bQuiet) {
        pkTarget->ShakeOnDamage(static_cast<std::uint32_t>(kHit.m_iAmount), true);
    }
    if (kHit.m_uiHPAfter == 0 && pkTarget->IsAlive()) {
        pkTarget->Die();
    }
    const std::int32_t iCurrent = pkTarget->GetHP();
    const auto iAfter = static_cast<std::int64_t>(kHit.m_uiHPAfter);
    const bool bNothing = !pkTarget->IsMob() && kHit.m_iAmount == 0 &&
                          iAfter >= (iCurrent == 1 ? 2 : iCurrent);
    if (iCurrent > 0) {
        pkTarget->SetSyncCounter(kHit.m_usSequence, static_cast<std::int32_t>(kHit.m_uiHPAfter));
        if (g_pkMainChar && g_pkMainChar->GetSelectedHandle() == kHit.m_usTarget) {
            pkTarget->SetStatusValue7Synced(kHit.m_usSequence, static_cast<std::int32_t>(kHit.m_uiHPAfter));
        }
    }
    if (!bNothing && !bQuiet) {
        // A plain number (TextEffMgr::ShowCombatText through the hits' text hook).
        if (const auto& text = AttackSequenceManager::GetHooks().m_kCombatText) {
            text(*pkTarget, static_cast<std::uint32_t>(kHit.m_iAmount) & 0xFFFFu);
        }
    }
    return true;
}

// The attacker (+0) of a basic attack; its target (+2) being the main character breaks
// the logout wait first.
Char* HitAttacker(GameFrameWork& kGame, const std::uint8_t* pucPayload) {
    if (HitIsMain(GetU16(pucPayload + 2))) {
        kGame.NoteAttacked();
    }
    return GameFrameWork::FindBattleActor(GetU16(pucPayload));
}

} // namespace

std::int32_t GameFrameWork::On_NC_BAT_BASH_START_CMD(std::int32_t iLength,
                                                     const std::uint8_t* pucPayload) {
    if (!BattleBodyHolds(__func__, iLength, pucPayload, kBashStartSize)) {
        return iLength;
    }
    const std::uint16_t usTarget = GetU16(pucPayload + 2);
    Char* pkAttacker = HitAttacker(*this, pucPayload);
    if (!pkAttacker) {
        return iLength;
    }
    const float fDuration = static_cast<float>(GetU16(pucPayload + 5)) / 1000.0f;
    const auto sHitIndex = static_cast<std::int16_t>(pucPayload[7]);
    const auto sAttackId = static_cast<std::int16_t>(pucPayload[8]);
    const bool bMain = pkAttacker == static_cast<Char*>(g_pkMainChar);
    auto placeholder = [&](DamageInfoList& kDamage) {
        kDamage.Add(kHitPlaceholderFlags, usTarget, kHitPlaceholderSerial, 0, 0,
                    pkAttacker->IsRangedAttacker(), sHitIndex);
    };
    if (bMain) {
        // The main character's own swing began when it asked to attack: the server's
        // start fills it in rather than starting a second one.
        AttackSequence* pkCurrent = pkAttacker->GetCurrentSequence();
        if (pkCurrent && pkCurrent->m_sSequenceId == -1) {
            pkCurrent->m_sSequenceId = sAttackId;
            pkCurrent->m_fDuration = fDuration;
            pkCurrent->m_fStartTime = g_fAppTime;
            placeholder(pkCurrent->m_kDamage);
            return iLength;
        }
    }
    auto pkSwing = std::make_unique<AttackSequence>();
    const std::int32_t iKind =
        IsClassOfBase(pkAttacker->GetClassId(), kHitArcherBase) ? 1 : pkAttacker->GetWeaponHitKind(pucPayload[4]);
    pkSwing->m_ucSwingKind = static_cast<std::uint8_t>(iKind);
    pkSwing->m_fDuration = fDuration;
    pkSwing->m_fStartTime = g_fAppTime;
    pkSwing->m_sSequenceId = sAttackId;
    placeholder(pkSwing->m_kDamage);
    pkAttacker->BeginSequence(std::move(pkSwing), g_fAppTime);
    if (bMain) {
        ShowPlayGuideStep(kHitGuideAttack);
    }
    return iLength;
}

void GameFrameWork::AddBattleHit(Char& kAttacker, std::int16_t sAttackId, std::int16_t sHitIndex,
                                 std::uint32_t uiFlags, std::uint16_t usTarget, std::uint16_t usSequence,
                                 std::uint32_t uiHPAfter, std::uint8_t ucShown) {
    kAttacker.AddDamage(sAttackId, sHitIndex, uiFlags, usTarget, usSequence, uiHPAfter, ucShown);
    if (uiHPAfter == 0) {
        if (Char* pkTarget = FindBattleActor(usTarget)) {
            pkTarget->SetKilled(true);
        }
    }
}

std::int32_t GameFrameWork::On_NC_BAT_BASH_HIT_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!BattleBodyHolds(__func__, iLength, pucPayload, kBashHitSize)) {
        return iLength;
    }
    const std::uint16_t usTarget = GetU16(pucPayload + 2);
    Char* pkAttacker = HitAttacker(*this, pucPayload);
    if (!pkAttacker) {
        return iLength;
    }
    BattleHitWire kWire;
    kWire.m_ucFlags = pucPayload[4];
    kWire.m_ucFlags2 = pucPayload[5];
    kWire.m_uiAmount = GetU16(pucPayload + 6);
    kWire.m_uiHPAfter = GetU32(pucPayload + 8);
    kWire.m_bTargetIsMain = HitIsMain(usTarget);
    const BattleHitResult kResult = BuildBattleHitFlags(BattleHitMessage::BashHit, kWire);
    // The costume weapon and shield charges are used with the item container's costume
    // work (ItemContainer).
    AddBattleHit(*pkAttacker, static_cast<std::int16_t>(pucPayload[15]),
                 static_cast<std::int16_t>(pucPayload[14]), kResult.m_uiFlags, usTarget,
                 GetU16(pucPayload + 12), kWire.m_uiHPAfter, 1);
    if (pkAttacker == static_cast<Char*>(g_pkMainChar) && kWire.m_uiHPAfter == 0 &&
        m_iPlayGuideKills < kHitKillsForGuide) {
        if (++m_iPlayGuideKills == kHitKillsForGuide) {
            ShowPlayGuideStep(kHitGuideThirdKill);
            m_iPlayGuideKills = kHitKillCounterDone;
        }
    }
    // The quick slots' count-down under the ground-strike mode joins with that mode
    // (MainChar, ShortCutWin::NotifySkillCoolTime).
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BAT_SOMEONEBASH_HIT_CMD(std::int32_t iLength,
                                                          const std::uint8_t* pucPayload) {
    if (!BattleBodyHolds(__func__, iLength, pucPayload, kSomeoneBashHitSize)) {
        return iLength;
    }
    Char* pkAttacker = FindBattleActor(GetU16(pucPayload));
    if (!pkAttacker) {
        return iLength;
    }
    const std::uint16_t usTarget = GetU16(pucPayload + 2);
    BattleHitWire kWire;
    kWire.m_ucFlags = pucPayload[4];
    kWire.m_uiHPAfter = GetU32(pucPayload + 5);
    kWire.m_bTargetIsMain = HitIsMain(usTarget);
    const BattleHitResult kResult = BuildBattleHitFlags(BattleHitMessage::SomeoneBashHit, kWire);
    AddBattleHit(*pkAttacker, static_cast<std::int16_t>(pucPayload[12]),
                 static_cast<std::int16_t>(pucPayload[11]), kResult.m_uiFlags, usTarget,
                 GetU16(pucPayload + 9), kWire.m_uiHPAfter, 0);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BAT_SOMEONEBASH_END_CMD(std::int32_t iLength,
                                                          const std::uint8_t* pucPayload) {
    if (!BattleBodyHolds(__func__, iLength, pucPayload, 2)) {
        return iLength;
    }
    Char* pkAttacker = FindBattleActor(GetU16(pucPayload));
    if (!pkAttacker) {
        return iLength;
    }
    pkAttacker->EndSequence();
    pkAttacker->ApplyHeldEquipment();
    if (pkAttacker->MatchActionCode(kHitAttackGroup) == 1) {
        pkAttacker->PlayIdle();
    } else if (pkAttacker->HasActionTarget() && pkAttacker->HasActionSkill()) {
        // A linked action (ActionMgr's action links) keeps running; without one the
        // skill's action ends with the attack.
        pkAttacker->CancelAction(true);
        pkAttacker->DropCurrentSequence();
        pkAttacker->ApplyAllPending(1);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BAT_DEAD_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!BattleBodyHolds(__func__, iLength, pucPayload, 4)) {
        return iLength;
    }
    Char* pkDead = FindBattleActor(GetU16(pucPayload));
    if (!pkDead) {
        return iLength;
    }
    Char* pkKiller = FindBattleActor(GetU16(pucPayload + 2));
    if (!pkKiller) {
        pkDead->Die();
        return iLength;
    }
    // The killer's pending damage on the dead actor carries its death, so that it falls
    // when the blow is seen.
    const bool bDying = pkDead->IsKilled() && pkDead->MatchActionCode(kHitDeathGroup) == 1;
    if (!pkKiller->AssignKillingBlow(*pkDead) && !bDying && pkDead->IsAlive()) {
        pkDead->Die();
    }
    if (pkKiller == static_cast<Char*>(g_pkMainChar) && g_pkMainChar->GetRelation(pkDead) == 3) {
        if (Tutorial* pkTutorial = Tutorial::GetInstance()) {
            pkTutorial->CountQuestCondition();
        }
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BAT_DOTDAMAGE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!BattleBodyHolds(__func__, iLength, pucPayload, kDotSize)) {
        return iLength;
    }
    DotHit kHit;
    kHit.m_usTarget = GetU16(pucPayload);
    kHit.m_uiHPAfter = GetU32(pucPayload + 2);
    kHit.m_iAmount = GetU16(pucPayload + 6);
    kHit.m_iKey = static_cast<std::int16_t>(GetU16(pucPayload + 8));
    kHit.m_usSequence = GetU16(pucPayload + 10);
    Char* pkTarget = nullptr;
    if (!HitApplyDot(kHit, pkTarget)) {
        return iLength;
    }
    if (kHit.m_iAmount == 0 && !HitIsQuietDot(kHit.m_iKey) && pucPayload[12] == 1) {
        if (TextEffMgr* pkTexts = TextEffMgr::GetInstance()) {
            pkTexts->ShowMiss(kHit.m_usTarget);
        }
    }
    if (kHit.m_iKey != -1) {
        const DataRow kState = FindAbStateByKey(static_cast<std::uint16_t>(kHit.m_iKey));
        const DataRow kView = kState ? GetAbStateView(kState.U16(0)) : DataRow();
        if (kView) {
            // Each hit shows the state's start effect at its attach point.
            HitAttach(*pkTarget, std::string(AbStateText(kView, AbStateViewRow::kStartEffect)),
                      kView.I32(AbStateViewRow::kStartAttach));
        }
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BAT_AREADOTDAMAGE_CMD(std::int32_t iLength,
                                                        const std::uint8_t* pucPayload) {
    if (!BattleBodyHolds(__func__, iLength, pucPayload, kAreaDotHeader)) {
        return iLength;
    }
    const std::size_t uiCount = pucPayload[4];
    if (!BattleBodyHolds(__func__, iLength, pucPayload, kAreaDotHeader + uiCount * kAreaDotEntry)) {
        return iLength;
    }
    const auto sKey = static_cast<std::int16_t>(GetU16(pucPayload));
    if (Char* pkSource = FindBattleActor(GetU16(pucPayload + 2))) {
        // A source that is not the main character and whose first state is of kind 373
        // keeps its effect waiting (with the abnormal-state work, AbStateInfectee).
        HitAttachDamageEffect(*pkSource, sKey, 0);
    }
    for (std::size_t i = 0; i < uiCount; ++i) {
        const std::uint8_t* pucEntry = pucPayload + kAreaDotHeader + i * kAreaDotEntry;
        DotHit kHit;
        kHit.m_usTarget = GetU16(pucEntry);
        kHit.m_uiHPAfter = GetU32(pucEntry + 2);
        kHit.m_iAmount = GetI32(pucEntry + 6);
        kHit.m_usSequence = GetU16(pucEntry + 10);
        kHit.m_iKey = sKey;
        Char* pkTarget = nullptr;
        if (HitApplyDot(kHit, pkTarget)) {
            HitAttachDamageEffect(*pkTarget, sKey, 1);
        }
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BAT_DOTDAMAGEEFFECT_CMD(std::int32_t iLength,
                                                          const std::uint8_t* pucPayload) {
    if (!BattleBodyHolds(__func__, iLength, pucPayload, kDotEffectSize)) {
        return iLength;
    }
    const auto sKey = static_cast<std::int16_t>(GetU16(pucPayload));
    if (Char* pkSource = FindBattleActor(GetU16(pucPayload + 2))) {
        HitAttachDamageEffect(*pkSource, sKey, 0);
    }
    DotHit kHit;
    kHit.m_usTarget = GetU16(pucPayload + 4);
    kHit.m_uiHPAfter = GetU32(pucPayload + 6);
    kHit.m_iAmount = GetU16(pucPayload + 10);
    kHit.m_usSequence = GetU16(pucPayload + 12);
    kHit.m_iKey = sKey;
    Char* pkTarget = nullptr;
    HitApplyDot(kHit, pkTarget);
    return iLength;
}
