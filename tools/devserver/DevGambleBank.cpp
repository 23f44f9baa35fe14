/*
 * Keeps two coin balances and a slot unit per connection and turns exchanges, spins, wins and dice
 * results into new balances to send. Saw has to observe a balance message first, since only that
 * creates a purse; the other paths look for an existing one. Handle serves the client's requests
 * and Settle applies a result passed in, and both return their messages instead of sending them.
 * Balances cannot drop below zero: an exchange that is short is refused, while spins and losses
 * are capped at what is held.
 */
#include "tools/devserver/DevGambleBank.h"

#include <algorithm>

namespace devserver {

namespace {

constexpr unsigned kBankBothBalances = 222; // department 4
constexpr unsigned kBankCoins = 4;
constexpr unsigned kBankGambleCoins = 5;
constexpr unsigned kBankCoinTab = 15;
constexpr unsigned kBankCoinTabAck = 16;
constexpr unsigned kBankMoneyTab = 19;
constexpr unsigned kBankMoneyTabAck = 20;
constexpr unsigned kBankSlotStart = 201;
constexpr unsigned kBankSlotSpin = 204;
constexpr unsigned kBankSlotOutcome = 209;
constexpr std::size_t kBankSpinSize = 4;
constexpr std::size_t kBankOutcomeWin = 4; // u16 result, 2 bytes, u32 win
constexpr std::uint16_t kBankSlotStartOk = 10432;
constexpr std::uint16_t kBankSlotOutcomeOk = 10452;

// Reads little-endian, so 0x2C, 0x01 gives 300. Bytes beyond the end of the payload count as zero,
// which is why callers check the size first.
std::uint64_t BankRead(const std::vector<std::uint8_t>& in, std::size_t at, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size && at + i < in.size(); ++i) {
        value |= static_cast<std::uint64_t>(in[at + i]) << (8 * i);
    }
    return value;
}

std::vector<std::uint8_t> BankResult(std::uint16_t code) {
    return {static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(code >> 8)};
}

} // namespace

