// The bodies of the account login: every request the client sends, byte for byte, and
// the readers of the server's answers, which refuse what is too short.

#include "data/CMD5Checksum.h"
#include "login/AccountLoginMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using AccountLoginBytes = std::vector<std::uint8_t>;

// Messages come back as arrays of differing sizes; copied into a vector, each can be compared with
// an expected body by one EXPECT_EQ, which checks the length too.
template <std::size_t N> AccountLoginBytes AccountLoginVec(const std::array<std::uint8_t, N>& a) {
    return AccountLoginBytes(a.begin(), a.end());
}

// `size` zero bytes with the text written at `offset`.
AccountLoginBytes AccountLoginField(AccountLoginBytes bytes, std::size_t offset,
                                    const std::string& text) {
    // std::copy does not grow the vector, so `offset` plus the text length must stay within the
    // size of `bytes`. No terminator is written; the zeros already there serve as one.
    std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    return bytes;
}

TEST(AccountLoginMessagesTest, BuildStampAndVersionHaveTheirFixedShapes) {
    const AccountLoginBytes stamp = AccountLoginVec(AccountLogin::MakeBuildStamp("20261214093015"));
    EXPECT_EQ(stamp, AccountLoginField(AccountLoginBytes(64, 0), 0, "20261214093015"));
    // A stamp of 64 characters or more still ends in a zero.
    const AccountLoginBytes longStamp =
        AccountLoginVec(AccountLogin::MakeBuildStamp(std::string(80, '7')));
    // Of the 80 sevens 63 are kept, so byte 63 stays zero.
    EXPECT_EQ(longStamp, AccountLoginField(AccountLoginBytes(64, 0), 0, std::string(63, '7')));

    const std::string version = "0123456789abcdef0123456789ab";
    AccountLoginBytes expected(30, 0);
    // The 28 characters and their zero make 29, the value of the leading byte; with that byte
    // itself the body is 30 bytes long.
    expected[0] = 29;
    expected = AccountLoginField(expected, 1, version);
    EXPECT_EQ(AccountLoginVec(AccountLogin::MakeVersion(version)), expected);
    // Longer texts are cut so the 29th byte stays the terminator.
    EXPECT_EQ(AccountLoginVec(AccountLogin::MakeVersion(version + "ffff")), expected);
}

TEST(AccountLoginMessagesTest, LoginFieldsSitAtTheirOffsetsAndAreCut) {
    struct Case {
        const char* m_pcWhat;
        std::string m_kName;
        std::string m_kDigest;
        std::string m_kChannel;
        std::string m_kNameField;
        std::string m_kDigestField;
        std::string m_kChannelField;
    };
    // The 6 is the length of "secret" without its terminator. The digest is text, 32 hex
    // characters, and leaves the last 4 bytes of its 36-byte field zero.
    const std::string digest = ComputeMD5Hex("secret", 6);
    const Case kCases[] = {
        {"plain", "tester", digest, "Original", "tester", digest, "Original"},
        {"empty password digest", "a", ComputeMD5Hex("", 0), "Original", "a",
         "d41d8cd98f00b204e9800998ecf8427e", "Original"},
        {"long name", std::string(300, 'n'), digest, "Original", std::string(260, 'n'), digest,
         "Original"},
        {"long channel", "tester", digest, std::string(25, 'c'), "tester", digest,
         std::string(20, 'c')},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.m_pcWhat);
        // The name takes bytes 0 to 259, the digest 260 to 295 and the channel 296 to 315. Unlike
        // the build stamp, a cut text fills its field to the last byte: 300 characters of name
        // become 260 with no zero after them, and 25 of channel become 20.
        AccountLoginBytes expected(316, 0);
        expected = AccountLoginField(expected, 0, c.m_kNameField);
        expected = AccountLoginField(expected, 260, c.m_kDigestField);
        expected = AccountLoginField(expected, 296, c.m_kChannelField);
        EXPECT_EQ(AccountLoginVec(AccountLogin::MakeLogin(c.m_kName, c.m_kDigest, c.m_kChannel)),
                  expected);
    }
}

