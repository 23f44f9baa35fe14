// The dice table's task: the messages it takes before the message table, the requests it
// sends (golden bytes), the bets it asks for, the players' bets it keeps, and what it tells
// the board as a round goes by.

#include "game/MHDiceGameTask.h"

#include "tests/game/DiceTaskTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Messages = DiceMessages;

} // namespace

TEST_F(MHDiceGameTaskTest, TakesItsDepartmentsBeforeTheMessageTable) {
    std::vector<std::string> gamble;
    m_spDice->SetGambleHandler([&](std::int32_t d, std::int32_t c, std::int32_t l, const std::uint8_t*) {
        gamble.push_back(std::to_string(d) + "/" + std::to_string(c) + " " + std::to_string(l));
    });
    struct Case {
        std::int32_t department, command;
        bool taken;
    };
    const std::vector<Case> cases = {
        {43, 2, true},  {43, 7, true},  {43, 8, true},   {43, 9, true},   {43, 10, true},  {43, 25, true},
        {43, 44, true}, {43, 1, false}, {43, 11, false}, {43, 26, false}, {43, 45, false}, {47, 3, true},
        {47, 221, true}, {47, 1, false}, {47, 104, false}, {4, 222, true}, {4, 221, false}, {44, 2, false},
    };
    const std::uint8_t none[1] = {0};
    for (const Case& c : cases) {
        EXPECT_EQ(m_spDice->OnPacket(c.department, c.command, 0, none), c.taken) << c.department << "/" << c.command;
    }
    EXPECT_EQ(gamble, (std::vector<std::string>{"47/3 0", "47/221 0", "4/222 0"}));
    // Bodies too short for what they say change nothing and still count as taken.
    for (std::int32_t command : {2, 3, 4, 6, 7, 14, 25, 27, 28, 30, 31, 33, 34, 38, 39, 42, 43, 44}) {
        EXPECT_TRUE(m_spDice->OnPacket(43, command, 1, none)) << command;
        EXPECT_TRUE(m_spDice->OnPacket(43, command, 0, nullptr)) << command;
    }
    EXPECT_FALSE(m_spDice->IsInGame());
}

TEST_F(MHDiceGameTaskTest, RequestsGoOutAsTheServerReadsThem) {
    ASSERT_TRUE(m_spDice->RequestJoin());
    m_spDice->RequestExit();
    m_spDice->RequestRewardMoneyInfo(0x1234);
    m_spDice->SendRewardMoney(0x0102);
    m_spDice->RequestRank();
    m_spDice->SendBet(5, 300);
    m_spDice->SendBetCancel(5, 100);
    EXPECT_EQ(TakeSent(), (Messages{GameTestMessage(43, 1), GameTestMessage(43, 5), GameTestMessage(43, 11, {0x34, 0x12}),
                                    GameTestMessage(43, 15, {0x02, 0x01}), GameTestMessage(43, 22),
                                    GameTestMessage(43, 26, DiceBetBody(5, 300, 0)),
                                    GameTestMessage(43, 29, DiceBetBody(5, 100, 1))}));
    EXPECT_EQ(m_spDice->GetPending().size(), 2u);
}

TEST(MHDiceGameTaskNumbers, RequestNumbersSkipThoseStillUnanswered) {
    using Pending = std::map<std::uint16_t, MHDiceGameTask::PendingBet>;
    struct Case {
        std::uint16_t counter;
        Pending pending;
        std::uint16_t number, counterAfter;
    };
    const std::vector<Case> cases = {
        {0, {}, 0, 1},
        {5, {{1, {}}}, 5, 6},
        {0xFFFF, {}, 0xFFFF, 0},                                 // the counter wraps
        {0xFFFF, {{0xFFFF, {}}, {0, {}}, {1, {}}}, 2, 3},        // round the wrap past three pending
        {7, {{7, {}}, {9, {}}}, 8, 9},
    };
    for (const Case& c : cases) {
        std::uint16_t counter = c.counter;
        EXPECT_EQ(MHDiceGameTask::NextRequestNumber(counter, c.pending), c.number) << c.counter;
        EXPECT_EQ(counter, c.counterAfter) << c.counter;
    }
}

