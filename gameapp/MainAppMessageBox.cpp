// The start-up's failure boxes on the screen. Once the window framework and the fonts
// are up, a box the start-up shows under its failure caption becomes a message box in
// the window, answered as the system's box would be: the start-up waits, drawing the
// window's frames, until the player presses OK (or Escape) or closes the window.

#include "gameapp/MainApp.h"

#include "engine/core/NiRenderer.h"
#include "engine/core/NiSystem.h"
#include "platform/KeyboardFocus.h"
#include "platform/WindowMessages.h"
#include "ui/CursorMgr.h"
#include "ui/FontSlots.h"
#include "ui/MsgBox.h"
#include "ui/RkWinMgr.h"

namespace {

// The box's frames wait this long for the next, like the game's own frames.
constexpr double kStartupBoxFramePeriod = 1.0 / 60.0;

} // namespace

void MainApp::ShowStartupErrorBox(std::string_view text) {
    RkWinMgr* windows = RkWinMgr::GetInstance();
    if (!windows || !windows->IsInitialized() || !GetFontByIndex(0)) {
        return;
    }
    // The text is shown as it is: it goes through the formatter as an argument.
    MsgBoxPtr box = ShowMsgBoxModal(1, "%s", {text});
    if (!box) {
        return;
    }
    const HWND window = GetWindowReference();
    std::uint32_t frames = 0;
    bool closed = false;
    while (!closed && windows->IsRegistered(box)) {
        platform::WindowMessage message;
        while (platform::PeekWindowMessage(message)) {
            const std::uint32_t id = message.m_uiMessage;
            if (id == platform::WM_QUIT || id == platform::WM_CLOSE || id == platform::WM_DESTROY) {
                // The player closed the window: the start-up ends without an answer.
                closed = true;
                break;
            }
            if (!platform::DispatchToKeyboardFocus(message)) {
                WindowProcedure(message.m_hWnd ? message.m_hWnd : window, id,
                                message.m_uiWParam, message.m_iLParam);
            }
        }
        if (closed) {
            break;
        }
        Report("message box", static_cast<int>(++frames));
        if (m_bInputEnabled) {
            UpdateInput();
        }
        ProcessInput();
        windows->Step(NiGetElapsedSeconds());
        if (m_spRenderer) {
            if (m_spRenderer->GetFrameState() == NiRenderer::FRAMESTATE_OUTSIDE_FRAME) {
                m_spRenderer->BeginFrame();
            }
            if (!m_spRenderer->IsRenderTargetGroupActive()) {
                m_spRenderer->BeginUsingRenderTargetGroup(
                    m_spRenderer->GetDefaultRenderTargetGroup(), kClearAll);
            }
            windows->Render(m_spRenderer);
            DrawCursor();
            m_spRenderer->EndUsingRenderTargetGroup();
            m_spRenderer->EndFrame();
            m_spRenderer->DisplayFrame();
        }
        if (m_uiFrameLimit != 0 && frames >= m_uiFrameLimit) {
            break;
        }
        platform::WaitForWindowMessage(kStartupBoxFramePeriod);
    }
    if (windows->IsRegistered(box)) {
        windows->Destroy(box);
    }
}
