/*
 * Checks two kinds of chat block list against expected results. ChatBlockList keeps fixed 20-byte
 * names with two flag bytes in memory, and the helpers Name and BlockEntry build its zero-padded
 * keys. LocalBlockList keeps names as strings and moves them to and from a file, so its tests
 * share a fixture that supplies a temporary path and can write raw files whose header and contents
 * disagree. Saving empties that list, so each round trip has to load again before it looks
 * anything up. The last test drives the program-wide list through the free functions.
 */
#include "data/ChatBlockList.h"
#include "data/LocalBlockList.h"
#include "tests/support/TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>


namespace {

// The text goes in without its terminating zero, and the bytes after it stay zero from the
// initialisation. Text must be at most 20 bytes long, because the copy is not bounded by the
// array.
std::array<std::uint8_t, 20> Name(const char* text) {
    std::array<std::uint8_t, 20> name{};
    std::memcpy(name.data(), text, std::strlen(text));
    return name;
}

// Lays out an entry as bytes 0 to 19 for the name and bytes 20 and 21 for the flags.
// BlockEntry("Beta", 7, 8) is later read back as m_aucFlags {7, 8}.
std::array<std::uint8_t, 22> BlockEntry(const char* text, std::uint8_t a, std::uint8_t b) {
    std::array<std::uint8_t, 22> entry{};
    std::memcpy(entry.data(), text, std::strlen(text));
    entry[20] = a;
    entry[21] = b;
    return entry;
}

TEST(ChatBlockList, AddsUpdatesAndRemovesInOrder) {
    ChatBlockList list;
    EXPECT_EQ(list.AddOrUpdate(BlockEntry("Alpha", 1, 0)), 1);
    EXPECT_EQ(list.AddOrUpdate(BlockEntry("Beta", 0, 0)), 1);
    EXPECT_EQ(list.AddOrUpdate(BlockEntry("Gamma", 0, 1)), 1);
    // AddOrUpdate answers 1 for a new name and 2 for one it already holds. The update writes new
    // flags into the existing entry, so the count stays at 3.
    EXPECT_EQ(list.AddOrUpdate(BlockEntry("Beta", 7, 8)), 2);
    EXPECT_EQ(list.GetCount(), 3);
    const ChatBlockEntry* beta = list.Find(Name("Beta"));
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(beta->m_aucFlags, (std::array<std::uint8_t, 2>{7, 8}));

    EXPECT_TRUE(list.Remove(Name("Alpha")));
    EXPECT_FALSE(list.Remove(Name("Alpha")));
    ASSERT_EQ(list.GetCount(), 2);
    // Removing the first entry moves the others up without reordering them: Beta goes from index 1
    // to 0 and Gamma from 2 to 1.
    EXPECT_EQ(list.GetEntry(0).m_aucName, Name("Beta"));
    EXPECT_EQ(list.GetEntry(1).m_aucName, Name("Gamma"));
}

TEST(ChatBlockList, NamesCompareAllTwentyBytes) {
    ChatBlockList list;
    list.AddOrUpdate(BlockEntry("Alpha", 0, 0));
    std::array<std::uint8_t, 20> padded = Name("Alpha");
    padded[10] = 'x'; // after the terminating zero
    EXPECT_EQ(list.Find(padded), nullptr);
    EXPECT_NE(list.Find(Name("Alpha")), nullptr);

    // Two names differing after their end are two entries, each with its own kind.
    list.AddOrUpdate(BlockEntry("Ann", 1, 0));
    std::array<std::uint8_t, 22> shadow = BlockEntry("Ann", 0, 0);
    // Byte 3 is the zero that ends "Ann", so a change in byte 4 gives the same text when read as a
    // C string but a different 20-byte key.
    shadow[4] = 'x';
    list.AddOrUpdate(shadow);
    EXPECT_EQ(list.GetCount(), 3);
    // The first flag decides: 1 keeps the lines and 0 hides them. The shadow entry has 0 there, so
    // this would turn true if it had replaced the real Ann. A name that is not listed hides
    // nothing.
    EXPECT_FALSE(list.HidesLinesOf(Name("Ann"))) << "kind 1 keeps the lines";
    EXPECT_TRUE(list.HidesLinesOf(Name("Alpha")));
    EXPECT_FALSE(list.HidesLinesOf(Name("Nobody")));
}

TEST(ChatBlockList, RenameKeepsTheKindAndTheOrder) {
    ChatBlockList list;
    list.AddOrUpdate(BlockEntry("Old", 0, 5));
    list.AddOrUpdate(BlockEntry("Other", 1, 0));
    EXPECT_TRUE(list.Rename(Name("Old"), Name("New")));
    // The first rename left no entry under the old name, so a second one finds nothing to change
    // and reports false.
    EXPECT_FALSE(list.Rename(Name("Old"), Name("Newer")));
    EXPECT_EQ(list.Find(Name("Old")), nullptr);
    EXPECT_EQ(list.GetEntry(0).m_aucName, Name("New"));
    EXPECT_EQ(list.GetEntry(0).m_aucFlags, (std::array<std::uint8_t, 2>{0, 5}));
    EXPECT_TRUE(list.HidesLinesOf(Name("New")));
}

// g++ 12's optimiser reports overlapping copies inside the string concatenation; the
// strings are distinct.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
TEST(ChatBlockList, TheHundredAndFirstNameIsRefused) {
    ChatBlockList list;
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(list.AddOrUpdate(BlockEntry(("N" + std::to_string(i)).c_str(), 0, 0)), 1) << i;
    }
    // A refused name gives 0, the third possible answer beside 1 and 2, and leaves the list as it
    // was.
    EXPECT_EQ(list.AddOrUpdate(BlockEntry("Extra", 0, 0)), 0);
    EXPECT_EQ(list.GetCount(), 100);
    EXPECT_EQ(list.Find(Name("Extra")), nullptr);
    EXPECT_EQ(list.AddOrUpdate(BlockEntry("N5", 1, 1)), 2) << "updates still work when full";
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
}
#pragma GCC diagnostic pop

