// How one char stands to another (friend, NPC, enemy, pet), whether it may target it or
// rest, and whether a point lies within its sight. The guild and party answers come
// through Char::Services; an empty slot answers "no".

#include "actors/Char.h"
#include "actors/MainChar.h"
#include "actors/Mover.h"
#include "data/ActorTables.h"
#include "world/FieldScene.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr std::int32_t kRelationNone = 0;
constexpr std::int32_t kRelationFriendly = 1;
constexpr std::int32_t kRelationNpcKind2 = 2;
constexpr std::int32_t kRelationHostile = 3;
constexpr std::int32_t kRelationPet = 9;

constexpr std::uint8_t kRelationGuildWarMapKind = 4;
constexpr std::int32_t kRelationDeathGroup = 500000;
constexpr std::uint32_t kRelationNoTargetKind = 392;
constexpr std::uint8_t kRelationNoTeam = 2;

// Tests the slot before calling it, so an unset service answers false instead of being called
// empty.
template <class Slot, class... Args> bool RelationAsk(const Slot& slot, Args... args) {
    return slot && slot(args...);
}

// Integer division drops the last four digits, so codes 500000 to 509999 belong to the group:
// 501800 / 10000 = 50, and 50 * 10000 = 500000.
bool RelationInDeathGroup(std::int32_t code) {
    return code >= 0 && code / 10000 * 10000 == kRelationDeathGroup;
}

// The -1 for a missing row matches no case in the switches on it, so such a char takes their
// default.
std::int32_t RelationMobType(const Char& actor) {
    const MobInfo* info = actor.GetMobInfo();
    return info ? info->GetType() : -1;
}

// The last step: hostile when the own guild is at war with the other's.
std::int32_t RelationFinalGuildTest(std::uint32_t otherGuild) {
    const Char::Services& services = Char::GetServices();
    // Without an own guild neither war question is asked.
    if (!RelationAsk(services.m_kHasOwnGuild)) {
        return kRelationNone;
    }
    if (RelationAsk(services.m_kIsWarActiveWith, otherGuild) ||
        RelationAsk(services.m_kIsCurrentWarOpponent, otherGuild)) {
        return kRelationHostile;
    }
    return kRelationNone;
}

} // namespace

// The first rule that matches decides, so the order is part of the behaviour: mode 5 comes before
// the mob and pet rules, and the player rules are reached last.
std::int32_t Char::GetRelation(const Char* other) const {
    if (!other || other == this) {
        return kRelationNone;
    }
    if (other->GetModeByte() == 5) {
        return kRelationHostile;
    }
    const Services& services = GetServices();
    if (other->IsMob()) {
        if (const MobInfo* info = other->GetMobInfo()) {
            if (other->IsNpc()) {
                return info->GetNpcKind() == 2 ? kRelationNpcKind2 : kRelationFriendly;
            }
            switch (info->GetType()) {
            case 24:
            case 25:
                return kRelationFriendly;
            case 27:
                return kRelationNone;
            default:
                break;
            }
        }
        // Reached by mobs without a row and by types the switch does not settle. Unless the guild
        // service puts the mob in this char's guild, it is hostile.
        std::uint32_t guild = 0;
        if (services.m_kGuildOfHandle && services.m_kGuildOfHandle(other->GetHandle(), guild) &&
            guild == m_uiGuildId) {
            return kRelationFriendly;
        }
        return kRelationHostile;
    }
    if (other->IsPet()) {
        return kRelationPet;
    }
    // With no main character the flags are 0, so the three flag rules drop out and only the sum of
    // kind 335 and the guild war can make a player hostile.
    const std::uint8_t flags = g_pkMainChar ? g_pkMainChar->GetFieldFlags() : 0;
    const bool grouped = RelationAsk(services.m_kIsGrouped, other->GetName());
    if (!grouped && (flags & 2) != 0) {
        return kRelationHostile;
    }
    // Placed after the flag 2 test but without asking for the group, so it makes group members
    // hostile too.
    if (other->GetKind335Sum() > 0) {
        return kRelationHostile;
    }
    const bool guildWarMap =
        services.m_kGuildWarKind && services.m_kGuildWarKind() == kRelationGuildWarMapKind;
    const std::uint32_t otherGuild = other->GetGuildId();
    if ((flags & 1) != 0) {
        if (!grouped) {
            // With flag 1 set, an ungrouped player is spared only on a guild war map, as a member
            // of the same nonzero guild, and while this char's guild kind is 0 or 1.
            if (guildWarMap && otherGuild != 0 && otherGuild == m_uiGuildId &&
                (m_ucGuildKind == 0 || m_ucGuildKind == 1)) {
                return kRelationNone;
            }
            return kRelationHostile;
        }
        if (guildWarMap) {
            // While the academy is at war only its opponent counts here and the war guild test is
            // skipped; whoever is not matched goes on to the final guild test.
            if (RelationAsk(services.m_kAcademyAtWar)) {
                if (RelationAsk(services.m_kAcademyOpponent, otherGuild)) {
                    return kRelationHostile;
                }
            } else if (RelationAsk(services.m_kIsWarGuild, otherGuild) &&
                       (m_ucGuildKind == 0 || m_ucGuildKind == 1) &&
                       RelationAsk(services.m_kIsWarActiveWith, otherGuild)) {
                return kRelationHostile;
            }
        }
    } else if (m_ucTeam != kRelationNoTeam && (flags & 4) != 0 &&
               other->GetTeam() != m_ucTeam) {
        // Reached only without flag 1. A char of team 2 never gets here, but another char of team
        // 2 counts as a different team: own team 0 against team 2 is hostile.
        return kRelationHostile;
    }
    return RelationFinalGuildTest(otherGuild);
}

