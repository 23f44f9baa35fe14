/*
 * Checks the reader and writer of a small keyed list file whose bytes are mixed with a 32-byte
 * key. Most tests build a list with Insert or SetEntry, turn it into bytes with ToBytes, load
 * those bytes into a second object and compare the two. A list stays in key order when filled
 * through Insert, and the lookups rely on that order. The last test swaps the key through the
 * shared settings and puts them back with Reset.
 */
#include "app/ScrambledListFile.h"
#include "app/AppSettings.h"
#include "tests/app/OptionTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A list keyed 1, 1, 2 with the values 5, 7, 9.
ScrambledListFile SmallList() {
    // The entries go in as keys 2, 1, 1, so the tests also depend on Insert sorting them. EXPECT
    // is used because a gtest ASSERT needs a function that returns void.
    ScrambledListFile list;
    EXPECT_TRUE(list.Insert(2, 9, "two"));
    EXPECT_TRUE(list.Insert(1, 5, "one-five"));
    EXPECT_TRUE(list.Insert(1, 7, "one-seven"));
    return list;
}

// Fixes the byte layout: the low byte of the count uses key byte 0, and that of the first entry's
// key and value use key bytes 1 and 2. The text starts again at key byte 0 and runs through the
// key in steps of 32.
TEST(ScrambledListFile, BytesAreScrambledWithOurKey) {
    const ScrambledListFile list = SmallList();
    const std::vector<std::uint8_t> bytes = list.ToBytes();
    // The count takes 4 bytes and an entry 136: 4 for the key, 4 for the value and 128 for the
    // text.
    ASSERT_EQ(bytes.size(), 4u + 3 * 136);
    const auto key = AppSettings::ListFileKey();
    EXPECT_EQ(bytes[0], 3 ^ key[0]);
    // The second count byte is written as it is, without the key.
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[4], 1 ^ key[1]); // first entry: key 1
    EXPECT_EQ(bytes[8], 5 ^ key[2]); // value 5
    EXPECT_EQ(bytes[12], 'o' ^ key[0]);
    EXPECT_EQ(bytes[13], 'n' ^ key[1]);
    // The last text byte: the zero padding is mixed with the key too, here with key byte 127 % 32
    // = 31.
    EXPECT_EQ(bytes[4 + 8 + 127], 0 ^ key[127 % 32]);

    ScrambledListFile read;
    ASSERT_TRUE(read.LoadFromMemory(bytes.data(), bytes.size()));
    ASSERT_EQ(read.GetCount(), 3);
    EXPECT_EQ(read.GetEntry(0).GetText(), "one-five");
    EXPECT_EQ(read.GetEntry(1).GetText(), "one-seven");
    EXPECT_EQ(read.GetEntry(2).m_iKey, 2);

    // Another key reads something else, or nothing.
    std::array<std::uint8_t, 32> other = key;
    // Key byte 5 touches only the texts here, so the count still fits the size and the load
    // succeeds. The 'i' of "one-five" differs by one bit and reads as 'h'.
    other[5] ^= 1;
    ScrambledListFile foreign(other);
    ASSERT_TRUE(foreign.LoadFromMemory(bytes.data(), bytes.size()));
    EXPECT_NE(foreign.GetEntry(0).GetText(), "one-five");
    // Key byte 0 covers the count: 3 now reads as 2, which asks for 4 + 2 * 136 = 276 bytes while
    // 412 are given.
    other[0] ^= 1;
    EXPECT_FALSE(ScrambledListFile(other).LoadFromMemory(bytes.data(), bytes.size()));
}

TEST(ScrambledListFile, GetValueAndFindEntry) {
    const ScrambledListFile list = SmallList();
    EXPECT_EQ(list.GetValue(1), 7); // the last entry of the key
    EXPECT_EQ(list.GetValue(2), 9);
    // A key with no entry gives -1, whether it is negative, 0 or 64.
    EXPECT_EQ(list.GetValue(3), -1);
    EXPECT_EQ(list.GetValue(0), -1);
    EXPECT_EQ(list.GetValue(64), -1);
    EXPECT_EQ(list.GetValue(-1), -1);

    std::size_t offset = 0;
    const ScrambledListFile::Entry* entry = list.FindEntry(1, 7, &offset);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->GetText(), "one-seven");
    // The offset counts from the first entry and leaves out the 4-byte count: index 1 * 136.
    EXPECT_EQ(offset, 136u);
    // The value 9 exists, but under key 2; key and value must match in the same entry.
    EXPECT_FALSE(list.FindEntry(1, 9));
    EXPECT_FALSE(list.FindEntry(4, 0));
    // The keys 1, 1, 2 form two runs of equal keys.
    EXPECT_EQ(list.CountKeyRuns(), 2);
}

TEST(ScrambledListFile, FindEntryStopsAtTheFirstKeyAboveTheAskedOne) {
    // Entries out of key order: the walk for key 1 ends at key 3 and never sees the
    // later key-1 entry.
    ScrambledListFile list;
    // SetEntry writes at the given index and does not sort, which is how the order can be broken
    // here.
    ASSERT_TRUE(list.SetEntry(0, 1, 0, "a"));
    ASSERT_TRUE(list.SetEntry(1, 3, 0, "b"));
    ASSERT_TRUE(list.SetEntry(2, 1, 4, "c"));
    EXPECT_FALSE(list.FindEntry(1, 4));
    // The value lookup stops at key 3 as well: it gives 0 from the first entry, not 4 from the
    // third.
    EXPECT_EQ(list.GetValue(1), 0);
    EXPECT_TRUE(list.FindEntry(1, 0));
}

