// The development server's gamble-house purse: the balances it learns from what the zone
// tells the client, the exchange's two tabs with their refusals, the slot machine's bets
// and wins, and a dice round's settling, each told as the new balance.

#include "tools/devserver/DevGambleBank.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using devserver::DevGambleBank;
using BankBytes = std::vector<std::uint8_t>;

BankBytes BankU64(std::uint64_t value) {
    BankBytes bytes;
    for (int i = 0; i < 8; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    return bytes;
}

std::uint64_t BankValue(const BankBytes& bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8 && i < bytes.size(); ++i) {
        value |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    }
    return value;
}

// What the bank sends, as "dept/cmd value" (a balance's value, an answer's result code).
std::vector<std::string> BankSent(const DevGambleBank::Sends& sends, int connection = 1) {
    std::vector<std::string> out;
    for (const auto& [to, reply] : sends) {
        EXPECT_EQ(to, connection);
        const std::uint64_t value =
            reply.payload.size() == 2 ? static_cast<std::uint64_t>(reply.payload[0] | reply.payload[1] << 8)
                                      : BankValue(reply.payload);
        out.push_back(std::to_string(reply.department) + "/" + std::to_string(reply.command) + " " +
                      std::to_string(value));
    }
    return out;
}

// A purse told 5000 coins and 1,234,567 gamble-house coins, as the gamble scenario does.
DevGambleBank BankOfTheScenario() {
    DevGambleBank bank;
    BankBytes both = BankU64(5000);
    const BankBytes gamble = BankU64(1234567);
    both.insert(both.end(), gamble.begin(), gamble.end());
    bank.Saw(1, 4, 222, both);
    return bank;
}

} // namespace

TEST(DevGambleBankTest, TheExchangeMovesTheBalancesTheZoneTold) {
    struct Case {
        const char* step;
        unsigned command;
        std::int64_t amount;
        std::vector<std::string> sent;
        std::uint64_t coins;
        std::uint64_t gambleCoins;
    };
    const Case cases[] = {
        {"gamble-house coins into coins", 15, 10, {"47/16 10253", "47/4 5010", "47/5 1234557"}, 5010, 1234557},
        {"coins sold", 19, 7, {"47/20 10260", "47/4 5003"}, 5003, 1234557},
        {"more coins than there are", 19, 5004, {"47/20 10261"}, 5003, 1234557},
        {"more gamble-house coins than there are", 15, 1234558, {"47/16 10252"}, 5003, 1234557},
        {"nothing", 15, 0, {"47/16 10252"}, 5003, 1234557},
        {"a negative amount", 19, -5, {"47/20 10261"}, 5003, 1234557},
        {"all the coins", 19, 5003, {"47/20 10260", "47/4 0"}, 0, 1234557},
    };
    DevGambleBank bank = BankOfTheScenario();
    for (const Case& c : cases) {
        std::string note;
        const BankBytes amount = BankU64(static_cast<std::uint64_t>(c.amount));
        EXPECT_EQ(BankSent(bank.Handle(1, c.command, amount, note)), c.sent) << c.step;
        EXPECT_EQ(bank.CoinsOf(1), c.coins) << c.step;
        EXPECT_EQ(bank.GambleCoinsOf(1), c.gambleCoins) << c.step;
    }
    // A balance told later is the one that counts; a connection never told has nothing.
    bank.Saw(1, 47, 4, BankU64(900));
    EXPECT_EQ(bank.CoinsOf(1), 900u);
    std::string note;
    EXPECT_EQ(BankSent(bank.Handle(2, 15, BankU64(1), note), 2), (std::vector<std::string>{"47/16 10252"}));
    EXPECT_TRUE(bank.Handle(1, 15, {1, 2, 3}, note).empty()) << "cut short";
}

TEST(DevGambleBankTest, TheSlotMachinesBetsAndWinsAndADiceRoundMoveTheCoins) {
    DevGambleBank bank = BankOfTheScenario();
    // The machine starts with a unit of 10 (47/201: the unit, then 10432).
    EXPECT_TRUE(bank.Saw(1, 47, 201, {10, 0, 0xC0, 0x28}).empty());
    // Ten bets: two on line 0 and 2, one on the others (three-bit counts, two a byte).
    std::string note;
    EXPECT_EQ(BankSent(bank.Handle(1, 204, {0x0A, 0x0A, 0x09, 0x09}, note)), (std::vector<std::string>{"47/4 4900"}));
    // The outcome pays 80 (47/209: 10452, two bytes, the win, lines, flags).
    EXPECT_EQ(BankSent(bank.Saw(1, 47, 209, {0xD4, 0x28, 0, 0, 80, 0, 0, 0, 1, 0})),
              (std::vector<std::string>{"47/4 4980"}));
    EXPECT_TRUE(bank.Saw(1, 47, 209, {0xD4, 0x28, 0, 0, 0, 0, 0, 0, 0, 0}).empty()) << "nothing won";
    EXPECT_TRUE(bank.Saw(1, 47, 209, {0x00, 0x00, 0, 0, 80, 0, 0, 0, 1, 0}).empty()) << "another code";
    // A unit of 100 makes a bet cost 100.
    bank.Saw(1, 47, 201, {100, 0, 0xC0, 0x28});
    EXPECT_EQ(BankSent(bank.Handle(1, 204, {0x01, 0, 0, 0}, note)), (std::vector<std::string>{"47/4 4880"}));
    // A dice round: won, lost, and more lost than there is.
    EXPECT_EQ(BankSent(bank.Settle(1, 175)), (std::vector<std::string>{"47/4 5055"}));
    EXPECT_EQ(BankSent(bank.Settle(1, -55)), (std::vector<std::string>{"47/4 5000"}));
    EXPECT_EQ(BankSent(bank.Settle(1, -6000)), (std::vector<std::string>{"47/4 0"}));
    EXPECT_TRUE(bank.Settle(2, 100).empty());
    bank.Forget(1);
    EXPECT_FALSE(bank.Knows(1));
}
