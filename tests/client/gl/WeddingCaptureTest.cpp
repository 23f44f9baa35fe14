// The wedding windows on the game screen (the shared game, GameScreenCapture.h), from the
// wedding scenario (tools/devserver/scenarios/wedding.txt). The first picture: the
// community panel's wedding page with the partner, twelve guests, the wedding under way in
// Rou, the status and the wedding date 2011-06-15 18:30 (WeddingInfo.png). The second: the
// four dialogs side by side, the proposal, Talker's proposal waiting for an answer, Talker's
// acceptance and the offer to enter the wedding with its names and times
// (WeddingDialogs.png); Talker stands beside the player so that the dialogs name it. Each
// is compared with its reference picture (written instead when WEDDING_WRITE_REFERENCE is
// "1"; a changed reference is a reviewed change). Both put the wedding state back.

#include "actors/MainChar.h"
#include "game/GameFrameWork.h"
#include "tests/client/gl/GameScreenCapture.h"
#include "tools/devserver/DevScenario.h"
#include "tools/devserver/DevSight.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "windows/guild/WeddingDialogWins.h"
#include "windows/guild/WeddingInfoWin.h"
#include "windows/guild/WeddingTask.h"
#include "world/WdFadeNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using devserver::DevScenario;

constexpr unsigned kWeddingFrameLimit = 3000;
// By then the wedding state has come; by then every timed message.
constexpr long long kWeddingStateMs = 2600;
constexpr long long kWeddingAllMs = 31000;
constexpr int kWeddingSettleFrames = 20;
constexpr int kWeddingTolerance = 24;
constexpr double kWeddingOutlierShare = 0.02;
// Talker's handle in the scenario.
constexpr std::uint16_t kWeddingTalker = 0x01F7;

struct WeddingSeen {
    DevScenario m_kScript;
    int m_iStage = 0;
    int m_iSettleFrames = 0;
    std::string m_akLines[WeddingInfoWin::kLineCount];
    std::string m_kProposer;
    std::string m_kEntryTime;
    bool m_bAllOpen = false;
    CaptureShot m_kShot;
};

void HandWeddingReplies(GameFrameWork& game, DevScenario& script, unsigned department, unsigned command) {
    for (DevScenario::Fired& fired : script.OnMessage(department, command)) {
        std::vector<std::uint8_t>& body = fired.reply.payload;
        game.OnPacket(fired.reply.department, fired.reply.command, static_cast<std::int32_t>(body.size()),
                      body.data());
    }
}

void PutBackWedding() {
    if (WEDDING_INFO* info = WeddingTask::FindWeddingInfo()) {
        info->Reset();
    }
}

