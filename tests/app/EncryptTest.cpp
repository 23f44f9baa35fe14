/*
 * Checks the XOR cipher and the file functions built on it. Encoding combines each byte with the
 * repeating key and appends one check byte, the sum modulo 256 of the enciphered bytes; decoding
 * compares that sum and drops it. The tests go from memory round trips through damaged and tiny
 * inputs to files under a temporary data root. A plain byte loop then serves as the yardstick for
 * the faster cipher, and a second method shows that the file functions work through the interface.
 */
#include "app/Encrypt.h"
#include "tests/app/OptionTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Encrypt::EncryptMethodXor;
using Encrypt::Stream;

Stream EncryptBytes(std::vector<std::uint8_t> bytes) {
    return Stream(std::move(bytes));
}

TEST(Encrypt, RoundTripAndCheckByte) {
    const EncryptMethodXor cipher("abcdefghijklmnopqrst");
    // These 27 bytes outrun the 20-character key, so bytes 20 to 26 are combined with 'a' to 'g'
    // again.
    const std::vector<std::uint8_t> plain = {0,  1,  2,  0xFF, 'x', 'y', 'z', 0x80, 0x7F,
                                             3,  4,  5,  6,    7,   8,   9,   10,   11,
                                             12, 13, 14, 15,   16,  17,  18,  19,   20};
    Stream encoded;
    ASSERT_TRUE(cipher.Encode(EncryptBytes(plain), encoded));
    ASSERT_EQ(encoded.GetSize(), plain.size() + 1);
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(encoded.GetBytes()[i], plain[i] ^ "abcdefghijklmnopqrst"[i % 20]) << i;
        // The sum runs over the enciphered bytes, not the plain ones, and the cast keeps it within
        // 0 to 255.
        sum = static_cast<std::uint8_t>(sum + encoded.GetBytes()[i]);
    }
    EXPECT_EQ(encoded.GetBytes().back(), sum);

    Stream decoded;
    ASSERT_TRUE(cipher.Decode(encoded, decoded));
    EXPECT_EQ(decoded.GetBytes(), plain);
}

TEST(Encrypt, AnyChangedByteFailsTheCheck) {
    const EncryptMethodXor cipher("key");
    Stream encoded;
    ASSERT_TRUE(cipher.Encode(EncryptBytes({10, 20, 30, 40, 50}), encoded));
    for (std::size_t i = 0; i < encoded.GetSize(); ++i) {
        std::vector<std::uint8_t> damaged = encoded.GetBytes();
        // Flipping one bit moves that byte by 16 up or down, which a sum modulo 256 cannot hide.
        // The last pass damages the check byte itself.
        damaged[i] ^= 0x10;
        // The 99 is a marker: it shows that a refused decode doesn't touch its output.
        Stream output(std::vector<std::uint8_t>{99});
        EXPECT_FALSE(cipher.Decode(EncryptBytes(damaged), output)) << "byte " << i;
        EXPECT_EQ(output.GetBytes(), std::vector<std::uint8_t>{99}); // left as it was
    }
}

TEST(Encrypt, OneByteAndRefusals) {
    const EncryptMethodXor cipher("k");
    Stream encoded;
    ASSERT_TRUE(cipher.Encode(EncryptBytes({0x41}), encoded));
    // With a single byte the sum is that byte: 0x41 ^ 'k' is 0x2A, so 0x2A appears twice.
    EXPECT_EQ(encoded.GetBytes(), (std::vector<std::uint8_t>{0x41 ^ 'k', 0x41 ^ 'k'}));

    Stream output;
    EXPECT_FALSE(cipher.Encode(Stream(), output));
    EXPECT_FALSE(cipher.Decode(Stream(), output));
    const EncryptMethodXor noKey("");
    EXPECT_FALSE(noKey.Encode(EncryptBytes({1}), output));
    EXPECT_FALSE(noKey.Decode(EncryptBytes({1, 1}), output));
    // A lone check byte of 0 decodes to nothing.
    EXPECT_TRUE(cipher.Decode(EncryptBytes({0}), output));
    EXPECT_EQ(output.GetSize(), 0u);

    // Keys longer than 31 characters are cut.
    const EncryptMethodXor longKey(std::string(40, 'q'));
    EXPECT_EQ(longKey.GetKey().size(), 31u);
}

