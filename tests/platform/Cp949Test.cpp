#include "platform/Cp949.h"

#include <gtest/gtest.h>

namespace {

// "한" is C7 D1 in code page 949 and ED 95 9C in UTF-8; "가" is B0 A1 and EA B0 80.
const std::string kHanCp949 = "\xC7\xD1";
const std::string kHanUtf8 = "\xED\x95\x9C";

TEST(Cp949, LeadBytes) {
    EXPECT_FALSE(platform::IsCp949Lead(std::uint8_t{0x80}));
    EXPECT_TRUE(platform::IsCp949Lead(std::uint8_t{0x81}));
    EXPECT_TRUE(platform::IsCp949Lead(std::uint8_t{0xFE}));
    EXPECT_FALSE(platform::IsCp949Lead(std::uint8_t{0xFF}));
    EXPECT_FALSE(platform::IsCp949Lead('A'));
    EXPECT_EQ(platform::Cp949CharLength(kHanCp949, 0), 2u);
    EXPECT_EQ(platform::Cp949CharLength("\xC7", 0), 1u) << "a lone lead byte at the end";
}

TEST(Cp949, ConvertsBothWays) {
    std::string utf8;
    ASSERT_TRUE(platform::Cp949ToUtf8("a" + kHanCp949 + "\xB0\xA1z", utf8));
    EXPECT_EQ(utf8, "a" + kHanUtf8 + "\xEA\xB0\x80z");
    std::string cp949;
    ASSERT_TRUE(platform::Utf8ToCp949(utf8, cp949));
    EXPECT_EQ(cp949, "a" + kHanCp949 + "\xB0\xA1z");
}

TEST(Cp949, InvalidInputFailsOrIsReplaced) {
    std::string out = "old";
    EXPECT_FALSE(platform::Cp949ToUtf8("ab\xC7", out)) << "a lone lead byte";
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(platform::Utf8ToCp949("\xF0\x9F\x98\x80", out)) << "no such character in CP949";
    EXPECT_EQ(platform::Cp949ToUtf8Lossy("ab\xC7"), "ab?");
    EXPECT_EQ(platform::Cp949ToUtf8Lossy("\xFF" + kHanCp949), "?" + kHanUtf8);
    // One '?' for each character code page 949 lacks, however many bytes it takes.
    EXPECT_EQ(platform::Utf8ToCp949Lossy("a\xF0\x9F\x98\x80" + kHanUtf8 + "\xE2\x82"),
              "a?" + kHanCp949 + "?");
}

TEST(Cp949, UpperCaseAndSearchKeepDoubleByteCharactersWhole) {
    // 0xB0 0x61: a lead byte whose trail byte is 'a'; the trail stays lower case.
    EXPECT_EQ(platform::Cp949ToUpper("ab\xB0"
                                     "ac"),
              "AB\xB0"
              "aC");
    const std::string text = "\xB0"
                             "AB"
                             "AB";
    EXPECT_EQ(platform::Cp949Find(text, "AB"), 3u);
    EXPECT_EQ(platform::Cp949Find(text, "AB", 4), std::string::npos);
    EXPECT_EQ(platform::Cp949Find(text, ""), std::string::npos);
    EXPECT_EQ(platform::Cp949Find("xy", "xyz"), std::string::npos);
}

} // namespace
