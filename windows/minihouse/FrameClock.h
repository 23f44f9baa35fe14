#pragma once
// The time of a window's frames (the dice board, its bet buttons, the slot reels): the first
// frame's time is the base (a step of 0), and each later frame gives the time since the
// base and the step since the frame before.

struct FrameClock {
    bool m_bStarted = false;
    float m_fBase = 0.0f;
    float m_fSince = 0.0f;
    float m_fDelta = 0.0f;

    void Tick(float fTime) {
        if (!m_bStarted) {
            m_bStarted = true;
            m_fBase = fTime;
            m_fSince = 0.0f;
            m_fDelta = 0.0f;
            return;
        }
        const float fSince = fTime - m_fBase;
        m_fDelta = fSince - m_fSince;
        m_fSince = fSince;
    }
    // The next frame starts the clock again.
    void Restart() { m_bStarted = false; }
};
