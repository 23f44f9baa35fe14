// The skill shot of department 9 (9/94): a skill's projectile from one actor to another.
// The server gives the flight as a time in ms; the shot flies at the speed that covers the
// distance from the caster's hand to the target's chest in that time.

#include "actors/AttackSequenceManager.h"
#include "actors/Char.h"
#include "actors/MainChar.h"
#include "data/DataServices.h"
#include "data/SkillTables.h"
#include "effects/EffectMgr.h"
#include "game/GameFrameWork.h"

#include <string>

namespace {

std::uint16_t BattleShotU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

} // namespace

std::int32_t GameFrameWork::On_NC_BAT_SKILLEFFECT_CMD(std::int32_t iLength,
                                                       const std::uint8_t* pucPayload) {
    if (iLength < 8 || !pucPayload) {
        return iLength;
    }
    const auto sSequence = static_cast<std::int16_t>(BattleShotU16(pucPayload));
    const std::uint16_t usSkill = BattleShotU16(pucPayload + 2);
    if (g_pkMainChar && g_pkMainChar->HasSkillSequence(sSequence)) {
        return iLength;
    }
    const ActSkillViewInfoTab* pkViews = ActSkillViewInfoTab::GetInstance();
    const ActiveSkillViewInfo row = pkViews ? pkViews->GetRowById(usSkill) : ActiveSkillViewInfo();
    Char* pkSource = AttackSequenceManager::FindChar(BattleShotU16(pucPayload + 4));
    Char* pkTarget = AttackSequenceManager::FindChar(BattleShotU16(pucPayload + 6));
    EffectMgr* pkEffects = EffectMgr::GetInstance();
    if (!row || !pkSource || !pkTarget || !pkEffects) {
        return iLength;
    }
    // The projectile fields the skill sequences read; the speed word is a flight time here.
    const SkillProjectileView view = ReadSkillProjectileView(row);
    NiPoint3 kFrom = pkSource->GetShotPoint();
    kFrom.z = pkSource->GetHitPoint().z;
    const float fSpeed = EffectMgr::FlightSpeed((pkTarget->GetHitPoint() - kFrom).Length(),
                                                view.m_uiSpeed);
    pkEffects->LaunchProjectile(view.m_kEffect.c_str(), view.m_kHitEffect.c_str(), "", pkSource,
                                pkTarget, GetApplicationTime(), fSpeed, nullptr, view.m_uiAimKind,
                                usSkill != 0);
    m_ucSkillEffectMark = 1;
    m_usSkillEffectSkill = usSkill;
    return iLength;
}
