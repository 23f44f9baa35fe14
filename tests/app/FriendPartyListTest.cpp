/*
 * Checks the file that stores one 110-byte record per character, at most 100 of them, found by
 * name. Loading fills a single shared record, from the file or with defaults; tests change that
 * record through GetFriendPartyRecord, and saving writes it back under the name it holds. So the
 * character saved is the one loaded last. The return value tells whether the existing file was
 * valid, not whether the character was in it.
 */
#include "app/FriendPartyList.h"
#include "tests/app/OptionTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The target window flag is the tests' marker: defaults leave it 0, so a record built with 1 can
// be told from a defaulted one.
std::vector<std::uint8_t> RecordFor(const std::string& name, std::uint8_t target = 0) {
    FriendPartyRecord record;
    record.SetDefaults(name);
    record.m_ucTargetWindow = target;
    std::uint8_t bytes[FriendPartyRecord::kSize];
    record.ToBytes(bytes);
    return {bytes, bytes + sizeof(bytes)};
}

std::vector<std::uint8_t> ListOf(int count, const std::string& prefix) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < count; ++i) {
        // Records are named by position, "C0", "C1" and so on, so the number in a name is also the
        // record's index in the file.
        const std::vector<std::uint8_t> record = RecordFor(prefix + std::to_string(i), 1);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

class FriendPartyListTest : public OptionFileTest {
protected:
    std::string ListPath() const { return UserFile(kFriendPartyListFile); }
};

TEST_F(FriendPartyListTest, DefaultsAndLayout) {
    FriendPartyRecord record;
    record.SetDefaults("Hero");
    EXPECT_EQ(record.GetName(), "Hero");
    EXPECT_EQ(record.m_ucFriendWindow, 1);
    EXPECT_FLOAT_EQ(record.m_kSecondBuff.m_fY, 0.1536f);
    EXPECT_FLOAT_EQ(record.m_fFullMapScale, 0.5f);
    EXPECT_EQ(record.m_kThirdBuff.m_usWidth, 200);

    const std::vector<std::uint8_t> bytes = RecordFor("Hero");
    // The offsets below pin the layout on disk, since a shifted field would make existing files
    // unreadable.
    ASSERT_EQ(bytes.size(), 110u);
    EXPECT_EQ(bytes[0], 'H');
    EXPECT_EQ(bytes[4], 0);
    EXPECT_EQ(bytes[64], 1); // friend window
    EXPECT_EQ(bytes[73], 200);
    EXPECT_EQ(bytes[75], 20);
    // The lowest byte comes first: these four bytes are -2 as a signed 32-bit number.
    EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin() + 93, bytes.begin() + 97)),
              (std::vector<std::uint8_t>{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(bytes[109], 0);

    FriendPartyRecord back;
    // Reading and writing again must reproduce all 110 bytes, so no field is lost on either way.
    back.FromBytes(bytes.data());
    std::uint8_t again[FriendPartyRecord::kSize];
    back.ToBytes(again);
    EXPECT_EQ(std::vector<std::uint8_t>(again, again + sizeof(again)), bytes);

    // A name that fills the field keeps a terminator.
    record.SetDefaults(std::string(80, 'n'));
    // The name field is bytes 0 to 63, so 63 characters and the terminator fill it right up to the
    // friend window flag at 64.
    EXPECT_EQ(record.GetName().size(), 63u);
}

TEST_F(FriendPartyListTest, LoadFindsTheCharactersRecord) {
    std::vector<std::uint8_t> file = ListOf(3, "Other");
    const std::vector<std::uint8_t> own = RecordFor("Hero", 1);
    // The wanted record goes last, behind three others, so the search has to pass them.
    file.insert(file.end(), own.begin(), own.end());
    WriteBytes(ListPath(), file);

    EXPECT_TRUE(LoadFriendPartyList("Hero"));
    EXPECT_EQ(GetFriendPartyRecord().GetName(), "Hero");
    EXPECT_EQ(GetFriendPartyRecord().m_ucTargetWindow, 1);

    // A valid file without the character: defaults, still true.
    EXPECT_TRUE(LoadFriendPartyList("Stranger"));
    // The record of the previous load must not linger: both the name and the flag are reset.
    EXPECT_EQ(GetFriendPartyRecord().GetName(), "Stranger");
    EXPECT_EQ(GetFriendPartyRecord().m_ucTargetWindow, 0);
}

TEST_F(FriendPartyListTest, MissingOrInvalidFilesGiveDefaults) {
    EXPECT_FALSE(LoadFriendPartyList("Hero"));
    EXPECT_EQ(GetFriendPartyRecord().GetName(), "Hero");

    // The record itself is good and only the length, 111, is wrong; the flag of 0 shows that
    // nothing is taken from such a file.
    std::vector<std::uint8_t> ragged = RecordFor("Hero", 1);
    ragged.push_back(0); // not a multiple of 110
    WriteBytes(ListPath(), ragged);
    EXPECT_FALSE(LoadFriendPartyList("Hero"));
    EXPECT_EQ(GetFriendPartyRecord().m_ucTargetWindow, 0);

    WriteBytes(ListPath(), ListOf(101, "C")); // more than 100 records
    // "C5" is in the list with its flag set, yet the defaults come back, because one record too
    // many refuses the whole file.
    EXPECT_FALSE(LoadFriendPartyList("C5"));
    EXPECT_EQ(GetFriendPartyRecord().m_ucTargetWindow, 0);
    EXPECT_FALSE(IsValidFriendPartyList(ListOf(101, "C")));
    EXPECT_TRUE(IsValidFriendPartyList({}));
}

TEST_F(FriendPartyListTest, SaveOverwritesInPlaceOrAppends) {
    WriteBytes(ListPath(), ListOf(2, "Other"));
    LoadFriendPartyList("Other1");
    GetFriendPartyRecord().m_fFullMapScale = 0.75f;
    EXPECT_TRUE(SaveFriendPartyList());
    std::vector<std::uint8_t> file = ReadBytes(ListPath());
    ASSERT_EQ(file.size(), 220u);
    EXPECT_EQ(FindFriendPartyRecord(file, "Other1"), 1);
    FriendPartyRecord stored;
    // Offset 110 is the start of record 1, the place "Other1" had before the save.
    stored.FromBytes(&file[110]);
    EXPECT_FLOAT_EQ(stored.m_fFullMapScale, 0.75f);

    LoadFriendPartyList("Hero");
    EXPECT_TRUE(SaveFriendPartyList());
    file = ReadBytes(ListPath());
    // "Hero" was not in the file, so its record is added behind the two others: 3 * 110 = 330.
    ASSERT_EQ(file.size(), 330u);
    EXPECT_EQ(FindFriendPartyRecord(file, "Hero"), 2);
    EXPECT_EQ(FindFriendPartyRecord(file, "Other0"), 0);
}

TEST_F(FriendPartyListTest, SaveStartsOverWhenTheFileIsFullMissingOrInvalid) {
    // Full: the 101st character's save leaves a file of exactly its own record.
    WriteBytes(ListPath(), ListOf(100, "C"));
    LoadFriendPartyList("Newcomer");
    EXPECT_TRUE(SaveFriendPartyList());
    std::vector<std::uint8_t> file = ReadBytes(ListPath());
    ASSERT_EQ(file.size(), 110u);
    EXPECT_EQ(FindFriendPartyRecord(file, "Newcomer"), 0);

    // A character already in a full file is saved in place.
    WriteBytes(ListPath(), ListOf(100, "C"));
    LoadFriendPartyList("C42");
    GetFriendPartyRecord().m_ucTargetWindow = 0;
    EXPECT_TRUE(SaveFriendPartyList());
    file = ReadBytes(ListPath());
    ASSERT_EQ(file.size(), 11000u);
    // Record 42 starts at 42 * 110 = 4620 and its last byte, at 4729, is the target window flag: 1
    // in the prepared file, 0 after the save.
    EXPECT_EQ(file[42 * 110 + 109], 0);

    // Missing or invalid: written anew with this record, reported as false.
    ClearUserDataFolder();
    // Nothing was loaded since "C42", so that is still the shared record and the one written here
    // and below.
    EXPECT_FALSE(SaveFriendPartyList());
    EXPECT_EQ(ReadBytes(ListPath()).size(), 110u);
    // Half a record, so the length check refuses the file whatever its bytes are.
    WriteBytes(ListPath(), std::vector<std::uint8_t>(55, 1));
    EXPECT_FALSE(SaveFriendPartyList());
    file = ReadBytes(ListPath());
    ASSERT_EQ(file.size(), 110u);
    EXPECT_EQ(FindFriendPartyRecord(file, "C42"), 0);
}

} // namespace
