#pragma once
// The text steps of the typed chat and debug commands: code page 949 text, where a lead
// byte and its trail byte make one character that a blank search must step over whole.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The bytes of the longest leading part of whole characters within `limit` bytes; a lead
// byte that would end the text is left out.
std::size_t ChatTextBytes(std::string_view kText, std::size_t uiLimit);
// The text without its trailing blanks.
std::string_view TrimTrailingBlanks(std::string_view kText);
// From `uiAt`: past the blanks.
std::size_t SkipChatBlanks(std::string_view kText, std::size_t uiAt);
// From `uiAt`: past the rest of the word (up to the next blank, a lead byte taking its
// trail byte along), then past the blanks.
std::size_t SkipChatWord(std::string_view kText, std::size_t uiAt);
// From `uiAt`: the bytes up to the next blank (a lead byte taking its trail byte along).
std::string_view ChatWordAt(std::string_view kText, std::size_t uiAt);

// Whether the text begins with the localized command word of TextData `uiWordId`; a
// missing word never matches.
bool StartsWithWord(std::string_view kText, std::uint32_t uiWordId);

// The name checks of the chat commands. A double-byte character (a lead byte and its
// trail) is a Hangul syllable when lead x 94 + trail - 0x4141 lies in 0..2349.
bool IsNonHangulDbcsChar(unsigned char ucLead, unsigned char ucTrail);
// True at the first double-byte character that is no Hangul syllable.
bool HasNonHangulDbcsChar(std::string_view kText);
// Within the first 90 bytes, double-byte characters skipped: true at the blank or a symbol
// byte (0x21-0x2F, 0x3A-0x3C, 0x3E-0x40, 0x5B-0x5D, 0x60, 0x7C, 0x7E; so '=', '^', '_' and
// the braces are allowed).
bool HasForbiddenNameSymbol(std::string_view kText);
// False for an empty text; otherwise true when a byte is not an ASCII letter, digit or '_'.
bool HasNonWordChar(std::string_view kText);

// Whether a name may go on the chat block list: its double-byte characters must be Hangul
// syllables, it must hold none of the symbol bytes, must not be a bad name, and every byte
// must be an ASCII letter, digit or '_' (so in effect only such names pass).
bool IsBlockableName(std::string_view kName);

// The prison order of the debug commands: "<name> <minutes> <reason> <remark...>".
struct PrisonOrder {
    std::string m_kName;
    std::int32_t m_iMinutes = 0;
    std::string m_kReason;
    std::string m_kRemark;
};
// 0 when the order was read, else the TextData id of its error (a field the line ends
// in, no minutes when `bNeedMinutes`, an empty reason or remark).
std::uint32_t ParsePrisonOrder(std::string_view kText, bool bNeedMinutes, PrisonOrder& kOrder);

// The prison order's errors (TextData).
inline constexpr std::uint32_t kPrisonNoMinutesText = 0xE61D1911;
inline constexpr std::uint32_t kPrisonNoReasonText = 0xE61E1911;
inline constexpr std::uint32_t kPrisonZeroMinutesText = 0xE61F1911;
inline constexpr std::uint32_t kPrisonNoRemarkText = 0xE6201911;
inline constexpr std::uint32_t kPrisonEmptyReasonText = 0xE6211911;
inline constexpr std::uint32_t kPrisonEmptyRemarkText = 0xE6221911;
