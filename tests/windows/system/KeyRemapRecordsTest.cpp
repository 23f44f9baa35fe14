// The key remapping window's records: a new binding takes its key from every other
// action, the names the slots show, the capture of a key, modifier or mouse button from
// one frame of input, the entries that changed, the server's default list, the key map
// block and the registration with the input key map.

#include "windows/system/KeyRemapRecords.h"

#include "app/KeyBinding.h"
#include "app/OptionRecords.h"
#include "engine/devices/InputKeyCode.h"
#include "ui/KeyMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using keyremap::Record;
using keyremap::Records;

// Records of the default bindings, without names.
Records DefaultRecords() {
    Records records;
    // The defaults can only be read through the shared table, so its contents are copied, reset,
    // loaded into the records and put back. Callers may use this at any point without disturbing
    // the current bindings.
    KeyBindingTable table = GetKeyBindings();
    ResetKeyBindings();
    keyremap::LoadRecords(records, GetKeyBindings(), true);
    GetKeyBindings() = table;
    return records;
}

// A key bitmap of the engine key codes.
std::array<std::uint8_t, 32> Keys(std::initializer_list<std::uint8_t> down) {
    // 32 bytes give one bit for each of the 256 possible codes.
    std::array<std::uint8_t, 32> bits{};
    for (std::uint8_t key : down) {
        // The upper five bits of the code choose the byte and the lower three the bit: code 30
        // sets bit 6 of byte 3. CaptureStep is given bitmaps in this form.
        bits[key >> 3] |= static_cast<std::uint8_t>(1u << (key & 7));
    }
    return bits;
}

// Puts the shared binding table back when the scope ends, also when a failed ASSERT leaves the
// test early. It has to be declared before the first change, because it saves what it finds at
// that moment.
struct KeyBindingGuard {
    KeyBindingTable m_kSaved = GetKeyBindings();
    ~KeyBindingGuard() { GetKeyBindings() = m_kSaved; }
};

} // namespace

TEST(KeyRemapRecords, ANewBindingTakesTheKeyFromEveryOtherAction) {
    // m_kLost lists the entries that Bind must report as having lost their key. Modifier and key
    // count together: Shift + 1 is taken from entry 59 alone, although the defaults also bind Alt
    // + 1. Separators lose keys like other entries, as 30 does. Key 0 means unbound and never
    // collides, and an entry does not take from itself.
    const struct {
        const char* m_pcCase;
        std::size_t m_uiEntry;
        std::uint8_t m_ucModifier;
        std::uint8_t m_ucKey;
        std::vector<std::size_t> m_kLost;
    } cases[] = {
        {"a free key", 17, 0, 'J', {}},
        {"the inventory's key", 17, 0, 'I', {3}},
        {"the arrow separator's key", 17, 0, 0x26, {30}},
        {"Shift + 1 of the second quick-slot set", 47, keyremap::kShift, '1', {59}},
        {"a key of the second tab", 59, 0, 'W', {23}},
        {"no binding takes nothing", 3, 0, 0, {}},
        {"its own binding again", 3, 0, 'I', {}},
    };
    for (const auto& c : cases) {
        // Fresh records for each case, so that a key taken in one row is still in place for the
        // next.
        Records records = DefaultRecords();
        EXPECT_EQ(keyremap::Bind(records, c.m_uiEntry, c.m_ucModifier, c.m_ucKey), c.m_kLost) << c.m_pcCase;
        EXPECT_EQ(records[c.m_uiEntry].m_ucModifier, c.m_ucModifier) << c.m_pcCase;
        EXPECT_EQ(records[c.m_uiEntry].m_ucKey, c.m_ucKey) << c.m_pcCase;
        for (std::size_t lost : c.m_kLost) {
            // The loser ends up fully unbound: its modifier is cleared with the key, so no lone
            // Shift or Ctrl stays behind.
            EXPECT_EQ(records[lost].m_ucKey, 0) << c.m_pcCase;
            EXPECT_EQ(records[lost].m_ucModifier, 0) << c.m_pcCase;
        }
    }
    Records records = DefaultRecords();
    EXPECT_TRUE(keyremap::Bind(records, kKeyBindingCount, 0, 'I').empty()) << "no such entry";
    EXPECT_EQ(records[3].m_ucKey, 'I');
}

