// The hit keys of the char's current action: the times of its "Hit" text keys, queued when
// a swing or a skill's execute action starts and consumed as the animation passes them,
// each one landing the next real hit of the oldest queued swing (or the skill's damage).

#include "actors/Char.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiTextKeyExtraData.h"

#include <string_view>

namespace {

constexpr std::string_view kHitKeyText = "Hit";
constexpr std::int32_t kHitKeyAttackGroup = 300000;
// The shake record a gathered object plays on each hit key of the collect.
constexpr std::int16_t kHitKeyCollectShake = 0;

template <typename Visit>
void ForEachHitKey(const NiControllerSequence* sequence, Visit visit) {
    const NiTextKeyExtraData* keys = sequence ? sequence->GetTextKeys() : nullptr;
    if (!keys) {
        return;
    }
    for (unsigned int i = 0; i < keys->GetNumKeys(); ++i) {
        const char* text = keys->GetKeys()[i].GetText();
        if (text && kHitKeyText == text) {
            visit(keys->GetKeys()[i].GetTime());
        }
    }
}

} // namespace

void Char::RestartActionEffects() {
    if (!GetActorManager()) {
        return;
    }
    const std::int32_t code = GetActionCode(false, nullptr, nullptr);
    const NiControllerSequence* sequence =
        code == kNoCode ? nullptr : FindActionSequence(static_cast<std::uint32_t>(code));
    if (!sequence) {
        return;
    }
    m_kHitKeys.clear();
    ForEachHitKey(sequence, [this](float time) { m_kHitKeys.push_back(time); });
}

void Char::ClearActionEffects() {
    m_kHitKeys.clear();
}

void Char::RemoveActionEffect(std::size_t index) {
    if (index < m_kHitKeys.size()) {
        m_kHitKeys.erase(m_kHitKeys.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

std::uint32_t Char::GetActionEffectCount(std::int32_t code) {
    if (code == 0) {
        return static_cast<std::uint32_t>(m_kHitKeys.size());
    }
    std::uint32_t count = 0;
    if (GetActorManager() && code != kNoCode) {
        ForEachHitKey(FindActionSequence(static_cast<std::uint32_t>(code)),
                      [&count](float) { ++count; });
    }
    return count;
}

bool Char::UpdateActionEffects(bool pop) {
    std::int32_t group = -1;
    const std::int32_t code = GetActionCode(false, &group, nullptr);
    if (group != kHitKeyAttackGroup && group != 600000 && group != 700000 && !IsCollecting()) {
        return false;
    }
    if (!GetActorManager() || code == kNoCode) {
        return false;
    }
    const NiControllerSequence* sequence = FindActionSequence(static_cast<std::uint32_t>(code));
    if (!sequence || sequence->GetState() != NiControllerSequence::ANIMATING) {
        return false;
    }
    const float now = sequence->GetLastScaledTime();
    if (m_kHitKeys.empty() || now == NiControllerSequence::INVALID_TIME || m_kHitKeys.front() > now) {
        return false;
    }
    if (pop) {
        RemoveActionEffect(0);
    }
    return true;
}

void Char::UpdateTargetTracking(float /*clock*/) {
    if (m_usTargetHandle != 0xFFFF) {
        const Char* target = FindChar(m_usTargetHandle);
        if (!target || !target->IsAlive()) {
            m_usTargetHandle = 0xFFFF;
        }
    }
    // A collect's hit keys shake the gathered object (the held handle) once each; a riding
    // char keeps its ride's walk with the riding work (CharRide).
    if (IsCollecting() && UpdateActionEffects(false)) {
        if (Char* object = FindChar(m_usEquipmentHold); object && object != this) {
            object->m_kOscillation.StartById(kHitKeyCollectShake, FrameTime());
        }
        UpdateActionEffects(true);
    }
    std::int32_t group = -1;
    std::int32_t sub = -1;
    GetActionCode(false, &group, &sub);
    if ((group != kHitKeyAttackGroup && sub != kHitKeyAttackGroup) || m_usTargetHandle == 0xFFFF) {
        return;
    }
    AttackSequence* oldest = GetOldestSequence();
    if (oldest && UpdateActionEffects(false) && ApplySequenceHit(*oldest, 0)) {
        UpdateActionEffects(true);
    }
}
