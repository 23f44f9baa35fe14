/*
 * Starts the whole client inside a test process and lets the test watch it step by step, then
 * turns what it drew into plain RGB bytes and holds them against a PNG. Run parks its observers in
 * a global pointer, because the program takes only a plain function. The program calls that
 * function before it initializes, and the life callback it registers then moves the capture clock
 * early in each frame and hands the finished frame to the test. From inside that frame callback
 * the free functions switch screens, feed scripted messages, inject clicks and read the window
 * back. The back end, clocks and tables are process-wide, so they are set before a run and cleared
 * after it.
 */
#include "tests/client/gl/CaptureRun.h"

#include "actors/ActionInfoSet.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/RkFrameMgr.h"
#include "data/ByteFields.h"
#include "data/DataFileCheckList.h"
#include "data/DataTableRegistry.h"
#include "engine/core/NiPixelData.h"
#include "engine/core/NiRenderer.h"
#include "engine/devices/NiPNGWriter.h"
#include "game/GameFrameWork.h"
#include "gameapp/MainApp.h"
#include "login/CharSelectFrameWork.h"
#include "login/CharSelectMenuWin.h"
#include "platform/Clock.h"
#include "platform/D3D9GlDevice.h"
#include "platform/D3D9Module.h"
#include "platform/JpegWriter.h"
#include "platform/KeyCodes.h"
#include "platform/SdlInputInjection.h"
#include "tests/support/DemoDataCopy.h"
#include "tests/support/EachTestForked.h"
#include "tests/support/ReferencePicture.h"
#include "tests/support/WindowFocus.h"
#include "tools/demodata/DemoData.h"
#include "tools/devserver/DevScenario.h"
#include "ui/RkWinBut.h"
#include "world/WdFadeNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// The observers of the run in progress (the program takes a plain function).
struct CaptureRunObservers {
    CaptureRun::FrameStep m_kOnFrame;
    CaptureRun::LifeStep m_kOnLife;
    // Raised before the frame callback is called, so the first finished frame is number 1.
    unsigned m_uiFrames = 0;
    // Lives as long as one run, so the next run gives its own window the focus again.
    bool m_bFocusGiven = false;
    // Zero means the run stays on the real clocks, and then the capture clock is never moved.
    double m_dFrameClock = 0.0;
};
// Points at a local variable of Run, so it is null outside a run and only one run at a time can be
// observed.
CaptureRunObservers* g_pkCaptureRunObservers = nullptr;

// The engine clock of a run with a frame clock: moved on as each frame begins.
double g_dCaptureClockSeconds = 0.0;
double CaptureClockSeconds() {
    return g_dCaptureClockSeconds;
}
// The millisecond clock of the same run, from the same seconds.
std::uint32_t CaptureClockTickMs() {
    // The detour through 64 bits makes a large time wrap like a 32-bit tick counter, where a
    // direct conversion of an out-of-range double would be undefined. For example 4294968 s is
    // 4294968000 ms, which becomes 704.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(g_dCaptureClockSeconds * 1000.0));
}

// The callback looks the observers up at each step instead of capturing them, so a step reported
// after Run has cleared the pointer does nothing.
void CaptureRunObserve(MainApp& app) {
    app.SetLifeObserver([&app](const char* phase, int step) {
        CaptureRunObservers* observers = g_pkCaptureRunObservers;
        if (!observers) {
            return;
        }
        GiveWindowFocusOnce(app.GetWindowReference(), observers->m_bFocusGiven);
        // Phase is a C string, so it is made a std::string to compare the text and not the
        // pointers. With the default step of 1/30 s, thirty frames move the clock by one second
        // however long they really took.
        if (observers->m_dFrameClock > 0.0 && step == 4 && std::string(phase) == "frame") {
            // Each frame's measure of time comes right after this step.
            g_dCaptureClockSeconds += observers->m_dFrameClock;
            // The program waits between frames until the next is due by its clock, which
            // stands still between frames here: every frame (each a full step of the frame
            // clock, longer than the least period) waited that period in real time, a
            // hundredth of a second in which the processor sat idle.
            app.SetMinFramePeriod(0.0f);
        }
        // Comes after the clock was moved, so a life observer called for step 4 already sees the
        // new frame's time.
        if (observers->m_kOnLife) {
            observers->m_kOnLife(app, phase, step);
        }
        // Step 13 counts as the end of the frame. On that step the life observer has been called
        // first.
        if (observers->m_kOnFrame && std::string(phase) == "frame" && step == 13) {
            observers->m_kOnFrame(app, ++observers->m_uiFrames);
        }
    });
}