TEST(KeyRemapRecords, KeyNamesWithTheirModifiers) {
    // Here the key stands before the modifier, the reverse of a Record. Key 0 takes the text given
    // by the caller, still with its modifier in front. Two codes may share a name, as 111 and 191
    // do for the slash, and a modifier that is not known, such as 7, adds no prefix.
    const struct {
        std::uint8_t m_ucKey;
        std::uint8_t m_ucModifier;
        const char* m_pcName;
    } cases[] = {
        {0, 0, "none"},          {0, keyremap::kShift, "Shift + none"},
        {'A', keyremap::kShift, "Shift + A"}, {'1', keyremap::kAlt, "Alt + 1"},
        {0x7A, keyremap::kCtrl, "Ctrl + F11"}, {16, 0, "Shift"},
        {245, 0, "Tab"},         {111, 0, "/"},        {191, 0, "/"},
        {0x60, 0, "Num0"},       {0x69, 0, "Num9"},     {0x70, 0, "F1"},
        {250, 0, "MMB"},         {251, 0, "MMOD_X1"},  {255, 0, "MMOD_X5"},
        {0xC0, 0, "`"},          {0xDC, 0, "\\"},      {0x21, 0, "PGUP"},
        {0x13, 0, "Pause Break"}, {'Z', 7, "Z"},
    };
    for (const auto& c : cases) {
        // The cast makes a failure print the code as a number; a std::uint8_t would be printed as
        // a character.
        EXPECT_EQ(keyremap::KeyName(c.m_ucKey, c.m_ucModifier, "none"), c.m_pcName) << int(c.m_ucKey);
    }
}

TEST(KeyRemapRecords, CaptureReadsOneFrame) {
    // Each record starts as modifier 17 and key 99, so those values in a row mean the field was
    // left alone. A held modifier is written while the result is still Waiting, and becomes the
    // key itself only when it is let go alone: Shift then gives modifier 0, key 16. The bitmap
    // carries no order of pressing, so "later" means later in the scan. Mouse bits 2 and 4 give
    // keys 250 and 252, which is 248 plus the bit.
    const struct {
        const char* m_pcCase;
        std::initializer_list<std::uint8_t> m_kDown;
        std::initializer_list<std::uint8_t> m_kBefore;
        std::uint32_t m_uiMouse;
        keyremap::CaptureResult m_eResult;
        std::uint8_t m_ucModifier;
        std::uint8_t m_ucKey;
    } cases[] = {
        {"nothing", {}, {}, 0, keyremap::CaptureResult::Waiting, 17, 99},
        {"a letter", {KEY_A}, {}, 0, keyremap::CaptureResult::Captured, 0, 'A'},
        {"Shift held alone", {KEY_LSHIFT}, {}, 0, keyremap::CaptureResult::Waiting, 16, 99},
        {"Shift and a letter", {KEY_LSHIFT, KEY_A}, {KEY_LSHIFT}, 0, keyremap::CaptureResult::Captured, 16, 'A'},
        {"right Ctrl and a digit", {KEY_RCONTROL, KEY_1}, {}, 0, keyremap::CaptureResult::Captured, 17, '1'},
        {"Shift let go alone", {}, {KEY_LSHIFT}, 0, keyremap::CaptureResult::Captured, 0, 16},
        {"Tab", {KEY_TAB}, {}, 0, keyremap::CaptureResult::Captured, 0, 245},
        {"the main slash", {KEY_SLASH}, {}, 0, keyremap::CaptureResult::Captured, 0, 111},
        {"the pad's slash", {KEY_DIVIDE}, {}, 0, keyremap::CaptureResult::Captured, 0, 191},
        {"the pad's Enter", {KEY_NUMPADENTER}, {}, 0, keyremap::CaptureResult::Captured, 0, 13},
        {"the right Windows key", {KEY_RWIN}, {}, 0, keyremap::CaptureResult::Captured, 0, 91},
        {"F5 is reserved", {KEY_F5}, {}, 0, keyremap::CaptureResult::Reserved, 17, 99},
        {"F8 is not", {KEY_F8}, {}, 0, keyremap::CaptureResult::Captured, 0, 0x77},
        {"a key after F3 wins", {KEY_F3, KEY_HOME}, {}, 0, keyremap::CaptureResult::Captured, 0, 0x24},
        {"F3 after a letter takes the capture back", {KEY_A, KEY_F3}, {}, 0, keyremap::CaptureResult::Reserved, 17,
         'A'},
        {"of two letters the later one", {KEY_Q, KEY_Z}, {}, 0, keyremap::CaptureResult::Captured, 0, 'Z'},
        {"the middle button", {}, {}, 1u << 2, keyremap::CaptureResult::Captured, 0, 250},
        {"X2", {}, {}, 1u << 4, keyremap::CaptureResult::Captured, 0, 252},
        {"the left button stops the mouse's reading", {}, {}, 1u << 0 | 1u << 2, keyremap::CaptureResult::Waiting,
         17, 99},
        {"the right button as well", {}, {}, 1u << 1, keyremap::CaptureResult::Waiting, 17, 99},
    };
    for (const auto& c : cases) {
        // CaptureInput takes bare pointers into these arrays, so they are named locals that live
        // through the call, not temporaries.
        const auto down = Keys(c.m_kDown);
        const auto before = Keys(c.m_kBefore);
        Record record{"x", 17, 99};
        const keyremap::CaptureInput input{down.data(), before.data(), c.m_uiMouse};
        EXPECT_EQ(keyremap::CaptureStep(input, record), c.m_eResult) << c.m_pcCase;
        EXPECT_EQ(record.m_ucModifier, c.m_ucModifier) << c.m_pcCase;
        EXPECT_EQ(record.m_ucKey, c.m_ucKey) << c.m_pcCase;
    }
}

