/*
 * Counts a period down from the differences between successive clock values and runs a callback at
 * each expiry. Start arms it, Update turns the caller's time into elapsed time, Tick does the
 * countdown and Fire makes the call. Start reloads the repeat count, so SetTime has to come after
 * it to make the timer endless.
 */
#include "app/TimerController.h"

void TimerController::Update(float fNow) {
    if (!m_bActive) {
        return;
    }
    if (m_fLastTime == 0.0f) {
        m_fLastTime = fNow;
    }
    Tick(fNow - m_fLastTime);
    m_fLastTime = fNow;
}

void TimerController::Fire() {
    if (m_kCallback) {
        m_kCallback(m_kName.c_str());
    }
}

void TimerController::SetTime(float fTime) {
    m_fRemaining = fTime;
    m_fPeriod = fTime;
    m_iRemainingRepeats = 0;
}

bool TimerController::Start(bool bOn) {
    m_fLastTime = 0.0f;
    m_bActive = bOn;
    if (bOn) {
        if (m_iRepeatCount == 0) {
            m_bActive = false;
            return false;
        }
        m_iRemainingRepeats = m_iRepeatCount;
    }
    return bOn;
}

bool TimerController::Tick(float fElapsed) {
    if (!m_bActive) {
        return false;
    }
    m_fRemaining -= fElapsed;
    if (m_fRemaining > 0.0f) {
        return false;
    }
    // Adding the period keeps the overshoot: with period 2, 0.5 left and 1 elapsed, -0.5 becomes
    // 1.5. One call fires at most once, however much time passed.
    m_fRemaining += m_fPeriod;
    // A count of 1 drops to 0 and stops the timer, while the 0 left by SetTime drops to -1 and
    // then stays there, so it never stops.
    if (m_iRemainingRepeats < 0) {
        m_iRemainingRepeats = -1;
    } else {
        --m_iRemainingRepeats;
        if (m_iRemainingRepeats == 0) {
            m_bActive = false;
            m_fLastTime = 0.0f;
        }
    }
    // The callback runs after the state is updated, so a Start made inside it is not undone by
    // this method.
    Fire();
    return true;
}
