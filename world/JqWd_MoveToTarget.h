#pragma once
// Moves a point in a straight line from a start to a target at a constant speed. The
// owner advances it with its own current time; each new position goes through
// ApplyPosition, which subclasses replace to move their object.

#include "engine/core/NiPoint3.h"

class JqWd_MoveToTarget {
public:
    JqWd_MoveToTarget() = default;
    virtual ~JqWd_MoveToTarget() = default;
    JqWd_MoveToTarget(const JqWd_MoveToTarget&) = default;
    JqWd_MoveToTarget& operator=(const JqWd_MoveToTarget&) = default;

    virtual bool IsMoving() const { return m_bMoving; }
    virtual void SetSpeed(float fSpeed) { m_fSpeed = fSpeed; }
    virtual float GetSpeed() const { return m_fSpeed; }
    // From the position at the current time / from a point at the current time / from the
    // position at a time.
    virtual void StartTo(const NiPoint3& kTarget) { Start(m_fCurrentTime, m_kPosition, kTarget); }
    virtual void StartFromTo(const NiPoint3& kFrom, const NiPoint3& kTarget) {
        Start(m_fCurrentTime, kFrom, kTarget);
    }
    virtual void StartAt(float fTime, const NiPoint3& kTarget) { Start(fTime, m_kPosition, kTarget); }
    // A target within 0.01 of the start gives the zero direction and leaves the moving
    // flag as it was.
    virtual void Start(float fTime, const NiPoint3& kFrom, const NiPoint3& kTarget);
    virtual void Stop() { m_bMoving = false; }
    // The position at the time (the target once reached); whether the move still runs.
    // The previous position is taken also when no move runs.
    virtual bool Update(float fTime);
    // Stops and puts the position at the point at once.
    virtual void Warp(const NiPoint3& kPoint);
    // Each new position; the base keeps it as the applied position.
    virtual void ApplyPosition(const NiPoint3& kPoint) { m_kAppliedPosition = kPoint; }
    virtual const NiPoint3& GetAppliedPositionRef() const { return m_kAppliedPosition; }
    virtual void GetPosition(NiPoint3& kOut) const { kOut = m_kPosition; }
    virtual const NiPoint3& GetPositionRef() const { return m_kPosition; }
    virtual void GetDirection(NiPoint3& kOut) const { kOut = m_kDirection; }
    virtual const NiPoint3& GetDirectionRef() const { return m_kDirection; }
    virtual void GetPreviousPosition(NiPoint3& kOut) const { kOut = m_kPreviousPosition; }
    virtual const NiPoint3& GetPreviousPositionRef() const { return m_kPreviousPosition; }

    float GetStartTime() const { return m_fStartTime; }
    float GetCurrentTime() const { return m_fCurrentTime; }
    const NiPoint3& GetStart() const { return m_kStart; }
    const NiPoint3& GetTarget() const { return m_kTarget; }
    float GetDistance() const { return m_fDistance; }

protected:
    float m_fStartTime = 0.0f;
    float m_fCurrentTime = 0.0f;
    NiPoint3 m_kStart{1.0f, 1.0f, 1.0f};
    NiPoint3 m_kTarget{1.0f, 1.0f, 1.0f};
    NiPoint3 m_kPosition{1.0f, 1.0f, 1.0f};
    NiPoint3 m_kAppliedPosition{1.0f, 1.0f, 1.0f};
    NiPoint3 m_kPreviousPosition{1.0f, 1.0f, 1.0f};
    NiPoint3 m_kDirection{1.0f, 1.0f, 1.0f};
    float m_fDistance = 0.0f;
    float m_fSpeed = 10.0f;
    bool m_bMoving = false;
};
