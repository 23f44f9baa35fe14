/*
 * Uses one interval timer for two jobs: counting an event's seconds up, and waiting before the
 * window closes itself. Start gives the timer a one-second interval, while StopAndCloseAfter
 * replaces that with the whole wait. The view's calls take milliseconds and convert them to the
 * float seconds that the timer and Update work in.
 */
#include "windows/quest/EventTimeWin.h"

#include "ui/RkWinMgr.h"

namespace {

constexpr std::int32_t kEventTimeTop = 240;
constexpr float kEventTimeSecond = 1.0f;
constexpr float kEventTimeCloseAtOnce = 1.0e-3f;

float SecondsOf(std::int64_t iMs) {
    // Divides as double and narrows once at the end; 1500 ms gives 1.5.
    return static_cast<float>(static_cast<double>(iMs) / 1000.0);
}

} // namespace

EventTimeWin* EventTimeWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<EventTimeWin>(pkOwner);
}

bool EventTimeWin::Create(IDirectMessenger* pkOwner) {
    if (!CreateRewardTimer(pkOwner, "EventTimeWin", kEventTimeTop)) {
        return false;
    }
    return true;
}

void EventTimeWin::Start(float fNow) {
    m_kTimer.m_fInterval = kEventTimeSecond;
    m_kTimer.Restart(fNow);
    m_uiSeconds = 0;
    m_bRunning = true;
}

void EventTimeWin::StopAndCloseAfter(std::uint32_t uiSeconds, float fNow) {
    // With this off, Update no longer writes the time, so the last one stays on screen during the
    // wait.
    m_bRunning = false;
    m_bAutoClose = true;
    // A timer of no length counts nothing: 0 s closes on the next frame instead.
    m_kTimer.m_fInterval = uiSeconds > 0 ? static_cast<float>(uiSeconds) : kEventTimeCloseAtOnce;
    m_kTimer.Restart(fNow);
}

void EventTimeWin::StartEventTimer(std::int64_t iNowMs) {
    Start(SecondsOf(iNowMs));
}

void EventTimeWin::StartEventCountDown(std::int64_t iNowMs, std::uint32_t uiSeconds) {
    StopAndCloseAfter(uiSeconds, SecondsOf(iNowMs));
}

void EventTimeWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    if (m_bRunning) {
        // One second an update at most.
        if (m_kTimer.Update(fTime) > 0) {
            ++m_uiSeconds;
        }
        char acTime[16];
        FormatMinutesSeconds(acTime, m_uiSeconds);
        ShowPlainTime(acTime);
    }
    if (m_bAutoClose && m_kTimer.Update(fTime) > 0) {
        // Cleared before closing, so one elapsed wait asks for one close.
        m_bAutoClose = false;
        if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
            pkManager->Close(this);
        }
    }
}
