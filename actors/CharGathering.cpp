// Gathering, production and flag actions of a char, and the four codes a gathering object
// answers with: idle (100) and its follow-up (200), being worked (300) and its follow-up
// (400).

#include "actors/Char.h"

#include "engine/animation/NiActorManager.h"

namespace {

// Swaps a char's hand equipment for a gathering tool, plays the named gathering, production,
// restart and flag actions, and steps a gathering object from one code to the next. StartCollect
// saves what the hands hold in the first equipment set and keeps the object's handle in
// m_usEquipmentHold, which a later StartCollect reads as a sign that the set is still in use. On
// the object's side, PlayInteractAnimation starts the worked code and UpdateGatherObject, polled,
// plays the follow-ups.
constexpr std::int32_t kGatherIdleCode = 100;
constexpr std::int32_t kGatherIdleFollowCode = 200;
constexpr std::int32_t kGatherWorkedCode = 300;
constexpr std::int32_t kGatherWorkedFollowCode = 400;
constexpr float kGatherActionRate = 1.0f;

// The shape positions of the held set.
constexpr int kHoldShield = 10;
constexpr int kHoldOffHandOverlay = 11;
constexpr int kHoldWeapon = 12;
constexpr int kHoldWeaponOverlay = 13;
constexpr int kHoldShieldOverlay = 29;

} // namespace

void Char::StartCollect(Char* object, std::uint16_t toolId) {
    if (!object) {
        return;
    }
    if (object != this) {
        FaceChar(object);
    }
    EquipmentChangeSet& held = m_akEquipmentSets[0];
    // 0xFFFF means nothing is held. With any other handle the set still has the earlier equipment,
    // which the saving below would overwrite.
    if (m_usEquipmentHold != 0xFFFF) {
        // An earlier collect still holds its equipment: it goes back on first, so that
        // taking the new tool loses nothing.
        m_kShape.UnequipItem(kHoldShield);
        m_kShape.UnequipItem(kHoldWeapon);
        for (const int kind : {kHoldWeapon, kHoldShield, kHoldWeaponOverlay, kHoldOffHandOverlay,
                               kHoldShieldOverlay}) {
            const int index = EquipmentChangeSet::IndexOf(kind);
            if (index < 0) {
                continue;
            }
            const std::uint16_t id = held.m_ausIds[index];
            if (id == CharShape::kNoItem) {
                continue;
            }
            // Only weapon and shield were saved with a level; the overlays go back on by id alone.
            if (kind == kHoldWeapon || kind == kHoldShield) {
                m_kShape.EquipItemById(id, held.m_aucValues[index]);
            } else {
                m_kShape.EquipItemInfoById(id);
            }
            held.m_ausIds[index] = CharShape::kNoItem;
        }
    }
    // A kind without an index in the set is skipped, so its item is not saved.
    const auto hold = [&held](int kind, std::uint16_t id, std::uint8_t value) {
        const int index = EquipmentChangeSet::IndexOf(kind);
        if (index < 0) {
            return;
        }
        held.m_ausIds[index] = id;
        held.m_aucValues[index] = value;
    };
    // One variable serves both getters, so the weapon's level has to be stored before the shield
    // call reuses it.
    std::uint8_t level = 0;
    const std::uint16_t weapon = m_kShape.GetWeaponItem(level);
    hold(kHoldWeapon, weapon, level);
    const std::uint16_t shield = m_kShape.GetShieldItem(level);
    hold(kHoldShield, shield, level);
    hold(kHoldWeaponOverlay, m_kShape.GetWeaponOverlayItem(), 0);
    hold(kHoldOffHandOverlay, m_kShape.GetOffHandOverlayItem(), 0);
    hold(kHoldShieldOverlay, m_kShape.GetShieldOverlayItem(), 0);
    held.m_usPending = 1;
    for (std::uint8_t& remove : held.m_aucRemove) {
        remove = 1;
    }
    // Taking off starts only after all five ids are saved, since the getters above read them from
    // the shape.
    for (const int kind : {kHoldShield, kHoldWeapon, kHoldOffHandOverlay, kHoldWeaponOverlay}) {
        m_kShape.UnequipItem(kind);
    }
    m_kShape.EquipItemInfoById(toolId);
    m_kShape.UnequipItem(kHoldShieldOverlay);

    // The action must be started before RestartActionEffects, which reads the current action code
    // to choose the sequence whose hit keys it queues.
    PlayNamedAction("ActionCollect", false);
    // Its hit keys shake the object (UpdateTargetTracking).
    RestartActionEffects();
    SetActionRate(kGatherActionRate);
    m_usEquipmentHold = object->GetHandle();
}

void Char::StartProduce() {
    PlayNamedAction("ActionProduct", false);
    SetActionRate(kGatherActionRate);
}

void Char::StartRestart() {
    PlayNamedAction("Restart", false);
    SetActionRate(kGatherActionRate);
}

void Char::StartFlagAction() {
    PlayNamedAction("ActionFlag", false);
    SetActionRate(kGatherActionRate);
}

void Char::PlayInteractAnimation() {
    PlayAction(kGatherWorkedCode, false, false);
}

// Asks for the target sequence, so the answer is already true while the manager is still changing
// over to 300, and stays true through 400.
bool Char::IsGatherHitPlaying() const {
    if (!m_spActorManager) {
        return false;
    }
    const auto target = m_spActorManager->GetTargetSequenceID();
    return target == static_cast<NiActorManager::SequenceID>(kGatherWorkedCode) ||
           target == static_cast<NiActorManager::SequenceID>(kGatherWorkedFollowCode);
}

void Char::UpdateGatherObject() {
    if (!IsGatherObject()) {
        return;
    }
    const std::int32_t code = GetActionCode(false, nullptr, nullptr);
    // Only 100 and 300 have a follow-up; an object in 200 or 400 stays there until something else
    // plays a code.
    if (code != kGatherIdleCode && code != kGatherWorkedCode) {
        return;
    }
    // While SyncActionSequence returns false the object keeps its code. After that 100 leads to
    // 200 and 300 leads to 400.
    if (SyncActionSequence()) {
        PlayAction(code == kGatherIdleCode ? kGatherIdleFollowCode : kGatherWorkedFollowCode, false,
                   false);
    }
}
