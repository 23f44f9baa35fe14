/*
 * Records what the main character hit in a collision test. The callback gets the contact record
 * from the callback data of the collider's own collision data and passes a touched box on to be
 * noted. Only the contact that raises the count to 1 can store directions, so the record has to be
 * cleared before each new test.
 */
#include "game/MainCharCollision.h"

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/core/NiAVObject.h"

#include <cmath>

namespace {

NiCollisionData* CollisionDataOf(const NiAVObject* pkObject) {
    return pkObject ? dynamic_cast<NiCollisionData*>(pkObject->GetCollisionObject()) : nullptr;
}

} // namespace

void NoteMainCharContact(MainCharContacts& kContacts, const NiBoxBV& kBox) {
    ++kContacts.m_uiCount;
    if (kContacts.m_uiCount != 1) {
        return;
    }
    unsigned int upright = 0;
    // Only a strictly larger height replaces the choice, so a tie keeps the lower index: heights
    // 0.7, -0.7 and 0.1 give axis 0.
    for (unsigned int i = 1; i < 3; ++i) {
        if (std::fabs(kBox.GetAxis(i).z) > std::fabs(kBox.GetAxis(upright).z)) {
            upright = i;
        }
    }
    const float sign = kBox.GetAxis(upright).z < 0.0f ? -1.0f : 1.0f;
    std::size_t slot = 0;
    for (unsigned int i = 0; i < 3; ++i) {
        if (i == upright) {
            continue;
        }
        NiPoint3 direction = kBox.GetAxis(i) * sign;
        direction.z = 0.0f;
        direction.Normalize();
        kContacts.m_akDirections[slot] = direction;
        kContacts.m_afWeights[slot] = 1.0f;
        ++slot;
    }
}

int MainCharCollisionCallback(NiCollisionGroup::Intersect& kHit) {
    const NiCollisionData* own = CollisionDataOf(kHit.pkGroupObject0);
    auto* contacts = own ? static_cast<MainCharContacts*>(own->GetCollideCallbackData()) : nullptr;
    if (!contacts) {
        return NiCollisionGroup::COLLIDE_CONTINUE;
    }
    const NiCollisionData* touched = CollisionDataOf(kHit.pkObject1);
    const NiBoundingVolume* volume = touched ? touched->GetWorldABV() : nullptr;
    if (volume && volume->Type() == NiBoundingVolume::BOX_BV) {
        NoteMainCharContact(*contacts, static_cast<const NiBoxBV&>(*volume));
    } else {
        // Objects without collision data or a world volume end up here too.
        ++contacts->m_uiCount;
    }
    return NiCollisionGroup::COLLIDE_CONTINUE;
}
