/*
 * Checks loading of text tables and lookup of a text by its id. Each test writes a table file
 * under the test root, loads it into one of the static TextData classes and asks GetText, which
 * returns an empty string for an unknown id and also plays the row's voice and sound. Two hooks in
 * the shared data services record those plays in m_kPlayed. Tables and hooks outlive a test, so
 * the fixture undoes both afterwards.
 */
#include "data/TextData.h"

#include "data/DataServices.h"
#include "tests/data/TextTableFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TextDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both hooks append to one list with a prefix, so a test can check the order of voice and
        // sound and not just their presence.
        GetDataServices().m_kPlayGenderVoice = [this](std::string_view name) {
            m_kPlayed.push_back("voice:" + std::string(name));
        };
        GetDataServices().m_kPlayInterfaceSound = [this](std::string_view name) {
            m_kPlayed.push_back("sound:" + std::string(name));
        };
    }
    void TearDown() override {
        // The hooks capture this fixture and would dangle once it is destroyed, so they are
        // replaced by defaults.
        GetDataServices() = DataServices();
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        TextData3::ReleaseInstance();
    }

    DataTestRoot m_kRoot;
    std::vector<std::string> m_kPlayed;
};

TEST_F(TextDataTest, LooksUpTextsByUnsignedIdAcrossTheWholeRange) {
    // Ids in file order are unsorted and straddle 2^31, where a signed comparison fails.
    m_kRoot.Write("ResSystem/TextData.zrn", MakeTextTable({{0x9E3779B9u, "golden"},
                                                           {7, "seven"},
                                                           {0xFFFFFFFFu, "last"},
                                                           {0x7FFFFFFFu, "middle"},
                                                           {0, "zero"},
                                                           {0x80000000u, "half"}}));
    ASSERT_TRUE(TextData::Load("ResSystem\\TextData.zrn"));
    // Read as signed, 0x80000000 would sort before 0 and 0xFFFFFFFF would be -1. The last three
    // ids lie next to present ones and must not fall on a neighbouring row.
    const struct {
        std::uint32_t id;
        const char* text;
    } cases[] = {
        {0, "zero"},
        {7, "seven"},
        {0x7FFFFFFFu, "middle"},
        {0x80000000u, "half"},
        {0x9E3779B9u, "golden"},
        {0xFFFFFFFFu, "last"},
        {1, ""},
        {0x9E3779B8u, ""},
        {0xFFFFFFFEu, ""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(TextData::GetText(c.id), c.text) << c.id;
    }
    EXPECT_TRUE(m_kPlayed.empty()) << "rows with \"None\" play nothing";
}

TEST_F(TextDataTest, TablesAreSeparate) {
    m_kRoot.Write("ResSystem/TextData.zrn", MakeTextTable({{1, "one"}}));
    m_kRoot.Write("ResSystem/TextData2.zrn", MakeTextTable({{2, "two"}}));
    ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
    ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
    EXPECT_STREQ(TextData::GetText(2), "");
    EXPECT_STREQ(TextData2::GetText(2), "two");
    EXPECT_STREQ(TextData2::GetText(1), "");
    EXPECT_STREQ(TextData3::GetText(1), "") << "a table never loaded has no texts";
}

TEST_F(TextDataTest, EmptyTableLoadsAndFindsNothing) {
    m_kRoot.Write("ResSystem/TextData3.zrn", MakeTextTable({}));
    ASSERT_TRUE(TextData3::Load("ResSystem/TextData3.zrn"));
    EXPECT_EQ(TextData3::GetInstance()->GetEntryCount(), 0u);
    EXPECT_STREQ(TextData3::GetText(0), "");
}

TEST_F(TextDataTest, WrongTableIdOrMissingFileFails) {
    m_kRoot.Write("ResSystem/TextData.zrn", MakeTextTable({{1, "one"}}));
    // The layout is the same but the table id is 384 in place of 385, so the id alone makes the
    // load fail. That failed load also drops the table loaded before it.
    m_kRoot.Write("ResSystem/Other.zrn", MakeTextTable({{1, "other"}}, 384));
    ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
    EXPECT_FALSE(TextData::Load("ResSystem/Other.zrn"));
    EXPECT_STREQ(TextData::GetText(1), "") << "no text of the refused file, none of the old";
    EXPECT_FALSE(TextData::Load("ResSystem/Missing.zrn"));
    EXPECT_STREQ(TextData::GetText(1), "");
}

TEST_F(TextDataTest, LookupPlaysVoiceThenSoundOnEveryCall) {
    m_kRoot.Write("ResSystem/TextData.zrn", MakeTextTable({{5, "hello", "Greet01", "Bell"},
                                                           {6, "voice only", "Greet02", "None"},
                                                           {7, "sound only", "None", "Click"}}));
    ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
    EXPECT_STREQ(TextData::GetText(5), "hello");
    EXPECT_STREQ(TextData::GetText(5), "hello");
    EXPECT_STREQ(TextData::GetText(6), "voice only");
    EXPECT_STREQ(TextData::GetText(7), "sound only");
    EXPECT_STREQ(TextData::GetText(8), "");
    // Two lookups of id 5 give four entries, ids 6 and 7 one each because None is skipped, and the
    // unknown id 8 gives none.
    EXPECT_EQ(m_kPlayed, (std::vector<std::string>{"voice:Greet01", "sound:Bell", "voice:Greet01",
                                                   "sound:Bell", "voice:Greet02", "sound:Click"}));
}

TEST_F(TextDataTest, UnterminatedTextsAreHandedOutTerminated) {
    // A text that runs to the end of its row without a NUL (a damaged file) and a short
    // row that has no text field at all.
    ZrnWriter writer(385);
    // The five letters fill the field exactly, so GetText has to supply the terminator.
    writer.AddRow(
        ZrnRowBuilder(68).U32(0, 1).Text(4, 32, "None").Text(36, 32, "None").Text(68, 5, "abcde"));
    // This row ends at byte 10, before the text offset 68, so the lookup must give an empty
    // string.
    writer.AddRow(ZrnRowBuilder(10).U32(0, 2));
    m_kRoot.Write("ResSystem/TextData.zrn", writer);
    ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
    EXPECT_STREQ(TextData::GetText(1), "abcde");
    EXPECT_STREQ(TextData::GetText(2), "");
}

} // namespace
