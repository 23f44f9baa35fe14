#pragma once
// The development server's dice table (department 43) on the zone role: a client that
// joins (43/1) sits at its own table (43/2) and plays a round every 30 s with two other
// players who join (43/3) and bet (43/28). Each round: the countdown restarts (43/44), the
// others bet during the first seconds, betting closes (43/34), the dice fall (43/38), the
// winners are announced (43/42) and the round ends (43/43). The client's bets (43/26) and
// withdrawals (43/29) are accepted (43/27, 43/30), the hall of fame (43/22) is answered
// with two lists (43/25), the exit (43/5) lets the player go (43/6), and the dice-table
// item's reward (43/11, 43/15) is reported and paid (43/14, 43/18).
//
// The server decides the dice with its own generator (a fixed seed: the same rounds every
// run). It pays by the table's rates when it has them (SetRates: the fifteen rates of the
// data folder's payout row, as the client reads them) every bet kind the roll wins, less
// the table's fee, as the client works its winnings out from the roll; without rates only
// even, odd, big and small, at double the stake. The winners are announced with what they
// take home; a table told how to settle (SetSettle) tells it what the round gave or took
// from the player (their winnings less their stakes) just before the round ends.
// The mini house's table keeps the player's purse: the money (4/51) comes with the first
// join, a bet above what is left of it is refused, and the round's end settles it (the
// stakes taken, the winnings paid) before the board is reset.
//
// The gamble house's tables play the same round with twin messages of department 47
// (tools/devserver/DevGambleDice.h): a table is made with the dialect of its house.

#include "tools/devserver/DevLogin.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

// What a dice table's messages are: their department, the commands of the requests it
// answers and of what it sends, the result codes it answers with, and how many of the other
// players sit at the table when the player joins (the rest sit down in the first round).
// A command of kNone is one the table does not have.
struct DevDiceDialect {
    static constexpr unsigned kNone = ~0u;
    unsigned department;
    unsigned joinReq, exitReq, betReq, cancelReq;
    unsigned joinAck, exitAck, playerJoin, betAck, otherBet, cancelAck, closed, result, winners, roundEnd, timer;
    std::uint16_t joinOk, exitOk, betOk, betLate, cancelOk, closedOk, resultOk;
    // The mini house's own requests: the hall of fame with both lists, the item's reward.
    unsigned rankReq, rewardInfoReq, rewardReq;
    std::size_t others;       // the other players of the table
    std::size_t seatedAtJoin; // of those, the ones seated when the player joins
    bool keepsPurse;          // the table keeps the player's money (4/51) and stakes within it
};

class DevDice {
public:
    using Sends = std::vector<std::pair<int, DevReply>>;

    static constexpr long long kRoundMs = 30000;
    // The others' first stake, which starts the board's countdown.
    static constexpr long long kFirstBetMs = 3000;
    static constexpr long long kBetCloseMs = 20000;
    static constexpr long long kResultMs = 21000;
    static constexpr long long kWinnersMs = 27000;
    static constexpr long long kRoundEndMs = 29000;
    // The betting time the join tells (tenths): from the others' first bet to the close.
    static constexpr std::uint16_t kBettingTenths = (kBetCloseMs - kFirstBetMs) / 100;
    static constexpr std::uint16_t kFeePerMille = 50;
    static constexpr std::uint32_t kBankroll = 2000000; // 2 gold: a stake of 1 gold on even
    static constexpr std::array<std::uint16_t, 3> kOtherHandles = {6810, 6811, 6812};
    static constexpr std::array<const char*, 3> kOtherNames = {"Rolly", "Dicey", "Lucky"};
    // The seven past rounds the join tells are rounds kHistoryRound ... + 6.
    static constexpr std::uint32_t kHistoryRound = 1000;
    // The player's money when it first sits down: 1 gem 23 gold 456 silver 780 copper.
    static constexpr std::uint64_t kStartPurse = 123456780;

    static const DevDiceDialect& MiniHouseDialect();

    explicit DevDice(const DevDiceDialect& dialect = MiniHouseDialect()) : m_dialect(dialect) {}

    // The payout rates in hundredths by slot: even/odd, big/small, a double, a triple, any
    // triple, the totals 4/17, 5/16, 6/15, 7/14, 8/13 and 9-12, a pair, and a face shown by
    // one, two or three dice. All zero: none (the four simple kinds at double the stake).
    using Rates = std::array<std::uint16_t, 15>;
    void SetRates(const Rates& rates) { m_rates = rates; }
    // What the round did to the player's purse, told before the round's end (the answers
    // are sent with the round's).
    using Settle = std::function<Sends(int connection, std::int64_t change)>;
    void SetSettle(Settle settle) { m_settle = std::move(settle); }

    // A message of the table's department from the connection's character (its handle): the
    // answers, and a log line.
    Sends Handle(int connection, std::uint16_t handle, unsigned command, const std::vector<std::uint8_t>& payload,
                 long long nowMs, std::string& note);
    // The connection's character sits down (the join answer, the others standing by); a
    // second time nothing.
    Sends Join(int connection, std::uint16_t handle, long long nowMs, std::string& note);
    // What the running tables send by `nowMs`.
    Sends Tick(long long nowMs);
    // The connection is gone: its table and its purse end.
    void Forget(int connection) {
        m_tables.erase(connection);
        m_purses.erase(connection);
    }
    bool IsSeated(int connection) const { return m_tables.count(connection) != 0; }
    const DevDiceDialect& Dialect() const { return m_dialect; }
    // The money of the connection's character (kStartPurse before it first sits down).
    std::uint64_t PurseOf(int connection) const;

    // The dice of round `round` (1-6 each).
    static std::array<std::uint8_t, 3> DiceOf(std::uint32_t round);
    // Whether the bet kind wins with the dice, by the server's own rule (kinds 0-3 only).
    static bool Wins(std::uint32_t kind, const std::array<std::uint8_t, 3>& dice);
    // What a stake on the kind pays with the dice at the rates (the stake included: a rate of
    // 200 pays twice it); 0 for a kind the roll does not win. Without rates the four simple
    // kinds pay double.
    static std::uint64_t Payout(std::uint32_t kind, std::uint32_t stake, const std::array<std::uint8_t, 3>& dice,
                                const Rates& rates);
    // The payouts of several stakes, less the fee (per mille of them).
    static std::uint64_t Winnings(const std::map<std::uint32_t, std::uint32_t>& stakes,
                                  const std::array<std::uint8_t, 3>& dice, const Rates& rates);
    // The hall of fame's two lists, as rows of 24 bytes (a name of 20, a score).
    static std::vector<std::uint8_t> RankRows(bool second);
    static std::size_t RankCount(bool second);

private:
    struct Table {
        std::uint16_t handle = 0;
        long long roundStartMs = 0;
        std::uint32_t round = 0;
        int step = 0; // the next event of the round
        std::map<std::uint32_t, std::uint32_t> ownBets;
    };
    Sends RoundEvent(int connection, Table& table, int step);
    // The money message (4/51) of the connection's purse.
    std::pair<int, DevReply> MoneyOf(int connection) const;

    DevDiceDialect m_dialect;
    std::map<int, Table> m_tables;
    // The purses outlive a table: leaving and joining again keeps what the player won.
    std::map<int, std::uint64_t> m_purses;
    Rates m_rates{};
    Settle m_settle;
};

} // namespace devserver
