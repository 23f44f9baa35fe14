#pragma once
// The development server's zone role: the zone login (6/1) checked against digests the
// server computes over the same data folder as the client's, answered with the
// character's data (from the store of the accounts file, DevLogin.h) and the stat block
// 6/2 (which places the character at its map's entry point), or refused with 6/4. It
// keeps each connection's session and account: the game's logout start (4/113) is noted
// (the world manager answers the exit that follows), and a map that is ready (6/3) starts
// the sight updates around the character. It also sends a map change (6/9 on this server,
// 6/10 to another) and takes the character's next zone login on the new map.

#include "tools/devserver/DevLogin.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

class DevZone {
public:
    static constexpr std::size_t kDigestCount = 49;
    static constexpr std::size_t kDigestSize = 32;
    static constexpr std::size_t kLoginSize = 22 + kDigestCount * kDigestSize;
    // Refusal codes: a data table that differs (the byte after it names the table), a
    // character the store does not have, a login body of the wrong size.
    static constexpr std::uint16_t kDataFileRefused = 327;
    static constexpr std::uint16_t kUnknownChar = 323;
    static constexpr std::uint16_t kBadLogin = 321;
    // The handle of a logged-in character: this plus its place in the store.
    static constexpr std::uint16_t kFirstCharHandle = 500;
    // Characters logging in where another one stands already are put this far east of it:
    // near enough to talk, with room between the two (a figure is 44 units wide) and
    // clear of the NPC walkers' squares round the newcomer (DevWalkers).
    static constexpr std::int32_t kNeighbourGap = 120;
    // The session keys of map changes to another server count up from here.
    static constexpr std::uint16_t kFirstLinkKey = 0x4C00;

    explicit DevZone(const DevLogin& login) : m_login(login) {}

    // The digest of every data table of the check list, in list order: the MD5 of the
    // file with that name (in any case) anywhere below the folder; 32 zero bytes for a file
    // that is not there (as the client sends for a table it did not load).
    void ComputeDigests(const std::string& dataFolder);
    const std::array<std::array<char, kDigestSize>, kDigestCount>& Digests() const {
        return m_digests;
    }

    // The answers to one client message of the connection, and a line for the log.
    std::vector<DevReply> Handle(int connection, unsigned department, unsigned command,
                                 const std::vector<std::uint8_t>& payload, std::string& note);
    void Forget(int connection) { m_sessions.erase(connection); }

    // A map's entry point (the map table's x and y).
    struct MapPoint {
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::uint16_t id = 0; // the map's row id
        std::int32_t kind = 0; // the map table's map kind (a mini-house room 2, a gamble house 7)
    };
    // The entry points of the maps of the folder's map table ("MapInfo.zrn", found as the
    // digests find their files), by map name; read by ComputeDigests.
    const std::map<std::string, MapPoint>& MapEntries() const { return m_mapEntries; }
    // The dice tables' fifteen payout rates (hundredths): the first row of the folder's
    // "DiceDividind.zrn" (the mini house) or "GBDICEDividind.zrn" (the gamble house), as the
    // client reads them; all zero without the table. Read by ComputeDigests.
    using DiceRates = std::array<std::uint16_t, 15>;
    const DiceRates& HouseDiceRates() const { return m_houseDiceRates; }
    const DiceRates& GambleDiceRates() const { return m_gambleDiceRates; }

    // The sight updates of a connection whose map is ready (6/3): the messages that bring
    // the players and monsters around the account's character. None are sent without one.
    using SightStarter =
        std::function<std::vector<DevReply>(int connection, const std::string& account)>;
    void SetSightStarter(SightStarter starter) { m_sightStarter = std::move(starter); }
    // Where the zone login of the connection put its character ((0, 0) for none).
    MapPoint PlaceOf(int connection) const {
        const auto found = m_sessions.find(connection);
        return found != m_sessions.end() ? found->second.place : MapPoint{};
    }

    // The character's messages of a zone login, the stat block 6/2 last: the character
    // stands on `map` at `entry`.
    static std::vector<DevReply> CharacterData(const DevChar& character, std::uint32_t number,
                                               const std::string& map, MapPoint entry);

