/*
 * Answers a client's login messages from accounts, worlds and characters held in memory, and moves
 * that store to and from a line-based text file. ParseAccounts fills the containers that Handle
 * and WorldList read, and FormatAccounts writes them back in the same grammar, so a change to one
 * needs the matching change in the other. SaveStore leans on this pairing: it parses its own
 * output before it replaces the file. Handle keeps nothing between messages, so a reply depends on
 * the message and the store alone.
 */
#include "tools/devserver/DevLogin.h"

#include "platform/AtomicFile.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace devserver {

// The cast keeps the low eight bits, so the low byte goes first: 9011 (0x2333) is appended as
// 0x33, 0x23.
void AppendU16(std::vector<std::uint8_t>& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The low half goes first, so 0x11223344 is appended as 44 33 22 11.
void AppendU32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    AppendU16(bytes, static_cast<std::uint16_t>(value));
    AppendU16(bytes, static_cast<std::uint16_t>(value >> 16));
}

// Stops at the first of three ends: the field's size, the payload's end or a zero byte. An offset
// past the payload therefore gives an empty text instead of a read out of bounds, and a field
// filled to its last byte needs no closing zero.
std::string FieldText(const std::vector<std::uint8_t>& payload, std::size_t offset,
                      std::size_t size) {
    std::string text;
    for (std::size_t i = offset; i < offset + size && i < payload.size() && payload[i]; ++i) {
        text += static_cast<char>(payload[i]);
    }
    return text;
}

// A blank becomes '?' too, so a field stays one word in the notes that Handle joins with blanks:
// "a b" is logged as "a?b".
std::string Printable(const std::string& text) {
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        out += byte > 0x20 && byte < 0x7F ? c : '?';
    }
    return out.empty() ? "-" : out;
}

namespace {

// The cast to unsigned char matters: std::isxdigit is undefined for the negative values a plain
// char can have.
bool IsDigest(const std::string& text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c)) != 0;
           });
}

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

} // namespace

// The list starts with one world so that the server works without a "world" line; the first such
// line in a file clears this entry.
DevLogin::DevLogin() {
    m_worlds.push_back({1, "Lodestar", 0});
}

// Digests are kept in lower case because Handle lowers the client's digest before it compares the
// two. A name added twice keeps the later digest.
void DevLogin::AddAccount(const std::string& name, const std::string& digest) {
    m_accounts[name] = Lower(digest);
}

// Read at each world choice, so a new address or port holds from the next choice on. The reply
// carries at most 15 characters of the address, the length of the longest dotted IPv4 address.
void DevLogin::SetWorldServer(const std::string& address, std::uint16_t port) {
    m_worldAddress = address;
    m_worldPort = port;
}

// Binary mode leaves carriage returns in the text, which does no harm: ParseAccounts reads by
// words, and a carriage return counts as white space there. An empty file gives an empty text,
// which parses as success with nothing added.
bool DevLogin::LoadAccounts(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseAccounts(text.str(), error);
}

