/*
 * Scores two messages with a longest-common-subsequence table. Init has to succeed first, because
 * it sizes the buffers that Compare then reuses on each call. Compare turns both texts into 16-bit
 * characters, fills the table and stores two percentages, which the getters read until the next
 * Compare.
 */
#include "windows/social/chat/ChatSpamMatcher.h"

#include "platform/Cp949.h"

#include <algorithm>

bool ChatSpamMatcher::Init(std::int32_t iCapacity) {
    if (iCapacity <= 0) {
        return false;
    }
    m_iCapacity = iCapacity;
    m_kFirst.assign(static_cast<std::size_t>(iCapacity), 0);
    m_kSecond.assign(static_cast<std::size_t>(iCapacity), 0);
    // One extra row and column hold the empty prefixes; a capacity of 100 needs 101 * 101 = 10201
    // cells.
    m_kLength.assign(static_cast<std::size_t>(iCapacity + 1) * static_cast<std::size_t>(iCapacity + 1), 0);
    return true;
}

std::int32_t ChatSpamMatcher::ToChars(const char* pcText, std::vector<std::uint16_t>& kOut) const {
    std::int32_t iCount = 0;
    // The limit counts bytes, and each character uses at least one, so iCount cannot outgrow kOut.
    for (std::int32_t i = 0; i < m_iCapacity && pcText[i] != '\0';) {
        const auto ucLead = static_cast<std::uint8_t>(pcText[i]);
        // A pair is one character (lead byte low, trail byte high) when both bytes lie
        // within the counted bytes.
        if (platform::IsCp949Lead(ucLead) && i + 1 < m_iCapacity && pcText[i + 1] != '\0') {
            kOut[static_cast<std::size_t>(iCount++)] =
                static_cast<std::uint16_t>(ucLead | static_cast<std::uint8_t>(pcText[i + 1]) << 8);
            i += 2;
        } else {
            kOut[static_cast<std::size_t>(iCount++)] = ucLead;
            ++i;
        }
    }
    return iCount;
}

bool ChatSpamMatcher::Compare(const char* pcFirst, const char* pcSecond) {
    // Clearing first makes a failed comparison read as similarity 0 instead of the previous
    // result.
    m_fFirstPercent = 0.0f;
    m_fSecondPercent = 0.0f;
    m_iCommonLen = 0;
    if (!pcFirst || !pcSecond || m_iCapacity <= 0) {
        return false;
    }
    m_iFirstLen = ToChars(pcFirst, m_kFirst);
    m_iSecondLen = ToChars(pcSecond, m_kSecond);
    if (m_iFirstLen == 0 || m_iSecondLen == 0) {
        return false;
    }
    // Cell(i, j) is the common length of the first i and first j characters. Each cell in use is
    // rewritten before it is read, so leftovers from longer messages do no harm.
    for (std::int32_t i = 0; i <= m_iFirstLen; ++i) {
        for (std::int32_t j = 0; j <= m_iSecondLen; ++j) {
            if (i == 0 || j == 0) {
                Cell(i, j) = 0;
            } else if (m_kFirst[static_cast<std::size_t>(i - 1)] ==
                       m_kSecond[static_cast<std::size_t>(j - 1)]) {
                Cell(i, j) = Cell(i - 1, j - 1) + 1;
            } else {
                Cell(i, j) = std::max(Cell(i - 1, j), Cell(i, j - 1));
            }
        }
    }
    m_iCommonLen = Cell(m_iFirstLen, m_iSecondLen);
    m_fFirstPercent = static_cast<float>(m_iCommonLen) / static_cast<float>(m_iFirstLen) * 100.0f;
    m_fSecondPercent = static_cast<float>(m_iCommonLen) / static_cast<float>(m_iSecondLen) * 100.0f;
    return true;
}

float ChatSpamMatcher::GetSimilarity() const {
    // "abc" against "abcdef" gives 100 and 50, so the result is 50: a short text contained in a
    // long one does not count as a full match.
    return std::min(m_fFirstPercent, m_fSecondPercent);
}