// Checks the other char first, then states that stop targeting altogether. The death group and
// type tests apply only to mobs that have a row.
bool Char::CanTarget(const Char* other) const {
    if (!other) {
        return false;
    }
    if (other->IsMob() && other->GetMobInfo()) {
        if (RelationInDeathGroup(other->GetCurrentCode())) {
            return false;
        }
        switch (RelationMobType(*other)) {
        case 12:
        case 13:
        case 18:
        case 19:
        case 24:
        case 27:
            return false;
        default:
            break;
        }
    }
    if (RelationMobType(*this) == 17) {
        return false;
    }
    // Asks the main character, whichever char the call is made on.
    if (g_pkMainChar && g_pkMainChar->GetKind335Sum() > 0) {
        return false;
    }
    if (HasAbState(kRelationNoTargetKind)) {
        return false;
    }
    return !other->IsFadingOut();
}

bool Char::CanRest() const {
    if (RelationInDeathGroup(m_iCurrentCode) || m_ucInCombat != 0 || IsInMode45()) {
        return false;
    }
    // A rider rests only on a vehicle seat whose mover has an ability row.
    if (!IsRiding()) {
        return true;
    }
    const Char* vehicle = GetVehicle();
    return vehicle && vehicle->IsMover() && static_cast<const Mover*>(vehicle)->HasAbility();
}

// Measured from the scene's view centre, not from this char, and a point exactly at the range is
// outside.
bool Char::IsInSightRange(const NiPoint3& point) const {
    return (point - FieldScene::Instance().GetViewCenter()).Length() < GetSightRange();
}

// Any other type, and a char without a row, gives 0.
std::int32_t Char::GetSpecialMobType() const {
    const std::int32_t type = RelationMobType(*this);
    return type == 17 || type == 30 ? type : 0;
}

std::int32_t Char::GetGatherCursorKind(const Char* actor) {
    if (!actor || !actor->IsMob() || !actor->GetMobInfo()) {
        return 0;
    }
    switch (RelationMobType(*actor)) {
    case 8:
        return 6;
    case 9:
        return 5;
    case 10:
        return 4;
    case 21:
        return 8;
    case 22:
        return 7;
    default:
        return 0;
    }
}

bool Char::IsAuraClass(std::uint8_t classId) {
    static constexpr std::uint8_t kAuraClasses[] = {4, 5, 9, 10, 14, 15, 19, 20, 24, 25, 27};
    return std::find(std::begin(kAuraClasses), std::end(kAuraClasses), classId) !=
           std::end(kAuraClasses);
}

// There is no lower bound: level 119 and level 50 both give "Aura100", and 120 is the first to
// give "Aura120".
const char* Char::AuraEffectName(std::uint8_t level) {
    return level < 120 ? "Aura100" : "Aura120";
}
