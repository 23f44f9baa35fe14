/*
 * Runs a dice table for each connection: a fixed script of timed events, with dice worked out from
 * the round number and bets settled at the round's end. Join creates the table, Handle answers the
 * player's requests, and Tick moves each table through kDiceSteps while RoundEvent builds the
 * messages of each step. They share the Table: Handle fills ownBets, the Winners event reads them,
 * and the End event settles and clears them. Most commands and result codes come from m_dialect,
 * so the same logic serves another house's messages.
 */
#include "tools/devserver/DevDice.h"

#include "tools/devserver/DevSight.h"

#include <algorithm>

namespace devserver {

namespace {

// The values fill DevDiceDialect by position, so a field added or moved there must be matched
// here; two swapped neighbours of the same type would still compile. The second row runs from
// joinAck to timer, the third from joinOk to resultOk.
constexpr DevDiceDialect kMiniHouseDice = {
    43,
    1, 5, 26, 29,                        // join, exit, bet, take back
    2, 6, 3, 27, 28, 30, 34, 38, 42, 43, 44,
    7296, 7312, 7344, 7354, 7360, 7392, 7400,
    22, 11, 15,                          // the hall of fame, the item's reward
    2, 0,                                // two others, both sitting down in the first round
    true,                                // the player's purse is the table's to keep
};
constexpr std::uint16_t kDiceRewardOk = 7424;
constexpr std::uint16_t kDiceRankOk = 7448;
constexpr std::size_t kDiceRankEntry = 24;
// The first list's 3 leading bytes and 20 rows of 24 end at 483; the second list's count takes
// that byte, so its rows start at 484.
constexpr std::size_t kDiceRankSecondList = 484;
// Events of a round: its time from the round's start, and what happens.
enum class DiceEvent { Restart, OthersJoin, Bet, Close, Result, Winners, End };
// The last three fields have a meaning only for Bet events.
struct DiceStep {
    long long atMs;
    DiceEvent event;
    int other = 0; // a bet's player (index into kOtherHandles)
    std::uint32_t kind = 0;
    std::uint32_t amount = 0;
};
// The rows must stay in order of time, because Tick stops at the first one that is not yet due.
// The Winners event reads the Bet rows again to learn what the others staked, so a changed bet
// here changes both the announcement and the winnings.
constexpr std::array<DiceStep, 10> kDiceSteps = {{
    {0, DiceEvent::Restart},
    {1500, DiceEvent::OthersJoin},
    {DevDice::kFirstBetMs, DiceEvent::Bet, 0, 0, 10000}, // even
    {5000, DiceEvent::Bet, 1, 2, 50000},    // big
    {9000, DiceEvent::Bet, 0, 31, 1000},    // the pair 1-2
    {12000, DiceEvent::Bet, 1, 20, 2000},   // a total of 7
    {DevDice::kBetCloseMs, DiceEvent::Close},
    {DevDice::kResultMs, DiceEvent::Result},
    {DevDice::kWinnersMs, DiceEvent::Winners},
    {DevDice::kRoundEndMs, DiceEvent::End},
}};

// Appends the low byte first; the order of calls is therefore the layout of the message.
void DicePut16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void DicePut32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    DicePut16(out, static_cast<std::uint16_t>(v));
    DicePut16(out, static_cast<std::uint16_t>(v >> 16));
}
// A read past the end gives 0 instead of failing, so a caller that must tell a short payload from
// a real zero has to check the size itself.
std::uint16_t DiceGet16(const std::vector<std::uint8_t>& in, std::size_t at) {
    return at + 2 <= in.size() ? static_cast<std::uint16_t>(in[at] | in[at + 1] << 8) : 0;
}
std::uint32_t DiceGet32(const std::vector<std::uint8_t>& in, std::size_t at) {
    // The bytes 10 27 00 00 read as 0x2710, which is 10000. With fewer than four bytes left the
    // whole value is 0, not a part of it.
    return at + 4 <= in.size() ? static_cast<std::uint32_t>(DiceGet16(in, at) | DiceGet16(in, at + 2) << 16) : 0;
}

// The hall of fame's lists: names and scores.
struct DiceRankRow {
    const char* name;
    std::uint32_t score;
};
// Nothing sorts the rows, so they are sent in the order written here.
constexpr std::array<DiceRankRow, 6> kDiceRankFirst = {
    {{"Rolly", 190000}, {"Dicey", 190000}, {"Talker", 80000}, {"Lucky", 70000}, {"Demo", 70000}, {"Newbie", 500}}};
constexpr std::array<DiceRankRow, 3> kDiceRankSecond = {{{"Dicey", 412000}, {"Rolly", 236500}, {"Lucky", 96000}}};

void DiceRankEntryAt(std::vector<std::uint8_t>& out, std::size_t at, const DiceRankRow& row) {
    // The buffer comes zero-filled, which pads a shorter name. A name of 20 characters would fill
    // its field with no zero after it, and the score follows at byte 20.
    for (std::size_t i = 0; row.name[i] != 0 && i < 20; ++i) {
        out[at + i] = static_cast<std::uint8_t>(row.name[i]);
    }
    for (int i = 0; i < 4; ++i) {
        out[at + 20 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(row.score >> (8 * i));
    }
}

// The mini-house answer: both lists in one body, the first in a block of 20 rows.
std::vector<std::uint8_t> DiceRankLists() {
    std::vector<std::uint8_t> body;
    DicePut16(body, kDiceRankOk);
    body.push_back(static_cast<std::uint8_t>(DevDice::RankCount(false)));
    // Zero-fills the unused rows: six rows take bytes 3 to 146 and the rest of the block stays 0.
    // The first list must not outgrow 20 rows, or the copy below would run into the second list's
    // count.
    body.resize(kDiceRankSecondList, 0);
    const std::vector<std::uint8_t> first = DevDice::RankRows(false);
    std::copy(first.begin(), first.end(), body.begin() + 3);
    body[kDiceRankSecondList - 1] = static_cast<std::uint8_t>(DevDice::RankCount(true));
    const std::vector<std::uint8_t> second = DevDice::RankRows(true);
    body.insert(body.end(), second.begin(), second.end());
    return body;
}

} // namespace

const DevDiceDialect& DevDice::MiniHouseDialect() {
    return kMiniHouseDice;
}

std::uint64_t DevDice::PurseOf(int connection) const {
    // A lookup that adds no entry, so asking about a connection that never sat down leaves
    // m_purses as it was.
    const auto found = m_purses.find(connection);
    return found != m_purses.end() ? found->second : kStartPurse;
}

std::pair<int, DevReply> DevDice::MoneyOf(int connection) const {
    const std::uint64_t purse = PurseOf(connection);
    std::vector<std::uint8_t> body;
    // The 64-bit purse goes out as two halves, the low one first.
    DicePut32(body, static_cast<std::uint32_t>(purse));
    DicePut32(body, static_cast<std::uint32_t>(purse >> 32));
    return {connection, DevReply{4, 51, body}};
}

std::size_t DevDice::RankCount(bool second) {
    return second ? kDiceRankSecond.size() : kDiceRankFirst.size();
}

std::vector<std::uint8_t> DevDice::RankRows(bool second) {
    std::vector<std::uint8_t> rows(RankCount(second) * kDiceRankEntry, 0);
    for (std::size_t i = 0; i < RankCount(second); ++i) {
        DiceRankEntryAt(rows, i * kDiceRankEntry, second ? kDiceRankSecond[i] : kDiceRankFirst[i]);
    }
    return rows;
}

std::array<std::uint8_t, 3> DevDice::DiceOf(std::uint32_t round) {
    // The product wraps at 32 bits before the xor, and each die takes its own shift of the result.
    // Round 0 gives 0xC5E69024 and so the dice 5, 5 and 6. The same round must give the same dice
    // on each call, since the roll is not stored.
    const std::uint32_t x = (round + 1) * 2654435761u ^ 0x5bd1e995u;
    return {static_cast<std::uint8_t>((x >> 8) % 6 + 1), static_cast<std::uint8_t>((x >> 16) % 6 + 1),
            static_cast<std::uint8_t>((x >> 24) % 6 + 1)};
}

bool DevDice::Wins(std::uint32_t kind, const std::array<std::uint8_t, 3>& dice) {
    if (dice[0] == dice[1] && dice[1] == dice[2]) {
        return false; // a triple wins none of the four
    }
    const int total = dice[0] + dice[1] + dice[2];
    // Unless the roll is a triple, exactly one of even and odd wins, and one of big and small: 5,
    // 5, 6 totals 16 and wins kinds 0 and 2, while 4, 4, 4 wins nothing.
    switch (kind) {
    case 0: return total % 2 == 0;
    case 1: return total % 2 == 1;
    case 2: return total >= 11;
    case 3: return total <= 10;
    default: return false;
    }
}

std::uint64_t DevDice::Payout(std::uint32_t kind, std::uint32_t stake, const std::array<std::uint8_t, 3>& dice,
                              const Rates& rates) {
    // One rate other than zero is enough to switch to the table's rates; a kind whose own rate is
    // then 0 pays nothing even when it wins.
    const bool rated = std::any_of(rates.begin(), rates.end(), [](std::uint16_t rate) { return rate != 0; });
    if (!rated) {
        return Wins(kind, dice) ? 2ull * stake : 0;
    }
    const auto shows = [&dice](std::uint32_t face) {
        return static_cast<int>(std::count(dice.begin(), dice.end(), static_cast<std::uint8_t>(face)));
    };
    const bool triple = dice[0] == dice[1] && dice[1] == dice[2];
    const int total = dice[0] + dice[1] + dice[2];
    // The rate slot of the kind when the roll wins it, else none.
    int slot = -1;
    if (kind <= 3) {
        // Halving puts kinds 0 and 1 in slot 0, and 2 and 3 in slot 1.
        slot = Wins(kind, dice) ? static_cast<int>(kind / 2) : -1;
    } else if (kind <= 9) {
        // Kinds 4 to 9 are a double of the faces 1 to 6. Exactly two dice must show the face, so
        // three alike do not pay here.
        slot = !triple && shows(kind - 3) == 2 ? 2 : -1;
    } else if (kind <= 15) {
        // Kinds 10 to 15 name the face of the triple: kind 12 needs three 3s.
        slot = triple && dice[0] == kind - 9 ? 3 : -1;
    } else if (kind == 16) {
        slot = triple ? 4 : -1;
    } else if (kind <= 30) {
        // The totals 4-17 pay by their distance from the middle: 4/17, 5/16 ... 9-12.
        const int wanted = static_cast<int>(kind) - 13;
        // Indexed by the total less 4: kind 20 is a total of 7, entry 3, and so slot 8.
        constexpr int kTotalSlots[14] = {5, 6, 7, 8, 9, 10, 10, 10, 10, 9, 8, 7, 6, 5};
        slot = !triple && total == wanted ? kTotalSlots[wanted - 4] : -1;
    } else if (kind <= 45) {
        // The pairs (1,2), (1,3) ... (5,6) in order: both faces shown.
        std::uint32_t index = kind - 31;
        std::uint32_t low = 1;
        // Low face 1 has five partners, 2 has four, and so on; each pass skips one such group.
        // Kind 38 starts at index 7, drops 5 to leave 2 with low at 2, and means the pair (2,5).
        while (index >= 6 - low) {
            index -= 6 - low;
            ++low;
        }
        slot = !triple && shows(low) > 0 && shows(low + 1 + index) > 0 ? 11 : -1;
    } else if (kind <= 51) {
        // Kinds 46 to 51 bet on a single face. One, two or three dice showing it lead to slots 12,
        // 13 and 14, so here a triple does pay.
        const int count = shows(kind - 45);
        slot = count > 0 ? 11 + count : -1;
    }
    // Kinds above 51 end here too, as no branch gives them a slot.
    if (slot < 0) {
        return 0;
    }
    // The stake is widened before the multiplication so that a large one cannot overflow 32 bits.
    // Dividing last drops only the final fraction: a stake of 1 at a rate of 150 pays 1.
    return static_cast<std::uint64_t>(stake) * rates[static_cast<std::size_t>(slot)] / 100;
}

std::uint64_t DevDice::Winnings(const std::map<std::uint32_t, std::uint32_t>& stakes,
                                const std::array<std::uint8_t, 3>& dice, const Rates& rates) {
    std::uint64_t sum = 0;
    for (const auto& [kind, stake] : stakes) {
        sum += Payout(kind, stake, dice, rates);
    }
    // The fee is taken once from the whole sum, returned stakes included, and is rounded down:
    // 20000 leaves 19000, and 19 is left whole.
    return sum - sum * kFeePerMille / 1000;
}

DevDice::Sends DevDice::Join(int connection, std::uint16_t handle, long long nowMs, std::string& note) {
    Sends sends;
    if (m_tables.count(connection) != 0) {
        note = "dice join again";
        return sends;
    }
    Table& table = m_tables[connection];
    table.handle = handle;
    // Each table runs on its own clock, which starts at the join.
    table.roundStartMs = nowMs;
    // The purse first, so that the board opens on it.
    if (m_dialect.keepsPurse) {
        // emplace leaves an existing purse alone, so only the first join hands out the starting
        // money.
        m_purses.emplace(connection, kStartPurse);
        sends.push_back(MoneyOf(connection));
    }
    // The seven past rounds, newest first; the round starts now, waiting for bets; the
    // others already seated.
    std::vector<std::uint8_t> body;
    DicePut16(body, m_dialect.joinOk);
    for (std::uint32_t past = 0; past < 7; ++past) {
        const std::array<std::uint8_t, 3> dice = DiceOf(kHistoryRound + past);
        body.insert(body.end(), dice.begin(), dice.end());
    }
    DicePut32(body, 0);
    DicePut32(body, 0);
    // 17000 ms of betting, told as 170 tenths.
    DicePut16(body, kBettingTenths);
    DicePut16(body, kBettingTenths);
    DicePut16(body, 0);
    DicePut16(body, kFeePerMille);
    DicePut32(body, kBankroll);
    DicePut32(body, 0);
    DicePut16(body, 0);
    // The count must match the handles that follow it; the mini house seats nobody yet and sends 0
    // and no handles.
    body.push_back(static_cast<std::uint8_t>(m_dialect.seatedAtJoin));
    for (std::size_t i = 0; i < m_dialect.seatedAtJoin; ++i) {
        DicePut16(body, kOtherHandles[i]);
    }
    sends.emplace_back(connection, DevReply{m_dialect.department, m_dialect.joinAck, body});
    // The other players stand by the table, so the client knows their names.
    for (std::size_t i = 0; i < m_dialect.others; ++i) {
        std::vector<std::uint8_t> brief = {1};
        // Handle and name are taken at the same index, which ties the bare handles in later
        // messages to a name. A dialect can have at most three others, the length of both arrays.
        const std::vector<std::uint8_t> record =
            DevSight::PlayerRecordOf(kOtherHandles[i], kOtherNames[i], 620 + 40 * static_cast<std::uint32_t>(i), 470, 90,
                                     static_cast<std::uint8_t>(1 + i), i == 0);
        brief.insert(brief.end(), record.begin(), record.end());
        sends.emplace_back(connection, DevReply{7, 7, brief});
    }
    note = "dice join";
    return sends;
}

DevDice::Sends DevDice::Handle(int connection, std::uint16_t handle, unsigned command,
                               const std::vector<std::uint8_t>& payload, long long nowMs, std::string& note) {
    Sends sends;
    const auto reply = [&](unsigned cmd, std::vector<std::uint8_t> body) {
        sends.emplace_back(connection, DevReply{m_dialect.department, cmd, std::move(body)});
    };
    // Only the exit and the bets need a table; the reward and hall of fame requests are answered
    // without one.
    const auto found = m_tables.find(connection);
    if (command == m_dialect.joinReq) {
        return Join(connection, handle, nowMs, note);
    }
    if (command == m_dialect.exitReq) {
        if (found != m_tables.end()) {
            // This drops the round's bets and the table's clock, but the purse stays in m_purses
            // for a later join.
            m_tables.erase(found);
            std::vector<std::uint8_t> body;
            DicePut16(body, m_dialect.exitOk);
            reply(m_dialect.exitAck, body);
            note = "dice exit";
        }
        return sends;
    }
    if (command == m_dialect.betReq || command == m_dialect.cancelReq) {
        // A bet or withdrawal is ten bytes: kind, amount and a 16-bit number. A shorter one, or
        // one from a player who is not seated, gets no answer.
        if (found == m_tables.end() || payload.size() < 10) {
            return sends;
        }
        Table& table = found->second;
        const std::uint32_t kind = DiceGet32(payload, 0);
        const std::uint32_t amount = DiceGet32(payload, 4);
        const std::uint16_t number = DiceGet16(payload, 8);
        // Betting is open at 19999 ms and closed at 20000. If Tick has not yet begun the next
        // round, the time passed is still beyond the limit and bets stay refused.
        const bool open = nowMs - table.roundStartMs < kBetCloseMs;
        const bool bet = command == m_dialect.betReq;
        std::vector<std::uint8_t> body;
        if (bet) {
            std::uint64_t staked = 0;
            for (const auto& own : table.ownBets) {
                staked += own.second;
            }
            // The purse is not charged until the End event, so the new amount is checked together
            // with all stakes already placed. With 100000000 staked from the starting purse,
            // another 30000000 is refused. That refusal carries the same code as a late bet.
            const bool taken = open && (!m_dialect.keepsPurse || staked + amount <= PurseOf(connection));
            DicePut16(body, taken ? m_dialect.betOk : m_dialect.betLate);
            if (taken) {
                // Repeated bets on one kind add up to a single stake.
                table.ownBets[kind] += amount;
            }
        } else {
            std::uint32_t& stake = table.ownBets[kind];
            // Takes back no more than is there: 800 from a stake of 500 leaves 0 instead of
            // wrapping.
            stake -= std::min(stake, amount);
            DicePut16(body, m_dialect.cancelOk);
        }
        // The request's own number goes back unchanged in both kinds of answer.
        DicePut16(body, number);
        reply(bet ? m_dialect.betAck : m_dialect.cancelAck, body);
        // The note tells what was asked for, whether or not the bet was taken.
        note = std::string(bet ? "dice bet " : "dice take back ") + std::to_string(amount) + " on " +
               std::to_string(kind);
        return sends;
    }
    // The answers to these last requests use fixed commands, as the dialect has fields only for
    // the requests.
    if (command == m_dialect.rewardInfoReq) {
        std::vector<std::uint8_t> body;
        DicePut16(body, kDiceRewardOk);
        DicePut16(body, 0);
        DicePut32(body, 3);       // rounds the table played
        DicePut32(body, 1234567); // its money: 1 gold 234 silver 567 copper
        DicePut32(body, 0);
        reply(14, body);
        note = "dice reward info";
    } else if (command == m_dialect.rewardReq) {
        reply(18, {0, 0});
        note = "dice reward paid";
    } else if (command == m_dialect.rankReq) {
        reply(25, DiceRankLists());
        note = "dice hall of fame";
    }
    return sends;
}

DevDice::Sends DevDice::RoundEvent(int connection, Table& table, int step) {
    Sends sends;
    const auto send = [&](unsigned cmd, std::vector<std::uint8_t> body) {
        sends.emplace_back(connection, DevReply{m_dialect.department, cmd, std::move(body)});
    };
    const DiceStep& s = kDiceSteps[static_cast<std::size_t>(step)];
    // Worked out again at each event, so table.round must not change between the Result and End
    // events; Tick raises it only after End.
    const std::array<std::uint8_t, 3> dice = DiceOf(table.round);
    switch (s.event) {
    case DiceEvent::Restart:
        send(m_dialect.timer, {0});
        break;
    case DiceEvent::OthersJoin:
        // Those not seated at the join sit down in the first round.
        for (std::size_t i = m_dialect.seatedAtJoin; table.round == 0 && i < m_dialect.others; ++i) {
            // In the mini house this sends the handles 6810 and 6811.
            std::vector<std::uint8_t> body;
            DicePut16(body, kOtherHandles[i]);
            send(m_dialect.playerJoin, body);
        }
        break;
    case DiceEvent::Bet: {
        std::vector<std::uint8_t> body;
        // The script bets for players 0 and 1, so a dialect needs at least two others for these
        // handles to belong to known players.
        DicePut16(body, kOtherHandles[static_cast<std::size_t>(s.other)]);
        DicePut32(body, s.kind);
        DicePut32(body, s.amount);
        send(m_dialect.otherBet, body);
        break;
    }
    case DiceEvent::Close: {
        std::vector<std::uint8_t> body;
        DicePut16(body, m_dialect.closedOk);
        send(m_dialect.closed, body);
        break;
    }
    case DiceEvent::Result: {
        std::vector<std::uint8_t> body;
        DicePut16(body, m_dialect.resultOk);
        body.insert(body.end(), dice.begin(), dice.end());
        send(m_dialect.result, body);
        break;
    }
    case DiceEvent::Winners: {
        // Keyed by handle, so one player's bets are paid as a whole and the winners come out in
        // ascending order of handle.
        std::map<std::uint16_t, std::map<std::uint32_t, std::uint32_t>> stakes;
        for (const DiceStep& bet : kDiceSteps) {
            if (bet.event == DiceEvent::Bet) {
                stakes[kOtherHandles[static_cast<std::size_t>(bet.other)]][bet.kind] += bet.amount;
            }
        }
        // A copy, because the End event still needs the table's own bets.
        stakes[table.handle] = table.ownBets;
        std::vector<std::pair<std::uint16_t, std::uint64_t>> won;
        for (const auto& [handle, bets] : stakes) {
            // Players who won nothing are left out, and the count below covers only those listed.
            // Round 0 without rates lists 6810 with 19000 for 10000 on even, and 6811 with 95000
            // for 50000 on big.
            if (const std::uint64_t amount = Winnings(bets, dice, m_rates); amount != 0) {
                won.emplace_back(handle, amount);
            }
        }
        std::vector<std::uint8_t> body = {static_cast<std::uint8_t>(won.size())};
        for (const auto& [handle, amount] : won) {
            DicePut16(body, handle);
            // The field has 32 bits, so a larger sum is sent as the highest value it can hold.
            DicePut32(body, static_cast<std::uint32_t>(std::min<std::uint64_t>(amount, 0xFFFFFFFFu)));
        }
        send(m_dialect.winners, body);
        break;
    }
    case DiceEvent::End: {
        // The round's stakes and what they won (at the table's rates, less the fee) settle
        // the player's money before the round's end resets the board.
        std::uint64_t staked = 0;
        for (const auto& [kind, amount] : table.ownBets) {
            staked += amount;
        }
        // A round without a stake sends no money message and does not call m_settle.
        if (staked > 0) {
            const std::uint64_t won = Winnings(table.ownBets, dice, m_rates);
            if (m_dialect.keepsPurse) {
                std::uint64_t& purse = m_purses.emplace(connection, kStartPurse).first->second;
                // The winnings already include the returned stake, so the stakes come off in full
                // first: 10000 on even in round 0 without rates turns 123456780 into 123465780.
                // The limit keeps the unsigned purse from wrapping below 0.
                purse -= std::min(purse, staked);
                purse += won;
                sends.push_back(MoneyOf(connection));
            }
            if (m_settle) {
                // The change is signed: +9000 for that bet when it wins, -10000 when it loses. The
                // callback runs while Tick loops over m_tables and this table is still in use, so
                // it must not remove the table.
                const Sends settled =
                    m_settle(connection, static_cast<std::int64_t>(won) - static_cast<std::int64_t>(staked));
                sends.insert(sends.end(), settled.begin(), settled.end());
            }
        }
        std::vector<std::uint8_t> body;
        DicePut32(body, 0);
        body.insert(body.end(), dice.begin(), dice.end());
        send(m_dialect.roundEnd, body);
        // Cleared only after the settlement, so that no stake carries over into the next round.
        table.ownBets.clear();
        break;
    }
    }
    return sends;
}

DevDice::Sends DevDice::Tick(long long nowMs) {
    Sends sends;
    for (auto& [connection, table] : m_tables) {
        // At most one round's events at a time, however late the tick.
        for (std::size_t guard = 0; guard < kDiceSteps.size(); ++guard) {
            const DiceStep& next = kDiceSteps[static_cast<std::size_t>(table.step)];
            // An event is due as soon as its exact time is reached; the later ones wait for
            // another call.
            if (nowMs < table.roundStartMs + next.atMs) {
                break;
            }
            const Sends event = RoundEvent(connection, table, table.step);
            sends.insert(sends.end(), event.begin(), event.end());
            if (++table.step == static_cast<int>(kDiceSteps.size())) {
                table.step = 0;
                ++table.round;
                // Moves on by the fixed length and not to nowMs, so late ticks do not shift the
                // rounds. A table joined at 1000 ends its first round at 30000 and starts the next
                // at 31000; after a long gap it catches up over several calls.
                table.roundStartMs += kRoundMs;
            }
        }
    }
    return sends;
}

} // namespace devserver
