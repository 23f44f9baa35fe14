// The development server's dice table: the join answer, a round's messages on time, the
// player's bets and withdrawals, the winners by the server's rule, the hall of fame, the
// exit, and the dice scenario that furnishes the room with the table.

#include "tests/tools/devserver/DevDiceTestSupport.h"
#include "tools/devserver/DevDice.h"
#include "tools/devserver/DevScenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using devserver::DevDice;
using DiceBytes = DevDiceBytes;
using DiceSent = DevDiceSent;

constexpr std::uint16_t kDiceTestHandle = 0x0107;

} // namespace

TEST(DevDiceTest, AJoinSeatsThePlayerAndARoundFollowsOnTime) {
    DevDice dice;
    std::string note;
    const DevDice::Sends joined = dice.Handle(1, kDiceTestHandle, 1, {}, 1000, note);
    EXPECT_EQ(DevDiceNames(joined), (DiceSent{"4/51", "43/2", "7/7", "7/7"}));
    const DiceBytes& join = joined[1].second.payload;
    ASSERT_EQ(join.size(), 50u);
    EXPECT_EQ(join[0] | join[1] << 8, 7296);
    EXPECT_EQ(DevDiceU32At(join, 23), 0u) << "waiting for the first bet";
    EXPECT_EQ(join[31] | join[32] << 8, DevDice::kBettingTenths);
    EXPECT_EQ(join[37] | join[38] << 8, DevDice::kFeePerMille);
    EXPECT_EQ(DevDiceU32At(join, 39), DevDice::kBankroll);
    EXPECT_EQ(join[49], 0);
    EXPECT_TRUE(dice.Handle(1, kDiceTestHandle, 1, {}, 1500, note).empty()) << "seated once";

    struct Step {
        long long atMs;
        DiceSent sent;
    };
    const std::vector<Step> steps = {
        {1000, {"43/44"}},          {2499, {}},
        {2500, {"43/3", "43/3"}},   {13000, {"43/28", "43/28", "43/28", "43/28"}},
        {21000, {"43/34"}},         {22000, {"43/38"}},
        {28000, {"43/42"}},         {30000, {"43/43"}},
        {31000, {"43/44"}},         {32500, {}}, // the others sit already
    };
    for (const Step& step : steps) {
        EXPECT_EQ(DevDiceNames(dice.Tick(step.atMs)), step.sent) << step.atMs;
    }
    // The exit lets the player go; the table stops.
    EXPECT_EQ(DevDiceNames(dice.Handle(1, kDiceTestHandle, 5, {}, 33000, note)), (DiceSent{"43/6"}));
    EXPECT_FALSE(dice.IsSeated(1));
    EXPECT_TRUE(dice.Tick(100000).empty());
}

TEST(DevDiceTest, BetsAreTakenWhileBettingRunsAndWinnersArePaidDouble) {
    DevDice dice;
    std::string note;
    dice.Handle(1, kDiceTestHandle, 1, {}, 0, note);
    // Find a round whose dice win even (and not a triple).
    std::uint32_t round = 0;
    while (!DevDice::Wins(0, DevDice::DiceOf(round))) {
        ++round;
    }
    const long long start = static_cast<long long>(round) * DevDice::kRoundMs;
    for (std::uint32_t caughtUp = 0; caughtUp <= round; ++caughtUp) {
        dice.Tick(start); // a round's events at most per tick
    }
    DevDice::Sends sent = dice.Handle(1, kDiceTestHandle, 26, DevDiceStake(0, 1000, 9), start + 100, note);
    ASSERT_EQ(DevDiceNames(sent), (DiceSent{"43/27"}));
    EXPECT_EQ(sent[0].second.payload, (DiceBytes{0xB0, 0x1C, 9, 0})); // 7344
    sent = dice.Handle(1, kDiceTestHandle, 29, DevDiceStake(0, 400, 10), start + 200, note);
    EXPECT_EQ(sent[0].second.payload, (DiceBytes{0xC0, 0x1C, 10, 0})); // 7360
    EXPECT_TRUE(dice.Handle(1, kDiceTestHandle, 26, DiceBytes(9, 0), start + 300, note).empty()) << "cut short";
    dice.Tick(start + DevDice::kWinnersMs - 1);
    const DevDice::Sends winners = dice.Tick(start + DevDice::kWinnersMs);
    ASSERT_EQ(DevDiceNames(winners), (DiceSent{"43/42"}));
    const DiceBytes& body = winners[0].second.payload;
    bool own = false;
    for (std::size_t i = 0; i < body[0]; ++i) {
        const std::size_t at = 1 + 6 * i;
        if ((body[at] | body[at + 1] << 8) == kDiceTestHandle) {
            own = true;
            EXPECT_EQ(DevDiceU32At(body, at + 2), 1140u) << "600 left on even, paid double less the fee";
        }
    }
    EXPECT_TRUE(own);
    // After the close a bet is refused.
    sent = dice.Handle(1, kDiceTestHandle, 26, DevDiceStake(0, 100, 11), start + DevDice::kBetCloseMs, note);
    EXPECT_EQ(sent[0].second.payload, (DiceBytes{0xBA, 0x1C, 11, 0})); // 7354
}

