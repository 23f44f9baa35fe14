// The processor share and the frame time of each screen as a player has it: the whole
// program on the demo data, its window on a private X server of 1024 x 768 without a
// window manager (llvmpipe draws), the window given the keyboard focus so the frame cap is
// the foreground one. The login screen, the world list, character creation, character
// select with the demo character and the game are shown in turn, each for a fixed number
// of seconds after a second to settle; the game with the development server's sight crowd
// (its 30 players and 150 monsters) standing still around the player, measured once every
// actor is loaded and faded in. For each screen: the size of the picture it draws (the
// measured copy run by hand on another display, with SCREEN_CPU_CHILD=1, draws at the size
// that display gives, so its figures are not those of 1024 x 768), the share of one core
// taken by the whole process (every thread, the driver's included) and by the main thread,
// the frames per second, how many of them were drawn (a frame that repeats the one before
// is shown without drawing, so a still screen costs little and a moving one pays for every
// pixel each frame), and the median and the 90th percentile of the frame time (a frame's
// work from its clock step to its picture shown, the frame cap's wait not counted), with
// the medians of its two parts: the frameworks' update and the drawing up to the picture;
// then the processor time a frame takes (the whole process's and the main thread's:
// steadier than the frame time on a loaded machine, where the rasterizer's threads wait
// for cores) and the draw calls and primitives a frame, and how many drawn frames were
// drawn again only inside the rectangles where they changed (with the share of the picture
// those covered). The measured program runs in a copy of this benchmark program (its video
// part keeps the X connection until it ends). Without Xvfb the benchmark says so and
// measures nothing.
//
// Under callgrind (valgrind --tool=callgrind --instr-atstart=no on the measured copy, with
// SCREEN_CPU_CHILD=1 and CLIENT_BENCH_CALLGRIND_FRAMES=<n>), the game's instructions are
// counted over its first <n> measured frames only, a figure steadier than the frame time
// on a loaded machine; every other screen is shown for a second. While they are counted
// the engine's clock steps 25 ms a frame, as in a run at 40 frames a second, so that the
// counted frames are those of a real run (under valgrind a frame takes seconds, and every
// animation and fade would leap between two of them).

#include "actors/ActionInfoSet.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/RkFrameMgr.h"
#include "client/ProcessEntry.h"
#include "data/AccountCharData.h"
#include "data/DataFileCheckList.h"
#include "data/DataTableRegistry.h"
#include "engine/renderer_dx9/NiD3DShaderProgramCreator.h"
#include "game/GameFrameWork.h"
#include "game/GameMessageTable.h"
#include "gameapp/MainApp.h"
#include "login/AccountFrameWork.h"
#include "login/AccountWin.h"
#include "login/CharCreateFrameWork.h"
#include "login/CharSelectFrameWork.h"
#include "login/LoginInfo.h"
#include "login/WorldSelectWin.h"
#include "platform/AppWindow.h"
#include "platform/ChildProcess.h"
#include "platform/Clock.h"
#include "platform/D3D9GlDevice.h"
#include "platform/D3D9Module.h"
#include "platform/PathResolver.h"
#include "tests/support/DemoDataCopy.h"
#include "tests/support/EnvironmentPatch.h"
#include "tests/support/PrivateXServer.h"
#include "tools/devserver/DevSight.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"
#include "world/FieldScene.h"
#include "world/WdFadeNode.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <time.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define SCREEN_CPU_CALLGRIND 1
#endif

