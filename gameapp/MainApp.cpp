// The game's application: construction, the factory and its life (start-up, frame and
// shut-down in their simplest form).

#include "gameapp/MainApp.h"

#include "app/GameFrameClock.h"
#include "app/OptionFiles.h"
#include "app/RkFrameMgr.h"
#include "data/TextData.h"
#include "engine/core/NiSystem.h"
#include "login/LauncherTicket.h"
#include "login/LoginInfo.h"
#include "platform/AppWindow.h"
#include "platform/CrashHandler.h"
#include "platform/MessageBox.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowMessages.h"

namespace {
MainApp* g_pkMainApp = nullptr;

// The crash log's version: "USA_Release " and the build's date and time.
std::string BuildVersionText() {
    return std::string("USA") + "_Release " + __DATE__ + " " + __TIME__;
}
} // namespace

MainApp* CreateMainApp(int argc, const char* const* argv) {
    // One application at a time: a second request gets null until the first object's destructor
    // has cleared the global.
    if (g_pkMainApp) {
        return nullptr;
    }
    return new MainApp(argc, argv);
}

MainApp* GetMainApp() {
    return g_pkMainApp;
}

MainApp::MainApp(int argc, const char* const* argv, std::unique_ptr<DisplayModeQuery> modes)
    : NiApplication(kAppName, 1024, 768, 0, 0, 0),
      m_pkModes(modes ? std::move(modes) : MakeRendererDisplayModeQuery()) {
    // Stops at argc or at a null entry, whichever comes first; a null argv leaves the list empty.
    for (int i = 0; argv && i < argc && argv[i]; ++i) {
        m_kArgs.emplace_back(argv[i]);
    }
    m_kToggleTimer = IntervalTimer();
    platform::CrashReportSetup crash;
    crash.m_kAppName = kAppName;
    crash.m_kVersion = BuildVersionText();
    platform::InstallCrashHandler(crash);
    // The launcher hand-over: a good ticket names the login server.
    LauncherTicket ticket;
    // The ticket is applied before ParseCommandLine1, so an address or port given on the command
    // line replaces the launcher's.
    LoginInfo& login = LoginInfo::Instance();
    if (LoadLauncherToken(m_kArgs, login, ticket)) {
        login.SetLoginAddress(ticket.m_kAddress);
        login.m_uiLoginPort = static_cast<std::uint32_t>(ticket.m_iPort);
    }
    SetShowDeviceDialog(false);
    SetMouseUsage(false);
    m_bInputEnabled = true;
    // SetupDisplay compares the desktop with 1024 x 768, so its size must be known by then.
    m_pkModes->GetDesktopSize(m_iDesktopWidth, m_iDesktopHeight);
    ParseCommandLine1();
    SetupDisplay();
    m_uiResetCount = 0;
    m_bToggleGuard = false;
    // Registered last: during construction GetMainApp still returns null for the first instance. A
    // further instance made directly does not take over the global.
    if (!g_pkMainApp) {
        g_pkMainApp = this;
    }
}

MainApp::~MainApp() {
    // An instance that was not the registered one leaves the global alone.
    if (g_pkMainApp == this) {
        g_pkMainApp = nullptr;
    }
    m_kScreenCameras.clear();
    platform::UninstallCrashHandler();
}

void MainApp::ShowTextBox(std::uint32_t table, std::uint32_t textId) {
    const char* text = table == 2 ? TextData2::GetText(textId) : TextData::GetText(textId);
    // With no text, or an empty one, the box shows the number itself, for example 386591000, so
    // the message can still be identified.
    std::string shown = text && *text ? text : std::to_string(textId);
    platform::ShowMessageBox(shown, "");
}

void MainApp::MinimizeWindow() {
    platform::MinimizeWindow(GetWindowReference());
}

bool MainApp::OnDestroy(std::uintptr_t, std::intptr_t) {
    return false;
}