void CaptureRunReleaseTables() {
    ReleaseDataTables();
    ActionInfoSets::ReleaseAll();
}

} // namespace

// Without a renderer or a screenshot the shot keeps its zero size and no bytes, which callers test
// through m_kRgb.
CaptureShot ReadBackWindow(MainApp& app) {
    CaptureShot shot;
    if (NiRenderer* renderer = app.GetRenderer()) {
        // Only the bytes leave: the engine's objects must be gone when the program ends.
        if (NiPixelDataPtr pixels = renderer->TakeScreenShot(nullptr)) {
            shot.m_uiWidth = pixels->GetWidth();
            shot.m_uiHeight = pixels->GetHeight();
            shot.m_kRgb = ScreenShotRgb(*pixels);
        }
    }
    return shot;
}

// Width and height both come from size, so pixels has to hold size * size values. The shifts and
// the narrowing to a byte drop alpha: 0xFF204060 gives the bytes 0x20, 0x40, 0x60.
CaptureShot CaptureShotOf(const std::vector<std::uint32_t>& pixels, std::uint32_t size) {
    CaptureShot shot;
    shot.m_uiWidth = size;
    shot.m_uiHeight = size;
    shot.m_kRgb.reserve(pixels.size() * 3);
    for (std::uint32_t pixel : pixels) {
        shot.m_kRgb.push_back(static_cast<std::uint8_t>(pixel >> 16));
        shot.m_kRgb.push_back(static_cast<std::uint8_t>(pixel >> 8));
        shot.m_kRgb.push_back(static_cast<std::uint8_t>(pixel));
    }
    return shot;
}

// A failure does not throw: it is left in m_kError, and the caller has to ask IsReady before Run.
CaptureRun::CaptureRun(const std::string& name) : m_kData(name) {
    CaptureRunReleaseTables();
    DataFileCheckList::Instance().Reset();
    // IsReady looks only at the text, so a failed write that gave no reason still needs one here.
    if (!WriteDemoDataCopy(m_kData.Root().string(), m_kError) && m_kError.empty()) {
        m_kError = "the demo data was not written";
    }
    // Has to follow the write, so that a listing taken earlier does not hide the files just
    // written.
    platform::PathResolver::Instance().ForgetListings();
    platform::SetDirect3DBackEnd(platform::MakeGlDirect3DCreate9());
}

// Static, so that a frame callback can call it without the CaptureRun; it reaches the run through
// the global pointer. Zero and negative steps are ignored. The object's own m_dFrameClock is
// untouched, so the next Run starts with its usual step.
void CaptureRun::SetRunningFrameStep(double seconds) {
    if (g_pkCaptureRunObservers && g_pkCaptureRunObservers->m_dFrameClock > 0.0 && seconds > 0.0) {
        g_pkCaptureRunObservers->m_dFrameClock = seconds;
    }
}

// Replaces the back end the constructor chose, so it has to be called before the Run that should
// see these modes. They stay in force until another call or the destructor.
void CaptureRun::SetDisplayModes(std::shared_ptr<const platform::DisplayModeSource> modes) {
    platform::D3D9GlSetup setup;
    setup.m_spModes = std::move(modes);
    platform::SetDirect3DBackEnd(platform::MakeGlDirect3DCreate9(setup));
}

