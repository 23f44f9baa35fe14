/*
 * Answers the messages between login and zone entry by their department and command numbers.
 * Handle routes each one: creation, hair shop, world return and login are taken at once, while the
 * rest need the account that HandleLogin sets. HandleCharacters then serves the selection screen
 * and, after a game start has set the started slot, the option and shortcut requests for that
 * character. Listings read through the login object, while changes go through the store pointer,
 * which is null when the store is read-only, so FindChar then finds nothing and those requests are
 * refused or get defaults.
 */
#include "tools/devserver/DevWorldMgr.h"

#include <algorithm>
#include <iterator>

namespace devserver {

// Fills a zeroed record at fixed offsets, numbers low byte first. A name over 20 bytes or a map
// name over 12 is cut, and one of exactly that length has no zero after it, so a reader must stop
// at the field's width.
std::vector<std::uint8_t> DevWorldMgr::SlotRecord(const DevChar& character,
                                                  std::uint32_t number) {
    std::vector<std::uint8_t> record(130, 0);
    for (int i = 0; i < 4; ++i) {
        record[i] = static_cast<std::uint8_t>(number >> (8 * i));
    }
    std::copy_n(character.name.begin(), std::min<std::size_t>(character.name.size(), 20),
                record.begin() + 4);
    record[24] = static_cast<std::uint8_t>(character.level & 0xFF);
    record[25] = static_cast<std::uint8_t>(character.level >> 8);
    record[26] = character.slot;
    record[119] = character.mustRename ? 1 : 0;
    std::copy_n(character.map.begin(), std::min<std::size_t>(character.map.size(), 12),
                record.begin() + 27);
    // No equipment shown: every appearance slot holds the empty id.
    std::fill(record.begin() + 48, record.begin() + 88, 0xFF);
    std::copy(character.shape.begin(), character.shape.end(), record.begin() + 44);
    return record;
}

// The number given to a record is the character's 1-based place in the whole store, not in the
// account: with characters of accounts A, B, A, the first account gets numbers 1 and 3. It is
// therefore distinct between accounts, but it shifts when an earlier character is deleted.
std::vector<std::uint8_t> DevWorldMgr::CharList(const std::string& account,
                                                std::uint16_t session) const {
    std::vector<const DevChar*> chars;
    std::uint32_t number = 0;
    std::vector<std::uint32_t> numbers;
    for (const DevChar& character : m_login.Chars()) {
        ++number;
        // The count travels in a single byte, so characters past the 255th are left out; the
        // running number still counts them.
        if (character.account == account && chars.size() < 255) {
            chars.push_back(&character);
            numbers.push_back(number);
        }
    }
    std::vector<std::uint8_t> body = {static_cast<std::uint8_t>(session & 0xFF),
                                      static_cast<std::uint8_t>(session >> 8),
                                      static_cast<std::uint8_t>(chars.size())};
    // Indices are sorted instead of the characters, so that each one keeps the number found with
    // it. Characters sharing a slot stay in store order.
    std::vector<std::size_t> order(chars.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return chars[a]->slot < chars[b]->slot; });
    for (std::size_t i : order) {
        const std::vector<std::uint8_t> record = SlotRecord(*chars[i], numbers[i]);
        body.insert(body.end(), record.begin(), record.end());
    }
    return body;
}

namespace {

// Low byte first: 321 goes out as 0x41, 0x01.
void DevWorldPut16(std::vector<std::uint8_t>& body, std::uint16_t value) {
    body.push_back(static_cast<std::uint8_t>(value & 0xFF));
    body.push_back(static_cast<std::uint8_t>(value >> 8));
}

std::vector<std::uint8_t> DevWorldCode(std::uint16_t code) {
    std::vector<std::uint8_t> body;
    DevWorldPut16(body, code);
    return body;
}

// The 20 name bytes at `offset` as a text (up to the first zero).
std::string DevWorldName(const std::vector<std::uint8_t>& payload, std::size_t offset) {
    return FieldText(payload, offset, 20);
}

// Writes exactly 20 bytes, cutting a longer name and padding a shorter one with zeros, so that
// whatever follows keeps its offset.
void DevWorldPutName(std::vector<std::uint8_t>& body, const std::string& name) {
    for (std::size_t i = 0; i < 20; ++i) {
        body.push_back(i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0);
    }
}

} // namespace

