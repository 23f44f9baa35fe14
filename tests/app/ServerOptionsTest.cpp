/*
 * Checks how lists of option bytes and key bindings from a server are applied to the game's
 * records and written back. A list starts with a 16-bit count, low byte first; an option record
 * has 3 bytes (key, value) and a binding record 4 (action, modifier, key). The Apply functions
 * return the number of bytes they took, or 0 for a list that is cut short. Without a record
 * argument the options go into the shared live record, so the fixture sets all records up again
 * before each test.
 */
#include "app/ServerOptions.h"
#include "app/KeyBinding.h"
#include "app/OptionFiles.h"
#include "platform/VirtualKeys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace platform;

// g++ 12's optimiser takes the vector for the size it had before the bytes were added and
// reports a copy past its end; adding them grows it first.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wstringop-overread"
// A server list: u16 count, then the records' bytes as given.
std::vector<std::uint8_t> List(std::uint16_t count, std::vector<std::uint8_t> records) {
    // The count is not taken from the records, so a test can claim more of them than it supplies.
    std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(count),
                                       static_cast<std::uint8_t>(count >> 8)};
    bytes.insert(bytes.end(), records.begin(), records.end());
    return bytes;
}
#pragma GCC diagnostic pop

// Key 999 becomes the bytes 0xE7, 0x03, followed by the value.
std::vector<std::uint8_t> Option(std::uint16_t key, std::uint8_t value) {
    return {static_cast<std::uint8_t>(key), static_cast<std::uint8_t>(key >> 8), value};
}

std::vector<std::uint8_t> Join(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> bytes;
    for (const auto& part : parts) {
        bytes.insert(bytes.end(), part.begin(), part.end());
    }
    return bytes;
}

// The option record and the binding table are shared by the whole program, so without this set-up
// one test's changes would reach the next.
class ServerOptionsTest : public ::testing::Test {
protected:
    void SetUp() override { InitOptionRecords(); }
};

TEST_F(ServerOptionsTest, KeyTableNamesTheGameOptionBytes) {
    // Indexed by key; an offset of 0 means that the key has no byte, as for 24, 25 and 26. Keys 2
    // and 21 both name byte 8.
    const std::size_t expected[28] = {6,  7,  8,  9,  10, 11, 12, 13, 14, 51, 52, 53, 16, 17,
                                      18, 19, 20, 21, 50, 46, 47, 8,  48, 49, 0,  0,  0,  54};
    for (std::uint16_t key = 0; key < 28; ++key) {
        EXPECT_EQ(GetServerGameOptionOffset(key), expected[key]) << "key " << key;
    }
    // Keys past the table give 0 as well, so callers need only one test for unknown keys.
    EXPECT_EQ(GetServerGameOptionOffset(28), 0u);
    EXPECT_EQ(GetServerGameOptionOffset(0xFFFF), 0u);

    // Every key with a byte sets it to 0 or 1 (a nonzero value counts as 1).
    GameOptionRecord record;
    for (std::uint16_t key = 0; key < 28; ++key) {
        const std::size_t offset = GetServerGameOptionOffset(key);
        if (offset == 0) {
            continue;
        }
        const std::vector<std::uint8_t> on = List(1, Option(key, 200));
        // The count takes 2 bytes and the single record 3.
        ASSERT_EQ(ApplyServerGameOptions(on.data(), on.size(), record), 5u);
        EXPECT_EQ(*record.FlagAt(offset), 1) << "key " << key;
        // Turning the flag on and then off proves that both values are written, whatever the
        // default was.
        const std::vector<std::uint8_t> off = List(1, Option(key, 0));
        ApplyServerGameOptions(off.data(), off.size(), record);
        EXPECT_EQ(*record.FlagAt(offset), 0) << "key " << key;
    }
    // Byte 15 belongs to no key.
    EXPECT_EQ(*record.FlagAt(15), 0);
}

