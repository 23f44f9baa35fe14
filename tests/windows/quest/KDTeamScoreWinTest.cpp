// The kingdom quest team board built from its layout file: a missing node makes nothing;
// each team's score shows as one tens and one ones picture (capped at 99), the round
// flags only while the round mark is on, and Reset hides them all again.

#include "windows/quest/KDTeamScoreWin.h"
#include "tests/data/TextTableFiles.h"
#include "tests/ui/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The board's layout: its frame, the round text's place, the digits and flags of both
// teams; `skip` leaves one node out.
std::string TeamBoardLayout(const std::string& skip = "") {
    std::string d = "root KDTeamScoreWin\ntexture key file \"MainInterface.tga\" size 64 64\n";
    auto quad = [&d, &skip](const std::string& name, int x, int y, int w, int h) {
        if (name != skip) {
            d += "quad " + name + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                 std::to_string(w) + " " + std::to_string(h) + " texture key\n";
        }
    };
    quad("Frame", 0, 0, 240, 72);
    quad("Theme", 4, 4, 232, 16);
    quad("Panel00", 4, 22, 232, 46);
    quad("TextRound", 70, 4, 100, 16);
    for (const char* team : {"Red", "Blue"}) {
        for (int n = 0; n < 10; ++n) {
            quad(team + std::string("TenNum") + std::to_string(n), 12, 26, 24, 24);
            quad(team + std::string("OneNum") + std::to_string(n), 38, 26, 24, 24);
        }
        for (int n = 0; n < 5; ++n) {
            quad(team + std::string("Flag0") + std::to_string(n), 12 + 10 * n, 54, 8, 12);
        }
    }
    return d;
}

class KDTeamScoreWinTest : public DialogTest {};

TEST_F(KDTeamScoreWinTest, EveryNodeIsNeeded) {
    for (const char* missing : {"Frame", "TextRound", "BlueOneNum9", "RedFlag04", "Panel00"}) {
        WriteLayout("KDTeamScoreWin", TeamBoardLayout(missing).c_str());
        EXPECT_EQ(KDTeamScoreWin::New(nullptr), nullptr) << missing;
    }
    WriteLayout("KDTeamScoreWin", TeamBoardLayout().c_str());
    KDTeamScoreWin* board = KDTeamScoreWin::New(nullptr);
    ASSERT_NE(board, nullptr);
    EXPECT_STREQ(board->GetName(), "KDTeamScoreWin");
    m_kMgr.Destroy(board);
}

TEST_F(KDTeamScoreWinTest, ScoresFlagsAndReset) {
    WriteLayout("KDTeamScoreWin", TeamBoardLayout().c_str());
    KDTeamScoreWin* board = KDTeamScoreWin::New(nullptr);
    ASSERT_NE(board, nullptr);
    auto shown = [board](int team, auto isShown) {
        std::string digits;
        for (int n = 0; n < KDTeamScoreWin::kDigitCount; ++n) {
            digits += (board->*isShown)(team, n) ? std::to_string(n) : "";
        }
        return digits;
    };
    struct Case {
        int m_iScore;
        const char* m_pcTens;
        const char* m_pcOnes;
    };
    for (const Case& c :
         {Case{7, "0", "7"}, Case{42, "4", "2"}, Case{123, "9", "9"}, Case{0, "0", "0"}}) {
        board->SetScore(1, c.m_iScore);
        EXPECT_EQ(shown(1, &KDTeamScoreWin::IsTensShown), c.m_pcTens) << c.m_iScore;
        EXPECT_EQ(shown(1, &KDTeamScoreWin::IsOnesShown), c.m_pcOnes) << c.m_iScore;
    }
    EXPECT_EQ(shown(0, &KDTeamScoreWin::IsOnesShown), "") << "the other team keeps its pictures";
    board->SetScore(2, 5); // no third team

    auto flags = [board](int team) {
        int count = 0;
        for (int n = 0; n < KDTeamScoreWin::kFlagCount; ++n) {
            count += board->IsFlagShown(team, n) ? 1 : 0;
        }
        return count;
    };
    board->SetFlags(0, 3);
    EXPECT_EQ(flags(0), 0) << "no flags without the round mark";
    board->SetRoundMark(true);
    board->SetFlags(0, 3);
    board->SetFlags(1, 9);
    EXPECT_EQ(flags(0), 3);
    EXPECT_EQ(flags(1), 5) << "five at most";
    board->SetRoundMark(false);
    EXPECT_EQ(flags(0) + flags(1), 0);

    board->Reset();
    EXPECT_EQ(shown(1, &KDTeamScoreWin::IsTensShown), "");
    EXPECT_FALSE(board->IsRoundMarked());
    m_kMgr.Destroy(board);
}

// A score message as the game hands it: the mark comes first, so the round's flags show;
// the end's message (no mark) hides every flag.
TEST_F(KDTeamScoreWinTest, AScoreMessageShowsTheMarkBeforeTheFlags) {
    WriteLayout("KDTeamScoreWin", TeamBoardLayout().c_str());
    KDTeamScoreWin* board = KDTeamScoreWin::New(nullptr);
    ASSERT_NE(board, nullptr);
    KingdomQuestTeamScore score;
    score.m_bRoundMark = true;
    score.m_aiScores[0] = 42;
    score.m_aiScores[1] = 7;
    score.m_aiFlags[0] = 2;
    score.m_aiFlags[1] = 4;
    score.m_iRound = 3;
    static_cast<IKingdomQuestTeamScoreView*>(board)->ShowTeamScore(score);
    EXPECT_TRUE(board->IsRoundMarked());
    EXPECT_TRUE(board->IsTensShown(0, 4) && board->IsOnesShown(0, 2));
    EXPECT_TRUE(board->IsTensShown(1, 0) && board->IsOnesShown(1, 7));
    EXPECT_TRUE(board->IsFlagShown(0, 1) && !board->IsFlagShown(0, 2));
    EXPECT_TRUE(board->IsFlagShown(1, 3) && !board->IsFlagShown(1, 4));

    KingdomQuestTeamScore end;
    end.m_aiScores[0] = 5;
    end.m_pcResult = "over";
    board->ShowTeamScore(end);
    EXPECT_FALSE(board->IsRoundMarked());
    EXPECT_FALSE(board->IsFlagShown(0, 0));
    EXPECT_TRUE(board->IsOnesShown(0, 5));
    m_kMgr.Destroy(board);
}

// The round text comes from the data and formats the round: a conversion the data adds
// beyond it prints as written instead of reading an argument that is not there.
TEST_F(KDTeamScoreWinTest, TheRoundTextFromTheDataFormatsOnlyTheRound) {
    m_kData.WriteBytes("ResSystem/TextData3.zrn",
                       MakeTextTable({{KDTeamScoreWin::kRoundText, "Round %d of %s"}}).Build());
    ASSERT_TRUE(TextData3::Load("ResSystem/TextData3.zrn"));
    WriteLayout("KDTeamScoreWin", TeamBoardLayout().c_str());
    KDTeamScoreWin* board = KDTeamScoreWin::New(nullptr);
    ASSERT_NE(board, nullptr);
    board->SetRound(12);
    EXPECT_STREQ(board->GetRoundText(), "Round 9 of %s") << "at most round 9";
    m_kMgr.Destroy(board);
    TextData3::ReleaseInstance();
}

} // namespace
