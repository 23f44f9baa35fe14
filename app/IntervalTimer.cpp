/*
 * Both timers are driven by the time passed to Update and derive each step from the change in
 * elapsed time since the previous call.
 */
#include "app/IntervalTimer.h"

#include <cmath>

bool IntervalTimer::Restart(float fNow) {
    const bool bFired = m_bFired;
    m_fStart = fNow;
    m_fElapsed = 0.0f;
    m_fDelta = 0.0f;
    m_fAccumulator = 0.0f;
    m_bFired = false;
    return bFired;
}

std::uint32_t IntervalTimer::Update(float fNow) {
    const float fPrevious = m_fElapsed;
    m_fElapsed = fNow - m_fStart;
    m_fDelta = m_fElapsed - fPrevious;
    m_fAccumulator += m_fDelta;
    // The negated comparisons also turn away a NaN interval, which would otherwise reach the
    // division.
    if (!(m_fInterval > 0.0f) || !(m_fInterval <= m_fAccumulator)) {
        return 0;
    }
    // With an interval of 0.5 and 1.3 accumulated, the count is 2 and 0.3 stays for the next call.
    const float fCount = std::trunc(m_fAccumulator / m_fInterval);
    // A count beyond 32 bits (an absurd clock jump) is reported as the largest count.
    const std::uint32_t uiCount =
        fCount >= 4294967040.0f ? 0xFFFFFFFFu : static_cast<std::uint32_t>(fCount);
    m_fAccumulator -= m_fInterval * fCount;
    m_bFired = true;
    return uiCount;
}

std::int32_t CountdownTimer::Start(float fNow, std::int32_t iResetState) {
    const std::int32_t iPrevious = m_iState;
    m_fStart = fNow;
    m_iState = RUNNING;
    m_fElapsed = 0.0f;
    m_fDelta = 0.0f;
    m_iResetState = iResetState;
    return iPrevious;
}

void CountdownTimer::Clear() {
    m_iState = IDLE;
    m_fStart = 0.0f;
    m_fElapsed = 0.0f;
    m_fDelta = 0.0f;
}

std::int32_t CountdownTimer::Update(float fNow) {
    if (m_iState == IDLE) {
        return IDLE;
    }
    const float fPrevious = m_fElapsed;
    m_fElapsed = fNow - m_fStart;
    m_fDelta = m_fElapsed - fPrevious;
    // Reaching the duration exactly still counts as running.
    if (m_fElapsed > m_fDuration) {
        m_iState = EXPIRED;
    }
    // Saved first, because Clear sets the state to IDLE. With reset state IDLE an expiry is
    // instead reported on every call until Start or Clear.
    const std::int32_t iResult = m_iState;
    if (iResult == m_iResetState) {
        Clear();
    }
    return iResult;
}
