// Display set-up and switching: mode selection with its fall-backs, window and full
// screen, the screen frustum and the hosted-window mode of the ini file.

#include "gameapp/MainApp.h"

#include "app/DisplayState.h"
#include "app/GameFrameClock.h"
#include "app/OptionFiles.h"
#include "app/OptionSettings.h"
#include "app/ScrambledListFile.h"
#include "platform/AppWindow.h"
#include "platform/MessageBox.h"
#include "platform/WindowMessages.h"
#include "ui/RkWinMgr.h"

#include <string_view>

namespace {

// "에러" (error), the text and title of the display fall-back boxes.
constexpr const char* kDisplayErrorText = "\xBF\xA1\xB7\xAF";
// "에러2".
constexpr const char* kDisplayErrorText2 = "\xBF\xA1\xB7\xAF"
                                           "2";

constexpr std::uint32_t kFallbackWidth = 800;
constexpr std::uint32_t kFallbackHeight = 600;

} // namespace

// Answers whether the size is available and settles multisampling on the way. The count goes to
// the display state, and the caller's option is cleared when no multisampling is possible.
bool MainApp::SelectDisplayMode(std::uint32_t width, std::uint32_t height,
                                std::uint32_t& multisample, bool fullScreen) {
    // The window or full-screen choice is taken from the first call and kept; the argument of
    // later calls has no effect on the test below.
    if (m_bSelectFirstCall) {
        m_bSelectFirstCall = false;
        m_bSelectFullScreen = fullScreen;
    }
    // This return and the one for missing hardware come before the multisample step, so the option
    // and the stored count keep their former values.
    if (!m_bSelectFullScreen && m_pkModes->HasHardwareDevice() && !m_pkModes->CanRenderWindowed()) {
        return false;
    }
    const bool found = m_pkModes->HasMode(width, height);
    if (!m_pkModes->HasHardwareDevice()) {
        return false;
    }
    const std::uint32_t count = m_pkModes->FirstMultisampleCount(width, height);
    // Only an option value of exactly 1 asks for multisampling. With 1 and a count of 4, 4 is
    // stored and the option stays 1; with a count of 0 both end up 0. This happens even when the
    // size was not found.
    GetDisplayState().m_uiMultisampleCount = multisample == 1 ? count : 0;
    if (GetDisplayState().m_uiMultisampleCount == 0) {
        multisample = 0;
    }
    return found;
}

// Runs in the constructor and settles only options and sizes; the window and renderer are changed
// later by ApplyDisplayMode.
void MainApp::SetupDisplay() {
    LoadOptions();
    SystemOptionRecord& options = GetSystemOptions();
    SetFullscreen(options.m_ucFullScreen != 0);
    std::uint32_t width = options.m_uiScreenWidth;
    std::uint32_t height = options.m_uiScreenHeight;
    if (GetFullscreen()) {
        // The switch to full screen happens at start-up, after the renderer exists.
        options.m_ucFullScreen = 1;
        SetFullscreen(false);
        if (!SelectDisplayMode(width, height, options.m_uiMultisample, true)) {
            width = kFallbackWidth;
            height = kFallbackHeight;
            // The fall-back size is stored too, so that the later switch asks for it.
            options.m_uiScreenWidth = width;
            options.m_uiScreenHeight = height;
        }
    } else {
        if (!SelectDisplayMode(width, height, options.m_uiMultisample, false)) {
            platform::ShowMessageBox(kDisplayErrorText, kDisplayErrorText);
            // The second try goes without multisampling, so only the size decides it.
            options.m_uiMultisample = 0;
            if (!SelectDisplayMode(kFallbackWidth, kFallbackHeight, options.m_uiMultisample,
                                   false)) {
                platform::ShowMessageBox(kDisplayErrorText2, kDisplayErrorText2);
            }
            // 800 x 600 is stored whether the second try succeeded or not: keeping the
            // unavailable size would fail again at every start.
            options.m_uiScreenWidth = kFallbackWidth;
            options.m_uiScreenHeight = kFallbackHeight;
            width = kFallbackWidth;
            height = kFallbackHeight;
        }
        options.m_ucFullScreen = 0;
        // A small desktop shrinks the window but not the stored option: on 1280 x 720 the height
        // is below 768, so the window is set to 800 x 600 while the options keep their size.
        if (m_iDesktopWidth < 1024 || m_iDesktopHeight < 768) {
            width = kFallbackWidth;
            height = kFallbackHeight;
        }
    }
    m_pkAppWindow->SetCreatedSize(width, height);
    m_pkAppWindow->SetCurrentSize(width, height);
    SetShowDeviceDialog(false);
    // Remembers whether multisampling survived the start-up choice. ApplyDisplayMode uses it to
    // refuse the option when it is turned on later.
    m_bMultisampleSupported = options.m_uiMultisample != 0;
}