// The purse: the money with the first join, a bet beyond what is left refused, the
// round's end settling stakes and winnings (less the fee) before the board resets, and a
// second join keeping what was won.
TEST(DevDiceTest, ThePurseComesWithTheJoinAndTheRoundsEndSettlesIt) {
    const auto money = [](const std::pair<int, devserver::DevReply>& sent) {
        EXPECT_EQ(sent.second.payload.size(), 8u);
        return DevDiceU32At(sent.second.payload, 0) | static_cast<std::uint64_t>(DevDiceU32At(sent.second.payload, 4)) << 32;
    };
    DevDice dice;
    std::string note;
    const DevDice::Sends joined = dice.Handle(1, kDiceTestHandle, 1, {}, 0, note);
    ASSERT_FALSE(joined.empty());
    EXPECT_EQ(money(joined[0]), DevDice::kStartPurse);
    std::uint32_t round = 0;
    while (!DevDice::Wins(0, DevDice::DiceOf(round))) {
        ++round;
    }
    const long long start = static_cast<long long>(round) * DevDice::kRoundMs;
    for (std::uint32_t caughtUp = 0; caughtUp <= round; ++caughtUp) {
        dice.Tick(start);
    }
    struct Bet {
        std::uint32_t kind;
        std::uint32_t amount;
        std::uint16_t result;
    };
    // 100,000,000 on even, 20,000,000 on odd, then what the purse no longer covers.
    const Bet bets[] = {{0, 100000000, 7344}, {1, 20000000, 7344}, {2, 3456781, 7354}, {2, 3456780, 7344}};
    std::uint16_t number = 1;
    for (const Bet& bet : bets) {
        const DevDice::Sends sent = dice.Handle(1, kDiceTestHandle, 26, DevDiceStake(bet.kind, bet.amount, number++),
                                                start + 100, note);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].second.payload[0] | sent[0].second.payload[1] << 8, bet.result) << bet.amount;
    }
    dice.Tick(start + DevDice::kWinnersMs);
    const DevDice::Sends end = dice.Tick(start + DevDice::kRoundEndMs);
    ASSERT_EQ(DevDiceNames(end), (DiceSent{"4/51", "43/43"}));
    // Even won 200,000,000 less 5 %; big wins when odd does not (odd lost).
    const std::uint64_t won = 200000000ull + (DevDice::Wins(2, DevDice::DiceOf(round)) ? 2ull * 3456780 : 0);
    const std::uint64_t settled = won - won * DevDice::kFeePerMille / 1000;
    EXPECT_EQ(money(end[0]), settled);
    EXPECT_EQ(dice.PurseOf(1), settled);
    // A round without stakes leaves the purse alone.
    DiceSent next;
    for (long long t = start + DevDice::kRoundMs; t <= start + DevDice::kRoundMs + DevDice::kRoundEndMs; t += 500) {
        const DiceSent names = DevDiceNames(dice.Tick(t));
        next.insert(next.end(), names.begin(), names.end());
    }
    EXPECT_EQ(std::count(next.begin(), next.end(), "4/51"), 0);
    EXPECT_EQ(std::count(next.begin(), next.end(), "43/43"), 1);
    // Leaving and sitting down again keeps the purse; a connection gone forgets it.
    const long long later = start + 2 * DevDice::kRoundMs;
    dice.Handle(1, kDiceTestHandle, 5, {}, later, note);
    const DevDice::Sends again = dice.Handle(1, kDiceTestHandle, 1, {}, later + 10, note);
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(money(again[0]), settled);
    dice.Forget(1);
    EXPECT_EQ(dice.PurseOf(1), DevDice::kStartPurse);
}

