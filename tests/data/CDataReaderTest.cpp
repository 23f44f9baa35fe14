/*
 * Exercises the table reader from loading a file to handing out single rows. Tables are built in
 * memory, written under a test data root and loaded by path, or passed to the reader directly as
 * bytes. A file is a header, column descriptors and then rows, each behind a two-byte length
 * prefix; rows are handed out as views into the reader's one buffer, so they depend on what that
 * buffer currently holds. The tests separate failures that empty the reader from those that leave
 * its old contents alone. A file source is set on the class and not on one reader, so the test
 * that installs one also takes it out again.
 */
#include "data/CDataReader.h"

#include "data/CMD5Checksum.h"
#include "data/DataFileCheckList.h"
#include "data/DataSettings.h"
#include "data/ZrnFormat.h"
#include "tests/data/DataTestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

// Writes the value lowest byte first: 1000, which is 0x3E8, becomes E8 03 00 00. The four bytes
// from offset on must already exist, as the vector is not grown.
void PutFileU32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// Three rows of different lengths behind two column descriptors.
ZrnWriter ThreeRows(bool scrambled = false) {
    ZrnWriter writer(385);
    writer.SetScrambled(scrambled);
    writer.AddColumn("id", zrn::kColumnU32, 0, 4);
    writer.AddColumn("text", zrn::kColumnText, 4, 12);
    writer.AddRow(ZrnRowBuilder(16).U32(0, 10).Text(4, 12, "first"));
    // This row ends one byte into the text column, which lets the tests read a field that is only
    // partly there.
    writer.AddRow(ZrnRowBuilder(5).U32(0, 20).U8(4, 0x7F));
    writer.AddRow(ZrnRowBuilder(16).U32(0, 0xFFFFFFFFu).Text(4, 12, "third row!"));
    return writer;
}

// gtest builds a new fixture object for each test, so each one works with its own data root.
class CDataReaderTest : public ::testing::Test {
protected:
    DataTestRoot m_kRoot;
};

TEST_F(CDataReaderTest, HandsOutRowsByNumber) {
    m_kRoot.Write("ResSystem/Rows.zrn", ThreeRows());
    CDataReader reader;
    // The file was written with a forward slash and is loaded with a backslash, so both separators
    // have to lead to the same file.
    ASSERT_TRUE(reader.Load("ResSystem\\Rows.zrn"));
    EXPECT_EQ(reader.GetTableId(), 385u);
    // The record size includes the length prefix: 16 bytes of fields plus 2 make 18.
    EXPECT_EQ(reader.GetRowRecordSize(), 18u);
    ASSERT_EQ(reader.GetRowCount(), 3u);
    EXPECT_EQ(reader.GetRow(0).U32(0), 10u);
    EXPECT_EQ(reader.GetRow(0).Text(4, 12), "first");
    EXPECT_EQ(reader.GetRow(1).Size(), 5u);
    EXPECT_EQ(reader.GetRow(1).U8(4), 0x7F);
    // The field needs bytes 4 to 7 and the row has only byte 4. The result is 0 and not 0x7F, so a
    // partly present field is not pieced together from what is there.
    EXPECT_EQ(reader.GetRow(1).U32(4), 0u) << "a field past the row's end reads as 0";
    EXPECT_EQ(reader.GetRow(2).U32(0), 0xFFFFFFFFu);
    EXPECT_EQ(reader.GetRow(2).Text(4, 12), "third row!");
    // Row numbers start at 0, so the number equal to the count is already outside. The largest
    // 32-bit value guards against a bounds test that adds to the number and wraps.
    EXPECT_FALSE(reader.GetRow(3));
    EXPECT_FALSE(reader.GetRow(0xFFFFFFFFu));
    // Rows point into the one buffer, just past their length prefixes.
    const std::uint8_t* rowArea =
        reader.GetBuffer() + zrn::kHeaderSize + 2 * zrn::kColumnDescriptorSize;
    EXPECT_EQ(reader.GetRow(0).Data(), rowArea + 2);
    // Row 1 starts after the first prefix, the 16 bytes of row 0 and its own prefix, which is 20
    // bytes into the row area.
    EXPECT_EQ(reader.GetRow(1).Data(), rowArea + 2 + 16 + 2);
}

