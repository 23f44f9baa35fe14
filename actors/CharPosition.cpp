// Where a char stands and where it faces: placing and turning, the walk and run speeds
// with their factor, the per-frame position step that keeps the char on the ground, the
// server's path points, the knock-up arc and the speed trail.

#include "actors/Char.h"

#include "engine/animation/NiActorManager.h"
#include "engine/core/NiMatrix3.h"
#include "world/FieldScene.h"
#include "world/WdFadeNode.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float kCharPositionTurnRate = 4.0f * std::numbers::pi_v<float>;
constexpr float kCharKnockUpSpeed = 140.0f;
constexpr float kCharKnockUpGravity = 190.0f;
constexpr float kCharKnockUpRise = kCharKnockUpSpeed / kCharKnockUpGravity;
// A path point farther than this (squared, ground plane) is not walked to yet.
constexpr float kCharPathReachSq = 10000.0f;
const NiPoint3 kCharPositionUp(0.0f, 0.0f, 1.0f);

// The drawn rotation of a facing: columns right, forward and up, so the model faces its
// own +Y with +Z up; false for a facing along the up axis (or no facing at all).
bool CharPositionRotation(NiPoint3 facing, NiMatrix3& out) {
    if (facing.Unitize() == 0.0f || 1.0f - std::fabs(facing.Dot(kCharPositionUp)) < 1e-6f) {
        return false;
    }
    const NiPoint3 right = facing.NormalizedCross(kCharPositionUp);
    const NiPoint3 forward = kCharPositionUp.NormalizedCross(right);
    out.SetCol(0, right);
    out.SetCol(1, forward);
    out.SetCol(2, kCharPositionUp);
    return true;
}

} // namespace

const NiPoint3* Char::GetNodePosition() const {
    return &m_spRoot->GetTranslate();
}

void Char::SetNodePosition(const NiPoint3& position) {
    m_spRoot->SetTranslate(position);
    m_kNodePosition = position;
}

void Char::GetPosition(NiPoint3& out) const {
    if (m_spRoot) {
        out = m_spRoot->GetTranslate();
    } else {
        m_kMover.GetPosition(out);
    }
}

void Char::GetRotation(NiMatrix3& out) const {
    out = m_spRoot->GetRotate();
}

void Char::SetPosition(const NiPoint3& position) {
    m_kMover.SetPosition(position);
    m_kNodePosition = position;
}

void Char::SetHeading(const NiPoint3& direction) {
    m_kTurn.SetDirection(direction, kCharPositionUp);
}

void Char::SetPositionAndHeading(const NiPoint3& position, const NiPoint3& heading) {
    SetPosition(position);
    m_spRoot->SetTranslate(position);
    SetHeading(heading);
    m_kTurn.SetTarget(heading);
    NiMatrix3 rotation;
    if (CharPositionRotation(m_kTurn.GetDirection(), rotation)) {
        m_spRoot->SetRotate(rotation);
    }
}

// ---- speeds --------------------------------------------------------------------------

void Char::SetWalkSpeed(float speed) {
    m_fWalkSpeed = speed;
    m_kMover.SetSpeed(GetWalkSpeed());
}

void Char::SetRunSpeed(float speed) {
    m_fRunSpeed = speed;
    m_kMover.SetSpeed(GetRunSpeed());
}

void Char::SetSpeedFactor(float factor) {
    const float moverSpeed = m_kMover.GetSpeed();
    const float oldRunSpeed = GetRunSpeed();
    m_fSpeedFactor = factor;
    if (IsMoving()) {
        m_kMover.SetSpeed(moverSpeed == oldRunSpeed ? GetRunSpeed() : GetWalkSpeed());
    }
    SetRunAnimRate(factor);
    SetWalkAnimRate(factor);
}

void Char::SetWalkAnimRate(float rate) {
    if (!m_spActorManager) {
        return;
    }
    const auto code = static_cast<std::uint32_t>(MakeActionCode(200000, 1000) + 201000);
    if (NiControllerSequence* sequence = m_spActorManager->GetSequence(code)) {
        sequence->SetFrequency(rate);
    }
}

void Char::SetRunAnimRate(float rate) {
    if (!m_spActorManager) {
        return;
    }
    const auto code = static_cast<std::uint32_t>(MakeActionCode(200000, 2000) + 202000);
    if (NiControllerSequence* sequence = m_spActorManager->GetSequence(code)) {
        sequence->SetFrequency(rate);
    }
}

// ---- per-frame position and turning ----------------------------------------------------

bool Char::IsFrozenForMove() const {
    if (!m_spActorManager) {
        return true;
    }
    const std::uint32_t current = m_spActorManager->GetCurrentSequenceID();
    return current == 801000 || current == 801700 || (current == 801100 && m_ucActionHold == 0);
}

