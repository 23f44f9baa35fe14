// The char's basic swings (facing the target and playing the swing of a hit kind) and
// the moves of skills.

#include "actors/ActorModelCache.h"
#include "actors/Char.h"
#include "data/SkillTables.h"

#include <cmath>

namespace {

// The swing actions of hit kinds 0-7 (all of the attack group).
constexpr std::int32_t kCharAttackSubs[8] = {1000, 2000, 3000, 1500, 2500, 3500, 7000, 8000};
// How long a swing's weapon trail shows.
constexpr float kSwingTrailSeconds = 1.5f;
constexpr std::int32_t kCharAttackGroup = 300000;
constexpr std::size_t kCharSkillKind = 531;
constexpr std::int32_t kCharSkillChargeA = 36;
constexpr std::int32_t kCharSkillChargeB = 38;
constexpr float kCharSkillChargeNear = 40.0f;
constexpr float kCharSkillChargeFactor = 10.0f;

} // namespace

std::int32_t Char::GetWeaponHitKind(std::uint8_t kind) const {
    const std::int32_t weaponKind = m_kShape.GetWeaponKind();
    if (GetClassId() == 0 || weaponKind < 10 || weaponKind > 90 || weaponKind % 10 != 0) {
        return 0;
    }
    switch (ActorModelCache::GetClassLine(GetClassId())) {
    case 11:
    case 16: return kind & 1;
    case 1:
    case 6:
    case 21:
    case 26: return kind % 6;
    default: return 0;
    }
}

void Char::StartAttackOn(Char* target, std::int32_t kind) {
    if (!target || target == this) {
        return;
    }
    FaceChar(target);
    m_usTargetHandle = target->GetHandle();
    m_usSkillTarget = target->GetHandle();
    if (!IsPlayerType()) {
        PlayAttack1();
    }
    switch (kind) {
    case 0: PlayAttack1(); break;
    case 1: PlayAttack2(); break;
    case 2: PlayAttack3(); break;
    case 3:
    case 4:
    case 5:
        // Kinds 3 to 5 do here what PlayAttack1 to PlayAttack3 do for 0 to 2; kinds 6 and 7 start
        // no weapon trail and leave the emote id alone.
        m_usEmoteId = 0xFFFF;
        PlayActionGroup(kCharAttackGroup, kCharAttackSubs[kind]);
        StartWeaponTrail(kSwingTrailSeconds);
        break;
    case 6:
    case 7: PlayActionGroup(kCharAttackGroup, kCharAttackSubs[kind]); break;
    default: break;
    }
    RestartActionEffects();
}

void Char::PlayAttack1() {
    m_usEmoteId = 0xFFFF;
    PlayActionGroup(kCharAttackGroup, kCharAttackSubs[0]);
    StartWeaponTrail(kSwingTrailSeconds);
    RestartActionEffects();
}

void Char::PlayAttack2() {
    m_usEmoteId = 0xFFFF;
    PlayActionGroup(kCharAttackGroup, kCharAttackSubs[1]);
    StartWeaponTrail(kSwingTrailSeconds);
    RestartActionEffects();
}

void Char::PlayAttack3() {
    m_usEmoteId = 0xFFFF;
    PlayActionGroup(kCharAttackGroup, kCharAttackSubs[2]);
    StartWeaponTrail(kSwingTrailSeconds);
    RestartActionEffects();
}

// The range check guards the table of eight; kind 3, for example, gives MakeActionCode(300000,
// 1500) + 301500.
std::int32_t Char::GetAttackCodeForKind(std::int32_t kind) const {
    if (kind < 0 || kind > 7) {
        return 0;
    }
    const std::int32_t sub = kCharAttackSubs[kind];
    return MakeActionCode(kCharAttackGroup, sub) + kCharAttackGroup + sub;
}

void Char::UseSkill(float x, float y, std::uint16_t skillId) {
    const ActSkillInfoTab* table = ActSkillInfoTab::GetInstance();
    const ActiveSkillInfo row = table ? table->GetRowById(skillId) : ActiveSkillInfo();
    // A saved run speed above zero marks a charge under way. Another skill is ignored then, or the
    // raised speed would be saved as the normal one and multiplied by ten again.
    if (m_fDashSavedRunSpeed > 0.0f || !row) {
        return;
    }
    const std::int32_t kind = row.I32(kCharSkillKind);
    NiPoint3 position;
    GetPosition(position);
    // Only the two charge kinds run, and only from 40 units on: from (0, 0) the point (30, 40) is
    // 50 away and is run to, while (10, 20) is about 22 away and is taken at once.
    if ((kind != kCharSkillChargeA && kind != kCharSkillChargeB) ||
        std::hypot(x - position.x, y - position.y) < kCharSkillChargeNear) {
        SetGroundPosition(x, y, 0);
        return;
    }
    const NiPoint3 destination(x, y, position.z);
    MoveTo(destination, true, NiPoint3(0.0f, 0.0f, 0.0f), false);
    m_fDashSavedRunSpeed = m_fRunSpeed;
    SetRunSpeed(m_fRunSpeed * kCharSkillChargeFactor);
}