// Each case sets the 5-byte header first and then resizes, which keeps the header and zeroes the
// rest. An unlisted command gives an empty block.
std::vector<std::uint8_t> DevWorldMgr::OptionBlock(unsigned command) {
    std::vector<std::uint8_t> block;
    switch (command) {
    case 5: // quick-slot bar layout; byte 7 counts the extra bars
        block = {0x05, 0x00, 0x03, 0x18, 0x00};
        block.resize(kBarLayoutSize, 0);
        break;
    case 13: // window layout
        block = {0xD7, 0x07, 0x01, 0x18, 0x00};
        block.resize(kWindowLayoutSize, 0);
        break;
    case 11: { // game options: the flags and chat windows' channels as a new player has them
        block = {0xD6, 0x07, 0x0B, 0x18, 0x00};
        block.resize(55, 0);
        // Offsets 6-21 and 46-54: names over the player, others, NPCs and monsters, speech
        // bubbles and the rest as the client's defaults; the demo also names the items on
        // the ground (a new player's option 4 is off).
        constexpr std::uint8_t kFlags[] = {1, 1, 1, 1, 1, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0};
        constexpr std::uint8_t kMoreFlags[] = {1, 1, 1, 0, 0, 0, 1, 1, 1};
        std::copy(std::begin(kFlags), std::end(kFlags), block.begin() + 6);
        std::copy(std::begin(kMoreFlags), std::end(kMoreFlags), block.begin() + 46);
        // The six masks take bytes 22 to 45, exactly between the two flag groups, each low byte
        // first: the third starts at 22 + 2 * 4 = 30 and is stored as 0x10, 0x20, 0, 0. Another
        // mask would run into the flags at 46.
        constexpr std::uint32_t kChatMasks[] = {0xFFFFFEFB, 0x8, 0x2010, 0x20, 0x1000, 0x104};
        for (std::size_t i = 0; i < std::size(kChatMasks); ++i) {
            for (std::size_t b = 0; b < 4; ++b) {
                block[22 + i * 4 + b] = static_cast<std::uint8_t>(kChatMasks[i] >> (8 * b));
            }
        }
        break;
    }
    case 15: // key map
        block = {0xDD, 0x07, 0x07, 0x14, 0x00};
        block.resize(244, 0);
        break;
    default:
        break;
    }
    return block;
}

// Call this after the change is made in memory. A failed save does not undo that change or alter
// the reply; it only extends the log line.
void DevWorldMgr::KeepStore(std::string& note) {
    std::string error;
    if (m_store && !m_store->SaveStore(error)) {
        note += " (" + error + ")";
    }
}

// The pointer leads into the store's own vector, so writes through it change the store, and it
// must not be used after a character is added or removed. Matching the account as well keeps a
// client from reaching another account's slot.
DevChar* DevWorldMgr::FindChar(std::uint8_t slot) {
    if (!m_store) {
        return nullptr; // a read-only store: nothing to start, delete or rename
    }
    for (DevChar& character : m_store->MutableChars()) {
        if (character.account == m_account && character.slot == slot) {
            return &character;
        }
    }
    return nullptr;
}

// Looks the name up by slot on each call, so a rename shows at once and a deleted character gives
// an empty name.
std::string DevWorldMgr::StartedName() const {
    for (const DevChar& character : m_login.Chars()) {
        if (character.account == m_account && character.slot == m_startedSlot) {
            return character.name;
        }
    }
    return {};
}