void Char::UpdateEffects(float time) {
    if (IsNpcOfViewKind5()) {
        return;
    }
    const float now = FrameTime();
    if (m_iActionState != 0 || IsFrozenForMove()) {
        // An action or a frozen pose stops the char where it stands, facing as it is: a
        // running turn starts again at rate 0. A char that is not turning starts no turn
        // (a turn of no angle would count as turning for good and keep it animated).
        m_kTurn.m_fAngularSpeed = 0.0f;
        if (m_kTurn.IsActive()) {
            m_kTurn.StartTurn(now, m_kTurn.GetDirection(), m_kTurn.GetTargetRef(), kCharPositionUp);
        }
        m_kMover.SetSpeed(0.0f);
    } else {
        if (m_uiMoveMode == 0) {
            m_kMover.SetSpeed(GetWalkSpeed());
        } else if (m_uiMoveMode == 1) {
            m_kMover.SetSpeed(GetRunSpeed());
        }
        m_kTurn.m_fAngularSpeed = kCharPositionTurnRate;
    }
    // A move that starts and ends within this frame (a short leg, a long frame) moved the
    // mover all the same: the char follows it to its end.
    const bool movedThisFrame = m_kMover.IsMoving();
    m_kMover.Update(time);
    NiPoint3 position;
    m_kMover.GetPosition(position);
    // The jump lands on the ground under the mover (the mover itself keeps to z = 0). A
    // char that neither jumps nor asked to has nothing to step.
    float jumpHeight = 0.0f;
    if (m_kJump.IsJumping() || m_kJump.IsActive()) {
        NiPoint3 jumpPoint(position.x, position.y, m_spRoot->GetTranslate().z);
        FieldScene::Instance().GetGroundHeight(position.x, position.y, jumpPoint.z);
        m_kJump.SetCurrentPosition(jumpPoint);
        jumpHeight = m_kJump.Update();
    }

    const bool moving = m_kMover.IsMoving();
    const bool jumping = m_kJump.IsJumping();
    // In the air the jump carries the char at its own height; on the ground (before the
    // take-off and while landing) the char follows the ground and the jump starts from it.
    const bool ownHeight = jumping && m_kJump.UsesOwnHeight();
    if (moving || movedThisFrame || m_ucWasMoving || jumping) {
        if (moving) {
            m_ucWasMoving = 1;
        } else {
            m_ucWasMoving = 0;
            if (m_fDashSavedRunSpeed > 0.0f) {
                SetRunSpeed(m_fDashSavedRunSpeed);
                m_fDashSavedRunSpeed = 0.0f;
                StopMoving(1);
            }
        }
        m_kMover.GetPosition(position);
        NiPoint3 ground(position.x, position.y, m_spRoot->GetTranslate().z);
        float height = 0.0f;
        if (ownHeight) {
            ground.z = jumpHeight;
        } else if (FieldScene::Instance().GetGroundHeight(position.x, position.y, height)) {
            ground.z = height;
        }
        if (m_iActionState == 4) {
            ground.z = position.z;
        }
        if (jumping && !ownHeight) {
            m_kJump.SetStartPosition(ground);
        }
        m_kNodePosition = ground;
        if (ownHeight) {
            m_kNodePosition.z = m_kJump.GetStartZ();
        }
        m_spRoot->SetTranslate(ground);
    }
    // Equipment changed during the jump waits for the landing; then the action plays again
    // with the new equipment.
    if (m_kJump.TakeEnded() && m_akEquipmentSets[1].m_usPending) {
        ApplyDeferredEquipment();
        ReplayCurrentAction();
    }
}

void Char::UpdateRotation(float time) {
    if (IsInMode45()) {
        return;
    }
    m_kTurn.Update(time);
    if (m_iActionState != 4) {
        NiMatrix3 rotation;
        if (CharPositionRotation(m_kTurn.GetDirection(), rotation)) {
            m_spRoot->SetRotate(rotation);
        }
    }
    UpdateDirections(time);
}

// ---- directions ------------------------------------------------------------------------

NiPoint3 Char::GetDirectionTo(const Char* other) const {
    if (other) {
        NiPoint3 from;
        NiPoint3 to;
        GetPosition(from);
        other->GetPosition(to);
        const NiPoint3 offset = to - from;
        if (offset.Length() >= 1.0f) {
            return offset;
        }
    }
    return m_kTurn.GetDirection();
}

NiPoint3 Char::GetDirectionToPoint(const NiPoint3& point) const {
    NiPoint3 from;
    GetPosition(from);
    const NiPoint3 offset = point - from;
    return offset.Length() >= 1.0f ? offset : m_kTurn.GetDirection();
}

