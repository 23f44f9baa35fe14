#pragma once
// What the capture tests share: one run of the whole program on the demo data with the
// OpenGL device, observed frame by frame; the window read back as RGB rows; and the
// comparison with a reference picture beside the tests (or, when the test's switch
// environment variable is "1", the writing of it: a changed reference is a reviewed
// change).

#include "client/ProcessEntry.h"
#include "tests/support/TestDataRoot.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class GameFrameWork;
class MainApp;
namespace devserver {
class DevScenario;
}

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

private:
    TestDataRoot m_kData;
    std::string m_kError;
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
// test failures.
void ExpectNearReference(const std::string& path, const CaptureShot& shot, int tolerance,
                         double outlierShare);

// The game screen of a capture run: at frame 2 the running framework is replaced by the
// game framework (the demo data's login is not walked); from then the game framework
// once it runs, null before.
GameFrameWork* CaptureGameScreen(unsigned frame);
// Hands the scenario's messages due by `ms` to the game framework as the zone connection
// would; `adjust` may change a body first (to place an actor beside the player).
using CaptureBodyAdjust =
    std::function<void(std::uint32_t department, std::uint32_t command, std::vector<std::uint8_t>& body)>;
void CaptureHandScenario(GameFrameWork& game, devserver::DevScenario& script, long long ms,
                         const CaptureBodyAdjust& adjust = {});
