/*
 * Drives the binary stream through a ByteVectorStream whose bytes the tests can preset and
 * inspect. Reads take bytes from the front while writes are appended to the same vector, so one
 * stream can serve both halves of a round trip. Swapping, short input and line splitting are
 * checked by the exact bytes, the return value and the output left behind.
 */
#include "engine/core/NiBinaryStream.h"

#include "tests/engine/core/ByteVectorStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(NiSwapComponents, CyclesThroughTheComponentSizes) {
    struct Case {
        std::vector<unsigned int> sizes;
        std::vector<unsigned char> expected;
    };
    // The size list repeats until the 8 bytes are used up: {2, 1, 1} runs twice, swapping bytes
    // 1-2 and 5-6. Sizes 3 and 6 are stepped over without a swap, so in {6, 2} the last pair alone
    // turns round.
    const std::vector<Case> cases = {
        {{4}, {4, 3, 2, 1, 8, 7, 6, 5}},
        {{2, 1, 1}, {2, 1, 3, 4, 6, 5, 7, 8}},
        {{8}, {8, 7, 6, 5, 4, 3, 2, 1}},
        {{1}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {{3}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {{6, 2}, {1, 2, 3, 4, 5, 6, 8, 7}},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes = {1, 2, 3, 4, 5, 6, 7, 8};
        NiSwapComponents(bytes.data(), 8, c.sizes.data(), static_cast<unsigned int>(c.sizes.size()));
        EXPECT_EQ(bytes, c.expected) << c.sizes[0];
    }
}

TEST(NiBinaryStream, SwappingReadReversesValuesAndWriteLeavesTheSourceAlone) {
    ByteVectorStream stream({1, 2, 3, 4});
    stream.SetEndianSwap(true);
    std::uint32_t value = 0;
    ASSERT_TRUE(stream.ReadUInt32(value));
    EXPECT_EQ(value, 0x01020304u);

    const std::uint32_t source = 0x11223344u;
    ASSERT_TRUE(stream.WriteUInt32(source));
    EXPECT_EQ(source, 0x11223344u);
    const std::vector<unsigned char> tail(stream.m_bytes.end() - 4, stream.m_bytes.end());
    EXPECT_EQ(tail, (std::vector<unsigned char>{0x11, 0x22, 0x33, 0x44}));

    std::vector<std::uint16_t> many(100, 0x0102);
    ASSERT_TRUE(stream.WriteValues(many.data(), 100));
    EXPECT_EQ(many[0], 0x0102); // the large path swaps a copy too
}

TEST(NiBinaryStream, ShortReadsFailAndLeaveZero) {
    ByteVectorStream stream({1, 2, 3});
    std::uint32_t value = 0xFFFFFFFFu;
    EXPECT_FALSE(stream.ReadUInt32(value));
    EXPECT_EQ(value, 0u);
    std::uint8_t byte = 7;
    // The failed read used up the three bytes, so even a single byte is no longer there to read.
    EXPECT_FALSE(stream.ReadUInt8(byte));
    EXPECT_EQ(byte, 0u);
}

TEST(NiBinaryStream, StringsRoundTripAndLyingLengthsFail) {
    ByteVectorStream stream;
    ASSERT_TRUE(stream.WriteString("NiNode"));
    ASSERT_TRUE(stream.WriteString(static_cast<const char*>(nullptr)));
    std::string text;
    ASSERT_TRUE(stream.ReadString(text));
    EXPECT_EQ(text, "NiNode");
    ASSERT_TRUE(stream.ReadString(text));
    EXPECT_EQ(text, "");

    // The length prefix is 0x7FFFFFFF with two characters behind it; the read fails yet hands back
    // those two.
    ByteVectorStream lying({0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b'});
    EXPECT_FALSE(lying.ReadString(text));
    EXPECT_EQ(text, "ab");
}

TEST(NiBinaryStream, ReadLineDropsCarriageReturnsAndStopsAtTheBuffer) {
    ByteVectorStream stream({'a', 'b', '\r', '\n', 'c', 'd', 'e', 'f', 'g', '\n', 'h'});
    char line[8];
    // The count is of bytes consumed, not characters stored: a, b, CR and LF make 4 for the text
    // "ab".
    EXPECT_EQ(stream.ReadLine(line, sizeof(line)), 4u);
    EXPECT_STREQ(line, "ab");
    EXPECT_EQ(stream.ReadLine(line, 4), 3u); // size - 1 characters, the rest stays
    EXPECT_STREQ(line, "cde");
    EXPECT_EQ(stream.ReadLine(line, sizeof(line)), 3u);
    EXPECT_STREQ(line, "fg");
    EXPECT_EQ(stream.ReadLine(line, sizeof(line)), 1u);
    EXPECT_STREQ(line, "h");
    EXPECT_EQ(stream.ReadLine(line, sizeof(line)), 0u);
    EXPECT_STREQ(line, "");
    EXPECT_EQ(stream.ReadLine(line, 1), 0u);
}

TEST(NiBinaryStream, WriteTextCountsCharacters) {
    ByteVectorStream stream;
    EXPECT_EQ(stream.WriteText("hello"), 5u);
    EXPECT_EQ(stream.WriteText(""), 0u);
    EXPECT_EQ(stream.WriteText(nullptr), 0u);
    EXPECT_EQ(stream.m_bytes.size(), 5u);
}

} // namespace
