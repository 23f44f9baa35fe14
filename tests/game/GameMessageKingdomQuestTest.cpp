// What the kingdom-quest messages (22) tell the quest, participant, score, ranking and vote
// windows through their views, and that the game goes on when a window speaks none.

#include "game/GameFrameWork.h"

#include "data/AccountCharData.h"
#include "data/ByteFields.h"
#include "tests/game/ItemTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = SightBytes;
using Calls = std::vector<std::string>;

// A 23-byte participant record: level, class, name, team.
Bytes Member(std::uint8_t ucLevel, const std::string& kName, std::uint8_t ucTeam) {
    // The class byte is always 3, and the expected AddMember calls don't show it: they carry
    // level, team and name, so Member(30, "Ann", 2) comes out as "AddMember 30 2 [Ann]". Team 2
    // stands for no team.
    return ItemJoin({{ucLevel, 3}, GameTestName20(kName), {ucTeam}});
}

// Rebuilds the game's windows so that the two participant lists record their view calls as well,
// and logs each call with all its values and text. Tests send a message, then compare the log from
// TakeWinCalls with the exact lines expected.
class GameMessageKingdomQuestTest : public GameItemTest {
protected:
    void SetUp() override {
        GameItemTest::SetUp();
        // The expected lines are built from these templates, so a changed wording here has to be
        // changed in the cases too: "left %d" gives "left 2" and "agreed on %s" gives "agreed on
        // Bad".
        WriteTexts({{0x3A3E0379, "blue team"},
                    {0x39939695, "agreed on %s"},
                    {0x8D98D7DB, "refused %s"},
                    {0x91B0E8D5, "no answer"},
                    {0xF821DC11, "final"},
                    {0xAFDAD647, "left %d"}});
        // Copied before the next line replaces it, so that TearDown can put it back; the account
        // data is a singleton and would otherwise keep "Me" after the test. The name matters to
        // command 56, whose body holds no name and yet has to move "Me".
        m_kOldName = std::string(AccountCharData::Instance().GetCharName());
        AccountCharData::Instance().SetCharName("Me");
        // The participant lists are the quest window's children.
        m_kGame.DestroyWindows();
        // Has to be set between DestroyWindows and CreateWindows, since the children are requested
        // while the windows are built. Only the two participant lists get a recorder; any other
        // child is answered with null.
        GetGameServices().m_kWindowChild = [this](GameWinChild eChild, RkWin*) -> RkWin* {
            const char* pcName = eChild == GameWinChild::KingdomQuestPlayerList ? "KingdomQuestPlayerList"
                                 : eChild == GameWinChild::KingdomQuestTeamList ? "KingdomQuestTeamList"
                                                                                  : nullptr;
            RkWin* pkChild =
                pcName ? RecordingGameWin::New(pcName, [this](const RecordedViewCall& kCall) { return OnViewCall(kCall); })
                       : nullptr;
            if (pkChild) {
                // The fixture keeps its own list because it destroys these children itself in
                // TearDown.
                m_kChildren.push_back(pkChild);
            }
            return pkChild;
        };
        ASSERT_TRUE(m_kGame.CreateWindows());
        // Without the team list the member cases would have nothing to record, so a failure here
        // stops the test before its body runs.
        ASSERT_NE(m_kGame.GetWin(GameWinSlot::KingdomQuestTeamList), nullptr);
        // Drops whatever the windows were told while being created, so a test's first comparison
        // sees only its own message.
        TakeWinCalls();
    }
    void TearDown() override {
        // The parent windows go first, then the children they were given. The list also covers a
        // test that has already rebuilt the windows without children: those from SetUp are still
        // destroyed here.
        m_kGame.DestroyWindows();
        for (RkWin* pkChild : m_kChildren) {
            m_kMgr.Destroy(pkChild);
        }
        AccountCharData::Instance().SetCharName(m_kOldName);
        GameItemTest::TearDown();
    }
    // Each call as "<window> <call> <every value> [text]"; the vote window answers with
    // m_iAnswer and the name "Bad".
    std::int64_t OnViewCall(const RecordedViewCall& kCall) override {
        const std::string_view kWindow = kCall.m_pkWin->GetName();
        // Chat and system lines are kept out of the log, so a message that also prints a line
        // doesn't disturb the expected calls. Printed lines are checked through LastMessage
        // instead.
        if (kWindow == "ChatDisplayWin2" || kWindow == "SysMsgDisplayWin") {
            return 0;
        }
        std::string kEntry = std::string(kWindow) + " " + kCall.m_kCall;
        for (const std::int64_t iValue : kCall.m_aiValues) {
            kEntry += " " + std::to_string(iValue);
        }
        // Brackets appear only when there is text, so "SetScores 5 7" ends after its values while
        // "AddMember 31 0 [Me]" does not.
        if (!kCall.m_kText.empty()) {
            kEntry += " [" + kCall.m_kText + "]";
        }
        m_kWinCalls.push_back(kEntry);
        // Only calls that ask for a text back bring a place to store it; for the others the
        // pointer is null.
        if (kCall.m_pkAnswerText) {
            *kCall.m_pkAnswerText = "Bad";
        }
        return kCall.m_kCall == "GetVoteAnswer" ? m_iAnswer : 0;
    }
    bool IsOpen(GameWinSlot eSlot) const { return m_kMgr.IsOpen(m_kGame.GetWin(eSlot)); }

