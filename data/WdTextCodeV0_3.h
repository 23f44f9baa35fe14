#pragma once
// The tokenizer of map-object files. With character classes on, separator characters
// end words and are skipped ("//" and "/* */" comments with a slash separator), symbol
// characters are tokens by themselves and every other character belongs to a word; with
// classes off every character is a word character. The zero character ends the text.

#include "data/WdTextCode.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

class WdTextCodeV0_3 : public WdTextCode {
public:
    void SetClassesEnabled(bool enabled) { m_bClasses = enabled; }
    void SetSeparators(std::string_view characters);
    void SetSymbols(std::string_view characters);

    // True while classes are off; otherwise true for a character in neither set.
    bool IsWordChar(char c) const;
    // For the character at `position` of `text`: 0 when it is a separator, which is
    // skipped (a "//" comment to just after the next line feed, a "/*" comment to just
    // after the next "*/" or the end, any other separator alone) with `newPosition` set;
    // 1 when it is a token by itself (always while classes are off), position unchanged.
    int SkipSeparator(const char* text, std::size_t position, char c,
                      std::size_t& newPosition) const;

    // The next token from `position` (advanced past it); false (and an empty token) at
    // the end of the text. A word that ends the text is delivered.
    bool NextToken(std::size_t& position, std::string& token) const;
    // The same from the read position, which moves past the token.
    bool NextToken(std::string& token);

private:
    bool m_bClasses = false;
    std::array<bool, 256> m_abSeparators{};
    std::array<bool, 256> m_abSymbols{};
};