TEST_F(MHDiceGameTaskTest, ChipStepsStopAtTheLimitAndTheMoney) {
    // Bankroll 250: a dividend of 200 allows 125 on a position, so a bankroll of 500 gives
    // the limit of 250.
    Join(1, 500);
    ASSERT_EQ(m_spDice->GetPositionLimit(0), 250u);
    std::vector<std::uint32_t> asked;
    for (int click = 0; click < 4; ++click) {
        TakeSent();
        m_spDice->PlaceBet(0);
        const Messages sent = TakeSent();
        if (sent.empty()) {
            break;
        }
        ASSERT_EQ(sent.size(), 1u);
        const GameTestBytes& bet = sent[0];
        asked.push_back(static_cast<std::uint32_t>(bet[6] | bet[7] << 8));
        const GameTestBytes accepted = DiceJoin({DiceU16(7344), DiceU16(static_cast<std::uint16_t>(bet[10] | bet[11] << 8))});
        Dice(27, accepted);
    }
    EXPECT_EQ(asked, (std::vector<std::uint32_t>{100, 100, 50}));
    EXPECT_EQ(m_spDice->GetOwnBet(0), 250u);
    EXPECT_EQ(m_spDice->GetPhase(), MHDiceGameTask::kBetting);

    // Withdrawals: capped to the own bet, or to the chip's step.
    struct Case {
        std::int32_t chip;
        std::uint32_t own;
        std::uint64_t money;
        std::uint64_t betAsked, cancelAsked;
    };
    const std::vector<Case> cases = {
        {1, 0, 150, 150, 0},         // 150 copper: the chip of 1000 asks 150
        {2, 3500, 1000000, 10000, 3500},
        {0, 3500, 1000000, 100, 100},
        {5, 3500, 1000000, 246500, 3500}, // the last chip: up to the limit
    };
    for (const Case& c : cases) {
        Join(1, 500000);
        AccountCharData::Instance().SetMoney(c.money);
        m_spDice->SetChipIndex(c.chip);
        if (c.own != 0) {
            m_spDice->SendBet(3, c.own);
            Dice(27, DiceJoin({DiceU16(7344), DiceU16(static_cast<std::uint16_t>(m_spDice->GetPending().begin()->first))}));
        }
        TakeSent();
        m_spDice->PlaceBet(3);
        m_spDice->CancelBet(3);
        Messages sent = TakeSent();
        ASSERT_EQ(sent.size(), c.cancelAsked ? 2u : 1u) << c.chip;
        EXPECT_EQ(sent[0][6] | sent[0][7] << 8 | sent[0][8] << 16, static_cast<int>(c.betAsked)) << c.chip;
        if (c.cancelAsked) {
            EXPECT_EQ(sent[1][0] | sent[1][1] << 8, 43 << 10 | 29);
            EXPECT_EQ(sent[1][6] | sent[1][7] << 8, static_cast<int>(c.cancelAsked)) << c.chip;
        }
    }
    // Ctrl held takes back the whole bet.
    RkWin::ms_bCtrlDown = true;
    m_spDice->SetChipIndex(0);
    m_spDice->CancelBet(3);
    const Messages sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][6] | sent[0][7] << 8, 3500);
}

