// The eye blink of a player's face: the eyelids close for just over 120 ms every two to
// four seconds, and stay closed while the char sits or lies dead.

#include "actors/Char.h"

#include "platform/Clock.h"

#include <cstdlib>

namespace {

constexpr std::uint8_t kCharBlinkOpen = 0;
constexpr std::uint8_t kCharBlinkClosed = 17;
constexpr std::uint32_t kCharBlinkClosedMs = 120;
constexpr std::uint32_t kCharBlinkStepMs = 500;

} // namespace

void Char::UpdateBlink() {
    std::int32_t group = -1;
    GetActionCode(false, &group, nullptr);
    if (group == 400000 || group == 500000) {
        m_kShape.SetEyeState(kCharBlinkClosed);
        m_ucBlinkState = 1;
        return;
    }
    const std::uint32_t now = platform::TickMs();
    if (m_ucBlinkState == 1) {
        if (now - m_uiBlinkTime > kCharBlinkClosedMs) {
            m_ucBlinkState = 0;
            m_kShape.SetEyeState(kCharBlinkOpen);
            m_uiBlinkTime = now;
        }
        return;
    }
    if (m_uiBlinkTime == 0) {
        m_uiBlinkTime = now;
        return;
    }
    // The eyes stay open at least two seconds; only then is the open time drawn (two to
    // four seconds, drawn again each frame).
    const std::uint32_t elapsed = now - m_uiBlinkTime;
    if (elapsed <= 4 * kCharBlinkStepMs) {
        return;
    }
    const auto open = static_cast<std::uint32_t>(std::rand() % 5 + 4) * kCharBlinkStepMs;
    if (elapsed > open) {
        m_ucBlinkState = 1;
        m_kShape.SetEyeState(kCharBlinkClosed);
        m_uiBlinkTime = now;
    }
}

void Char::ResetBlink() {
    m_ucBlinkState = 0;
    m_uiBlinkTime = 0;
    // The shape takes the closed frame as its current one without redrawing, so the first
    // open frame of the blink is applied.
    m_kShape.SetEyeFlagsField(kCharBlinkClosed);
    m_uiBlinkTime = platform::TickMs();
}
