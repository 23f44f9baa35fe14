/*
 * Splits the text of a shader source into tokens, one for each call of Next. Blanks and comments
 * are skipped, quoted texts are taken whole, and for anything else several matchers measure from
 * the same position and the longest match wins. The matchers only look; Next moves the position
 * on, as does SkipComment for comments. Characters that fit no rule go to the output callback and
 * are passed over. At the end of the text, or after a comment that is never closed, Next keeps
 * returning the end token.
 */
#include "engine/shaders/NSFLexer.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace {

// Plain ASCII ranges keep the result independent of the locale.
bool IsNSFWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsNSFDigit(char c) {
    return c >= '0' && c <= '9';
}

int NSFHexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return 0; // the underscore a literal may hold counts as 0
}

// Expects digits only. The value wraps at 32 bits, so 4294967296 gives 0.
std::uint32_t NSFDecimalValue(const char* text, std::size_t length) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < length; ++i) {
        value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
    }
    return value;
}

} // namespace

NSFLexer::NSFLexer(const char* text, std::size_t size, Output output)
    : m_pcText(text ? text : ""), m_uiEnd(text ? size : 0), m_pfnOutput(output) {
    // A byte of 0xFF ends the text early, and what follows it is never read. A null text becomes
    // an empty one of size 0, so the search stays within bounds.
    const void* stop = std::memchr(m_pcText, 0xFF, m_uiEnd);
    if (stop) {
        m_uiEnd = static_cast<std::size_t>(static_cast<const char*>(stop) - m_pcText);
    }
}

std::uint32_t NSFLexer::HexValue(const char* digits, std::size_t length) {
    // From the last character back to the x, each digit times 16 to its position.
    std::uint32_t value = 0;
    // "1F" gives 15 * 1 + 1 * 16 = 31, and "1_2" gives 2 + 0 * 16 + 1 * 256 = 258. After eight
    // digits the weight wraps to 0, so only the last eight count.
    std::uint32_t weight = 1;
    for (std::size_t i = length; i > 0; --i) {
        value += static_cast<std::uint32_t>(NSFHexDigit(digits[i - 1])) * weight;
        weight *= 16u;
    }
    return value;
}

std::uint32_t NSFLexer::VersionValue(const char* text, std::size_t length) {
    // "v<major>.<minor>": the vertex-shader version word.
    const char* dot = static_cast<const char*>(std::memchr(text, '.', length));
    if (!dot || length < 2) {
        return 0xFFFE0000u;
    }
    // The text from index 1 to the dot is the major number and the rest the minor: "v1.1" gives
    // 0xFFFE0000 | 0x100 | 1 = 0xFFFE0101.
    const std::uint32_t major = NSFDecimalValue(text + 1, static_cast<std::size_t>(dot - text - 1));
    const std::uint32_t minor =
        NSFDecimalValue(dot + 1, static_cast<std::size_t>(text + length - dot - 1));
    return 0xFFFE0000u | (major << 8) | minor;
}

void NSFLexer::Echo(char c) {
    if (m_pfnOutput) {
        m_pfnOutput(&c, 1);
    }
}

std::size_t NSFLexer::WordLength(std::size_t from) const {
    std::size_t end = from;
    while (end < m_uiEnd && IsNSFWordChar(m_pcText[end])) {
        ++end;
    }
    return end - from;
}

// Tries the hex, version and decimal forms and keeps the longest. It returns 0 and leaves the
// token kind alone when none fits, so the caller must test the length first.
std::size_t NSFLexer::MatchNumber(int& token) const {
    const char* p = m_pcText + m_uiPos;
    const std::size_t left = m_uiEnd - m_uiPos;
    std::size_t best = 0;
    // Hex: 0x followed by hex digits or underscores.
    if (left > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        std::size_t n = 2;
        while (n < left && (std::isxdigit(static_cast<unsigned char>(p[n])) || p[n] == '_')) {
            ++n;
        }
        // A bare "0x" is no hex number; the decimal form below then matches just its "0".
        if (n > 2) {
            best = n;
            token = NSF_N_HEX;
        }
    }
    // Version: v, digits, dot, digits.
    if (left > 3 && (p[0] == 'v' || p[0] == 'V') && IsNSFDigit(p[1])) {
        std::size_t n = 1;
        while (n < left && IsNSFDigit(p[n])) {
            ++n;
        }
        // A digit is required after the dot, so "v1." is no version.
        if (n + 1 < left && p[n] == '.' && IsNSFDigit(p[n + 1])) {
            ++n;
            while (n < left && IsNSFDigit(p[n])) {
                ++n;
            }
            if (n > best) {
                best = n;
                token = NSF_N_VERSION;
            }
        }
    }
    // Integer and float, with an optional sign.
    std::size_t n = (left > 0 && (p[0] == '+' || p[0] == '-')) ? 1 : 0;
    const std::size_t digitsFrom = n;
    while (n < left && IsNSFDigit(p[n])) {
        ++n;
    }
    // A sign alone is no number; Next then returns it as a plus or minus token.
    if (n > digitsFrom) {
        int kind = NSF_N_INT;
        if (n < left && p[n] == '.') {
            kind = NSF_N_FLOAT;
            ++n;
            while (n < left && IsNSFDigit(p[n])) {
                ++n;
            }
            // An exponent is looked for only after a dot. In "1e5" the number match is just "1",
            // so the longer word match wins and the text becomes a string token.
            if (n < left && (p[n] == 'e' || p[n] == 'E')) {
                std::size_t e = n + 1;
                if (e < left && (p[e] == '+' || p[e] == '-')) {
                    ++e;
                }
                const std::size_t expFrom = e;
                while (e < left && IsNSFDigit(p[e])) {
                    ++e;
                }
                // The exponent is taken only when it has digits; otherwise the match ends before
                // the "e".
                if (e > expFrom) {
                    n = e;
                }
            }
        }
        if (n > best) {
            best = n;
            token = kind;
        }
    }
    return best;
}