TEST(KeyRemapRecords, TabsShowTheirEntriesWithoutSeparators) {
    // The tabs split the table by index: the first ends at 22 and the third starts at 47. That
    // leaves 24 entries, 23 to 46, for the second, and without the seven separators listed below
    // 17 of them are shown.
    const Records records = DefaultRecords();
    const auto first = keyremap::TabEntries(records, 0);
    ASSERT_EQ(first.size(), 23u);
    EXPECT_EQ(first.front(), 0u);
    EXPECT_EQ(first.back(), 22u);
    const auto second = keyremap::TabEntries(records, 1);
    EXPECT_EQ(second.size(), 17u);
    for (std::size_t separator : {25u, 30u, 31u, 32u, 33u, 44u, 46u}) {
        EXPECT_EQ(std::count(second.begin(), second.end(), separator), 0) << separator;
        EXPECT_EQ(std::count(first.begin(), first.end(), separator), 0) << separator;
    }
    const auto third = keyremap::TabEntries(records, 2);
    ASSERT_EQ(third.size(), 48u);
    EXPECT_EQ(third.front(), 47u);
    // Tabs count from 0, so 3 is past the last one and yields an empty list, not a failure.
    EXPECT_TRUE(keyremap::TabEntries(records, 3).empty());
    EXPECT_EQ(records[30].m_kName, "--");
    // An entry's index is not its action number: entry 50 carries action 47, the number by which
    // the registration test looks it up.
    EXPECT_EQ(keyremap::GetAction(50).m_iAction, 47);
    // The name ids are built up in steps from a base. This one comes to 0x529ADDF4, and entry
    // 94's, with its two further steps of 0x10000, to 0x52CCDDF4.
    EXPECT_EQ(keyremap::GetAction(83).m_uiName, 0x4F9ADDF4u + 3 * 0x01000000u);
    EXPECT_EQ(keyremap::GetAction(94).m_uiName, 0x4FCADDF4u + 3 * 0x01000000u + 2 * 0x10000u);
}

