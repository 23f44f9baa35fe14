/*
 * Splits the loaded text into words and single delimiter characters, with the base class holding
 * the text and the read position.
 */
#include "data/WdTextCodeV0_2.h"

#include "engine/core/NiStringHelpers.h"

bool WdTextCodeV0_2::IsWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '\\' || c == '_';
}

void WdTextCodeV0_2::SetDelimiters(std::string_view characters) {
    m_abDelimiters.fill(false);
    for (const char c : characters) {
        m_abDelimiters[static_cast<unsigned char>(c)] = true;
    }
}

bool WdTextCodeV0_2::NextToken(std::string& token) {
    token.clear();
    std::size_t position = GetPosition();
    bool word = false;
    for (;;) {
        const char c = At(position);
        if (c == '\0') {
            break;
        }
        if (IsWordChar(c)) {
            AppendTokenChar(token, c);
            word = true;
            ++position;
            continue;
        }
        // The character that ended the word is not consumed: with '{' as a delimiter, "ab{" gives
        // "ab", then "{".
        if (word) {
            break;
        }
        // Tested before the slash, so a '/' in the delimiter set is a token and opens no comment.
        if (IsDelimiter(c)) {
            token.push_back(c);
            ++position;
            break;
        }
        position = c == '/' ? SkipSlash(GetText(), position) : position + 1;
    }
    SetPosition(position);
    return !token.empty();
}

int WdTextCodeV0_2::PeekIs(std::string_view text) {
    const std::size_t position = GetPosition();
    std::string token;
    NextToken(token);
    // Undoes the move NextToken made; at the end of the text the token compared is empty.
    SetPosition(position);
    return StringCompareNoCase(text, token);
}
