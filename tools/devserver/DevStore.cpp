/*
 * Turns a connection's department-26 messages into the replies each side gets, with at most one
 * sell store per owner connection. Handle picks the work: Open parses an offer into a Store,
 * WareList shows it, a purchase takes one ware out of it, and Close ends it, as Forget does
 * without an answer to the owner. They share the map of open stores, so a look or a purchase finds
 * wares only between Open and Close. The items come from the fixed list in Wares, which the trades
 * use too.
 */
#include "tools/devserver/DevStore.h"

#include <algorithm>
#include <iterator>

namespace devserver {

namespace {

constexpr std::size_t kTitleField = 30;
constexpr std::size_t kEntriesAt = kTitleField + 1;

DevReply StoreReply(unsigned command, std::vector<std::uint8_t> payload = {}) {
    return DevReply{26, command, std::move(payload)};
}

// Reads the low byte first. Nothing checks the range here, so callers compare the payload's size
// with their fields before reading.
std::uint16_t StoreU16At(const std::vector<std::uint8_t>& body, std::size_t at) {
    return static_cast<std::uint16_t>(body[at] | body[at + 1] << 8);
}

std::uint32_t StoreU32At(const std::vector<std::uint8_t>& body, std::size_t at) {
    return StoreU16At(body, at) | static_cast<std::uint32_t>(StoreU16At(body, at + 2)) << 16;
}

std::vector<std::uint8_t> StoreResult(std::uint16_t result) {
    std::vector<std::uint8_t> body;
    AppendU16(body, result);
    return body;
}

// The sword's record: id, then its attributes (upgrade level at 0, no titles, no gems,
// no time limit, the random options at 64).
std::vector<std::uint8_t> SwordWare() {
    constexpr std::size_t kAttributes = 2;
    std::vector<std::uint8_t> record(91, 0);
    record[0] = 143;
    record[kAttributes + 0] = 3;
    for (std::size_t at : {7u, 13u, 19u, 48u, 51u, 54u}) {
        record[kAttributes + at] = 0xFF;
        record[kAttributes + at + 1] = 0xFF;
    }
    // With the two id bytes in front, attribute offset 64 puts these seven bytes at 66 to 72 of
    // the 91-byte record.
    const std::uint8_t options[] = {2 << 1 | 1, 0, 2, 0, 7, 4, 0};
    std::copy(std::begin(options), std::end(options), record.begin() + kAttributes + 64);
    return record;
}

} // namespace

// Built once, on the first call. Position matters: Open uses the offered bag slot as the index
// here, so reordering the list changes what each slot sells.
const std::vector<std::vector<std::uint8_t>>& DevStore::Wares() {
    // One demo recall scroll (112: its count byte 1; a stacking ware of count 0 would
    // show as an empty slot), the demo money item (124, an amount item holding 150 of its
    // 200, shown as 75 %) and the demo sword (143) at
    // upgrade level 3 with two random options (strength +2, attack +4).
    static const std::vector<std::vector<std::uint8_t>> wares = {
        {0x70, 0x00, 0x01, 0x00, 0x00, 0x00},
        {0x7C, 0x00, 0x96, 0x00, 0x00, 0x00, 0x00, 0x00},
        SwordWare(),
    };
    return wares;
}

DevStore::Sends DevStore::Open(int connection, const std::vector<std::uint8_t>& payload,
                               std::string& note) {
    // The size check comes first because the count byte at 30 is read next. A second store on the
    // same connection is refused and the first stays as it was.
    if (payload.size() < kEntriesAt || m_stores.count(connection)) {
        return {{connection, StoreReply(2, StoreResult(kRefused))}};
    }
    // The low bit is the kind and the rest the count: a byte of 5 means two entries in a sell
    // store, which needs 31 + 2 * 12 = 55 bytes.
    const std::size_t count = payload[kTitleField] >> 1;
    const bool sell = (payload[kTitleField] & 1) != 0;
    if (!sell || count == 0 || payload.size() < kEntriesAt + count * kEntrySize) {
        return {{connection, StoreReply(2, StoreResult(kRefused))}};
    }
    Store store;
    store.title.assign(payload.begin(), payload.begin() + kTitleField);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kEntriesAt + i * kEntrySize;
        const std::uint8_t bagSlot = payload[at];
        const std::uint8_t storeSlot = payload[at + 1];
        // An entry outside the demo items or the store's 20 slots is skipped without refusing the
        // others; the store is refused only if no entry is left. Of two entries for the same store
        // slot the later one wins.
        if (bagSlot >= Wares().size() || storeSlot >= kSlots) {
            continue;
        }
        // The high half is widened to 64 bits before the shift, since shifting a 32-bit value by
        // 32 is undefined.
        const std::uint64_t price = StoreU32At(payload, at + 2) | std::uint64_t{StoreU32At(payload, at + 6)} << 32;
        store.wares[storeSlot] = Ware{price, Wares()[bagSlot]};
    }
    if (store.wares.empty()) {
        return {{connection, StoreReply(2, StoreResult(kRefused))}};
    }
    // The sign: owner, a value, the sign kind (a sell store), the title, the title's value.
    std::vector<std::uint8_t> sign;
    AppendU16(sign, m_handleOf(connection));
    // Zeros pad the sign to 14 bytes, so the kind lands at 14 and the title at 15 to 44.
    sign.resize(14, 0);
    sign.push_back(1);
    sign.insert(sign.end(), store.title.begin(), store.title.begin() + kTitleSize);
    sign.insert(sign.end(), store.title.begin() + kTitleSize, store.title.end());
    note = "store opened with " + std::to_string(store.wares.size()) + " wares";
    // The move empties the local store, so the sign and the log line are made from it before this.
    m_stores[connection] = std::move(store);
    Sends sends{{connection, StoreReply(2, StoreResult(kDone))}};
    for (const int other : m_inSight(connection)) {
        sends.emplace_back(other, StoreReply(3, sign));
    }
    return sends;
}

