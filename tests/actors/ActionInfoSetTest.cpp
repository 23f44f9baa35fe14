/*
 * Builds action files byte by byte and checks how they are loaded, searched and refused.
 * RecordSpec rows pass through ActionFile, and the bytes go either straight to LoadFromBytes or
 * through Write into a temporary data folder, where LoadClassSets finds them by name. The path
 * resolver and the loaded class sets are shared by the whole process, so the fixture points the
 * resolver at its folder before each test and releases the sets afterwards. A last small test,
 * unrelated to action files, covers the main char's maximum HP.
 */
#include "actors/ActionInfoSet.h"
#include "actors/MainChar.h"
#include "platform/PathResolver.h"
#include "tests/support/TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Holds just the fields the tests look at; ActionFile leaves every other byte of a record zero.
struct RecordSpec {
    std::int16_t m_sId;
    const char* m_pcIndexName;
    const char* m_pcActionName;
    std::int32_t m_iWeaponMask;
    std::int32_t m_iCode;
};

// Writes the lowest byte first whatever the machine's own order: 100100 is 0x18704 and becomes 04
// 87 01 00. The vector must already reach four bytes past the offset.
void PutU32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// The announced count is written as given and may differ from the number of records, which lets a
// test make a file whose header promises too much.
std::vector<std::uint8_t> ActionFile(const std::vector<RecordSpec>& records,
                                     std::uint32_t announced) {
    std::vector<std::uint8_t> bytes(4 + ActionInfoRecord::kSize * records.size(), 0);
    PutU32(bytes, 0, announced);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::size_t base = 4 + ActionInfoRecord::kSize * i;
        bytes[base] = static_cast<std::uint8_t>(records[i].m_sId);
        bytes[base + 1] = static_cast<std::uint8_t>(records[i].m_sId >> 8);
        // Each name field is 33 bytes long (2 to 34, then 35 to 67) and at most 32 are copied, so
        // the zero fill always leaves a terminator.
        std::strncpy(reinterpret_cast<char*>(&bytes[base + 2]), records[i].m_pcIndexName, 32);
        std::strncpy(reinterpret_cast<char*>(&bytes[base + 35]), records[i].m_pcActionName, 32);
        PutU32(bytes, base + 68, static_cast<std::uint32_t>(records[i].m_iWeaponMask));
        PutU32(bytes, base + 108, static_cast<std::uint32_t>(records[i].m_iCode));
    }
    return bytes;
}

const std::vector<RecordSpec> kRecords = {
    {1, "Stand", "ActionStand", -1, 100100},
    {2, "JumpStand_JumpStart", "Run_Bow", 0x8, 100200},
    {3, "&Sit", "ActionCollect", 0, 100300},
};

class ActionInfoSetTest : public ::testing::Test {
protected:
    ActionInfoSetTest() : m_kFolder("actors_test"), m_kRoot(m_kFolder.Path()) {
        std::filesystem::create_directories(m_kRoot / "ResChar" / "Action");
        platform::PathResolver::Instance().SetDataRoot(m_kRoot.string());
        platform::PathResolver::Instance().ForgetListings();
    }
    // Class sets outlive a test unless released, and a later test could then find a set whose file
    // it never wrote.
    ~ActionInfoSetTest() override { ActionInfoSets::ReleaseAll(); }
    // Listings are forgotten after the write too, because one taken earlier would not show the new
    // file. Binary mode keeps bytes that look like line ends unchanged.
    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(m_kRoot / "ResChar" / "Action" / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        platform::PathResolver::Instance().ForgetListings();
    }

    TestTempFolder m_kFolder;
    std::filesystem::path m_kRoot;
};

