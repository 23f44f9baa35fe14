#pragma once
// Code page 949 (Korean) text: the game's texts are CP949 bytes, a double-byte set whose
// lead bytes are 0x81-0xFE, each followed by one trail byte. These helpers walk such text
// by characters and convert it at the edges (logs, message boxes, fonts, text input).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// True for a byte that starts a double-byte character, in any locale.
constexpr bool IsCp949Lead(std::uint8_t byte) {
    return byte >= 0x81 && byte <= 0xFE;
}
constexpr bool IsCp949Lead(char byte) {
    return IsCp949Lead(static_cast<std::uint8_t>(byte));
}

// Bytes of the character that starts at `text[pos]`: 2 for a lead byte followed by a
// trail byte, otherwise 1 (a lone lead byte at the end counts as one byte).
std::size_t Cp949CharLength(std::string_view text, std::size_t pos);

// Upper-cases the ASCII letters of the text, leaving both bytes of every double-byte
// character alone (a trail byte may look like an ASCII letter).
void Cp949ToUpper(char* text, std::size_t length);
std::string Cp949ToUpper(std::string_view text);

// The first occurrence of `pattern` in `text` that starts on a character boundary, at or
// after `from` (which must itself be a boundary); npos when none. An empty pattern is
// never found.
std::size_t Cp949Find(std::string_view text, std::string_view pattern, std::size_t from = 0);

// Conversions through iconv. False (and the output cleared) when the input holds a byte
// sequence that is not valid in its encoding.
bool Cp949ToUtf8(std::string_view cp949, std::string& utf8);
bool Utf8ToCp949(std::string_view utf8, std::string& cp949);

// For logs and message boxes: never fails; each invalid byte becomes '?'.
std::string Cp949ToUtf8Lossy(std::string_view cp949);
// For text from the system (the clipboard): never fails; each character code page 949
// lacks, and each invalid byte, becomes '?'.
std::string Utf8ToCp949Lossy(std::string_view utf8);

} // namespace platform