// Adds to what is already stored, line by line. When a line is refused, the entries of the lines
// before it stay in place, so a caller that needs all or nothing has to parse into a fresh object,
// as SaveStore does.
bool DevLogin::ParseAccounts(const std::string& text, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream words(line);
        std::string kind;
        // A line that is blank, or was only a comment, has no first word; it is skipped but still
        // counted, so error messages name the right line.
        if (!(words >> kind)) {
            continue;
        }
        std::string extra;
        if (kind == "account") {
            std::string name, digest, mark;
            const bool good = (words >> name >> digest) && name.size() <= 256 && IsDigest(digest);
            // When the mark is absent this read fails and leaves the stream failed, so the read of
            // a further word below fails too and the two-word form is accepted. With "admin"
            // present, that same read catches anything after it.
            const bool marked = good && (words >> mark);
            if (!good || (marked && mark != "admin") || (words >> extra)) {
                error = "line " + std::to_string(number) +
                        ": account <name> <32 hex digits> [admin]";
                return false;
            }
            AddAccount(name, digest);
            if (marked) {
                SetAdmin(name);
            }
        } else if (kind == "world") {
            unsigned worldNumber = 0, status = 0;
            std::string name;
            if (!(words >> worldNumber >> name >> status) || (words >> extra) ||
                worldNumber > 255 || status > 255 || name.size() > 16) {
                error = "line " + std::to_string(number) + ": world <0-255> <name> <0-255>";
                return false;
            }
            // The flag outlives the call: only the first "world" line ever read drops the built-in
            // world, and later ones append, even from a second file. FormatAccounts also uses it
            // to decide whether to write worlds.
            if (!m_worldsFromFile) {
                m_worlds.clear();
                m_worldsFromFile = true;
            }
            m_worlds.push_back({static_cast<std::uint8_t>(worldNumber), name,
                                static_cast<std::uint8_t>(status)});
        } else if (kind == "char") {
            DevChar character;
            unsigned slot = 0, level = 0;
            // The numbers are read into unsigned and checked there, before they are narrowed
            // below; otherwise a level of 65537 would wrap to 1 and pass.
            bool good = static_cast<bool>(words >> character.account >> slot >> character.name >>
                                          level >> character.map) &&
                        slot <= 5 && level >= 1 && level <= 65535 &&
                        character.name.size() <= 20 && character.map.size() <= 12;
            unsigned jobClass = 1, gender = 1;
            bool looks = false;
            // After the class and gender come the hair, hair colour and face (three
            // numbers), then the rename mark; each part may be left out from the end.
            std::vector<std::string> rest;
            for (std::string word; words >> word;) {
                rest.push_back(word);
            }
            // The mark is taken off first, so that the count check below sees numbers only. It is
            // recognised only as the last word.
            if (good && !rest.empty() && rest.back() == "rename") {
                character.mustRename = true;
                rest.pop_back();
            }
            // std::stoul alone is too lenient: it takes a sign and stops quietly at the first odd
            // character. The digit test refuses "-1" and "+1", and the length test refuses "12x".
            // A word without a number or one too large throws, which counts as a malformed line.
            // The range is tested on the unnarrowed number.
            const auto parseNumber = [](const std::string& word, unsigned low, unsigned high,
                                   unsigned& value) {
                std::size_t used = 0;
                try {
                    const unsigned long parsed = std::stoul(word, &used);
                    value = static_cast<unsigned>(parsed);
                    return used == word.size() && std::isdigit(static_cast<unsigned char>(word[0])) &&
                           parsed >= low && parsed <= high;
                } catch (const std::exception&) {
                    return false;
                }
            };
            // Hair, hair colour and face come together or not at all, so three or four numbers are
            // refused.
            good = good && (rest.size() <= 2 || rest.size() == 5);
            if (good && !rest.empty()) {
                looks = true;
                good = parseNumber(rest[0], 1, 27, jobClass) &&
                       (rest.size() < 2 || parseNumber(rest[1], 0, 1, gender));
            }
            // The class and gender share one byte, so the indexes shift by one: rest[2], the hair,
            // goes to shape[1], and rest[4], the face, to shape[3].
            for (std::size_t i = 2; good && i < rest.size(); ++i) {
                unsigned value = 0;
                good = parseNumber(rest[i], 0, 255, value);
                character.shape[i - 1] = static_cast<std::uint8_t>(value);
            }
            if (!good) {
                error = "line " + std::to_string(number) +
                        ": char <account> <0-5> <name> <level> <map> [<1-27> [<0-1> [<hair> "
                        "<hair colour> <face>]]] [rename]";
                return false;
            }
            // Without looks on the line, the default first byte of DevChar stays. With them, class
            // 27 and gender 1 give 27 << 2 = 0x6C, and with 0x80 added 0xEC.
            if (looks) {
                // Job class in bits 2-6 of the first byte, gender in bit 7.
                character.shape[0] =
                    static_cast<std::uint8_t>(jobClass << 2 | (gender ? 0x80 : 0));
            }
            character.slot = static_cast<std::uint8_t>(slot);
            character.level = static_cast<std::uint16_t>(level);
            m_chars.push_back(character);
        } else {
            error = "line " + std::to_string(number) + ": unknown entry " + kind;
            return false;
        }
    }
    return true;
}

