#pragma once
// A scripted player beside the real one: it logs in to the world manager with its account
// (the world key the development server hands out for world 1), starts the character of
// its slot, enters the zone with the digests of the data folder and reports its map ready.
// Once another logged-in player comes into sight it greets them, whispers to them once and then
// says a line now and then; every whisper it receives is answered. Later it invites them
// to a party and asks for their friendship; when they join it makes an expedition of the
// party, posts a leaders' notice and a line of expedition chat; invitations and friend
// requests it receives are accepted. With a trade time it proposes a trade, offers money,
// locks and confirms (PeerOptions::tradeMs); with a store time it opens a sell store of two
// wares (PeerOptions::storeMs).
//
// The decisions are kept apart from the sockets (ChatPeer::Take returns what to send), so
// that they can be checked without a server.

#include "tools/devserver/DevLogin.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace chatpeer {

struct PeerOptions {
    std::string account = "talker";
    std::uint8_t slot = 0;
    std::uint8_t world = 1;
    long long greetMs = 1500; // after another player came into sight
    long long sayMs = 8000;   // between later lines
    // After the other player came into sight (-1: never): a party invitation and a friend
    // request. Once the player joins the party, the peer makes an expedition of it and
    // gives its notice and a line of its chat.
    long long socialMs = 12000;
    // After the other player came into sight (-1: never): a trade proposal. In a trade the
    // peer offers the item of bag slot kTradeBagSlot and kTradeMoney, locks, and confirms
    // once the player has locked; a trade not
    // done tradeWaitMs after it started is canceled. A proposal of the player is accepted.
    long long tradeMs = -1;
    long long tradeWaitMs = 20000;
    // After the other player came into sight (-1: never): a sell store titled kStoreTitle
    // of the items of bag slots 0 to 2 at kStorePrices, for the player to browse and buy.
    long long storeMs = -1;
};

// A message to send: on the world-manager connection or on the zone's.
struct PeerSend {
    bool zone = false;
    devserver::DevReply message;
};

class ChatPeer {
public:
    enum class Step { WorldLogin, CharList, ZoneAddress, ZoneLogin, InGame };
    static constexpr std::size_t kNameSize = 20;

    ChatPeer(PeerOptions options, std::vector<std::array<char, 32>> digests)
        : m_options(std::move(options)), m_digests(std::move(digests)) {}

    // The world manager's seed arrived: the login to send.
    std::vector<PeerSend> OnWorldReady();
    // A message from the world manager or the zone at `nowMs`: what to send in answer.
    std::vector<PeerSend> Take(bool zone, const devserver::DevReply& message, long long nowMs);
    // The zone's seed arrived: the zone login.
    std::vector<PeerSend> OnZoneReady();
    // The lines due by `nowMs`.
    std::vector<PeerSend> Tick(long long nowMs);

    Step GetStep() const { return m_step; }
    // The zone port 4/3 named (0 before).
    std::uint16_t GetZonePort() const { return m_zonePort; }
    const std::string& GetPartner() const { return m_partner; }

    static devserver::DevReply SayMessage(const std::string& text);
    static devserver::DevReply WhisperMessage(const std::string& name, const std::string& text);
    // The expedition's notice (44/66) and chat (44/63) lines.
    static constexpr const char* kNoticeText = "Gather at the fountain!";
    static constexpr const char* kRaidChatText = "Expedition ready.";
    // The money the peer offers in a trade (copper).
    static constexpr std::uint64_t kTradeMoney = 1234567;
    // The bag slot whose item the peer offers in a trade.
    static constexpr std::uint8_t kTradeBagSlot = 2;
    // The peer's store: its title and the prices (copper) of its two wares.
    static constexpr const char* kStoreTitle = "Talker's wares";
    static constexpr std::uint32_t kStorePrices[3] = {500, 2000, 1234567};
    // The store's open request (26/1): the title and the wares in store slots 0 and 1.
    static devserver::DevReply StoreOpenMessage();

private:
    PeerOptions m_options;
    std::vector<std::array<char, 32>> m_digests;
    Step m_step = Step::WorldLogin;
    std::uint16_t m_session = 0;
    std::uint16_t m_zonePort = 0;
    std::uint16_t m_handle = 0;
    std::string m_name;
    std::string m_partner; // the first other player seen
    long long m_nextLineMs = -1;
    long long m_socialMs = -1;
    long long m_tradeMs = -1;
    long long m_tradeEndMs = -1;
    long long m_storeMs = -1;
    std::uint16_t m_partnerHandle = 0;
    std::size_t m_lines = 0;
};

} // namespace chatpeer
