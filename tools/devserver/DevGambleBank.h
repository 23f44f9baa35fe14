#pragma once
// The development server's gamble-house purse on the zone role: each connection's coins and
// gamble-house coins as the zone last told them to the client (4/222, 47/4 and 47/5, from the
// zone login or a scenario line alike), and what changes them, each change told as the new
// balance (47/4 coins, 47/5 gamble-house coins):
//
//   - the coin exchange's coin tab (47/15, a 64-bit amount): that many gamble-house coins
//     become coins, answered by 47/16 10253, or 10252 when the balance is short;
//   - its money tab (47/19): that many coins are sold for money, answered by 47/20 10260
//     (another code when the coins are short); the money itself is not kept here;
//   - the slot machine: a spin (47/204) takes its bets at the unit the machine's start
//     (47/201) named, an outcome (47/209) pays its win;
//   - the gamble-house dice table's rounds, settled by the table (Settle).
//
// An amount of 0 or below, or a connection whose balances were never told, is refused.

#include "tools/devserver/DevLogin.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

class DevGambleBank {
public:
    using Sends = std::vector<std::pair<int, DevReply>>;
    static constexpr unsigned kDepartment = 47;
    static constexpr std::uint16_t kCoinTabOk = 10253;
    static constexpr std::uint16_t kCoinTabShort = 10252;
    static constexpr std::uint16_t kMoneyTabOk = 10260;
    static constexpr std::uint16_t kMoneyTabShort = 10261;

    // A message the zone sends the connection: the balances it tells, the slot machine's
    // unit and its wins. The answers to send after it (a win's new balance).
    Sends Saw(int connection, unsigned department, unsigned command, const std::vector<std::uint8_t>& payload);
    // A department-47 request of the connection: the exchanges and the spins (a log line
    // for the ones it takes).
    Sends Handle(int connection, unsigned command, const std::vector<std::uint8_t>& payload, std::string& note);
    // The coins a dice round gave (above 0) or took (below) from the connection.
    Sends Settle(int connection, std::int64_t change);
    void Forget(int connection) { m_purses.erase(connection); }

    bool Knows(int connection) const { return m_purses.count(connection) != 0; }
    std::uint64_t CoinsOf(int connection) const;
    std::uint64_t GambleCoinsOf(int connection) const;

private:
    struct Purse {
        std::uint64_t coins = 0;
        std::uint64_t gambleCoins = 0;
        std::uint16_t slotUnit = 10;
    };
    static DevReply Balance(unsigned command, std::uint64_t value);

    std::map<int, Purse> m_purses;
};

} // namespace devserver