TEST_F(CDataReaderTest, ZeroRowTableLoadsAndAnEmptyReaderGivesNothing) {
    CDataReader never;
    EXPECT_EQ(never.GetRowCount(), 0u);
    EXPECT_FALSE(never.GetRow(0));
    EXPECT_EQ(never.GetTableId(), 0u);
    // Without a load the digest is 32 zero characters, so it already has the length of a real one.
    EXPECT_EQ(never.GetDigest(), std::string(32, '\0'));

    ZrnWriter empty(7);
    empty.SetRowSize(34);
    m_kRoot.Write("ResSystem/Empty.zrn", empty);
    CDataReader reader;
    ASSERT_TRUE(reader.Load("ResSystem/Empty.zrn"));
    EXPECT_EQ(reader.GetRowCount(), 0u);
    EXPECT_FALSE(reader.GetRow(0));
    // A loaded table without rows and a reader that holds nothing both report zero rows; HasHeader
    // tells them apart.
    EXPECT_TRUE(reader.HasHeader());
    EXPECT_EQ(reader.GetTableId(), 7u);
}

TEST_F(CDataReaderTest, FreeDataEmptiesTheReaderAndKeepsTheRowArray) {
    m_kRoot.Write("ResSystem/Rows.zrn", ThreeRows());
    CDataReader reader;
    ASSERT_TRUE(reader.Load("ResSystem/Rows.zrn"));
    reader.FreeData();
    EXPECT_EQ(reader.GetBufferCapacity(), 0u);
    EXPECT_EQ(reader.GetRowCount(), 0u);
    EXPECT_FALSE(reader.GetRow(0));
    EXPECT_FALSE(reader.HasHeader());
    // The row slots survive although the buffer they pointed into is gone. The row count of 0 is
    // what keeps them out of reach until the next load fills them again.
    EXPECT_EQ(reader.GetRowSlotCapacity(), 3u);
    ASSERT_TRUE(reader.Load("ResSystem/Rows.zrn"));
    EXPECT_EQ(reader.GetRow(2).U32(0), 0xFFFFFFFFu);
}

TEST_F(CDataReaderTest, BuffersAreReusedWhenLargeEnoughAndOnlyGrow) {
    ZrnWriter big = MakeIdTable(1, {1, 2, 3, 4, 5, 6, 7, 8}, 100);
    ZrnWriter small = MakeIdTable(1, {9}, 10);
    m_kRoot.Write("ResSystem/Big.zrn", big);
    m_kRoot.Write("ResSystem/Small.zrn", small);
    const auto bigSize = static_cast<std::uint32_t>(big.Build().size());
    const auto smallSize = static_cast<std::uint32_t>(small.Build().size());

    CDataReader reader;
    ASSERT_TRUE(reader.Load("ResSystem/Small.zrn"));
    EXPECT_EQ(reader.GetBufferCapacity(), smallSize);
    ASSERT_TRUE(reader.Load("ResSystem/Big.zrn"));
    EXPECT_EQ(reader.GetBufferCapacity(), bigSize) << "a new buffer is exactly the file's size";
    EXPECT_EQ(reader.GetRowSlotCapacity(), 8u);
    // The address is remembered so that the next load can be shown to reuse this very buffer,
    // which an equal capacity alone would not prove.
    const std::uint8_t* buffer = reader.GetBuffer();
    ASSERT_TRUE(reader.Load("ResSystem/Small.zrn"));
    EXPECT_EQ(reader.GetBuffer(), buffer);
    EXPECT_EQ(reader.GetBufferCapacity(), bigSize);
    // Capacity and file size now differ. Bytes beyond the small file may be left over from the big
    // one, so bounds have to follow the file size.
    EXPECT_EQ(reader.GetFileSize(), smallSize);
    EXPECT_EQ(reader.GetRowSlotCapacity(), 8u);
    EXPECT_EQ(reader.GetRowCount(), 1u);
    EXPECT_EQ(reader.GetRow(0).U16(0), 9u);
    // Eight slots still exist from the big table, but the row count of 1 decides which of them may
    // be read.
    EXPECT_FALSE(reader.GetRow(1));
}