    std::vector<RkWin*> m_kChildren;
    std::string m_kOldName;
    std::int64_t m_iAnswer = 0;
};

TEST_F(GameMessageKingdomQuestTest, EachMessageTellsItsWindow) {
    struct Case {
        const char* m_pcWhat;
        std::uint32_t m_uiCommand;
        Bytes m_kBody;
        Calls m_kCalls;
        // Count means that no window is expected to open; the loop then skips both the closing and
        // the open check.
        GameWinSlot m_eOpened;
    };
    // An entry is 38 bytes: a 20-byte name, two bytes that don't show in the row, and four 32-bit
    // values. The second value is shown negated, so 6 becomes -6, and the row text starts with the
    // position counted from 1.
    const Bytes kRankEntry = ItemJoin({GameTestName20("Ann"), {0, 0}, ItemU32(5), ItemU32(6), ItemU32(7), ItemU32(8)});
    const Bytes kOwnRankEntry = ItemJoin({GameTestName20("Me"), {0, 0}, ItemU32(1), ItemU32(2), ItemU32(3), ItemU32(4)});
    // Some values change on the way to the window. Lives 3 is told as 2. In the team score body
    // {1, 12, 7, 120, 2, 30} the round 12 is cut to 9, the flags 7 to 5 and the score 120 to 99,
    // while 30 and 2 pass unchanged; the call lists scores, then flags, then round. At the end the
    // flags are 0 and the round is -1.
    const Case kCases[] = {
        {"ranking",
         20,
         ItemJoin({{2}, ItemU32(77), kRankEntry, kOwnRankEntry}),
         {"PkKqRankingWin ClearRows", "PkKqRankingWin SetRankingValue 77",
          "PkKqRankingWin AddRankingRow 0 [1\tAnn\t5\t-6\t7\t8]", "PkKqRankingWin SetTitle [\" Ann \"]",
          "PkKqRankingWin AddRankingRow 1 [2\tMe\t1\t-2\t3\t4]"},
         GameWinSlot::PkKqRankingWin},
        {"lives", 24, {3}, {"KQuestTimeWin SetLives 2"}, GameWinSlot::Count},
        {"count", 34, ItemJoin({ItemU16(3), ItemU16(5)}), {"KQuestTimeWin SetRemaining 2 1 [2:left 2]"},
         GameWinSlot::Count},
        {"server clock", 28, ItemU32(1000), {"mhRepairObjWin SetServerTime 1000"}, GameWinSlot::Count},
        {"scores", 54, ItemJoin({ItemU32(5), ItemU32(7)}), {"KQScoreWin SetScores 5 7"}, GameWinSlot::KQScoreWin},
        // Scores above 99 and flags above 5 are cut; the round above 9 too.
        {"team score", 60, {1, 12, 7, 120, 2, 30}, {"KDTeamScoreWin SetTeamScore 1 99 30 5 2 9"},
         GameWinSlot::KDTeamScoreWin},
        // The end shows no flags and keeps the round.
        {"team score end", 61, {3, 4, 1, 2}, {"KDTeamScoreWin SetTeamScore 0 4 2 0 0 -1 [3:final]"},
         GameWinSlot::KDTeamScoreWin},
        // The first record without a team sends every record to the participant list.
        {"members without teams",
         50,
         ItemJoin({ItemU16(12568), {2}, Member(30, "Ann", 2), Member(31, "Me", 0)}),
         {"KingdomQuestPlayerList MarkFilled", "KingdomQuestTeamList MarkFilled", "KingdomQuestWin MarkFilled",
          "KingdomQuestPlayerList ClearRows", "KingdomQuestTeamList ClearRows",
          "KingdomQuestPlayerList AddMember 30 2 [Ann]", "KingdomQuestPlayerList AddMember 31 0 [Me]",
          "KingdomQuestPlayerList Refresh"},
         GameWinSlot::Count},
        {"members in teams",
         50,
         ItemJoin({ItemU16(12568), {1}, Member(30, "Ann", 1)}),
         {"KingdomQuestPlayerList MarkFilled", "KingdomQuestTeamList MarkFilled", "KingdomQuestWin MarkFilled",
          "KingdomQuestPlayerList ClearRows", "KingdomQuestTeamList ClearRows",
          "KingdomQuestTeamList AddMember 30 1 [Ann]", "KingdomQuestTeamList Refresh"},
         GameWinSlot::Count},
        {"members cleared", 50, ItemJoin({ItemU16(12569), {0}}), {"KingdomQuestPlayerList ClearRows"},
         GameWinSlot::Count},
        {"own team chosen", 56, ItemJoin({ItemU16(12784), {1}}),
         {"KingdomQuestTeamList MoveMember 1 [Me]", "KingdomQuestTeamList Refresh", "KingdomQuestTeamList MarkTeam 1"},
         GameWinSlot::Count},
        {"no team chosen", 56, ItemJoin({ItemU16(12784), {2}}),
         {"KingdomQuestTeamList MoveMember 2 [Me]", "KingdomQuestTeamList Refresh"}, GameWinSlot::Count},
        {"a member's team", 57, ItemJoin({GameTestName20("Ann"), {0}}),
         {"KingdomQuestTeamList MoveMember 0 [Ann]", "KingdomQuestTeamList Refresh"}, GameWinSlot::Count},
        {"vote notice", 41, ItemJoin({GameTestName20("Ann"), GameTestName20("Bad"), {3}, Bytes(36, 0), {4, 'l', 'a', 'z', 'y'}}),
         {"VoteWin SetVote 3 36 [Ann/Bad/lazy]", "VoteWin SetVoteMode 0"}, GameWinSlot::VoteWin},
        {"vote request opened", 53, ItemU16(12576), {"VoteWin SetVoteMode 1"}, GameWinSlot::VoteWin},
        {"vote ended", 46, GameTestName20("Ann"), {"VoteWin Close"}, GameWinSlot::Count},
        {"quest details", 4, ItemJoin({ItemU32(9), {0}, ItemU16(0)}), {"KingdomQuestWin Refresh"}, GameWinSlot::Count},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        if (kCase.m_eOpened != GameWinSlot::Count) {
            // Closed beforehand, so that finding it open afterwards proves that this message
            // opened it and not an earlier case. This comes before TakeWinCalls, which discards
            // anything the closing may have logged.
            m_kMgr.Close(m_kGame.GetWin(kCase.m_eOpened));
        }
        TakeWinCalls();
        // The result has to equal the body's size, for example 8 for the two 32-bit scores.
        EXPECT_EQ(Send(22, kCase.m_uiCommand, kCase.m_kBody), static_cast<std::int32_t>(kCase.m_kBody.size()));
        // The whole list is compared in order, so an extra, missing or swapped call fails the
        // case.
        EXPECT_EQ(TakeWinCalls(), kCase.m_kCalls);
        if (kCase.m_eOpened != GameWinSlot::Count) {
            EXPECT_TRUE(IsOpen(kCase.m_eOpened));
        }
    }
}