TEST_F(MHDiceGameTaskTest, PopularityLevelsAndWinningsAfterTheFee) {
    struct Level {
        std::size_t count, players;
        std::int32_t level;
    };
    for (const Level& c : std::vector<Level>{{1, 10, 0}, {2, 10, 1}, {2, 5, 2}, {3, 5, 3}, {4, 5, 4}, {5, 5, 4}, {1, 0, 4}}) {
        EXPECT_EQ(MHDiceGameTask::LevelOf(c.count, c.players), c.level) << c.count << "/" << c.players;
    }
    // 1-1-2 wins even: a stake of 500 at 200 pays 1000, less 50 per mille.
    std::array<std::uint32_t, MHDiceGameTask::kPositionCount> bets{};
    bets[0] = 500;
    bets[1] = 700; // odd loses
    const std::uint8_t roll[3] = {1, 1, 2};
    std::uint32_t index = 0;
    ASSERT_TRUE(DiceOutcomeTable::IndexOf(roll, index));
    EXPECT_EQ(MHDiceGameTask::ComputeWinnings(m_spDice->GetOutcomes(), m_spDice->GetRates(), index, bets, 50), 950u);
    // 64-bit: winnings of eight thousand million and their fee do not wrap.
    bets[0] = 4000000000u;
    EXPECT_EQ(MHDiceGameTask::ComputeWinnings(m_spDice->GetOutcomes(), m_spDice->GetRates(), index, bets, 50),
              7600000000ull);
    // A bankroll of 50 million: the limit in 64 bits.
    Join(1, 50000000);
    EXPECT_EQ(m_spDice->GetPositionLimit(0), 25000000u);
    EXPECT_EQ(m_spDice->GetPositionLimit(31), 10000000u);
    EXPECT_EQ(m_spDice->GetPositionLimit(52), 0u);

    // Two of five players on a position: level 2 on the board.
    Join(0, 500000, 0, {kDiceOtherA, kDiceOtherB, 22, 23});
    EXPECT_EQ(m_spDice->GetPopularityDenominator(), 5);
    TakeBoard();
    Dice(28, DiceJoin({DiceU16(kDiceOtherA), DiceU32(9), DiceU32(100)}));
    Dice(28, DiceJoin({DiceU16(kDiceOtherB), DiceU32(9), DiceU32(100)}));
    EXPECT_EQ(TakeBoard(), (std::vector<std::string>{"MiniHouseDiceGameWin SetBetShare 9 1 1 0",
                                                     "MiniHouseDiceGameWin SetBetShare 9 1 2 0"}));
    EXPECT_EQ(m_spDice->GetPhase(), MHDiceGameTask::kBetting);
    // The own handle and unknown handles are not another player's bet.
    Dice(28, DiceJoin({DiceU16(kOwnHandle), DiceU32(9), DiceU32(100)}));
    Dice(28, DiceJoin({DiceU16(99), DiceU32(9), DiceU32(100)}));
    EXPECT_EQ(m_spDice->GetTotalBet(9), 200u);
}

TEST_F(MHDiceGameTaskTest, TheJoinAnswerSetsUpTheBoard) {
    Join(1, 1234567, 30, {kDiceOtherA}, 300, 150);
    EXPECT_EQ(m_spDice->GetGameState(), MHDiceGameTask::kStateMiniHouse);
    EXPECT_EQ(m_spDice->GetBettingTime(), 30);
    EXPECT_EQ(m_spDice->GetRemainingTime(), 15);
    EXPECT_EQ(m_spDice->GetFee(), 30);
    EXPECT_EQ(m_spDice->GetPlayers().size(), 2u);
    EXPECT_EQ(m_spDice->GetPopularityDenominator(), 2);
    EXPECT_FALSE(m_spDice->IsLateJoin());
    const std::vector<std::string> board = TakeBoard();
    // The history: emptied, then the seven records oldest first (the one at offset 20).
    ASSERT_GE(board.size(), 8u);
    EXPECT_EQ(board[0], "MiniHouseDiceGameWin AddHistory 0 0 0 1");
    EXPECT_EQ(board[1], "MiniHouseDiceGameWin AddHistory 1 2 3 0");
    EXPECT_EQ(board[7], "MiniHouseDiceGameWin AddHistory 1 2 3 0");
    EXPECT_NE(std::find(board.begin(), board.end(), "MiniHouseDiceGameWin SetTimerProgress 50"), board.end())
        << "half the betting time had passed";
    EXPECT_NE(std::find(board.begin(), board.end(), "MiniHouseDiceGameWin SetStakeText '2:stake 11:g2341:s5671:c'"),
              board.end());
    EXPECT_NE(std::find(board.begin(), board.end(), "MiniHouseDiceGameWin EnableChipsForLimit 1234567"), board.end());

    // Joining while the dice roll: the player sits out the round.
    Join(2, 1000);
    EXPECT_TRUE(m_spDice->IsLateJoin());
    // Refusals: the codes printed, or nothing.
    Dice(6, DiceU16(7313));
    EXPECT_TRUE(m_spDice->IsInGame());
    Dice(6, DiceU16(7312));
    EXPECT_FALSE(m_spDice->IsInGame());
    EXPECT_EQ(m_spDice->GetGameState(), MHDiceGameTask::kStateNone);
    EXPECT_EQ(LastMessage(), "2:left the table");
    Dice(2, DiceU16(7300));
    EXPECT_EQ(LastMessage(), "7300");
    EXPECT_FALSE(m_spDice->IsInGame());
}

