// One frame of the engine application: the frame limiter, the frame skeleton and the
// message pump.

#include "app/NiApplication.h"

#include "engine/core/NiCullAndRender.h"
#include "engine/core/NiRenderTargetGroup.h"
#include "engine/core/NiSystem.h"
#include "platform/AppWindow.h"
#include "platform/KeyboardFocus.h"
#include "platform/WindowMessages.h"

#include <cstdio>

// Each step tests the renderer's frame state for itself, so the order matters and a skipped step
// makes the later ones do nothing. A refused tick also skips input. The count rises only after the
// display step, so it is still 0 throughout the first frame, which GetFramePeriod relies on.
void NiApplication::OnIdle() {
    if (!MeasureTime()) {
        return;
    }
    BeginUpdate();
    BeginFrame();
    RenderFrame();
    EndFrame();
    DisplayFrame();
    IncrementFrameCount();
}

void NiApplication::BeginUpdate() {
    UpdateInput();
    ProcessInput();
}

void NiApplication::BeginFrame() {
    if (m_spRenderer && m_spRenderer->GetFrameState() == NiRenderer::FRAMESTATE_OUTSIDE_FRAME &&
        !m_spRenderer->IsRenderTargetGroupActive()) {
        m_spRenderer->BeginFrame();
    }
}

void NiApplication::RenderFrame() {
    // A target group already in use means someone else is drawing, so the default group is not
    // opened on top of it.
    if (!m_spRenderer || m_spRenderer->GetFrameState() != NiRenderer::FRAMESTATE_INSIDE_FRAME ||
        m_spRenderer->IsRenderTargetGroupActive()) {
        return;
    }
    m_spRenderer->BeginUsingRenderTargetGroup(m_spRenderer->GetDefaultRenderTargetGroup(),
                                              kClearAll);
    // Screen items are drawn even without a camera or scene, and after the scene. The culler must
    // exist once both are set, as it is dereferenced here.
    if (m_spCamera && m_spScene) {
        NiCullAndRenderScene(m_spCamera, m_spScene, *m_pkCuller, nullptr);
    }
    RenderScreenItems();
    m_spRenderer->EndUsingRenderTargetGroup();
}

void NiApplication::RenderScreenItems() {
    if (!m_spRenderer || m_spRenderer->GetFrameState() != NiRenderer::FRAMESTATE_INSIDE_FRAME) {
        return;
    }
    // Elements are drawn before textures, each list in index order; empty slots are skipped.
    for (unsigned int i = 0; i < m_kScreenElements.GetSize(); ++i) {
        if (NiScreenElements* element = m_kScreenElements.GetAt(i)) {
            element->Draw(m_spRenderer);
        }
    }
    for (unsigned int i = 0; i < m_kScreenTextures.GetSize(); ++i) {
        if (NiScreenTexture* texture = m_kScreenTextures.GetAt(i)) {
            texture->Draw(m_spRenderer);
        }
    }
}

void NiApplication::EndFrame() {
    if (m_spRenderer && m_spRenderer->GetFrameState() == NiRenderer::FRAMESTATE_INSIDE_FRAME) {
        m_spRenderer->EndFrame();
    }
}

void NiApplication::DisplayFrame() {
    if (m_spRenderer &&
        m_spRenderer->GetFrameState() == NiRenderer::FRAMESTATE_WAITING_FOR_DISPLAY) {
        m_spRenderer->DisplayFrame();
    }
}

// Only input focus is tested. Without a window the answer is false, so frames keep the minimum
// period.
bool NiApplication::IsInBackground() const {
    const HWND window = GetWindowReference();
    return window && !platform::HasInputFocus(window);
}

// The background rate can only lengthen the period: unfocused, 0.01 s becomes 2 s, but a minimum
// of 5 s stays 5 s.
float NiApplication::GetFramePeriod() const {
    // The first frame is not held back by the background rate: the window shows its
    // first picture as soon as it can, focused or not.
    return m_uiNumFrames > 0 && IsInBackground() && m_fMinFramePeriod < kBackgroundFramePeriod
               ? kBackgroundFramePeriod
               : m_fMinFramePeriod;
}

