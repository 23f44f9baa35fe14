// The hit of a swing: archers' arrows and ranged monsters' shots fly to the target and
// carry the swing's damage; every other swing lands directly.

#include "actors/ActionMgr.h"
#include "actors/ActionInfoSet.h"
#include "actors/ActorModelCache.h"
#include "actors/Char.h"
#include "actors/SwingProjectile.h"
#include "data/ActorTables.h"
#include "data/WorldTables.h"
#include "effects/EffectMgr.h"
#include "platform/Log.h"

#include <optional>
#include <string>

namespace {

constexpr std::uint8_t kArcherLine = 11;
// Weapon classes that make an archer's swing fly; an archer holding anything else hits directly.
constexpr std::int32_t kBowClasses[] = {10, 2};
constexpr const char* kDefaultProjectile = "Arrow";
constexpr float kProjectileSpeed = 800.0f;
constexpr std::size_t kMobViewProjectile = 102;
constexpr std::size_t kProjectileNameSize = 32;
// The action-effect row's start link point, and the link index of the ground.
constexpr std::size_t kEffectLinkName = 36;
constexpr std::size_t kEffectLinkSize = 17;
constexpr std::int32_t kGroundLink = 9;

} // namespace

std::optional<std::string> PickSwingProjectile(bool usesMobRow, std::uint8_t classLine, std::int32_t weaponClass,
                                               const MobViewInfo* view) {
    if (usesMobRow) {
        if (view && view->GetRangedWord() == 1) {
            return std::string(view->Text(kMobViewProjectile, kProjectileNameSize));
        }
        return std::nullopt;
    }
    if (classLine == kArcherLine) {
        for (const std::int32_t bow : kBowClasses) {
            if (weaponClass == bow) {
                return std::string(kDefaultProjectile);
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> Char::GetSwingProjectileName() const {
    // A metamorphosed char is judged by its mob row even if its own class is an archer's, and its
    // weapon class is passed as 0 because that branch does not read it.
    const bool usesMobRow = IsMetamorphosed() || GetClassId() == 0;
    return PickSwingProjectile(usesMobRow, ActorModelCache::GetClassLine(GetClassId()),
                               usesMobRow ? 0 : GetWeaponClass(), GetMobViewInfo());
}

// Falls back to action effect 0 both without a record and when the current sequence has no effect
// row of its own.
DataRow Char::GetProjectileInfo(const std::uint8_t* actionRecord) const {
    if (!actionRecord) {
        platform::Log(platform::LogLevel::Debug, "shoot! Use Default");
        return FindActionEffectInfo(0);
    }
    const NiControllerSequence* sequence = const_cast<Char*>(this)->GetCurrentActionSequence();
    const DataRow row = ActionMgr::GetProjectileEffect(sequence);
    return row ? row : FindActionEffectInfo(0);
}

// True after a projectile swing means the damage was handed on or applied and the list emptied.
// The early false returns of that branch leave the list as it was.
bool Char::ApplySequenceHit(AttackSequence& sequence, int mode) {
    const std::optional<std::string> name = GetSwingProjectileName();
    if (!name) {
        return sequence.m_kDamage.ApplyAll(this, mode);
    }
    const DamageInfo* first = sequence.m_kDamage.GetFirst();
    // The projectile flies at the target of the first damage entry, yet the launch receives the
    // whole list.
    Char* target = first ? FindChar(first->m_usTarget) : nullptr;
    if (!target || sequence.m_sSequenceId == -1) {
        return false;
    }
    const auto attackId = static_cast<std::uint16_t>(sequence.m_sSequenceId);
    EffectMgr* effects = EffectMgr::GetInstance();
    // One projectile per attack id and attacker: a second hit of the same swing finds the first
    // one in flight and adds none.
    if (effects && effects->FindArrowEffect(attackId, GetHandle())) {
        return false;
    }
    // The action effect the text keys queued, else the one of the current entry.
    DataRow row = ActionMgr::GetProjectileEffect(const_cast<Char*>(this)->GetCurrentActionSequence());
    if (!row) {
        row = GetProjectileInfo(m_akActionMgr[0].m_pucCurrentEntry);
    }
    // Link index 9 turns the launch argument below from 1 to 0; without an effect row it stays 1.
    const bool ground = row && GetLinkPointIndex(row.Text(kEffectLinkName, kEffectLinkSize)) == kGroundLink;
    const bool launched =
        effects && effects->LaunchSequenceProjectile(name->empty() ? kDefaultProjectile : name->c_str(), row, this,
                                                     target, FrameTime(), kProjectileSpeed, sequence.m_sSequenceId,
                                                     &sequence.m_kDamage, ground ? 0 : 1, true);
    if (!launched) {
        // Nothing flies: the damage is not lost.
        sequence.m_kDamage.ApplyAll(this, 1);
    }
    // Runs after either the launch or the direct fallback, so nothing remains here to be applied a
    // second time. It must stay behind both, since they work from this list.
    sequence.m_kDamage.DeleteAll();
    return true;
}
