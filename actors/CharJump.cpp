/*
 * Steps a char's jump as a small state machine driven by Update. Start only records the start
 * point and a request; the next Update with an animated owner takes the request, loads the height
 * curve and plays the start action, and later steps move on as the owner's sequences reach their
 * keys or ends. The base height m_fStartZ ties the parts together: the curve is added to it, the
 * fall lowers it and HasLanded sets it to the ground. The probe point has to be kept current
 * through SetCurrentPosition, since the landing test looks only there.
 */
#include "actors/CharJump.h"

#include "actors/Char.h"
#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/core/NiSceneHelpers.h"
#include "platform/Log.h"
#include "world/FieldScene.h"

#include <cstring>

namespace {

float CharJumpNow() {
    // Without a frame clock the time is 0 on every call, so no elapsed time builds up.
    const auto& clock = Char::GetServices().m_kFrameTime;
    return clock ? clock() : 0.0f;
}

} // namespace

void CharJump::Configure(std::uint32_t standStart, std::uint32_t runStart, std::uint32_t downhill,
                         std::uint32_t standLand, std::uint32_t runLand) {
    m_auiActions[STAND_START] = standStart;
    m_auiActions[RUN_START] = runStart;
    m_auiActions[DOWNHILL] = downhill;
    m_auiActions[STAND_LAND] = standLand;
    m_auiActions[RUN_LAND] = runLand;
}

bool CharJump::Start(float, float x, float y, float z) {
    // Both start actions must exist, because the choice between them falls only when Update takes
    // the request, by whether the char moves at that moment.
    if (!m_pkOwner || !m_pkOwner->FindActionSequence(m_auiActions[RUN_START]) ||
        !m_pkOwner->FindActionSequence(m_auiActions[STAND_START])) {
        return false;
    }
    if (m_uiPhase != NONE) {
        return true;
    }
    m_fElapsed = 0.0f;
    m_fStartTime = 0.0f;
    m_fStartX = x;
    m_fStartY = y;
    m_fStartZ = z;
    m_ucStartRequested = 1;
    m_uiPhase = NONE;
    m_ucCurveRunning = 0;
    m_uiLandCode = 0;
    return true;
}

void CharJump::Reset(std::int32_t) {
    m_uiPhase = NONE;
    m_ucCurveRunning = 0;
    m_ucEnded = 1;
}

void CharJump::Reset() {
    m_ucStartRequested = 0;
    m_uiPhase = NONE;
    m_spJumpNode = nullptr;
    m_kEffect.Attach(nullptr);
    m_fElapsed = 0.0f;
    m_fStartTime = 0.0f;
    m_ucCurveRunning = 0;
    m_ucEnded = 0;
    m_fStartX = m_fStartY = m_fStartZ = 0.0f;
    std::memset(m_auiCurrent, 0, sizeof(m_auiCurrent));
    m_uiStartCode = 0;
    m_uiLandCode = 0;
    m_fRiseTime = 0.0f;
    m_fLastStepTime = 0.0f;
}

void CharJump::SetCurrentPosition(const NiPoint3& position) {
    // The floats are kept as bit patterns in integer words, so 1.0 is stored as 0x3F800000, and
    // GetProbePoint copies the bits back. A plain assignment would convert the values and drop
    // their fractions.
    const float words[3] = {position.x, position.y, position.z};
    std::memcpy(m_auiCurrent, words, sizeof(m_auiCurrent));
}

NiPoint3 CharJump::GetProbePoint() const {
    float words[3];
    std::memcpy(words, m_auiCurrent, sizeof(words));
    return {words[0], words[1], words[2]};
}

bool CharJump::TakeEnded() {
    if (!m_ucEnded) {
        return false;
    }
    m_ucEnded = 0;
    return true;
}

bool CharJump::LoadJumpNode() {
    if (m_spJumpNode) {
        return true;
    }
    // After a failed load the pointer stays null, so the next jump tries again. The rise time is
    // then still 0 and Update goes straight to the fall.
    if (!LoadNifNode(kJumpFile, m_spJumpNode) || !m_spJumpNode) {
        m_spJumpNode = nullptr;
        return false;
    }
    m_kEffect.Attach(m_spJumpNode);
    // The curve lifts the char and brings it back to its base height by its end.
    m_fRiseTime = m_kEffect.GetEndTime();
    return true;
}

void CharJump::RestartCurve(float now) {
    m_fElapsed = 0.0f;
    // Moves the time origin to the take-off. Until here m_fElapsed counted from the start of the
    // start action; from now on it runs along the curve and is compared with the rise time.
    m_fStartTime = now;
    m_kEffect.UpdateAll(now);
    if (m_spJumpNode) {
        m_spJumpNode->Update(0.0f);
    }
}

void CharJump::End() {
    m_uiPhase = NONE;
    m_ucCurveRunning = 0;
    m_ucEnded = 1;
}

float CharJump::CurveHeight() const {
    const NiAVObject* node = m_spJumpNode ? m_spJumpNode->GetObjectByName(kJumpNode) : nullptr;
    return node ? node->GetTranslate().z : 0.0f;
}

bool CharJump::IsPlaying(std::uint32_t code) const {
    const NiActorManager* manager = m_pkOwner->GetActorManager();
    if (!manager || code == 0) {
        return false;
    }
    // During a cross-fade the target counts as well, so an action just begun is not taken for
    // absent while the old one fades out.
    return manager->GetCurrentSequenceID() == code ||
           (manager->GetTransitionState() == NiActorManager::TRANSITION_CROSSFADE &&
            manager->GetTargetSequenceID() == code);
}