TEST(Encrypt, FilesRoundTrip) {
    OptionDataRoot data;
    const EncryptMethodXor cipher("fontkey");
    const std::vector<std::uint8_t> font = {1, 2, 3, 4, 5, 6, 7, 8};
    // Encoding takes the full path on disk, while decoding below takes a name relative to the data
    // root.
    const std::string path = (data.Root() / "ResSystem" / "npctext.dat").string();
    ASSERT_TRUE(Encrypt::EncodeToFile(EncryptBytes(font), path, cipher));
    EXPECT_EQ(ReadBytes(path).size(), font.size() + 1);

    Stream decoded;
    // The name differs from the file on disk in its upper case and its backslash, so the lookup
    // has to accept both.
    ASSERT_TRUE(Encrypt::DecodeFromFile(decoded, "ResSystem\\NPCTEXT.dat", cipher));
    EXPECT_EQ(decoded.GetBytes(), font);
    EXPECT_FALSE(Encrypt::DecodeFromFile(decoded, "ResSystem\\missing.dat", cipher));
    // The check byte guards the enciphered bytes, not the key: another key reads
    // something else.
    ASSERT_TRUE(
        Encrypt::DecodeFromFile(decoded, "ResSystem\\npctext.dat", EncryptMethodXor("another")));
    EXPECT_NE(decoded.GetBytes(), font);
    EXPECT_FALSE(Stream().WriteFile(path)); // nothing to write
}

// The cipher as a plain byte loop, to hold the word-at-a-time one against.
std::vector<std::uint8_t> ReferenceEncode(const std::vector<std::uint8_t>& plain,
                                          std::string_view key) {
    std::vector<std::uint8_t> out;
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // The key index wraps by a modulo, so the key must not be empty. An empty plain text would
        // give just the check byte 0.
        out.push_back(
            static_cast<std::uint8_t>(plain[i] ^ static_cast<std::uint8_t>(key[i % key.size()])));
        sum = static_cast<std::uint8_t>(sum + out.back());
    }
    out.push_back(sum);
    return out;
}