void MainApp::EnterFullScreen() {
    const SystemOptionRecord& options = GetSystemOptions();
    const HWND window = GetWindowReference();
    m_pkAppWindow->SetWindowStyle((m_pkAppWindow->GetWindowStyle() & 0xFF37FFFFu) | 0x80u);
    platform::SetWindowBordered(window, false);
    if (!platform::SetWindowFullScreen(window, true)) {
        // The mode test failed: the window stays as it was.
        return;
    }
    m_pkAppWindow->HideStatusBar();
    platform::SetWindowPosition(window, 0, 0);
    // The requested size is only the starting value; the client size the window really has
    // replaces it and becomes the current size that ApplyDisplayMode reads next.
    std::int32_t width = static_cast<std::int32_t>(options.m_uiScreenWidth);
    std::int32_t height = static_cast<std::int32_t>(options.m_uiScreenHeight);
    platform::GetClientSize(window, width, height);
    m_pkAppWindow->SetCurrentSize(static_cast<std::uint32_t>(width),
                                  static_cast<std::uint32_t>(height));
}

// ApplyDisplayMode also comes here for a program that was never full screen, so each step has to
// suit a window that is already windowed.
void MainApp::LeaveFullScreen() {
    SystemOptionRecord& options = GetSystemOptions();
    const HWND window = GetWindowReference();
    platform::SetWindowFullScreen(window, false);
    // Each side is capped on its own and the result is stored: 1920 x 1200 on a 1680 x 1050
    // desktop becomes 1680 x 1050. A desktop size of 0 means it is not known and sets no cap.
    if (m_iDesktopWidth > 0 &&
        options.m_uiScreenWidth > static_cast<std::uint32_t>(m_iDesktopWidth)) {
        options.m_uiScreenWidth = static_cast<std::uint32_t>(m_iDesktopWidth);
    }
    if (m_iDesktopHeight > 0 &&
        options.m_uiScreenHeight > static_cast<std::uint32_t>(m_iDesktopHeight)) {
        options.m_uiScreenHeight = static_cast<std::uint32_t>(m_iDesktopHeight);
    }
    // Zero means no window style was recorded; the current one is then kept.
    if (m_uiWindowStyle != 0) {
        m_pkAppWindow->SetWindowStyle(m_uiWindowStyle);
    }
    platform::SetWindowBordered(window, true);
    platform::RestoreWindow(window);
    m_pkAppWindow->ShowStatusBar(false);
    // The client size is set after full screen, border and status bar are settled, so it is asked
    // of the window in its final form.
    platform::SetClientSize(window, static_cast<std::int32_t>(options.m_uiScreenWidth),
                            static_cast<std::int32_t>(options.m_uiScreenHeight));
    m_pkAppWindow->SetCurrentSize(options.m_uiScreenWidth, options.m_uiScreenHeight);
}

// One unit is one pixel, with the edges shifted by half a unit. For 1024 x 768 and a render window
// 768 high, d is 0.5, giving left 0.5, right 1024.5, top 767.5 and bottom -0.5. With a render
// window of 740, d is 28.5 and the range -28.5 to 739.5 is still 768 high.
NiFrustum MainApp::MakeScreenFrustum(std::int32_t width, std::int32_t height,
                                     std::int32_t renderWindowHeight) {
    const float d = static_cast<float>(height - renderWindowHeight) + 0.5f;
    return NiFrustum(0.5f, static_cast<float>(width) + 0.5f, static_cast<float>(height) - d, -d,
                     1.0f, 10000.0f, true);
}

