/*
 * Splits text into words and single-character tokens using two 256-entry flag tables, one for
 * separators and one for symbols. NextToken asks IsWordChar first and passes whatever is not a
 * word character to SkipSeparator, which either moves past it or leaves it as a token.
 */
#include "data/WdTextCodeV0_3.h"

#include <cstdint>

namespace {

std::uint8_t TextCodeByte(char c) {
    // A plain char may be signed, so byte 0xE9 could index the tables at -23; the cast makes it
    // 233.
    return static_cast<std::uint8_t>(c);
}

} // namespace

void WdTextCodeV0_3::SetSeparators(std::string_view characters) {
    m_abSeparators.fill(false);
    for (char c : characters) {
        m_abSeparators[TextCodeByte(c)] = true;
    }
}

void WdTextCodeV0_3::SetSymbols(std::string_view characters) {
    m_abSymbols.fill(false);
    for (char c : characters) {
        m_abSymbols[TextCodeByte(c)] = true;
    }
}

bool WdTextCodeV0_3::IsWordChar(char c) const {
    return !m_bClasses || (!m_abSeparators[TextCodeByte(c)] && !m_abSymbols[TextCodeByte(c)]);
}

int WdTextCodeV0_3::SkipSeparator(const char* text, std::size_t position, char c,
                                  std::size_t& newPosition) const {
    if (!m_bClasses) {
        return 1;
    }
    // Separators are tested before symbols count, so a character in both sets is skipped.
    if (!m_abSeparators[TextCodeByte(c)]) {
        newPosition = position;
        return 1;
    }
    newPosition = c == '/' ? SkipSlash(text, position) : position + 1;
    return 0;
}

bool WdTextCodeV0_3::NextToken(std::size_t& position, std::string& token) const {
    token.clear();
    const char* text = GetText();
    bool word = false;
    while (At(position) != '\0') {
        const char c = text[position];
        if (IsWordChar(c)) {
            AppendTokenChar(token, c);
            word = true;
            ++position;
            continue;
        }
        // The character that ends a word is not consumed: with '=' as a symbol, "a=b" gives "a",
        // "=" and "b" in three calls.
        if (word) {
            return true;
        }
        std::size_t next = position;
        if (SkipSeparator(text, position, c, next) == 0) {
            position = next;
            continue;
        }
        token.push_back(c);
        ++position;
        return true;
    }
    return !token.empty();
}

bool WdTextCodeV0_3::NextToken(std::string& token) {
    std::size_t position = GetPosition();
    const bool found = NextToken(position, token);
    SetPosition(position);
    return found;
}