TEST(KeyRemapRecords, ChangedEntriesStoreAndTheKeyMapBlock) {
    KeyBindingGuard guard;
    // The shared table is set to the defaults so that it equals the records; the comparisons that
    // follow then show only what Bind did.
    ResetKeyBindings();
    Records records = DefaultRecords();
    EXPECT_TRUE(keyremap::ChangedEntries(records, GetKeyBindings()).empty());
    keyremap::Bind(records, 47, 0, 'Q');   // Q leaves entry 36
    keyremap::Bind(records, 17, keyremap::kCtrl, 'J');
    // The list is in index order, not in the order of the calls, and includes entry 36, which was
    // changed only by losing its key.
    EXPECT_EQ(keyremap::ChangedEntries(records, GetKeyBindings()), (std::vector<std::uint16_t>{17, 36, 47}));
    keyremap::StoreRecords(records, GetKeyBindings());
    // Storing makes the table equal to the records, so the same comparison now comes out empty.
    EXPECT_TRUE(keyremap::ChangedEntries(records, GetKeyBindings()).empty());
    EXPECT_EQ(GetKeyBindings()[47].m_ucKey, 'Q');
    EXPECT_EQ(GetKeyBindings()[36].m_ucKey, 0);

    KeyMappingRecord block;
    block.m_kHeader.SetTag(KeyMappingRecord::kTag);
    keyremap::FillKeyMapBlock(records, block);
    // The block is checked as raw bytes because offsets and byte order are what matters here: 2013
    // is 0x07DD and appears as 0xDD, 0x07.
    std::uint8_t bytes[KeyMappingRecord::kSize];
    block.ToBytes(bytes);
    // Format 2013, 7, 20, 0; 117 pairs; pair i is {modifier, key} of record i.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + 5), (std::vector<std::uint8_t>{0xDD, 0x07, 7, 20, 0}));
    EXPECT_EQ(std::vector<std::uint8_t>(bytes + 6, bytes + 10), (std::vector<std::uint8_t>{117, 0, 0, 0}));
    // The pairs start at byte 10 and take two bytes each, so entry 17 has its modifier at 44 and
    // its key at 45, and entry 47 has its key at 105.
    EXPECT_EQ(bytes[10 + 2 * 17], keyremap::kCtrl);
    EXPECT_EQ(bytes[10 + 2 * 17 + 1], 'J');
    EXPECT_EQ(bytes[10 + 2 * 47 + 1], 'Q');
    EXPECT_EQ(bytes[10 + 2 * 59], keyremap::kShift);
    // The block is larger than the table's pairs, and the remaining bytes have to be zero, not
    // leftover memory.
    for (std::size_t i = 10 + 2 * kKeyBindingCount; i < KeyMappingRecord::kSize; ++i) {
        EXPECT_EQ(bytes[i], 0) << i;
    }
}

TEST(KeyRemapRecords, TheServerDefaultListIsTakenWholeOrNotAtAll) {
    // A list is a 16-bit count, low byte first, then four bytes per entry: index low, index high,
    // modifier, key. Two entries need 2 + 2 * 4 = 10 bytes. A count of 3 would need 14 but finds
    // 6, and the cut entry has 5 bytes of 6. Index 120 is passed over without spoiling the list.
    const struct {
        const char* m_pcCase;
        std::vector<std::uint8_t> m_kList;
        bool m_bTaken;
    } cases[] = {
        {"two entries, one beyond the table", {2, 0, 47, 0, 16, '1', 120, 0, 0, 'Q'}, true},
        {"no entries", {0, 0}, true},
        {"no count", {1}, false},
        {"more entries than bytes", {3, 0, 47, 0, 16, '1'}, false},
        {"a cut entry", {1, 0, 47, 0, 16}, false},
    };
    for (const auto& c : cases) {
        Records records = DefaultRecords();
        const Records before = records;
        EXPECT_EQ(keyremap::ApplyServerList(records, c.m_kList.data(), c.m_kList.size()), c.m_bTaken) << c.m_pcCase;
        // The first byte is read only for a list that was taken, which has at least its two count
        // bytes. A refused list and an empty one must both leave the records as they were.
        if (!c.m_bTaken || c.m_kList[0] == 0) {
            EXPECT_EQ(records, before) << c.m_pcCase;
        } else {
            EXPECT_EQ(records[47].m_ucModifier, keyremap::kShift);
            EXPECT_EQ(records[47].m_ucKey, '1');
        }
    }
    Records records;
    // A null pointer with length 0 is refused like any list too short for its count, without being
    // read.
    EXPECT_FALSE(keyremap::ApplyServerList(records, nullptr, 0));
}