// Adds the time since the last call to an accumulated clock and lets a frame through once a full
// period has passed since the last one. With the last frame at 1.000 and a period of 0.01, a clock
// of 1.004 is refused; 1.012 is accepted and gives a frame time of 0.012.
bool NiApplication::MeasureTime() {
    // -1 marks a clock that has not started; the first call sets its origin.
    if (m_fLastTime == -1.0f) {
        m_fLastTime = NiGetElapsedSeconds();
        m_uiNumFrames = 0;
        m_fAccumTime = 0.0f;
    }
    const float now = NiGetElapsedSeconds();
    m_fCurrentTime = now;
    const float delta = now - m_fLastTime;
    // With this flag a clock that stands still lets the frame through; the limiter below would
    // otherwise refuse it for as long as time stood still.
    if (m_bNVPerfHUD && delta == 0.0f) {
        return true;
    }
    // Stored even when the frame is refused below, so that short waits add up and none is counted
    // twice. A clock that steps back adds nothing.
    m_fLastTime = now;
    m_fAccumTime += delta > 0.0f ? delta : 0.0f;
    if (m_fLastFrame + GetFramePeriod() > m_fAccumTime) {
        return false;
    }
    m_fFrameTime = m_fAccumTime - m_fLastFrame;
    m_fLastFrame = m_fAccumTime;
    return true;
}

// Makes the same test as MeasureTime without changing any state, adding the time since its last
// call. If 0.004 s have passed since a frame with a period of 0.01, about 0.006 s remain.
double NiApplication::GetTimeUntilNextFrame() const {
    if (m_fLastTime == -1.0f) {
        return 0.0;
    }
    const float elapsed = NiGetElapsedSeconds() - m_fLastTime;
    const double due = static_cast<double>(m_fLastFrame + GetFramePeriod()) -
                       static_cast<double>(m_fAccumTime + (elapsed > 0.0f ? elapsed : 0.0f));
    return due > 0.0 ? due : 0.0;
}

void NiApplication::UpdateMetrics() {
    // The countdown starts at 1, so the first call measures at once and later ones every
    // m_uiMetricsPeriod calls.
    if (--m_uiMetricsCountdown != 0) {
        return;
    }
    float rate = 0.0f;
    // Without elapsed time the rate stays 0, which avoids a division by zero. 30 frames in 0.5 s
    // give 60.
    if (m_fAccumTime > 0.0f && m_fAccumTime > m_fLastMetricsTime) {
        rate = static_cast<float>(m_uiNumFrames - m_uiLastMetricsFrames) /
               (m_fAccumTime - m_fLastMetricsTime);
    }
    m_fFrameRate = rate;
    char text[32];
    std::snprintf(text, sizeof(text), "fps: %.1f", static_cast<double>(rate));
    m_pkAppWindow->SetStatusText(0, text);
    m_uiMetricsCountdown = m_uiMetricsPeriod;
    m_fLastMetricsTime = m_fAccumTime;
    m_uiLastMetricsFrames = m_uiNumFrames;
}

bool NiApplication::ProcessMessages() {
    platform::WindowMessage message;
    if (platform::PeekWindowMessage(message)) {
        // Tested before the focus dispatch, so an edit control cannot swallow the quit message.
        if (message.m_uiMessage == platform::WM_QUIT) {
            return false;
        }
        // Keyboard and input-method messages go to the edit control that holds the focus.
        if (platform::DispatchToKeyboardFocus(message)) {
            return true;
        }
        // A message without a window (a quit request of the system) goes to the
        // top-level window.
        const HWND window = message.m_hWnd ? message.m_hWnd : GetWindowReference();
        const bool handled =
            WindowProcedure(window, message.m_uiMessage, message.m_uiWParam, message.m_iLParam);
        // The default reaction to a close nobody took: the window goes.
        if (!handled && message.m_uiMessage == platform::WM_CLOSE) {
            // Posted, not called directly, so the destroy message comes back through this pump as
            // a later step.
            platform::PostWindowMessage(window, platform::WM_DESTROY, 0, 0);
        }
        return true;
    }
    // Reached only with an empty queue: waiting messages are handled, one per call, before the
    // next frame.
    OnIdle();
    platform::EndKeyboardFrame();
    // Sleep until the next frame is due or a message arrives, instead of spinning.
    platform::WaitForWindowMessage(GetTimeUntilNextFrame());
    return true;
}