void CompareOrWriteWedding(const char* pcReference, const CaptureShot& shot) {
    if (CaptureWriteAsked("WEDDING_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, shot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, shot, kWeddingTolerance, kWeddingOutlierShare);
}

} // namespace

TEST_F(GameScreenCapture, TheWeddingPageShowsThePartnerTheDetailsAndTheDate) {
    const char* pcReference = std::getenv("WEDDING_INFO_REFERENCE");
    const char* pcScript = std::getenv("WEDDING_SCENARIO");
    ASSERT_NE(pcReference, nullptr) << "set WEDDING_INFO_REFERENCE to the reference picture";
    ASSERT_NE(pcScript, nullptr) << "set WEDDING_SCENARIO to the wedding scenario";
    WeddingSeen seen;
    std::string error;
    ASSERT_TRUE(seen.m_kScript.LoadFile(pcScript, error)) << error;
    ASSERT_TRUE(Play(kWeddingFrameLimit, [&seen](MainApp& app, GameFrameWork& game, unsigned) {
        auto* page = dynamic_cast<WeddingInfoWin*>(game.GetWin(GameWinSlot::WeddingInfoWin));
        if (!page || !WeddingTask::GetInstance()) {
            return;
        }
        if (seen.m_iStage == 0) {
            seen.m_kScript.Start(1, 0);
            HandScriptMessages(game, seen.m_kScript, kWeddingStateMs);
            game.ToggleWeddingTab();
            // The page asked for the details on opening: the scenario answers.
            HandWeddingReplies(game, seen.m_kScript, 4, 147);
            ++seen.m_iStage;
            return;
        }
        if (++seen.m_iSettleFrames < kWeddingSettleFrames) {
            return;
        }
        for (int line = 0; line < WeddingInfoWin::kLineCount; ++line) {
            seen.m_akLines[line] = page->GetLineText(line);
        }
        seen.m_kShot = ReadBackWindow(app);
        PutBackWedding();
        GameScreenCapture::EndCapture();
    }));
    EXPECT_NE(seen.m_akLines[WeddingInfoWin::LINE_PARTNER].find("Talker"), std::string::npos);
    EXPECT_NE(seen.m_akLines[WeddingInfoWin::LINE_COUNT].find("12"), std::string::npos);
    EXPECT_EQ(seen.m_akLines[WeddingInfoWin::LINE_WEDDING_DATE], "2011-06-15 18:30");
    EXPECT_NE(seen.m_akLines[WeddingInfoWin::LINE_STATUS], "");
    ASSERT_FALSE(seen.m_kShot.m_kRgb.empty());
    CompareOrWriteWedding(pcReference, seen.m_kShot);
}

TEST_F(GameScreenCapture, TheFourWeddingDialogsNameTalker) {
    const char* pcReference = std::getenv("WEDDING_DIALOGS_REFERENCE");
    const char* pcScript = std::getenv("WEDDING_SCENARIO");
    ASSERT_NE(pcReference, nullptr) << "set WEDDING_DIALOGS_REFERENCE to the reference picture";
    ASSERT_NE(pcScript, nullptr) << "set WEDDING_SCENARIO to the wedding scenario";
    WeddingSeen seen;
    std::string error;
    ASSERT_TRUE(seen.m_kScript.LoadFile(pcScript, error)) << error;
    ASSERT_TRUE(Play(kWeddingFrameLimit, [&seen](MainApp& app, GameFrameWork& game, unsigned) {
        WeddingTask* task = WeddingTask::GetInstance();
        if (!task || !g_pkMainChar || !g_pkMainChar->GetRootNode()) {
            return;
        }
        if (seen.m_iStage == 0) {
            // Talker stands a little east of the player.
            const NiPoint3 place = g_pkMainChar->GetRootNode()->GetTranslate();
            const auto body = devserver::DevSight::PlayerRecordOf(
                kWeddingTalker, "Talker", static_cast<std::uint32_t>(std::max(place.x + 60.0f, 0.0f)),
                static_cast<std::uint32_t>(std::max(place.y, 0.0f)), 90, 6, false);
            game.OnPacket(7, 6, static_cast<std::int32_t>(body.size()), body.data());
            ++seen.m_iStage;
            return;
        }
        if (seen.m_iStage == 1) {
            if (!CaptureActorIn(kWeddingTalker)) {
                return;
            }
            seen.m_kScript.Start(1, 0);
            // The dialogs' messages; the date notice's box and the question stay out.
            HandScriptMessages(game, seen.m_kScript, kWeddingAllMs, [](devserver::DevReply& message) {
                return message.department == 8 && message.command != 84 && message.command != 93;
            });
            HandWeddingReplies(game, seen.m_kScript, 8, 79);
            // Side by side rather than one over another in the middle.
            const std::pair<RkWin*, std::pair<int, int>> places[] = {
                {task->GetProposeInputWin(), {20, 110}},
                {task->GetProposeOutputWin(), {340, 110}},
                {task->GetProposeResultWin(), {20, 400}},
                {task->GetEntryWin(), {680, 230}},
            };
            for (const auto& [win, at] : places) {
                if (win) {
                    win->SetPos(at.first, at.second);
                }
            }
            ++seen.m_iStage;
            return;
        }
        if (++seen.m_iSettleFrames < kWeddingSettleFrames) {
            return;
        }
        RkWinMgr* manager = RkWinMgr::GetInstance();
        seen.m_bAllOpen = manager && manager->IsOpen(task->GetProposeInputWin()) &&
                          manager->IsOpen(task->GetProposeOutputWin()) &&
                          manager->IsOpen(task->GetProposeResultWin()) && manager->IsOpen(task->GetEntryWin());
        if (task->GetProposeOutputWin() && task->GetProposeOutputWin()->GetProposerLine()) {
            seen.m_kProposer = task->GetProposeOutputWin()->GetProposerLine()->GetText();
        }
        if (task->GetEntryWin() && task->GetEntryWin()->GetValue(2)) {
            seen.m_kEntryTime = task->GetEntryWin()->GetValue(2)->GetText();
        }
        seen.m_kShot = ReadBackWindow(app);
        PutBackWedding();
        GameScreenCapture::EndCapture();
    }));
    EXPECT_TRUE(seen.m_bAllOpen) << "the four dialogs opened";
    EXPECT_NE(seen.m_kProposer.find("Talker"), std::string::npos) << "the proposer in view is named";
    EXPECT_EQ(seen.m_kEntryTime, "12/24 18:00");
    ASSERT_FALSE(seen.m_kShot.m_kRgb.empty());
    CompareOrWriteWedding(pcReference, seen.m_kShot);
}
