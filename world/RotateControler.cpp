/*
 * Turns a facing direction toward a target at constant angular speed. StartTurn measures the
 * signed angle between the two about the axis; Update shrinks what remains of it toward zero and
 * gets the current direction by rotating the target back by that remainder. The sign of the total
 * angle selects the branch in Update. Input vectors that are too short are refused before anything
 * is stored, so a running turn goes on undisturbed.
 */
#include "world/RotateControler.h"

#include "engine/core/NiMatrix3.h"
#include "platform/Log.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kRotateMinLength = 0.01f;

// Unit length, or zero for a vector not longer than 1e-6 (as the engine's normalise).
NiPoint3 RotateUnit(const NiPoint3& kVector) {
    const float fLength = std::sqrt(kVector.SqrLength());
    return fLength > 1e-6f ? kVector * (1.0f / fLength) : NiPoint3(0.0f, 0.0f, 0.0f);
}

bool RotateTooShort(const NiPoint3& kVector) {
    return std::sqrt(kVector.SqrLength()) < kRotateMinLength;
}

void RotateZeroInput() {
    platform::LogText(platform::LogLevel::Debug, "RotateControler - INPUT ZERO VECTOR");
}

} // namespace

void RotateControler::Reset() {
    const NiPoint3 kOnes(1.0f, 1.0f, 1.0f);
    m_kStartDirection = kOnes;
    m_kTargetDirection = kOnes;
    m_kDirection = kOnes;
    m_kAxis = kOnes;
    m_fTotalAngle = 0.0f;
    m_fRemainingAngle = 0.0f;
    m_fStartTime = 0.0f;
    m_fCurrentTime = 0.0f;
    m_bActive = false;
}

void RotateControler::SetDirectionAndAxis(const NiPoint3& kDirection, const NiPoint3& kAxis) {
    m_kDirection = kDirection;
    m_kAxis = kAxis;
    // Setting a direction outright cancels a turn in progress.
    m_bActive = false;
}

void RotateControler::SetDirection(const NiPoint3& kDirection, const NiPoint3& kAxis) {
    if (RotateTooShort(kDirection) || RotateTooShort(kAxis)) {
        RotateZeroInput();
        return;
    }
    SetDirectionAndAxis(kDirection, kAxis);
}

void RotateControler::StartTurn(float fTime, const NiPoint3& kFrom, const NiPoint3& kTarget,
                                const NiPoint3& kAxis) {
    if (RotateTooShort(kFrom) || RotateTooShort(kTarget) || RotateTooShort(kAxis)) {
        RotateZeroInput();
        return;
    }
    m_fStartTime = fTime;
    m_bActive = true;
    m_kStartDirection = kFrom;
    m_kDirection = kFrom;
    m_kTargetDirection = kTarget;
    m_kAxis = kAxis;
    // Without wrapping the angle lies between -pi and pi, so the turn takes the shorter way round.
    m_fTotalAngle = SignedAngleAbout(kFrom, kTarget, kAxis, false);
    m_fRemainingAngle = m_fTotalAngle;
}

bool RotateControler::Update(float fTime) {
    m_fCurrentTime = fTime;
    if (!m_bActive) {
        return false;
    }
    const float fElapsed = fTime - m_fStartTime;
    if (m_fTotalAngle > 0.0f) {
        if (m_fRemainingAngle <= 0.0f) {
            return true;
        }
        // Computed from the start time rather than from the last frame, so frame lengths add no
        // error: a total of 1.5 at speed 2 leaves 0.5 after 0.5 time units.
        m_fRemainingAngle = m_fTotalAngle - m_fAngularSpeed * fElapsed;
        if (m_fRemainingAngle < 0.0f) {
            // An overshoot lands exactly on the target, and the same call already reports the turn
            // as over.
            m_fRemainingAngle = 0.0f;
            m_kDirection = m_kTargetDirection;
            m_bActive = false;
            return false;
        }
    } else {
        if (m_fRemainingAngle >= 0.0f) {
            return true;
        }
        // Mirror case: a negative angle climbs toward zero.
        m_fRemainingAngle = m_fTotalAngle + m_fAngularSpeed * fElapsed;
        if (m_fRemainingAngle > 0.0f) {
            m_fRemainingAngle = 0.0f;
            m_kDirection = m_kTargetDirection;
            m_bActive = false;
            return false;
        }
    }
    // The engine's rotation turns clockwise seen down the axis: the remaining angle
    // measured back from the target.
    NiMatrix3 kRotation;
    kRotation.MakeRotation(m_fRemainingAngle, RotateUnit(m_kAxis));
    m_kDirection = kRotation * m_kTargetDirection;
    return true;
}

float SignedAngleAbout(const NiPoint3& kA, const NiPoint3& kB, const NiPoint3& kAxis, bool bWrap) {
    const NiPoint3 kUnitA = RotateUnit(kA);
    const NiPoint3 kUnitB = RotateUnit(kB);
    const NiPoint3 kUnitAxis = RotateUnit(kAxis);
    // The side vector is perpendicular to the axis and to a; crossing it with the axis again gives
    // a's projection onto the plane. With axis z, a = x and b = y, the side is y, the projections
    // are x and y, and the angle is pi/2. For b = -y it is -pi/2, or 3 pi/2 when wrapped.
    const NiPoint3 kSide = RotateUnit(kUnitAxis.Cross(kUnitA));
    const NiPoint3 kPlaneA = RotateUnit(kSide.Cross(kUnitAxis));
    const NiPoint3 kPlaneB = RotateUnit(RotateUnit(kUnitAxis.Cross(kUnitB)).Cross(kUnitAxis));
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos would
    // return NaN.
    const float fCos = std::clamp(kPlaneA.Dot(kPlaneB), -1.0f, 1.0f);
    const float fAngle = std::acos(fCos);
    if (kSide.Dot(kPlaneB) < 0.0f) {
        return bWrap ? 2.0f * std::numbers::pi_v<float> - fAngle : -fAngle;
    }
    return fAngle;
}

void BasisFromDirection(const NiPoint3& kDirection, NiMatrix3& kBasis) {
    const NiPoint3 kForward = RotateUnit(kDirection);
    const float fX = std::fabs(kForward.x);
    const float fY = std::fabs(kForward.y);
    const float fZ = std::fabs(kForward.z);
    // Picks the world axis along which the direction has its smallest component, since a nearly
    // parallel axis would make the cross product vanish. Forward (0, 1, 0) picks x, which gives
    // side (0, 0, -1) and up (1, 0, 0).
    NiPoint3 kSmallest(0.0f, 1.0f, 0.0f);
    if (fZ < fX && fZ < fY) {
        kSmallest = NiPoint3(0.0f, 0.0f, 1.0f);
    } else if (fY > fX) {
        kSmallest = NiPoint3(1.0f, 0.0f, 0.0f);
    }
    const NiPoint3 kSide = RotateUnit(kForward.Cross(kSmallest));
    const NiPoint3 kUp = RotateUnit(kSide.Cross(kForward));
    kBasis.SetCol(0, kSide);
    kBasis.SetCol(1, kForward);
    kBasis.SetCol(2, kUp);
}