void MainApp::AddScreenCamera(NiCamera* camera) {
    if (camera) {
        m_kScreenCameras.emplace_back(camera);
        // A camera added between two display changes gets the current frustum at once instead of
        // waiting for the next one.
        camera->SetViewFrustum(m_kScreenFrustum);
    }
}

void MainApp::AddDisplayAppliedCallback(std::function<void(std::int32_t, std::int32_t)> callback) {
    // An empty function is dropped here because calling it later would throw. A callback is not
    // run on being added; it first hears of the size at the next ApplyDisplayMode.
    if (callback) {
        m_kDisplayApplied.push_back(std::move(callback));
    }
}

// Carries the stored options over to window, renderer, window system and cameras. The order
// matters: the window takes its size first, the size it really got then drives everything after
// it, and the callbacks run once the renderer and frustum match.
void MainApp::ApplyDisplayMode() {
    SystemOptionRecord& options = GetSystemOptions();
    DisplayState& display = GetDisplayState();
    display.m_iScreenWidth = static_cast<std::int32_t>(options.m_uiScreenWidth);
    display.m_iScreenHeight = static_cast<std::int32_t>(options.m_uiScreenHeight);
    if (options.m_ucFullScreen) {
        // When the full-screen size is refused and the desktop size is known, the desktop size is
        // used and also written to the options, where EnterFullScreen reads it.
        if (!SelectDisplayMode(options.m_uiScreenWidth, options.m_uiScreenHeight,
                               options.m_uiMultisample, true) &&
            m_iDesktopWidth > 0 && m_iDesktopHeight > 0) {
            options.m_uiScreenWidth = static_cast<std::uint32_t>(m_iDesktopWidth);
            options.m_uiScreenHeight = static_cast<std::uint32_t>(m_iDesktopHeight);
            display.m_iScreenWidth = m_iDesktopWidth;
            display.m_iScreenHeight = m_iDesktopHeight;
            m_pkAppWindow->SetCreatedSize(options.m_uiScreenWidth, options.m_uiScreenHeight);
        }
        EnterFullScreen();
    } else {
        // The result is not needed here; the call is made for the multisample count it stores.
        SelectDisplayMode(options.m_uiScreenWidth, options.m_uiScreenHeight,
                          options.m_uiMultisample, false);
        LeaveFullScreen();
    }
    const HWND window = GetWindowReference();
    platform::RaiseWindow(window);
    std::int32_t width = static_cast<std::int32_t>(m_pkAppWindow->GetCurrentWidth());
    std::int32_t height = static_cast<std::int32_t>(m_pkAppWindow->GetCurrentHeight());
    platform::GetClientSize(GetRenderWindowReference(), width, height);
    // Without a renderer only this step is skipped; the sizes, frustum and callbacks are still
    // brought up to date.
    if (m_spRenderer) {
        const bool multisample = options.m_uiMultisample != 0 && m_bMultisampleSupported;
        m_spRenderer->Recreate(static_cast<std::uint32_t>(width),
                               static_cast<std::uint32_t>(height), 0x28, GetRenderWindowReference(),
                               NiDX9Renderer::FBFMT_UNKNOWN, 0, NiDX9Renderer::PRESENT_INTERVAL_ONE,
                               NiDX9Renderer::SWAPEFFECT_DISCARD,
                               multisample ? display.m_uiMultisampleCount : 0, 1, 0);
    }
    if (options.m_uiMultisample != 0 && !m_bMultisampleSupported) {
        ShowTextBox(1, kMultisampleRefusedText);
    }
    // Replaces the requested size set at the top with the real one. OnResize compares against
    // these values, so they must hold what was really applied.
    display.m_iScreenWidth = width;
    display.m_iScreenHeight = height;
    // The windows are laid out in the new size from now on, and drawn one pixel a unit:
    // the frameworks that start before the window manager's next step see it too.
    if (RkWinMgr* windows = RkWinMgr::GetInstance()) {
        windows->UpdateScreenSize();
    }
    m_kScreenFrustum = MakeScreenFrustum(width, height, m_iRenderWindowHeight);
    for (const NiCameraPtr& camera : m_kScreenCameras) {
        camera->SetViewFrustum(m_kScreenFrustum);
    }
    m_bFullScreenApplied = options.m_ucFullScreen != 0;
    for (const auto& callback : m_kDisplayApplied) {
        callback(width, height);
    }
    SetGlowScreenEffectEnabled(options.m_ucGlow != 0);
    display.m_bDisplayApplied = true;
}

