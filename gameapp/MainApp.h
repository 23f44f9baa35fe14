#pragma once
// The game's application: construction, the two command-line passes, the display set-up
// and switching between window and full screen, the hosted-window mode read from the
// ini file, the reaction to window messages, and (in its simplest form so far) the
// start-up, frame and shut-down.

#include "app/DisplayModeQuery.h"
#include "app/IntervalTimer.h"
#include "app/NiApplication.h"
#include "engine/core/NiFrustum.h"
#include "engine/core/NiTexture.h"
#include "platform/SingleInstance.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class StartupWork;

class MainApp : public NiApplication {
public:
    static constexpr const char* kAppName = "TamselOnline";
    static constexpr std::int32_t kCloseMessage = 25; // framework message of a close in game
    static constexpr std::uint32_t WM_APP_FULLSCREEN = 0x8000 + 1;
    static constexpr std::uint32_t kToggleRefusedText = 386591000;      // TextData2
    static constexpr std::uint32_t kMultisampleRefusedText = 357008732; // TextData
    static constexpr float kToggleGuardSeconds = 1.0f;

    // Reads the options, the first command-line pass and sets up the display. `argv`
    // is kept for the second pass; `modes` answers the display questions (the
    // renderer's when null).
    MainApp(int argc, const char* const* argv, std::unique_ptr<DisplayModeQuery> modes = nullptr);
    ~MainApp() override;

    // --- command line ----------------------------------------------------------------
    void ParseCommandLine1();
    void ParseCommandLine2();
    // Replaces the arguments the passes walk (index 0 is the program's name).
    void SetArguments(std::vector<std::string> args) { m_kArgs = std::move(args); }
    const std::string& GetLoginAddressText() const { return m_kLoginAddressText; }
    const std::string& GetStoreText() const { return m_kStoreText; }

    // --- display -----------------------------------------------------------------------
    bool SelectDisplayMode(std::uint32_t width, std::uint32_t height, std::uint32_t& multisample,
                           bool fullScreen);
    void SetupDisplay();
    void EnterFullScreen();
    void LeaveFullScreen();
    void ApplyDisplayMode();
    void ToggleWindowMode();
    void ReadAppMode();
    bool IsHostedWindowMode() const { return m_bHostedWindowMode; }
    const std::string& GetAppModeName() const { return m_kAppModeName; }
    bool IsMultisampleSupported() const { return m_bMultisampleSupported; }
    bool IsToggleGuarded() const { return m_bToggleGuard; }
    // The orthographic frustum in pixels of the window system's screen cameras.
    static NiFrustum MakeScreenFrustum(std::int32_t width, std::int32_t height,
                                       std::int32_t renderWindowHeight);
    const NiFrustum& GetScreenFrustum() const { return m_kScreenFrustum; }
    // Cameras that take the screen frustum at every ApplyDisplayMode (held by reference).
    void AddScreenCamera(NiCamera* camera);
    // Called at the end of every ApplyDisplayMode with the window size (the field scene
    // and the screen-effect manager resize there).
    void AddDisplayAppliedCallback(std::function<void(std::int32_t, std::int32_t)> callback);
    void SetStoredRenderWindowHeight(std::int32_t height) { m_iRenderWindowHeight = height; }

    // --- window messages -----------------------------------------------------------------
    bool OnWindowMessage(HWND window, std::uint32_t message, std::uintptr_t wparam,
                         std::intptr_t lparam) override;
    bool OnDestroy(std::uintptr_t wparam, std::intptr_t lparam) override;
    // Full screen, a size the window really takes after the display was applied (the window
    // manager carries the full-screen request out late, or resizes the window) has the
    // display applied again at that size on the next frame, with the login screen laid out
    // again.
    bool OnResize(std::uint32_t width, std::uint32_t height, std::uint32_t sizeType,
                  std::uint32_t flags) override;
    bool IsActive() const { return m_bActive; }
    // Print Screen's screenshot (none until the screenshot code installs one).
    void SetScreenshotHandler(std::function<void()> handler) { m_kScreenshot = std::move(handler); }
    // Writes the next numbered screenshot of the render window (the default handler).
    void TakeScreenshotOfWindow();
    // The game cursor's position handler (window client pixels).
    void SetCursorHandler(std::function<void(std::int32_t, std::int32_t)> handler) {
        m_kCursor = std::move(handler);
    }

