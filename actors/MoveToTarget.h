#pragma once
// The actors' move controllers. Wd_XYFlatMoveToTarget keeps every point of a straight
// move on the ground plane (z = 0; the actor keeps its height apart). MoveToTarget adds
// the speed handling of the actors: the speed can change while a move runs, and a move can
// be held (speed 0) without losing the speed asked for; both restart the move from where
// it stands at the current global time, so the rest of the way runs at the new speed.

#include "world/JqWd_MoveToTarget.h"

#include <cstdint>

class Wd_XYFlatMoveToTarget : public JqWd_MoveToTarget {
public:
    ~Wd_XYFlatMoveToTarget() override;

    void StartTo(const NiPoint3& kTarget) override;
    void StartFromTo(const NiPoint3& kFrom, const NiPoint3& kTarget) override;
    void StartAt(float fTime, const NiPoint3& kTarget) override;
    void Start(float fTime, const NiPoint3& kFrom, const NiPoint3& kTarget) override;
    void ApplyPosition(const NiPoint3& kPoint) override;
};

class MoveToTarget : public Wd_XYFlatMoveToTarget {
public:
    // Keeps the speed asked for; unless held, the controller moves at it.
    void SetSpeed(float fSpeed) override;
    // The controller's speed, also while held; a running move restarts at the new speed.
    void SetSpeedAndRetime(float fSpeed);
    // Hold: the speed is kept and the move stands still; release: it goes on at the kept
    // speed. A running move restarts either way.
    void SetSpeedHold(bool bHold);

    // The controller stands at the point (an actor placed by the server).
    void SetPosition(const NiPoint3& kPoint) { m_kPosition = kPoint; }

    float GetSavedSpeed() const { return m_fSavedSpeed; }
    bool IsSpeedHeld() const { return m_bSpeedHeld != 0; }

private:
    // A running move starts again from its position to its target at the current time.
    void Restart();

    float m_fSavedSpeed = 0.0f;
    std::uint8_t m_bSpeedHeld = 0;
};
