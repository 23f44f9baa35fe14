#include "tools/devserver/DevGambleDice.h"

namespace devserver {

namespace {

constexpr DevDiceDialect kGambleDice = {
    DevGambleDice::kDepartment,
    DevGambleDice::kSitCommand, 104, 113, 116, // sit, leave, stake, take back
    DevGambleDice::kJoinCommand, 105, 102, 114, 115, 117, 119, 123, 127, 128, 129,
    9744, 9760, 9776, 9787, 9792, 9824, 9840,
    DevDiceDialect::kNone, DevDiceDialect::kNone, DevDiceDialect::kNone, // no mini-house requests
    3, 2, // Rolly and Dicey seated, Lucky comes
    false, // the coins are the house's balances (the scenario's), not the table's
};
constexpr std::size_t kGambleSitSize = 4; // object, seat, heading
constexpr unsigned kGambleRankFirst = 107;
constexpr unsigned kGambleRankSecond = 111;
constexpr unsigned kGambleRankFirstList = 110;
constexpr unsigned kGambleRankSecondList = 112;
constexpr std::uint16_t kGambleRankFirstOk = 9872;
constexpr std::uint16_t kGambleRankSecondOk = 9888;

} // namespace

const DevDiceDialect& DevGambleDice::Dialect() {
    return kGambleDice;
}

DevGambleDice::Sends DevGambleDice::Handle(int connection, std::uint16_t handle, unsigned command,
                                           const std::vector<std::uint8_t>& payload, long long nowMs,
                                           std::string& note) {
    if (command == kSitCommand && payload.size() < kGambleSitSize) {
        note = "gamble sit cut short";
        return {};
    }
    if (command == kGambleRankFirst || command == kGambleRankSecond) {
        // One list a request: its result code, its count and its rows.
        const bool second = command == kGambleRankSecond;
        const std::uint16_t result = second ? kGambleRankSecondOk : kGambleRankFirstOk;
        std::vector<std::uint8_t> body = {static_cast<std::uint8_t>(result), static_cast<std::uint8_t>(result >> 8),
                                          static_cast<std::uint8_t>(DevDice::RankCount(second))};
        const std::vector<std::uint8_t> rows = DevDice::RankRows(second);
        body.insert(body.end(), rows.begin(), rows.end());
        note = second ? "gamble hall of fame 2" : "gamble hall of fame 1";
        return {{connection, DevReply{kDepartment, second ? kGambleRankSecondList : kGambleRankFirstList, body}}};
    }
    return m_table.Handle(connection, handle, command, payload, nowMs, note);
}

} // namespace devserver