TEST_F(CDataReaderTest, ScrambledAndPlainFilesGiveTheSameRows) {
    const std::vector<std::uint8_t> plain = ThreeRows(false).Build();
    const std::vector<std::uint8_t> scrambled = ThreeRows(true).Build();
    ASSERT_EQ(plain.size(), scrambled.size());
    // Makes sure the scrambling changed the body at all; otherwise the row comparisons below would
    // pass without testing anything.
    EXPECT_NE(std::vector<std::uint8_t>(plain.begin() + zrn::kBodyOffset, plain.end()),
              std::vector<std::uint8_t>(scrambled.begin() + zrn::kBodyOffset, scrambled.end()));
    m_kRoot.WriteBytes("ResSystem/Plain.zrn", plain);
    m_kRoot.WriteBytes("ResSystem/Scrambled.zrn", scrambled);

    CDataReader a;
    CDataReader b;
    ASSERT_TRUE(a.Load("ResSystem/Plain.zrn"));
    ASSERT_TRUE(b.Load("ResSystem/Scrambled.zrn"));
    ASSERT_EQ(b.GetRowCount(), 3u);
    for (std::uint32_t i = 0; i < 3; ++i) {
        // Equal sizes are asserted first, because the comparison below reads the length of the
        // first row from both.
        ASSERT_EQ(a.GetRow(i).Size(), b.GetRow(i).Size());
        EXPECT_EQ(std::memcmp(a.GetRow(i).Data(), b.GetRow(i).Data(), a.GetRow(i).Size()), 0);
    }
    // The digests are those of the whole files as held after unscrambling: the plain
    // file's bytes, and the plain bytes with the scramble flag set.
    EXPECT_EQ(a.GetDigest(), ComputeMD5Hex(plain.data(), plain.size()));
    std::vector<std::uint8_t> unscrambled = plain;
    PutFileU32(unscrambled, zrn::kScrambleFlagOffset, 1);
    EXPECT_EQ(b.GetDigest(), ComputeMD5Hex(unscrambled.data(), unscrambled.size()));
}

