// The loading screen between character select and the game on the demo data: the whole
// program starts, the login screen hands over to the loading screen after its first frame
// (as the zone login does), and the window is read back while it shows: the map's picture
// over the whole window and its bar in place on it. The blinking bar is held at full
// strength for the shot. The shot is compared with the reference picture
// (reference/GameLoading.png, beside this file) with a per-channel tolerance; with
// GAME_LOADING_WRITE_REFERENCE=1 the test writes the reference instead (a changed
// reference is a reviewed change).

#include "app/RkFrameMgr.h"
#include "engine/core/NiMaterialProperty.h"
#include "gameapp/LoadingFrameWork.h"
#include "gameapp/LoadingScreen.h"
#include "login/AccountFrameWork.h"
#include "tests/client/gl/CaptureRun.h"
#include "ui/RkWin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kGameLoadingTolerance = 24;
constexpr double kGameLoadingOutlierShare = 0.005;

LoadingFrameWork* RunningLoadingScreen() {
    RkFrameMgr& kMgr = RkFrameMgr::Instance();
    return kMgr.IsRunning(&LoadingFrameWork::ms_RTTI)
               ? static_cast<LoadingFrameWork*>(kMgr.GetFrameWork(&LoadingFrameWork::ms_RTTI))
               : nullptr;
}

TEST(GameLoadingCaptureTest, LoadingScreenFillsTheWindowWithItsBar) {
    const char* pcReference = std::getenv("GAME_LOADING_REFERENCE");
    ASSERT_NE(pcReference, nullptr) << "set GAME_LOADING_REFERENCE to the reference picture";
    CaptureRun run("game_loading_capture");
    ASSERT_TRUE(run.IsReady()) << run.GetError();
    CaptureShot shot;
    LoadingScreen::BarPlace kBar;
    unsigned uiFrame = 0;
    // The demo character's map ("-m") has its loading picture.
    const ProcessEntryResult result = run.Run(
        {"client", "-m", "Rou"}, 6,
        [&](MainApp& app, unsigned frame) {
            uiFrame = frame;
            if (frame == 1) {
                LoadingFrameWork::ms_bLoadingDone = false;
                RkFrameCommand kSwitch;
                kSwitch.iCommand = RKFC_REPLACE;
                kSwitch.kRecord.pkId = &AccountFrameWork::ms_RTTI;
                kSwitch.kRecord.pkSecondId = &LoadingFrameWork::ms_RTTI;
                RkFrameMgr::Instance().PostCommand(kSwitch);
            } else if (shot.m_kRgb.empty() && RunningLoadingScreen()) {
                shot = ReadBackWindow(app);
            }
        },
        [&](MainApp&, const char* phase, int step) {
            // Before the frame is drawn: the blinking bar at full strength.
            if (std::string(phase) != "frame" || step != 12 || uiFrame < 1) {
                return;
            }
            if (LoadingFrameWork* pkLoading = RunningLoadingScreen()) {
                const LoadingScreen* pkScreen = pkLoading->GetScreen();
                if (pkScreen && pkScreen->GetBarMaterial()) {
                    pkScreen->GetBarMaterial()->SetAlpha(1.0f);
                }
                kBar = LoadingScreen::PlaceBar(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight);
            }
        });
    ASSERT_TRUE(result.m_bInitialized);
    ASSERT_FALSE(shot.m_kRgb.empty()) << "the loading screen was not shown";
    // The picture fills the window; the bar lies where the layout puts it.
    EXPECT_EQ(shot.m_uiWidth, 1024u);
    EXPECT_EQ(shot.m_uiHeight, 768u);
    EXPECT_EQ(kBar.iX, 63);
    EXPECT_EQ(kBar.iY, 487);
    if (CaptureWriteAsked("GAME_LOADING_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, shot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, shot, kGameLoadingTolerance, kGameLoadingOutlierShare);
}

} // namespace