// Each case compares Encode, Decode and DecodeInPlace with the byte loop. A 3-character key has a
// pad of 24 bytes, so sizes 23, 24 and 25 end just before, on and just after its edge; 247 and 249
// do the same around 248 for a key of 31.
TEST(Encrypt, MatchesTheByteLoopForAnyKeyAndLength) {
    struct Case {
        std::size_t m_uiKeyLength;
        std::size_t m_uiSize;
        bool m_bAllOnes; // every byte 0xFF: the largest sums
    };
    // Lengths around the key pad (8 keys) and the word, and long enough that the check
    // byte's running sums are folded several times.
    const Case cases[] = {
        {1, 1, false},      {1, 7, false},           {1, 9, false},    {3, 23, false},
        {3, 24, false},     {3, 25, false},          {5, 41, true},    {7, 55, false},
        {7, 57, false},     {8, 64, false},          {8, 65, false},   {20, 159, false},
        {20, 161, false},   {31, 247, true},         {31, 249, false}, {31, 5000, true},
        {13, 70001, false}, {2, 2048 * 8 + 3, true},
    };
    for (const Case& c : cases) {
        std::string key;
        for (std::size_t i = 0; i < c.m_uiKeyLength; ++i) {
            // Steps of 7 through the alphabet give a, h, o, v, c and so on, with no repeat in the
            // first 26 characters, so a key applied at a wrong offset changes the result.
            key.push_back(static_cast<char>('a' + (i * 7) % 26));
        }
        std::vector<std::uint8_t> plain(c.m_uiSize);
        std::uint32_t state = 12345u + static_cast<std::uint32_t>(c.m_uiSize);
        for (std::uint8_t& byte : plain) {
            // A linear congruential sequence that wraps at 32 bits. Its start depends only on the
            // size, so a failing case fails again with the same bytes; the top byte is used
            // because the low bits of such a sequence repeat soon.
            state = state * 1103515245u + 12345u;
            byte = c.m_bAllOnes ? std::uint8_t{0xFF} : static_cast<std::uint8_t>(state >> 24);
        }
        const std::vector<std::uint8_t> expected = ReferenceEncode(plain, key);
        const EncryptMethodXor cipher(key);
        Stream encoded;
        ASSERT_TRUE(cipher.Encode(EncryptBytes(plain), encoded));
        EXPECT_EQ(encoded.GetBytes(), expected) << key.size() << " " << c.m_uiSize;

        Stream decoded;
        // Decoding starts from the byte loop's output, not from Encode's, so an error shared by
        // Encode and Decode can't cancel out.
        ASSERT_TRUE(cipher.Decode(EncryptBytes(expected), decoded)) << c.m_uiSize;
        EXPECT_EQ(decoded.GetBytes(), plain) << key.size() << " " << c.m_uiSize;
        // The stream is both source and result here, and must end up one byte shorter once the
        // check byte is gone.
        Stream inPlace(expected);
        ASSERT_TRUE(cipher.DecodeInPlace(inPlace)) << c.m_uiSize;
        EXPECT_EQ(inPlace.GetBytes(), plain) << key.size() << " " << c.m_uiSize;

        // A wrong check byte refuses both ways, leaving the streams as they were.
        std::vector<std::uint8_t> damaged = expected;
        // Adding 1 gives a different value even at 255, where the cast wraps it to 0.
        damaged.back() = static_cast<std::uint8_t>(damaged.back() + 1);
        Stream output(std::vector<std::uint8_t>{7});
        EXPECT_FALSE(cipher.Decode(EncryptBytes(damaged), output));
        EXPECT_EQ(output.GetBytes(), std::vector<std::uint8_t>{7});
        Stream damagedInPlace(damaged);
        EXPECT_FALSE(cipher.DecodeInPlace(damagedInPlace));
        EXPECT_EQ(damagedInPlace.GetBytes(), damaged);
    }
}

// A method that only overrides Decode still reads files through the default in-place
// decode.
class ReversingMethod : public Encrypt::IEncryptMethod {
public:
    // Reversal adds no check byte, so the output is as long as the input and a second reversal
    // restores it.
    bool Encode(const Stream& input, Stream& output) const override {
        output.Assign({input.GetBytes().rbegin(), input.GetBytes().rend()});
        return true;
    }
    bool Decode(const Stream& input, Stream& output) const override {
        // The length limit is there so that a file can be written with this method and still be
        // refused on reading.
        if (input.GetSize() < 2) {
            return false;
        }
        return Encode(input, output);
    }
};

TEST(Encrypt, FilesOfAnotherMethod) {
    OptionDataRoot data;
    const ReversingMethod method;
    const std::string path = (data.Root() / "ResSystem" / "reversed.dat").string();
    ASSERT_TRUE(Encrypt::EncodeToFile(EncryptBytes({1, 2, 3}), path, method));
    Stream decoded(std::vector<std::uint8_t>{9});
    // The file holds 3, 2, 1. The 9 put into the stream beforehand must be replaced as a whole.
    ASSERT_TRUE(Encrypt::DecodeFromFile(decoded, "ResSystem\\reversed.dat", method));
    EXPECT_EQ(decoded.GetBytes(), (std::vector<std::uint8_t>{1, 2, 3}));

    const std::string one = (data.Root() / "ResSystem" / "one.dat").string();
    // Encode has no length limit, so this one-byte file is written and only its decoding fails.
    ASSERT_TRUE(Encrypt::EncodeToFile(EncryptBytes({5}), one, method));
    EXPECT_FALSE(Encrypt::DecodeFromFile(decoded, "ResSystem\\one.dat", method));
    EXPECT_EQ(decoded.GetBytes(), (std::vector<std::uint8_t>{1, 2, 3})); // left as it was
}

} // namespace
