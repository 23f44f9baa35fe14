#pragma once
// Two plain frame-clock timers: IntervalTimer counts whole intervals passed since the
// last call; CountdownTimer runs once for a set duration and reports its expiry.

#include <cstdint>

class IntervalTimer {
public:
    IntervalTimer() = default;

    // Starts counting from fNow with an empty accumulator; returns the fired flag it had.
    bool Restart(float fNow);
    // The number of whole intervals that have passed since the previous call; the rest
    // stays in the accumulator. An interval that is not positive counts nothing.
    std::uint32_t Update(float fNow);

    float m_fStart = 0.0f;
    float m_fElapsed = 0.0f;
    float m_fDelta = 0.0f;
    float m_fAccumulator = 0.0f;
    float m_fInterval = 0.0f;
    bool m_bFired = false; // sticky until Restart
};

class CountdownTimer {
public:
    enum State : std::int32_t { IDLE = 0, RUNNING = -1, EXPIRED = 1 };

    CountdownTimer() = default;

    // Runs from fNow; the duration is set directly. Returns the previous state.
    std::int32_t Start(float fNow, std::int32_t iResetState);
    void Clear();
    // The state after advancing to fNow. When the state equals the reset state the timer
    // goes idle (so with reset state 1 an expiry is reported once).
    std::int32_t Update(float fNow);

    float m_fStart = 0.0f;
    float m_fElapsed = 0.0f;
    float m_fDelta = 0.0f;
    float m_fDuration = 0.0f;
    std::int32_t m_iState = IDLE;
    std::int32_t m_iResetState = IDLE;
};
