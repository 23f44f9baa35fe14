// The development server's gamble-house dice table: the seat answered with the join (as
// the client reads it), a round's twin messages on time, the stakes answered by serial,
// the hall of fame one list a request, the leave, and the scenario line that seats the
// player without the walk.

#include "tests/tools/devserver/DevDiceTestSupport.h"
#include "tools/devserver/DevGambleDice.h"
#include "tools/devserver/DevScenario.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using devserver::DevDice;
using devserver::DevGambleDice;
using GambleBytes = DevDiceBytes;
using GambleSent = DevDiceSent;

constexpr std::uint16_t kGambleTestHandle = 0x0108;
const GambleBytes kSit = {0x2C, 0x01, 1, 90}; // object 300, seat 1, heading 90

std::uint32_t GambleU16At(const GambleBytes& bytes, std::size_t at) {
    return bytes.at(at) | bytes.at(at + 1) << 8;
}

} // namespace

TEST(DevGambleDiceTest, TheSeatIsAnsweredWithTheJoinAndARoundFollowsOnTime) {
    DevGambleDice dice;
    std::string note;
    EXPECT_TRUE(dice.Handle(1, kGambleTestHandle, 100, {0x2C, 0x01, 1}, 1000, note).empty()) << "cut short";
    EXPECT_FALSE(dice.IsSeated(1));
    const DevGambleDice::Sends joined = dice.Handle(1, kGambleTestHandle, 100, kSit, 1000, note);
    EXPECT_EQ(DevDiceNames(joined), (GambleSent{"47/101", "7/7", "7/7", "7/7"}));
    const GambleBytes& join = joined[0].second.payload;
    ASSERT_EQ(join.size(), 54u);
    EXPECT_EQ(GambleU16At(join, 0), 9744u);
    for (std::uint32_t past = 0; past < 7; ++past) {
        const auto dice3 = DevDice::DiceOf(DevDice::kHistoryRound + past);
        EXPECT_EQ(GambleBytes(join.begin() + 2 + 3 * past, join.begin() + 5 + 3 * past),
                  GambleBytes(dice3.begin(), dice3.end()))
            << "roll " << past << ", the newest first";
    }
    EXPECT_EQ(DevDiceU32At(join, 23), 0u) << "waiting for the first stake";
    EXPECT_EQ(GambleU16At(join, 31), DevDice::kBettingTenths);
    EXPECT_EQ(GambleU16At(join, 33), DevDice::kBettingTenths);
    EXPECT_EQ(GambleU16At(join, 37), DevDice::kFeePerMille);
    EXPECT_EQ(DevDiceU32At(join, 39), DevDice::kBankroll);
    EXPECT_EQ(join[49], 2);
    EXPECT_EQ(GambleU16At(join, 50), DevDice::kOtherHandles[0]);
    EXPECT_EQ(GambleU16At(join, 52), DevDice::kOtherHandles[1]);
    EXPECT_TRUE(dice.Handle(1, kGambleTestHandle, 100, kSit, 1500, note).empty()) << "seated once";

    struct Step {
        long long atMs;
        GambleSent sent;
    };
    const std::vector<Step> steps = {
        {1000, {"47/129"}},        {2499, {}},
        {2500, {"47/102"}},        {13000, {"47/115", "47/115", "47/115", "47/115"}},
        {21000, {"47/119"}},       {22000, {"47/123"}},
        {28000, {"47/127"}},       {30000, {"47/128"}},
        {31000, {"47/129"}},       {32500, {}}, // Lucky sits already
    };
    for (const Step& step : steps) {
        const DevGambleDice::Sends sent = dice.Tick(step.atMs);
        EXPECT_EQ(DevDiceNames(sent), step.sent) << step.atMs;
        for (const auto& [to, reply] : sent) {
            // The result codes of the gamble table.
            if (reply.command == 119) {
                EXPECT_EQ(reply.payload, (GambleBytes{0x60, 0x26})); // 9824
            } else if (reply.command == 123) {
                EXPECT_EQ(GambleU16At(reply.payload, 0), 9840u);
            } else if (reply.command == 102) {
                EXPECT_EQ(GambleU16At(reply.payload, 0), DevDice::kOtherHandles[2]);
            }
        }
    }
    // The leave lets the player go; the table stops.
    const DevGambleDice::Sends left = dice.Handle(1, kGambleTestHandle, 104, {}, 33000, note);
    ASSERT_EQ(DevDiceNames(left), (GambleSent{"47/105"}));
    EXPECT_EQ(left[0].second.payload, (GambleBytes{0x20, 0x26})); // 9760
    EXPECT_FALSE(dice.IsSeated(1));
    EXPECT_TRUE(dice.Tick(100000).empty());
}

