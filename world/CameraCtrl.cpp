#include "world/CameraCtrl.h"

#include "engine/core/NiMatrix3.h"

#include <algorithm>
#include <cmath>

namespace {

// Wraps an angle in degrees into [0, 360).
float CameraWrapDegrees(float fDegrees) {
    if (!std::isfinite(fDegrees)) {
        return 0.0f;
    }
    // Far outside one turn, stepping by 360 would not end (or take ages): take the
    // remainder first. Within a few turns the steps give what they always gave.
    if (std::fabs(fDegrees) > 3600.0f) {
        fDegrees = std::fmod(fDegrees, 360.0f);
    }
    while (fDegrees >= 360.0f) {
        fDegrees -= 360.0f;
    }
    while (fDegrees < 0.0f) {
        fDegrees += 360.0f;
    }
    return fDegrees;
}

// The right-handed rotation (counter-clockwise seen from the axis's tip) of v; the
// engine's own rotation turns the other way.
NiPoint3 CameraRotate(const NiPoint3& kAxis, float fDegrees, const NiPoint3& kVector) {
    NiMatrix3 kRotation;
    kRotation.MakeRotation(-CameraCtrl::DegreesToRadians(fDegrees), kAxis);
    return kRotation * kVector;
}

} // namespace

float CameraCtrl::DegreesToRadians(float fDegrees) {
    return static_cast<float>(static_cast<double>(fDegrees) * 3.14 / 180.0);
}

void CameraCtrl::SetAxes(const NiPoint3& kYawAxis, const NiPoint3& kPitchAxis,
                         const NiPoint3& kForward) {
    m_kYawAxis = kYawAxis;
    m_kPitchAxis = kPitchAxis;
    m_kForwardAxis = kForward;
}

int CameraCtrl::ZoomLevelFor(float fTargetDistance) {
    return 8 + static_cast<int>((fTargetDistance - 360.0f) / 35.0f);
}

void CameraCtrl::UpdateZoomLevel() { m_iZoomLevel = ZoomLevelFor(m_fTargetDistance); }

void CameraCtrl::SetDistance(float fDistance) {
    if (fDistance < m_fMinDistance) {
        fDistance = m_fMinDistance;
    } else if (fDistance > m_fMaxDistance) {
        fDistance = m_fMaxDistance;
    }
    m_fDistance = m_fTargetDistance = fDistance;
    m_iZoomLevel = m_fTargetDistance <= 360.0f ? 8 : ZoomLevelFor(m_fTargetDistance);
}

void CameraCtrl::Zoom(int iWheelDelta) {
    m_fTargetDistance += m_fDistance * static_cast<float>(-iWheelDelta) * m_fZoomFactor;
    if (m_fTargetDistance < m_fMinDistance) {
        m_fTargetDistance = m_fMinDistance;
    } else if (m_fTargetDistance > m_fMaxDistance) {
        m_fTargetDistance = m_fMaxDistance;
    }
    m_iZoomLevel = m_fTargetDistance <= 360.0f ? 8 : ZoomLevelFor(m_fTargetDistance);
}

void CameraCtrl::RotateByMouse(int iDx, int iDy) {
    if (!m_kYawSteps.empty()) {
        m_fYawSpeed = m_fPitchSpeed = 0.0f;
        return;
    }
    m_fYawSpeed = static_cast<float>(iDx) * 0.35f;
    m_fPitchSpeed = static_cast<float>(iDy) * 0.35f;
}

void CameraCtrl::SetRotationSpeeds(float fYawSpeed, float fPitchSpeed) {
    if (!m_kYawSteps.empty()) {
        m_fYawSpeed = m_fPitchSpeed = 0.0f;
        return;
    }
    m_fYawSpeed = fYawSpeed;
    m_fPitchSpeed = fPitchSpeed;
}

void CameraCtrl::QueueRotation(int iAmount) {
    // Without a turn there is no step to divide by.
    if (iAmount == 0) {
        return;
    }
    const float fTurn = static_cast<float>(static_cast<double>(iAmount) * 0.7 * 0.5);
    const float fStep = static_cast<float>(static_cast<double>(fTurn) * 0.069);
    const int iSteps = static_cast<int>(fTurn / fStep);
    for (int i = 0; i < iSteps; ++i) {
        m_kYawSteps.push_back(fStep);
    }
    const float fRemainder = fTurn - static_cast<float>(iSteps) * fStep;
    if (fRemainder >= 0.0f) {
        m_kYawSteps.push_back(fRemainder);
    }
}

void CameraCtrl::Smooth(float fTime) {
    float fK = (fTime - m_fLastSmoothTime) * 10.0f;
    if (fK > 1.0f) {
        fK = 1.0f;
    }
    m_fDistance += (m_fTargetDistance - m_fDistance) * 0.8f * fK;
    m_fLastSmoothTime = fTime;
}

float CameraCtrl::StepPitch(float fPitch, float fStep) const {
    if (!std::isfinite(fStep)) {
        fStep = 0.0f;
    }
    fPitch = CameraWrapDegrees(fPitch);
    const float fNext = CameraWrapDegrees(fPitch + fStep);
    const bool bBand = m_fPitchUpperLimit < m_fPitchLowerLimit;
    const bool bInBand = bBand && m_fPitchUpperLimit < fPitch && fPitch < m_fPitchLowerLimit;
    if (!bBand || bInBand) {
        // Without a forbidden band every pitch is allowed; from inside it (where a script
        // may have stored the pitch) a step that stays inside is refused.
        const bool bNextInBand = bBand && m_fPitchUpperLimit < fNext && fNext < m_fPitchLowerLimit;
        return bNextInBand ? fPitch : fNext;
    }
    // From an allowed pitch the step stops at the limit it would pass. Refusing the whole
    // step instead would leave the camera where it was whenever the mouse moved far in
    // one frame (a slow frame, a pointer that jumps), so that it could no longer be
    // tilted to the limit at all.
    const float fSigned = fPitch >= m_fPitchLowerLimit ? fPitch - 360.0f : fPitch;
    const float fClamped =
        std::clamp(fSigned + fStep, m_fPitchLowerLimit - 360.0f, m_fPitchUpperLimit);
    return CameraWrapDegrees(fClamped);
}

NiPoint3 CameraCtrl::GetOrbitPosition() const {
    NiPoint3 kOffset = -m_kForwardAxis * m_fDistance;
    kOffset = CameraRotate(-m_kPitchAxis, m_fPitch, kOffset);
    kOffset = CameraRotate(m_kYawAxis, m_fYaw, kOffset);
    return m_kFocus + kOffset;
}

NiPoint3 CameraCtrl::ComputePosition() {
    m_fPitch = StepPitch(m_fPitch, m_fPitchSpeed);
    if (!m_kYawSteps.empty()) {
        m_fYaw -= m_kYawSteps.front();
        m_kYawSteps.pop_front();
    } else {
        m_fYaw -= m_fYawSpeed;
    }
    m_fYaw = CameraWrapDegrees(m_fYaw);
    m_fYawSpeed = 0.0f;
    m_fPitchSpeed = 0.0f;
    return GetOrbitPosition();
}