TEST_F(MHDiceGameTaskTest, ABetListInThreePartsAppliesTheFirstAndTheLast) {
    Join(1, 500000, 0, {kDiceOtherA, kDiceOtherB});
    const auto part = [](std::uint8_t flags, std::uint16_t handle, std::uint32_t position, std::uint32_t amount) {
        return DiceJoin({{flags}, DiceU16(1), DiceU16(handle), DiceU32(position), DiceU32(amount)});
    };
    Dice(4, part(1, kDiceOtherA, 0, 100));
    Dice(4, part(0, kDiceOtherA, 1, 100));
    Dice(4, part(2, kDiceOtherB, 0, 50));
    Dice(4, part(2, kDiceOtherB, 2, 70)); // no list arriving: not applied
    const auto& players = m_spDice->GetPlayers();
    EXPECT_EQ(players.at(kDiceOtherA).m_auiBets[0], 100u);
    EXPECT_EQ(players.at(kDiceOtherA).m_auiBets[1], 0u);
    EXPECT_EQ(players.at(kDiceOtherB).m_auiBets[0], 50u);
    EXPECT_EQ(players.at(kDiceOtherB).m_auiBets[2], 0u);
    // One part with both flags is a whole list; a count past the body is not read.
    Dice(4, part(3, kDiceOtherA, 5, 10));
    EXPECT_EQ(players.at(kDiceOtherA).m_auiBets[5], 10u);
    GameTestBytes cut = part(3, kDiceOtherA, 6, 10);
    cut[1] = 2;
    Dice(4, cut);
    EXPECT_EQ(players.at(kDiceOtherA).m_auiBets[6], 0u);
}

TEST_F(MHDiceGameTaskTest, APlayerLeavingDuringBettingTakesItsChips) {
    Join(0, 500000, 0, {kDiceOtherA, kDiceOtherB});
    Dice(28, DiceJoin({DiceU16(kDiceOtherA), DiceU32(3), DiceU32(100)}));
    ASSERT_EQ(m_spDice->GetPhase(), MHDiceGameTask::kBetting);
    // Delayed: only marked.
    Dice(7, DiceJoin({{1}, DiceU16(kDiceOtherB)}));
    EXPECT_TRUE(m_spDice->GetPlayers().at(kDiceOtherB).m_bLeaving);
    TakeBoard();
    Dice(7, DiceJoin({{0}, DiceU16(kDiceOtherA)}));
    EXPECT_EQ(m_spDice->GetPlayers().count(kDiceOtherA), 0u);
    EXPECT_EQ(TakeBoard(), (std::vector<std::string>{"MiniHouseDiceGameWin SetBetShare 3 0 0 0"}));
    EXPECT_EQ(m_spDice->GetTotalBet(3), 0u);
    EXPECT_EQ(m_spDice->GetPhase(), MHDiceGameTask::kWaiting) << "the last bet on the table went";
    EXPECT_EQ(m_spDice->GetPopularityDenominator(), 2);
    Dice(7, DiceJoin({{0}, DiceU16(99)})); // nobody: nothing
    EXPECT_EQ(m_spDice->GetPlayers().size(), 2u);
}