DevReply DevStore::WareList(unsigned command, std::uint16_t owner, const Store& store) const {
    std::vector<std::uint8_t> body = StoreResult(kDone);
    AppendU16(body, owner);
    body.push_back(static_cast<std::uint8_t>(store.wares.size()));
    for (const auto& [slot, ware] : store.wares) {
        // The length counts the slot (1), the price (8) and the record, but not itself: 15 for the
        // 6-byte scroll, 100 for the sword. A longer record must still fit the byte.
        body.push_back(static_cast<std::uint8_t>(9 + ware.record.size()));
        body.push_back(slot);
        AppendU32(body, static_cast<std::uint32_t>(ware.price));
        AppendU32(body, static_cast<std::uint32_t>(ware.price >> 32));
        body.insert(body.end(), ware.record.begin(), ware.record.end());
    }
    return StoreReply(command, std::move(body));
}

// With answer set, the owner hears 26/5 whether or not it had a store; without it, only the
// characters in sight hear anything.
DevStore::Sends DevStore::Close(int connection, bool answer) {
    if (!m_stores.erase(connection)) {
        return answer ? Sends{{connection, StoreReply(5, StoreResult(kRefused))}} : Sends{};
    }
    Sends sends;
    if (answer) {
        sends.emplace_back(connection, StoreReply(5, StoreResult(kDone)));
    }
    std::vector<std::uint8_t> closed;
    AppendU16(closed, m_handleOf(connection));
    for (const int other : m_inSight(connection)) {
        sends.emplace_back(other, StoreReply(6, closed));
    }
    return sends;
}

DevStore::Sends DevStore::Handle(int connection, unsigned command,
                                 const std::vector<std::uint8_t>& payload, std::string& note) {
    switch (command) {
    case 1:
        return Open(connection, payload, note);
    case 4:
        return Close(connection, true);
    case 7:   // a look at the store of a handle
    case 10: { // the same store again
        if (payload.size() < 2) {
            return {};
        }
        const std::uint16_t owner = StoreU16At(payload, 0);
        const auto store = m_stores.find(m_connectionOf(owner));
        if (store == m_stores.end()) {
            // Same head as WareList writes (result, owner, count), here with a count of 0.
            std::vector<std::uint8_t> body = StoreResult(kSoldOut);
            AppendU16(body, owner);
            body.push_back(0);
            return {{connection, StoreReply(command == 7 ? 8 : 11, std::move(body))}};
        }
        note = "store of " + std::to_string(owner) + " shown";
        return {{connection, WareList(command == 7 ? 8 : 11, owner, store->second)}};
    }
    case 13: { // a purchase: owner, store slot, quantity
        if (payload.size() < 5) {
            return {};
        }
        const int ownerConnection = m_connectionOf(StoreU16At(payload, 0));
        const auto store = m_stores.find(ownerConnection);
        const std::uint8_t slot = payload[2];
        // Without a store there is no map to search, so a default iterator stands in. The next
        // condition tests the store first and so never compares that iterator.
        const auto ware = store == m_stores.end() ? decltype(store->second.wares.end()){} : store->second.wares.find(slot);
        if (store == m_stores.end() || ownerConnection == connection || ware == store->second.wares.end()) {
            return {{connection, StoreReply(14, StoreResult(kSoldOut))}};
        }
        // The ware appears in the buyer's next bag cell (12/1 naming that cell twice, as
        // an item that arrives there).
        std::uint8_t& cell = m_boughtCells[connection];
        // The kind sits above the low ten bits: cell 3 gives 9 << 10 | 3 = 9219. It is taken
        // before the cell advances below.
        const auto location = static_cast<std::uint16_t>(kBagKind << 10 | cell);
        std::vector<std::uint8_t> arrival;
        AppendU16(arrival, location);
        AppendU16(arrival, location);
        arrival.insert(arrival.end(), ware->second.record.begin(), ware->second.record.end());
        // A buyer's count starts at 0 with its first purchase and wraps from 143 back to 0.
        cell = static_cast<std::uint8_t>((cell + 1) % kBagCells);
        // The record is already copied into the arrival, as erasing destroys it. The store stays
        // open after its last ware is sold, and a look then answers 2625 with a count of 0.
        store->second.wares.erase(ware);
        note = "store slot " + std::to_string(slot) + " sold";
        return {{connection, StoreReply(14, StoreResult(kDone))},
                {connection, DevReply{12, 1, std::move(arrival)}},
                {ownerConnection, StoreReply(15, {slot, 0, 0})}};
    }
    default:
        return {};
    }
}

DevStore::Sends DevStore::Forget(int connection) {
    // Clearing the count lets a later character on the same connection number start again at cell
    // 0.
    m_boughtCells.erase(connection);
    return Close(connection, false);
}

} // namespace devserver