// The message carries only a code; both the answer and the name come from the vote window, here
// OnViewCall with m_iAnswer and "Bad". Answer 1 gives the agreed line, 2 the refused line and 0
// the no-answer line.
TEST_F(GameMessageKingdomQuestTest, TheVoteAnswerLineNamesTheVoteWindowsTarget) {
    for (const auto& [iAnswer, pcLine] : {std::pair<std::int64_t, const char*>{1, "2:agreed on Bad"},
                                          {2, "2:refused Bad"}, {0, "2:no answer"}}) {
        SCOPED_TRACE(iAnswer);
        // Set before sending, because the window is asked while the message is being handled.
        m_iAnswer = iAnswer;
        Send(22, 43, ItemU16(12560));
        EXPECT_EQ(LastMessage(), pcLine);
    }
}

TEST_F(GameMessageKingdomQuestTest, WindowsWithoutAViewTakeNothingAndTheMessagesGoOn) {
    // Every window of the set a plain window (a class not built yet speaks no view).
    m_kGame.DestroyWindows();
    // Replaces the recording windows with plain ones, so no view call can reach OnViewCall. Like
    // the child hook, it must be in place before CreateWindows.
    GetGameServices().m_kMakeWindow = [](const GameWinRequest& kRequest) -> RkWin* {
        return RkWin::New(0, 0, 100, 40, nullptr, GameWinClassName(kRequest.m_eClass), 0);
    };
    GetGameServices().m_kWindowChild = nullptr;
    ASSERT_TRUE(m_kGame.CreateWindows());
    // Mostly the bodies of the first test, with a zeroed ranking entry and a vote reason of length
    // 0. Command 43 stays last because the final check reads the last printed line, which has to
    // be its own.
    const std::pair<std::uint32_t, Bytes> kMessages[] = {
        {20, ItemJoin({{1}, ItemU32(77), GameTestName20("Ann"), Bytes(18, 0)})},
        {24, {3}},
        {28, ItemU32(1000)},
        {34, ItemJoin({ItemU16(3), ItemU16(5)})},
        {54, ItemJoin({ItemU32(5), ItemU32(7)})},
        {60, {1, 12, 7, 120, 2, 30}},
        {41, ItemJoin({GameTestName20("Ann"), GameTestName20("Bad"), {3}, Bytes(36, 0), {0}})},
        {53, ItemU16(12576)},
        {46, GameTestName20("Ann")},
        {57, ItemJoin({GameTestName20("Ann"), {0}})},
        {43, ItemU16(12560)},
    };
    for (const auto& [uiCommand, kBody] : kMessages) {
        SCOPED_TRACE(uiCommand);
        // Even with no view to talk to, the handler has to return the full body size as before.
        EXPECT_EQ(Send(22, uiCommand, kBody), static_cast<std::int32_t>(kBody.size()));
    }
    EXPECT_TRUE(TakeWinCalls().empty());
    // The vote answer line goes out without the window's answer or name.
    EXPECT_EQ(LastMessage(), "2:no answer");
}

} // namespace
