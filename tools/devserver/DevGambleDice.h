#pragma once
// The development server's gamble-house dice table (department 47) on the zone role: the
// round of the mini house's table (tools/devserver/DevDice.h) with the gamble house's twin
// messages. How a client reaches it:
//
//   - the client sits down (47/100 {object, seat, heading}, sent once the character has
//     walked to a seat the scenario assigned with 47/24), or
//   - a scenario line sends the join answer without a body, "after <ms> send 47/101" (or
//     "on <dept>/<cmd> send 47/101"): the table seats the player as if it had sat down.
//
// Either way it answers with the join (47/101, 9744: seven rolls of history, waiting for
// the first stake, 17 s of betting (from the others' first stake at 3 s to the close), a
// fee of 50 per mille, a limit of 2,000,000 coins, Rolly and Dicey seated), and then plays
// a round every 30 s from the join: Lucky sits down in the first (47/102), the others
// stake in the first 12 s (47/115), betting closes at 20 s (47/119, 9824), the dice fall
// at 21 s (47/123, 9840), the winners are announced at 27 s (47/127, what the table's
// rates pay them less the fee) and the round ends at 29 s (47/128); the timer restarts at
// each round's start (47/129). The player's stakes and take-backs are answered by their
// serials (47/113 -> 47/114 9776, refused with 9787 once betting has closed; 47/116 ->
// 47/117 9792), the hall of fame's lists (47/107 -> 47/110 9872, 47/111 -> 47/112 9888),
// and the leave (47/104 -> 47/105 9760). Other commands of department 47 are left to the
// scenario's lines.

#include "tools/devserver/DevDice.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

class DevGambleDice {
public:
    using Sends = DevDice::Sends;
    static constexpr unsigned kDepartment = 47;
    static constexpr unsigned kSitCommand = 100;
    static constexpr unsigned kJoinCommand = 101;

    static const DevDiceDialect& Dialect();

    // A department-47 message of the connection's character (its handle): the table's
    // answers, and a log line (empty for commands that are not the table's).
    Sends Handle(int connection, std::uint16_t handle, unsigned command, const std::vector<std::uint8_t>& payload,
                 long long nowMs, std::string& note);
    // The scenario seats the connection's character at the table.
    Sends Seat(int connection, std::uint16_t handle, long long nowMs, std::string& note) {
        return m_table.Join(connection, handle, nowMs, note);
    }
    // Whether a scenario's message is the seat at the table (the join answer without a
    // body) rather than a message to send as it is.
    static bool IsSeatLine(unsigned department, unsigned command, const std::vector<std::uint8_t>& payload) {
        return department == kDepartment && command == kJoinCommand && payload.empty();
    }
    Sends Tick(long long nowMs) { return m_table.Tick(nowMs); }
    // The gamble house's payout rates, and how a round's coins are settled (the bank's).
    void SetRates(const DevDice::Rates& rates) { m_table.SetRates(rates); }
    void SetSettle(DevDice::Settle settle) { m_table.SetSettle(std::move(settle)); }
    void Forget(int connection) { m_table.Forget(connection); }
    bool IsSeated(int connection) const { return m_table.IsSeated(connection); }

private:
    DevDice m_table{Dialect()};
};

} // namespace devserver