TEST(DevGambleDiceTest, StakesByTheirSerialsAndTheHallOfFameOneListARequest) {
    DevGambleDice dice;
    std::string note;
    EXPECT_TRUE(dice.Handle(1, kGambleTestHandle, 113, DevDiceStake(0, 100, 1), 0, note).empty()) << "not seated";
    dice.Handle(1, kGambleTestHandle, 100, kSit, 0, note);
    struct Case {
        unsigned command;
        GambleBytes body;
        long long atMs;
        GambleSent names;
        GambleBytes answer;
    };
    const std::vector<Case> cases = {
        {113, DevDiceStake(0, 1000, 7), 100, {"47/114"}, {0x30, 0x26, 7, 0}},      // 9776
        {116, DevDiceStake(0, 400, 8), 200, {"47/117"}, {0x40, 0x26, 8, 0}},       // 9792
        {113, GambleBytes(9, 0), 300, {}, {}},                                    // cut short
        {113, DevDiceStake(2, 100, 9), DevDice::kBetCloseMs, {"47/114"}, {0x3B, 0x26, 9, 0}}, // 9787: closed
    };
    for (const Case& c : cases) {
        const DevGambleDice::Sends sent = dice.Handle(1, kGambleTestHandle, c.command, c.body, c.atMs, note);
        EXPECT_EQ(DevDiceNames(sent), c.names) << c.command << " at " << c.atMs;
        if (!sent.empty()) {
            EXPECT_EQ(sent[0].second.payload, c.answer) << c.command << " at " << c.atMs;
        }
    }

    struct List {
        unsigned request;
        std::string answer;
        std::uint16_t result;
        std::size_t count;
        const char* firstName;
    };
    // The lists' scores by name: the best single win (first) and the winnings summed (second).
    std::map<std::string, std::uint32_t> best;
    std::map<std::string, std::uint32_t> summed;
    for (const List& c : {List{107, "47/110", 9872, 6, "Rolly"}, List{111, "47/112", 9888, 3, "Dicey"}}) {
        const DevGambleDice::Sends sent = dice.Handle(1, kGambleTestHandle, c.request, {}, 500, note);
        ASSERT_EQ(DevDiceNames(sent), (GambleSent{c.answer}));
        const GambleBytes& body = sent[0].second.payload;
        EXPECT_EQ(GambleU16At(body, 0), c.result);
        EXPECT_EQ(body[2], c.count);
        ASSERT_EQ(body.size(), 3 + 24 * c.count);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(body.data() + 3)), c.firstName);
        for (std::size_t i = 0; i < c.count; ++i) {
            const std::uint8_t* entry = body.data() + 3 + 24 * i;
            const std::uint32_t score = GambleU16At(body, 3 + 24 * i + 20) | GambleU16At(body, 3 + 24 * i + 22) << 16;
            (c.request == 107 ? best : summed)[std::string(reinterpret_cast<const char*>(entry))] = score;
        }
    }
    // A player's winnings summed are never below their best win (the hall of fame showed
    // sums of 40 to 120 beside best wins of 7000 to 9000).
    for (const auto& [name, score] : summed) {
        EXPECT_GE(score, best[name]) << name;
    }
    // Commands that are not the table's are left to the scenario.
    EXPECT_TRUE(dice.Handle(1, kGambleTestHandle, 2, {}, 600, note).empty());
    EXPECT_TRUE(dice.Handle(1, kGambleTestHandle, 204, {1, 2, 3, 4}, 600, note).empty());
}