// Gives each test a file path inside a temporary folder. The shared instance is cleared after each
// test, since it outlives the fixture and its names would otherwise carry over into the next one.
class LocalBlockListTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_kPath = m_kFolder / "blist.zrd";
    }
    void TearDown() override { LocalBlockList::Instance().Clear(); }
    // Writes a four-byte count and then 32-byte, zero-padded name fields. The count and the number
    // of fields are separate arguments so that a test can make the header claim more names than
    // the file has.
    void WriteRaw(std::uint32_t count, std::size_t names) {
        std::ofstream out(m_kPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&count), 4);
        for (std::size_t i = 0; i < names; ++i) {
            char field[32] = {};
            std::snprintf(field, sizeof(field), "Raw%zu", i);
            out.write(field, sizeof(field));
        }
    }
    TestTempFolder m_kFolder{"blist"};
    std::string m_kPath;
};

TEST_F(LocalBlockListTest, BlocksExactNamesAndDropsTheOldestBeyondAHundred) {
    LocalBlockList list;
    list.Block("Alpha");
    list.Block("Alpha");
    list.Block("");
    EXPECT_TRUE(list.IsBlocked("Alpha"));
    EXPECT_FALSE(list.IsBlocked("alpha"));
    // The repeated name and the empty name were both ignored, so one entry remains.
    EXPECT_EQ(list.GetNames().size(), 1u);
    for (int i = 0; i < 100; ++i) {
        list.Block("Name" + std::to_string(i));
    }
    EXPECT_EQ(list.GetNames().size(), 100u);
    // Alpha plus a hundred new names makes 101, one over the limit, so the oldest entry gave way
    // and Name0 is now at the front.
    EXPECT_FALSE(list.IsBlocked("Alpha"));
    EXPECT_EQ(list.GetNames().front(), "Name0");
    list.Unblock("Name0");
    EXPECT_FALSE(list.IsBlocked("Name0"));
    EXPECT_EQ(list.GetNames().size(), 99u);
}