// The back end belongs to the process and not to this object, so it is taken out here and does not
// reach a later test.
CaptureRun::~CaptureRun() {
    platform::SetDirect3DBackEnd({});
    CaptureRunReleaseTables();
}

ProcessEntryResult CaptureRun::Run(const std::vector<std::string>& arguments,
                                   unsigned frameLimit, FrameStep onFrame, LifeStep onLife) {
    // Each run loads the tables anew, as a start of the program does.
    DataFileCheckList::Instance().Reset();
    // The lock folder lies in this run's private data root, so test processes running side by side
    // do not meet over one lock.
    const std::string lock = (m_kData.Root() / "lock/").string();
    std::filesystem::create_directories(lock);
    ProcessEntryOptions options;
    options.m_uiFrameLimit = frameLimit;
    options.m_kLockFolder = lock;
    options.m_pfnBeforeInitialize = CaptureRunObserve;
    // An empty onLife is allowed, since the callback tests it before calling.
    CaptureRunObservers observers{std::move(onFrame), std::move(onLife), 0};
    observers.m_dFrameClock = m_dFrameClock;
    // Set before the program starts, since the first life steps already look for it.
    g_pkCaptureRunObservers = &observers;
    if (m_dFrameClock > 0.0) {
        // The clock goes on from the real one (the engine may have read that already).
        g_dCaptureClockSeconds = platform::MonotonicSeconds();
        platform::SetSecondsSource(&CaptureClockSeconds);
        platform::SetTickSource(&CaptureClockTickMs);
    }
    // Holds borrowed pointers into arguments, which outlives the call below.
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    const ProcessEntryResult result =
        RunProcessEntry(static_cast<int>(argv.size()), argv.data(), options);
    // Cleared before observers goes out of scope, or the pointer would dangle.
    g_pkCaptureRunObservers = nullptr;
    platform::SetSecondsSource(nullptr);
    platform::SetTickSource(nullptr);
    CaptureRunReleaseTables();
    // Every run ends with the engine's objects it made gone (the tests keep only bytes).
    EXPECT_NE(result.m_kReport.find("Application has no object leaks."), std::string::npos)
        << result.m_kReport;
    // Nor does it keep nodes of the engine's list pool past the engine's shut-down.
    EXPECT_LE(result.m_uiFinalListNodes, result.m_uiInitialListNodes)
        << "the engine's shut-down found list nodes still in use";
    return result;
}

// A folder that does not exist gives an empty list, the natural state before the first screenshot.
// The extension is compared exactly, so ".JPG" is not taken, and the order of the files is
// unspecified.
std::vector<std::filesystem::path> ScreenshotFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    if (!std::filesystem::exists(folder, error)) {
        return files;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".jpg") {
            files.push_back(entry.path());
        }
    }
    return files;
}

// Paths are compared as written, so both lists should come from the same folder path. A file
// overwritten under its old name does not count as new.
std::vector<std::filesystem::path> NewScreenshotFiles(const std::vector<std::filesystem::path>& before,
                                                      const std::vector<std::filesystem::path>& now) {
    std::vector<std::filesystem::path> made;
    for (const auto& file : now) {
        if (std::find(before.begin(), before.end(), file) == before.end()) {
            made.push_back(file);
        }
    }
    return made;
}

CaptureShot ReadScreenshotFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    platform::JpegPixels pixels;
    CaptureShot shot;
    if (platform::DecodeJpeg(bytes.data(), bytes.size(), pixels)) {
        shot.m_uiWidth = pixels.m_uiWidth;
        shot.m_uiHeight = pixels.m_uiHeight;
        shot.m_kRgb = std::move(pixels.m_kRgb);
    }
    return shot;
}

// Only the exact text "1" counts; unset, empty, "0" or "true" all mean compare.
bool CaptureWriteAsked(const char* switchName) {
    const char* value = std::getenv(switchName);
    return value && std::string(value) == "1";
}

