/*
 * Splits one line of text into tokens under a configurable syntax and turns tokens into numbers.
 * All reading moves a single position forward through the line, so the order of calls decides what
 * each one sees. ReadToken skips separators and comments through AtEnd, then stops in front of the
 * character that ends the token, leaving it for the caller. The two number functions differ:
 * ParseORNumber demands that the whole text be a number, while ReadDecimalPrefix takes what digits
 * it finds.
 */
#include "data/ORTextReader.h"

namespace {

bool IsWhite(char c) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative and count as
    // white space.
    return static_cast<unsigned char>(c) <= 32;
}

int DigitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    }
    return value >= 0 && value < base ? value : -1;
}

} // namespace

bool ORSyntax::IsDelimiter(char c) const {
    for (int i = 0; i < m_iDelimiterCount; ++i) {
        if (m_acDelimiters[i] == c) {
            return true;
        }
    }
    return false;
}

bool ORSyntax::IsIgnored(char c) const {
    for (int i = 0; i < m_iIgnoreCount; ++i) {
        if (m_acIgnore[i] == c) {
            return true;
        }
    }
    return false;
}

char ORSyntax::Exchange(char c) const {
    for (int i = 0; i < m_iExchangeCount; ++i) {
        if (m_aacExchange[i][0] == c) {
            return m_aacExchange[i][1];
        }
    }
    return c;
}

void ORTextReader::SkipSpace() {
    while (m_uiPos < m_kLine.size()) {
        const char c = m_kLine[m_uiPos];
        // ReadToken does not test for the comment character inside a token, so it starts a comment
        // only between tokens.
        if (c == m_kSyntax.m_cComment) {
            m_uiPos = m_kLine.size();
            return;
        }
        if (!IsWhite(c) && !m_kSyntax.IsDelimiter(c) && !m_kSyntax.IsIgnored(c)) {
            return;
        }
        // A run of delimiters is skipped as a whole, so it yields no empty tokens.
        ++m_uiPos;
    }
}

bool ORTextReader::AtEnd() {
    SkipSpace();
    return m_uiPos >= m_kLine.size();
}

ORTextReader::Token ORTextReader::ReadToken(std::string& token) {
    token.clear();
    if (AtEnd()) {
        return Token::None;
    }
    // The first character is taken as it stands, even a brace, so the reader moves on with each
    // token.
    token.push_back(m_kLine[m_uiPos++]);
    while (m_uiPos < m_kLine.size()) {
        char c = m_kLine[m_uiPos];
        if (IsWhite(c) || m_kSyntax.IsDelimiter(c) || m_kSyntax.IsBrace(c)) {
            break;
        }
        ++m_uiPos;
        if (m_kSyntax.IsIgnored(c)) {
            continue;
        }
        if (c == '\\') {
            // \dNNN decimal, \oNNN octal, \xNN hex.
            const char kind = Peek();
            const int base = kind == 'd' ? 10 : kind == 'o' ? 8 : kind == 'x' ? 16 : 0;
            const int digits = kind == 'x' ? 2 : 3;
            if (base == 0) {
                return Token::Invalid;
            }
            // Each escape needs its full digit count: \d065, \o101 and \x41 all give 65, while
            // \d300 is over a byte and invalid. The result is not tested as a delimiter, so \x20
            // puts a space inside a token.
            Advance();
            int code = 0;
            for (int i = 0; i < digits; ++i) {
                const int digit = DigitValue(Peek(), base);
                if (digit < 0) {
                    return Token::Invalid;
                }
                code = code * base + digit;
                Advance();
            }
            if (code >= 256) {
                return Token::Invalid;
            }
            c = static_cast<char>(code);
        }
        if (token.size() >= kMaxToken) {
            return Token::Invalid;
        }
        token.push_back(m_kSyntax.Exchange(c));
    }
    return Token::Read;
}

bool ORTextReader::ReadChar(char& c) {
    while (m_uiPos < m_kLine.size() && IsWhite(m_kLine[m_uiPos])) {
        ++m_uiPos;
    }
    if (m_uiPos >= m_kLine.size()) {
        return false;
    }
    c = m_kLine[m_uiPos++];
    return true;
}

bool ParseORNumber(std::string_view text, long long& value) {
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    int base = 10;
    // The length tests keep a lone 0 decimal. 0x1F gives 31, 010 gives 8, and 08 fails because 8
    // is no octal digit.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.size() > 1 && text[0] == '0') {
        base = 8;
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return false;
    }
    unsigned long long result = 0;
    for (char c : text) {
        const int digit = DigitValue(c, base);
        if (digit < 0) {
            return false;
        }
        result = result * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        // Testing after each digit keeps the next multiplication well inside 64 bits. On failure
        // the caller's value is untouched.
        if (result > 0xFFFFFFFFull) {
            return false;
        }
    }
    value = negative ? -static_cast<long long>(result) : static_cast<long long>(result);
    return true;
}

long long ReadDecimalPrefix(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    long long value = 0;
    // The bound stops long digit runs before they overflow: the value can reach at most
    // 42949672959. Text without leading digits gives 0.
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && value < 0x100000000LL) {
        value = value * 10 + (text[pos++] - '0');
    }
    return negative ? -value : value;
}
