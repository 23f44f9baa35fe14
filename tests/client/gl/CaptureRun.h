#pragma once
// What the capture tests share: one run of the whole program on the demo data with the
// OpenGL device, observed frame by frame; the window read back as RGB rows; and the
// comparison with a reference picture beside the tests (or, when the test's switch
// environment variable is "1", the writing of it: a changed reference is a reviewed
// change).

#include "app/RkFrameMgr.h"
#include "app/RkFrameWork.h"
#include "client/ProcessEntry.h"
#include "tests/support/TestDataRoot.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Char;
class CharSelectMenuWin;
class GameFrameWork;
class MainApp;
class RkWinBut;
namespace platform {
class DisplayModeSource;
class SdlInputSession;
} // namespace platform
namespace devserver {
class DevScenario;
struct DevReply;
} // namespace devserver

// A window read back: RGB rows, top first.
struct CaptureShot {
    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
    std::vector<std::uint8_t> m_kRgb;
};

// The window as last presented; empty without a renderer.
CaptureShot ReadBackWindow(MainApp& app);
// A shot of square back-buffer pixels read as 0xAARRGGBB, top row first.
CaptureShot CaptureShotOf(const std::vector<std::uint32_t>& pixels, std::uint32_t size);

class CaptureRun {
public:
    // Called after each finished frame with its number (from 1).
    using FrameStep = std::function<void(MainApp& app, unsigned frame)>;
    // Called as each step of the program's life begins (MainApp::SetLifeObserver).
    using LifeStep = std::function<void(MainApp& app, const char* phase, int step)>;

    // Fresh data tables and the demo data written into a private data root named after
    // the test; the OpenGL device chosen. GetError tells why when not ready.
    explicit CaptureRun(const std::string& name);
    ~CaptureRun();
    CaptureRun(const CaptureRun&) = delete;
    CaptureRun& operator=(const CaptureRun&) = delete;

    bool IsReady() const { return m_kError.empty(); }
    const std::string& GetError() const { return m_kError; }
    const TestDataRoot& Data() const { return m_kData; }

    // Runs the program with the arguments (its name first) for at most `frameLimit`
    // frames; the tables the run loaded are released afterwards. A run that leaves engine
    // objects behind is a test failure.
    ProcessEntryResult Run(const std::vector<std::string>& arguments, unsigned frameLimit,
                           FrameStep onFrame, LifeStep onLife = {});

    // Runs after this one see the engine clock move by `seconds` each frame, whatever
    // the machine's load: what the program animates or times out (a welcome line's 15 s,
    // a stone's 7 s shadow) is the same at the same frame, on a fast machine or a loaded
    // one. The millisecond clock (platform::TickMs: the eye blink, cool-downs, paces)
    // follows the same clock: on the real one a loaded run blinked the characters' eyes
    // where a quick one had not yet. Every run has it (a thirtieth of a second); 0 keeps
    // the real clocks.
    void SetFrameClock(double seconds) { m_dFrameClock = seconds; }

    // The step of the frame clock of the run in progress, from the next frame on: a wait
    // for something the game times (a line's ten seconds) taken in a few long frames
    // instead of many short ones, where the frames between draw nothing the picture keeps.
    // No effect outside a run, nor in a run on the real clock.
    static void SetRunningFrameStep(double seconds);

    // Runs after this one see these display modes (the offscreen driver lists only its
    // 1024 x 768 desktop).
    void SetDisplayModes(std::shared_ptr<const platform::DisplayModeSource> modes);

private:
    TestDataRoot m_kData;
    std::string m_kError;
    double m_dFrameClock = 1.0 / 30.0;
};

// The screenshot files (".jpg") below the folder, at any depth.
std::vector<std::filesystem::path> ScreenshotFiles(const std::filesystem::path& folder);
// Those of `now` that are not in `before`.
std::vector<std::filesystem::path> NewScreenshotFiles(const std::vector<std::filesystem::path>& before,
                                                      const std::vector<std::filesystem::path>& now);

// A screenshot file of the game decoded; empty when it cannot be read.
CaptureShot ReadScreenshotFile(const std::filesystem::path& file);

// Whether the switch environment variable asks the test to write its references.
bool CaptureWriteAsked(const char* switchName);
// Writes the shot as the reference picture; false (with a test failure) when it cannot.
bool WriteCaptureReference(const std::string& path, const CaptureShot& shot);
// Compares the shot with the reference picture: the same size, and at most
// `outlierShare` of the pixels off by more than `tolerance` in a channel. Failures are
// test failures; the picture that differs is written under the same name into the folder
// CAPTURE_DIFFERING_DIR names, when it is set.
void ExpectNearReference(const std::string& path, const CaptureShot& shot, int tolerance,
                         double outlierShare);

// A screen of the demo data: on frame `switchFrame` the running framework (the login
// screen) is replaced by the framework `screen`. Returns that framework while it runs, else
// null.
RkFrameWork* CaptureScreenOnFrame(unsigned frame, unsigned switchFrame, RkFrameWorkId screen);
template <class Screen> Screen* CaptureScreenOnFrame(unsigned frame, unsigned switchFrame) {
    return static_cast<Screen*>(CaptureScreenOnFrame(frame, switchFrame, &Screen::ms_RTTI));
}

// The game screen on the demo data: on frame `switchFrame` the running framework (the
// login screen) is replaced by the game framework. Returns the game framework once it runs
// with the main character, else null.
GameFrameWork* CaptureGameOnFrame(unsigned frame, unsigned switchFrame);

// Hands the scenario's messages due by `ms` to the game as the zone connection would.
// `edit` sees each message first: it may rewrite the body (place an actor beside the
// player), and returning false leaves the message out.
using CaptureScriptEdit = std::function<bool(devserver::DevReply& message)>;
void HandScriptMessages(GameFrameWork& game, devserver::DevScenario& script, long long ms,
                        const CaptureScriptEdit& edit = {});
// Writes the main character's ground position moved by (dx, dy) as the two u32 at
// `offset` of the body (x first; below 0 written as 0); false when the body is shorter.
bool PlaceBesidePlayer(std::vector<std::uint8_t>& body, std::size_t offset, float dx, float dy);
// The actor of the handle once its model is in and it has faded in; null before.
Char* CaptureActorIn(std::uint16_t handle);

// The running screen framework of that class; null while another runs.
template <class Screen> Screen* CaptureScreen() {
    RkFrameMgr& manager = RkFrameMgr::Instance();
    return manager.IsRunning(&Screen::ms_RTTI)
               ? static_cast<Screen*>(manager.GetFrameWork(&Screen::ms_RTTI))
               : nullptr;
}
// The SDL scancode of an engine key code (0 for none).
int CaptureScancode(std::uint8_t engineKey);
// A left click at a window point spread over the frames 4 to 7 of a step (`stepFrame`
// counting from 1): the pointer moves there first. True on the frame the button is let go.
bool CaptureClickAt(const platform::SdlInputSession& input, unsigned stepFrame, int x, int y);
// The same click on the middle of a button.
bool CaptureClick(const platform::SdlInputSession& input, unsigned stepFrame, RkWinBut& button);
// An input session over the program's window, the window given the focus; null without a
// window.
std::unique_ptr<platform::SdlInputSession> CaptureFocusedInput(MainApp& app);
// A button of the character select menu; null off that screen.
RkWinBut* CaptureSelectMenuButton(RkWinBut* (CharSelectMenuWin::*button)() const);