// The betting time the join tells runs from the others' first stake, which starts the
// board's countdown, to the close: the countdown reaches 0 as betting closes (it said one
// second more, and the board froze with "1" on it).
TEST(DevGambleDiceTest, TheCountdownTheJoinTellsEndsAtTheClose) {
    DevGambleDice dice;
    std::string note;
    const DevGambleDice::Sends joined = dice.Handle(1, kGambleTestHandle, 100, kSit, 0, note);
    ASSERT_FALSE(joined.empty());
    const std::uint16_t tenths = GambleU16At(joined[0].second.payload, 31);
    long long firstStakeMs = -1;
    long long closeMs = -1;
    for (long long ms = 0; ms <= DevDice::kRoundMs && closeMs < 0; ms += 100) {
        for (const auto& [to, reply] : dice.Tick(ms)) {
            if (reply.command == 115 && firstStakeMs < 0) {
                firstStakeMs = ms;
            } else if (reply.command == 119) {
                closeMs = ms;
            }
        }
    }
    ASSERT_GE(firstStakeMs, 0);
    ASSERT_GT(closeMs, firstStakeMs);
    EXPECT_EQ((closeMs - firstStakeMs) / 100, tenths);
}

// A round the player staked on is settled before its end: what the stakes won less the fee,
// less the stakes, goes to the settling (the bank), whose answers go out just before the
// round's end; a round without the player's stakes settles nothing.
TEST(DevGambleDiceTest, ARoundWithStakesIsSettledBeforeItEnds) {
    DevGambleDice dice;
    const DevDice::Rates rates = {200, 200, 1100, 18100, 3100, 6100, 3100, 1800, 1300, 900, 700, 600, 200, 300, 400};
    dice.SetRates(rates);
    std::vector<std::int64_t> changes;
    dice.SetSettle([&changes](int connection, std::int64_t change) {
        changes.push_back(change);
        return DevGambleDice::Sends{{connection, devserver::DevReply{47, 4, {}}}};
    });
    std::string note;
    dice.Handle(1, kGambleTestHandle, 100, kSit, 0, note);
    // The first round's roll, and stakes on even, odd and a face on it.
    const auto roll = DevDice::DiceOf(0);
    dice.Tick(0);
    for (const auto& [kind, serial] : {std::pair<std::uint32_t, std::uint16_t>{0, 1}, {1, 2}, {46u + roll[0] - 1, 3}}) {
        ASSERT_EQ(DevDiceNames(dice.Handle(1, kGambleTestHandle, 113, DevDiceStake(kind, 100, serial), 4000, note)),
                  (GambleSent{"47/114"}));
    }
    dice.Tick(DevDice::kRoundEndMs - 1);
    const std::map<std::uint32_t, std::uint32_t> stakes = {{0, 100}, {1, 100}, {46u + roll[0] - 1, 100}};
    EXPECT_EQ(DevDiceNames(dice.Tick(DevDice::kRoundEndMs)), (GambleSent{"47/4", "47/128"}));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], static_cast<std::int64_t>(DevDice::Winnings(stakes, roll, rates)) - 300);
    EXPECT_GT(DevDice::Winnings(stakes, roll, rates), 0u) << "one of even and odd wins unless a triple, the face does";
    // The next round: no stakes, no settling.
    dice.Tick(DevDice::kRoundMs + DevDice::kRoundEndMs - 1);
    EXPECT_EQ(DevDiceNames(dice.Tick(DevDice::kRoundMs + DevDice::kRoundEndMs)), (GambleSent{"47/128"}));
    EXPECT_EQ(changes.size(), 1u);
}

TEST(DevGambleDiceTest, AScenarioLineSeatsThePlayer) {
    devserver::DevScenario scenario;
    std::string error;
    ASSERT_TRUE(scenario.Load("after 3000 send 47/101\nafter 4000 send 47/101 1026\n", error)) << error;
    scenario.Start(1, 0);
    const auto fired = scenario.Tick(5000);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_TRUE(DevGambleDice::IsSeatLine(fired[0].second.reply.department, fired[0].second.reply.command,
                                          fired[0].second.reply.payload));
    EXPECT_FALSE(DevGambleDice::IsSeatLine(fired[1].second.reply.department, fired[1].second.reply.command,
                                           fired[1].second.reply.payload))
        << "a join with a body is sent as it is";
    DevGambleDice dice;
    std::string note;
    EXPECT_EQ(DevDiceNames(dice.Seat(1, kGambleTestHandle, 3000, note)), (GambleSent{"47/101", "7/7", "7/7", "7/7"}));
    EXPECT_TRUE(dice.IsSeated(1));
    EXPECT_EQ(DevDiceNames(dice.Tick(3000)), (GambleSent{"47/129"})) << "the round runs from the seat";
}
