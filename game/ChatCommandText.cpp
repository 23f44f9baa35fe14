/*
 * Walks code page 949 chat text byte by byte to cut it into words, test names and read a debug
 * prison order. Positions are byte offsets handed from step to step: a word is measured at an
 * offset, the offset moves past it, then past the blanks that follow. Returned views point into
 * the caller's text, which must outlive them, while the prison order copies its fields.
 */
#include "game/ChatCommandText.h"

#include "data/TextData.h"
#include "data/TextFilterTable.h"
#include "platform/Cp949.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The Hangul syllables of KS X 1001: lead 0xB0-0xC8, trail 0xA1-0xFE, 2350 of them.
constexpr std::int32_t kHangulFirst = 16705;
constexpr std::int32_t kHangulCount = 2350;
constexpr std::int32_t kLeadWeight = 94;
// Symbols are looked for within the first 90 bytes.
constexpr std::size_t kSymbolScanBytes = 90;

bool IsNameSymbol(unsigned char c) {
    return (c >= 0x20 && c <= 0x2F) || (c >= 0x3A && c <= 0x3C) || (c >= 0x3E && c <= 0x40) ||
           (c >= 0x5B && c <= 0x5D) || c == 0x60 || c == 0x7C || c == 0x7E;
}

bool IsWordByte(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// The field that starts at `uiAt` and ends at a blank; false when the line ends first.
bool TakeField(std::string_view kText, std::size_t& uiAt, std::string_view& kField) {
    kField = ChatWordAt(kText, uiAt);
    uiAt += kField.size();
    return uiAt < kText.size() && kText[uiAt] == ' ';
}

} // namespace

std::size_t ChatTextBytes(std::string_view kText, std::size_t uiLimit) {
    std::size_t uiLength = 0;
    while (uiLength < kText.size()) {
        const std::size_t uiChar = platform::IsCp949Lead(kText[uiLength]) ? 2 : 1;
        // A pair is taken whole or not at all: three double-byte characters with a limit of 5 give
        // 4.
        if (uiLength + uiChar > uiLimit || uiLength + uiChar > kText.size()) {
            break;
        }
        uiLength += uiChar;
    }
    return uiLength;
}

std::string_view TrimTrailingBlanks(std::string_view kText) {
    while (!kText.empty() && kText.back() == ' ') {
        kText.remove_suffix(1);
    }
    return kText;
}

std::size_t SkipChatBlanks(std::string_view kText, std::size_t uiAt) {
    while (uiAt < kText.size() && kText[uiAt] == ' ') {
        ++uiAt;
    }
    return uiAt;
}

std::string_view ChatWordAt(std::string_view kText, std::size_t uiAt) {
    // An offset past the end is held to the end, because substr would throw on it; the word is
    // then empty.
    std::size_t uiEnd = std::min(uiAt, kText.size());
    while (uiEnd < kText.size() && kText[uiEnd] != ' ') {
        const bool bPair = platform::IsCp949Lead(kText[uiEnd]) && uiEnd + 1 < kText.size() &&
                           kText[uiEnd + 1] != '\0';
        uiEnd += bPair ? 2 : 1;
    }
    uiAt = std::min(uiAt, kText.size());
    return kText.substr(uiAt, uiEnd - uiAt);
}

std::size_t SkipChatWord(std::string_view kText, std::size_t uiAt) {
    uiAt = std::min(uiAt, kText.size());
    return SkipChatBlanks(kText, uiAt + ChatWordAt(kText, uiAt).size());
}

bool StartsWithWord(std::string_view kText, std::uint32_t uiWordId) {
    const char* pcWord = TextData::GetText(uiWordId);
    // An empty word would be a prefix of every text, so it is turned away first. No blank is
    // required after the match.
    return pcWord && *pcWord && kText.starts_with(pcWord);
}

bool IsNonHangulDbcsChar(unsigned char ucLead, unsigned char ucTrail) {
    if (!platform::IsCp949Lead(static_cast<char>(ucLead))) {
        return false;
    }
    // Each lead byte spans 94 trail bytes: 0xB0A1 gives 176 x 94 + 161 - 16705 = 0, and 0xC8FE
    // gives 200 x 94 + 254 - 16705 = 2349, the last syllable.
    const std::int32_t iIndex = ucLead * kLeadWeight + ucTrail - kHangulFirst;
    return iIndex < 0 || iIndex >= kHangulCount;
}

bool HasNonHangulDbcsChar(std::string_view kText) {
    for (std::size_t i = 0; i < kText.size(); ++i) {
        const auto c = static_cast<unsigned char>(kText[i]);
        if (platform::IsCp949Lead(c) && i + 1 < kText.size()) {
            if (IsNonHangulDbcsChar(c, static_cast<unsigned char>(kText[i + 1]))) {
                return true;
            }
            ++i;
        }
    }
    return false;
}

bool HasForbiddenNameSymbol(std::string_view kText) {
    for (std::size_t i = 0; i < kText.size() && i < kSymbolScanBytes; ++i) {
        const auto c = static_cast<unsigned char>(kText[i]);
        if (platform::IsCp949Lead(c)) {
            ++i;
        } else if (IsNameSymbol(c)) {
            return true;
        }
    }
    return false;
}

bool HasNonWordChar(std::string_view kText) {
    return std::any_of(kText.begin(), kText.end(), [](char c) { return !IsWordByte(static_cast<unsigned char>(c)); });
}

bool IsBlockableName(std::string_view kName) {
    // IsBadName is given a terminated copy, since a view does not promise a terminator.
    return !HasNonHangulDbcsChar(kName) && !HasForbiddenNameSymbol(kName) &&
           !IsBadName(std::string(kName).c_str()) && !HasNonWordChar(kName);
}

// The error tells where the line ended: "Bob 30" gives kPrisonNoReasonText and "Bob 30 spam" gives
// kPrisonNoRemarkText. Fields read before an error stay in kOrder, so rely on it only after 0.
std::uint32_t ParsePrisonOrder(std::string_view kText, bool bNeedMinutes, PrisonOrder& kOrder) {
    std::size_t uiAt = SkipChatBlanks(kText, 0);
    std::string_view kField;
    if (!TakeField(kText, uiAt, kField)) {
        return kPrisonNoMinutesText;
    }
    kOrder.m_kName = kField;
    uiAt = SkipChatBlanks(kText, uiAt);
    if (!TakeField(kText, uiAt, kField)) {
        return kPrisonNoReasonText;
    }
    kOrder.m_iMinutes = std::atoi(std::string(kField).c_str());
    // atoi gives 0 for text that is no number, so such a field is refused here too.
    if (bNeedMinutes && kOrder.m_iMinutes == 0) {
        return kPrisonZeroMinutesText;
    }
    uiAt = SkipChatBlanks(kText, uiAt);
    const bool bBlank = TakeField(kText, uiAt, kField);
    if (!bBlank) {
        return kPrisonNoRemarkText;
    }
    if (kField.empty()) {
        return kPrisonEmptyReasonText;
    }
    kOrder.m_kReason = kField;
    uiAt = SkipChatBlanks(kText, uiAt);
    if (uiAt >= kText.size()) {
        return kPrisonEmptyRemarkText;
    }
    // The remark is the rest of the line, so it may hold blanks, unlike the other fields.
    kOrder.m_kRemark = kText.substr(uiAt);
    return 0;
}
