/*
 * Times one request at a time with a countdown that the first Update after Begin starts, so Begin
 * needs no frame time; Update hands the request back once when the countdown expires.
 */
#include "login/LoginAnswerWait.h"

void LoginAnswerWait::Begin(std::int32_t iWhat) {
    m_iWhat = iWhat;
    m_bClockStarted = false;
    m_kTimer.Clear();
}

void LoginAnswerWait::End(std::int32_t iWhat) {
    if (IsWaitingFor(iWhat)) {
        Clear();
    }
}

void LoginAnswerWait::Clear() {
    m_iWhat = 0;
    m_bClockStarted = false;
    m_kTimer.Clear();
}

std::int32_t LoginAnswerWait::Update(float fTime) {
    if (m_iWhat == 0) {
        return 0;
    }
    if (!m_bClockStarted) {
        m_bClockStarted = true;
        m_kTimer.m_fDuration = kLimitSeconds;
        m_kTimer.Start(fTime, CountdownTimer::EXPIRED);
        return 0;
    }
    if (m_kTimer.Update(fTime) != CountdownTimer::EXPIRED) {
        return 0;
    }
    // Clear zeroes m_iWhat, so the request is copied first.
    const std::int32_t iWhat = m_iWhat;
    Clear();
    return iWhat;
}
