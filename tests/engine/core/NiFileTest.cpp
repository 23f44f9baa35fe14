/*
 * Checks NiFile against a plain model of the file: known bytes go to a temporary folder, are read
 * or written through NiFile, and are compared with what the folder or the model holds. Most
 * behaviour must not depend on buffering, so several tests repeat the same steps for a list of
 * buffer sizes, including 0. Tests that check a written file's final contents put the writer in an
 * inner block, because closing it is what makes the new contents visible under the file's name.
 * The last tests provoke system errors and check that the good flag records them.
 */
#include "engine/core/NiFile.h"

#include "tests/engine/core/TempDataRoot.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <random>
#include <sys/resource.h>

namespace {

class NiFileTest : public TempDataRoot {};

// 0 and 1 are the degenerate cases, and 7 shares no factor with the powers of two, so requests
// keep crossing its end at changing offsets. 32768 holds the whole 20000-byte file of the first
// test but not the 40000 and 50000 bytes used further down.
const unsigned int kBufferSizes[] = {0, 1, 7, 64, 4096, 32768};

TEST_F(NiFileTest, SequentialReadsReturnEveryByteOnceForAnyBufferAndRequestSize) {
    const std::vector<unsigned char> expected = Pattern(20000);
    WriteBytes("data.bin", expected);
    const unsigned int requestSizes[] = {1, 3, 4, 63, 64, 65, 100, 4095, 4096, 5000, 32768, 70000};
    for (const unsigned int bufferSize : kBufferSizes) {
        for (const unsigned int request : requestSizes) {
            NiFile file("data.bin", NiFile::READ_ONLY, bufferSize);
            ASSERT_TRUE(file.IsGood());
            std::vector<unsigned char> got;
            std::vector<unsigned char> chunk(request);
            unsigned int n = 0;
            // The returned count is the sole sign of the end. Requests of 3 finish on a short read
            // (6666 * 3 = 19998, leaving 2), while requests of 100 divide 20000 exactly and need
            // one more read that returns 0. Both ways out of the loop are therefore exercised.
            while ((n = file.Read(chunk.data(), request)) > 0) {
                got.insert(got.end(), chunk.begin(), chunk.begin() + n);
                if (n < request) {
                    break;
                }
            }
            EXPECT_EQ(FirstDifference(got, expected), -1)
                << "buffer " << bufferSize << " request " << request;
            // A further read at the end must keep returning 0 rather than hand out stale buffer
            // contents again.
            EXPECT_EQ(file.Read(chunk.data(), request), 0u);
        }
    }
}

TEST_F(NiFileTest, MixedRequestSizesStraddlingTheBufferEnd) {
    const std::vector<unsigned char> expected = Pattern(50000);
    WriteBytes("data.bin", expected);
    for (const unsigned int bufferSize : kBufferSizes) {
        NiFile file("data.bin", NiFile::READ_ONLY, bufferSize);
        // Seeding with the buffer size makes the request sequence repeat from run to run, so a
        // failure can be reproduced from the buffer size in its message.
        std::mt19937 random(bufferSize);
        std::vector<unsigned char> got;
        std::vector<unsigned char> chunk(9000);
        for (;;) {
            // About a third of the requests are 1 to 9000 bytes, which can span several small
            // buffers, and the rest 1 to 70, which move slowly through a large one. The maximum of
            // 9000 is exactly the size of chunk, so raising it means enlarging chunk too.
            const unsigned int request =
                random() % 3 == 0 ? random() % 9000 + 1 : random() % 70 + 1;
            const unsigned int n = file.Read(chunk.data(), request);
            // Appending comes before the short-read test so that the last partial piece is kept.
            got.insert(got.end(), chunk.begin(), chunk.begin() + n);
            if (n < request) {
                break;
            }
        }
        EXPECT_EQ(FirstDifference(got, expected), -1) << "buffer " << bufferSize;
    }
}

TEST_F(NiFileTest, ReadsPastTheEndAreShortAndTypedReadsFail) {
    WriteBytes("small.bin", {1, 2, 3, 4, 5, 6});
    NiFile file("small.bin", NiFile::READ_ONLY, 4);
    unsigned char bytes[16] = {};
    EXPECT_EQ(file.Read(bytes, 3), 3u);
    // A non-zero start value proves that the failed read stores 0 instead of leaving the variable
    // untouched.
    std::uint32_t value = 0xFFFFFFFFu;
    EXPECT_FALSE(file.ReadUInt32(value)); // only 3 bytes remain
    EXPECT_EQ(value, 0u);
    // The failed typed read has used up the three bytes that were left, so it cannot be retried as
    // smaller reads.
    EXPECT_EQ(file.Read(bytes, 16), 0u);
    EXPECT_TRUE(file.IsGood()); // the end of the data is not an error
}

// Relative seeks inside and outside the buffer, absolute and end seeks, checked against
// the logical position they must reach.
TEST_F(NiFileTest, EverySeekLandsOnTheSameLogicalByte) {
    const std::vector<unsigned char> expected = Pattern(5000);
    WriteBytes("data.bin", expected);
    for (const unsigned int bufferSize : kBufferSizes) {
        NiFile file("data.bin", NiFile::READ_ONLY, bufferSize);
        std::mt19937 random(bufferSize + 1);
        // The model of the logical position: where the previous read ended. Relative offsets are
        // computed from it, so a seek that counted from the end of the buffered data would land
        // elsewhere.
        std::int64_t position = 0;
        for (int step = 0; step < 2000; ++step) {
            const int kind = static_cast<int>(random() % 4);
            std::int64_t target = 0;
            if (kind == 0) { // a small relative step, usually inside the buffer
                // The step is -20 to 20, clamped to a valid byte. At position 5 a draw of 0 gives
                // -15, which becomes target 0 and so Seek(-5, 1).
                target = std::clamp<std::int64_t>(position + static_cast<int>(random() % 41) - 20,
                                                  0, 4999);
                file.Seek(target - position, 1);
            } else if (kind == 1) { // anywhere, relative
                target = random() % 5000;
                file.Seek(target - position, 1);
            } else if (kind == 2) {
                target = random() % 5000;
                file.Seek(target, 0);
            } else {
                // Targets are the last 100 bytes. A draw of 0 gives target 4999, reached with
                // Seek(-1, 2), since end-relative offsets count back from 5000.
                target = 5000 - 1 - static_cast<std::int64_t>(random() % 100);
                file.Seek(target - 5000, 2);
            }
            // Stops at the first failure, because a file that is no longer good would make the
            // remaining steps fail as well.
            ASSERT_TRUE(file.IsGood());
            unsigned char bytes[3] = {};
            // Near the end fewer than three bytes remain: target 4998 allows 2. Limiting the
            // request lets the next line demand a full read.
            const unsigned int want =
                static_cast<unsigned int>(std::min<std::int64_t>(3, 5000 - target));
            ASSERT_EQ(file.Read(bytes, want), want);
            for (unsigned int i = 0; i < want; ++i) {
                ASSERT_EQ(bytes[i], expected[target + i])
                    << "buffer " << bufferSize << " step " << step << " target " << target;
            }
            position = target + want;
        }
    }
}

// The buffer has taken in 64 bytes but the caller has used 10. Flush must account for the other
// 54, otherwise the next read would continue at byte 64 instead of byte 10.
TEST_F(NiFileTest, FlushWhileReadingSkipsNoByte) {
    const std::vector<unsigned char> expected = Pattern(300);
    WriteBytes("data.bin", expected);
    NiFile file("data.bin", NiFile::READ_ONLY, 64);
    unsigned char bytes[10] = {};
    ASSERT_EQ(file.Read(bytes, 10), 10u);
    EXPECT_TRUE(file.Flush()); // drops 54 buffered bytes
    ASSERT_EQ(file.Read(bytes, 10), 10u);
    EXPECT_EQ(bytes[0], expected[10]);
    EXPECT_EQ(bytes[9], expected[19]);
}

TEST_F(NiFileTest, FailedSeekClearsGoodAndLaterOperationsAreHarmless) {
    WriteBytes("data.bin", Pattern(100));
    NiFile file("data.bin", NiFile::READ_ONLY, 16);
    // An absolute position before the start of the file cannot be reached, which makes this a
    // dependable way to fail a seek.
    file.Seek(-10, 0);
    EXPECT_FALSE(file.IsGood());
    unsigned char byte = 0;
    EXPECT_EQ(file.Read(&byte, 1), 0u);
    // The target itself is valid, which shows that the cleared flag is permanent for this object
    // and not recomputed by the next seek.
    file.Seek(5, 0); // does nothing once not good
    EXPECT_FALSE(file.IsGood());
}

TEST_F(NiFileTest, SwappingReadsReverseEachComponent) {
    WriteBytes("swap.bin", {1, 2, 3, 4, 5, 6, 7, 8, 0x11, 0x22, 0x33, 0x44});
    // 0 reads without a buffer, 4 is smaller than the 8-byte request, and 64 holds the whole
    // 12-byte file.
    for (const unsigned int bufferSize : {0u, 4u, 64u}) {
        NiFile file("swap.bin", NiFile::READ_ONLY, bufferSize);
        file.SetEndianSwap(true);
        unsigned char bytes[8] = {};
        // The sizes describe one 4-byte record, and the 8-byte read applies them twice. 1,2
        // becomes 2,1 while 3 and 4 are single bytes and stay; then 5,6 becomes 6,5 while 7 and 8
        // stay.
        const unsigned int sizes[] = {2, 1, 1};
        ASSERT_EQ(file.Read(bytes, 8, sizes, 3), 8u);
        const unsigned char expected[] = {2, 1, 3, 4, 6, 5, 7, 8};
        EXPECT_EQ(std::memcmp(bytes, expected, 8), 0) << bufferSize;
        // The remaining bytes 11 22 33 44 give 0x11223344 after swapping on a little-endian
        // machine; unswapped they would give 0x44332211.
        std::uint32_t value = 0;
        ASSERT_TRUE(file.ReadUInt32(value));
        EXPECT_EQ(value, 0x11223344u);
    }
}

TEST_F(NiFileTest, WritesReadBackForAnyBufferAndRequestSize) {
    const std::vector<unsigned char> data = Pattern(40000);
    for (const unsigned int bufferSize : kBufferSizes) {
        {
            // The block ends the writer's life before the file is read back; until then the name
            // does not show the new contents.
            NiFile file("out.bin", NiFile::WRITE_ONLY, bufferSize);
            ASSERT_TRUE(file.IsGood());
            std::mt19937 random(bufferSize);
            size_t offset = 0;
            while (offset < data.size()) {
                // About a quarter of the requests may be as large as 40000 bytes, more than the
                // largest buffer, and the others are at most 50. The minimum trims the last
                // request to what is left, so offset ends exactly at data.size().
                const size_t request =
                    std::min<size_t>(data.size() - offset,
                                     random() % 4 == 0 ? random() % 40000 + 1 : random() % 50 + 1);
                ASSERT_EQ(file.Write(data.data() + offset, static_cast<unsigned int>(request)),
                          request);
                offset += request;
            }
        }
        EXPECT_EQ(FirstDifference(ReadBytes("out.bin"), data), -1) << "buffer " << bufferSize;

        NiFile file("out.bin", NiFile::READ_ONLY, bufferSize);
        std::vector<unsigned char> back(data.size());
        // One request for all 40000 bytes, which no listed buffer can hold at once.
        EXPECT_EQ(file.Read(back.data(), static_cast<unsigned int>(back.size())), data.size());
        EXPECT_EQ(FirstDifference(back, data), -1) << "buffer " << bufferSize;
    }
}

// The swap has to be done on a copy, since callers go on using the variable they passed. The file
// receives the most significant byte first, as the final check shows.
TEST_F(NiFileTest, SwappingWritesLeaveTheCallersValueAlone) {
    {
        NiFile file("swap.bin", NiFile::WRITE_ONLY, 64);
        file.SetEndianSwap(true);
        const std::uint32_t value = 0x11223344u;
        ASSERT_TRUE(file.WriteUInt32(value));
        EXPECT_EQ(value, 0x11223344u);
    }
    EXPECT_EQ(ReadBytes("swap.bin"), (std::vector<unsigned char>{0x11, 0x22, 0x33, 0x44}));
}

TEST_F(NiFileTest, SeeksWhileWritingLandOnTheLogicalPosition) {
    {
        NiFile file("out.bin", NiFile::WRITE_ONLY, 16);
        const std::vector<unsigned char> zeros(100, 0);
        ASSERT_EQ(file.Write(zeros.data(), 100), 100u);
        file.Seek(10, 0);
        ASSERT_EQ(file.Write("AB", 2), 2u);
        // The two bytes just written count towards the position even if they are still buffered.
        // Counting from 10, where the last seek went, would put C at 40 instead of 42.
        file.Seek(30, 1); // logical 12 + 30
        ASSERT_EQ(file.Write("C", 1), 1u);
        file.Seek(-1, 2);
        ASSERT_EQ(file.Write("D", 1), 1u);
        EXPECT_TRUE(file.IsGood());
    }
    const std::vector<unsigned char> bytes = ReadBytes("out.bin");
    ASSERT_EQ(bytes.size(), 100u);
    EXPECT_EQ(bytes[10], 'A');
    EXPECT_EQ(bytes[11], 'B');
    EXPECT_EQ(bytes[42], 'C');
    EXPECT_EQ(bytes[99], 'D');
    // 100 bytes less the four letters leaves 96 zeros, so no letter was written twice and nothing
    // else was disturbed.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0), 96);
}

TEST_F(NiFileTest, FileSizeCountsWhatReachedTheDisk) {
    WriteBytes("data.bin", Pattern(1234));
    NiFile reader("data.bin", NiFile::READ_ONLY, 64);
    unsigned char byte = 0;
    reader.Read(&byte, 1);
    EXPECT_EQ(reader.GetFileSize(), 1234u);
    EXPECT_EQ(reader.Read(&byte, 1), 1u); // the size query does not move the position
    // Relies on Pattern producing the same leading bytes whatever length is asked for.
    EXPECT_EQ(byte, Pattern(2)[1]);

    NiFile writer("new.bin", NiFile::WRITE_ONLY, 64);
    writer.Write("abcdefghij", 10);
    // Ten bytes fit in the 64-byte buffer, so callers who need the true size while writing must
    // flush first.
    EXPECT_EQ(writer.GetFileSize(), 0u); // still in the buffer
    EXPECT_TRUE(writer.Flush());
    EXPECT_EQ(writer.GetFileSize(), 10u);
}

TEST_F(NiFileTest, AppendModeAddsToTheEnd) {
    WriteText("log.txt", "abc");
    {
        NiFile file("log.txt", NiFile::APPEND_ONLY, 8);
        ASSERT_TRUE(file.IsGood());
        EXPECT_EQ(file.WriteText("def"), 3u);
    }
    {
        NiFile file("log.txt", 7, 0); // any other mode appends
        EXPECT_EQ(file.GetMode(), static_cast<unsigned int>(NiFile::APPEND_ONLY));
        EXPECT_EQ(file.WriteText("g"), 1u);
    }
    EXPECT_EQ(ReadBytes("log.txt"),
              (std::vector<unsigned char>{'a', 'b', 'c', 'd', 'e', 'f', 'g'}));
}

TEST_F(NiFileTest, WriteModeReplacesTheFileOnlyWhenClosed) {
    WriteText("options.bin", "old");
    // Owner-only permissions are set first so that the last check can tell whether the replacement
    // took over the old file's permissions or received default ones.
    std::filesystem::permissions(m_root / "options.bin", std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_write);
    {
        // With buffer size 0 nothing is held back in memory, so the old contents seen below show
        // that the new bytes go somewhere other than the named file until closing.
        NiFile file("options.bin", NiFile::WRITE_ONLY, 0);
        ASSERT_TRUE(file.IsGood());
        file.WriteText("new contents");
        EXPECT_EQ(ReadBytes("options.bin"), (std::vector<unsigned char>{'o', 'l', 'd'}));
    }
    const std::string text = "new contents";
    EXPECT_EQ(ReadBytes("options.bin"), std::vector<unsigned char>(text.begin(), text.end()));
    EXPECT_EQ(Entries(), std::vector<std::string>{"options.bin"}); // no temporary left
    EXPECT_EQ(std::filesystem::status(m_root / "options.bin").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(NiFileTest, ModesRefuseTheOtherDirection) {
    WriteText("data.bin", "abcdef");
    {
        NiFile reader("data.bin", NiFile::READ_ONLY, 16);
        // The refused write must leave the read position alone: the full six bytes are still read
        // from the start.
        EXPECT_EQ(reader.Write("xyz", 3), 0u);
        char bytes[6] = {};
        EXPECT_EQ(reader.Read(bytes, 6), 6u);
        EXPECT_EQ(std::string(bytes, 6), "abcdef");
    }
    NiFile writer("other.bin", NiFile::WRITE_ONLY, 16);
    writer.Write("abc", 3);
    char byte = 0;
    EXPECT_EQ(writer.Read(&byte, 1), 0u); // the write buffer is not data to read
    EXPECT_TRUE(writer.IsGood());
}

TEST_F(NiFileTest, ReadLineThroughAFile) {
    WriteText("lines.txt", "ab\r\nthis line is long\nlast");
    // A buffer of 3 ends between the \r and the \n of the first line, so the pair has to be
    // recognised across a refill.
    for (const unsigned int bufferSize : {0u, 3u, 4096u}) {
        NiFile file("lines.txt", NiFile::READ_ONLY, bufferSize);
        char line[8];
        // The count includes the line ending although it is not stored: "ab" plus \r\n is 4. This
        // is how a caller tells an empty line from the end of the data, which returns 0.
        EXPECT_EQ(file.ReadLine(line, sizeof(line)), 4u);
        EXPECT_STREQ(line, "ab");
        EXPECT_EQ(file.ReadLine(line, sizeof(line)), 7u); // size - 1 characters
        EXPECT_STREQ(line, "this li");
        EXPECT_EQ(file.ReadLine(line, sizeof(line)), 7u);
        EXPECT_STREQ(line, "ne is l");
        // The rest of the long line, "ong" plus its newline, so 4 again with three characters
        // stored.
        EXPECT_EQ(file.ReadLine(line, sizeof(line)), 4u);
        EXPECT_STREQ(line, "ong");
        EXPECT_EQ(file.ReadLine(line, sizeof(line)), 4u); // the end of data ends the line
        EXPECT_STREQ(line, "last");
        EXPECT_EQ(file.ReadLine(line, sizeof(line)), 0u);
        EXPECT_STREQ(line, "");
    }
}

// A write the system refuses (here, past the file-size limit) clears good, and the
// half-written file never replaces the old one.
TEST_F(NiFileTest, FailedWriteClearsGoodAndKeepsTheOldFile) {
    WriteText("save.bin", "precious");
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process. Ignoring it turns the oversized write into an ordinary
    // error return that NiFile can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    // Lowering just the soft limit lets the process raise it again afterwards without special
    // rights.
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const std::vector<unsigned char> data = Pattern(10000);
    // Both results are copied out of the block, because the file object must be destroyed while
    // the limit still applies.
    bool goodAfter = true;
    unsigned int written = 0;
    {
        NiFile file("save.bin", NiFile::WRITE_ONLY, 1024);
        written = file.Write(data.data(), static_cast<unsigned int>(data.size()));
        goodAfter = file.IsGood();
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    // The limit and the signal handler belong to the whole process, so both are put back before
    // the checks run.
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_LT(written, data.size());
    EXPECT_FALSE(goodAfter);
    const std::string text = "precious";
    EXPECT_EQ(ReadBytes("save.bin"), std::vector<unsigned char>(text.begin(), text.end()));
    EXPECT_EQ(Entries(), std::vector<std::string>{"save.bin"});
}

TEST_F(NiFileTest, FailedFlushToADeviceClearsGood) {
    // On Linux /dev/full opens normally but fails writes with "no space left", so the error
    // appears at the flush and not at the open.
    NiFile file("/dev/full", NiFile::WRITE_ONLY, 64);
    ASSERT_TRUE(file.IsGood());
    // Accepting bytes into the buffer says nothing about the device. A caller learns of the
    // failure from Flush or IsGood.
    EXPECT_EQ(file.Write("abc", 3), 3u); // buffered
    EXPECT_FALSE(file.Flush());
    EXPECT_FALSE(file.IsGood());
    EXPECT_EQ(file.Write("abc", 3), 0u);
}

} // namespace
