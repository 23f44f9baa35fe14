/*
 * Checks the table that ties each key's SDL scancode, DirectInput scan code, engine key and
 * virtual key together, and the lookups and conversions built on it. One test walks the whole
 * table and looks every entry up again by its own codes, while the others pin fixed values, shared
 * virtual keys and the engine keys that have no entry. Throughout, 0 stands for "no code", and a
 * lookup that finds nothing returns null.
 */
#include "platform/KeyCodes.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using platform::KeyCodeEntry;

TEST(KeyCodes, EveryEntryRoundTripsThroughAllThreeCodes) {
    std::set<int> sdlSeen;
    for (const KeyCodeEntry& entry : platform::GetKeyCodeTable()) {
        SCOPED_TRACE(entry.name);
        ASSERT_TRUE(sdlSeen.insert(entry.sdlScancode).second) << "SDL scancode listed twice";
        // Addresses are compared, so the lookup must return the table's own entry, and a second
        // entry with the same code could not pass as well.
        EXPECT_EQ(platform::FindKeyBySdlScancode(entry.sdlScancode), &entry);
        // An entry without a scan code must not have an engine key either, because the two are
        // converted into each other.
        if (entry.directInputScan != 0) {
            EXPECT_EQ(platform::FindKeyByDirectInputScan(entry.directInputScan), &entry);
            EXPECT_EQ(platform::EngineKeyFromDirectInputScan(entry.directInputScan),
                      entry.engineKey);
        } else {
            EXPECT_EQ(entry.engineKey, 0);
        }
        if (entry.engineKey != 0) {
            EXPECT_EQ(platform::FindKeyByEngineKey(entry.engineKey), &entry);
            EXPECT_EQ(platform::DirectInputScanFromEngineKey(entry.engineKey),
                      entry.directInputScan);
        }
        // Several keys can share a virtual key, so only the scan code given with it picks out this
        // very entry. Without one, the lookup may return another key of the group, and just the
        // virtual key is compared.
        if (entry.virtualKey != 0) {
            EXPECT_EQ(platform::FindKeyByVirtualKey(entry.virtualKey, entry.directInputScan),
                      &entry);
            const KeyCodeEntry* primary = platform::FindKeyByVirtualKey(entry.virtualKey);
            ASSERT_NE(primary, nullptr);
            EXPECT_EQ(primary->virtualKey, entry.virtualKey);
        }
    }
}

TEST(KeyCodes, EngineCodesAreTheScanCodesRenumbered) {
    // Going to the scan code and back must return the same number, which also proves that no two
    // engine keys share a scan code. The counter is wider than the byte passed on, so it cannot
    // wrap before the loop ends.
    for (unsigned int key = 1; key <= platform::kLastEngineKey; ++key) {
        const std::uint8_t scan =
            platform::DirectInputScanFromEngineKey(static_cast<std::uint8_t>(key));
        ASSERT_NE(scan, 0) << key;
        EXPECT_EQ(platform::EngineKeyFromDirectInputScan(scan), key);
    }
    // Codes 1-83 are the scan codes themselves; the gaps of the scan codes get no key.
    EXPECT_EQ(platform::DirectInputScanFromEngineKey(0x53), 0x53);
    for (std::uint8_t scan : {0x00, 0x54, 0x55, 0x59, 0x98, 0xFF}) {
        EXPECT_EQ(platform::EngineKeyFromDirectInputScan(scan), 0) << int(scan);
    }
    EXPECT_EQ(platform::DirectInputScanFromEngineKey(0), 0);
    // This key must lie beyond kLastEngineKey, since the loop above demands a scan code for each
    // key up to it.
    EXPECT_EQ(platform::DirectInputScanFromEngineKey(145), 0);
}