DevReply DevGambleBank::Balance(unsigned command, std::uint64_t value) {
    std::vector<std::uint8_t> body(8);
    for (std::size_t i = 0; i < 8; ++i) {
        body[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    return {kDepartment, command, body};
}

std::uint64_t DevGambleBank::CoinsOf(int connection) const {
    const auto found = m_purses.find(connection);
    // A lookup with find leaves the map alone; creating an entry here would make Knows true for a
    // connection whose balances were never told.
    return found == m_purses.end() ? 0 : found->second.coins;
}

std::uint64_t DevGambleBank::GambleCoinsOf(int connection) const {
    const auto found = m_purses.find(connection);
    return found == m_purses.end() ? 0 : found->second.gambleCoins;
}

DevGambleBank::Sends DevGambleBank::Saw(int connection, unsigned department, unsigned command,
                                        const std::vector<std::uint8_t>& payload) {
    // Tested ahead of the department check below, which turns away everything outside department
    // 47.
    if (department == 4 && command == kBankBothBalances && payload.size() >= 16) {
        Purse& purse = m_purses[connection];
        purse.coins = BankRead(payload, 0, 8);
        purse.gambleCoins = BankRead(payload, 8, 8);
        return {};
    }
    if (department != kDepartment) {
        return {};
    }
    if (command == kBankCoins && payload.size() >= 8) {
        // This may create the purse, in which case the other balance starts at 0 until it is told.
        m_purses[connection].coins = BankRead(payload, 0, 8);
    } else if (command == kBankGambleCoins && payload.size() >= 8) {
        // The unit comes first and the result code second, the reverse of the outcome message.
        // Knows is asked so that a machine's start alone does not create a purse with zero
        // balances.
        m_purses[connection].gambleCoins = BankRead(payload, 0, 8);
    } else if (command == kBankSlotStart && payload.size() >= 4 && BankRead(payload, 2, 2) == kBankSlotStartOk &&
               Knows(connection)) {
        m_purses[connection].slotUnit = static_cast<std::uint16_t>(BankRead(payload, 0, 2));
    } else if (command == kBankSlotOutcome && payload.size() >= kBankOutcomeWin + 4 &&
               BankRead(payload, 0, 2) == kBankSlotOutcomeOk && Knows(connection)) {
        const std::uint64_t win = BankRead(payload, kBankOutcomeWin, 4);
        // A spin without a win leaves the balance as it was, so no message follows.
        if (win != 0) {
            Purse& purse = m_purses[connection];
            purse.coins += win;
            return {{connection, Balance(kBankCoins, purse.coins)}};
        }
    }
    return {};
}

DevGambleBank::Sends DevGambleBank::Handle(int connection, unsigned command, const std::vector<std::uint8_t>& payload,
                                           std::string& note) {
    const auto found = m_purses.find(connection);
    if (command == kBankSlotSpin) {
        // Such a spin is dropped without an answer or a note, unlike an exchange from an unknown
        // connection, which gets a refusal.
        if (found == m_purses.end() || payload.size() < kBankSpinSize) {
            return {};
        }
        // Eight lines of three-bit counts, two in each of the four bytes.
        std::uint64_t bets = 0;
        for (std::size_t i = 0; i < kBankSpinSize; ++i) {
            // The low three bits and the next three are separate counts and the top two bits are
            // ignored: 0x0A holds 2 and 1, so 3 bets, costing 30 at a unit of 10.
            bets += (payload[i] & 7u) + ((payload[i] >> 3) & 7u);
        }
        Purse& purse = found->second;
        const std::uint64_t cost = bets * purse.slotUnit;
        purse.coins -= std::min(cost, purse.coins);
        note = "slot spin of " + std::to_string(bets) + " bets";
        return {{connection, Balance(kBankCoins, purse.coins)}};
    }
    if (command != kBankCoinTab && command != kBankMoneyTab) {
        return {};
    }
    if (payload.size() < 8) {
        return {};
    }
    // Read as signed so that a value with the top bit set turns negative and is refused below.
    const auto amount = static_cast<std::int64_t>(BankRead(payload, 0, 8));
    const bool coinTab = command == kBankCoinTab;
    const unsigned ack = coinTab ? kBankCoinTabAck : kBankMoneyTabAck;
    Sends sends;
    // The order matters: the purse is dereferenced only once it is known to exist, and the amount
    // is cast to unsigned only once it is above 0.
    if (found == m_purses.end() || amount <= 0 ||
        static_cast<std::uint64_t>(amount) > (coinTab ? found->second.gambleCoins : found->second.coins)) {
        sends.emplace_back(connection, DevReply{kDepartment, ack, BankResult(coinTab ? kCoinTabShort : kMoneyTabShort)});
        note = std::string(coinTab ? "coin" : "money") + " exchange of " + std::to_string(amount) + " refused";
        return sends;
    }
    Purse& purse = found->second;
    const auto taken = static_cast<std::uint64_t>(amount);
    if (coinTab) {
        purse.gambleCoins -= taken;
        purse.coins += taken;
    } else {
        // Selling for money lowers the coins and credits nothing, so only the coin balance is sent
        // after the acknowledgement.
        purse.coins -= taken;
    }
    sends.emplace_back(connection, DevReply{kDepartment, ack, BankResult(coinTab ? kCoinTabOk : kMoneyTabOk)});
    sends.emplace_back(connection, Balance(kBankCoins, purse.coins));
    if (coinTab) {
        sends.emplace_back(connection, Balance(kBankGambleCoins, purse.gambleCoins));
    }
    note = std::string(coinTab ? "coin" : "money") + " exchange of " + std::to_string(amount);
    return sends;
}

DevGambleBank::Sends DevGambleBank::Settle(int connection, std::int64_t change) {
    const auto found = m_purses.find(connection);
    if (found == m_purses.end()) {
        return {};
    }
    Purse& purse = found->second;
    if (change < 0) {
        // A loss is capped at the coins held: -50 against 30 coins leaves 0. A change of 0 still
        // sends the balance.
        purse.coins -= std::min(static_cast<std::uint64_t>(-change), purse.coins);
    } else {
        purse.coins += static_cast<std::uint64_t>(change);
    }
    return {{connection, Balance(kBankCoins, purse.coins)}};
}

} // namespace devserver