TEST(DevDiceTest, TheServersRuleAndTheHallOfFame) {
    struct Case {
        std::uint32_t kind;
        std::array<std::uint8_t, 3> dice;
        bool wins;
    };
    for (const Case& c : std::vector<Case>{{0, {1, 1, 2}, true}, {1, {1, 1, 2}, false}, {2, {4, 5, 6}, true},
                                           {3, {4, 5, 6}, false}, {0, {2, 2, 2}, false}, {3, {1, 1, 1}, false},
                                           {31, {1, 2, 3}, false}}) {
        EXPECT_EQ(DevDice::Wins(c.kind, c.dice), c.wins) << c.kind;
    }
    for (std::uint32_t round = 0; round < 50; ++round) {
        for (std::uint8_t die : DevDice::DiceOf(round)) {
            EXPECT_GE(die, 1);
            EXPECT_LE(die, 6);
        }
    }
    DevDice dice;
    std::string note;
    const DevDice::Sends rank = dice.Handle(1, kDiceTestHandle, 22, {}, 0, note);
    ASSERT_EQ(DevDiceNames(rank), (DiceSent{"43/25"}));
    const DiceBytes& body = rank[0].second.payload;
    EXPECT_EQ(body[0] | body[1] << 8, 7448);
    EXPECT_EQ(body[2], 6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(body.data() + 3)), "Rolly");
    ASSERT_EQ(body.size(), 484u + 3 * 24);
    EXPECT_EQ(body[483], 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(body.data() + 484)), "Dicey");
}

// With the table's rates every kind the roll wins is paid as the client pays it (the
// stake times the kind's rate; a double and the pairs not by a triple, a single face by
// how many dice show it), and the winners take that home less the fee.
TEST(DevDiceTest, WithRatesEveryKindTheRollWinsPaysItsRate) {
    // Even/odd, big/small, a double, a triple, any triple, the totals 4/17 ... 9-12, a
    // pair, a face on one, two or three dice.
    const DevDice::Rates rates = {200, 210, 1100, 18100, 3100, 6100, 3100, 1800, 1300, 900, 700, 600, 250, 300, 400};
    struct Case {
        std::uint32_t kind;
        std::array<std::uint8_t, 3> dice;
        std::uint64_t paid; // for a stake of 100
    };
    const Case cases[] = {
        {0, {1, 1, 2}, 200},    {1, {1, 1, 2}, 0},      {2, {4, 5, 6}, 210},   {3, {6, 6, 6}, 0},
        {4, {1, 1, 2}, 1100},   {4, {1, 1, 1}, 0},      {9, {6, 2, 6}, 1100},  {10, {1, 1, 1}, 18100},
        {11, {1, 1, 1}, 0},     {16, {3, 3, 3}, 3100},  {16, {3, 3, 4}, 0},    {17, {1, 1, 2}, 6100},
        {30, {6, 6, 5}, 6100},  {23, {1, 4, 5}, 700},   {26, {6, 6, 1}, 900},  {24, {2, 2, 2}, 0},
        {31, {1, 2, 5}, 600},   {36, {2, 3, 6}, 600},   {45, {5, 6, 1}, 600},  {45, {5, 5, 5}, 0},
        {38, {3, 3, 4}, 0},     {46, {1, 3, 4}, 250},   {47, {2, 2, 5}, 300},  {51, {6, 6, 6}, 400},
        {46, {2, 3, 4}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DevDice::Payout(c.kind, 100, c.dice, rates), c.paid)
            << "kind " << c.kind << " on " << int(c.dice[0]) << int(c.dice[1]) << int(c.dice[2]);
    }
    // Without rates the four simple kinds pay double and nothing else pays.
    EXPECT_EQ(DevDice::Payout(0, 100, {1, 1, 2}, {}), 200u);
    EXPECT_EQ(DevDice::Payout(47, 100, {2, 2, 5}, {}), 0u);
    // Even and a face on two dice: 200 + 300, less the fee of 50 per mille.
    EXPECT_EQ(DevDice::Winnings({{0, 100}, {47, 100}, {2, 100}}, {2, 2, 4}, rates), 475u);
}

TEST(DevDiceTest, TheDiceScenarioFurnishesTheRoomWithTheTable) {
    const char* folder = std::getenv("DEVSERVER_SCENARIOS");
    ASSERT_NE(folder, nullptr);
    devserver::DevScenario scenario;
    std::string error;
    ASSERT_TRUE(scenario.LoadFile(std::string(folder) + "/dice.txt", error)) << error;
    scenario.Start(1, 0);
    EXPECT_TRUE(scenario.OnMessage(35, 10, {}, 1, 0).size() >= 1);
    std::vector<std::pair<int, devserver::DevScenario::Fired>> later = scenario.Tick(300);
    bool table = false;
    for (const auto& [to, fired] : later) {
        const DiceBytes& p = fired.reply.payload;
        if (fired.reply.department == 35 && fired.reply.command == 9) {
            ASSERT_EQ(p.size(), 23u);
            EXPECT_EQ(p[0], 1);
            EXPECT_EQ(p[1], 0xFF) << "the last part";
            EXPECT_EQ(p[4] | p[5] << 8, 6800) << "the dice table";
            table = true;
        }
    }
    EXPECT_TRUE(table);
}