namespace {

namespace fs = std::filesystem;
using ScreenCpuClock = std::chrono::steady_clock;

constexpr double kScreenCpuSeconds = 10.0;
constexpr double kScreenCpuSettleSeconds = 1.0;
// The goals: at most half of one core on every screen, and a median frame of the game
// with its crowd under 10 ms.
constexpr double kScreenCpuGoal = 0.5;
constexpr double kGameFrameGoalMs = 10.0;

bool ScreenCpuBrief() {
    const char* brief = std::getenv("CLIENT_BENCH_BRIEF");
    return brief && *brief && std::string(brief) != "0";
}

// The number of game frames whose instructions callgrind counts (0: not counted).
int ScreenCpuCountedFrames() {
    const char* frames = std::getenv("CLIENT_BENCH_CALLGRIND_FRAMES");
    return frames ? std::max(0, std::atoi(frames)) : 0;
}

// The engine clock while the game's frames are counted: where the real clock stood when
// the counting began, and 25 ms more for each frame since.
constexpr double kCountedFrameSeconds = 0.025;
double g_dCountedClockStart = 0.0;
int g_iCountedClockFrames = 0;

double CountedFrameClock() {
    return g_dCountedClockStart + kCountedFrameSeconds * g_iCountedClockFrames;
}

void ScreenCpuCount(bool on) {
    if (on) {
        g_dCountedClockStart = platform::MonotonicSeconds();
        g_iCountedClockFrames = 0;
        platform::SetSecondsSource(&CountedFrameClock);
    } else {
        platform::SetSecondsSource(nullptr);
    }
#ifdef SCREEN_CPU_CALLGRIND
    if (on) {
        CALLGRIND_ZERO_STATS;
        CALLGRIND_START_INSTRUMENTATION;
    } else {
        CALLGRIND_STOP_INSTRUMENTATION;
        CALLGRIND_DUMP_STATS_AT("game frames");
    }
#else
    (void)on;
#endif
}

double ProcessCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

double ThreadCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct ScreenCpuResult {
    const char* m_pcScreen = "";
    double m_dShare = 0.0;
    double m_dMainShare = 0.0;
    double m_dFramesPerSecond = 0.0;
    double m_dDrawnPerSecond = 0.0;
    double m_dMedianFrameMs = 0.0;
    double m_dSlowFrameMs = 0.0; // the 90th percentile
    // The median time of the presents carried out on their own thread (a held frame's
    // drawing, its copy into the window and the swap), 0 without such presents: they run
    // beside the program's next frame, and a frame takes the longer of the two.
    double m_dMedianPresentMs = 0.0;
    double FrameMs() const { return std::max(m_dMedianFrameMs, m_dMedianPresentMs); }
    // The frame's two parts: the frameworks' update (the world, the actors, the windows)
    // and the drawing up to the picture shown; medians in ms.
    double m_dMedianUpdateMs = 0.0;
    double m_dMedianDrawMs = 0.0;
    // The draw calls the renderer makes a frame (drawn, clipped or repeated alike), and the
    // primitives they ask for (on the software rasterizer each triangle costs set-up and
    // binning, a small one as much as a large one).
    double m_dDrawCallsPerFrame = 0.0;
    double m_dPrimitivesPerFrame = 0.0;
    // The share of the frames drawn (not repeated) that were drawn again only inside the
    // rectangles where they differ from the frame before, and the share of the picture's
    // pixels those frames drew on average: with the crowd standing still, most frames
    // differ only where something moves, and the rasterizer pays for those pixels alone.
    double m_dClippedShare = 0.0;
    double m_dClippedPixelShare = 0.0;
    // The size of the picture the screen draws (a window's own size, not the display's).
    unsigned m_uiWidth = 0;
    unsigned m_uiHeight = 0;
    bool m_bShown = false;
};

// The value below which the share of the sorted values lies.
double ScreenCpuQuantile(std::vector<double> values, double share) {
    if (values.empty()) {
        return 0.0;
    }
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

// Brings each screen up in turn; called after every finished frame.
class ScreenCpuTour {
public:
    explicit ScreenCpuTour(double seconds, int countedFrames)
        : m_dSeconds(seconds), m_iCountedFrames(countedFrames) {}

    std::vector<ScreenCpuResult> m_kResults;

    // A frame's work begins (after the frame cap let it run).
    void OnFrameBegin() { m_kFrameBegin = ScreenCpuClock::now(); }
    // The frameworks' update begins and ends (steps 10 and 11 of the frame).
    void OnUpdateBegin() { m_kUpdateBegin = ScreenCpuClock::now(); }
    void OnUpdateEnd() { m_kUpdateEnd = ScreenCpuClock::now(); }

    void OnFrame(MainApp& app) {
        const ScreenCpuClock::time_point now = ScreenCpuClock::now();
        // Until the window has the keyboard focus (no window manager gives it), it is
        // asked for each frame.
        if (!platform::HasInputFocus(app.GetWindowReference())) {
            platform::RaiseWindow(app.GetWindowReference());
        }
        if (m_iScreen < 0) {
            Show(app, 0, now);
            return;
        }
        if (m_bMeasuring && m_kFrameBegin != ScreenCpuClock::time_point()) {
            m_kFrameMs.push_back(std::chrono::duration<double, std::milli>(now - m_kFrameBegin).count());
            if (m_kUpdateBegin >= m_kFrameBegin && m_kUpdateEnd >= m_kUpdateBegin) {
                m_kUpdateMs.push_back(
                    std::chrono::duration<double, std::milli>(m_kUpdateEnd - m_kUpdateBegin).count());
                m_kDrawMs.push_back(std::chrono::duration<double, std::milli>(now - m_kUpdateEnd).count());
            }
        }
        m_kFrameBegin = {};
        if (!m_bMeasuring && !SceneReady(now)) {
            return;
        }
        const double elapsed = std::chrono::duration<double>(now - m_kShown).count();
        if (!m_bMeasuring && elapsed >= kScreenCpuSettleSeconds) {
            m_bMeasuring = true;
            m_kResults.back().m_bShown = IsRunning(m_pkExpected);
            m_kResults.back().m_uiWidth = RkWin::ms_uiScreenWidth;
            m_kResults.back().m_uiHeight = RkWin::ms_uiScreenHeight;
            m_kStart = now;
            m_dCpuStart = ProcessCpuSeconds();
            m_dMainStart = ThreadCpuSeconds();
            m_uiFramesStart = app.GetGameFrameCount();
            m_uiRepeatedStart = RepeatedFrames();
            m_uiDrawCallsStart = DrawCalls();
            m_uiPrimitivesStart = Primitives();
            if (CountingGlCalls()) {
                platform::CountGlCalls(NiD3DShaderProgramCreator::GetD3DDevice());
            }
            m_uiClippedStart = ClippedFrames();
            m_uiClippedPixelsStart = ClippedPixels();
            m_kFrameMs.clear();
            m_kUpdateMs.clear();
            m_kDrawMs.clear();
            platform::TakeGlPresentMilliseconds();
            return;
        }
        if (!m_bMeasuring) {
            return;
        }
        if (m_pkExpected == &GameFrameWork::ms_RTTI && m_iCountedFrames > 0) {
            if (m_iCounted == 0) {
                ScreenCpuCount(true);
            }
            ++g_iCountedClockFrames;
            if (m_iCounted++ == m_iCountedFrames) {
                ScreenCpuCount(false);
                std::printf("callgrind counted %d game frames\n", m_iCountedFrames);
                m_iCountedFrames = 0;
            } else {
                return;
            }
        }
        const double wall = std::chrono::duration<double>(now - m_kStart).count();
        if (wall < m_dSeconds) {
            return;
        }
        ScreenCpuResult& result = m_kResults.back();
        result.m_dShare = (ProcessCpuSeconds() - m_dCpuStart) / wall;
        result.m_dMainShare = (ThreadCpuSeconds() - m_dMainStart) / wall;
        const std::uint32_t frames = app.GetGameFrameCount() - m_uiFramesStart;
        const std::uint64_t repeated = RepeatedFrames() - m_uiRepeatedStart;
        result.m_dFramesPerSecond = static_cast<double>(frames) / wall;
        result.m_dDrawnPerSecond =
            static_cast<double>(frames - std::min<std::uint64_t>(repeated, frames)) / wall;
        result.m_dMedianFrameMs = ScreenCpuQuantile(m_kFrameMs, 0.5);
        result.m_dSlowFrameMs = ScreenCpuQuantile(m_kFrameMs, 0.9);
        result.m_dMedianPresentMs = ScreenCpuQuantile(platform::TakeGlPresentMilliseconds(), 0.5);
        result.m_dMedianUpdateMs = ScreenCpuQuantile(m_kUpdateMs, 0.5);
        result.m_dMedianDrawMs = ScreenCpuQuantile(m_kDrawMs, 0.5);
        result.m_dDrawCallsPerFrame =
            frames ? static_cast<double>(DrawCalls() - m_uiDrawCallsStart) / frames : 0.0;
        result.m_dPrimitivesPerFrame =
            frames ? static_cast<double>(Primitives() - m_uiPrimitivesStart) / frames : 0.0;
        if (CountingGlCalls() && frames) {
            // The GL calls the device made a frame, in all and of the kinds most made.
            std::fprintf(stderr, "gl calls %s: %.0f a frame", result.m_pcScreen,
                         static_cast<double>(platform::GetGlCallCountTotal()) / frames);
            for (const char* name : {"Enable", "Disable", "ActiveTexture", "BindBuffer",
                                     "LoadMatrixf", "UseProgram", "Scissor", "ColorMask",
                                     "DepthMask", "MatrixMode", "VertexAttribPointer"}) {
                std::fprintf(stderr, ", %s %.0f", name,
                             static_cast<double>(platform::GetGlCallCount(name)) / frames);
            }
            std::fprintf(stderr, "\n");
        }
        const std::uint64_t drawn = frames - std::min<std::uint64_t>(repeated, frames);
        const std::uint64_t clipped = ClippedFrames() - m_uiClippedStart;
        result.m_dClippedShare = drawn ? static_cast<double>(std::min(clipped, drawn)) /
                                             static_cast<double>(drawn)
                                       : 0.0;
        const double picture = BackBufferPixels();
        result.m_dClippedPixelShare =
            clipped && picture > 0.0
                ? static_cast<double>(ClippedPixels() - m_uiClippedPixelsStart) /
                      static_cast<double>(clipped) / picture
                : 0.0;
        Show(app, m_iScreen + 1, now);
    }

private:
    // Whether the screen stands as it is measured; the settling starts after it. The game
    // is ready once the player stands in the scene and the crowd, sent then, has every
    // actor loaded and faded in.
    bool SceneReady(ScreenCpuClock::time_point now) {
        if (m_pkExpected != &GameFrameWork::ms_RTTI || m_bCrowdIn) {
            return true;
        }
        m_kShown = now;
        if (m_kCrowdSince == ScreenCpuClock::time_point()) {
            m_kCrowdSince = now;
        } else if (now - m_kCrowdSince > std::chrono::seconds(m_iCountedFrames > 0 ? 1800 : 60)) {
            return true; // measured as it stands: the crowd never came in whole
        }
        auto* pkGame = static_cast<GameFrameWork*>(
            RkFrameMgr::Instance().GetFrameWork(&GameFrameWork::ms_RTTI));
        if (!pkGame || !g_pkMainChar || !FieldScene::Instance().HasChar(g_pkMainChar->GetRootNode())) {
            return false;
        }
        const CharacterManager* pkChars = CharacterManager::GetInstance();
        if (!m_bCrowdSent) {
            // The development server's still sight scenario around the player.
            m_bCrowdSent = true;
            const NiPoint3 kAt = *g_pkMainChar->GetNodePosition();
            devserver::DevSight sight;
            for (const devserver::DevReply& reply :
                 sight.Start(0, static_cast<std::uint32_t>(kAt.x), static_cast<std::uint32_t>(kAt.y), 0, 0)) {
                GameMessageTable::Route(*pkGame, reply.department, reply.command,
                                        static_cast<std::int32_t>(reply.payload.size()),
                                        reply.payload.data(), -1);
            }
            return false;
        }
        m_bCrowdIn = pkChars && pkChars->GetCharCount() > 1 && pkChars->GetPendingLoadCount() == 0 &&
                     pkChars->GetPendingMobLoadCount() == 0 &&
                     std::all_of(pkChars->GetCharList().begin(), pkChars->GetCharList().end(),
                                 [](const Char* pkChar) {
                                     return pkChar->GetRootNode() &&
                                            pkChar->GetRootNode()->GetFadeState() == WdFadeNode::FADE_NONE;
                                 });
        return m_bCrowdIn;
    }

    static void Replace(RkFrameWorkId pkFrom, RkFrameWorkId pkTo) {
        RkFrameCommand kSwitch;
        kSwitch.iCommand = RKFC_REPLACE;
        kSwitch.kRecord.pkId = pkFrom;
        kSwitch.kRecord.pkSecondId = pkTo;
        RkFrameMgr::Instance().PostCommand(kSwitch);
    }

    // Frames the device showed again without drawing them.
    static std::uint64_t RepeatedFrames() {
        IDirect3DDevice9* device = NiD3DShaderProgramCreator::GetD3DDevice();
        return device ? platform::GetGlRepeatedFrameCount(device) : 0;
    }

    // The pixels of the device's back buffer (0 without one).
    static double BackBufferPixels() {
        IDirect3DDevice9* device = NiD3DShaderProgramCreator::GetD3DDevice();
        IDirect3DSurface9* back = nullptr;
        if (!device || device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back) != D3D_OK ||
            !back) {
            return 0.0;
        }
        D3DSURFACE_DESC desc{};
        back->GetDesc(&desc);
        back->Release();
        return static_cast<double>(desc.Width) * static_cast<double>(desc.Height);
    }

    // Frames drawn again only inside their changed rectangles, and those rectangles' pixels.
    static std::uint64_t ClippedFrames() {
        IDirect3DDevice9* device = NiD3DShaderProgramCreator::GetD3DDevice();
        return device ? platform::GetGlClippedFrameCount(device) : 0;
    }
    static std::uint64_t ClippedPixels() {
        IDirect3DDevice9* device = NiD3DShaderProgramCreator::GetD3DDevice();
        return device ? platform::GetGlClippedPixelCount(device) : 0;
    }

    // Whether the GL calls of each screen are counted and printed (CLIENT_BENCH_GL_CALLS=1).
    static bool CountingGlCalls() {
        const char* value = std::getenv("CLIENT_BENCH_GL_CALLS");
        return value && *value == '1';
    }

    // Draw calls the device was given.
    static std::uint64_t DrawCalls() {
        IDirect3DDevice9* device = NiD3DShaderProgramCreator::GetD3DDevice();
        return device ? platform::GetGlDrawCallCount(device) : 0;
    }

    // Primitives those draw calls asked for.
    static std::uint64_t Primitives() {
        IDirect3DDevice9* device = NiD3DShaderProgramCreator::GetD3DDevice();
        return device ? platform::GetGlPrimitiveCount(device) : 0;
    }

    static bool IsRunning(RkFrameWorkId pkId) {
        return RkFrameMgr::Instance().IsRunning(pkId);
    }

    // The login server's answer as the world list shows it: one world.
    static void ShowWorldList() {
        std::vector<std::uint8_t> payload(1 + LoginInfo::kWorldListEntrySize, 0);
        payload[0] = 1;
        payload[1] = 1;
        std::memcpy(&payload[2], "Lodestar", 8);
        payload[LoginInfo::kWorldListEntrySize] = 6;
        LoginInfo::Instance().ReadWorldList(payload);
        auto* pkAccount = static_cast<AccountFrameWork*>(
            RkFrameMgr::Instance().GetFrameWork(&AccountFrameWork::ms_RTTI));
        RkWinMgr* pkWindows = RkWinMgr::GetInstance();
        if (!pkAccount || !pkWindows) {
            return;
        }
        if (pkAccount->GetAccountWin()) {
            pkWindows->Close(pkAccount->GetAccountWin());
        }
        if (pkAccount->GetWorldSelectWin()) {
            pkWindows->Open(pkAccount->GetWorldSelectWin());
        }
    }

    // The demo account's one character (as the world manager hands it over).
    static void AddDemoCharacter() {
        AccountCharData& kAccount = AccountCharData::Instance();
        kAccount.SetCharSlots(nullptr, 0, 0);
        CharSlotInfo kRecord;
        std::uint8_t* bytes = kRecord.Bytes();
        std::memcpy(bytes + 4, "Demo", 4);
        bytes[24] = 1;
        std::memcpy(bytes + 27, "Rou", 3);
        bytes[44] = static_cast<std::uint8_t>(1 << 2 | 0x80);
        for (int b = 48; b < 88; ++b) {
            bytes[b] = 0xFF;
        }
        kAccount.AddCharSlot(kRecord);
    }

    void Show(MainApp&, int screen, ScreenCpuClock::time_point now) {
        m_iScreen = screen;
        m_kShown = now;
        m_bMeasuring = false;
        switch (screen) {
        case 0:
            m_kResults.push_back({"login"});
            m_pkExpected = &AccountFrameWork::ms_RTTI;
            break;
        case 1:
            m_kResults.push_back({"world-list"});
            ShowWorldList();
            m_pkExpected = &AccountFrameWork::ms_RTTI;
            break;
        case 2:
            m_kResults.push_back({"creation"});
            Replace(&AccountFrameWork::ms_RTTI, &CharCreateFrameWork::ms_RTTI);
            m_pkExpected = &CharCreateFrameWork::ms_RTTI;
            break;
        case 3:
            m_kResults.push_back({"select"});
            AddDemoCharacter();
            Replace(&CharCreateFrameWork::ms_RTTI, &CharSelectFrameWork::ms_RTTI);
            m_pkExpected = &CharSelectFrameWork::ms_RTTI;
            break;
        case 4:
            m_kResults.push_back({"game"});
            Replace(&CharSelectFrameWork::ms_RTTI, &GameFrameWork::ms_RTTI);
            m_pkExpected = &GameFrameWork::ms_RTTI;
            break;
        default:
            RkFrameMgr::Instance().RequestQuit(0);
            return;
        }
    }

    double m_dSeconds;
    int m_iCountedFrames;
    int m_iCounted = 0;
    int m_iScreen = -1;
    bool m_bMeasuring = false;
    RkFrameWorkId m_pkExpected = nullptr;
    ScreenCpuClock::time_point m_kShown;
    ScreenCpuClock::time_point m_kStart;
    double m_dCpuStart = 0.0;
    double m_dMainStart = 0.0;
    std::uint32_t m_uiFramesStart = 0;
    std::uint64_t m_uiRepeatedStart = 0;
    std::uint64_t m_uiDrawCallsStart = 0;
    std::uint64_t m_uiPrimitivesStart = 0;
    std::uint64_t m_uiClippedStart = 0;
    std::uint64_t m_uiClippedPixelsStart = 0;
    ScreenCpuClock::time_point m_kFrameBegin;
    ScreenCpuClock::time_point m_kUpdateBegin;
    ScreenCpuClock::time_point m_kUpdateEnd;
    std::vector<double> m_kFrameMs;
    std::vector<double> m_kUpdateMs;
    std::vector<double> m_kDrawMs;
    ScreenCpuClock::time_point m_kCrowdSince;
    bool m_bCrowdSent = false;
    bool m_bCrowdIn = false;
};

ScreenCpuTour* g_pkScreenCpuTour = nullptr;

// The variable that makes a copy of this program the measured one.
constexpr const char* kScreenCpuChild = "SCREEN_CPU_CHILD";

// The measured side (a copy of this program started by the benchmark, on the private X
// server): the program's whole life with the tour, each screen's figures printed as
// "screen <name>|<shown>|<share>|<main share>|<frames per second>|<drawn per second>|
// <median frame ms>|<90th percentile ms>|<median update ms>|<median draw ms>|<draw calls a
// frame>|<primitives a frame>|<share of drawn frames clipped>|<share of the pixels a clipped
// frame drew>|<width>|<height>|<median present ms>".
void RunScreenTour() {
    std::string pattern = (fs::temp_directory_path() / "screen_cpu_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        return;
    }
    const fs::path root = pattern;
    std::string error;
    if (WriteDemoDataCopy((root / "demo").string(), error)) {
        EnvironmentPatch environment;
        for (const char* folder : {"data", "cache", "docs", "runtime", "home"}) {
            fs::create_directories(root / folder);
        }
        fs::permissions(root / "runtime", fs::perms::owner_all, fs::perm_options::replace);
        environment.Set("HOME", (root / "home").string());
        environment.Set("XDG_DATA_HOME", (root / "data").string());
        environment.Set("XDG_CACHE_HOME", (root / "cache").string());
        environment.Set("XDG_DOCUMENTS_DIR", (root / "docs").string());
        environment.Set("XDG_RUNTIME_DIR", (root / "runtime").string());
        platform::PathResolver::Instance().SetDataRoot((root / "demo").string());
        platform::PathResolver::Instance().ForgetListings();
        platform::SetDirect3DBackEnd(platform::MakeGlDirect3DCreate9());
        ReleaseDataTables();
        ActionInfoSets::ReleaseAll();
        DataFileCheckList::Instance().Reset();
        const int countedFrames = ScreenCpuCountedFrames();
        ScreenCpuTour tour(ScreenCpuBrief() || countedFrames > 0 ? 1.0 : kScreenCpuSeconds,
                           countedFrames);
        g_pkScreenCpuTour = &tour;
        ProcessEntryOptions options;
        options.m_kLockFolder = (root / "runtime" / "").string();
        options.m_pfnBeforeInitialize = [](MainApp& app) {
            app.SetLifeObserver([&app](const char* phase, int step) {
                if (!g_pkScreenCpuTour || std::strcmp(phase, "frame") != 0) {
                    return;
                }
                if (step == 5) {
                    g_pkScreenCpuTour->OnFrameBegin();
                } else if (step == 10) {
                    g_pkScreenCpuTour->OnUpdateBegin();
                } else if (step == 11) {
                    g_pkScreenCpuTour->OnUpdateEnd();
                } else if (step == 13) {
                    g_pkScreenCpuTour->OnFrame(app);
                }
            });
        };
        const char* argv[] = {"client", "-m", "Rou"};
        const ProcessEntryResult result = RunProcessEntry(3, argv, options);
        g_pkScreenCpuTour = nullptr;
        ReleaseDataTables();
        ActionInfoSets::ReleaseAll();
        platform::SetDirect3DBackEnd({});
        for (const ScreenCpuResult& screen : tour.m_kResults) {
            std::printf("screen %s|%d|%f|%f|%f|%f|%f|%f|%f|%f|%f|%f|%f|%f|%u|%u|%f\n",
                        screen.m_pcScreen, result.m_bInitialized && screen.m_bShown ? 1 : 0,
                        screen.m_dShare, screen.m_dMainShare, screen.m_dFramesPerSecond,
                        screen.m_dDrawnPerSecond, screen.m_dMedianFrameMs, screen.m_dSlowFrameMs,
                        screen.m_dMedianUpdateMs, screen.m_dMedianDrawMs,
                        screen.m_dDrawCallsPerFrame, screen.m_dPrimitivesPerFrame,
                        screen.m_dClippedShare, screen.m_dClippedPixelShare, screen.m_uiWidth,
                        screen.m_uiHeight, screen.m_dMedianPresentMs);
        }
        std::fflush(stdout);
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

std::vector<ScreenCpuResult> ReadScreenLines(const std::string& text,
                                             std::vector<std::string>& names) {
    std::vector<ScreenCpuResult> results;
    std::size_t at = 0;
    while ((at = text.find("screen ", at)) != std::string::npos) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at + 7, end - at - 7);
        at = end == std::string::npos ? text.size() : end;
        const std::size_t bar = line.find('|');
        if (bar == std::string::npos) {
            continue;
        }
        names.push_back(line.substr(0, bar));
        ScreenCpuResult result;
        int shown = 0;
        if (std::sscanf(line.c_str() + bar + 1,
                        "%d|%lf|%lf|%lf|%lf|%lf|%lf|%lf|%lf|%lf|%lf|%lf|%lf|%u|%u|%lf", &shown,
                        &result.m_dShare, &result.m_dMainShare, &result.m_dFramesPerSecond,
                        &result.m_dDrawnPerSecond, &result.m_dMedianFrameMs, &result.m_dSlowFrameMs,
                        &result.m_dMedianUpdateMs, &result.m_dMedianDrawMs,
                        &result.m_dDrawCallsPerFrame, &result.m_dPrimitivesPerFrame,
                        &result.m_dClippedShare, &result.m_dClippedPixelShare, &result.m_uiWidth,
                        &result.m_uiHeight, &result.m_dMedianPresentMs) != 16) {
            names.pop_back();
            continue;
        }
        result.m_bShown = shown != 0;
        results.push_back(result);
    }
    return results;
}

void BM_ScreenProcessorShare(benchmark::State& state) {
    if (const char* child = std::getenv(kScreenCpuChild); child && *child) {
        for (auto _ : state) {
            RunScreenTour();
        }
        return;
    }
    // The program's video part stays connected to the display it used until the process
    // ends, so the measured program is a copy of this one, and the X server outlives it.
    PrivateXServer server(1024, 768);
    if (server.Display().empty()) {
        state.SkipWithError("no Xvfb: the screens are measured on a private X server");
        return;
    }
    std::vector<ScreenCpuResult> results;
    std::vector<std::string> names;
    for (auto _ : state) {
        platform::ChildProcess child;
        platform::SpawnRequest request;
        request.m_kProgram = "/proc/self/exe";
        request.m_kArguments = {"--benchmark_filter=BM_ScreenProcessorShare"};
        child.DiscardErrors(true);
        if (!child.Start(request, {{"DISPLAY", server.Display()},
                                   {"SDL_VIDEODRIVER", "x11"},
                                   {kScreenCpuChild, "1"}})) {
            state.SkipWithError("the measured copy did not start");
            return;
        }
        std::string text;
        while (!child.OutputEnded()) {
            child.Read(text, 1000);
        }
        child.Wait(60000);
        results = ReadScreenLines(text, names);
    }
    if (results.empty()) {
        state.SkipWithError("the program did not start");
        return;
    }
    bool overGoal = false;
    bool slowGame = false;
    std::printf("processor share and frame time per screen (an X server of 1024 x 768, llvmpipe, "
                "focused window; the game with its crowd standing still):\n");
    for (std::size_t i = 0; i < results.size(); ++i) {
        const ScreenCpuResult& result = results[i];
        if (!result.m_bShown) {
            std::printf("  %-10s  not shown\n", names[i].c_str());
            continue;
        }
        const double perFrame =
            result.m_dFramesPerSecond > 0.0 ? 1000.0 / result.m_dFramesPerSecond : 0.0;
        std::printf(
            "  %-10s  %4u x %-4u %5.1f %% of one core, main thread %5.1f %%, %5.1f frames/s "
            "(%5.1f drawn), frame %5.2f ms median (the program's %5.2f ms, %5.2f ms at 90 %%: "
            "update %5.2f ms, draw %5.2f ms; its presents' %5.2f ms), processor %5.2f ms a "
            "frame (main thread %5.2f ms), "
            "%4.0f draw calls and %6.0f primitives a frame, %3.0f %% of the drawn frames "
            "clipped to what changed (%3.0f %% of the picture each)\n",
            names[i].c_str(), result.m_uiWidth, result.m_uiHeight, 100.0 * result.m_dShare,
            100.0 * result.m_dMainShare, result.m_dFramesPerSecond, result.m_dDrawnPerSecond,
            result.FrameMs(), result.m_dMedianFrameMs, result.m_dSlowFrameMs,
            result.m_dMedianUpdateMs, result.m_dMedianDrawMs, result.m_dMedianPresentMs,
            result.m_dShare * perFrame, result.m_dMainShare * perFrame, result.m_dDrawCallsPerFrame,
            result.m_dPrimitivesPerFrame, 100.0 * result.m_dClippedShare,
            100.0 * result.m_dClippedPixelShare);
        state.counters["cpu_" + names[i]] = 100.0 * result.m_dShare;
        state.counters["fps_" + names[i]] = result.m_dFramesPerSecond;
        state.counters["drawn_" + names[i]] = result.m_dDrawnPerSecond;
        state.counters["frame_ms_" + names[i]] = result.FrameMs();
        state.counters["present_ms_" + names[i]] = result.m_dMedianPresentMs;
        state.counters["update_ms_" + names[i]] = result.m_dMedianUpdateMs;
        state.counters["draw_ms_" + names[i]] = result.m_dMedianDrawMs;
        state.counters["cpu_ms_" + names[i]] = result.m_dShare * perFrame;
        state.counters["draws_" + names[i]] = result.m_dDrawCallsPerFrame;
        state.counters["primitives_" + names[i]] = result.m_dPrimitivesPerFrame;
        state.counters["clipped_" + names[i]] = 100.0 * result.m_dClippedShare;
        overGoal = overGoal || result.m_dShare > kScreenCpuGoal;
        slowGame = slowGame || (names[i] == "game" && result.FrameMs() > kGameFrameGoalMs);
    }
    if (overGoal && !ScreenCpuBrief()) {
        state.SkipWithError("a screen takes more than half of one core");
    } else if (slowGame && !ScreenCpuBrief()) {
        state.SkipWithError("the game's median frame takes 10 ms or more");
    }
}
BENCHMARK(BM_ScreenProcessorShare)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
