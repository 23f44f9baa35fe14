// The HUD's text windows on the game screen: the game framework replaces the login screen on
// the demo data; the hud scenario (tools/devserver/scenarios/hud.txt) hands it the server's
// clock at GMT-5, a field announcement, a server notice, a battle line, two minutes of
// prison and an HP soul stone. The window is read back once all of it came and compared
// with its reference picture Hud.png (written instead when HUD_WRITE_REFERENCE is "1"; a
// changed reference is a reviewed change): the announcement lines in the upper middle, the
// server clock at the top, the prison clock at the right and the system message panel at
// the lower right.

#include "app/RkFrameMgr.h"
#include "game/GameFrameWork.h"
#include "tests/client/gl/CaptureRun.h"
#include "tools/devserver/DevScenario.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "windows/character/AnnounceWin.h"
#include "windows/character/PrisonTimeWin.h"
#include "windows/character/ServerTimeWin.h"
#include "windows/social/chat/SysMsgDisplayWin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using devserver::DevScenario;

constexpr unsigned kHudStartFrame = 4;
constexpr unsigned kHudFrameLimit = 3000;
// The scenario's moment by which everything came.
constexpr long long kHudAllMs = 4500;
constexpr int kHudSettleFrames = 20;
constexpr int kHudTolerance = 24;
constexpr double kHudOutlierShare = 0.02;

struct HudSeen {
    DevScenario m_kScript;
    bool m_bStarted = false;
    int m_iSettleFrames = 0;
    std::string m_kNewestAnnouncement;
    std::string m_kClock;
    std::string m_kPrison;
    bool m_bPrisonOpen = false;
    bool m_bTimed = false;
    CaptureShot m_kShot;
};

std::string HudText(const char* pcText) { return pcText ? pcText : ""; }

TEST(HudCaptureTest, AnnouncementsClocksAndTheSystemPanelShow) {
    const char* pcReference = std::getenv("HUD_REFERENCE");
    ASSERT_NE(pcReference, nullptr) << "set HUD_REFERENCE to the reference picture";
    const char* pcScript = std::getenv("HUD_SCENARIO");
    ASSERT_NE(pcScript, nullptr) << "set HUD_SCENARIO to the hud scenario";
    HudSeen seen;
    std::string error;
    ASSERT_TRUE(seen.m_kScript.LoadFile(pcScript, error)) << error;
    CaptureRun run("hud_capture");
    ASSERT_TRUE(run.IsReady()) << run.GetError();
    run.SetFrameClock(1.0 / 30.0);

    const ProcessEntryResult result =
        run.Run({"client"}, kHudFrameLimit, [&seen](MainApp& app, unsigned frame) {
            GameFrameWork* game = CaptureGameOnFrame(frame, 2);
            if (!game || frame < kHudStartFrame || !seen.m_kShot.m_kRgb.empty()) {
                return;
            }
            if (!seen.m_bStarted) {
                seen.m_kScript.Start(1, 0);
                HandScriptMessages(*game, seen.m_kScript, kHudAllMs);
                seen.m_bStarted = true;
                return;
            }
            if (++seen.m_iSettleFrames < kHudSettleFrames) {
                return;
            }
            if (auto* announce = dynamic_cast<AnnounceWin*>(game->GetWin(GameWinSlot::AnnounceWin))) {
                seen.m_kNewestAnnouncement = HudText(announce->GetLine(AnnounceWin::kLineCount - 1)->GetText());
            }
            seen.m_bTimed = AnnounceWin::IsTimedAnnouncementActive();
            if (auto* clock = dynamic_cast<ServerTimeWin*>(game->GetWin(GameWinSlot::ServerTimeWin))) {
                seen.m_kClock = HudText(clock->GetTimeText()->GetText());
            }
            if (auto* prison = dynamic_cast<PrisonTimeWin*>(game->GetWin(GameWinSlot::PrisonTimeWin))) {
                seen.m_kPrison = HudText(prison->GetTimeText()->GetText());
                seen.m_bPrisonOpen = RkWinMgr::GetInstance()->IsOpen(prison);
            }
            seen.m_kShot = ReadBackWindow(app);
            RkFrameMgr::Instance().RequestQuit(0);
        });
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_NE(seen.m_kNewestAnnouncement.find("22:00"), std::string::npos) << seen.m_kNewestAnnouncement;
    EXPECT_TRUE(seen.m_bTimed) << "the notice holds the shout";
    EXPECT_EQ(seen.m_kClock.substr(0, 5), "14:05");
    EXPECT_NE(seen.m_kClock.find("GMT(-5)"), std::string::npos) << seen.m_kClock;
    EXPECT_TRUE(seen.m_bPrisonOpen);
    EXPECT_TRUE(seen.m_kPrison == "00:02:00" || seen.m_kPrison == "00:01:59") << seen.m_kPrison;
    ASSERT_FALSE(seen.m_kShot.m_kRgb.empty());
    if (CaptureWriteAsked("HUD_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, seen.m_kShot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, seen.m_kShot, kHudTolerance, kHudOutlierShare);
}

} // namespace