// Accounts come out in name order, since they sit in a std::map, while worlds and characters keep
// their stored order.
std::string DevLogin::FormatAccounts() const {
    std::ostringstream text;
    text << "# The development server's accounts, worlds and characters (see DevLogin.h).\n";
    for (const auto& [name, digest] : m_accounts) {
        text << "account " << name << ' ' << digest << (IsAdmin(name) ? " admin" : "") << '\n';
    }
    // The built-in world is left out, so that a file which never named a world does not gain one
    // by being saved.
    if (m_worldsFromFile) {
        for (const DevWorld& world : m_worlds) {
            // The conversion to unsigned is needed because a stream prints a std::uint8_t as a
            // character, not as a number.
            text << "world " << unsigned{world.number} << ' ' << world.name << ' '
                 << unsigned{world.status} << '\n';
        }
    }
    // All five looks numbers are written, since the parser refuses a part of the last three. The
    // mask cuts the gender bit off the class: 0x85 >> 2 is 33, and 33 & 0x1F gives class 1, while
    // 0x85 >> 7 gives gender 1.
    for (const DevChar& character : m_chars) {
        text << "char " << character.account << ' ' << unsigned{character.slot} << ' '
             << character.name << ' ' << character.level << ' ' << character.map << ' '
             << (character.shape[0] >> 2 & 0x1F) << ' ' << (character.shape[0] >> 7) << ' '
             << unsigned{character.shape[1]} << ' ' << unsigned{character.shape[2]} << ' '
             << unsigned{character.shape[3]} << (character.mustRename ? " rename" : "") << '\n';
    }
    return text.str();
}

bool DevLogin::SaveStore(std::string& error) const {
    // Without a path the store lives in memory only, and saving counts as done.
    if (m_storePath.empty()) {
        return true;
    }
    const std::string text = FormatAccounts();
    // A name the file cannot hold (a blank or '#' in it) would make the file unreadable at
    // the next start: the file keeps what it had instead.
    DevLogin reread;
    std::string readError;
    // The check comes before the write, so a failure here leaves the file untouched. The bracketed
    // reason is empty when the text parses but yields another number of characters.
    if (!reread.ParseAccounts(text, readError) || reread.Chars().size() != m_chars.size()) {
        error = "the store does not fit the accounts file (" + readError + "); " + m_storePath +
                " is kept as it was";
        return false;
    }
    if (!platform::WriteFileAtomically(m_storePath, text.data(), text.size())) {
        error = "cannot write " + m_storePath;
        return false;
    }
    return true;
}

// A count byte, then 18 bytes a world: number, 16 bytes of name, status. The built-in world alone
// makes 19 bytes, its 8-letter name followed by 8 zeros. The count has to fit one byte, hence the
// limit of 255 worlds; a name of 16 characters has no closing zero.
std::vector<std::uint8_t> DevLogin::WorldList() const {
    std::vector<std::uint8_t> list;
    const std::size_t count = std::min<std::size_t>(m_worlds.size(), 255);
    list.push_back(static_cast<std::uint8_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        list.push_back(m_worlds[i].number);
        std::uint8_t name[16] = {};
        std::copy_n(m_worlds[i].name.begin(), std::min<std::size_t>(m_worlds[i].name.size(), 16),
                    name);
        list.insert(list.end(), name, name + 16);
        list.push_back(m_worlds[i].status);
    }
    return list;
}