bool WriteCaptureReference(const std::string& path, const CaptureShot& shot) {
    // An empty shot stops before the writer, so it cannot replace a good reference.
    const bool written = !shot.m_kRgb.empty() &&
                         NiWritePNGFile(path.c_str(), shot.m_uiWidth, shot.m_uiHeight, shot.m_kRgb);
    EXPECT_TRUE(written) << path;
    return written;
}

void ExpectNearReference(const std::string& path, const CaptureShot& shot, int tolerance,
                         double outlierShare) {
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    std::vector<std::uint8_t> want;
    // A failed ASSERT leaves only this function; the calling test goes on. The sizes have to agree
    // before the pixels are compared.
    ASSERT_TRUE(ReadReferencePicture(path, w, h, want)) << path;
    ASSERT_EQ(w, shot.m_uiWidth) << path;
    ASSERT_EQ(h, shot.m_uiHeight) << path;
    const std::size_t outliers = CountPixelsOffReference(want, shot.m_kRgb, tolerance);
    // At 1024 x 768 a share of 0.01 allows 7864 of the 786432 pixels to be off; one more fails.
    const bool near = static_cast<double>(outliers) / (double(w) * h) <= outlierShare;
    EXPECT_TRUE(near) << outliers << " pixels differ from " << path;
    // A picture that differs is kept for a look where CAPTURE_DIFFERING_DIR names a folder.
    const char* differing = std::getenv("CAPTURE_DIFFERING_DIR");
    if (!near && differing && *differing) {
        // Only the file name of the reference is used, so the picture kept never overwrites the
        // reference unless the variable names the reference's own folder.
        const std::string kept = (std::filesystem::path(differing) / std::filesystem::path(path).filename()).string();
        EXPECT_TRUE(NiWritePNGFile(kept.c_str(), shot.m_uiWidth, shot.m_uiHeight, shot.m_kRgb)) << kept;
        ADD_FAILURE() << "the picture taken is " << kept;
    }
}

// Call it on every frame: the command is posted only on the exact switchFrame, and not at all if
// no framework runs on that frame. The result stays null until the manager reports the new screen
// as running.
RkFrameWork* CaptureScreenOnFrame(unsigned frame, unsigned switchFrame, RkFrameWorkId screen) {
    RkFrameMgr& manager = RkFrameMgr::Instance();
    if (frame == switchFrame && !manager.GetRunningList().IsEmpty()) {
        RkFrameCommand command;
        command.iCommand = RKFC_REPLACE;
        // The first id names the framework to be replaced, the second the one that takes its
        // place.
        command.kRecord.pkId = manager.GetRunningList().GetHead();
        command.kRecord.pkSecondId = screen;
        manager.PostCommand(command);
    }
    return manager.IsRunning(screen) ? manager.GetFrameWork(screen) : nullptr;
}

GameFrameWork* CaptureGameOnFrame(unsigned frame, unsigned switchFrame) {
    auto* game = CaptureScreenOnFrame<GameFrameWork>(frame, switchFrame);
    // The framework can run before the main character exists, so both are asked for.
    return game && g_pkMainChar ? game : nullptr;
}

void HandScriptMessages(GameFrameWork& game, devserver::DevScenario& script, long long ms,
                        const CaptureScriptEdit& edit) {
    // The connection is ignored: whichever one a message belongs to, it goes to this game
    // framework.
    for (auto& [connection, fired] : script.Tick(ms)) {
        (void)connection;
        if (edit && !edit(fired.reply)) {
            continue;
        }
        // Taken after edit has run, so a body that edit made longer or shorter is handed over with
        // its new size.
        std::vector<std::uint8_t>& body = fired.reply.payload;
        game.OnPacket(fired.reply.department, fired.reply.command, static_cast<std::int32_t>(body.size()),
                      body.data());
    }
}

