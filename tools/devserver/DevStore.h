#pragma once
// The development server's player stores on the zone role. A character opens a sell store
// (26/1: a 30-byte title, a byte (count << 1) | kind, 12-byte entries of bag slot, store
// slot, price and quantity): the owner hears 26/2 with 2625 and the characters in its
// sight 26/3 (the sign). A look (26/7 with the owner's handle) or a refresh (26/10) gets
// the wares (26/8 or 26/11: 2625, the owner, the count and per ware its length, store
// slot, price and item record). A purchase (26/13: owner, store slot, quantity) sells the
// ware once: the buyer hears 26/14 with 2625, the owner 26/15 with the slot emptied; a slot
// that holds nothing answers 2645 (sold out). Closing (26/4) or leaving ends the store
// (26/5 with 2625 to the owner, 26/6 to the others). Buy stores are not kept (2626).
//
// The server does not keep the characters' bags: the ware offered from bag slot i is the
// demo item i of kWares (a recall scroll, a stack of the demo money item), and a bought
// ware reaches the buyer's bag (12/1) in the next of its cells from cell 0 on, in the order
// bought (the scenarios that open stores leave the bag empty).

#include "tools/devserver/DevLogin.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

class DevStore {
public:
    using Sends = std::vector<std::pair<int, DevReply>>;
    using HandleOf = std::function<std::uint16_t(int connection)>;
    using ConnectionOf = std::function<int(std::uint16_t handle)>;
    using InSight = std::function<std::vector<int>(int connection)>;

    static constexpr std::uint16_t kDone = 2625;
    static constexpr std::uint16_t kRefused = 2626;
    static constexpr std::uint16_t kSoldOut = 2645;
    static constexpr std::size_t kTitleSize = 28;
    static constexpr std::size_t kEntrySize = 12;
    static constexpr std::uint8_t kSlots = 20;
    // The bag's location kind and the cells bought wares go to.
    static constexpr std::uint16_t kBagKind = 9;
    static constexpr std::uint8_t kBagCells = 144;
    // The demo items a store sells, by the bag slot they are offered from.
    static const std::vector<std::vector<std::uint8_t>>& Wares();

    DevStore(HandleOf handleOf, ConnectionOf connectionOf, InSight inSight)
        : m_handleOf(std::move(handleOf)), m_connectionOf(std::move(connectionOf)),
          m_inSight(std::move(inSight)) {}

    // A department-26 message of the connection: what to send to whom, and a log line.
    Sends Handle(int connection, unsigned command, const std::vector<std::uint8_t>& payload,
                 std::string& note);
    // The connection is gone: its store closes for those who see it.
    Sends Forget(int connection);
    bool IsOpen(int connection) const { return m_stores.count(connection) != 0; }

private:
    struct Ware {
        std::uint64_t price = 0;
        std::vector<std::uint8_t> record;
    };
    struct Store {
        std::vector<std::uint8_t> title; // 30 bytes: the text and the 16-bit value
        std::map<std::uint8_t, Ware> wares; // by store slot
    };
    Sends Open(int connection, const std::vector<std::uint8_t>& payload, std::string& note);
    DevReply WareList(unsigned command, std::uint16_t owner, const Store& store) const;
    Sends Close(int connection, bool answer);

    HandleOf m_handleOf;
    ConnectionOf m_connectionOf;
    InSight m_inSight;
    std::map<int, Store> m_stores; // by owner connection
    std::map<int, std::uint8_t> m_boughtCells; // the next bag cell by buyer connection
};

} // namespace devserver
