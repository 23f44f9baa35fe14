#include "tools/devserver/DevDice.h"

#include "tools/devserver/DevSight.h"

#include <algorithm>

namespace devserver {

namespace {

constexpr unsigned kDiceDept = 43;
constexpr std::uint16_t kDiceJoinOk = 7296;
constexpr std::uint16_t kDiceExitOk = 7312;
constexpr std::uint16_t kDiceBetOk = 7344;
constexpr std::uint16_t kDiceBetRefused = 7354; // closed, or more than the purse holds
constexpr std::uint16_t kDiceCancelOk = 7360;
constexpr std::uint16_t kDiceClosed = 7392;
constexpr std::uint16_t kDiceResultOk = 7400;
constexpr std::uint16_t kDiceRewardOk = 7424;
constexpr std::uint16_t kDiceRankOk = 7448;
constexpr std::size_t kDiceRankEntry = 24;
constexpr std::size_t kDiceRankSecond = 483;
// Events of a round: its time from the round's start, and what happens.
enum class DiceEvent { Restart, OthersJoin, Bet, Close, Result, Winners, End };
struct DiceStep {
    long long atMs;
    DiceEvent event;
    int other = 0; // a bet's player (index into kOtherHandles)
    std::uint32_t kind = 0;
    std::uint32_t amount = 0;
};
constexpr std::array<DiceStep, 10> kDiceSteps = {{
    {0, DiceEvent::Restart},
    {1500, DiceEvent::OthersJoin},
    {3000, DiceEvent::Bet, 0, 0, 10000},    // even
    {5000, DiceEvent::Bet, 1, 2, 50000},    // big
    {9000, DiceEvent::Bet, 0, 31, 1000},    // the pair 1-2
    {12000, DiceEvent::Bet, 1, 20, 2000},   // a total of 7
    {DevDice::kBetCloseMs, DiceEvent::Close},
    {DevDice::kResultMs, DiceEvent::Result},
    {DevDice::kWinnersMs, DiceEvent::Winners},
    {DevDice::kRoundEndMs, DiceEvent::End},
}};
constexpr std::array<const char*, 2> kDiceOtherNames = {"Rolly", "Dicey"};

void DicePut16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void DicePut32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    DicePut16(out, static_cast<std::uint16_t>(v));
    DicePut16(out, static_cast<std::uint16_t>(v >> 16));
}
std::uint16_t DiceGet16(const std::vector<std::uint8_t>& in, std::size_t at) {
    return at + 2 <= in.size() ? static_cast<std::uint16_t>(in[at] | in[at + 1] << 8) : 0;
}
std::uint32_t DiceGet32(const std::vector<std::uint8_t>& in, std::size_t at) {
    return at + 4 <= in.size() ? static_cast<std::uint32_t>(DiceGet16(in, at) | DiceGet16(in, at + 2) << 16) : 0;
}

// The hall of fame's rows: a name (20 bytes) and a score.
void DiceRankRow(std::vector<std::uint8_t>& out, std::size_t at, const char* name, std::uint32_t score) {
    for (std::size_t i = 0; name[i] != 0 && i < 20; ++i) {
        out[at + i] = static_cast<std::uint8_t>(name[i]);
    }
    for (int i = 0; i < 4; ++i) {
        out[at + 20 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(score >> (8 * i));
    }
}

std::vector<std::uint8_t> DiceRankLists() {
    struct Row {
        const char* name;
        std::uint32_t score;
    };
    const std::vector<Row> first = {{"Rolly", 9000}, {"Dicey", 9000}, {"Talker", 8000},
                                    {"Lucky", 7000}, {"Demo", 7000},  {"Newbie", 500}};
    const std::vector<Row> second = {{"Dicey", 120}, {"Rolly", 90}, {"Lucky", 40}};
    std::vector<std::uint8_t> body;
    DicePut16(body, kDiceRankOk);
    body.push_back(static_cast<std::uint8_t>(first.size()));
    body.resize(kDiceRankSecond + 1 + second.size() * kDiceRankEntry, 0);
    for (std::size_t i = 0; i < first.size(); ++i) {
        DiceRankRow(body, 3 + i * kDiceRankEntry, first[i].name, first[i].score);
    }
    body[kDiceRankSecond] = static_cast<std::uint8_t>(second.size());
    for (std::size_t i = 0; i < second.size(); ++i) {
        DiceRankRow(body, kDiceRankSecond + 1 + i * kDiceRankEntry, second[i].name, second[i].score);
    }
    return body;
}

} // namespace

std::uint64_t DevDice::PurseOf(int connection) const {
    const auto found = m_purses.find(connection);
    return found != m_purses.end() ? found->second : kStartPurse;
}

std::pair<int, DevReply> DevDice::MoneyOf(int connection) const {
    const std::uint64_t purse = PurseOf(connection);
    std::vector<std::uint8_t> body;
    DicePut32(body, static_cast<std::uint32_t>(purse));
    DicePut32(body, static_cast<std::uint32_t>(purse >> 32));
    return {connection, DevReply{4, 51, body}};
}

std::array<std::uint8_t, 3> DevDice::DiceOf(std::uint32_t round) {
    const std::uint32_t x = (round + 1) * 2654435761u ^ 0x5bd1e995u;
    return {static_cast<std::uint8_t>((x >> 8) % 6 + 1), static_cast<std::uint8_t>((x >> 16) % 6 + 1),
            static_cast<std::uint8_t>((x >> 24) % 6 + 1)};
}

bool DevDice::Wins(std::uint32_t kind, const std::array<std::uint8_t, 3>& dice) {
    if (dice[0] == dice[1] && dice[1] == dice[2]) {
        return false; // a triple wins none of the four
    }
    const int total = dice[0] + dice[1] + dice[2];
    switch (kind) {
    case 0: return total % 2 == 0;
    case 1: return total % 2 == 1;
    case 2: return total >= 11;
    case 3: return total <= 10;
    default: return false;
    }
}

DevDice::Sends DevDice::Handle(int connection, std::uint16_t handle, unsigned command,
                               const std::vector<std::uint8_t>& payload, long long nowMs, std::string& note) {
    Sends sends;
    const auto reply = [&](unsigned cmd, std::vector<std::uint8_t> body) {
        sends.emplace_back(connection, DevReply{kDiceDept, cmd, std::move(body)});
    };
    const auto found = m_tables.find(connection);
    switch (command) {
    case 1: {
        if (found != m_tables.end()) {
            note = "dice join again";
            break;
        }
        Table& table = m_tables[connection];
        table.handle = handle;
        table.roundStartMs = nowMs;
        // The purse first, so that the board opens on it.
        m_purses.emplace(connection, kStartPurse);
        sends.push_back(MoneyOf(connection));
        // The seven past rounds, newest first; the round starts now, waiting for bets.
        std::vector<std::uint8_t> body;
        DicePut16(body, kDiceJoinOk);
        for (std::uint32_t past = 0; past < 7; ++past) {
            const std::array<std::uint8_t, 3> dice = DiceOf(1000 + past);
            body.insert(body.end(), dice.begin(), dice.end());
        }
        DicePut32(body, 0);
        DicePut32(body, 0);
        DicePut16(body, kBettingTenths);
        DicePut16(body, kBettingTenths);
        DicePut16(body, 0);
        DicePut16(body, kFeePerMille);
        DicePut32(body, kBankroll);
        DicePut32(body, 0);
        DicePut16(body, 0);
        body.push_back(0);
        reply(2, body);
        // The other players stand by the table, so the client knows their names.
        for (std::size_t i = 0; i < kOtherHandles.size(); ++i) {
            std::vector<std::uint8_t> brief = {1};
            const std::vector<std::uint8_t> record = DevSight::PlayerRecordOf(
                kOtherHandles[i], kDiceOtherNames[i], 620 + 40 * static_cast<std::uint32_t>(i), 470, 90,
                static_cast<std::uint8_t>(1 + i), i == 0);
            brief.insert(brief.end(), record.begin(), record.end());
            sends.emplace_back(connection, DevReply{7, 7, brief});
        }
        note = "dice join";
        break;
    }
    case 5:
        if (found != m_tables.end()) {
            m_tables.erase(found);
            std::vector<std::uint8_t> body;
            DicePut16(body, kDiceExitOk);
            reply(6, body);
            note = "dice exit";
        }
        break;
    case 11: {
        std::vector<std::uint8_t> body;
        DicePut16(body, kDiceRewardOk);
        DicePut16(body, 0);
        DicePut32(body, 3);       // rounds the table played
        DicePut32(body, 1234567); // its money: 1 gold 234 silver 567 copper
        DicePut32(body, 0);
        reply(14, body);
        note = "dice reward info";
        break;
    }
    case 15:
        reply(18, {0, 0});
        note = "dice reward paid";
        break;
    case 22:
        reply(25, DiceRankLists());
        note = "dice hall of fame";
        break;
    case 26:
    case 29: {
        if (found == m_tables.end() || payload.size() < 10) {
            break;
        }
        Table& table = found->second;
        const std::uint32_t kind = DiceGet32(payload, 0);
        const std::uint32_t amount = DiceGet32(payload, 4);
        const std::uint16_t number = DiceGet16(payload, 8);
        const bool open = nowMs - table.roundStartMs < kBetCloseMs;
        std::vector<std::uint8_t> body;
        if (command == 26) {
            std::uint64_t staked = 0;
            for (const auto& bet : table.ownBets) {
                staked += bet.second;
            }
            const bool taken = open && staked + amount <= PurseOf(connection);
            DicePut16(body, taken ? kDiceBetOk : kDiceBetRefused);
            if (taken) {
                table.ownBets[kind] += amount;
            }
        } else {
            std::uint32_t& bet = table.ownBets[kind];
            bet -= std::min(bet, amount);
            DicePut16(body, kDiceCancelOk);
        }
        DicePut16(body, number);
        reply(command + 1, body);
        note = std::string(command == 26 ? "dice bet " : "dice take back ") + std::to_string(amount) + " on " +
               std::to_string(kind);
        break;
    }
    default:
        break;
    }
    return sends;
}

DevDice::Sends DevDice::RoundEvent(int connection, Table& table, int step) {
    Sends sends;
    const auto send = [&](unsigned cmd, std::vector<std::uint8_t> body) {
        sends.emplace_back(connection, DevReply{kDiceDept, cmd, std::move(body)});
    };
    const DiceStep& s = kDiceSteps[static_cast<std::size_t>(step)];
    const std::array<std::uint8_t, 3> dice = DiceOf(table.round);
    switch (s.event) {
    case DiceEvent::Restart:
        send(44, {0});
        break;
    case DiceEvent::OthersJoin:
        if (table.round == 0) {
            for (std::uint16_t other : kOtherHandles) {
                std::vector<std::uint8_t> body;
                DicePut16(body, other);
                send(3, body);
            }
        }
        break;
    case DiceEvent::Bet: {
        std::vector<std::uint8_t> body;
        DicePut16(body, kOtherHandles[static_cast<std::size_t>(s.other)]);
        DicePut32(body, s.kind);
        DicePut32(body, s.amount);
        send(28, body);
        break;
    }
    case DiceEvent::Close: {
        std::vector<std::uint8_t> body;
        DicePut16(body, kDiceClosed);
        send(34, body);
        break;
    }
    case DiceEvent::Result: {
        std::vector<std::uint8_t> body;
        DicePut16(body, kDiceResultOk);
        body.insert(body.end(), dice.begin(), dice.end());
        send(38, body);
        break;
    }
    case DiceEvent::Winners: {
        std::map<std::uint16_t, std::uint32_t> won;
        for (const DiceStep& bet : kDiceSteps) {
            if (bet.event == DiceEvent::Bet && Wins(bet.kind, dice)) {
                won[kOtherHandles[static_cast<std::size_t>(bet.other)]] += 2 * bet.amount;
            }
        }
        for (const auto& [kind, amount] : table.ownBets) {
            if (Wins(kind, dice)) {
                won[table.handle] += 2 * amount;
            }
        }
        std::vector<std::uint8_t> body = {static_cast<std::uint8_t>(won.size())};
        for (const auto& [handle, amount] : won) {
            DicePut16(body, handle);
            DicePut32(body, amount);
        }
        send(42, body);
        break;
    }
    case DiceEvent::End: {
        // The purse pays the stakes and takes what even, odd, big and small won, less the
        // fee on the sum; the money comes before the round's end resets the board.
        std::uint64_t& purse = m_purses.emplace(connection, kStartPurse).first->second;
        std::uint64_t won = 0;
        for (const auto& [kind, amount] : table.ownBets) {
            purse -= std::min<std::uint64_t>(purse, amount);
            if (Wins(kind, dice)) {
                won += 2ull * amount;
            }
        }
        if (!table.ownBets.empty()) {
            purse += won - won * kFeePerMille / 1000;
            sends.push_back(MoneyOf(connection));
        }
        std::vector<std::uint8_t> body;
        DicePut32(body, 0);
        body.insert(body.end(), dice.begin(), dice.end());
        send(43, body);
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
            if (nowMs < table.roundStartMs + next.atMs) {
                break;
            }
            const Sends event = RoundEvent(connection, table, table.step);
            sends.insert(sends.end(), event.begin(), event.end());
            if (++table.step == static_cast<int>(kDiceSteps.size())) {
                table.step = 0;
                ++table.round;
                table.roundStartMs += kRoundMs;
            }
        }
    }
    return sends;
}

} // namespace devserver