bool PlaceBesidePlayer(std::vector<std::uint8_t>& body, std::size_t offset, float dx, float dy) {
    // Two u32 need eight bytes: with offset 4 the body must hold at least 12, x in bytes 4 to 7
    // and y in 8 to 11. Nothing is written when the check fails.
    if (!g_pkMainChar || !g_pkMainChar->GetRootNode() || body.size() < offset + 8) {
        return false;
    }
    const NiPoint3 place = g_pkMainChar->GetRootNode()->GetTranslate();
    // Clamped before the cast, since converting a negative float to an unsigned type is undefined.
    // The fraction is cut off: 100.7 moved by -20 is written as 80.
    PutU32(body.data() + offset, static_cast<std::uint32_t>(std::max(place.x + dx, 0.0f)));
    PutU32(body.data() + offset + 4, static_cast<std::uint32_t>(std::max(place.y + dy, 0.0f)));
    return true;
}

Char* CaptureActorIn(std::uint16_t handle) {
    CharacterManager* chars = CharacterManager::GetInstance();
    Char* actor = chars ? chars->FindByHandle(handle) : nullptr;
    // The pending count covers the whole manager, so another actor still loading also keeps this
    // one back.
    return actor && chars->GetPendingLoadCount() == 0 && actor->GetRootNode() &&
                   actor->GetRootNode()->GetFadeState() == WdFadeNode::FADE_NONE
               ? actor
               : nullptr;
}

int CaptureScancode(std::uint8_t engineKey) {
    const platform::KeyCodeEntry* entry = platform::FindKeyByEngineKey(engineKey);
    return entry ? entry->sdlScancode : 0;
}

// Has to be called on successive frames, since each one does its own part. Press and release fall
// on different frames, and frame 5 leaves the pointer at rest before the press.
bool CaptureClickAt(const platform::SdlInputSession& input, unsigned stepFrame, int x, int y) {
    if (stepFrame == 4) {
        input.MovePointer(x, y);
    } else if (stepFrame == 6) {
        input.PushMouseButton(platform::kSdlMouseLeft, true, x, y);
    } else if (stepFrame == 7) {
        input.PushMouseButton(platform::kSdlMouseLeft, false, x, y);
        return true;
    }
    return false;
}

// The rectangle is read anew on each call, so the click follows a button that moves between
// frames.
bool CaptureClick(const platform::SdlInputSession& input, unsigned stepFrame, RkWinBut& button) {
    RECT rect{};
    button.GetScreenRect(rect);
    return CaptureClickAt(input, stepFrame, (rect.left + rect.right) / 2,
                          (rect.top + rect.bottom) / 2);
}

std::unique_ptr<platform::SdlInputSession> CaptureFocusedInput(MainApp& app) {
    std::unique_ptr<platform::SdlInputSession> input =
        platform::SdlInputSession::ForWindow(app.GetWindowReference());
    if (input) {
        input->PushFocus(true);
    }
    return input;
}

RkWinBut* CaptureSelectMenuButton(RkWinBut* (CharSelectMenuWin::*button)() const) {
    CharSelectFrameWork* select = CaptureScreen<CharSelectFrameWork>();
    CharSelectMenuWin* menu = select ? select->GetMenuWin() : nullptr;
    // Calls the getter passed in as a member pointer, so one function serves each button of the
    // menu.
    return menu ? (menu->*button)() : nullptr;
}

namespace {

// Done once before the tests' processes are forked, so that none of them pays for it: the
// demo data every run copies (its listing) or reads (the windows drawn alone).
void PrepareCaptures() {
    (void)DemoDataTreeFiles();
    (void)DemoDataFiles();
}

// The flag exists for its initializer, which registers the function while static objects are set
// up, before main runs any test.
const bool g_bCapturesPrepared = [] {
    client_test::SetBeforeEachForkedTest(&PrepareCaptures);
    return true;
}();

} // namespace
