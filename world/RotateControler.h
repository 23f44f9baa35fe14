#pragma once
// Turns a direction toward a target direction about an axis at a constant angular speed
// (every character's facing). The owner advances it with its own current time and sets
// the angular speed directly. Also the two vector helpers used with it.

#include "engine/core/NiPoint3.h"

class NiMatrix3;

class RotateControler {
public:
    RotateControler() { Reset(); }

    void Reset();
    void SetDirectionAndAxis(const NiPoint3& kDirection, const NiPoint3& kAxis);
    // Refuses (with a debug line) a direction or axis shorter than 0.01.
    void SetDirection(const NiPoint3& kDirection, const NiPoint3& kAxis);
    // A turn from `kFrom` to `kTarget` about the axis, from the time on; refused like
    // SetDirection when any vector is shorter than 0.01.
    void StartTurn(float fTime, const NiPoint3& kFrom, const NiPoint3& kTarget,
                   const NiPoint3& kAxis);
    void TurnTo(const NiPoint3& kTarget) { StartTurn(m_fCurrentTime, m_kDirection, kTarget, m_kAxis); }
    void TurnToAt(float fTime, const NiPoint3& kTarget) {
        StartTurn(fTime, m_kDirection, kTarget, m_kAxis);
    }
    // The direction at the time; whether the turn still runs.
    bool Update(float fTime);

    void GetDirection(NiPoint3& kOut) const { kOut = m_kDirection; }
    const NiPoint3& GetDirection() const { return m_kDirection; }
    void SetTarget(const NiPoint3& kDirection) { m_kTargetDirection = kDirection; }
    NiPoint3& GetTargetRef() { return m_kTargetDirection; }
    const NiPoint3& GetAxis() const { return m_kAxis; }
    float GetTotalAngle() const { return m_fTotalAngle; }
    float GetRemainingAngle() const { return m_fRemainingAngle; }
    bool IsActive() const { return m_bActive; }

    // Radians per time unit.
    float m_fAngularSpeed = 0.0f;

private:
    NiPoint3 m_kStartDirection;
    NiPoint3 m_kTargetDirection;
    NiPoint3 m_kDirection;
    NiPoint3 m_kAxis;
    float m_fTotalAngle = 0.0f;
    float m_fRemainingAngle = 0.0f;
    float m_fStartTime = 0.0f;
    float m_fCurrentTime = 0.0f;
    bool m_bActive = false;
};

// The signed angle from a to b about the axis, both projected onto the plane across it:
// in [-pi, pi], or in [0, 2 pi) with `bWrap`.
float SignedAngleAbout(const NiPoint3& kA, const NiPoint3& kB, const NiPoint3& kAxis, bool bWrap);
// A basis whose columns are side, the unit direction and up.
void BasisFromDirection(const NiPoint3& kDirection, NiMatrix3& kBasis);