// The key follows from the world number alone, so any role can work it out again without sharing
// state. World 1 gives the bytes 31 to 94; higher worlds wrap at 256.
std::vector<std::uint8_t> DevLogin::WorldKey(std::uint8_t world) {
    std::vector<std::uint8_t> key(64);
    for (std::size_t i = 0; i < key.size(); ++i) {
        key[i] = static_cast<std::uint8_t>(world * 31 + i);
    }
    return key;
}

std::vector<DevReply> DevLogin::Handle(unsigned department, unsigned command,
                                       const std::vector<std::uint8_t>& payload,
                                       std::string& note) {
    std::vector<DevReply> replies;
    // Cleared first, so a message that logs nothing does not leave the caller with the note of the
    // one before.
    note.clear();
    if (department != 3) {
        return replies;
    }
    switch (command) {
    case 101: // build stamp
        note = "stamp " + Printable(FieldText(payload, 0, 64));
        replies.push_back({3, 103, {}});
        break;
    case 90: { // account login
        // The fields fill the message exactly: name 0-259, digest 260-295, channel 296-315. A
        // shorter one is refused before any field is read.
        if (payload.size() < 316) {
            note = "account short";
            // The refusal code travels as two bytes, the low one first.
            replies.push_back({3, 9, {static_cast<std::uint8_t>(m_refusalCode & 0xFF),
                                      static_cast<std::uint8_t>(m_refusalCode >> 8)}});
            break;
        }
        const std::string name = FieldText(payload, 0, 260);
        const std::string digest = FieldText(payload, 260, 36);
        const std::string channel = FieldText(payload, 296, 20);
        auto it = m_accounts.find(name);
        const bool known = it != m_accounts.end() && it->second == Lower(digest);
        note = "account " + Printable(name) + " " + Printable(channel) +
               (known ? " accepted" : " refused");
        if (known) {
            replies.push_back({3, 10, WorldList()});
        } else {
            replies.push_back({3, 9, {static_cast<std::uint8_t>(m_refusalCode & 0xFF),
                                      static_cast<std::uint8_t>(m_refusalCode >> 8)}});
        }
        break;
    }
    case 55: // re-login with the key of an earlier session
        note = payload.size() == 32 ? "relogin accepted" : "relogin refused";
        if (payload.size() == 32) {
            replies.push_back({3, 10, WorldList()});
        } else {
            replies.push_back({3, 9, {static_cast<std::uint8_t>(m_refusalCode & 0xFF),
                                      static_cast<std::uint8_t>(m_refusalCode >> 8)}});
        }
        break;
    case 4: // client version
        note = "version " + Printable(FieldText(payload, 1, 29));
        break;
    case 27: // world list request
        replies.push_back({3, 28, WorldList()});
        break;
    case 11: { // world choice
        // An empty payload becomes -1, which no world can match because their numbers are unsigned
        // bytes; it is refused like an unknown world.
        const int world = payload.empty() ? -1 : payload[0];
        const bool known = std::any_of(m_worlds.begin(), m_worlds.end(),
                                       [&](const DevWorld& w) { return w.number == world; });
        // The reply is 83 bytes either way: result 0, address 1-16, port 17-18, key 19-82. A
        // refusal leaves all but the result zero.
        std::vector<std::uint8_t> answer(83, 0);
        answer[0] = known ? 6 : 1;
        if (known) {
            // At most 15 of the 16 address bytes are filled, so byte 16 stays zero and closes the
            // text.
            std::copy_n(m_worldAddress.begin(), std::min<std::size_t>(m_worldAddress.size(), 15),
                        answer.begin() + 1);
            answer[17] = static_cast<std::uint8_t>(m_worldPort & 0xFF);
            answer[18] = static_cast<std::uint8_t>(m_worldPort >> 8);
            const std::vector<std::uint8_t> key = WorldKey(static_cast<std::uint8_t>(world));
            std::copy(key.begin(), key.end(), answer.begin() + 19);
        }
        note = "world " + std::to_string(world) + (known ? " granted" : " refused");
        replies.push_back({3, 12, answer});
        break;
    }
    default:
        break;
    }
    return replies;
}

} // namespace devserver
