#pragma once
// How alike two chat messages are: the longest common subsequence of their characters (a
// double-byte pair is one character), as a percentage of each message's length. The
// tabbed chat window takes the smaller percentage as the similarity its spam test
// compares with the player's threshold. At most the first `capacity` bytes of each
// message count; the tables are made once.

#include <cstdint>
#include <vector>

class ChatSpamMatcher {
public:
    // The tables for messages of up to `iCapacity` bytes; false (nothing kept) for a
    // capacity of 0 or less.
    bool Init(std::int32_t iCapacity);
    // False, with the percentages 0, when either text is null or has no characters (or
    // without tables).
    bool Compare(const char* pcFirst, const char* pcSecond);
    float GetSimilarity() const;

    float GetFirstPercent() const { return m_fFirstPercent; }
    float GetSecondPercent() const { return m_fSecondPercent; }
    std::int32_t GetCommonLength() const { return m_iCommonLen; }

private:
    // The text's characters into `out`; their count.
    std::int32_t ToChars(const char* pcText, std::vector<std::uint16_t>& kOut) const;
    std::int32_t& Cell(std::int32_t i, std::int32_t j) {
        return m_kLength[static_cast<std::size_t>(i) * static_cast<std::size_t>(m_iCapacity + 1) +
                         static_cast<std::size_t>(j)];
    }

    float m_fFirstPercent = 0.0f;
    float m_fSecondPercent = 0.0f;
    std::int32_t m_iCommonLen = 0;
    std::int32_t m_iCapacity = 0;
    std::vector<std::uint16_t> m_kFirst;
    std::vector<std::uint16_t> m_kSecond;
    std::int32_t m_iFirstLen = 0;
    std::int32_t m_iSecondLen = 0;
    std::vector<std::int32_t> m_kLength;
};
