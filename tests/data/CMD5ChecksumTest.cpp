/*
 * Checks the MD5 code against known digests, against itself when the input arrives in pieces, and
 * against the md5sum tool. The one-call function supplies the expected value for the piecewise
 * test, so the known digests are what anchor both.
 */
#include "data/CMD5Checksum.h"
#include "tests/support/TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>


namespace {

// The lengths run from 0 to 80 bytes, so the cases cover an empty message, single blocks and input
// longer than one 64-byte block.
TEST(CMD5Checksum, MatchesTheTestSuiteOfRfc1321) {
    const struct {
        const char* message;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ComputeMD5Hex(c.message, std::strlen(c.message)), c.digest) << c.message;
    }
}

TEST(CMD5Checksum, PiecewiseUpdatesGiveTheWholeDigest) {
    // Lengths around the 56- and 64-byte padding edges, fed in uneven pieces.
    std::vector<std::uint8_t> bytes(300);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 31 + 7);
    }
    // Padding adds one byte and an eight-byte length. 55 bytes still fit one block, as 55 + 1 + 8
    // = 64, while 56 need a second; 119 and 120 repeat that edge one block later.
    for (std::size_t length : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 128u, 300u}) {
        const std::string whole = ComputeMD5Hex(bytes.data(), length);
        CMD5Checksum md5;
        std::size_t done = 0;
        // The pieces run 1, 4, 13, 40, 50 and so on. The step always gives 1 to 71, so the loop
        // moves on each time.
        for (std::size_t piece = 1; done < length; piece = piece * 3 % 71 + 1) {
            const std::size_t take = std::min(piece, length - done);
            md5.Update(bytes.data() + done, take);
            done += take;
        }
        EXPECT_EQ(CMD5Checksum::ToHex(md5.Final()), whole) << length;
    }
}

TEST(CMD5Checksum, HexHasLeadingZerosAndLowerCase) {
    // A small first byte shows that 0x0A is written as "0a" and not shortened to "a".
    CMD5Checksum::Digest digest{};
    digest[0] = 0x0A;
    digest[15] = 0xF0;
    EXPECT_EQ(CMD5Checksum::ToHex(digest), "0a0000000000000000000000000000f0");
}

TEST(CMD5Checksum, AgreesWithMd5sum) {
    const TestTempFolder folder("md5");
    const auto path = folder.Path() / "bytes";
    std::vector<char> bytes(100000);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>((i * i) >> 3);
    }
    // The temporary stream closes at the end of this statement, so the file is complete before
    // md5sum reads it.
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::FILE* pipe = popen(("md5sum '" + path.string() + "' 2>/dev/null").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[128] = {};
    const bool read = std::fgets(line, sizeof(line), pipe) != nullptr;
    pclose(pipe);
    // A missing tool gives no output, not a failed popen.
    if (!read) {
        GTEST_SKIP() << "md5sum is not available";
    }
    EXPECT_EQ(std::string(line, 32), ComputeMD5Hex(bytes.data(), bytes.size()));
}

} // namespace