TEST_F(ServerOptionsTest, ReportedListsReadBackIntoTheLiveRecords) {
    // Key map: the chosen entries' bindings; entries past the table are left out.
    KeyBindingTable& table = GetKeyBindings();
    table[3].m_ucModifier = VK_SHIFT;
    table[3].m_ucKey = 'Q';
    // Only the key is set, so the expected list below takes the modifier from the table.
    table[94].m_ucKey = 'Z';
    // Entry 95 is one past the last action, 94, so the written count is 2 and not 3.
    const std::uint16_t entries[] = {3, 95, 94};
    const std::vector<std::uint8_t> keys = WriteServerKeyBindings(entries);
    EXPECT_EQ(keys, List(2, {3, 0, VK_SHIFT, 'Q', 94, 0, table[94].m_ucModifier, 'Z'}));
    // Back to the defaults first, so the values checked below can only come from the list.
    ResetKeyBindings();
    EXPECT_EQ(ApplyServerKeyBindings(keys.data(), keys.size()), keys.size());
    EXPECT_EQ(table[3].m_ucKey, 'Q');
    EXPECT_EQ(table[3].m_ucModifier, VK_SHIFT);
    EXPECT_EQ(table[94].m_ucKey, 'Z');

    // Option values: 28 keys in order; keys 18 and 23-26 carry 0 whatever their byte.
    GameOptionRecord record;
    // Turns on each byte that has a key, so a 0 in the written list is the writer's choice.
    for (std::uint16_t key = 0; key < 28; ++key) {
        if (std::uint8_t* flag = record.FlagAt(GetServerGameOptionOffset(key))) {
            *flag = 1;
        }
    }
    const std::vector<std::uint8_t> options = WriteServerGameOptions(record);
    // 2 + 28 * 3 = 86: keys without a byte are written too.
    ASSERT_EQ(options.size(), 86u);
    EXPECT_EQ(options[0], 28);
    for (std::uint16_t key = 0; key < 28; ++key) {
        const std::uint8_t* entry = options.data() + 2 + 3 * key;
        EXPECT_EQ(entry[0] | entry[1] << 8, key);
        // Keys 18 and 23 do have bytes, 50 and 49, but are reported as 0; 24 to 26 have none.
        const bool silent = key == 18 || (key >= 23 && key <= 26);
        // The conditional binds last: 0 if the key is silent or has no byte, otherwise 1.
        EXPECT_EQ(entry[2], silent || GetServerGameOptionOffset(key) == 0 ? 0 : 1) << "key " << key;
    }
    GameOptionRecord readBack;
    EXPECT_EQ(ApplyServerGameOptions(options.data(), options.size(), readBack), 86u);
    EXPECT_EQ(*readBack.FlagAt(6), 1);
    EXPECT_EQ(*readBack.FlagAt(8), 1) << "keys 2 and 21 report the same byte";
    // Byte 50 was 1 in the source record, so writing and reading back does not preserve this
    // option.
    EXPECT_EQ(*readBack.FlagAt(50), 0) << "key 18 reports 0";
}

TEST_F(ServerOptionsTest, KeysTwoAndTwentyOneShareAByte) {
    const std::vector<std::uint8_t> list = List(2, Join({Option(2, 1), Option(21, 0)}));
    // No record is passed, so the live one changes. Records apply in list order: key 2 sets byte 8
    // and key 21 clears it.
    EXPECT_EQ(ApplyServerGameOptions(list.data(), list.size()), 8u);
    EXPECT_EQ(*GetGameOptions().FlagAt(8), 0); // the later record wins
}

TEST_F(ServerOptionsTest, ListsOutsideOneToTwentyEightChangeNothing) {
    // The lambda runs at once and keeps a copy of the live bytes from before any list is applied.
    const std::vector<std::uint8_t> defaults = [] {
        std::uint8_t bytes[GameOptionRecord::kSize];
        GetGameOptions().ToBytes(bytes);
        return std::vector<std::uint8_t>(bytes, bytes + sizeof(bytes));
    }();
    auto current = [] {
        std::uint8_t bytes[GameOptionRecord::kSize];
        GetGameOptions().ToBytes(bytes);
        return std::vector<std::uint8_t>(bytes, bytes + sizeof(bytes));
    };

    std::vector<std::uint8_t> records;
    for (int i = 0; i < 29; ++i) {
        const auto option = Option(0, 0); // key 0 off: would change byte 6
        records.insert(records.end(), option.begin(), option.end());
    }
    const std::vector<std::uint8_t> tooMany = List(29, records);
    // All 89 bytes count as taken although no record applies, so whatever follows the list in a
    // message is still found.
    EXPECT_EQ(ApplyServerGameOptions(tooMany.data(), tooMany.size()), 2u + 29 * 3);
    EXPECT_EQ(current(), defaults);

    const std::vector<std::uint8_t> empty = List(0, {});
    // An empty list is valid and takes just its count.
    EXPECT_EQ(ApplyServerGameOptions(empty.data(), empty.size()), 2u);

    // A list that claims more records than the message holds is refused whole.
    const std::vector<std::uint8_t> cut = List(3, Join({Option(0, 0), Option(1, 0)}));
    // Three records need 2 + 9 = 11 bytes and only 8 are there. The result 0 sets this case apart
    // from a list that was read but ignored.
    EXPECT_EQ(ApplyServerGameOptions(cut.data(), cut.size()), 0u);
    // One byte cannot hold the count.
    EXPECT_EQ(ApplyServerGameOptions(cut.data(), 1), 0u);
    EXPECT_EQ(ApplyServerGameOptions(nullptr, 0), 0u);
    EXPECT_EQ(current(), defaults);

    // Keys without a byte are skipped; the rest of the list applies.
    const std::vector<std::uint8_t> mixed =
        List(3, Join({Option(24, 0), Option(999, 0), Option(27, 0)}));
    // The skipped records still count: 2 + 3 * 3 = 11.
    EXPECT_EQ(ApplyServerGameOptions(mixed.data(), mixed.size()), 11u);
    EXPECT_EQ(*GetGameOptions().FlagAt(54), 0);
}

