/*
 * Runs trades between two connections on department 19, from proposal to exchange of items. Handle
 * keeps a pending proposal under its target; accepting it calls Start, which gives both
 * connections a Side naming the other. Offers, withdrawals and confirmations then work on those
 * two sides, until the second confirmation runs Exchange or a cancel or Forget runs End. The two
 * sides exist as a pair, so they are made together and erased together. Items are the demo records
 * of DevStore::Wares, and bag changes go out as 12/1.
 */
#include "tools/devserver/DevTrade.h"

#include "tools/devserver/DevStore.h"

namespace devserver {

namespace {

DevReply Reply(unsigned command, std::vector<std::uint8_t> payload = {}) {
    return DevReply{19, command, std::move(payload)};
}

std::vector<std::uint8_t> U16Body(std::uint16_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
}

// The remainder gives every bag slot an item, where a store would skip the slot: with three wares,
// slot 4 stands for ware 1, the money item.
const std::vector<std::uint8_t>& TradeItemOf(std::uint8_t bagSlot) {
    const auto& wares = DevStore::Wares();
    return wares[bagSlot % wares.size()];
}

// 12/1 naming the bag cell twice with the record (an id of 0xFFFF empties it).
DevReply TradeCellChange(std::uint8_t cell, const std::vector<std::uint8_t>& record) {
    const auto location = static_cast<std::uint16_t>(DevStore::kBagKind << 10 | cell);
    std::vector<std::uint8_t> body = U16Body(location);
    const std::vector<std::uint8_t> again = U16Body(location);
    body.insert(body.end(), again.begin(), again.end());
    body.insert(body.end(), record.begin(), record.end());
    return DevReply{12, 1, std::move(body)};
}

} // namespace

// Returns -1 when the connection is not trading; callers test for a negative value.
int DevTrade::PartnerOf(int connection) const {
    const auto found = m_trades.find(connection);
    return found != m_trades.end() ? found->second.partner : -1;
}

// Assigning fresh sides clears offers and confirmations, and each party is told the other's
// handle.
DevTrade::Sends DevTrade::Start(int proposer, int target) {
    m_trades[proposer] = Side{target};
    m_trades[target] = Side{proposer};
    return {{proposer, Reply(9, U16Body(m_handleOf(target)))},
            {target, Reply(9, U16Body(m_handleOf(proposer)))}};
}

// The partner is looked up before anything is erased, since only this side names it. A toSelf of 0
// sends the connection itself nothing, and without a trade nobody else is told.
DevTrade::Sends DevTrade::End(int connection, unsigned toOther, unsigned toSelf) {
    const int partner = PartnerOf(connection);
    Sends sends;
    if (partner >= 0) {
        sends.emplace_back(partner, Reply(toOther));
        m_trades.erase(partner);
    }
    if (toSelf != 0) {
        sends.emplace_back(connection, Reply(toSelf));
    }
    m_trades.erase(connection);
    return sends;
}

DevTrade::Sends DevTrade::Handle(int connection, unsigned command,
                                 const std::vector<std::uint8_t>& payload, std::string& note) {
    const int partner = PartnerOf(connection);
    // The first switch holds the commands that need no running trade; the rest fall through to the
    // partner check and the second switch.
    switch (command) {
    case 1: { // a proposal to the character of a handle
        if (payload.size() < 2 || partner >= 0) {
            return {};
        }
        const int target = m_connectionOf(static_cast<std::uint16_t>(payload[0] | payload[1] << 8));
        if (target < 0 || target == connection || PartnerOf(target) >= 0) {
            return {};
        }
        // Keyed by target, so a newer proposal to the same character replaces the one still
        // waiting.
        m_proposals[target] = connection;
        note = "trade proposed to " + std::to_string(target);
        return {{target, Reply(2)}};
    }
    case 3: // refused
    case 6: { // accepted
        const auto found = m_proposals.find(connection);
        if (found == m_proposals.end()) {
            return {};
        }
        const int proposer = found->second;
        m_proposals.erase(found);
        if (command == 3) {
            return {{proposer, Reply(4)}};
        }
        note = "trade started";
        return Start(proposer, connection);
    }
    case 7: // the proposer takes its proposal back
        for (auto it = m_proposals.begin(); it != m_proposals.end(); ++it) {
            if (it->second == connection) {
                // The target is copied out because erasing invalidates the iterator, which is also
                // why the loop returns at once.
                const int target = it->first;
                m_proposals.erase(it);
                return {{target, Reply(8)}};
            }
        }
        return {};
    default:
        break;
    }
    if (partner < 0) {
        return {};
    }
    // A partner was found, so this entry exists and the lookup does not create one.
    Side& side = m_trades[connection];
    switch (command) {
    case 10:
        note = "trade canceled";
        return End(connection, 11, 36);
    case 13: // a bag slot offered: the next trade slot
        if (payload.empty() || side.nextSlot >= kTradeSlots) {
            return {};
        }
    {
        // Slot numbers only go up, and a withdrawal does not free one. With nextSlot at 2,
        // offering bag slot 4 answers the sender {4, 2} and sends the partner 2 followed by the
        // record of ware 1.
        const std::uint8_t slot = side.nextSlot++;
        side.offered[slot] = payload[0];
        std::vector<std::uint8_t> item{slot};
        const std::vector<std::uint8_t>& record = TradeItemOf(payload[0]);
        item.insert(item.end(), record.begin(), record.end());
        return {{connection, Reply(15, std::vector<std::uint8_t>{payload[0], slot})}, {partner, Reply(16, item)}};
    }
    case 17:
        if (payload.empty()) {
            return {};
        }
    {
        // The payload names the trade slot, not the bag slot. Withdrawing an empty slot changes
        // nothing, but both are still told.
        side.offered.erase(payload[0]);
        const std::vector<std::uint8_t> slot(1, payload[0]);
        Sends sends;
        sends.emplace_back(connection, Reply(19, slot));
        sends.emplace_back(partner, Reply(20, slot));
        return sends;
    }
    case 21:
        if (payload.size() < 8) {
            return {};
        }
        // Passed on as received; nothing of it is kept in the side.
        return {{partner, Reply(24, payload)}};
    case 25:
        return {{connection, Reply(27)}, {partner, Reply(28)}};
    case 31: {
        side.confirmed = true;
        // The first to confirm only notifies the partner; the second one completes the trade.
        if (!m_trades[partner].confirmed) {
            return {{partner, Reply(34)}};
        }
        note = "trade done";
        Sends sends = {{partner, Reply(34)}, {connection, Reply(35)}, {partner, Reply(35)}};
        for (auto& send : Exchange(connection, partner)) {
            sends.push_back(std::move(send));
        }
        // Erased only now, because Exchange reads the offers of both sides.
        m_trades.erase(partner);
        m_trades.erase(connection);
        return sends;
    }
    default:
        return {};
    }
}

DevTrade::Sends DevTrade::Exchange(int connection, int partner) {
    Sends sends;
    const std::vector<std::uint8_t> nothing = {0xFF, 0xFF};
    for (const auto& [from, to] : {std::pair{connection, partner}, std::pair{partner, connection}}) {
        // All offered cells are emptied before any is filled, as arrivals reuse them; the other
        // order would wipe items just received.
        for (const auto& [slot, bagSlot] : m_trades[from].offered) {
            sends.emplace_back(from, TradeCellChange(bagSlot, nothing));
        }
    }
    for (const auto& [from, to] : {std::pair{connection, partner}, std::pair{partner, connection}}) {
        // The receiver's own offered cells are free now; then the cells from kArrivalCell.
        std::vector<std::uint8_t> cells;
        for (const auto& [slot, bagSlot] : m_trades[to].offered) {
            cells.push_back(bagSlot);
        }
        std::uint8_t next = kArrivalCell;
        std::size_t used = 0;
        for (const auto& [slot, bagSlot] : m_trades[from].offered) {
            // Example: one side offers bag slots 0 and 1, the other slot 2. The other gets the
            // first item in cell 2 and the second in kArrivalCell; the one gets its item in cell
            // 0, and cell 1 stays empty.
            const std::uint8_t cell = used < cells.size() ? cells[used] : next++;
            ++used;
            sends.emplace_back(to, TradeCellChange(cell, TradeItemOf(bagSlot)));
        }
    }
    return sends;
}

DevTrade::Sends DevTrade::Forget(int connection) {
    // Drops the proposal waiting for this connection, then those it made itself, so none can be
    // accepted after it has gone. No message is sent for them; only a running trade's partner
    // hears 19/11.
    m_proposals.erase(connection);
    for (auto it = m_proposals.begin(); it != m_proposals.end();) {
        it = it->second == connection ? m_proposals.erase(it) : std::next(it);
    }
    return End(connection, 11, 0);
}

} // namespace devserver
