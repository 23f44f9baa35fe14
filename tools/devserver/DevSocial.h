#pragma once
// The development server's parties, friends and expeditions on the world-manager role,
// between the characters DevChat knows by connection: an invitation (14/2) reaches the
// named character as 14/3; its acceptance (14/4) makes or grows the inviter's party (14/7
// to the inviter, the member list 14/9 to every member, followed by the members' class,
// level and maxima 14/51 and their points 14/50); a leave (14/10) tells the members
// (14/11) and dissolves a party left alone (14/30). A friend request (21/1) reaches the
// named character (21/3); a yes (21/4) gives both the other's record (21/8) and the asker
// 21/9, a no gives the asker 21/11. A party's master makes an expedition (44/1): 44/2, then
// 44/3 and 44/5 to every member; its chat (44/63) and notice (44/66) reach every member as
// 44/65 and 44/68. A rename on demand (45/9) is announced to everyone as 45/13. The party
// finder's board holds 25 demo seekers; a page request (14/84) gets its page (14/85), a
// registration (14/80) puts the character's message on the board (14/81) and an
// unregistration (14/82) takes it off (14/83 with 1365).

#include "tools/devserver/DevLogin.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

class DevSocial {
public:
    using Sends = std::vector<std::pair<int, DevReply>>;
    // The name of a connection's character (empty when it has none).
    using NameOf = std::function<std::string(int connection)>;
    // A character's level by name (1 for one the store does not have).
    using LevelOf = std::function<std::uint16_t(const std::string& name)>;

    static constexpr std::uint16_t kJoined = 1217;
    static constexpr std::uint16_t kRaidDone = 7808;
    static constexpr std::size_t kMaxPartyMembers = 5;
    static constexpr std::uint16_t kMatchUnregistered = 1365;
    static constexpr std::size_t kMatchSeekers = 25;

    explicit DevSocial(NameOf nameOf, LevelOf levelOf = {})
        : m_nameOf(std::move(nameOf)), m_levelOf(std::move(levelOf)) {}

    // A world-manager message of the connection: what to send to whom, and a line for the
    // log. Bodies shorter than their fields get nothing.
    Sends Handle(int connection, unsigned department, unsigned command,
                 const std::vector<std::uint8_t>& payload, std::string& note);
    // The connection's character is gone: it leaves its party.
    Sends Forget(int connection);
    // The connections in the connection's party, itself included (empty without a party).
    std::vector<int> PartyOf(int connection) const;
    bool IsRaid(int connection) const;

private:
    struct PartyState {
        std::vector<int> members; // the master first
        bool raid = false;
    };
    int FindByName(const std::string& name) const;
    Sends MemberList(const PartyState& party) const;
    Sends Leave(int connection);
    Sends ToParty(const PartyState& party, const DevReply& reply) const;
    // 14/85: the page of the board (rows a page as asked), the asker's registered flag.
    DevReply MatchPage(const std::string& self, std::uint16_t page, std::uint8_t rows);
    void SeedMatchBoard();
    PartyState* Find(int connection);
    const PartyState* Find(int connection) const;

    NameOf m_nameOf;
    LevelOf m_levelOf;
    std::vector<int> m_connections; // every connection that named a character
    std::vector<PartyState> m_parties;
    std::map<int, std::string> m_renamed;
    // The party finder's board: name and message, in registration order.
    std::vector<std::pair<std::string, std::string>> m_matchBoard;
    bool m_matchSeeded = false;
};

} // namespace devserver
