#include "tools/devserver/DevZone.h"

#include "data/CDataReader.h"
#include "data/CMD5Checksum.h"
#include "data/DataFileCheckList.h"
#include "data/DataRow.h"
#include "tools/devserver/DevSight.h"
#include "tools/devserver/DevWorldMgr.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace devserver {

namespace {

// The map table row: the map name, the entry point and the map's kind.
constexpr std::size_t kMapEntryName = 2;
constexpr std::size_t kMapEntryX = 50;
constexpr std::size_t kMapEntryY = 54;
constexpr std::size_t kMapEntryKind = 58;
// A mini-house room and the gamble house: the field's crowd and walkers stay outside.
constexpr std::int32_t kMiniHouseRoomKind = 2;
constexpr std::int32_t kGambleHouseKind = 7;
// Where the stat block carries the character's position.
constexpr std::size_t kStatEntryX = 234;
constexpr std::size_t kStatEntryY = 238;
// The demo character's experience within its level, the level's need, and its HP and SP.
constexpr std::uint32_t kDemoExp = 1500;
constexpr std::uint32_t kDemoNextExp = 3000;
constexpr std::uint32_t kDemoMaxHP = kDevCharMaxHP;
constexpr std::uint32_t kDemoMaxSP = kDevCharMaxSP;

void ZonePutU32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void ZonePutText(std::vector<std::uint8_t>& bytes, std::size_t offset, const std::string& text,
             std::size_t size) {
    std::copy_n(text.begin(), std::min(text.size(), size), bytes.begin() + offset);
}

std::string ZoneLowerName(std::string name) {
    for (char& c : name) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

void ZonePutU16(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint16_t value) {
    bytes[offset] = static_cast<std::uint8_t>(value);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

// The effect objects of the map (7/18: a count, then 48-byte records): the demo's effect
// object a few steps east of where the character appears in "Rou".
DevReply ZoneEffectObjects() {
    constexpr std::size_t kRecordSize = 48;
    std::vector<std::uint8_t> body(1 + kRecordSize, 0);
    body[0] = 1;
    ZonePutU16(body, 1, 1);                          // key
    ZonePutText(body, 1 + 2, "DemoEffectObject", 32); // by name
    ZonePutU32(body, 1 + 34, 3550 + 90);
    ZonePutU32(body, 1 + 38, 3634 + 40);
    body[1 + 42] = 0;                     // rotation steps
    ZonePutU16(body, 1 + 43, 0xFFFF);     // no effect id: the name counts
    ZonePutU16(body, 1 + 45, 1000);       // scale in thousandths
    body[1 + 47] = 1;                     // loops
    return {7, 18, body};
}

// The table file of the folder's files by its lower-case name; false when it is missing or
// not a table.
bool ReadZoneTable(const std::map<std::string, std::filesystem::path>& files, const char* name,
                   CDataReader& table) {
    const auto found = files.find(name);
    if (found == files.end()) {
        return false;
    }
    std::ifstream in(found->second, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    return table.LoadFromMemory(bytes.data(), bytes.size(), "");
}

} // namespace

void DevZone::ReadMapEntries(const std::map<std::string, std::filesystem::path>& files) {
    m_mapEntries.clear();
    CDataReader table;
    if (!ReadZoneTable(files, "mapinfo.zrn", table)) {
        return;
    }
    for (std::uint32_t i = 0; i < table.GetRowCount(); ++i) {
        const DataRow row = table.GetRow(i);
        if (row.Has(kMapEntryName, 12) && row.Has(kMapEntryY, 4)) {
            m_mapEntries[std::string(row.Text(kMapEntryName, 12))] = {
                row.I32(kMapEntryX), row.I32(kMapEntryY), row.U16(0),
                row.Has(kMapEntryKind, 1) ? row.U8(kMapEntryKind) : 0};
        }
    }
}

DevZone::DiceRates DevZone::ReadDiceRates(const std::map<std::string, std::filesystem::path>& files,
                                           const char* name) {
    DiceRates rates{};
    CDataReader table;
    if (!ReadZoneTable(files, name, table)) {
        return rates;
    }
    for (std::uint32_t i = 0; i < table.GetRowCount(); ++i) {
        const DataRow row = table.GetRow(i);
        if (!row) {
            continue;
        }
        for (std::size_t slot = 0; slot < rates.size(); ++slot) {
            rates[slot] = row.Has(slot * 2, 2) ? row.U16(slot * 2) : 0;
        }
        break;
    }
    return rates;
}

void DevZone::ComputeDigests(const std::string& dataFolder) {
    for (auto& digest : m_digests) {
        digest.fill('\0');
    }
    std::map<std::string, std::filesystem::path> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(dataFolder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error)) {
            files.emplace(ZoneLowerName(it->path().filename().string()), it->path());
        }
    }
    ReadMapEntries(files);
    m_houseDiceRates = ReadDiceRates(files, "dicedividind.zrn");
    m_gambleDiceRates = ReadDiceRates(files, "gbdicedividind.zrn");
    const DataFileCheckList& list = DataFileCheckList::Instance();
    for (std::uint32_t i = 0; i < kDigestCount; ++i) {
        const char* name = list.GetName(i);
        const auto found = name ? files.find(name) : files.end();
        if (found == files.end()) {
            continue;
        }
        std::ifstream in(found->second, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
        const std::string hex = ComputeMD5Hex(bytes.data(), bytes.size());
        std::copy_n(hex.begin(), std::min(hex.size(), kDigestSize), m_digests[i].begin());
    }
}

namespace {

// The skills a character starts with (4/61): three skill power points, then per skill its
// id, no cool time left, no empower levels and no value. The three levels of the chain
// show as one row of the skill book; the two passive skills as two levels of one row; a
// recipe and a trade fill the production tab.
std::vector<std::uint8_t> StartSkillList() {
    // Skills 1, 10 and 20 are the ones the demo bars start with.
    static constexpr std::uint16_t kSkills[] = {1, 2, 3, 10, 11, 12, 13, 20, 20000, 20001, 20100, 29101};
    std::vector<std::uint8_t> list(10, 0);
    list[0] = 3;
    list[8] = static_cast<std::uint8_t>(std::size(kSkills));
    for (const std::uint16_t id : kSkills) {
        std::vector<std::uint8_t> entry(12, 0);
        entry[0] = static_cast<std::uint8_t>(id);
        entry[1] = static_cast<std::uint8_t>(id >> 8);
        list.insert(list.end(), entry.begin(), entry.end());
    }
    return list;
}

} // namespace

std::vector<DevReply> DevZone::CharacterData(const DevChar& character, std::uint32_t number,
                                             const std::string& map, MapPoint entry) {
    std::vector<DevReply> replies;
    std::vector<std::uint8_t> base(105, 0);
    ZonePutU32(base, 0, number);
    ZonePutText(base, 4, character.name, 20);
    base[25] = static_cast<std::uint8_t>(std::min<std::uint16_t>(character.level, 255));
    ZonePutText(base, 66, map, 12);
    ZonePutU32(base, 78, static_cast<std::uint32_t>(entry.x));
    ZonePutU32(base, 82, static_cast<std::uint32_t>(entry.y));
    // What the character sheet shows: experience, HP, SP, honour and kill points.
    ZonePutU32(base, 26, kDemoExp);
    ZonePutU32(base, 42, kDemoMaxHP);
    ZonePutU32(base, 46, kDemoMaxSP);
    ZonePutU32(base, 54, 12);
    ZonePutU32(base, 94, 3);
    replies.push_back({4, 56, base});
    // The looks the store keeps (class, gender, hair, colour, face).
    replies.push_back({4, 57, {character.shape.begin(), character.shape.end()}});
    replies.push_back({4, 58, std::vector<std::uint8_t>(6, 0)});
    replies.push_back({4, 59, std::vector<std::uint8_t>(12, 0)});
    replies.push_back({4, 60, std::vector<std::uint8_t>(6, 0)});
    replies.push_back({4, 61, StartSkillList()});
    replies.push_back({4, 62, {0, 0}});
    replies.push_back({4, 71, {0, 8, 1}});
    replies.push_back({4, 72, {}});
    // No titles: the worn title and its level, two bytes, then a title count of 0.
    replies.push_back({4, 73, std::vector<std::uint8_t>(6, 0)});
    replies.push_back({4, 74, {0, 0}});
    replies.push_back({4, 206, std::vector<std::uint8_t>(6, 0)});
    replies.push_back({4, 215, std::vector<std::uint8_t>(6, 0)});
    std::vector<std::uint8_t> coins(16, 0);
    ZonePutU32(coins, 0, 1000);
    replies.push_back({4, 222, coins});
    replies.push_back({17, 30, std::vector<std::uint8_t>(16, 0)});
    replies.push_back({36, 16, {0}});
    std::vector<std::uint8_t> stats(244, 0);
    ZonePutU32(stats, kStatEntryX, static_cast<std::uint32_t>(entry.x));
    ZonePutU32(stats, kStatEntryY, static_cast<std::uint32_t>(entry.y));
    // The level's experience, then each stat's base and current value (after equipment):
    // strength, constitution, dexterity, intelligence, (unshown), mental power, weapon
    // class minimum and maximum, armour class, to-hit, to-block, magic attack minimum and
    // maximum, magic resistance; the maximum HP and SP.
    ZonePutU32(stats, 10, kDemoNextExp);
    const std::uint32_t values[][2] = {{15, 15}, {12, 14}, {10, 10}, {8, 7},   {0, 0},  {9, 9},  {20, 22},
                                       {28, 31}, {18, 18}, {25, 25}, {11, 11}, {5, 5},  {9, 9},  {6, 6}};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        ZonePutU32(stats, 18 + 8 * i, values[i][0]);
        ZonePutU32(stats, 22 + 8 * i, values[i][1]);
    }
    ZonePutU32(stats, 146, kDemoMaxHP);
    ZonePutU32(stats, 150, kDemoMaxSP);
    replies.push_back({6, 2, stats});
    return replies;
}

std::optional<DevReply> DevZone::TargetInfo(const std::vector<std::uint8_t>& payload) {
    if (payload.size() < 2) {
        return std::nullopt;
    }
    // Kind, handle, HP and its maximum, SP and its maximum, LP and its maximum, the
    // level, the HP sequence number.
    std::vector<std::uint8_t> body = {0, payload[0], payload[1]};
    for (const std::uint32_t value : {kDevCharMaxHP, kDevCharMaxHP, kDevCharMaxSP, kDevCharMaxSP, 0u, 0u}) {
        AppendU32(body, value);
    }
    body.push_back(1);
    AppendU16(body, 0);
    return DevReply{9, 2, body};
}

std::optional<DevReply> DevZone::EmptySidePage(unsigned department, unsigned command) {
    constexpr unsigned kItemDepartment = 12;
    constexpr unsigned kChargedPageAsk = 32;
    constexpr unsigned kChargedPage = 33;
    constexpr unsigned kCompensationPageAsk = 44;
    constexpr unsigned kCompensationPage = 45;
    constexpr std::uint16_t kPageDone = 4161;
    if (department != kItemDepartment) {
        return std::nullopt;
    }
    if (command == kChargedPageAsk) {
        // The result, the flags (bit 0: the list is emptied first), a 16-bit count of 0.
        return DevReply{kItemDepartment, kChargedPage,
                        {static_cast<std::uint8_t>(kPageDone), static_cast<std::uint8_t>(kPageDone >> 8), 1, 0, 0}};
    }
    if (command == kCompensationPageAsk) {
        return DevReply{kItemDepartment, kCompensationPage, {0}}; // no records
    }
    return std::nullopt;
}

std::vector<DevReply> DevZone::Handle(int connection, unsigned department, unsigned command,
                                      const std::vector<std::uint8_t>& payload,
                                      std::string& note) {
    std::vector<DevReply> replies;
    note.clear();
    if ((department == 4 && command == 113) || (department == 6 && command == 3)) {
        const auto found = m_sessions.find(connection);
        if (found == m_sessions.end()) {
            note = department == 4 ? "logout without login" : "map ready without login";
            return replies;
        }
        if (department == 4) {
            // The logout wait runs on the client; the world manager answers its exit.
            note = "logout started session " + std::to_string(found->second.session);
            return replies;
        }
        note = "map ready session " + std::to_string(found->second.session);
        found->second.ready = true;
        if (found->second.place.kind == kMiniHouseRoomKind) {
            note += " (a house room: no crowd)";
        } else if (found->second.place.kind == kGambleHouseKind) {
            note += " (the gamble house: no crowd)";
        } else if (m_sightStarter) {
            replies = m_sightStarter(connection, found->second.account);
        }
        return replies;
    }
    // The client's "&adminlevel" line at every set-up: administrators get the notice that
    // grants the debug commands.
    if (department == 8 && command == 1) {
        if (std::optional<DevReply> notice = AdminLevelNotice(connection, payload, note)) {
            replies.push_back(*notice);
            return replies;
        }
    }
    if (department != 6 || command != 1) {
        return replies;
    }
    if (payload.size() != kLoginSize) {
        note = "login size " + std::to_string(payload.size());
        replies.push_back({6, 4, {kBadLogin & 0xFF, kBadLogin >> 8}});
        return replies;
    }
    for (std::size_t i = 0; i < kDigestCount; ++i) {
        if (!std::equal(m_digests[i].begin(), m_digests[i].end(),
                        payload.begin() + 22 + i * kDigestSize)) {
            note = "login digest " + std::to_string(i) + " differs";
            replies.push_back(
                {6, 4, {kDataFileRefused & 0xFF, kDataFileRefused >> 8, static_cast<std::uint8_t>(i)}});
            return replies;
        }
    }
    const std::uint16_t session = static_cast<std::uint16_t>(payload[0] | payload[1] << 8);
    const std::string name = FieldText(payload, 2, 20);
    const std::vector<DevChar>& chars = m_login.Chars();
    const auto character = std::find_if(chars.begin(), chars.end(),
                                        [&](const DevChar& c) { return c.name == name; });
    if (character == chars.end()) {
        note = "login " + Printable(name) + " unknown";
        replies.push_back({6, 4, {kUnknownChar & 0xFF, kUnknownChar >> 8}});
        return replies;
    }
    std::string map = character->map;
    const auto point = m_mapEntries.find(map);
    MapPoint place = point != m_mapEntries.end() ? point->second : MapPoint{};
    note = "login " + Printable(name) + " session " + std::to_string(session);
    // The login that ends a map change to this server arrives on the change's map.
    const auto link = m_pendingLinks.find(session);
    if (link != m_pendingLinks.end() && link->second.name == name) {
        map = link->second.map;
        place = link->second.place;
        m_pendingLinks.erase(link);
        note += " map " + Printable(map);
    } else {
        // A character entering the game stands beside whoever else stands at the entry
        // point already.
        for (const auto& [other, entry] : m_sessions) {
            if (other != connection && entry.name != name && entry.map == map &&
                entry.place.x >= place.x && entry.place.y == place.y) {
                place.x = entry.place.x + kNeighbourGap;
            }
        }
    }
    const auto number = static_cast<std::uint32_t>(character - chars.begin()) + 1;
    const auto handle = static_cast<std::uint16_t>(kFirstCharHandle + number);
    m_sessions[connection] = Session{session, character->account, name, map, place, handle};
    replies.push_back({8, 17, {}});
    std::vector<DevReply> data = CharacterData(*character, number, map, place);
    ZonePutU16(data.back().payload, 0, handle); // the stat block names the character's handle
    replies.insert(replies.end(), data.begin(), data.end());
    replies.push_back(ZoneEffectObjects());
    return replies;
}

std::optional<DevReply> DevZone::AdminLevelNotice(int connection,
                                                  const std::vector<std::uint8_t>& payload,
                                                  std::string& note) const {
    static const std::string kAsk = "&adminlevel";
    static const std::string kNotice = "Admin level is 100";
    if (payload.empty() || payload[0] != kAsk.size() || payload.size() < 1 + kAsk.size() ||
        !std::equal(kAsk.begin(), kAsk.end(), payload.begin() + 1)) {
        return std::nullopt;
    }
    const auto session = m_sessions.find(connection);
    if (session == m_sessions.end() || !m_login.IsAdmin(session->second.account)) {
        note = "admin level asked: not an administrator";
        return std::nullopt;
    }
    note = "admin level asked: " + Printable(session->second.account) + " is an administrator";
    std::vector<std::uint8_t> body(1 + kNotice.size());
    body[0] = static_cast<std::uint8_t>(kNotice.size());
    std::copy(kNotice.begin(), kNotice.end(), body.begin() + 1);
    return DevReply{8, 17, body};
}

std::optional<DevReply> DevZone::Link(int connection, const std::string& map, bool otherServer,
                                      const std::string& address, std::uint16_t port,
                                      std::string& note) {
    const auto session = m_sessions.find(connection);
    if (session == m_sessions.end()) {
        note = "link without login";
        return std::nullopt;
    }
    const auto entry = m_mapEntries.find(map);
    if (entry == m_mapEntries.end()) {
        note = "link to unknown map " + Printable(map);
        return std::nullopt;
    }
    const MapPoint place = entry->second;
    // The target: the map's id and the point to stand on.
    std::vector<std::uint8_t> body(otherServer ? 30 : 10, 0);
    ZonePutU16(body, 0, place.id);
    ZonePutU32(body, 2, static_cast<std::uint32_t>(place.x));
    ZonePutU32(body, 6, static_cast<std::uint32_t>(place.y));
    if (!otherServer) {
        session->second.map = map;
        session->second.place = place;
        session->second.ready = false; // until the new map is ready
        note = "link same " + Printable(map);
        return DevReply{6, 9, body};
    }
    const std::uint16_t key = m_nextLinkKey++;
    if (m_nextLinkKey < kFirstLinkKey) {
        m_nextLinkKey = kFirstLinkKey;
    }
    ZonePutText(body, 10, address, 15); // the text always ends within its 16 bytes
    ZonePutU16(body, 26, port);
    ZonePutU16(body, 28, key);
    m_pendingLinks[key] = PendingLink{session->second.name, map, place};
    note = "link other " + Printable(map) + " session " + std::to_string(key);
    return DevReply{6, 10, body};
}

bool DevZone::KeepsCrowdOut(int connection) const {
    const auto found = m_sessions.find(connection);
    return found != m_sessions.end() &&
           (found->second.place.kind == kMiniHouseRoomKind || found->second.place.kind == kGambleHouseKind);
}

std::vector<int> DevZone::InSight(int connection) const {
    std::vector<int> seen;
    const auto own = m_sessions.find(connection);
    if (own == m_sessions.end() || !own->second.ready) {
        return seen;
    }
    for (const auto& [other, entry] : m_sessions) {
        if (entry.ready && entry.map == own->second.map) {
            seen.push_back(other);
        }
    }
    return seen;
}

std::optional<DevReply> DevZone::PlayerOf(int connection) const {
    const auto found = m_sessions.find(connection);
    if (found == m_sessions.end()) {
        return std::nullopt;
    }
    const Session& session = found->second;
    const std::vector<DevChar>& chars = m_login.Chars();
    const auto character = std::find_if(chars.begin(), chars.end(),
                                        [&](const DevChar& c) { return c.name == session.name; });
    const std::uint8_t shape = character != chars.end() ? character->shape[0] : 0x85;
    return DevReply{7, 6,
                    DevSight::PlayerRecordOf(session.handle, session.name,
                                             static_cast<std::uint32_t>(session.place.x),
                                             static_cast<std::uint32_t>(session.place.y), 0,
                                             static_cast<std::uint8_t>(shape >> 2 & 0x1F),
                                             (shape & 0x80) != 0)};
}

std::vector<std::pair<int, DevReply>> DevZone::Meet(int connection) {
    std::vector<std::pair<int, DevReply>> messages;
    const std::optional<DevReply> own = PlayerOf(connection);
    for (int other : InSight(connection)) {
        if (other == connection) {
            continue;
        }
        if (own) {
            messages.emplace_back(other, *own);
        }
        if (const std::optional<DevReply> theirs = PlayerOf(other)) {
            messages.emplace_back(connection, *theirs);
        }
    }
    return messages;
}

} // namespace devserver