TEST(KeyCodes, KnownKeysHaveTheirCodes) {
    struct Case {
        int sdl; // SDL scancodes are USB usage numbers
        int engine;
        int scan;
        int vk;
    };
    // The first row has scan code 0x1E = 30 and engine key 30, as in the range where both agree.
    // Past the gap at 0x54 and 0x55 they drift apart: scan code 0x57 = 87 is engine key 85. Rows
    // 40 and 88 share virtual key 0x0D but differ in every other code.
    const Case cases[] = {
        {4, 30, 0x1E, 'A'},     {41, 1, 0x01, 0x1B},    {40, 28, 0x1C, 0x0D},
        {88, 106, 0x9C, 0x0D},  {225, 42, 0x2A, 0x10},  {229, 54, 0x36, 0x10},
        {224, 29, 0x1D, 0x11},  {228, 107, 0x9D, 0x11}, {226, 56, 0x38, 0x12},
        {230, 118, 0xB8, 0x12}, {62, 63, 0x3F, 0x74},   {68, 85, 0x57, 0x7A},
        {69, 86, 0x58, 0x7B},   {84, 116, 0xB5, 0x6F},  {72, 119, 0xC5, 0x13},
        {74, 120, 0xC7, 0x24},  {82, 121, 0xC8, 0x26},  {75, 122, 0xC9, 0x21},
        {80, 123, 0xCB, 0x25},  {79, 124, 0xCD, 0x27},  {77, 125, 0xCF, 0x23},
        {81, 126, 0xD0, 0x28},  {78, 127, 0xD1, 0x22},  {73, 128, 0xD2, 0x2D},
        {76, 129, 0xD3, 0x2E},  {227, 130, 0xDB, 0x5B}, {231, 131, 0xDC, 0x5C},
        {96, 72, 0x48, 0x68},   {90, 80, 0x50, 0x62},   {57, 58, 0x3A, 0x14},
        {45, 12, 0x0C, 0xBD},   {46, 13, 0x0D, 0xBB},   {39, 11, 0x0B, 0x30},
    };
    for (const Case& c : cases) {
        const KeyCodeEntry* entry = platform::FindKeyBySdlScancode(c.sdl);
        ASSERT_NE(entry, nullptr) << c.sdl;
        EXPECT_EQ(entry->engineKey, c.engine) << entry->name;
        EXPECT_EQ(entry->directInputScan, c.scan) << entry->name;
        EXPECT_EQ(entry->virtualKey, c.vk) << entry->name;
    }
}

TEST(KeyCodes, SharedVirtualKeysStandForTheMainKey) {
    EXPECT_STREQ(platform::FindKeyByVirtualKey(0x10)->name, "Left Shift");
    EXPECT_STREQ(platform::FindKeyByVirtualKey(0x11)->name, "Left Ctrl");
    EXPECT_STREQ(platform::FindKeyByVirtualKey(0x12)->name, "Left Alt");
    EXPECT_STREQ(platform::FindKeyByVirtualKey(0x0D)->name, "Enter");
    EXPECT_STREQ(platform::FindKeyByVirtualKey(0x15)->name, "Hangul");
    EXPECT_STREQ(platform::FindKeyByVirtualKey(0x10, 0x36)->name, "Right Shift");
    // A scan code that belongs to no key of the group gives null; the lookup does not fall back to
    // the main key.
    EXPECT_EQ(platform::FindKeyByVirtualKey(0x10, 0x99), nullptr);
    // Entries may hold 0 in a field they have no code for, so a search for 0 must be refused
    // rather than match one of them.
    EXPECT_EQ(platform::FindKeyByVirtualKey(0), nullptr);
    EXPECT_EQ(platform::FindKeyBySdlScancode(0), nullptr);
    EXPECT_EQ(platform::FindKeyByEngineKey(0), nullptr);
    EXPECT_EQ(platform::FindKeyByDirectInputScan(0), nullptr);
}

// Every engine key a keyboard can produce has an SDL key; the rest are keys of
// keyboards SDL does not describe (NEC and Brazilian keys, Wake).
TEST(KeyCodes, EngineKeysWithoutAnSdlKeyAreOnlyTheExoticOnes) {
    // The comparison works both ways: an entry added for one of these keys fails the test just as
    // one lost for another key does. Those up to kLastEngineKey still have scan codes, as the
    // renumbering test demands, so that conversion cannot depend on a table entry.
    const std::set<int> exotic = {95, 98, 99, 100, 101, 103, 104, 135};
    for (unsigned int key = 1; key <= platform::kLastEngineKey; ++key) {
        const bool present =
            platform::FindKeyByEngineKey(static_cast<std::uint8_t>(key)) != nullptr;
        EXPECT_EQ(present, !exotic.contains(static_cast<int>(key))) << key;
    }
}

} // namespace
