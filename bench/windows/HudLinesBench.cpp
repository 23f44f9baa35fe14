// The HUD's text windows each frame: the four announcement windows with their three fading
// lines each and the system message panel with a full board of 100 lines take one frame's
// update (goal: under 0.1 ms a frame); a system line into the full panel, which drops its
// oldest line (goal: under 20 us a line).

#include "bench/BenchBrief.h"
#include "data/DataTableRegistry.h"
#include "data/SmallIdTables.h"
#include "data/TextData.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "game/GameLookups.h"
#include "game/SocialWinViews.h"
#include "platform/PathResolver.h"
#include "tests/support/TestTempFolder.h"
#include "tests/support/DemoDataCopy.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkWinFrame.h"
#include "ui/RkWinMgr.h"
#include "windows/character/AnnounceWin.h"
#include "windows/social/chat/SysMsgDisplayWin.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>

namespace {

// Brings up the engine libraries, a temporary copy of the demo data, the text and colour tables
// and a window manager, which the two benchmarks below share as their setup. The manager and the
// folder are members, so they are built before the engine starts and destroyed after it stops;
// this is why Init and Shutdown are called by hand inside the engine's lifetime. Path listings are
// forgotten on both sides, since each screen has its own data folder. Each benchmark then makes
// its windows, opens them in the manager and times only the repeated work.
struct HudBenchScreen {
    HudBenchScreen() {
        NiMainInit();
        NiGeometryInit();
        std::string kError;
        WriteDemoDataCopy(kFolder.Path().string(), kError);
        platform::PathResolver::Instance().SetDataRoot(kFolder.Path().string());
        platform::PathResolver::Instance().ForgetListings();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        SetGameFace("verdana");
        TextData::Load("ResSystem\\TextData.zrn");
        TextData2::Load("ResSystem\\TextData2.zrn");
        ColorInfoTable::Load("ResSystem\\ColorInfo.zrn");
        kMgr.Init();
    }
    ~HudBenchScreen() {
        kMgr.Shutdown();
        ReleaseInterfaceTextures();
        RkWinFrame::ReleaseLayoutCache();
        ResetFontSlots();
        ReleaseDataTables();
        platform::PathResolver::Instance().ForgetListings();
        NiGeometryShutdown();
        NiMainShutdown();
    }
    TestTempFolder kFolder{"hud_bench"};
    RkWinMgr kMgr;
};

constexpr GameColor kHudBenchColour{255, 200, 60, 255};

// A full panel: 100 lines of the system channel.
SysMsgDisplayWin* FullPanel() {
    SysMsgDisplayWin* pkPanel = SysMsgDisplayWin::New(nullptr);
    if (!pkPanel) {
        return nullptr;
    }
    // Set before the lines are added, with the system channel included, as all the lines below are
    // of that channel.
    pkPanel->SetChannelMask(CHAT_SYSTEM | CHAT_INFO);
    for (int i = 0; i < SysMsgDisplayWin::kLinesPerBoard; ++i) {
        const std::string kLine = "The system says line " + std::to_string(i) + " of the panel.";
        // The chat line only points at the text, and kLine lives for one pass of the loop, so the
        // pointer is good for this call alone.
        pkPanel->AddLineOfKind(GameChatLine{CHAT_SYSTEM, false, false, 0, kLine.c_str()});
    }
    return pkPanel;
}

// Updates the five windows directly, not through the manager, so the time covers them and nothing
// else the manager would do in a frame.
void BM_HudTextFrame(benchmark::State& state) {
    HudBenchScreen kScreen;
    std::array<AnnounceWin*, 4> apAnnounce{};
    for (std::size_t i = 0; i < apAnnounce.size(); ++i) {
        // The first three windows are made with -1 and the fourth with 6.
        apAnnounce[i] = AnnounceWin::New(nullptr, i == 3 ? 6 : -1);
        if (!apAnnounce[i]) {
            state.SkipWithError("no announcement window");
            // The screen's destructor still runs on this early return and shuts the manager and
            // the engine down.
            return;
        }
        kScreen.kMgr.Open(apAnnounce[i]);
        for (const char* pcText : {"The field turns into a battle field.", "Server maintenance at 22:00",
                                   "Welcome to the demo world."}) {
            apAnnounce[i]->ShowAnnouncement(pcText, kHudBenchColour, false, 1000.0f);
        }
    }
    SysMsgDisplayWin* pkPanel = FullPanel();
    if (!pkPanel) {
        state.SkipWithError("no system message panel");
        return;
    }
    kScreen.kMgr.Open(pkPanel);
    float fTime = 100.0f;
    for (auto _ : state) {
        // The step is about one frame at 60 frames a second, so the windows see time move on
        // instead of the same instant again.
        fTime += 0.016f;
        for (AnnounceWin* pkWin : apAnnounce) {
            pkWin->Update(fTime);
            // The qualified name calls NiNode's own two-argument update, past any override, to
            // bring the scene nodes under the window up to date after its text logic has run.
            pkWin->NiNode::Update(fTime, false);
        }
        pkPanel->Update(fTime);
        pkPanel->NiNode::Update(fTime, false);
    }
}
// Shown in microseconds, so the goal of 0.1 ms reads as 100.
BENCHMARK(BM_HudTextFrame)->Unit(benchmark::kMicrosecond);

void BM_SystemLineIntoFullPanel(benchmark::State& state) {
    HudBenchScreen kScreen;
    // The panel is filled before the loop, so even the first timed line meets a full board.
    SysMsgDisplayWin* pkPanel = FullPanel();
    if (!pkPanel) {
        state.SkipWithError("no system message panel");
        return;
    }
    kScreen.kMgr.Open(pkPanel);
    const std::string kLine = "You have gained 1,250 experience points and 3 silver.";
    // Holds a pointer into kLine, which therefore has to stay alive and unchanged for the whole
    // loop.
    const GameChatLine kChat{CHAT_SYSTEM, false, false, 0, kLine.c_str()};
    for (auto _ : state) {
        pkPanel->AddLineOfKind(kChat);
    }
    // One line per iteration, so the report also gives lines per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SystemLineIntoFullPanel)->Unit(benchmark::kMicrosecond);

} // namespace
