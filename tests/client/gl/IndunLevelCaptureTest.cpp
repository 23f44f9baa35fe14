// The instance dungeon's level windows on the game screen (the shared game,
// GameScreenCapture.h), from the events scenario's two offers (41/12,
// tools/devserver/scenarios/events.txt): the choice of the dragon cave's two levels (two
// buttons half a button lower than three, quit under them) and the confirmation of its one
// level, moved under the choice for the picture (IndunLevel.png). Compared with its
// reference picture (written instead when INDUN_LEVEL_WRITE_REFERENCE is "1"; a changed
// reference is a reviewed change).

#include "game/GameFrameWork.h"
#include "tests/client/gl/GameScreenCapture.h"
#include "tools/devserver/DevScenario.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "windows/quest/IndunLevelMsgWin.h"
#include "windows/quest/IndunLevelSelectWin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr unsigned kIndunFrameLimit = 600;
constexpr int kIndunSettleFrames = 20;
constexpr int kIndunTolerance = 24;
constexpr double kIndunOutlierShare = 0.02;
// Both offers have come by then.
constexpr long long kIndunOffersMs = 31000;
// How far the confirmation moves down, clear of the choice.
constexpr std::int32_t kIndunConfirmDrop = 240;

struct IndunSeen {
    devserver::DevScenario m_kScript;
    bool m_bStarted = false;
    int m_iSettleFrames = 0;
    bool m_bChoiceOpen = false;
    bool m_bConfirmOpen = false;
    int m_iShownButtons = 0;
    std::string m_kLevelLine;
    CaptureShot m_kShot;
};

TEST_F(GameScreenCapture, TheInstanceLevelChoiceAndItsConfirmation) {
    const char* pcReference = std::getenv("INDUN_LEVEL_REFERENCE");
    const char* pcScript = std::getenv("KINGDOM_EVENTS_SCENARIO");
    ASSERT_NE(pcReference, nullptr) << "set INDUN_LEVEL_REFERENCE to the reference picture";
    ASSERT_NE(pcScript, nullptr) << "set KINGDOM_EVENTS_SCENARIO to the events scenario";
    IndunSeen seen;
    std::string error;
    ASSERT_TRUE(seen.m_kScript.LoadFile(pcScript, error)) << error;
    ASSERT_TRUE(Play(kIndunFrameLimit, [&seen](MainApp& app, GameFrameWork& game, unsigned) {
        auto* choice = dynamic_cast<IndunLevelSelectWin*>(game.GetWin(GameWinSlot::IndunLevelSelectWin));
        auto* confirm = dynamic_cast<IndunLevelMsgWin*>(game.GetWin(GameWinSlot::IndunLevelMsgWin));
        if (!choice || !confirm) {
            return;
        }
        if (!seen.m_bStarted) {
            seen.m_bStarted = true;
            seen.m_kScript.Start(1, 0);
            HandScriptMessages(game, seen.m_kScript, kIndunOffersMs,
                               [](devserver::DevReply& message) { return message.department == 41; });
            confirm->SetPos(confirm->GetX(), confirm->GetY() + kIndunConfirmDrop);
            return;
        }
        if (++seen.m_iSettleFrames < kIndunSettleFrames) {
            return;
        }
        seen.m_bChoiceOpen = RkWinMgr::GetInstance()->IsOpen(choice);
        seen.m_bConfirmOpen = RkWinMgr::GetInstance()->IsOpen(confirm);
        for (std::size_t i = 0; i < kIndunLevelCount; ++i) {
            seen.m_iShownButtons += choice->GetLevelButton(i).m_pkButton->IsShown() ? 1 : 0;
        }
        const char* pcLine = confirm->GetLevelText()->GetText();
        seen.m_kLevelLine = pcLine ? pcLine : "";
        seen.m_kShot = ReadBackWindow(app);
        confirm->SetPos(confirm->GetX(), confirm->GetY() - kIndunConfirmDrop);
        EndCapture();
    }));
    EXPECT_TRUE(seen.m_bChoiceOpen);
    EXPECT_TRUE(seen.m_bConfirmOpen);
    EXPECT_EQ(seen.m_iShownButtons, 2) << "the first offer's two levels";
    EXPECT_FALSE(seen.m_kLevelLine.empty());
    ASSERT_FALSE(seen.m_kShot.m_kRgb.empty());
    if (CaptureWriteAsked("INDUN_LEVEL_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, seen.m_kShot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, seen.m_kShot, kIndunTolerance, kIndunOutlierShare);
}

} // namespace