TEST(AccountLoginMessagesTest, LauncherTokenSplitsAtSemicolonAndComma) {
    struct Case {
        std::string m_kToken;
        std::string m_kName;
        std::string m_kDigest;
    };
    // The name runs up to the first semicolon and the digest from there to the comma, or to the
    // end if there is none; what follows the comma is dropped. Without a semicolon the whole token
    // is the name and the digest stays empty. A digest of 50 characters comes out as 36, the width
    // of its field.
    const Case kCases[] = {
        {"player;0123abcd,rest;more", "player", "0123abcd"},
        {"player;0123abcd", "player", "0123abcd"},
        {"player", "player", ""},
        {";,", "", ""},
        {"p;" + std::string(50, 'd') + ",x", "p", std::string(36, 'd')},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.m_kToken);
        // The expected body comes from MakeLogin, so this test covers the splitting alone and
        // relies on the offsets checked in the test above.
        const AccountLoginBytes expected =
            AccountLoginVec(AccountLogin::MakeLogin(c.m_kName, c.m_kDigest, "Original"));
        EXPECT_EQ(AccountLoginVec(AccountLogin::MakeLauncherLogin(c.m_kToken, "Original")),
                  expected);
    }
}

TEST(AccountLoginMessagesTest, ReadersRefuseShortPayloads) {
    EXPECT_FALSE(AccountLogin::ReadCode({}).has_value());
    const std::uint8_t one[] = {7};
    EXPECT_FALSE(AccountLogin::ReadCode(one).has_value());
    // The low byte comes first: 0x83 and 0x06 give 0x0683, which is 1667. The third byte is
    // ignored, so a longer payload is accepted.
    const std::uint8_t code[] = {0x83, 0x06, 0xFF};
    EXPECT_EQ(AccountLogin::ReadCode(code), std::optional<std::uint16_t>(1667));

    // One result byte, 16 of address, 2 of port and 64 of key make 83.
    AccountLoginBytes address(83, 0);
    address[0] = 6;
    const std::string host = "127.0.0.1";
    std::copy(host.begin(), host.end(), address.begin() + 1);
    address[17] = 0x33;
    address[18] = 0x23;
    // Rising values from 1 to 64 make a key read from a shifted offset show up at its first or
    // last byte.
    for (std::size_t i = 0; i < 64; ++i) {
        address[19 + i] = static_cast<std::uint8_t>(i + 1);
    }
    const auto kRead = AccountLogin::ReadWorldAddress(address);
    // Reading through an empty optional is undefined, so the test has to stop here if the payload
    // was refused.
    ASSERT_TRUE(kRead.has_value());
    EXPECT_EQ(kRead->m_ucResult, 6);
    EXPECT_EQ(kRead->m_kAddress, host);
    EXPECT_EQ(kRead->m_usPort, 0x2333);
    EXPECT_EQ(kRead->m_aucKey[0], 1);
    EXPECT_EQ(kRead->m_aucKey[63], 64);
    // An address field of 16 characters has no terminator; the text stops at 16.
    std::fill(address.begin() + 1, address.begin() + 17, '9');
    // The port bytes right behind the field are 0x33 and 0x23, the characters '3' and '#', so a
    // read past the 16 would add them to the text.
    EXPECT_EQ(AccountLogin::ReadWorldAddress(address)->m_kAddress, std::string(16, '9'));
    // At 82 bytes the payload is one short, and the whole of it is refused instead of being read
    // in part.
    address.pop_back();
    EXPECT_FALSE(AccountLogin::ReadWorldAddress(address).has_value());
}

TEST(AccountLoginMessagesTest, ConnectWorldInfoKeepsTheNameOnOneLine) {
    const char plain[16] = {'L', 'o', 'd', 'e', 's', 't', 'a', 'r'};
    EXPECT_EQ(AccountLogin::FormatConnectWorldInfo(plain), "WorldName [ Lodestar ]");
    // All 16 characters are used and no zero follows, so the length of the array has to bound the
    // read.
    const char full[16] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h',
                           'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p'};
    EXPECT_EQ(AccountLogin::FormatConnectWorldInfo(full), "WorldName [ abcdefghijklmnop ]");
    // The line feed, the carriage return and 0x7F each turn into one '?', while the zeros after
    // them end the name. A line break let through would split the text over two lines.
    const char hostile[16] = {'x', '\n', 'y', '\r', 0x7F};
    EXPECT_EQ(AccountLogin::FormatConnectWorldInfo(hostile), "WorldName [ x?y?? ]");
}

} // namespace