std::vector<DevReply> DevWorldMgr::Handle(unsigned department, unsigned command,
                                          const std::vector<std::uint8_t>& payload,
                                          std::string& note) {
    // Cleared first because callers take an empty note as nothing to log, and several paths below
    // leave it untouched.
    note.clear();
    if (department == 2 && command == 13) {
        note = "session start";
        return {};
    }
    if (department == 5 && command == 1) {
        return HandleCreate(payload, note);
    }
    if (DevHairShop::IsShopMessage(department, command)) {
        return m_hairShop.Handle(department, command, payload, note);
    }
    if (department == 3 && command == 31) {
        // Shares its counter with HandleLogin, so a login answered with session 1 is followed by
        // session 2 here. The 16-bit counter wraps to 0 after 65535.
        const std::uint16_t session = m_nextSession++;
        note = "world left session " + std::to_string(session); // the game or the hair shop
        return {{3, 20, CharList(m_account, session)}};
    }
    if (department == 3 && command == 15) {
        return HandleLogin(payload, note);
    }
    // Everything below looks characters up by this account, so messages that arrive before an
    // accepted login are dropped without an answer.
    if (m_account.empty()) {
        return {};
    }
    if (department == 32) {
        return m_reports.Handle(command, payload, note);
    }
    return HandleCharacters(department, command, payload, note);
}