std::size_t NSFLexer::MatchPath() const {
    // Word characters and slashes with at most one dot; accepting states 5 and 6.
    enum { kNoState = -1 };
    static const int kNext[7][3] = {
        // word, slash, dot
        {1, 2, kNoState},        // 0
        {1, 4, 5},               // 1
        {3, kNoState, kNoState}, // 2
        {6, 4, kNoState},        // 3
        {6, 2, kNoState},        // 4
        {5, kNoState, kNoState}, // 5
        {6, 4, 5},               // 6
    };
    int state = 0;
    // Remembers the end of the last accepted prefix, so the scan may run further without claiming
    // more. "a/b/" passes states 1, 4, 6 and 4 and yields 3 characters, leaving the last slash for
    // the next token. A word without slash or dot stays in state 1, which does not accept, and so
    // is left to the word rule.
    std::size_t accepted = 0;
    for (std::size_t i = m_uiPos; i < m_uiEnd; ++i) {
        const char c = m_pcText[i];
        const int column = IsNSFWordChar(c) ? 0 : c == '/' ? 1 : c == '.' ? 2 : -1;
        if (column < 0) {
            break;
        }
        state = kNext[state][column];
        if (state == kNoState) {
            break;
        }
        if (state == 5 || state == 6) {
            accepted = i + 1 - m_uiPos;
        }
    }
    return accepted;
}

// The caller must have checked that two characters are left and that they open a comment, since
// the second is read without a bounds test.
bool NSFLexer::SkipComment() {
    // At "//" or "/*"; the comment readers take bytes straight from the text.
    if (m_pcText[m_uiPos + 1] == '/') {
        m_uiPos += 2;
        while (m_uiPos < m_uiEnd && m_pcText[m_uiPos] != '\n') {
            ++m_uiPos;
        }
        if (m_uiPos < m_uiEnd) {
            // The newline is consumed here, so it must be counted here too; Next will not see it.
            ++m_uiPos;
            ++m_iLine;
        }
        return true;
    }
    m_uiPos += 2;
    while (m_uiPos < m_uiEnd) {
        if (m_pcText[m_uiPos] == '*' && m_uiPos + 1 < m_uiEnd && m_pcText[m_uiPos + 1] == '/') {
            m_uiPos += 2;
            return true;
        }
        if (m_pcText[m_uiPos] == '\n') {
            ++m_iLine;
        }
        ++m_uiPos;
    }
    // The file fails instead of ending the program.
    static const char kMessage[] = "err: EOF in comment!\n";
    if (m_pfnOutput) {
        m_pfnOutput(kMessage, sizeof(kMessage) - 1);
    }
    // This flag stops the loop in Next for good, so later calls also return the end token.
    m_bCommentUnterminated = true;
    return false;
}

