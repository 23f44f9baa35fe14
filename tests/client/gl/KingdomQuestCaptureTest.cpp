// The kingdom-quest windows on the game screen: the game is the shared one
// (GameScreenCapture.h); the kingdom-quest window opens and asks for the list, which the
// development server's trade scenario (tools/devserver/scenarios/trade.txt) answers with
// its three quests; the first quest is chosen and its details shown; then the scenario's
// server calendar time and the second player's vote notice (22/41) arrive and open the vote
// window in voting mode with its count-down. The window is read back and compared with its
// reference picture (written instead when KINGDOM_QUEST_WRITE_REFERENCE is "1"; a changed
// reference is a reviewed change). The list window's clock shows the machine's time: a few
// pixels that the comparison lets pass.

#include "data/AccountCharData.h"
#include "game/GameFrameWork.h"
#include "tests/client/gl/GameScreenCapture.h"
#include "tools/devserver/DevScenario.h"
#include "ui/RkWinMgr.h"
#include "ui/SlideListWin.h"
#include "windows/quest/KingdomQuestWin.h"
#include "windows/quest/VoteWin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using devserver::DevScenario;

constexpr unsigned kKQFrameLimit = 3000;
// The scenario's moment by which the calendar time and the vote notice have come.
constexpr long long kKQVoteMs = 31000;
constexpr int kKQSettleFrames = 20;
constexpr int kKQTolerance = 24;
constexpr double kKQOutlierShare = 0.02;

struct KingdomQuestSeen {
    DevScenario m_kScript;
    std::uint8_t m_ucEntryLevel = 0;
    int m_iStage = 0;
    int m_iSettleFrames = 0;
    int m_iListed = 0;
    bool m_bVoteOpen = false;
    std::string m_kTarget;
    CaptureShot m_kShot;
};

TEST_F(GameScreenCapture, TheQuestListAndTheVoteShowOnTheGameScreen) {
    const char* pcReference = std::getenv("KINGDOM_QUEST_REFERENCE");
    const char* pcScript = std::getenv("KINGDOM_QUEST_SCENARIO");
    ASSERT_NE(pcReference, nullptr) << "set KINGDOM_QUEST_REFERENCE to the reference picture";
    ASSERT_NE(pcScript, nullptr) << "set KINGDOM_QUEST_SCENARIO to the trade scenario";
    KingdomQuestSeen seen;
    std::string error;
    ASSERT_TRUE(seen.m_kScript.LoadFile(pcScript, error)) << error;

    ASSERT_TRUE(Play(kKQFrameLimit, [&seen](MainApp& app, GameFrameWork& game, unsigned) {
        if (!seen.m_kShot.m_kRgb.empty()) {
            return;
        }
        auto* quests = dynamic_cast<KingdomQuestWin*>(game.GetWin(GameWinSlot::KingdomQuestWin));
        auto* vote = dynamic_cast<VoteWin*>(game.GetWin(GameWinSlot::VoteWin));
        if (!quests || !vote) {
            return;
        }
        switch (seen.m_iStage) {
        case 0:
            // A level-10 player: the level tab lists the two quests of levels 1-99.
            seen.m_ucEntryLevel = AccountCharData::Instance().GetLevel();
            AccountCharData::Instance().SetLevel(10);
            // Opening asks for the list (22/27): the scenario's answer comes back.
            game.OpenKingdomQuestWin();
            for (DevScenario::Fired& fired : seen.m_kScript.OnMessage(22, 27)) {
                std::vector<std::uint8_t>& body = fired.reply.payload;
                game.OnPacket(fired.reply.department, fired.reply.command,
                              static_cast<std::int32_t>(body.size()), body.data());
            }
            seen.m_iListed = quests->GetQuestList()->GetRowCount();
            if (seen.m_iListed > 0) {
                quests->GetQuestList()->SelectRow(0);
                quests->OnCommand(KingdomQuestWin::CMD_ROW, 0);
            }
            seen.m_kScript.Start(1, 0);
            HandScriptMessages(game, seen.m_kScript, kKQVoteMs);
            ++seen.m_iStage;
            return;
        default:
            if (++seen.m_iSettleFrames < kKQSettleFrames) {
                return;
            }
            seen.m_bVoteOpen = RkWinMgr::GetInstance()->IsOpen(vote) && !vote->IsRequest();
            seen.m_kTarget = vote->GetTargetName();
            seen.m_kShot = ReadBackWindow(app);
            // The character's level as it was, for the captures after this one.
            AccountCharData::Instance().SetLevel(seen.m_ucEntryLevel);
            EndCapture();
            return;
        }
    }));
    EXPECT_EQ(seen.m_iListed, 2) << "the scenario's quests in the list";
    EXPECT_TRUE(seen.m_bVoteOpen) << "the vote notice opened the vote window in voting mode";
    EXPECT_EQ(seen.m_kTarget, "Rook");
    ASSERT_FALSE(seen.m_kShot.m_kRgb.empty());
    if (CaptureWriteAsked("KINGDOM_QUEST_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, seen.m_kShot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, seen.m_kShot, kKQTolerance, kKQOutlierShare);
}

} // namespace