TEST_F(MHDiceGameTaskTest, ARoundFromBetsToTheResultAndTheRoundEnd) {
    Join(1, 500000, 50);
    m_spDice->SendBet(0, 500); // even
    m_spDice->SendBet(47, 100); // face two
    Dice(27, DiceJoin({DiceU16(7344), DiceU16(0)}));
    Dice(27, DiceJoin({DiceU16(7344), DiceU16(1)}));
    EXPECT_EQ(m_spDice->GetOwnTotal(), 600u);
    // Betting closes; the dice 3, 5, 2 are index 97.
    Dice(34, DiceU16(7392));
    EXPECT_EQ(m_spDice->GetPhase(), MHDiceGameTask::kRolling);
    TakeBoard();
    Dice(38, DiceJoin({DiceU16(7400), {3, 5, 2}}));
    EXPECT_EQ(m_spDice->GetPhase(), MHDiceGameTask::kResult);
    EXPECT_EQ(m_spDice->GetOutcomeIndex(), 97u);
    EXPECT_EQ(TakeBoard(), (std::vector<std::string>{"MiniHouseDiceGameWin ShowDiceThrow 300 500 200"}));
    Dice(38, DiceJoin({DiceU16(7400), {3, 7, 2}}));
    EXPECT_EQ(m_spDice->GetOutcomeIndex(), 97u) << "a die outside 1-6 keeps the index";
    TakeBoard();

    // 0.3 s in: the unstaked kinds freeze and the winnings show (even 1000 + face two 200,
    // less 5 per cent); 3.5 s in: the staked kinds are marked.
    for (float t = 0.0f; t < 4.0f; t += 0.1f) {
        m_spDice->Update(100.0f + t);
    }
    EXPECT_EQ(m_spDice->GetWinnings(), 1140u);
    EXPECT_TRUE(BoardHas("MiniHouseDiceGameWin MarkBetResult 1 0 1"));
    EXPECT_FALSE(BoardHas("MiniHouseDiceGameWin MarkBetResult 0 0 1"));
    EXPECT_TRUE(BoardHas("MiniHouseDiceGameWin SetShownAmountTarget 1140"));
    EXPECT_TRUE(BoardHas("MiniHouseDiceGameWin MarkBetResult 0 1 0"));
    EXPECT_TRUE(BoardHas("MiniHouseDiceGameWin MarkBetResult 47 1 0"));
    EXPECT_TRUE(BoardHas("MiniHouseDiceGameWin UpdateResultLights 0 0 1"));

    // The round ends: bets cleared, the roll in the history, phase 0.
    TakeBoard();
    TakeSent();
    Dice(43, DiceJoin({DiceU32(0), {3, 5, 2}}));
    EXPECT_EQ(m_spDice->GetPhase(), MHDiceGameTask::kWaiting);
    EXPECT_EQ(m_spDice->GetOwnTotal(), 0u);
    EXPECT_TRUE(BoardHas("MiniHouseDiceGameWin AddHistory 3 5 2 0"));
    EXPECT_TRUE(BoardHas("MiniHouseDiceGameWin ResetBoard"));
    EXPECT_TRUE(TakeSent().empty());
}