TEST_F(CDataReaderTest, DigestOfAPlainFileIsItsMd5sum) {
    m_kRoot.Write("ResSystem/ItemInfo.zrn", MakeIdTable(19303, {1, 2, 3, 500}, 300));
    CDataReader reader;
    ASSERT_TRUE(reader.Load("ResSystem/ItemInfo.zrn"));
    const std::string path = (m_kRoot.Root() / "ResSystem/ItemInfo.zrn").string();
    std::FILE* pipe = popen(("md5sum '" + path + "' 2>/dev/null").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[128] = {};
    const bool read = std::fgets(line, sizeof(line), pipe) != nullptr;
    pclose(pipe);
    // popen starts a shell, so it succeeds even where the tool is missing; that case shows up as
    // no output, and the test is skipped.
    if (!read) {
        GTEST_SKIP() << "md5sum is not available";
    }
    // md5sum prints the 32 hex digits first and the file name after them, so only the start of the
    // line is compared.
    EXPECT_EQ(reader.GetDigest(), std::string(line, 32));
}

TEST_F(CDataReaderTest, DamagedFilesAreRefused) {
    const std::vector<std::uint8_t> good = ThreeRows().Build();
    // Offset of the first row's length prefix, the two bytes that the row length cases overwrite.
    const std::size_t rowArea = zrn::kHeaderSize + 2 * zrn::kColumnDescriptorSize;
    // Each case breaks one rule of the layout. Lengths 0 and 1 are smaller than the prefix itself,
    // a count of 4 asks for a row after the last byte, and removing one byte leaves the last
    // 18-byte record with 17. Cutting at rowArea + 1 leaves half a prefix.
    const struct {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    } cases[] = {
        {"shorter than the header", [](auto& f) { f.resize(zrn::kHeaderSize - 1); }},
        {"columns past the end", [](auto& f) { PutFileU32(f, zrn::kColumnCountOffset, 1000); }},
        {"huge column count", [](auto& f) { PutFileU32(f, zrn::kColumnCountOffset, 0xFFFFFFFFu); }},
        {"more rows than fit", [](auto& f) { PutFileU32(f, zrn::kRowCountOffset, 0x7FFFFFFFu); }},
        {"one row too many", [](auto& f) { PutFileU32(f, zrn::kRowCountOffset, 4); }},
        {"row length below 2",
         [&](auto& f) {
             f[rowArea] = 1;
             f[rowArea + 1] = 0;
         }},
        {"row length 0",
         [&](auto& f) {
             f[rowArea] = 0;
             f[rowArea + 1] = 0;
         }},
        {"row past the end",
         [&](auto& f) {
             f[rowArea] = 0xFF;
             f[rowArea + 1] = 0xFF;
         }},
        {"cut inside the last row", [](auto& f) { f.pop_back(); }},
        {"cut inside a length prefix", [&](auto& f) { f.resize(rowArea + 1); }},
    };
    for (const auto& c : cases) {
        // Each case damages a new copy, so the effects do not add up from one to the next.
        std::vector<std::uint8_t> file = good;
        c.damage(file);
        m_kRoot.WriteBytes("ResSystem/Damaged.zrn", file);
        CDataReader reader;
        EXPECT_FALSE(reader.Load("ResSystem/Damaged.zrn")) << c.what;
        EXPECT_EQ(reader.GetRowCount(), 0u) << c.what;
        EXPECT_FALSE(reader.GetRow(0)) << c.what;
        EXPECT_FALSE(reader.HasHeader()) << c.what;
        // The same refusal from memory, and for the scrambled form of the damage.
        CDataReader memory;
        EXPECT_FALSE(memory.LoadFromMemory(file.data(), file.size(), "")) << c.what;
        // Files cut down to the header have no body to scramble, and the test also keeps the
        // length passed below at one or more.
        if (file.size() > zrn::kBodyOffset) {
            // The damage is done on plain bytes and scrambled afterwards, so the reader meets the
            // same broken table once it has undone the scrambling.
            PutFileU32(file, zrn::kScrambleFlagOffset, 1);
            zrn::ScrambleBody(file.data() + zrn::kBodyOffset, file.size() - zrn::kBodyOffset,
                              DataSettings::ZrnBodyKey());
            EXPECT_FALSE(memory.LoadFromMemory(file.data(), file.size(), "")) << c.what;
        }
    }
}

TEST_F(CDataReaderTest, TrailingBytesAfterTheLastRowAreIgnored) {
    std::vector<std::uint8_t> file = ThreeRows().Build();
    // The reader stops after the counted rows, so this byte is not taken for the start of a fourth
    // prefix.
    file.push_back(0xAB);
    CDataReader reader;
    ASSERT_TRUE(reader.LoadFromMemory(file.data(), file.size(), ""));
    EXPECT_EQ(reader.GetRowCount(), 3u);
}

TEST_F(CDataReaderTest, MissingFilesAndLongPathsLeaveTheReaderAsItWas) {
    m_kRoot.Write("ResSystem/Rows.zrn", ThreeRows());
    CDataReader reader;
    ASSERT_TRUE(reader.Load("ResSystem/Rows.zrn"));
    // A file that cannot be found leaves the rows of the earlier load in place, unlike a damaged
    // or empty file, which clears them.
    EXPECT_FALSE(reader.Load("ResSystem/Missing.zrn"));
    EXPECT_FALSE(reader.Load(""));
    // The folder part has 10 characters and the extension 4, so 113 more give 127. The name
    // further down has 114 and reaches 128, one too many.
    const std::string longPath = "ResSystem/" + std::string(113, 'x') + ".zrn";
    ASSERT_EQ(longPath.size(), 127u);
    m_kRoot.Write(longPath, ThreeRows());
    EXPECT_EQ(reader.GetRowCount(), 3u);
    EXPECT_TRUE(reader.Load(longPath)) << "127 characters still fit";
    const std::string tooLong = "ResSystem/" + std::string(114, 'x') + ".zrn";
    // The file does exist, so its length is what gets it refused. It has no rows, so loading it by
    // mistake would show up as a row count of 0.
    m_kRoot.Write(tooLong, MakeIdTable(1, {}));
    EXPECT_FALSE(reader.Load(tooLong));
    EXPECT_EQ(reader.GetRowCount(), 3u);
    EXPECT_EQ(reader.GetRow(0).U32(0), 10u);
}

// Tables kept in memory are read by the same loads as files: the source is asked first,
// the data folder still answers the paths it does not hold, and a held empty file is
// refused as an empty file on disk is.
const std::vector<std::uint8_t>* CDataReaderTestSource(std::string_view path) {
    // The source hands out pointers, so the tables are static and outlive the call.
    static const std::vector<std::uint8_t> rows = ThreeRows().Build();
    static const std::vector<std::uint8_t> empty;
    // Paths are compared exactly as spelled, one with a backslash and one with a slash, so the
    // source must receive the path as the caller wrote it.
    if (path == "ResSystem\\Memory.zrn" || path == "ResSystem/Rows.zrn") {
        return &rows;
    }
    // A pointer to an empty vector means the file is held but has no bytes, while null passes the
    // question on to the data folder.
    return path == "ResSystem/Empty.zrn" ? &empty : nullptr;
}

TEST_F(CDataReaderTest, AFileSourceIsAskedBeforeTheDataFolder) {
    // The table on disk has id 386 and the one in memory 385 under the same path, so the id tells
    // which of them was read.
    m_kRoot.Write("ResSystem/Rows.zrn", MakeIdTable(386, {7}));
    m_kRoot.Write("ResSystem/Disk.zrn", MakeIdTable(387, {8, 9}));
    // SetFileSource returns the source it replaces; null here shows that none was installed
    // before.
    ASSERT_EQ(CDataReader::SetFileSource(CDataReaderTestSource), nullptr);
    CDataReader reader;
    ASSERT_TRUE(reader.Load("ResSystem\\Memory.zrn"));
    EXPECT_EQ(reader.GetTableId(), 385u);
    ASSERT_EQ(reader.GetRowCount(), 3u);
    EXPECT_EQ(reader.GetRow(2).Text(4, 12), "third row!");
    EXPECT_EQ(reader.GetDigest(), ComputeMD5Hex(CDataReaderTestSource("ResSystem/Rows.zrn")->data(),
                                                 CDataReaderTestSource("ResSystem/Rows.zrn")->size()));
    EXPECT_TRUE(reader.LoadAndCheck("ResSystem/Rows.zrn", 385, 16)) << "held, so not the disk file";
    ASSERT_TRUE(reader.Load("ResSystem/Disk.zrn"));
    EXPECT_EQ(reader.GetTableId(), 387u);
    EXPECT_EQ(reader.GetRowCount(), 2u);
    EXPECT_FALSE(reader.Load("ResSystem/Empty.zrn"));
    EXPECT_EQ(reader.GetRowCount(), 0u);
    EXPECT_FALSE(reader.Load("ResSystem/Missing.zrn"));

    // The source applies to the whole class, so it has to be removed before other tests load their
    // files from disk.
    EXPECT_EQ(CDataReader::SetFileSource(nullptr), &CDataReaderTestSource);
    ASSERT_TRUE(reader.Load("ResSystem/Rows.zrn"));
    EXPECT_EQ(reader.GetTableId(), 386u) << "the disk file again";
    EXPECT_FALSE(reader.Load("ResSystem\\Memory.zrn"));
}

TEST_F(CDataReaderTest, AnEmptyFileReleasesTheBuffer) {
    m_kRoot.Write("ResSystem/Rows.zrn", ThreeRows());
    m_kRoot.WriteBytes("ResSystem/Empty.zrn", {});
    CDataReader reader;
    ASSERT_TRUE(reader.Load("ResSystem/Rows.zrn"));
    EXPECT_FALSE(reader.Load("ResSystem/Empty.zrn"));
    // The file was found, so the old contents are given up before its emptiness is noticed; a
    // missing file would have left them loaded.
    EXPECT_EQ(reader.GetBufferCapacity(), 0u);
    EXPECT_EQ(reader.GetRowCount(), 0u);
}

TEST_F(CDataReaderTest, LoadAndCheckComparesTableIdAndRowSize) {
    m_kRoot.Write("ResSystem/Rows.zrn", ThreeRows());
    CDataReader reader;
    // The row size given here leaves out the two-byte prefix: 16 is accepted, and 18, the value of
    // GetRowRecordSize for this table, is refused below.
    EXPECT_TRUE(reader.LoadAndCheck("ResSystem/Rows.zrn", 385, 16));
    EXPECT_FALSE(reader.LoadAndCheck("ResSystem/Rows.zrn", 386, 16));
    // A false result therefore does not mean an empty reader: the rows of the rejected table can
    // still be read.
    EXPECT_EQ(reader.GetRowCount(), 3u) << "a mismatch leaves the data loaded";
    EXPECT_FALSE(reader.LoadAndCheck("ResSystem/Rows.zrn", 385, 18));
    EXPECT_FALSE(reader.LoadAndCheck("ResSystem/Missing.zrn", 385, 16));
}

} // namespace
