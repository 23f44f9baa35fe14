// How one char stands to another: the rules for monsters, NPCs, allied objects and pets.

#include "actors/Char.h"
#include "data/ActorTables.h"

namespace {

constexpr std::int32_t kRelationNone = 0;
constexpr std::int32_t kRelationFriend = 1;
constexpr std::int32_t kRelationNpcSecond = 2;
constexpr std::int32_t kRelationHostile = 3;
constexpr std::int32_t kRelationPet = 9;
constexpr std::uint8_t kRelationStoreMode = 5;

} // namespace

std::int32_t Char::GetRelation(const Char* other) const {
    if (!other || other == this) {
        return kRelationNone;
    }
    if (other->GetModeByte() == kRelationStoreMode) {
        return kRelationHostile;
    }
    if (other->IsMob()) {
        if (const MobInfo* row = other->GetMobInfo()) {
            if (other->IsNpc()) {
                return row->GetNpcKind() == 2 ? kRelationNpcSecond : kRelationFriend;
            }
            switch (row->GetType()) {
            case 24:
            case 25:
                return kRelationFriend;
            case 27:
                return kRelationNone;
            default:
                break;
            }
        }
        // A monster of the own guild's allies would be friendly; the guild numbers of
        // monsters come with the guild-id map.
        return kRelationHostile;
    }
    if (other->IsPet()) {
        return kRelationPet;
    }
    // Other players are hostile only under the main character's field flags, team and
    // guild-war rules, which come with the main character's field state.
    return kRelationNone;
}
