/*
 * Checks the block cipher in two ways: against published vectors, which pin its exact output, and
 * by round trips over generated blocks. A vector goes from hex text to bytes, has its words
 * reversed for the cipher, is encrypted and decrypted in place with one key schedule, and is
 * reversed again for each comparison.
 */
#include "login/SeedCipher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace {

using SeedBlock = std::array<std::uint8_t, 16>;

// Needs 32 hex digits: digits 2i and 2i+1 make byte i, so a text starting 4706 gives 0x47 and
// 0x06.
SeedBlock SeedFromHex(const std::string& hex) {
    SeedBlock bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
    }
    return bytes;
}

// Our cipher reads and writes every 32-bit word least significant byte first; the
// standard's vectors hold them most significant byte first.
SeedBlock SeedSwapWords(SeedBlock bytes) {
    // Reverses each group of four bytes, 00 01 02 03 to 03 02 01 00. Doing it twice restores the
    // block, so the same function serves both directions.
    for (std::size_t word = 0; word < bytes.size(); word += 4) {
        std::reverse(bytes.begin() + static_cast<std::ptrdiff_t>(word),
                     bytes.begin() + static_cast<std::ptrdiff_t>(word) + 4);
    }
    return bytes;
}

struct SeedVector {
    const char* m_pcKey;
    const char* m_pcPlain;
    const char* m_pcCipher;
};

// The four test vectors published with the cipher's standard (RFC 4269, appendix B).
constexpr SeedVector kSeedVectors[] = {
    {"00000000000000000000000000000000", "000102030405060708090A0B0C0D0E0F",
     "5EBAC6E0054E166819AFF1CC6D346CDB"},
    {"000102030405060708090A0B0C0D0E0F", "00000000000000000000000000000000",
     "C11F22F20140505084483597E4370F43"},
    {"4706480851E61BE85D74BFB3FD956185", "83A2F8A288641FB9A4E9A5CC2F131C7D",
     "EE54D13EBCAE706D226BC3142CD40D4A"},
    {"28DBC3BC49FFD87DCFA509B11D422BE7", "B41E6BE2EBA84A148E2EED84593C5EC7",
     "9B9B7BFCD1813CB95D0B3618F40F5122"},
};

} // namespace

TEST(SeedCipher, PublishedVectorsThroughTheWordByteOrder) {
    for (const SeedVector& v : kSeedVectors) {
        const SeedBlock key = SeedSwapWords(SeedFromHex(v.m_pcKey));
        const SeedRoundKeys keys = SeedKeySchedule(key.data());
        SeedBlock block = SeedSwapWords(SeedFromHex(v.m_pcPlain));
        SeedEncryptBlock(block.data(), keys);
        EXPECT_EQ(SeedSwapWords(block), SeedFromHex(v.m_pcCipher)) << v.m_pcKey;
        SeedDecryptBlock(block.data(), keys);
        EXPECT_EQ(SeedSwapWords(block), SeedFromHex(v.m_pcPlain)) << v.m_pcKey;
    }
}

TEST(SeedCipher, DecryptionUndoesEncryptionAndKeysMatter) {
    SeedBlock key{};
    for (std::size_t i = 0; i < key.size(); ++i) {
        key[i] = static_cast<std::uint8_t>(0x11 * i + 3);
    }
    const SeedRoundKeys keys = SeedKeySchedule(key.data());
    // Flips one bit, and only after the first schedule is made: byte 15 is 0x11 * 15 + 3 = 258,
    // cut to 0x02, and becomes 0x03.
    key[15] ^= 1;
    const SeedRoundKeys otherKeys = SeedKeySchedule(key.data());
    // A fixed start gives the same 64 blocks on every run; the unsigned product wraps modulo 2^32,
    // and bits 16 to 23 become the byte.
    std::uint32_t state = 12345;
    for (int round = 0; round < 64; ++round) {
        SeedBlock plain;
        for (std::uint8_t& byte : plain) {
            state = state * 1103515245u + 12345u;
            byte = static_cast<std::uint8_t>(state >> 16);
        }
        // The cipher works in place, so it gets a copy and plain stays unchanged for the
        // comparisons.
        SeedBlock block = plain;
        SeedEncryptBlock(block.data(), keys);
        EXPECT_NE(block, plain);
        SeedBlock other = plain;
        SeedEncryptBlock(other.data(), otherKeys);
        EXPECT_NE(other, block) << "one key bit changes the cipher text";
        SeedDecryptBlock(block.data(), keys);
        EXPECT_EQ(block, plain);
    }
}
