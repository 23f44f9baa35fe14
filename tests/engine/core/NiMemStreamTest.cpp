/*
 * Exercises a memory stream in its two forms: one that owns a growing buffer, and one that reads a
 * block supplied by the caller. Writes append at the end of the data, while reads advance a
 * separate position that never passes that end. A short or refused transfer shows in the returned
 * byte count or in a false result. Detaching hands the owned buffer over and leaves the stream
 * empty and closed to writing.
 */
#include "engine/core/NiMemStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(NiMemStream, GrowsByDoublingOrExactlyToTheNeed) {
    struct Case {
        // Bytes already in the stream before the write under test.
        unsigned int held;
        unsigned int added;
        unsigned int capacity;
    };
    // When the data no longer fits, the new capacity is the larger of twice the old one and the
    // size needed. From 1024, 1100 bytes give 2048, but 4000 bytes exceed 2048 and give exactly
    // 4000.
    const Case cases[] = {
        {1000, 24, 1024},   // fits exactly
        {1000, 100, 2048},  // doubling is enough
        {1000, 3000, 4000}, // doubling is not: exactly the need
        {0, 5000, 5000},
    };
    for (const Case& c : cases) {
        NiMemStream stream;
        EXPECT_EQ(stream.GetCapacity(), NiMemStream::kInitialCapacity);
        const std::vector<unsigned char> first(c.held, 0xAB);
        std::vector<unsigned char> second(c.added);
        for (size_t i = 0; i < second.size(); ++i) {
            // Counting bytes, unlike the constant 0xAB before them, show a copy that landed at the
            // wrong offset.
            second[i] = static_cast<unsigned char>(i);
        }
        ASSERT_EQ(stream.Write(first.data(), c.held), c.held);
        ASSERT_EQ(stream.Write(second.data(), c.added), c.added);
        EXPECT_EQ(stream.GetCapacity(), c.capacity) << c.held << " + " << c.added;
        ASSERT_EQ(stream.GetDataSize(), c.held + c.added);
        // Growing may move the data to a new block, so the earlier bytes are compared as well as
        // the new ones.
        const std::vector<unsigned char> held(stream.GetBuffer(), stream.GetBuffer() + c.held);
        const std::vector<unsigned char> added(stream.GetBuffer() + c.held,
                                               stream.GetBuffer() + c.held + c.added);
        EXPECT_EQ(held, first);
        EXPECT_EQ(added, second);
        EXPECT_EQ(stream.GetReadPosition(), 0u); // writing does not move the reader
    }
}

TEST(NiMemStream, ReadsFollowWritesAndStopAtTheData) {
    NiMemStream stream;
    ASSERT_TRUE(stream.WriteUInt32(0x01020304u));
    ASSERT_TRUE(stream.WriteString("abc"));
    std::uint32_t value = 0;
    ASSERT_TRUE(stream.ReadUInt32(value));
    EXPECT_EQ(value, 0x01020304u);
    std::string text;
    ASSERT_TRUE(stream.ReadString(text));
    EXPECT_EQ(text, "abc");
    unsigned char byte = 0;
    // Asking at the end of the data returns 0 bytes and leaves the position where it was.
    EXPECT_EQ(stream.Read(&byte, 1), 0u);
    EXPECT_EQ(stream.GetReadPosition(), stream.GetDataSize());
    // Capacity beyond the data is never read.
    ASSERT_GT(stream.GetCapacity(), stream.GetDataSize());
    // A position past the end is pulled back to the data size.
    stream.SetReadPosition(5000);
    EXPECT_EQ(stream.GetReadPosition(), stream.GetDataSize());
}

TEST(NiMemStream, CallersBlockIsReadOnlyAndReadsStayInside) {
    const unsigned char block[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0xEE};
    NiMemStream stream(block, 10); // the last byte is not part of the data
    EXPECT_TRUE(stream.IsReadOnly());
    EXPECT_EQ(stream.Write("x", 1), 0u);
    EXPECT_EQ(stream.GetDataSize(), 10u);

    stream.SetEndianSwap(true);
    unsigned char bytes[8] = {};
    // The sizes describe one element and repeat over the request: eight bytes with {4} are two
    // groups, each reversed on its own.
    const unsigned int sizes[] = {4};
    ASSERT_EQ(stream.Read(bytes, 8, sizes, 1), 8u);
    const unsigned char swapped[] = {4, 3, 2, 1, 8, 7, 6, 5};
    EXPECT_EQ(std::memcmp(bytes, swapped, 8), 0);
    std::uint32_t value = 0xFFFFFFFFu;
    EXPECT_FALSE(stream.ReadUInt32(value)); // two bytes left
    // The failed read still used up the two remaining bytes, so the position stands at the end and
    // not at 8.
    EXPECT_EQ(stream.GetReadPosition(), 10u);
    EXPECT_EQ(stream.Read(bytes, 8), 0u);

    NiMemStream empty(nullptr, 100); // no block: nothing to read
    EXPECT_EQ(empty.GetDataSize(), 0u);
    EXPECT_EQ(empty.Read(bytes, 1), 0u);
}

TEST(NiMemStream, DetachedBlockBelongsToTheCaller) {
    NiMemStream stream;
    ASSERT_EQ(stream.WriteText("hello"), 5u);
    // Must be read before detaching, because the stream reports a size of 0 afterwards.
    const unsigned int size = stream.GetDataSize();
    std::unique_ptr<unsigned char[]> block = stream.DetachBuffer();
    ASSERT_TRUE(block);
    // The length is passed explicitly, since WriteText counted five bytes and no terminator.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.get()), size), "hello");
    // The stream no longer touches the block: it is empty and refuses writes.
    EXPECT_EQ(stream.GetDataSize(), 0u);
    EXPECT_EQ(stream.Write("more", 4), 0u);
    EXPECT_FALSE(stream.DetachBuffer());

    const unsigned char caller[] = {1};
    NiMemStream over(caller, 1);
    // A block lent by the caller cannot be given away: the returned unique_ptr would call delete[]
    // on a local array.
    EXPECT_FALSE(over.DetachBuffer());
}

} // namespace
