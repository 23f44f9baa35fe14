// The game's application: construction, the factory and its life (start-up, frame and
// shut-down in their simplest form).

#include "app/MainApp.h"

#include "app/GameFrameClock.h"
#include "app/OptionFiles.h"
#include "app/RkFrameMgr.h"
#include "data/TextData.h"
#include "engine/core/NiSystem.h"
#include "platform/AppWindow.h"
#include "platform/CrashHandler.h"
#include "platform/MessageBox.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowMessages.h"

namespace {
// The constructor registers the first application here and its destructor clears it; the pointer
// does not own the object.
MainApp* g_pkMainApp = nullptr;

// The crash log's version: "USA_Release " and the build's date and time.
std::string BuildVersionText() {
    return std::string("USA") + "_Release " + __DATE__ + " " + __TIME__;
}
} // namespace

DisplayState& GetDisplayState() {
    static DisplayState state;
    return state;
}

// Gives null when an application already exists, so a caller must not take null for a failed
// start. The constructor does the registering, hence no assignment here.
MainApp* CreateMainApp(int argc, const char* const* argv) {
    if (g_pkMainApp) {
        return nullptr;
    }
    return new MainApp(argc, argv);
}

MainApp* GetMainApp() {
    return g_pkMainApp;
}

// Without a mode query passed in, the renderer's own is used.
MainApp::MainApp(int argc, const char* const* argv, std::unique_ptr<DisplayModeQuery> modes)
    : NiApplication(kAppName, 1024, 768, 0, 0, 0),
      m_pkModes(modes ? std::move(modes) : MakeRendererDisplayModeQuery()) {
    // Stops at the count or at the first null entry, whichever comes first, and accepts a null
    // argv.
    for (int i = 0; argv && i < argc && argv[i]; ++i) {
        m_kArgs.emplace_back(argv[i]);
    }
    m_kToggleTimer = IntervalTimer();
    platform::CrashReportSetup crash;
    crash.m_kAppName = kAppName;
    crash.m_kVersion = BuildVersionText();
    platform::InstallCrashHandler(crash);
    SetShowDeviceDialog(false);
    SetMouseUsage(false);
    m_bInputEnabled = true;
    m_pkModes->GetDesktopSize(m_iDesktopWidth, m_iDesktopHeight);
    ParseCommandLine1();
    SetupDisplay();
    m_uiResetCount = 0;
    m_bToggleGuard = false;
    // An application constructed directly while another is registered does not replace it.
    if (!g_pkMainApp) {
        g_pkMainApp = this;
    }
}

MainApp::~MainApp() {
    // Only the registered application clears the pointer; destroying another leaves it alone.
    if (g_pkMainApp == this) {
        g_pkMainApp = nullptr;
    }
    m_kScreenCameras.clear();
    platform::UninstallCrashHandler();
}

void MainApp::ShowTextBox(std::uint32_t table, std::uint32_t textId) {
    // Table 2 selects TextData2 and any other number TextData. A missing or empty text is shown as
    // its id, so text 1234 appears as "1234".
    const char* text = table == 2 ? TextData2::GetText(textId) : TextData::GetText(textId);
    std::string shown = text && *text ? text : std::to_string(textId);
    platform::ShowMessageBox(shown, "");
}

void MainApp::MinimizeWindow() {
    platform::MinimizeWindow(GetWindowReference());
}

bool MainApp::OnDestroy(std::uintptr_t, std::intptr_t) {
    return false;
}

bool MainApp::Initialize() {
    // One copy of the program at a time; a second one stops here without a message.
    if (!m_kInstanceLock.Acquire(kAppName, m_kLockFolder)) {
        return false;
    }
    if (!NiApplication::Initialize()) {
        return false;
    }
    RkFrameMgr::Instance().Init();
    std::int32_t width = 0;
    std::int32_t height = 0;
    platform::GetClientSize(GetRenderWindowReference(), width, height);
    m_uiWindowStyle = m_pkAppWindow->GetWindowStyle();
    m_iRenderWindowHeight = height;
    // Applied only now, since the window and renderer come from the base initialisation above.
    if (GetSystemOptions().m_ucFullScreen) {
        ApplyDisplayMode();
    }
    if (m_spRenderer) {
        m_spRenderer->SetBackgroundColor(NiColor(1.0f, 0.0f, 1.0f));
    }
    ReadAppMode();
    ParseCommandLine2();
    return true;
}