NSFTokenValue NSFLexer::Next() {
    NSFTokenValue token;
    while (m_uiPos < m_uiEnd && !m_bCommentUnterminated) {
        const char c = m_pcText[m_uiPos];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++m_uiPos;
            continue;
        }
        if (c == '\n') {
            ++m_uiPos;
            ++m_iLine;
            continue;
        }
        // Tested before the matchers run, since otherwise the slash would be returned as a token
        // of its own.
        if (c == '/' && m_uiPos + 1 < m_uiEnd &&
            (m_pcText[m_uiPos + 1] == '/' || m_pcText[m_uiPos + 1] == '*')) {
            if (!SkipComment()) {
                break;
            }
            continue;
        }
        if (c == '"') {
            const void* close = std::memchr(m_pcText + m_uiPos + 1, '"', m_uiEnd - m_uiPos - 1);
            // A quote without a partner is echoed and dropped, and scanning goes on with the
            // character after it.
            if (!close) {
                Echo(c);
                ++m_uiPos;
                continue;
            }
            const std::size_t end =
                static_cast<std::size_t>(static_cast<const char*>(close) - m_pcText) + 1;
            // The lexer's own text keeps the quotes while the token's text drops them: for "ab" in
            // quotes, end - m_uiPos is 4 and the token gets 4 - 2 = 2 characters.
            m_kTokenText.assign(m_pcText + m_uiPos, end - m_uiPos);
            token.m_iToken = NSF_N_QUOTE;
            token.m_kText.assign(m_pcText + m_uiPos + 1, end - m_uiPos - 2);
            m_uiPos = end;
            return token;
        }
        int single = -1;
        switch (c) {
        case '{':
            single = NSF_L_ACCOLADE;
            break;
        case '}':
            single = NSF_R_ACCOLADE;
            break;
        case '(':
            single = NSF_L_PARENTHESE;
            break;
        case ')':
            single = NSF_R_PARENTHESE;
            break;
        case '[':
            single = NSF_L_BRACKET;
            break;
        case ']':
            single = NSF_R_BRACKET;
            break;
        case '<':
            single = NSF_L_ANGLEBRACKET;
            break;
        case '>':
            single = NSF_R_ANGLEBRACKET;
            break;
        case '|':
            single = NSF_OR;
            break;
        case '=':
            single = NSF_ASSIGN;
            break;
        case ',':
            single = NSF_COMMA;
            break;
        case '*':
            single = NSF_ASTERIK;
            break;
        case '_':
            single = NSF_UNDERSCORE;
            break;
        case '/':
            single = NSF_FORWARDSLASH;
            break;
        case '+':
            single = NSF_PLUS;
            break;
        case '-':
            single = NSF_MINUS;
            break;
        default:
            break;
        }
        // All lengths are measured from the same position before it moves, so they can be compared
        // directly.
        const std::size_t word = WordLength(m_uiPos);
        int numberToken = NSF_N_INT;
        const std::size_t number = MatchNumber(numberToken);
        const std::size_t path = MatchPath();
        const std::size_t singleLength = single >= 0 ? 1 : 0;
        std::size_t best = word;
        if (number > best)
            best = number;
        if (path > best)
            best = path;
        if (singleLength > best)
            best = singleLength;
        // No rule fits, as with a semicolon: the character is echoed and skipped, which also
        // guarantees progress.
        if (best == 0) {
            Echo(c);
            ++m_uiPos;
            continue;
        }
        const std::string_view text(m_pcText + m_uiPos, best);
        m_kTokenText.assign(text);
        token.m_kText.assign(text);
        m_uiPos += best;
        bool boolValue = false;
        // Keywords are looked up only when the whole match is a word, so a word that merely begins
        // a longer path or number is not taken for one. The order of the tests from here settles
        // ties: keyword, number, single character, word, path. So "1.5", which fits both number
        // and path with 3 characters, is a float, and a lone "_" is the underscore token and not a
        // string.
        const int keyword = word == best ? NSFLookUpKeyword(text, boolValue) : -1;
        if (keyword >= 0) {
            token.m_iToken = keyword;
            token.m_bBool = boolValue;
        } else if (number == best) {
            token.m_iToken = numberToken;
            if (numberToken == NSF_N_INT) {
                const bool negative = text[0] == '-';
                const std::size_t skip = (text[0] == '-' || text[0] == '+') ? 1 : 0;
                const std::uint32_t magnitude = NSFDecimalValue(text.data() + skip, best - skip);
                // Negating in unsigned arithmetic avoids signed overflow: "-5" gives 0 - 5 =
                // 0xFFFFFFFB, stored as -5.
                token.m_iInt = static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
            } else if (numberToken == NSF_N_FLOAT) {
                // Converted as a double and stored as a float; out of range is infinite.
                const std::size_t skip = text[0] == '+' ? 1 : 0;
                // from_chars accepts no leading plus, so that sign is skipped, while a minus is
                // left for it to read.
                double value = 0.0;
                const auto result = std::from_chars(text.data() + skip, text.data() + best, value);
                if (result.ec == std::errc::result_out_of_range) {
                    // An out-of-range result leaves the value unset, so the exponent's sign tells
                    // too small from too large: "1.0e-999" becomes 0 and "-1.0e999" negative
                    // infinity.
                    const bool tiny = text.find("e-") != std::string_view::npos ||
                                      text.find("E-") != std::string_view::npos;
                    value = tiny ? 0.0 : text[0] == '-' ? -HUGE_VAL : HUGE_VAL;
                }
                // Values beyond the largest finite float are mapped to infinity explicitly,
                // because the language does not define that narrowing cast.
                token.m_fFloat = std::fabs(value) > 3.4028234663852886e38
                                     ? (value < 0 ? -HUGE_VALF : HUGE_VALF)
                                     : static_cast<float>(value);
            } else if (numberToken == NSF_N_HEX) {
                // The two characters of the 0x prefix are left out of the digits.
                token.m_uiNumber = HexValue(text.data() + 2, best - 2);
            } else {
                token.m_uiNumber = VersionValue(text.data(), best);
            }
        } else if (singleLength == best && single >= 0) {
            token.m_iToken = single;
        } else if (word == best) {
            token.m_iToken = NSF_N_STRING;
        } else {
            // Only a path can still be the longest match here.
            token.m_iToken = NSF_PATH;
        }
        return token;
    }
    // Also moves to the end after an unclosed comment, and clears the last token's text so that it
    // is not taken for the end token's.
    m_uiPos = m_uiEnd;
    m_kTokenText.clear();
    token.m_iToken = NSF_END;
    return token;
}
