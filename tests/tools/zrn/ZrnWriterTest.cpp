/*
 * Checks that the table files built by ZrnWriter have the expected byte layout and survive a round
 * trip. Rows go in through AddRow or from a parsed text description, Build turns them into bytes,
 * and CDataReader or DumpZrn reads these back. Writer and reader both depend on the key in the
 * shared platform::Settings, so a scrambled file reads back only under the key it was built with.
 */
#include "tools/zrn/ZrnWriter.h"

#include "data/CDataReader.h"
#include "data/DataSettings.h"
#include "platform/Settings.h"
#include "tools/zrn/ZrnDescription.h"

#include <gtest/gtest.h>

namespace {

TEST(ZrnWriter, WritesHeaderDescriptorsAndRows) {
    ZrnWriter writer(1728);
    writer.AddColumn("item", zrn::kColumnU16, 0, 2);
    writer.AddColumn("level", zrn::kColumnU8, 2, 1);
    writer.AddRow(ZrnRowBuilder(64).U16(0, 7).U8(2, 3));
    const std::vector<std::uint8_t> file = writer.Build();
    // The 2 is the length stored before the row. It counts itself, so 64 row bytes make a record
    // of 66, although the two columns cover only 3 of them.
    ASSERT_EQ(file.size(), zrn::kHeaderSize + 2 * zrn::kColumnDescriptorSize + 2 + 64);
    EXPECT_EQ(zrn::ReadU32(file.data()), 1728u);
    EXPECT_EQ(zrn::ReadU32(file.data() + zrn::kScrambleFlagOffset), 0u);
    EXPECT_EQ(zrn::ReadU32(file.data() + zrn::kRowCountOffset), 1u);
    EXPECT_EQ(zrn::ReadU32(file.data() + zrn::kRowRecordSizeOffset), 66u);
    EXPECT_EQ(zrn::ReadU32(file.data() + zrn::kColumnCountOffset), 2u);
    // Steps over one descriptor to the second. Its name is at 0, its type at 32 and its row offset
    // at 36; offset 56 is already past its end.
    const std::uint8_t* second = file.data() + zrn::kHeaderSize + zrn::kColumnDescriptorSize;
    EXPECT_STREQ(reinterpret_cast<const char*>(second), "level");
    EXPECT_EQ(zrn::ReadU32(second + 32), static_cast<std::uint32_t>(zrn::kColumnU8));
    EXPECT_EQ(zrn::ReadU32(second + 36), 2u);
    EXPECT_EQ(zrn::ReadU16(second + 56), 66u) << "the first row record follows";
}

TEST(ZrnWriter, RefusesRowsTheLengthPrefixCannotHold) {
    ZrnWriter writer;
    EXPECT_TRUE(writer.AddRow(std::vector<std::uint8_t>(ZrnWriter::kMaxRowSize)));
    EXPECT_FALSE(writer.AddRow(std::vector<std::uint8_t>(ZrnWriter::kMaxRowSize + 1)));
    // Still 1, so the refused row left nothing behind.
    EXPECT_EQ(writer.GetRowCount(), 1u);
}

TEST(ZrnWriter, ScrambleFollowsTheSettingsKey) {
    ZrnWriter writer(3);
    writer.SetScrambled(true);
    writer.AddRow(ZrnRowBuilder(40).Text(0, 40, "scrambled text"));
    const std::vector<std::uint8_t> withDefault = writer.Build();
    ASSERT_TRUE(platform::Settings::Instance().LoadText(
        "zrn_body_key = 000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"));
    // The key is looked up at each Build, so the same writer gives different bytes once the
    // setting has changed.
    const std::vector<std::uint8_t> withOverride = writer.Build();
    EXPECT_NE(withDefault, withOverride);
    CDataReader reader;
    ASSERT_TRUE(reader.LoadFromMemory(withOverride.data(), withOverride.size(), ""));
    EXPECT_EQ(reader.GetRow(0).Text(0), "scrambled text");
    // With the wrong key the load may fail or give garbled text; only getting the original text
    // back is ruled out.
    EXPECT_FALSE(reader.LoadFromMemory(withDefault.data(), withDefault.size(), "") &&
                 reader.GetRow(0).Text(0) == "scrambled text")
        << "a file scrambled with another key does not read back";
    platform::Settings::Instance().Reset();
    ASSERT_TRUE(reader.LoadFromMemory(withDefault.data(), withDefault.size(), ""));
    EXPECT_EQ(reader.GetRow(0).Text(0), "scrambled text");
}

TEST(ZrnDescription, BuildsATableThatDumpsBack) {
    const char* text = "# text table\n"
                       "table 385\n"
                       "scramble 1\n"
                       "column id u32\n"
                       "column voice text 32\n"
                       "column sound text 32\n"
                       "column text text 40\n"
                       "row 0x80000001 | None | None | Hello\\|World\n"
                       "row 2 | v | s | \\xC7\\xD1\n";
    ZrnWriter writer;
    std::string error;
    ASSERT_TRUE(ParseZrnDescription(text, writer, error)) << error;
    const std::vector<std::uint8_t> file = writer.Build();
    CDataReader reader;
    ASSERT_TRUE(reader.LoadFromMemory(file.data(), file.size(), ""));
    EXPECT_EQ(reader.GetTableId(), 385u);
    // The row takes 4 + 32 + 32 + 40 = 108 bytes, plus 2 for its length. The last column starts at
    // 4 + 32 + 32 = 68.
    EXPECT_EQ(reader.GetRowRecordSize(), 110u);
    ASSERT_EQ(reader.GetRowCount(), 2u);
    EXPECT_EQ(reader.GetRow(0).U32(0), 0x80000001u);
    EXPECT_EQ(reader.GetRow(0).Text(68), "Hello|World");
    EXPECT_EQ(reader.GetRow(1).Text(68), "\xC7\xD1"); // "한"

    std::string listing;
    ASSERT_TRUE(DumpZrn(file, listing, error)) << error;
    EXPECT_NE(listing.find("table 385\nscramble 1\nrowsize 108\n"), std::string::npos) << listing;
    // Numbers are dumped in decimal, and a literal | is escaped again because a bare one separates
    // values.
    EXPECT_NE(listing.find("row 2147483649 | None | None | Hello\\|World\n"), std::string::npos)
        << listing;
    EXPECT_NE(listing.find("row 2 | v | s | \\xc7\\xd1\n"), std::string::npos) << listing;
}

TEST(ZrnDescription, ReportsTheFaultyLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"table x\n", "line 1: expected one number"},
        {"column a u32\nrow 1 | 2\n", "line 2: value count differs from column count"},
        {"column a u8\nrow 256\n", "line 2: bad value"},
        {"column a float\n", "line 1: unknown column type"},
        {"column a text\n", "line 1: text and bytes columns need a size"},
        {"row 1\n", "line 1: row before any column"},
        {"column a text 4\nrow \\x4\n", "line 2: bad escape"},
        {"frobnicate\n", "line 1: unknown keyword"},
    };
    // A new writer for each case keeps earlier columns away from the "row before any column" case.
    for (const auto& c : cases) {
        ZrnWriter writer;
        std::string error;
        EXPECT_FALSE(ParseZrnDescription(c.text, writer, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

} // namespace
