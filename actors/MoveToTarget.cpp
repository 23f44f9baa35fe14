/*
 * Turns every request for a straight move into one on the z = 0 plane before the base controller
 * sees it, and layers a hold on top of the base speed. StartAt goes through the virtual Start, so
 * its stored position is flattened too. While a hold lasts, m_fSavedSpeed carries the wanted speed
 * and the base controller runs at 0. Speed changes that must affect a running move end in Restart,
 * which begins it again from the current position.
 */
#include "actors/MoveToTarget.h"

#include "actors/Char.h"

namespace {

NiPoint3 FlatMovePoint(const NiPoint3& kPoint) {
    return NiPoint3(kPoint.x, kPoint.y, 0.0f);
}

float MoveToTargetGlobalTime() {
    // Without a frame clock service the time is 0, so a restart then begins at time 0.
    const auto& clock = Char::GetServices().m_kFrameTime;
    return clock ? clock() : 0.0f;
}

} // namespace

Wd_XYFlatMoveToTarget::~Wd_XYFlatMoveToTarget() = default;

void Wd_XYFlatMoveToTarget::StartTo(const NiPoint3& kTarget) {
    JqWd_MoveToTarget::StartTo(FlatMovePoint(kTarget));
}

void Wd_XYFlatMoveToTarget::StartFromTo(const NiPoint3& kFrom, const NiPoint3& kTarget) {
    JqWd_MoveToTarget::Start(m_fCurrentTime, FlatMovePoint(kFrom), FlatMovePoint(kTarget));
}

void Wd_XYFlatMoveToTarget::StartAt(float fTime, const NiPoint3& kTarget) {
    Start(fTime, m_kPosition, kTarget);
}

void Wd_XYFlatMoveToTarget::Start(float fTime, const NiPoint3& kFrom, const NiPoint3& kTarget) {
    JqWd_MoveToTarget::Start(fTime, FlatMovePoint(kFrom), FlatMovePoint(kTarget));
}

void Wd_XYFlatMoveToTarget::ApplyPosition(const NiPoint3& kPoint) {
    JqWd_MoveToTarget::ApplyPosition(FlatMovePoint(kPoint));
}

void MoveToTarget::SetSpeed(float fSpeed) {
    m_fSavedSpeed = fSpeed;
    if (!m_bSpeedHeld) {
        JqWd_MoveToTarget::SetSpeed(fSpeed);
    }
}

void MoveToTarget::SetSpeedAndRetime(float fSpeed) {
    JqWd_MoveToTarget::SetSpeed(fSpeed);
    Restart();
}

// Example: at speed 100 a hold saves 100 and sets 0; SetSpeed(150) during the hold only replaces
// the saved value, so the release resumes at 150.
void MoveToTarget::SetSpeedHold(bool bHold) {
    const bool wasHeld = m_bSpeedHeld != 0;
    m_bSpeedHeld = bHold ? 1 : 0;
    if (bHold) {
        // A second hold keeps the speed the first one saved: the controller stands at 0.
        if (!wasHeld) {
            m_fSavedSpeed = GetSpeed();
        }
        JqWd_MoveToTarget::SetSpeed(0.0f);
    } else {
        JqWd_MoveToTarget::SetSpeed(m_fSavedSpeed);
    }
    Restart();
}

void MoveToTarget::Restart() {
    if (IsMoving()) {
        Start(MoveToTargetGlobalTime(), m_kPosition, m_kTarget);
    }
}
