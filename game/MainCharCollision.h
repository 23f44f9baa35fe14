#pragma once
// The main character's contacts with the world's collision shapes: the callback that the
// framework installs on the character's collision node counts the contacts of a test and,
// at the first, keeps the two ways along the box that was hit (flat on the ground), so
// the character can slide along a wall instead of stopping at it.

#include "engine/collision/NiCollisionGroup.h"
#include "engine/core/NiPoint3.h"

#include <array>
#include <cstdint>

class NiBoxBV;

struct MainCharContacts {
    std::uint32_t m_uiCount = 0;
    std::array<NiPoint3, 2> m_akDirections{};
    std::array<float, 2> m_afWeights{};

    void Clear() { *this = MainCharContacts{}; }
};

// Counts a contact with the box; the first one stores the box's two axes other than its
// most upright one (largest absolute height component), turned by that component's sign,
// flattened and normalised, each with weight 1.
void NoteMainCharContact(MainCharContacts& kContacts, const NiBoxBV& kBox);

// The collision callback: the collider's callback data is its MainCharContacts, the box
// is the world volume of the object it touched (contacts with other volumes are counted
// only). Always lets the search go on.
int MainCharCollisionCallback(NiCollisionGroup::Intersect& kHit);