TEST(ScrambledListFile, CountsAndSizesAreChecked) {
    ScrambledListFile full;
    for (int i = 0; i < 64; ++i) {
        ASSERT_TRUE(full.Insert(i, i * 10, "entry")) << i;
    }
    // Key 5 is already in the list, but an equal key adds an entry instead of replacing one, so a
    // list of 64 has no place for it.
    EXPECT_FALSE(full.Insert(5, 0, "no room"));
    std::vector<std::uint8_t> bytes = full.ToBytes();
    ScrambledListFile read;
    ASSERT_TRUE(read.LoadFromMemory(bytes.data(), bytes.size()));
    EXPECT_EQ(read.GetCount(), 64);
    EXPECT_EQ(read.GetValue(63), 630);

    const auto key = AppSettings::ListFileKey();
    // A count of 65, with or without the bytes for it.
    std::vector<std::uint8_t> tooMany = bytes;
    tooMany[0] = static_cast<std::uint8_t>(65 ^ key[0]);
    EXPECT_FALSE(read.LoadFromMemory(tooMany.data(), tooMany.size()));
    // A refused load also drops the 64 entries read before.
    EXPECT_EQ(read.GetCount(), 0);
    // Now the size fits 65 entries exactly, so only the limit of 64 can refuse the list.
    tooMany.resize(4 + 65 * 136);
    EXPECT_FALSE(read.LoadFromMemory(tooMany.data(), tooMany.size()));
    // A count in the upper bytes.
    std::vector<std::uint8_t> huge = bytes;
    // The low count byte still says 64 and the size fits that, so the loader has to look at all
    // four count bytes.
    huge[3] = 0x80;
    EXPECT_FALSE(read.LoadFromMemory(huge.data(), huge.size()));
    // Short, long and empty files.
    EXPECT_FALSE(read.LoadFromMemory(bytes.data(), bytes.size() - 1));
    bytes.push_back(0);
    EXPECT_FALSE(read.LoadFromMemory(bytes.data(), bytes.size()));
    EXPECT_FALSE(read.LoadFromMemory(bytes.data(), 3));
    EXPECT_FALSE(read.LoadFromMemory(nullptr, 0));
    EXPECT_EQ(read.GetCount(), 0);
    // Key 0 had the value 0 in the full list, so an entry left behind would give 0 here.
    EXPECT_EQ(read.GetValue(0), -1);
}

TEST(ScrambledListFile, WritingSideLimits) {
    ScrambledListFile list;
    // The field holds 128 bytes including the closing zero, so 127 characters are the most that
    // fit.
    EXPECT_FALSE(list.Insert(1, 0, std::string(128, 'x')));
    EXPECT_TRUE(list.Insert(1, 0, std::string(127, 'x')));
    EXPECT_FALSE(list.Insert(-1, 0, "empty key"));
    EXPECT_FALSE(list.SetEntry(64, 0, 0, "x"));
    EXPECT_FALSE(list.SetEntry(-1, 0, 0, "x"));
    EXPECT_EQ(list.FindInsertIndex(0), 0);
    // The place for an equal key is after the entries that have it, so the entry inserted last is
    // the one GetValue returns.
    EXPECT_EQ(list.FindInsertIndex(1), 1);
    // The text field may be full: reading it stops at the field's end.
    const std::vector<std::uint8_t> bytes = list.ToBytes();
    ScrambledListFile read;
    ASSERT_TRUE(read.LoadFromMemory(bytes.data(), bytes.size()));
    EXPECT_EQ(read.GetEntry(0).GetText().size(), 127u);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.ToBytes().size(), 4u);
}

TEST(ScrambledListFile, LoadsFromTheDataFolderInAnyCase) {
    OptionDataRoot data;
    const ScrambledListFile list = SmallList();
    data.WriteBytes("ResSystem/spawnapps.HB", list.ToBytes());
    ScrambledListFile read;
    // The asked name differs from the file on disk in its case and in the backslash; both must be
    // bridged to find it.
    ASSERT_TRUE(read.Load("ResSystem\\SpawnApps.hb"));
    ASSERT_TRUE(read.FindEntry(2, 9));
    EXPECT_EQ(read.FindEntry(2, 9)->GetText(), "two");
    EXPECT_FALSE(read.Load("ResSystem\\SteamStartURL.hb"));
    // A missing file empties the list, just as refused bytes do.
    EXPECT_EQ(read.GetCount(), 0);

    // Written by our own writer (tools), through a temporary file.
    const std::string written = (data.Root() / "Tamsel.ini").string();
    ASSERT_TRUE(list.Save(written));
    ASSERT_TRUE(read.Load(written));
    EXPECT_EQ(read.GetValue(1), 7);
}

TEST(ScrambledListFile, TheKeyComesFromTheSettings) {
    ASSERT_TRUE(platform::Settings::Instance().LoadText(
        "ListFileKey = 000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"));
    const ScrambledListFile list = SmallList();
    // With this setting key byte i has the value i, so the count 3 stays 3 and the entry key 1
    // becomes 0.
    EXPECT_EQ(list.ToBytes()[0], 3 ^ 0x00);
    EXPECT_EQ(list.ToBytes()[4], 1 ^ 0x01);
    platform::Settings::Instance().Reset();
    ScrambledListFile builtIn;
    // These bytes are made after the Reset, so the list must still use the key it was constructed
    // with. The check below accepts either a refused load or a wrong text.
    const std::vector<std::uint8_t> bytes = list.ToBytes();
    EXPECT_FALSE(builtIn.LoadFromMemory(bytes.data(), bytes.size()) &&
                 builtIn.GetEntry(0).GetText() == "one-five");
}

} // namespace