TEST_F(ServerOptionsTest, DefaultKeyBindings) {
    struct Case {
        std::uint16_t m_usAction;
        std::uint8_t m_ucModifier;
        std::uint8_t m_ucKey;
    };
    // A selection of the 95 actions; key 0 means that the action has no key. The ends of three
    // rows of twelve are covered: 47 to 58 plain, 59 to 70 with Shift and 71 to 82 with Alt.
    const Case cases[] = {
        {0, 0, VK_F10},
        {1, 0, VK_ESCAPE},
        {2, 0, 'C'},
        {9, 0, VK_RETURN},
        {10, VK_CONTROL, 'N'},
        {13, VK_CONTROL, 'W'},
        {14, 0, VK_OEM_7},
        {16, 0, 'G'},
        {17, 0, 0},
        {20, 0, 0},
        {21, 0, 'R'},
        {22, VK_CONTROL, 'A'},
        {23, 0, 'W'},
        {25, 0, 0},
        {29, 0, VK_SPACE},
        {30, 0, VK_UP},
        {31, 0, VK_DOWN},
        {32, 0, VK_LEFT},
        {33, 0, VK_RIGHT},
        {34, 0, VK_HOME},
        {38, 0, 0xF5},
        {42, 0, 'U'},
        {43, VK_SHIFT, 'Z'},
        {44, 0, 0},
        {46, 0, VK_END},
        {47, 0, '1'},
        {56, 0, '0'},
        {57, 0, VK_OEM_MINUS},
        {58, 0, VK_OEM_PLUS},
        {59, VK_SHIFT, '1'},
        {70, VK_SHIFT, VK_OEM_PLUS},
        {71, VK_MENU, '1'},
        {82, VK_MENU, VK_OEM_PLUS},
        {83, 0, 0},
        {94, 0, 0},
    };
    for (const Case& c : cases) {
        const KeyBinding* binding = FindKeyBinding(c.m_usAction);
        // A null binding must stop the test here, since the next lines read through it.
        ASSERT_TRUE(binding);
        // The action number is also the index into the table.
        EXPECT_EQ(binding->m_usActionId, c.m_usAction);
        EXPECT_EQ(binding->m_ucModifier, c.m_ucModifier) << "action " << c.m_usAction;
        EXPECT_EQ(binding->m_ucKey, c.m_ucKey) << "action " << c.m_usAction;
    }
    EXPECT_EQ(FindKeyBinding(95), nullptr);
}

TEST_F(ServerOptionsTest, ServerBindingsReplaceDefaultsAndSkipUnknownActions) {
    // Set to a value that must survive both the server's list and the reset below.
    GetKeyBindings()[5].m_aucState[2] = 9; // run-time state
    const std::vector<std::uint8_t> list =
        List(3, {5, 0, VK_CONTROL, 'Q', /**/ 95, 0, VK_SHIFT, 'X', /**/ 0xFF, 0xFF, VK_MENU, 'Y'});
    // 2 + 3 * 4 = 14: the two unknown actions are passed over but still counted.
    EXPECT_EQ(ApplyServerKeyBindings(list.data(), list.size()), 14u);
    EXPECT_EQ(GetKeyBindings()[5].m_ucModifier, VK_CONTROL);
    EXPECT_EQ(GetKeyBindings()[5].m_ucKey, 'Q');
    EXPECT_EQ(GetKeyBindings()[5].m_aucState[2], 9);
    EXPECT_EQ(GetKeyBindings()[94].m_ucKey, 0); // nothing spilled past the table

    // Truncated: refused whole.
    const std::vector<std::uint8_t> cut = List(2, {6, 0, 0, 'Z', 7, 0});
    EXPECT_EQ(ApplyServerKeyBindings(cut.data(), cut.size()), 0u);
    EXPECT_EQ(GetKeyBindings()[6].m_ucKey, 'F');

    ResetKeyBindings();
    EXPECT_EQ(GetKeyBindings()[5].m_ucModifier, 0);
    EXPECT_EQ(GetKeyBindings()[5].m_ucKey, 'L');
    EXPECT_EQ(GetKeyBindings()[5].m_aucState[2], 9); // the defaults leave the state
}

} // namespace
