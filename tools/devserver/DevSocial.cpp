/*
 * Plays the server's side of parties, the party finder, friend requests, expeditions and renames.
 * Handle takes one client message and returns the replies as pairs of connection and message, for
 * the caller to send. Characters are addressed by name, which is looked up among the connections
 * that Handle has seen, so a client can be reached only after its first message here. Parties, the
 * finder's board and that list of connections are the shared state; an expedition is a party with
 * its raid flag set. Forget takes a connection out of its party and the list.
 */
#include "tools/devserver/DevSocial.h"

#include <algorithm>
#include <cstring>

namespace devserver {

namespace {

constexpr std::size_t kName = 20;

// Appends a field of exactly 20 bytes: a shorter name is padded with zeros, a longer one is cut. A
// name of 20 bytes has no closing zero, which is why NameAt bounds its search.
void PutName(std::vector<std::uint8_t>& body, const std::string& name) {
    const std::size_t at = body.size();
    body.resize(at + kName, 0);
    std::memcpy(body.data() + at, name.data(), std::min(name.size(), kName));
}

// A payload too short for the whole field gives an empty name, the same as a field of zeros.
// FindByName never matches an empty name, so the handlers need no size check of their own for it.
std::string NameAt(const std::vector<std::uint8_t>& payload, std::size_t at) {
    if (payload.size() < at + kName) {
        return {};
    }
    const char* text = reinterpret_cast<const char*>(payload.data() + at);
    return std::string(text, strnlen(text, kName));
}

DevReply Reply(unsigned department, unsigned command, std::vector<std::uint8_t> payload = {}) {
    return DevReply{department, command, std::move(payload)};
}

// A friend record (72 bytes) of a name: level 1, present.
std::vector<std::uint8_t> FriendRecord(const std::string& name) {
    // Four bytes come before the name, so it fills 4 to 23 and the values set below start right
    // behind it at 24.
    std::vector<std::uint8_t> record(4, 0);
    PutName(record, name);
    record.resize(72, 0);
    record[24] = 1;
    record[25] = 1;
    record[26] = 1;
    return record;
}

} // namespace

// The flag makes this run once, so each finder request can call it first without adding the
// seekers again. The four messages repeat in turn: Seeker05 has the same text as Seeker01.
void DevSocial::SeedMatchBoard() {
    if (m_matchSeeded) {
        return;
    }
    m_matchSeeded = true;
    static const char* const messages[] = {"Looking for a dungeon party", "Healer seeks group",
                                           "Quest at the fountain, join me", "Any party, level 10"};
    for (std::size_t i = 0; i < kMatchSeekers; ++i) {
        const std::string number = std::to_string(i + 1);
        m_matchBoard.emplace_back("Seeker" + std::string(number.size() < 2 ? "0" : "") + number,
                                  messages[i % std::size(messages)]);
    }
}

DevReply DevSocial::MatchPage(const std::string& self, std::uint16_t page, std::uint8_t rows) {
    SeedMatchBoard();
    const std::size_t perPage = rows == 0 ? 20 : rows;
    // Rounds up, so a part-filled last page counts: 45 entries at 20 a page make (45 + 19) / 20 =
    // 3 pages.
    const std::size_t pages = (m_matchBoard.size() + perPage - 1) / perPage;
    const bool registered = std::any_of(m_matchBoard.begin(), m_matchBoard.end(),
                                        [&self](const auto& entry) { return entry.first == self; });
    // Pages count from 0. With 45 entries at 20 a page, page 2 starts at 40 and holds 5; for page
    // 9 the start is held at 45, so the count is 0 and the reply is a valid empty page rather than
    // a read past the end.
    const std::size_t first = std::min(m_matchBoard.size(), static_cast<std::size_t>(page) * perPage);
    const std::size_t count = std::min(perPage, m_matchBoard.size() - first);
    std::vector<std::uint8_t> body;
    AppendU16(body, page);
    body.push_back(0);
    body.push_back(registered ? 1 : 0);
    AppendU16(body, static_cast<std::uint16_t>(pages));
    AppendU16(body, static_cast<std::uint16_t>(count));
    for (std::size_t i = first; i < first + count; ++i) {
        body.insert(body.end(), 6, 0);
        PutName(body, m_matchBoard[i].first);
        const std::size_t at = body.size();
        body.resize(at + 128, 0);
        // At most 127 of the 128 bytes are filled, so the text always keeps a closing zero.
        std::memcpy(body.data() + at, m_matchBoard[i].second.data(), std::min<std::size_t>(127, m_matchBoard[i].second.size()));
    }
    return Reply(14, 85, body);
}

int DevSocial::FindByName(const std::string& name) const {
    for (int id : m_connections) {
        // A connection without a character has an empty name, so an empty search would otherwise
        // find one of those.
        if (!name.empty() && m_nameOf(id) == name) {
            return id;
        }
    }
    return -1;
}

// A connection is in one party at most, since joining is refused to anyone already in one, so the
// first hit is the answer. The pointer holds only until a party is added to or erased from
// m_parties.
DevSocial::PartyState* DevSocial::Find(int connection) {
    for (PartyState& party : m_parties) {
        if (std::find(party.members.begin(), party.members.end(), connection) != party.members.end()) {
            return &party;
        }
    }
    return nullptr;
}

const DevSocial::PartyState* DevSocial::Find(int connection) const {
    return const_cast<DevSocial*>(this)->Find(connection);
}

std::vector<int> DevSocial::PartyOf(int connection) const {
    const PartyState* party = Find(connection);
    return party ? party->members : std::vector<int>{};
}

bool DevSocial::IsRaid(int connection) const {
    const PartyState* party = Find(connection);
    return party && party->raid;
}

DevSocial::Sends DevSocial::ToParty(const PartyState& party, const DevReply& reply) const {
    Sends sends;
    for (int id : party.members) {
        sends.emplace_back(id, reply);
    }
    return sends;
}

// Builds three messages with the members in the same order and sends each to every member: a party
// of three gives nine sends, first 14/9 for all, then 14/51, then 14/50.
DevSocial::Sends DevSocial::MemberList(const PartyState& party) const {
    const auto count = static_cast<std::uint8_t>(party.members.size());
    std::vector<std::uint8_t> list{count};
    // The members' class, level and maxima (14/51), then their points (14/50): without
    // them the member panels' bars would stay empty.
    std::vector<std::uint8_t> info{count};
    std::vector<std::uint8_t> points{count};
    for (int id : party.members) {
        const std::string name = m_nameOf(id);
        PutName(list, name);
        list.push_back(1); // online
        list.push_back(1); // class
        PutName(info, name);
        info.push_back(1); // class
        // Without a level lookup every member shows level 1.
        info.push_back(static_cast<std::uint8_t>(m_levelOf ? m_levelOf(name) : 1));
        AppendU32(info, kDevCharMaxHP);
        AppendU32(info, kDevCharMaxSP);
        AppendU32(info, 0); // LP
        info.push_back(0);
        PutName(points, name);
        AppendU32(points, kDevCharMaxHP);
        AppendU32(points, kDevCharMaxSP);
        AppendU32(points, 0);
    }
    Sends sends = ToParty(party, Reply(14, 9, list));
    for (const DevReply& values : {Reply(14, 51, info), Reply(14, 50, points)}) {
        const Sends each = ToParty(party, values);
        sends.insert(sends.end(), each.begin(), each.end());
    }
    return sends;
}

// Tells the party, then takes the member out; a connection in no party gives no messages. The name
// is looked up here, so the connection must still have one or the message carries an empty field.
DevSocial::Sends DevSocial::Leave(int connection) {
    PartyState* party = Find(connection);
    if (!party) {
        return {};
    }
    std::vector<std::uint8_t> left;
    PutName(left, m_nameOf(connection));
    // Built before the member is erased, so the one who leaves is told as well.
    Sends sends = ToParty(*party, Reply(party->raid ? 44 : 14, party->raid ? 22 : 11,
                                        party->raid ? std::vector<std::uint8_t>{} : left));
    if (party->raid) {
        // 44/22: party index, slot, then the name.
        for (auto& [id, reply] : sends) {
            (void)id;
            // The slot is the member's position before the erase: when 7 leaves members 4, 7 and
            // 9, all three get slot 1.
            const auto slot = static_cast<std::uint8_t>(
                std::find(party->members.begin(), party->members.end(), connection) - party->members.begin());
            reply.payload = {0, 0, 0, slot};
            PutName(reply.payload, m_nameOf(connection));
        }
    }
    // Erasing keeps the order, so when the first member goes the next one moves to the front, the
    // place that 44/1 requires of whoever founds an expedition.
    party->members.erase(std::find(party->members.begin(), party->members.end(), connection));
    // A party of one is not kept: the last member hears that it is over (44/6 for an expedition,
    // otherwise 14/30) and can then be invited again. The erase comes last because it invalidates
    // the party pointer.
    if (party->members.size() <= 1) {
        for (int id : party->members) {
            sends.emplace_back(id, Reply(party->raid ? 44 : 14, party->raid ? 6 : 30));
        }
        m_parties.erase(m_parties.begin() + (party - m_parties.data()));
    }
    return sends;
}

// The result can still hold a message for the forgotten connection itself, since Leave addresses
// the whole party. DevServer::SendTo skips connections that are gone.
DevSocial::Sends DevSocial::Forget(int connection) {
    Sends sends = Leave(connection);
    m_connections.erase(std::remove(m_connections.begin(), m_connections.end(), connection), m_connections.end());
    return sends;
}

// The entry point for each message. A request that cannot be met returns no messages at all, so
// the client gets no refusal, and the note stays as the caller passed it.
DevSocial::Sends DevSocial::Handle(int connection, unsigned department, unsigned command,
                                   const std::vector<std::uint8_t>& payload, std::string& note) {
    // Listed before the name check, so a connection that gets its character later is already
    // known.
    if (std::find(m_connections.begin(), m_connections.end(), connection) == m_connections.end()) {
        m_connections.push_back(connection);
    }
    const std::string self = m_nameOf(connection);
    if (self.empty()) {
        return {};
    }
    Sends sends;
    // Department and command are packed into one number for the switch, which needs the command to
    // fit in 16 bits.
    switch (department << 16 | command) {
    case 14 << 16 | 2: { // invite
        const int target = FindByName(NameAt(payload, 0));
        // Someone already in a party cannot be invited. The inviter needs no party yet: it is
        // created when the other side joins, so an unanswered invite leaves nothing behind.
        if (target < 0 || target == connection || Find(target)) {
            return {};
        }
        std::vector<std::uint8_t> body;
        PutName(body, self);
        sends.emplace_back(target, Reply(14, 3, body));
        note = "party invite " + self + " -> " + m_nameOf(target);
        break;
    }
    case 14 << 16 | 4: { // join the inviter's party
        const int inviter = FindByName(NameAt(payload, 0));
        if (inviter < 0 || Find(connection)) {
            return {};
        }
        PartyState* party = Find(inviter);
        if (!party) {
            m_parties.push_back(PartyState{{inviter}, false});
            // Taken afresh after the push, which may have moved the parties.
            party = &m_parties.back();
        }
        if (party->members.size() >= kMaxPartyMembers) {
            return {};
        }
        party->members.push_back(connection);
        std::vector<std::uint8_t> joined;
        PutName(joined, self);
        joined.push_back(1);
        AppendU16(joined, kJoined);
        sends.emplace_back(inviter, Reply(14, 7, joined));
        // Built after the new member was added, so the list includes the newcomer and goes to them
        // too.
        const Sends list = MemberList(*party);
        sends.insert(sends.end(), list.begin(), list.end());
        note = "party join " + self;
        break;
    }
    case 14 << 16 | 10: // leave
        sends = Leave(connection);
        break;
    case 14 << 16 | 80: { // the party finder: register
        SeedMatchBoard();
        const char* text = reinterpret_cast<const char*>(payload.data());
        const std::string message(text, strnlen(text, std::min<std::size_t>(payload.size(), 127)));
        const auto own = std::find_if(m_matchBoard.begin(), m_matchBoard.end(),
                                      [&self](const auto& entry) { return entry.first == self; });
        // One entry for each name: registering again replaces the text and keeps the place on the
        // board.
        if (own != m_matchBoard.end()) {
            own->second = message;
        } else {
            m_matchBoard.emplace_back(self, message);
        }
        std::vector<std::uint8_t> done;
        AppendU16(done, 1);
        sends.emplace_back(connection, Reply(14, 81, done));
        note = "party finder: " + self + " registered";
        break;
    }
    case 14 << 16 | 82: { // the party finder: unregister
        SeedMatchBoard();
        m_matchBoard.erase(std::remove_if(m_matchBoard.begin(), m_matchBoard.end(),
                                          [&self](const auto& entry) { return entry.first == self; }),
                           m_matchBoard.end());
        std::vector<std::uint8_t> done;
        AppendU16(done, kMatchUnregistered);
        sends.emplace_back(connection, Reply(14, 83, done));
        break;
    }
    case 14 << 16 | 84: // the party finder: a page
        if (payload.size() < 3) {
            return {};
        }
        // The page number comes low byte first, then the rows: 02 00 14 in hex asks for page 2
        // with 20 rows.
        sends.emplace_back(connection, MatchPage(self, static_cast<std::uint16_t>(payload[0] | payload[1] << 8), payload[2]));
        break;
    case 21 << 16 | 1: { // friend request
        // The wanted name is the second field, at byte 20. The first is not read; the asker's name
        // comes from the connection.
        const int target = FindByName(NameAt(payload, kName));
        if (target < 0 || target == connection) {
            return {};
        }
        std::vector<std::uint8_t> body;
        PutName(body, m_nameOf(target));
        PutName(body, self);
        sends.emplace_back(target, Reply(21, 3, body));
        note = "friend ask " + self + " -> " + m_nameOf(target);
        break;
    }
    case 21 << 16 | 4: { // friend answer
        const int asker = FindByName(NameAt(payload, kName));
        // Two names and the answer byte at 40 make 41 bytes the least that will do.
        if (asker < 0 || payload.size() < 2 * kName + 1) {
            return {};
        }
        std::vector<std::uint8_t> name;
        PutName(name, self);
        // On a yes both sides get the other's record and the asker also gets 21/9; any other value
        // sends only 21/11 to the asker. No friendship is stored here.
        if (payload[2 * kName] == 1) {
            sends.emplace_back(asker, Reply(21, 8, FriendRecord(self)));
            sends.emplace_back(connection, Reply(21, 8, FriendRecord(m_nameOf(asker))));
            sends.emplace_back(asker, Reply(21, 9, name));
        } else {
            sends.emplace_back(asker, Reply(21, 11, name));
        }
        break;
    }
    case 44 << 16 | 1: { // an expedition from the party
        PartyState* party = Find(connection);
        // Only the first member of a party can do this, and only once; a character without a party
        // cannot.
        if (!party || party->raid || party->members.front() != connection) {
            return {};
        }
        party->raid = true;
        std::vector<std::uint8_t> made{0, 0};
        AppendU16(made, kRaidDone);
        sends.emplace_back(connection, Reply(44, 2, made));
        std::vector<std::uint8_t> from{0, 0};
        AppendU16(from, 1);
        for (int i = 0; i < 3; ++i) {
            AppendU16(from, 0xFFFF);
        }
        for (int id : party->members) {
            PutName(from, m_nameOf(id));
        }
        // 44/5: master, four sub-masters, loot master, the rules, twenty {name, online}.
        std::vector<std::uint8_t> info;
        PutName(info, self);
        for (int i = 0; i < 4; ++i) {
            PutName(info, "");
        }
        PutName(info, self);
        info.push_back(0);
        info.push_back(0);
        // Always twenty entries, with an empty name and 0 past the last member. The order is that
        // of the members, the same one the slot in 44/22 counts by.
        for (std::size_t slot = 0; slot < 20; ++slot) {
            PutName(info, slot < party->members.size() ? m_nameOf(party->members[slot]) : "");
            info.push_back(slot < party->members.size() ? 1 : 0);
        }
        for (int id : party->members) {
            sends.emplace_back(id, Reply(44, 3, from));
            sends.emplace_back(id, Reply(44, 5, info));
        }
        note = "expedition of " + self;
        break;
    }
    case 44 << 16 | 63:   // expedition chat
    case 44 << 16 | 66: { // leaders' notice
        const PartyState* party = Find(connection);
        if (!party || !party->raid || payload.empty()) {
            return {};
        }
        // The stated length is held to what arrived: a length of 10 with 3 bytes behind it gives
        // 3. The check for an empty payload above keeps the subtraction from wrapping.
        const std::size_t length = std::min<std::size_t>(payload[0], payload.size() - 1);
        std::vector<std::uint8_t> line;
        PutName(line, self);
        line.push_back(static_cast<std::uint8_t>(length));
        line.insert(line.end(), payload.begin() + 1, payload.begin() + 1 + static_cast<std::ptrdiff_t>(length));
        sends = ToParty(*party, Reply(44, command == 63 ? 65 : 68, line));
        break;
    }
    case 45 << 16 | 9: { // a new name for the character: everyone hears of it
        // The name starts behind one leading byte, so the payload needs at least 21 bytes.
        const std::string renamed = NameAt(payload, 1);
        if (renamed.empty()) {
            return {};
        }
        std::vector<std::uint8_t> changed{0};
        PutName(changed, self);
        PutName(changed, renamed);
        // Goes to the sender as well. This only announces the change; the name itself comes from
        // m_nameOf and is not altered here.
        for (int id : m_connections) {
            sends.emplace_back(id, Reply(45, 13, changed));
        }
        note = "renamed " + self + " to " + renamed;
        break;
    }
    default:
        break;
    }
    return sends;
}

} // namespace devserver