    // A map change of the connection's character to the entry point of `map`: 6/9 when
    // the map is on this server (the session moves there at once), else 6/10 naming this
    // zone role at `address`:`port` with a session key that the character's next zone
    // login carries to arrive on `map`. None (and the reason in `note`) for a map the map
    // table lacks or a connection without a login.
    std::optional<DevReply> Link(int connection, const std::string& map, bool otherServer,
                                 const std::string& address, std::uint16_t port,
                                 std::string& note);
    // The answer to the chat line "&adminlevel" (8/1): the notice "Admin level is 100"
    // (8/17) when the connection's account is an administrator; none for any other line
    // (and for other accounts, with the reason in `note`).
    std::optional<DevReply> AdminLevelNotice(int connection, const std::vector<std::uint8_t>& payload,
                                             std::string& note) const;
    // Whether the connection's character stands on a map the crowd, the walkers and the
    // fighting monster stay out of (a mini-house room, the gamble house).
    bool KeepsCrowdOut(int connection) const;
    // The map the connection's character is on (empty without a login).
    std::string MapOf(int connection) const {
        const auto found = m_sessions.find(connection);
        return found != m_sessions.end() ? found->second.map : std::string();
    }

    // The handle of the connection's character (0 without a login).
    std::uint16_t HandleOf(int connection) const {
        const auto found = m_sessions.find(connection);
        return found != m_sessions.end() ? found->second.handle : 0;
    }
    // The connection whose character has the handle (-1 when none).
    int ConnectionOfHandle(std::uint16_t handle) const {
        for (const auto& [connection, session] : m_sessions) {
            if (handle != 0 && session.handle == handle) {
                return connection;
            }
        }
        return -1;
    }
    // The connections whose characters stand on the same map as the connection's and whose
    // maps are ready, the connection's own among them (none without a ready map).
    std::vector<int> InSight(int connection) const;
    // The connection's map is ready (6/3): it and every other character in sight see each
    // other (7/6 with the other's player record), as (connection, message) pairs.
    std::vector<std::pair<int, DevReply>> Meet(int connection);
    // The 7/6 player record of the connection's character.
    std::optional<DevReply> PlayerOf(int connection) const;
    // The answer to a targeting (9/1 with the target's handle): its information 9/2 (kind
    // 0, the main character's target) with full HP and SP of kDevCharMaxHP and
    // kDevCharMaxSP, no LP and level 1, so that the target frame's bars show them. None
    // for a body too short to name a handle.
    static std::optional<DevReply> TargetInfo(const std::vector<std::uint8_t>& payload);
    // The answer to a side inventory's page request when nothing is kept for the player:
    // 12/32 (a charged-goods page) gets an empty page 12/33 (result 4161, the list to be
    // emptied, no records), 12/44 (a compensation page) an empty 12/45. None for any
    // other message.
    static std::optional<DevReply> EmptySidePage(unsigned department, unsigned command);

private:
    void ReadMapEntries(const std::map<std::string, std::filesystem::path>& files);
    static DiceRates ReadDiceRates(const std::map<std::string, std::filesystem::path>& files, const char* name);

    struct Session {
        std::uint16_t session = 0;
        std::string account;
        std::string name; // the character's
        std::string map;
        MapPoint place;  // where its zone login (or a later map change) put the character
        std::uint16_t handle = 0;
        bool ready = false; // its map is ready (6/3) and it sees the others
    };
    // A map change to another server that waits for the character's zone login there.
    struct PendingLink {
        std::string name;
        std::string map;
        MapPoint place;
    };

    const DevLogin& m_login;
    std::array<std::array<char, kDigestSize>, kDigestCount> m_digests{};
    std::map<int, Session> m_sessions;
    std::map<std::string, MapPoint> m_mapEntries;
    DiceRates m_houseDiceRates{};
    DiceRates m_gambleDiceRates{};
    std::map<std::uint16_t, PendingLink> m_pendingLinks; // by session key
    std::uint16_t m_nextLinkKey = kFirstLinkKey;
    SightStarter m_sightStarter;
};

} // namespace devserver
