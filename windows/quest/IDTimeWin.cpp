/*
 * Counts the time left in an instance dungeon down and shows it as a clock. Start sets the count
 * and restarts the second timer; Update takes a second off when that timer fires and passes the
 * text on for display in each call. The count is static, so all windows of this type share one
 * value.
 */
#include "windows/quest/IDTimeWin.h"

#include "app/GameFrameClock.h"

#include <cstdio>

namespace {

constexpr std::int32_t kIDTimeTop = 210;
constexpr float kIDTimeSecond = 1.0f;

} // namespace

std::uint32_t IDTimeWin::ms_uiIndunRemainingSeconds = 0;

IDTimeWin* IDTimeWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<IDTimeWin>(pkOwner);
}

bool IDTimeWin::Create(IDirectMessenger* pkOwner) {
    if (!CreateRewardTimer(pkOwner, "IDTimeWin", kIDTimeTop)) {
        return false;
    }
    m_kSecondTimer.m_fInterval = kIDTimeSecond;
    return true;
}

void IDTimeWin::Start(std::uint32_t uiSeconds, float fNow) {
    ms_uiIndunRemainingSeconds = uiSeconds;
    m_kSecondTimer.m_fInterval = kIDTimeSecond;
    m_kSecondTimer.Restart(fNow);
}

void IDTimeWin::StartCountDown(std::uint32_t uiSeconds) {
    Start(uiSeconds, g_fAppTime);
}

void IDTimeWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // One second at most comes off per call, and the test for zero keeps the unsigned count from
    // wrapping.
    if (m_kSecondTimer.Update(fTime) > 0 && ms_uiIndunRemainingSeconds > 0) {
        Show(true);
        --ms_uiIndunRemainingSeconds;
        if (ms_uiIndunRemainingSeconds == kLastMinuteSeconds) {
            PlayLastMinuteSound();
        }
    }
    const std::uint32_t uiLeft = ms_uiIndunRemainingSeconds;
    char acTime[16];
    // 3725 seconds prints as 01:02:05.
    std::snprintf(acTime, sizeof(acTime), "%02u:%02u:%02u", (uiLeft / 3600) % 60, (uiLeft / 60) % 60, uiLeft % 60);
    ShowCountdown(acTime, uiLeft);
}
