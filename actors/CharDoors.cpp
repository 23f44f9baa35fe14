// Doors and gates of the map: an action swings them open or shut, and the end state decides
// whether the scene's picking passes through the door or tests its parts.

#include "actors/Char.h"

#include "engine/animation/NiControllerSequence.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/core/NiNode.h"
#include "world/WdFadeNode.h"

namespace {

constexpr std::int32_t kDoorOpenCode = 906020;
constexpr std::int32_t kDoorCloseCode = 906030;
constexpr std::int32_t kDoorRequestOpen = 0;
constexpr std::int32_t kDoorRequestClose = 1;
constexpr std::int32_t kDoorOpenIdleKind = 1;
constexpr std::int32_t kDoorClosedIdleKind = 0;

} // namespace

void Char::PlayDoorAction(float time, bool close) {
    m_iDoorRequest = close ? kDoorRequestClose : kDoorRequestOpen;
    const bool played = PlayAction(close ? kDoorCloseCode : kDoorOpenCode, false, false);
    m_ucDoorSwitchPending = played ? 1 : 0;
    if (played) {
        m_akActionMgr[0].Restart(time);
    } else if (close) {
        ShowDoorClosed();
    }
}

void Char::UpdateDoorSwitch() {
    if (!m_ucDoorSwitchPending || !m_ucAlwaysShown) {
        return;
    }
    // The door's clip plays once: its end state follows when the clip has reached its end
    // (the clip's time stops there).
    const NiControllerSequence* sequence = GetCurrentActionSequence();
    if (!sequence || sequence->GetLastScaledTime() < sequence->GetEndKeyTime()) {
        return;
    }
    m_ucDoorSwitchPending = 0;
    if (m_iDoorRequest == kDoorRequestOpen) {
        ShowDoorOpen();
    } else {
        ShowDoorClosed();
    }
}

void Char::ShowDoorOpen() {
    if (!m_ucAlwaysShown) {
        return;
    }
    m_fClockRate = 1.0f;
    m_iIdleKind = kDoorOpenIdleKind;
    PlayRideIdle();
    if (!m_spRoot) {
        return;
    }
    auto* data = NiDynamicCast<NiCollisionData>(m_spRoot->GetCollisionObject());
    if (!data) {
        data = new NiCollisionData(m_spRoot);
    }
    // The open door is never tested, nor are its parts: the picking passes it.
    data->SetCollisionMode(NiCollisionData::NOTEST);
    data->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
}

void Char::ShowDoorClosed() {
    if (!m_ucAlwaysShown) {
        return;
    }
    m_fClockRate = 1.0f;
    m_iIdleKind = kDoorClosedIdleKind;
    PlayStandAction();
    if (!m_spRoot) {
        return;
    }
    // The closed door's parts are tested one by one.
    if (auto* data = NiDynamicCast<NiCollisionData>(m_spRoot->GetCollisionObject())) {
        data->SetCollisionMode(NiCollisionData::NOTEST);
        data->SetPropagationMode(NiCollisionData::PROPAGATE_ALWAYS);
    }
}
