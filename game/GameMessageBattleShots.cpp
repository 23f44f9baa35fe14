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

// The shot fields of an ActiveSkillView row: the shot and hit effect names (32 characters
// each), the flight time in ms and the shot's aim kind.
struct SkillShotRow {
    static constexpr std::size_t kShotEffect = 215;
    static constexpr std::size_t kHitEffect = 247;
    static constexpr std::size_t kNameSize = 32;
    static constexpr std::size_t kFlightMs = 279;
    static constexpr std::size_t kAimKind = 283;
};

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
    const ActiveSkillViewInfo view = pkViews ? pkViews->GetRowById(usSkill) : ActiveSkillViewInfo();
    Char* pkSource = AttackSequenceManager::FindChar(BattleShotU16(pucPayload + 4));
    Char* pkTarget = AttackSequenceManager::FindChar(BattleShotU16(pucPayload + 6));
    EffectMgr* pkEffects = EffectMgr::GetInstance();
    if (!view || !pkSource || !pkTarget || !pkEffects) {
        return iLength;
    }
    const std::string kShot(view.Text(SkillShotRow::kShotEffect, SkillShotRow::kNameSize));
    const std::string kHit(view.Text(SkillShotRow::kHitEffect, SkillShotRow::kNameSize));
    NiPoint3 kFrom = pkSource->GetShotPoint();
    kFrom.z = pkSource->GetHitPoint().z;
    const float fSpeed = EffectMgr::FlightSpeed((pkTarget->GetHitPoint() - kFrom).Length(),
                                                view.U32(SkillShotRow::kFlightMs));
    pkEffects->LaunchProjectile(kShot.c_str(), kHit.c_str(), "", pkSource, pkTarget,
                                GetApplicationTime(), fSpeed, nullptr,
                                view.U32(SkillShotRow::kAimKind), usSkill != 0);
    m_ucSkillEffectMark = 1;
    m_usSkillEffectSkill = usSkill;
    return iLength;
}