// ---- path points -----------------------------------------------------------------------

void Char::UpdatePathPoints() {
    if (m_kPathPoints.empty()) {
        return;
    }
    const NiPoint3 point = m_kPathPoints.front();
    NiPoint3 position;
    m_kMover.GetPosition(position);
    const float dx = point.x - position.x;
    const float dy = point.y - position.y;
    const float distanceSq = dx * dx + dy * dy;
    if (distanceSq <= kCharPathReachSq) {
        MoveTo(point, false, kUnsetPoint, false);
    }
    if (distanceSq <= 1.0f) {
        m_kPathPoints.pop_front();
    }
}

// ---- knock-up arc ----------------------------------------------------------------------

float Char::KnockUpHeight(float arcTime) {
    constexpr float half = kCharKnockUpGravity / 2.0f;
    if (arcTime >= 2.0f * kCharKnockUpRise) {
        return 0.0f;
    }
    if (arcTime < kCharKnockUpRise) {
        return kCharKnockUpSpeed * arcTime - half * arcTime * arcTime;
    }
    const float apex = half * kCharKnockUpRise * kCharKnockUpRise;
    const float fall = arcTime - kCharKnockUpRise;
    return apex - half * fall * fall;
}

void Char::StartKnockUp(bool on) {
    NiPoint3 ground = m_spRoot->GetTranslate();
    float height = 0.0f;
    if (FieldScene::Instance().GetGroundHeight(ground.x, ground.y, height)) {
        ground.z = height;
    }
    SetPosition(ground);
    m_ucKnockUpActive = on ? 1 : 0;
    if (on) {
        m_fKnockUpStart = FrameTime();
        m_fKnockUpElapsed = 0.0f;
        m_fKnockUpDelta = 0.0f;
        m_kKnockUpStartPoint = m_spRoot->GetTranslate();
        m_fKnockUpArcTime = 0.01f;
    } else {
        m_ucKnockUpHolding = 0;
        m_fKnockUpArcTime = 0.0f;
        m_ucKnockUpHoldDone = 0;
    }
}

void Char::UpdateKnockUp(float time) {
    if (m_fKnockUpArcTime > 2.0f * kCharKnockUpRise) {
        NiPoint3 landing = m_spRoot->GetTranslate();
        float height = 0.0f;
        if (FieldScene::Instance().GetGroundHeight(landing.x, landing.y, height)) {
            landing.z = height;
        }
        SetPosition(landing);
        m_spRoot->SetTranslate(landing);
        m_fKnockUpArcTime = 0.0f;
        m_ucKnockUpActive = 0;
        m_ucKnockUpHolding = 0;
        m_ucKnockUpHoldDone = 0;
        return;
    }
    const float previous = m_fKnockUpElapsed;
    m_fKnockUpElapsed = time - m_fKnockUpStart;
    m_fKnockUpDelta = m_fKnockUpElapsed - previous;
    if (!m_ucKnockUpHolding) {
        if (m_fKnockUpElapsed > kCharKnockUpRise && !m_ucKnockUpHoldDone) {
            m_ucKnockUpHolding = 1;
        }
        m_fKnockUpArcTime += m_fKnockUpDelta;
    } else if (m_fKnockUpElapsed > m_fKnockUpHold - kCharKnockUpRise) {
        m_ucKnockUpHolding = 0;
        m_ucKnockUpHoldDone = 1;
        m_fKnockUpStart = time;
        m_fKnockUpElapsed = 0.0f;
        m_fKnockUpDelta = 0.0f;
    }
    m_spRoot->SetTranslate(NiPoint3(m_kKnockUpStartPoint.x, m_kKnockUpStartPoint.y,
                                    m_kKnockUpStartPoint.z + KnockUpHeight(m_fKnockUpArcTime)));
}

// ---- speed trail -----------------------------------------------------------------------

Char::CharEffectStarter& Char::GetCharEffectStarter() {
    static CharEffectStarter starter;
    return starter;
}

void Char::SetSpeedTrail(bool on) {
    m_ucSpeedTrail = on ? 1 : 0;
    if (on) {
        m_kSpeedTrailTimer.Restart(FrameTime());
    }
}

void Char::UpdateSpeedTrail(float time) {
    if (!m_ucSpeedTrail || !IsMoving()) {
        return;
    }
    if (m_kSpeedTrailTimer.Update(time) == 0) {
        return;
    }
    const float now = FrameTime();
    if (const CharEffectStarter& start = GetCharEffectStarter()) {
        start(*this, "Sta_GTI_Speed", now);
    }
    m_kSpeedTrailTimer.Restart(now);
    m_kSpeedTrailTimer.m_fInterval = 0.04f;
}