TEST_F(LocalBlockListTest, AHundredNamesAreWrittenAndReadBack) {
    LocalBlockList list;
    for (int i = 0; i < 100; ++i) {
        list.Block("Player" + std::to_string(i));
    }
    const std::string longName = std::string(30, 'a') + "\xC7\xD1"; // 32 bytes ending in "한"
    // Taking one name out first keeps the total at 100, so adding the long name pushes nobody off
    // the front.
    list.Unblock("Player0");
    list.Block(longName);
    ASSERT_TRUE(list.Save(m_kPath));
    EXPECT_TRUE(list.GetNames().empty()) << "saving empties the list";
    EXPECT_EQ(std::filesystem::file_size(m_kPath), 4u + 100u * 32u);
    EXPECT_FALSE(std::filesystem::exists(m_kPath + ".tmp"));
    ASSERT_TRUE(list.Load(m_kPath));
    ASSERT_EQ(list.GetNames().size(), 100u);
    EXPECT_EQ(list.GetNames()[0], "Player1");
    // The long name was kept to 30 bytes: its double-byte character did not fit whole.
    EXPECT_EQ(list.GetNames()[99], std::string(30, 'a'));
    // The stored name has 30 bytes and the one asked about has 32, so a lookup has to shorten its
    // argument in the same way as the stored name.
    EXPECT_TRUE(list.IsBlocked(longName));
}

TEST_F(LocalBlockListTest, DamagedFilesLeaveTheListEmpty) {
    LocalBlockList list;
    // All 101 names are really present here, so the refusal comes from the limit and not from a
    // short file.
    WriteRaw(101, 101);
    EXPECT_FALSE(list.Load(m_kPath)) << "101 names are refused";
    EXPECT_TRUE(list.GetNames().empty());
    WriteRaw(5, 4);
    EXPECT_FALSE(list.Load(m_kPath)) << "fewer names than the count";
    EXPECT_TRUE(list.GetNames().empty());
    WriteRaw(0xFFFFFFFFu, 1);
    EXPECT_FALSE(list.Load(m_kPath));
    std::ofstream(m_kPath, std::ios::trunc).close();
    // The list holds a name before this load, which shows that a failed load also discards what
    // was there before.
    list.Block("Someone");
    EXPECT_FALSE(list.Load(m_kPath)) << "an empty file";
    EXPECT_TRUE(list.GetNames().empty());
    std::filesystem::remove(m_kPath);
    EXPECT_FALSE(list.Load(m_kPath));
    // The same object loads a good file after all the failures, so a refusal leaves no lasting
    // state behind.
    WriteRaw(2, 2);
    EXPECT_TRUE(list.Load(m_kPath));
    EXPECT_EQ(list.GetNames(), (std::vector<std::string>{"Raw0", "Raw1"}));
}

TEST_F(LocalBlockListTest, AnEmptyListWritesAnEmptyFile) {
    LocalBlockList list;
    ASSERT_TRUE(list.Save(m_kPath));
    // An empty list is stored as no bytes at all, not as a four-byte count of zero. Load reports
    // false for such a file, but the list still ends up empty.
    EXPECT_EQ(std::filesystem::file_size(m_kPath), 0u);
}

TEST_F(LocalBlockListTest, TheProgramsListLivesInTheUserDataFolder) {
    const std::string path = LocalBlockList::DefaultPath();
    EXPECT_EQ(std::filesystem::path(path).filename(), "blist.zrd");
    BlockChat("Foe");
    EXPECT_TRUE(IsChatBlocked("Foe"));
    SaveChatBlockList();
    // Saving emptied the list in memory, so the name found after the next load can only have come
    // from the file.
    EXPECT_FALSE(IsChatBlocked("Foe"));
    LoadChatBlockList();
    EXPECT_TRUE(IsChatBlocked("Foe"));
    UnblockChat("Foe");
    EXPECT_FALSE(IsChatBlocked("Foe"));
    // TearDown clears only the list in memory, so the file at the default path has to be removed
    // here.
    std::filesystem::remove(path);
}

} // namespace