    // --- life ----------------------------------------------------------------------------
    static constexpr const char* kInitErrorCaption = "Application Initialize Error!";
    // Brings every manager of the game up in its fixed order while the loading screen
    // shows; a failing step shows its text under kInitErrorCaption and ends the start-up
    // with false (what was built stays built for Terminate).
    bool Initialize() override;
    // One complete frame of the loading picture with its progress bar (revealed from its
    // left edge) at `percent`.
    void DrawLoadingScreen(const std::string& picture, const std::string& bar, int percent);
    // The picture's texture, read at its first loading screen of the start-up.
    NiTexture* LoadingTexture(const std::string& picture);
    // The start-up's loading screen at `percent` (the two pictures of the start-up).
    void DrawLoadingScreen(int percent) {
        DrawLoadingScreen(m_kLoadingPicture, m_kLoadingBar, percent);
    }
    static void ShowInitError(const char* text);
    // The level (0..1) of a volume saved in the sound options, where 50 is full level;
    // a damaged file's larger value plays at full level, not louder.
    static float SavedVolumeToLevel(std::uint32_t saved);
    const std::string& GetLoadingPicturePath() const { return m_kLoadingPicture; }
    const std::string& GetLoadingBarPath() const { return m_kLoadingBar; }
    HWND GetInputWindow() const { return m_hInputWindow; }
    // Reports every step of the start-up ("init", step 1-36), each loading screen
    // ("loading", percent), each step of a frame ("frame", 1-13) and of the shut-down
    // ("terminate", 1-n) as it begins. Development and test hook; empty by default.
    using LifeObserver = std::function<void(const char* phase, int step)>;
    void SetLifeObserver(LifeObserver observer) { m_kLifeObserver = std::move(observer); }
    void OnIdle() override;
    void Terminate() override;
    void ProcessInput() override;
    void SetInputEnabled(bool enabled) { m_bInputEnabled = enabled; }
    bool IsInputEnabled() const { return m_bInputEnabled; }
    void MinimizeWindow();
    // The single-instance lock's folder (the runtime folder when empty).
    void SetInstanceLockFolder(std::string folder) { m_kLockFolder = std::move(folder); }
    // Work begun ahead for the start-up steps (null: each step does its own work).
    void SetStartupWork(StartupWork* work) { m_pkStartupWork = work; }
    // Frames run by the game's frame step; when a limit is set the application closes
    // itself after that many (development and benchmark runs).
    void SetFrameLimit(std::uint32_t frames) { m_uiFrameLimit = frames; }
    std::uint32_t GetGameFrameCount() const { return m_uiGameFrames; }
    // Called once, right after the first frame has been presented.
    void SetFirstFrameCallback(std::function<void()> callback) {
        m_kFirstFrame = std::move(callback);
    }

    // The box text of `text` for a refusal (the table's text, or a placeholder when the
    // table is not loaded), shown modally.
    static void ShowTextBox(std::uint32_t table, std::uint32_t textId);
    // A start-up failure's text as a message box in the window (OK only), run modally by
    // a frame loop of its own until the player answers it or closes the window (or, with
    // a frame limit, for that many frames). Nothing without the window manager, font 0 or
    // the box's layout. Each frame is reported as ("message box", frame).
    void ShowStartupErrorBox(std::string_view text);
    // The renderer was reset since the last frame (its reset counter moved): the hardware
    // cursor's shape goes on again and the drawn portraits, whose textures the reset lost,
    // are drawn anew. True when the counter had moved.
    bool FollowDeviceReset(std::uint32_t uiResetCounter);

private:
    std::vector<std::string> m_kArgs;
    std::unique_ptr<DisplayModeQuery> m_pkModes;

    IntervalTimer m_kToggleTimer;
    // The last ApplyDisplayMode left the program full screen.
    bool m_bFullScreenApplied = false;
    bool m_bToggleGuard = false;
    std::uint32_t m_uiResetCount = 0;
    std::int32_t m_iDesktopWidth = 0;
    std::int32_t m_iDesktopHeight = 0;
    std::uint32_t m_uiWindowStyle = 0;
    std::int32_t m_iRenderWindowHeight = 0;
    bool m_bMultisampleSupported = false;
    bool m_bInputEnabled = true;
    std::string m_kLoadingPicture;
    std::string m_kLoadingBar;
    // The loading pictures read once for all the loading screens of the start-up (each
    // screen draws them again; reading them again would cost most of its time).
    std::vector<std::pair<std::string, NiPointer<NiTexture>>> m_kLoadingTextures;

    std::string m_kLoginAddressText;
    std::string m_kStoreText;
    bool m_bSelectFirstCall = true;
    bool m_bSelectFullScreen = false;
    bool m_bHostedWindowMode = false;
    std::string m_kAppModeName = "Original";
    bool m_bActive = false;

    NiFrustum m_kScreenFrustum{true};
    std::vector<NiCameraPtr> m_kScreenCameras;
    std::vector<std::function<void(std::int32_t, std::int32_t)>> m_kDisplayApplied;
    std::function<void()> m_kScreenshot;
    std::function<void(std::int32_t, std::int32_t)> m_kCursor;

    platform::SingleInstanceLock m_kInstanceLock;
    std::string m_kLockFolder;
    StartupWork* m_pkStartupWork = nullptr;
    std::uint32_t m_uiFrameLimit = 0;
    std::uint32_t m_uiGameFrames = 0;
    std::function<void()> m_kFirstFrame;
    LifeObserver m_kLifeObserver;
    HWND m_hInputWindow = nullptr;

    void Report(const char* phase, int step) const {
        if (m_kLifeObserver) {
            m_kLifeObserver(phase, step);
        }
    }
};

// The entry's factory: the one MainApp of the process (null when it cannot be made).
MainApp* CreateMainApp(int argc, const char* const* argv);
MainApp* GetMainApp();
