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
    const std::vector<std::uint8_t> plain = {0,  1,  2,  0xFF, 'x', 'y', 'z', 0x80, 0x7F,
                                             3,  4,  5,  6,    7,   8,   9,   10,   11,
                                             12, 13, 14, 15,   16,  17,  18,  19,   20};
    Stream encoded;
    ASSERT_TRUE(cipher.Encode(EncryptBytes(plain), encoded));
    ASSERT_EQ(encoded.GetSize(), plain.size() + 1);
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(encoded.GetBytes()[i], plain[i] ^ "abcdefghijklmnopqrst"[i % 20]) << i;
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
        damaged[i] ^= 0x10;
        Stream output(std::vector<std::uint8_t>{99});
        EXPECT_FALSE(cipher.Decode(EncryptBytes(damaged), output)) << "byte " << i;
        EXPECT_EQ(output.GetBytes(), std::vector<std::uint8_t>{99}); // left as it was
    }
}

TEST(Encrypt, OneByteAndRefusals) {
    const EncryptMethodXor cipher("k");
    Stream encoded;
    ASSERT_TRUE(cipher.Encode(EncryptBytes({0x41}), encoded));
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
    const std::string path = (data.Root() / "ResSystem" / "npctext.dat").string();
    ASSERT_TRUE(Encrypt::EncodeToFile(EncryptBytes(font), path, cipher));
    EXPECT_EQ(ReadBytes(path).size(), font.size() + 1);

    Stream decoded;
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

} // namespace