std::vector<DevReply> DevWorldMgr::HandleCharacters(unsigned department, unsigned command,
                                                    const std::vector<std::uint8_t>& payload,
                                                    std::string& note) {
    std::vector<DevReply> replies;
    // Packs both numbers into one switch value, so 28/4 becomes 0x1C0004. The shift binds tighter
    // than the bitwise or, which lets the case labels do without parentheses.
    const unsigned key = department << 16 | command;
    switch (key) {
    case 4 << 16 | 1: { // game start
        // An empty body is handled like an unknown slot, so the payload is not read before its
        // size is known.
        DevChar* character = payload.empty() ? nullptr : FindChar(payload[0]);
        if (!character) {
            note = "start refused";
            replies.push_back({4, 2, DevWorldCode(321)});
            break;
        }
        std::vector<std::uint8_t> address(16, 0);
        std::copy_n(m_zoneAddress.begin(), std::min<std::size_t>(m_zoneAddress.size(), 16),
                    address.begin());
        DevWorldPut16(address, m_zonePort);
        // From here on the shortcut, layout and option requests, which carry no slot of their own,
        // apply to this character.
        m_startedSlot = character->slot;
        note = "start " + Printable(character->name) + " zone " + std::to_string(m_zonePort);
        if (character->firstStart) {
            // A new character's first entry: the client loads and enables the tutorial.
            character->firstStart = false;
            note += " with the new-character guide";
            // Goes ahead of the 4/3 reply, and only once, as the flag has just been cleared in the
            // store's character.
            replies.push_back({4, 285, {}});
        }
        replies.push_back({4, 3, address});
        break;
    }
    case 5 << 16 | 7: { // delete
        const DevChar* character = payload.empty() ? nullptr : FindChar(payload[0]);
        if (!character) {
            note = "delete refused";
            replies.push_back({5, 10, DevWorldCode(0)});
            break;
        }
        // The slot and the name are read before the erase, because afterwards the pointer refers
        // to the next character or to the end of the vector.
        const std::uint8_t slot = character->slot;
        note = "delete " + Printable(character->name);
        std::vector<DevChar>& chars = m_store->MutableChars();
        // The pointer's distance from the start of the vector is the character's index; this holds
        // because FindChar searched this same vector.
        chars.erase(chars.begin() + (character - chars.data()));
        KeepStore(note);
        replies.push_back({5, 12, {slot}});
        break;
    }
    case 5 << 16 | 15:    // rename
    case 45 << 16 | 9: { // rename on demand
        const bool forced = department == 45;
        // One slot byte and 20 name bytes; a shorter body gets no reply, only the log line.
        if (payload.size() < 21) {
            note = "rename short";
            break;
        }
        const std::uint8_t slot = payload[0];
        const std::string name = DevWorldName(payload, 1);
        const std::vector<DevChar>& chars = m_login.Chars();
        // Names are compared across all accounts, and with the character's own present name too,
        // so renaming to the same name is refused.
        const bool taken = std::any_of(chars.begin(), chars.end(),
                                       [&](const DevChar& c) { return c.name == name; });
        DevChar* character = FindChar(slot);
        const bool done = character && !taken && !name.empty();
        if (done) {
            character->name = name;
            character->mustRename = false;
        }
        note = std::string(forced ? "forced " : "") + "rename " + Printable(name) +
               (done ? " done" : " refused");
        if (done) {
            KeepStore(note);
        }
        std::vector<std::uint8_t> answer;
        // Both answers carry 23 bytes, but in different order: the forced one puts its code first,
        // the plain one puts it after the slot and name. The requested name is sent back even when
        // refused.
        if (forced) {
            DevWorldPut16(answer, done ? 8384 : 8391);
            answer.push_back(slot);
            DevWorldPutName(answer, name);
            replies.push_back({45, 12, answer});
        } else {
            answer.push_back(slot);
            DevWorldPutName(answer, name);
            DevWorldPut16(answer, done ? 208 : 209);
            replies.push_back({5, 16, answer});
        }
        break;
    }
    case 3 << 16 | 51: { // back to the world list, with a key to log in again
        std::vector<std::uint8_t> answer = DevWorldCode(7768);
        for (int i = 0; i < 32; ++i) {
            answer.push_back(static_cast<std::uint8_t>(0xA0 + i));
        }
        note = "back to the world list";
        replies.push_back({3, 52, answer});
        break;
    }
    case 28 << 16 | 4: { // the shortcuts, the key list and the option values
        const DevChar* character = FindChar(m_startedSlot);
        note = "shortcuts " + std::to_string(character ? character->shortcuts.size() : 0);
        // A character that never saved its bars starts with the demo skills on the first
        // slots of the main bar: the sword chain's first level, the cooldown group's first
        // skill and the herb gathering.
        static const std::vector<ShortCutRecord> kStartShortCuts = {
            {0, ShortCutRecord::kCodeSkill, 1}, {1, ShortCutRecord::kCodeSkill, 10},
            {2, ShortCutRecord::kCodeSkill, 20}};
        // The default list is static, so pointing at it stays valid for the whole call. Without a
        // started character the reply is a two-byte zero instead of a list.
        const std::vector<ShortCutRecord>* shortcuts =
            character && !character->shortcuts.empty() ? &character->shortcuts : &kStartShortCuts;
        replies.push_back({28, 50, character ? ShortCutWire::WriteListBody(*shortcuts) : DevWorldCode(0)});
        replies.push_back({28, 51, DevWorldCode(0)});
        replies.push_back({28, 52, DevWorldCode(0)});
        break;
    }
    case 28 << 16 | 55: // the changed shortcut slots
        StoreShortCuts(payload, note);
        break;
    case 28 << 16 | 17: // the bar layout, and
    case 28 << 16 | 21: // the window layout the client leaves the game with
        if (DevChar* character = FindChar(m_startedSlot)) {
            const bool bars = command == 17;
            const std::size_t size = bars ? kBarLayoutSize : kWindowLayoutSize;
            // A body that is too short leaves the saved layout as it was and logs nothing; bytes
            // beyond the fixed size are dropped, so a saved layout is always full length.
            if (payload.size() >= size) {
                (bars ? character->barLayout : character->windowLayout).assign(payload.begin(),
                                                                               payload.begin() + static_cast<long>(size));
                note = std::string(bars ? "bar" : "window") + " layout saved";
            }
        }
        break;
    case 28 << 16 | 12: { // the bar and window layouts, the key map and the game options
        note = "option blocks";
        const DevChar* character = FindChar(m_startedSlot);
        for (unsigned block : {5u, 13u, 15u, 11u}) {
            // Each body is a leading 1 followed by the block, so the bar layout goes out as 24
            // bytes. The block number doubles as the reply's command.
            std::vector<std::uint8_t> body = {1};
            // The layouts the character left the game with, else the new player's.
            const std::vector<std::uint8_t>* kept =
                !character ? nullptr : block == 5 ? &character->barLayout : block == 13 ? &character->windowLayout : nullptr;
            // Only blocks 5 and 13 can come from the character; 15 and 11 have no saved copy and
            // always use the new player's block.
            const std::vector<std::uint8_t> bytes = kept && !kept->empty() ? *kept : OptionBlock(block);
            body.insert(body.end(), bytes.begin(), bytes.end());
            replies.push_back({28, block, body});
        }
        break;
    }
    case 31 << 16 | 6: // prison state: free
        note = "prison";
        replies.push_back({31, 7, DevWorldCode(0)});
        break;
    default:
        break;
    }
    return replies;
}

