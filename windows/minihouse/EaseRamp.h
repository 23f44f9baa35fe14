#pragma once
// A timed value ramp of the slot machine: an ease in and out from one value to another
// (the reels' spin-up, the buttons' fades) or a decaying move over a distance (the reels'
// run-out and settle-back), stepped by the frame time.

class EaseRamp {
public:
    // From a to b in c seconds, accelerating the first half and braking the second; nothing
    // starts when c is 0 or less.
    void StartEase(float a, float b, float c);
    // One step; true when the time has run out.
    bool StepEase(float dt);
    // A move over `distance` in `time` starting at `speed`, the speed halving per second;
    // nothing starts when the distance is 0 or less.
    void StartDecay(float distance, float time, float speed);
    // One step; its length is GetStep(). True once the distance is covered.
    bool StepDecay(float dt);

    float GetValue() const { return m_fValue; }
    float GetStep() const { return m_fStep; }
    float GetRemaining() const { return m_fRemaining; }
    float GetDistanceLeft() const { return m_fDistanceLeft; }

private:
    float m_fValue = 0.0f;
    float m_fTarget = 0.0f;
    float m_fRemaining = 0.0f;
    float m_fDuration = 0.0f;
    float m_fSpeed = 0.0f;
    float m_fAcceleration = 0.0f;
    float m_fDistanceLeft = 0.0f;
    float m_fDistance = 0.0f;
    float m_fStep = 0.0f;
};