TEST_F(MHDiceGameTaskTest, TheCountdownStaysShownToTheLastSecond) {
    // Ten seconds of betting, all of them left: the seconds count down in every frame, the
    // last five as well (while the ring's chaser speeds up, the digits must not blink away).
    Join(1, 500000, 0, {}, 100, 100);
    TakeBoard();
    std::vector<std::string> hidden;
    std::set<std::string> seconds;
    for (float t = 0.0f; t < 9.9f; t += 0.02f) {
        m_spDice->Update(100.0f + t);
        for (const std::string& call : TakeBoard()) {
            if (call.rfind("MiniHouseDiceGameWin ShowCountdown ", 0) != 0) {
                continue;
            }
            if (call.back() == '1') {
                seconds.insert(call);
            } else {
                hidden.push_back(call);
            }
        }
    }
    EXPECT_TRUE(hidden.empty()) << hidden.front();
    for (const char* c : {"MiniHouseDiceGameWin ShowCountdown 8 1", "MiniHouseDiceGameWin ShowCountdown 3 1",
                          "MiniHouseDiceGameWin ShowCountdown 1 1", "MiniHouseDiceGameWin ShowCountdown 0 1"}) {
        EXPECT_EQ(seconds.count(c), 1u) << c;
    }
}

TEST_F(MHDiceGameTaskTest, LeavingDuringTheDiceSendsTheExitAtTheRoundEnd) {
    Join(2, 500000, 0, {kDiceOtherA});
    Dice(7, DiceJoin({{1}, DiceU16(kDiceOtherA)}));
    m_spDice->RequestExit();
    EXPECT_EQ(LastMessage(), "2:after this round");
    EXPECT_TRUE(m_spDice->IsLeavingAtRoundEnd());
    EXPECT_TRUE(TakeSent().empty());
    Dice(43, DiceJoin({DiceU32(0), {1, 2, 3}}));
    EXPECT_EQ(TakeSent(), (Messages{GameTestMessage(43, 5)}));
    // The server's own exit request runs the same exit.
    Dice(5, {});
    EXPECT_EQ(TakeSent(), (Messages{GameTestMessage(43, 5)}));
}

TEST_F(MHDiceGameTaskTest, TheHallOfFameAnswerFillsBothLists) {
    GameTestBytes body = DiceJoin({DiceU16(7448), {3}});
    body.resize(484 + 5 * 24, 0);
    body[483] = 5;
    const auto entry = [&body](std::size_t at, const char* name, std::uint32_t score) {
        std::memcpy(body.data() + at, name, std::strlen(name));
        const GameTestBytes s = DiceU32(score);
        std::copy(s.begin(), s.end(), body.begin() + static_cast<long>(at + 20));
    };
    entry(3, "Ann", 900);
    entry(27, "Bob", 800);
    entry(51, "TwentyBytesLongName!", 700);
    entry(75, "NotShown", 1); // past the first count
    for (std::size_t i = 0; i < 5; ++i) {
        entry(484 + 24 * i, ("P" + std::to_string(i)).c_str(), static_cast<std::uint32_t>(50 - i));
    }
    Dice(25, body);
    EXPECT_TRUE(m_kBoard.empty()) << "not taken while the player sits at no table";
    Join(0, 1000);
    TakeBoard();
    Dice(25, body);
    EXPECT_EQ(TakeBoard(), (std::vector<std::string>{"mhDiceRankWin SetAllEntries '[Ann=900 Bob=800 "
                                                     "TwentyBytesLongName!=700 ][P0=50 P1=49 P2=48 P3=47 P4=46 ]'"}));
    EXPECT_TRUE(m_kMgr.IsOpen(m_kGame.GetWin(GameWinSlot::MHDiceRankWin)));
    // A second list cut short, or a first list over 20, is dropped.
    body.resize(484 + 4 * 24);
    Dice(25, body);
    body.resize(484 + 5 * 24);
    body[2] = 21;
    Dice(25, body);
    Dice(25, DiceJoin({DiceU16(7449), GameTestBytes(600, 0)}));
    EXPECT_TRUE(TakeBoard().empty());
}
