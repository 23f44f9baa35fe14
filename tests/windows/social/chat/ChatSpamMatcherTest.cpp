// The similarity of two chat messages: the longest common subsequence in characters (a
// double-byte pair is one), as a percentage of each message; the smaller one counts.

#include "windows/social/chat/ChatSpamMatcher.h"

#include <gtest/gtest.h>

namespace {

struct SimilarityCase {
    const char* m_pcFirst;
    const char* m_pcSecond;
    std::int32_t m_iCommon;
    float m_fSimilarity;
};

TEST(ChatSpamMatcherTest, ComparesCharactersWithPairsCountedOnce) {
    const SimilarityCase kCases[] = {
        {"hello", "hello", 5, 100.0f},
        {"hello", "hello there", 5, 500.0f / 11.0f},  // an added word lowers it
        {"abc", "xyz", 0, 0.0f},
        {"\xB0\xA1\xB3\xAA", "\xB0\xA1", 1, 50.0f},    // two pairs against one
        {"\xB0\xA1", "\xB0\xA2", 0, 0.0f},            // same lead byte, other character
        {"a\xB0\xA1", "a\xA1", 1, 50.0f},              // a lone last byte is no match for the pair
    };
    ChatSpamMatcher kMatcher;
    ASSERT_TRUE(kMatcher.Init(128));
    for (const SimilarityCase& kCase : kCases) {
        EXPECT_TRUE(kMatcher.Compare(kCase.m_pcFirst, kCase.m_pcSecond)) << kCase.m_pcFirst;
        EXPECT_EQ(kMatcher.GetCommonLength(), kCase.m_iCommon) << kCase.m_pcFirst;
        EXPECT_FLOAT_EQ(kMatcher.GetSimilarity(), kCase.m_fSimilarity) << kCase.m_pcFirst;
    }
}

TEST(ChatSpamMatcherTest, EmptyNullAndUnpreparedComparisonsGiveZero) {
    ChatSpamMatcher kMatcher;
    EXPECT_FALSE(kMatcher.Compare("a", "a")) << "no tables yet";
    EXPECT_FALSE(kMatcher.Init(0));
    ASSERT_TRUE(kMatcher.Init(128));
    ASSERT_TRUE(kMatcher.Compare("same", "same"));
    for (auto [pcFirst, pcSecond] : {std::pair<const char*, const char*>{"", "a"}, {"a", ""},
                                     {nullptr, "a"}, {"a", nullptr}}) {
        EXPECT_FALSE(kMatcher.Compare(pcFirst, pcSecond));
        EXPECT_EQ(kMatcher.GetSimilarity(), 0.0f);
    }
}

TEST(ChatSpamMatcherTest, OnlyTheFirst128BytesCount) {
    ChatSpamMatcher kMatcher;
    ASSERT_TRUE(kMatcher.Init(128));
    const std::string kLong = std::string(128, 'a') + std::string(300, 'b');
    ASSERT_TRUE(kMatcher.Compare(kLong.c_str(), std::string(128, 'a').c_str()));
    EXPECT_EQ(kMatcher.GetCommonLength(), 128);
    EXPECT_FLOAT_EQ(kMatcher.GetSimilarity(), 100.0f);
    // A pair cut by the limit is not read past it.
    const std::string kCut = std::string(127, 'a') + "\xB0\xA1";
    ASSERT_TRUE(kMatcher.Compare(kCut.c_str(), kCut.c_str()));
    EXPECT_EQ(kMatcher.GetCommonLength(), 128);
}

} // namespace