TEST(KeyRemapRecords, RegistrationWithTheInputKeyMap) {
    Records records = DefaultRecords();
    keyremap::Bind(records, 50, 0, 250);                // quick slot 4 to the middle button
    records[2] = Record{records[2].m_kName, 0, 'I'};    // character info shares inventory's I
    KeyMapPtr map = new KeyMap;
    // The records are changed as well as the map: a record that loses a shared key is cleared and
    // its index returned, so a caller can bring its display up to date.
    const std::vector<std::size_t> taken = keyremap::ApplyToKeyMap(records, *map);
    EXPECT_EQ(taken, std::vector<std::size_t>{3}) << "the later record loses the shared key";
    EXPECT_EQ(records[3].m_ucKey, 0);
    // Walks the bindings and gives the first node with this action, or null. The node belongs to
    // the map, so the pointer is good only while the map lives and its list is unchanged.
    auto find = [&map](std::int32_t action) -> const KeyMap::KeyNode* {
        for (auto pos = map->GetBindings().GetHeadPos(); pos;) {
            const KeyMap::KeyNode* node = map->GetBindings().GetNext(pos);
            if (node->m_iAction == action) {
                return node;
            }
        }
        return nullptr;
    };
    // The map uses engine key codes and its own modifier bits, not the record's values: Shift is
    // 16 in a record and 64 here, and Alt is 4. Keys from the records and the fixed ones are
    // looked up in the same way.
    const struct {
        std::int32_t m_iAction;
        bool m_bKeyboard;
        std::int32_t m_iKey;
        std::uint32_t m_uiModifiers;
        std::int32_t m_iTrigger;
    } cases[] = {
        {105, true, KEY_I, 0, KeyMap::TRIGGER_RELEASE},  // entry 2 took I
        {97, true, KEY_W, 0, KeyMap::TRIGGER_HELD},      // walking keys fire while held
        {56, true, KEY_1, 64, KeyMap::TRIGGER_RELEASE},  // Shift + 1
        {68, true, KEY_1, 4, KeyMap::TRIGGER_RELEASE},   // Alt + 1
        {43, true, KEY_TAB, 0, KeyMap::TRIGGER_RELEASE}, // the program's own Tab value
        {29, true, KEY_F1, 0, KeyMap::TRIGGER_RELEASE},  // the fixed target keys
        {34, true, KEY_F6, 0, KeyMap::TRIGGER_RELEASE},
    };
    for (const auto& c : cases) {
        const KeyMap::KeyNode* node = find(c.m_iAction);
        ASSERT_NE(node, nullptr) << c.m_iAction;
        EXPECT_EQ(node->m_bKeyboard, c.m_bKeyboard) << c.m_iAction;
        EXPECT_EQ(node->m_iKey, c.m_iKey) << c.m_iAction;
        EXPECT_EQ(node->m_uiModifiers, c.m_uiModifiers) << c.m_iAction;
        EXPECT_EQ(node->m_iTrigger, c.m_iTrigger) << c.m_iAction;
    }
    // Key 250 of entry 50 is turned into mouse button 2, and the keyboard flag is off, so such a
    // node is read by m_iButton and not by m_iKey.
    const KeyMap::KeyNode* mouse = find(47);
    ASSERT_NE(mouse, nullptr);
    EXPECT_FALSE(mouse->m_bKeyboard);
    EXPECT_EQ(mouse->m_iButton, 2);
    // A record whose key is 0 gets no node at all, so the lookup gives null, not a node with an
    // empty key.
    EXPECT_EQ(find(106), nullptr) << "the inventory lost its key";
    EXPECT_EQ(find(80), nullptr) << "an unbound quick-slot key";
}