// Merges the changed slots into the saved ones instead of replacing the list. With slots 0, 1 and
// 2 saved, a change that empties 1 and fills 5 leaves 0, 2 and 5. An unreadable body changes
// nothing.
void DevWorldMgr::StoreShortCuts(const std::vector<std::uint8_t>& payload, std::string& note) {
    DevChar* character = FindChar(m_startedSlot);
    const auto records = ShortCutWire::ReadChangeBody(payload);
    if (!character || !records) {
        note = "shortcuts refused";
        return;
    }
    std::vector<ShortCutRecord>& kept = character->shortcuts;
    for (const ShortCutRecord& record : *records) {
        // Removing the old entry first keeps one entry per slot; if a body names a slot twice, its
        // last record wins.
        std::erase_if(kept, [&](const ShortCutRecord& k) { return k.m_ucSlot == record.m_ucSlot; });
        if (record.m_usCode != ShortCutRecord::kCodeEmpty) {
            kept.push_back(record);
        }
    }
    std::sort(kept.begin(), kept.end(),
              [](const ShortCutRecord& a, const ShortCutRecord& b) { return a.m_ucSlot < b.m_ucSlot; });
    // The count is of the records received, emptied slots included, not of the shortcuts now kept.
    note = "shortcuts saved " + std::to_string(records->size()) + " of " + Printable(character->name);
}

// The body holds 256 name bytes and then a 64-byte key, 320 in all; anything after that is
// ignored. A refused login leaves the account of an earlier accepted one in place.
std::vector<DevReply> DevWorldMgr::HandleLogin(const std::vector<std::uint8_t>& payload,
                                               std::string& note) {
    std::vector<DevReply> replies;
    const std::uint16_t code = m_login.RefusalCode();
    const std::vector<std::uint8_t> refusal = {static_cast<std::uint8_t>(code & 0xFF),
                                               static_cast<std::uint8_t>(code >> 8)};
    if (payload.size() < 320) {
        note = "login short";
        replies.push_back({3, 21, refusal});
        return replies;
    }
    const std::string name = FieldText(payload, 0, 256);
    const std::vector<std::uint8_t> key(payload.begin() + 256, payload.begin() + 320);
    const std::vector<DevWorld>& worlds = m_login.Worlds();
    // The key does not name its world, so each listed world's key is worked out and compared; the
    // first match is the chosen world.
    const auto world = std::find_if(worlds.begin(), worlds.end(), [&](const DevWorld& w) {
        return DevLogin::WorldKey(w.number) == key;
    });
    if (!m_login.HasAccount(name) || world == worlds.end()) {
        note = "login " + Printable(name) + " refused";
        replies.push_back({3, 21, refusal});
        return replies;
    }
    m_account = name;
    const std::uint16_t session = m_nextSession++;
    // The list is built before the log line because byte 2 of it, after the two session bytes, is
    // the character count.
    const std::vector<std::uint8_t> list = CharList(name, session);
    note = "login " + Printable(name) + " world " + std::to_string(world->number) + " session " +
           std::to_string(session) + " chars " + std::to_string(list[2]);
    replies.push_back({8, 17, {}});
    replies.push_back({3, 20, list});
    return replies;
}

} // namespace devserver