// Gender 1 selects the "-M" file and 0 the "-F" file. Loading succeeds although only two of the
// files exist.
TEST_F(ActionInfoSetTest, ClassSetsLoadByClassLineAndGender) {
    Write("Fighter-M.dat", ActionFile(kRecords, 3));
    Write("mage-f.DAT", ActionFile({kRecords[0]}, 1));
    EXPECT_TRUE(ActionInfoSets::LoadClassSets());

    // Classes 1-5 share the fighter line; the file's letter case does not matter.
    for (std::uint8_t jobClass : {1, 3, 5}) {
        ActionInfoSet* set = ActionInfoSets::GetClassSet(jobClass, 1);
        ASSERT_NE(set, nullptr) << int(jobClass);
        EXPECT_EQ(set->GetName(), "Fighter-M");
        EXPECT_EQ(set->GetRecordCount(), 3u);
    }
    ASSERT_NE(ActionInfoSets::GetClassSet(17, 0), nullptr);
    EXPECT_EQ(ActionInfoSets::GetClassSet(17, 0)->GetName(), "Mage-F");
    // Missing files leave their keys empty; classes outside every line have no set.
    EXPECT_EQ(ActionInfoSets::GetClassSet(1, 0), nullptr);
    EXPECT_EQ(ActionInfoSets::GetClassSet(26, 1), nullptr);
    EXPECT_EQ(ActionInfoSets::GetClassSet(28, 1), nullptr);
}

TEST_F(ActionInfoSetTest, LookupsByIndexNameCodeAndActionName) {
    const auto bytes = ActionFile(kRecords, 3);
    std::unique_ptr<ActionInfoSet> set(ActionInfoSet::LoadFromBytes(bytes.data(), bytes.size()));
    ASSERT_NE(set, nullptr);
    const std::uint8_t* jump = set->Find("JumpStand_JumpStart");
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(ActionInfoRecord(jump).GetId(), 2);
    EXPECT_EQ(ActionInfoRecord(jump).GetWeaponMask(), 0x8);
    EXPECT_EQ(set->Find("jumpstand_jumpstart"), nullptr); // index names keep their case
    EXPECT_EQ(set->Find(""), nullptr);
    // GetRecord counts from 0, so position 2 is the third row, whose id is 3.
    EXPECT_EQ(set->FindByCode(100300), set->GetRecord(2));
    EXPECT_EQ(set->FindByCode(5), nullptr);
    EXPECT_TRUE(set->HasAction("run_BOW")); // action names ignore case
    // A mere prefix of "Run_Bow" is no match.
    EXPECT_FALSE(set->HasAction("Run_Bo"));
    EXPECT_EQ(set->GetRecord(3), nullptr);
}

TEST_F(ActionInfoSetTest, FilesThatCannotBackTheirCountAreRefused) {
    // A count of zero is valid and gives an empty set, which callers can tell from the null of a
    // refused file.
    const auto empty = ActionFile({}, 0);
    std::unique_ptr<ActionInfoSet> set(ActionInfoSet::LoadFromBytes(empty.data(), empty.size()));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetRecordCount(), 0u);
    EXPECT_EQ(set->Find("Stand"), nullptr);

    // Two records announced, one present; a count so large its size would overflow.
    const auto shortFile = ActionFile({kRecords[0]}, 2);
    EXPECT_EQ(ActionInfoSet::LoadFromBytes(shortFile.data(), shortFile.size()), nullptr);
    const auto huge = ActionFile({kRecords[0]}, 0xFFFFFFFFu);
    EXPECT_EQ(ActionInfoSet::LoadFromBytes(huge.data(), huge.size()), nullptr);
    // Three bytes cannot even hold the four-byte count.
    EXPECT_EQ(ActionInfoSet::LoadFromBytes(huge.data(), 3), nullptr);
    EXPECT_EQ(ActionInfoSet::Load("NoSuchSet"), nullptr);
}

TEST(MainCharTest, MaxHpIsKept) {
    MainChar main;
    main.SetMaxHP(1234);
    EXPECT_EQ(main.GetMaxHP(), 1234u);
}

} // namespace
