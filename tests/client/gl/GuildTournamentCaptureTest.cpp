// The guild tournament's start on the game screen: the game framework replaces the login
// screen on the demo data; the tournament scenario (tools/devserver/scenarios/
// tournament.txt) hands it the guild's data, the schedule, the match, its start (the
// "GuildTStart.nif" banner on the overlay) and the first kill notice on the war
// information line. The window is read back a few frames later and compared with its
// reference picture GuildTournamentStart.png (written instead when
// GUILD_TOURNAMENT_WRITE_REFERENCE is "1"; a changed reference is a reviewed change).

#include "app/RkFrameMgr.h"
#include "game/GameFrameWork.h"
#include "tests/client/gl/CaptureRun.h"
#include "tools/devserver/DevScenario.h"
#include "ui/RkWinMgr.h"
#include "windows/guild/GuildTask.h"
#include "windows/guild/GuildWarInformWin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using devserver::DevScenario;

constexpr unsigned kTournamentStartFrame = 4;
constexpr unsigned kTournamentFrameLimit = 3000;
// The scenario's moment of the first kill notice (the banner came before it).
constexpr long long kTournamentFirstKillMs = 6000;
constexpr int kTournamentSettleFrames = 15;
constexpr int kTournamentTolerance = 24;
constexpr double kTournamentOutlierShare = 0.02;

struct TournamentSeen {
    DevScenario m_kScript;
    bool m_bStarted = false;
    int m_iSettleFrames = 0;
    std::string m_kInform;
    bool m_bInMatch = false;
    bool m_bBannerShown = false;
    CaptureShot m_kShot;
};

TEST(GuildTournamentCaptureTest, TheStartBannerAndAKillNoticeShow) {
    const char* pcReference = std::getenv("GUILD_TOURNAMENT_REFERENCE");
    ASSERT_NE(pcReference, nullptr) << "set GUILD_TOURNAMENT_REFERENCE to the reference picture";
    const char* pcScript = std::getenv("GUILD_TOURNAMENT_SCENARIO");
    ASSERT_NE(pcScript, nullptr) << "set GUILD_TOURNAMENT_SCENARIO to the tournament scenario";
    TournamentSeen seen;
    std::string error;
    ASSERT_TRUE(seen.m_kScript.LoadFile(pcScript, error)) << error;
    CaptureRun run("guild_tournament_capture");
    ASSERT_TRUE(run.IsReady()) << run.GetError();
    run.SetFrameClock(1.0 / 30.0);

    const ProcessEntryResult result =
        run.Run({"client"}, kTournamentFrameLimit, [&seen](MainApp& app, unsigned frame) {
            GameFrameWork* game = CaptureGameOnFrame(frame, 2);
            if (!game || frame < kTournamentStartFrame || !seen.m_kShot.m_kRgb.empty()) {
                return;
            }
            if (!seen.m_bStarted) {
                seen.m_kScript.Start(1, 0);
                HandScriptMessages(*game, seen.m_kScript, kTournamentFirstKillMs);
                seen.m_bStarted = true;
                return;
            }
            if (++seen.m_iSettleFrames < kTournamentSettleFrames) {
                return;
            }
            if (auto* inform = dynamic_cast<GuildWarInformWin*>(game->GetWin(GameWinSlot::GuildWarInformWin))) {
                seen.m_kInform = inform->GetText();
            }
            const GuildTask* guild = GuildTask::GetInstance();
            seen.m_bInMatch = guild && guild->IsInTournamentMatch();
            const NiNode* overlay = RkWinMgr::GetInstance() ? RkWinMgr::GetInstance()->GetOverlay() : nullptr;
            NiNode* banner = guild ? guild->GetBanner(GuildTask::Banner::Start) : nullptr;
            seen.m_bBannerShown = overlay && banner && banner->GetParent() == overlay;
            seen.m_kShot = ReadBackWindow(app);
            RkFrameMgr::Instance().RequestQuit(0);
        });
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_TRUE(seen.m_bInMatch);
    EXPECT_TRUE(seen.m_bBannerShown) << "the start banner on the overlay";
    EXPECT_NE(seen.m_kInform.find("Walker"), std::string::npos) << seen.m_kInform;
    ASSERT_FALSE(seen.m_kShot.m_kRgb.empty());
    if (CaptureWriteAsked("GUILD_TOURNAMENT_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, seen.m_kShot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, seen.m_kShot, kTournamentTolerance, kTournamentOutlierShare);
}

} // namespace