bool CharJump::IsAnyJumpCodePlaying() const {
    for (const std::uint32_t code : m_auiActions) {
        if (IsPlaying(code)) {
            return true;
        }
    }
    return false;
}

bool CharJump::HasFinished(std::uint32_t code) const {
    const NiActorManager* manager = m_pkOwner->GetActorManager();
    const NiControllerSequence* sequence = manager ? manager->GetSequence(code) : nullptr;
    // A sequence not yet begun has not finished.
    return !sequence || (sequence->GetState() != NiControllerSequence::INACTIVE &&
                         sequence->GetLastScaledTime() >= sequence->GetEndKeyTime());
}

bool CharJump::HasLanded(float height) {
    if (!m_ucCurveRunning) {
        return false;
    }
    const NiPoint3 probe = GetProbePoint();
    float ground = probe.z;
    // Without terrain below the probe point the probe's own height is the ground.
    FieldScene::Instance().GetGroundHeight(probe.x, probe.y, ground);
    // The ground must lie strictly above the height: with the ground at 95, a height of 95 is
    // still airborne and 94 has landed.
    if (ground <= height) {
        return false;
    }
    m_fStartZ = ground;
    return true;
}

float CharJump::Update() {
    float height = m_fStartZ;
    if (!m_pkOwner) {
        return 0.0f;
    }
    if (!m_pkOwner->GetActorManager()) {
        // The animation went away under a running jump: reported, and the jump ends here
        // rather than asking again every frame.
        if (m_uiPhase == STARTING || m_uiPhase == LANDING) {
            platform::Log(platform::LogLevel::Error, "Jump error: not Found Ani");
            End();
        }
        return 0.0f;
    }
    const float now = CharJumpNow();
    const bool moving = m_pkOwner->IsMovingNow();
    if (m_ucStartRequested && m_uiPhase == NONE) {
        LoadJumpNode();
        m_fElapsed = 0.0f;
        if (m_spJumpNode) {
            m_spJumpNode->Update(0.0f);
        }
        m_fStartTime = now;
        m_fLastStepTime = now;
        m_uiPhase = STARTING;
        // The code is remembered because the char may start or stop moving in the air, and later
        // steps must ask about the action really played. The landing code is chosen afresh, so a
        // standing start can end in a running landing.
        m_uiStartCode = m_auiActions[moving ? RUN_START : STAND_START];
        m_pkOwner->PlayAction(static_cast<std::int32_t>(m_uiStartCode), false, false);
        m_ucStartRequested = 0;
        return height;
    }
    if (m_uiPhase == NONE) {
        return height;
    }
    const float frameTime = now - m_fLastStepTime;
    m_fLastStepTime = now;
    m_fElapsed = now - m_fStartTime;
    if (m_ucCurveRunning && m_spJumpNode) {
        m_spJumpNode->Update(m_fElapsed);
    }
    if (m_fElapsed < m_fRiseTime) {
        height = m_fStartZ + CurveHeight();
    } else if (m_uiPhase != LANDING) {
        // The fall adds up in the base height. A step of 0.05 seconds takes off 0.05 * 200 = 10
        // units, so 100 becomes 90; with the ground at 95, HasLanded then answers true and lifts
        // the base to 95.
        m_fStartZ -= frameTime * kFallSpeed;
        height = m_fStartZ;
    }
    // Tested before the curve is switched on below, so the take-off step itself cannot count as a
    // landing.
    if (m_uiPhase != LANDING && HasLanded(height)) {
        m_uiPhase = LANDING;
        m_uiLandCode = m_auiActions[moving ? RUN_LAND : STAND_LAND];
        m_pkOwner->PlayAction(static_cast<std::int32_t>(m_uiLandCode), false, false);
        height = m_fStartZ;
        m_ucCurveRunning = 0;
    }
    if (m_uiPhase == STARTING) {
        NiControllerSequence* start = m_pkOwner->FindActionSequence(m_uiStartCode);
        if (!start) {
            End();
            return -1.0f;
        }
        // The "Jump" key is where the char leaves the ground.
        if (!m_ucCurveRunning && m_fElapsed >= start->GetTextKeyTime(kJumpNode)) {
            RestartCurve(now);
            m_ucCurveRunning = 1;
        }
        if (IsPlaying(m_uiStartCode) && HasFinished(m_uiStartCode)) {
            // Set here too, because HasLanded refuses while the flag is 0 and the fall could not
            // end if the start action finished before its key was acted on.
            m_ucCurveRunning = 1;
            m_uiPhase = IN_AIR;
            m_pkOwner->PlayAction(static_cast<std::int32_t>(m_auiActions[DOWNHILL]), false, false);
            m_ucStartRequested = 0;
        }
    } else if (m_uiPhase == LANDING) {
        // If something else has replaced all five jump actions, the landing ends at once instead
        // of waiting for an action that no longer plays.
        const bool leftJump = !IsAnyJumpCodePlaying();
        if ((IsPlaying(m_uiLandCode) || leftJump) && (leftJump || HasFinished(m_uiLandCode))) {
            End();
            if (m_pkOwner->IsMovingNow()) {
                m_pkOwner->PlayMoveAction();
            } else {
                m_pkOwner->PlayIdle();
            }
        }
    }
    return height;
}