void MainApp::ProcessInput() {
    std::int32_t x = 0;
    std::int32_t y = 0;
    // The cursor callback is skipped when the position cannot be obtained or no callback is set.
    if (platform::GetCursorClientPosition(x, y) && m_kCursor) {
        m_kCursor(x, y);
    }
}

// Runs one frame: display switches first, then the clock, input, framework update, drawing and the
// quit check. Later steps rely on the clock being set before them.
void MainApp::OnIdle() {
    // The clock has not advanced yet in this step, so the guard is timed with the previous frame's
    // time.
    if (m_bToggleGuard && m_kToggleTimer.Update(g_fAppTime) >= 1) {
        m_bToggleGuard = false;
    }
    // While the guard is set, holding Alt+Enter does not toggle the mode again.
    if (platform::IsVirtualKeyDown(platform::VK_RETURN) &&
        platform::IsVirtualKeyDown(platform::VK_MENU) && !m_bToggleGuard) {
        ToggleWindowMode();
    }
    DisplayState& display = GetDisplayState();
    if (display.m_bDisplayModeRequest) {
        // Cleared before the call, so a request raised while the mode is being applied is kept for
        // later.
        display.m_bDisplayModeRequest = false;
        ApplyDisplayMode();
    }
    if (display.m_bOptionDisplayModeRequest) {
        display.m_bOptionDisplayModeRequest = false;
        ApplyDisplayMode();
    }
    // When no frame is due, the clock and frame counters stay as they are, though the key and
    // display checks above have already run.
    if (!MeasureTime()) {
        return;
    }
    const float previous = g_fAppTime;
    g_fAppTime = GetCurrentTime();
    // Going from 12.50 to 12.75 gives a frame time of 0.25.
    g_fFrameTime = g_fAppTime - previous;
    if (m_bInputEnabled) {
        UpdateInput();
    }
    ProcessInput();
    RkFrameMgr::Instance().Update(g_fAppTime);
    // Without a renderer only the drawing is skipped; updates and frame counting go on.
    if (m_spRenderer) {
        if (m_spRenderer->GetResetCounter() != m_uiResetCount) {
            m_uiResetCount = m_spRenderer->GetResetCounter();
        }
        if (m_spRenderer->GetFrameState() == NiRenderer::FRAMESTATE_OUTSIDE_FRAME) {
            m_spRenderer->BeginFrame();
        }
        if (!m_spRenderer->IsRenderTargetGroupActive()) {
            m_spRenderer->BeginUsingRenderTargetGroup(m_spRenderer->GetDefaultRenderTargetGroup(),
                                                      kClearAll);
        }
        // Screen items follow the frameworks so that they are drawn after them within the same
        // frame.
        RkFrameMgr::Instance().Render();
        RenderScreenItems();
        m_spRenderer->EndUsingRenderTargetGroup();
        m_spRenderer->EndFrame();
        m_spRenderer->DisplayFrame();
    }
    IncrementFrameCount();
    // The callback runs once, after the first frame has been drawn and presented.
    if (++m_uiGameFrames == 1 && m_kFirstFrame) {
        m_kFirstFrame();
    }
    // A limit of 0 means no limit; a limit of 3 asks for the end after the third frame. The
    // message is posted, not sent, so this step finishes before it is handled.
    if (RkFrameMgr::Instance().IsQuitRequested() ||
        (m_uiFrameLimit != 0 && m_uiGameFrames >= m_uiFrameLimit)) {
        platform::PostWindowMessage(GetWindowReference(), platform::WM_DESTROY, 0, 0);
    }
}

// Undoes Initialize in reverse: cameras and frameworks go while the engine still runs, and the
// lock is released last so that a new copy cannot start during the shut-down.
void MainApp::Terminate() {
    m_kScreenCameras.clear();
    RkFrameMgr::Instance().Shutdown();
    NiApplication::Terminate();
    m_kInstanceLock.Release();
}