bool MainApp::OnResize(std::uint32_t width, std::uint32_t height, std::uint32_t sizeType,
                       std::uint32_t flags) {
    NiApplication::OnResize(width, height, sizeType, flags);
    DisplayState& display = GetDisplayState();
    // Both the last applied state and the current option must be full screen; if they differ, a
    // switch is under way and its sizes are not followed.
    if (m_bFullScreenApplied && GetSystemOptions().m_ucFullScreen != 0 &&
        sizeType != platform::SIZE_MINIMIZED && width > 0 && height > 0 &&
        (static_cast<std::int32_t>(width) != display.m_iScreenWidth ||
         static_cast<std::int32_t>(height) != display.m_iScreenHeight)) {
        // Only a request is left here, as applying the display inside a resize message would
        // resize the window again. With 1920 x 1080 applied, a report of 1920 x 1040 sets it,
        // while a repeated 1920 x 1080 does not, which keeps the two from chasing each other.
        display.m_bOptionDisplayModeRequest = true;
    }
    return true;
}

void MainApp::ToggleWindowMode() {
    if (!m_bHostedWindowMode) {
        return;
    }
    SystemOptionRecord& options = GetSystemOptions();
    if (!GetDisplayState().m_bInWorld) {
        ShowTextBox(2, kToggleRefusedText);
    } else if (options.m_ucFullScreen) {
        // Windowed mode starts from 1024 x 768, which LeaveFullScreen still caps to a smaller
        // desktop.
        options.m_ucFullScreen = 0;
        options.m_uiScreenWidth = 1024;
        options.m_uiScreenHeight = 768;
        ApplyDisplayMode();
    } else {
        options.m_ucFullScreen = 1;
        // Full screen takes the desktop's size; if that is unknown, the stored size stays.
        if (m_iDesktopWidth > 0 && m_iDesktopHeight > 0) {
            options.m_uiScreenWidth = static_cast<std::uint32_t>(m_iDesktopWidth);
            options.m_uiScreenHeight = static_cast<std::uint32_t>(m_iDesktopHeight);
        }
        ApplyDisplayMode();
    }
    // The guard starts on each path, the refusal included, and runs from the current application
    // time. This method does not test it, so callers have to ask IsToggleGuarded first.
    m_kToggleTimer.m_fInterval = kToggleGuardSeconds;
    m_kToggleTimer.Restart(g_fAppTime);
    m_bToggleGuard = true;
}

void MainApp::ReadAppMode() {
    m_bHostedWindowMode = false;
    m_kAppModeName = "Original";
    ScrambledListFile list;
    list.Load("Tamsel.ini");
    const std::int32_t last = list.GetValue(0);
    constexpr std::string_view kOriginal = "Original";
    // The last index is included and gaps are skipped; a negative last index leaves the defaults
    // set above.
    for (std::int32_t v = 0; v <= last; ++v) {
        const ScrambledListFile::Entry* entry = list.FindEntry(0, v);
        if (!entry) {
            continue;
        }
        const std::string_view text = entry->GetText();
        // Text that is a beginning of "Original", including an empty one, counts as the normal
        // mode. "Orig" is passed over, while "Original2" is too long and "original" differs in
        // case, so either of those selects the hosted mode.
        if (text.size() <= kOriginal.size() && kOriginal.substr(0, text.size()) == text) {
            continue;
        }
        m_bHostedWindowMode = true;
        m_kAppModeName.assign(text);
        // The first other name wins and turns the full-screen option off, so the hosted mode
        // begins in a window.
        GetSystemOptions().m_ucFullScreen = 0;
        break;
    }
}
