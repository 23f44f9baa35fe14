#pragma once
// Reading one line of a text table: the syntax settings (comment character, braces,
// delimiter, ignore and exchange sets) and the token, character and number readers.

#include <cstddef>
#include <string>
#include <string_view>

struct ORSyntax {
    static constexpr int kSetSize = 32;

    char m_acDelimiters[kSetSize] = {};
    int m_iDelimiterCount = 0;
    char m_aacExchange[kSetSize][2] = {};
    int m_iExchangeCount = 0;
    char m_cComment = ';';
    char m_acBrace[2] = {'[', ']'};
    char m_acIgnore[kSetSize] = {};
    int m_iIgnoreCount = 0;

    bool IsDelimiter(char c) const;
    bool IsIgnored(char c) const;
    bool IsBrace(char c) const { return c == m_acBrace[0] || c == m_acBrace[1]; }
    // The first exchange pair from `c` gives its replacement; otherwise `c`.
    char Exchange(char c) const;
};

class ORTextReader {
public:
    static constexpr std::size_t kMaxToken = 2047;

    enum class Token { Read, None, Invalid };

    ORTextReader(const ORSyntax& syntax, std::string_view line)
        : m_kSyntax(syntax), m_kLine(line) {}

    // Skips whitespace (codes 32 and below), delimiters and ignored characters; the
    // comment character ends the line's content.
    void SkipSpace();
    // True when nothing but whitespace and comment is left.
    bool AtEnd();
    // The next token: its first character as it is, then characters (escapes decoded,
    // then exchanged, ignored ones dropped) up to whitespace, a delimiter or a brace.
    // Invalid for a bad escape ("Invalid character").
    Token ReadToken(std::string& token);
    // The next character after whitespace, taken as it is; false at the end of the line.
    bool ReadChar(char& c);
    const ORSyntax& GetSyntax() const { return m_kSyntax; }
    std::size_t Position() const { return m_uiPos; }
    // The character at the cursor (no skipping); '\0' at the end.
    char Peek() const { return m_uiPos < m_kLine.size() ? m_kLine[m_uiPos] : '\0'; }
    void Advance() {
        if (m_uiPos < m_kLine.size()) {
            ++m_uiPos;
        }
    }

private:
    const ORSyntax& m_kSyntax;
    std::string_view m_kLine;
    std::size_t m_uiPos = 0;
};

// A number: an optional "-" (applied to the rest), then "0x" and hex digits, "0" and
// octal digits, or decimal digits. The whole text must be the number.
bool ParseORNumber(std::string_view text, long long& value);
// The text read as a decimal number the way a comparison reads it: optional sign, then
// digits up to the first other character (0 when there are none).
long long ReadDecimalPrefix(std::string_view text);
