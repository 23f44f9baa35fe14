// The game's reaction to window messages.

#include "gameapp/MainApp.h"

#include "app/DisplayState.h"
#include "app/OptionFiles.h"
#include "app/RkFrameMgr.h"
#include "app/RkFrameWork.h"
#include "app/Screenshot.h"
#include "effects/SoundMgr.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "platform/AppWindow.h"
#include "platform/KeyboardFocus.h"
#include "platform/Log.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowMessages.h"
#include "ui/CursorMgr.h"
#include "ui/EditWin.h"

#include <cstring>

namespace {

// Translates window messages into changes of the game's state: focus drives input, sound and
// cursor, closing goes to the running game framework, and Print Screen takes a shot.
// OnWindowMessage does the dispatch and relies on two helpers here, one to find the game framework
// and one to refresh the input devices. m_bActive remembers the focus between messages, so that
// muting follows real changes of focus. The full-screen request writes the system options first
// and then has ApplyDisplayMode act on them.
constexpr std::uintptr_t kImnCloseCandidate = 6;
constexpr std::uintptr_t kImnOpenCandidate = 8;

// The running game framework, found by its class name among the running frameworks.
RkFrameWork* FindRunningGameFrameWork() {
    RkFrameMgr& manager = RkFrameMgr::Instance();
    const auto& running = manager.GetRunningList();
    // GetNext returns the current id and moves pos on, so the loop ends when pos runs out. The
    // result is null while the game framework isn't running, which WM_CLOSE relies on.
    for (auto pos = running.GetHeadPos(); pos;) {
        const RkFrameWorkId id = running.GetNext(pos);
        if (id && std::strcmp(id->GetName(), "GameFrameWork") == 0) {
            return manager.GetFrameWork(id);
        }
    }
    return nullptr;
}

void ResyncInput(NiInputSystem* input) {
    if (!input) {
        return;
    }
    // The devices are polled first, so the state stored as previous is the fresh one and not that
    // from before the focus change.
    input->UpdateAllDevices();
    if (NiInputMouse* mouse = input->GetMouse()) {
        // The buttons and wheel held across the focus change start over.
        mouse->StorePreviousState();
    }
}

} // namespace

bool MainApp::OnWindowMessage(HWND, std::uint32_t message, std::uintptr_t wparam,
                              std::intptr_t lparam) {
    switch (message) {
    case platform::WM_ACTIVATE: {
        ResyncInput(m_spInputSystem);
        SoundMgr* sound = SoundMgr::GetInstance();
        // The activation state is in the low word alone; the high word tells whether the window is
        // minimised and would spoil the comparisons.
        const std::uint32_t state = static_cast<std::uint32_t>(platform::LowWord(wparam));
        if (state == platform::WA_ACTIVE || state == platform::WA_CLICKACTIVE) {
            // The focused edit box takes the keyboard back from the main window.
            if (EditWin* box = EditWin::GetFocusedBox()) {
                box->KeepFocus();
            }
            // Sound is unmuted on the change from inactive to active, so clicking a window that
            // already has the focus doesn't set the volumes again.
            if (!m_bActive) {
                m_bActive = true;
                if (sound) {
                    sound->SetMute(false);
                    if (sound->IsSoundEnabled()) {
                        const SoundOptionRecord& volumes = GetSoundOptions();
                        // Saved volumes count 50 as full level: 25 gives 0.5.
                        sound->SetEffectVolume(static_cast<float>(volumes.m_uiEffectVolume) /
                                               50.0f);
                        sound->SetAmbientVolume(static_cast<float>(volumes.m_uiAmbientVolume) /
                                                50.0f);
                    }
                }
            }
            if (sound) {
                sound->ReapplyFirstGroupVolume();
            }
        } else if (m_bActive) {
            m_bActive = false;
            if (sound) {
                sound->SetMute(true);
            }
        }
        // Runs on losing the focus as well as on gaining it.
        RestoreGameCursor();
        return true;
    }
    case platform::WM_CLOSE:
        // With the game framework running, closing becomes a queued message, so the game decides
        // how to leave. On other screens false is returned and nothing is queued.
        if (RkFrameWork* game = FindRunningGameFrameWork()) {
            game->QueueMessage(kCloseMessage, 0, 0);
            return true;
        }
        return false;
    case platform::WM_SETCURSOR:
        RestoreGameCursor();
        return true;
    case platform::WM_KEYUP:
        // Windows reports Print Screen to a window by its key-up, so the test belongs here and not
        // under key-down. An installed m_kScreenshot handler replaces the plain window shot.
        if (wparam == platform::VK_SNAPSHOT) {
            if (m_kScreenshot) {
                m_kScreenshot();
            } else {
                TakeScreenshotOfWindow();
            }
            return true;
        }
        return false;
    case platform::WM_SYSKEYDOWN:
        // F10 and Alt pressed alone would by default open the window's menu mode; other system
        // keys return false.
        return wparam == platform::VK_F10 || wparam == platform::VK_MENU;
    case platform::WM_IME_STARTCOMPOSITION:
        platform::CancelComposition();
        return true;
    case platform::WM_IME_NOTIFY:
        return wparam == kImnCloseCandidate || wparam == kImnOpenCandidate;
    case platform::WM_MOUSEMOVE:
        if (platform::IsWindowFullScreen(GetWindowReference()) && m_kCursor) {
            m_kCursor(platform::LParamX(lparam), platform::LParamY(lparam));
        }
        return false;
    case WM_APP_FULLSCREEN:
        if (!m_bHostedWindowMode) {
            return false;
        }
        // Outside the world the switch is refused: the option goes back to windowed and the player
        // is told so.
        if (!GetDisplayState().m_bInWorld) {
            GetSystemOptions().m_ucFullScreen = 0;
            ShowTextBox(2, kToggleRefusedText);
            return true;
        }
        // The desktop size is taken over when both sides are known; otherwise the size already in
        // the options stays.
        if (m_iDesktopWidth > 0 && m_iDesktopHeight > 0) {
            GetSystemOptions().m_uiScreenWidth = static_cast<std::uint32_t>(m_iDesktopWidth);
            GetSystemOptions().m_uiScreenHeight = static_cast<std::uint32_t>(m_iDesktopHeight);
        }
        GetSystemOptions().m_ucFullScreen = 1;
        ApplyDisplayMode();
        return false;
    default:
        return false;
    }
}

// Until the in-game screen decides (it hides its interface for a shot), every Print
// Screen writes the next numbered shot of the render window.
void MainApp::TakeScreenshotOfWindow() {
    auto* renderer = NiDynamicCast<NiDX9Renderer>(m_spRenderer.Get());
    // The shot needs the DirectX 9 renderer; with another type the key press does nothing.
    if (!renderer) {
        return;
    }
    char path[1024] = {};
    if (!TakeScreenshot(renderer, GetRenderWindowReference(), path, sizeof(path))) {
        platform::LogText(platform::LogLevel::Warning, "screenshot failed");
    }
}
