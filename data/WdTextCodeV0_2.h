#pragma once
// The tokenizer of node files (terrain descriptions) and height grids. Word characters
// are A-Z, a-z, 0-9, '-', '.', '\' and '_'; a run of them is one token. Any other
// character ends a started word; with no word started it is a token by itself when it is
// in the delimiter set, otherwise it is skipped ("//" line comments and "/* */" block
// comments with it). The zero character ends the text.

#include "data/WdTextCode.h"

#include <array>
#include <string>
#include <string_view>

class WdTextCodeV0_2 : public WdTextCode {
public:
    static bool IsWordChar(char c);

    // Replaces the delimiter set.
    void SetDelimiters(std::string_view characters);
    bool IsDelimiter(char c) const { return m_abDelimiters[static_cast<unsigned char>(c)]; }

    // The next token from the read position, which moves past it; false (and an empty
    // token) at the end of the text. A word that ends the text is delivered.
    bool NextToken(std::string& token);
    // Reads the next token, puts the read position back and compares `text` with it
    // without regard to ASCII case: 0 when equal, negative when `text` sorts first.
    int PeekIs(std::string_view text);

private:
    std::array<bool, 256> m_abDelimiters{};
};
