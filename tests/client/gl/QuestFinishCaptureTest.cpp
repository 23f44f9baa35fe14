// The quest notices on the game screen: the game framework replaces the login screen on
// the demo data and the development server's quest scenario (tools/devserver/scenarios/
// quest.txt) is handed in up to its third kill: the guard's errand met its level and the
// wolf hunt its three wolves, so the finish notice at the right edge stacks two quest
// buttons under the portrait of the hunt's first target. The window is read back and
// compared with its reference picture (written instead when QUEST_FINISH_WRITE_REFERENCE
// is "1"; a changed reference is a reviewed change). Time runs on the frame clock.

#include "app/RkFrameMgr.h"
#include "game/GameFrameWork.h"
#include "tests/client/gl/CaptureRun.h"
#include "tools/devserver/DevScenario.h"
#include "ui/RkWinMgr.h"
#include "windows/quest/QuestFinishWin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using devserver::DevScenario;

constexpr unsigned kQuestStartFrame = 4;
constexpr unsigned kQuestFrameLimit = 3000;
// The scenario's moment by which the third kill has been counted.
constexpr long long kQuestReadyMs = 12500;
constexpr int kQuestSettleFrames = 20;
constexpr int kQuestTolerance = 24;
constexpr double kQuestOutlierShare = 0.02;

struct QuestFinishSeen {
    DevScenario m_kScript;
    int m_iStage = 0;
    int m_iSettleFrames = 0;
    std::size_t m_uiPending = 0;
    bool m_bShown = false;
    CaptureShot m_kShot;
};

TEST(QuestFinishCaptureTest, TheReadyQuestsStackOnTheFinishNotice) {
    const char* pcReference = std::getenv("QUEST_FINISH_REFERENCE");
    const char* pcScript = std::getenv("QUEST_SCENARIO");
    ASSERT_NE(pcReference, nullptr) << "set QUEST_FINISH_REFERENCE to the reference picture";
    ASSERT_NE(pcScript, nullptr) << "set QUEST_SCENARIO to the quest scenario";
    QuestFinishSeen seen;
    std::string error;
    ASSERT_TRUE(seen.m_kScript.LoadFile(pcScript, error)) << error;
    CaptureRun run("quest_finish_capture");
    ASSERT_TRUE(run.IsReady()) << run.GetError();
    run.SetFrameClock(1.0 / 30.0);

    const ProcessEntryResult result =
        run.Run({"client"}, kQuestFrameLimit, [&seen](MainApp& app, unsigned frame) {
            GameFrameWork* game = CaptureGameOnFrame(frame, 2);
            if (!game || frame < kQuestStartFrame || !seen.m_kShot.m_kRgb.empty()) {
                return;
            }
            auto* finish = dynamic_cast<QuestFinishWin*>(game->GetWin(GameWinSlot::QuestFinishWin));
            if (!finish) {
                return;
            }
            if (seen.m_iStage == 0) {
                seen.m_kScript.Start(1, 0);
                // The monster and its blows stay out: only the quest messages count here.
                HandScriptMessages(*game, seen.m_kScript, kQuestReadyMs, [](devserver::DevReply& message) {
                    return message.department == 17 || (message.department == 9 && message.command == 12) ||
                           message.department == 12;
                });
                ++seen.m_iStage;
                return;
            }
            if (++seen.m_iSettleFrames < kQuestSettleFrames) {
                return;
            }
            seen.m_uiPending = finish->GetPending().size();
            seen.m_bShown = RkWinMgr::GetInstance()->IsOpen(finish) && finish->IsShown();
            seen.m_kShot = ReadBackWindow(app);
            RkFrameMgr::Instance().RequestQuit(0);
        });
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_EQ(seen.m_uiPending, 2u) << "the errand and the hunt wait to be handed in";
    EXPECT_TRUE(seen.m_bShown);
    ASSERT_FALSE(seen.m_kShot.m_kRgb.empty());
    if (CaptureWriteAsked("QUEST_FINISH_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, seen.m_kShot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, seen.m_kShot, kQuestTolerance, kQuestOutlierShare);
}

} // namespace
