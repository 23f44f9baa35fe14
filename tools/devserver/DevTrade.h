#pragma once
// The development server's player trades on the zone role, between the characters of two
// zone connections found by their handles: a proposal (19/1 with the other's handle)
// reaches that character as 19/2; a refusal (19/3) tells the proposer (19/4), the
// proposer's cancel (19/7) tells the other (19/8); an acceptance (19/6) starts the trade
// (19/9 to each with the other's handle). In a trade: an offered bag slot (19/13) takes
// the next trade slot (19/15 to the offerer, 19/16 with the item to the other), a slot
// taken back (19/17) is emptied on both sides (19/19, 19/20), money (19/21) reaches the
// other as 19/24; a lock (19/25) is 19/27 to the locker and 19/28 to the other; a confirm
// (19/31) reaches the other as 19/34, and once both confirmed the trade is done (19/35 to
// both) and the items change hands (12/1: each side's offered bag cells emptied, the
// other's items arriving in them, then in the cells from kArrivalCell on); a cancel
// (19/10) ends it (19/11 to the other, 19/36 to the canceller).
//
// The server does not keep the characters' bags: the item offered from bag slot i is the
// demo item i (modulo their count) of the store's wares (DevStore::Wares).

#include "tools/devserver/DevLogin.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

class DevTrade {
public:
    using Sends = std::vector<std::pair<int, DevReply>>;
    // The handle of a connection's character (0 without one), and the connection of a
    // handle (-1 when none).
    using HandleOf = std::function<std::uint16_t(int connection)>;
    using ConnectionOf = std::function<int(std::uint16_t handle)>;

    static constexpr std::uint8_t kTradeSlots = 12;
    static constexpr std::uint8_t kArrivalCell = 100;

    DevTrade(HandleOf handleOf, ConnectionOf connectionOf)
        : m_handleOf(std::move(handleOf)), m_connectionOf(std::move(connectionOf)) {}

    // A department-19 message of the connection: what to send to whom, and a log line.
    Sends Handle(int connection, unsigned command, const std::vector<std::uint8_t>& payload,
                 std::string& note);
    // The connection is gone: its proposals and its trade end (19/11 to the other side).
    Sends Forget(int connection);
    // The other side of the connection's trade (-1 without one).
    int PartnerOf(int connection) const;

private:
    struct Side {
        int partner = -1;
        std::uint8_t nextSlot = 0;
        bool confirmed = false;
        std::map<std::uint8_t, std::uint8_t> offered; // bag slot by trade slot
    };
    Sends Start(int proposer, int target);
    // The items of a done trade changing hands.
    Sends Exchange(int connection, int partner);
    Sends End(int connection, unsigned toOther, unsigned toSelf);

    HandleOf m_handleOf;
    ConnectionOf m_connectionOf;
    std::map<int, int> m_proposals; // target -> proposer
    std::map<int, Side> m_trades;
};

} // namespace devserver
