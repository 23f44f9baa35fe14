#pragma once
// The scanner of the text-shader language: reads one file's text held in memory and
// hands out tokens with their values. The longest match wins; on equal length keywords
// come before numbers, numbers before names, names before paths. The text ends at its
// size or at the first byte 0xFF. Characters that start no token are echoed to the
// parser's output and skipped.

#include "engine/shaders/NSFTokens.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct NSFTokenValue {
    int m_iToken = NSF_END;
    // The characters matched (for a quoted string: without the quotes).
    std::string m_kText;
    std::int32_t m_iInt = 0;      // N_INT
    std::uint32_t m_uiNumber = 0; // N_HEX, N_VERSION
    float m_fFloat = 0.0f;        // N_FLOAT
    bool m_bBool = false;         // N_BOOL
};

class NSFLexer {
public:
    // (text, length) of characters that start no token and of the comment message.
    using Output = void (*)(const char* text, std::size_t length);

    NSFLexer(const char* text, std::size_t size, Output output);

    // The next token; NSF_END at the end of the text (and from then on).
    NSFTokenValue Next();
    int GetLine() const { return m_iLine; }
    // The characters of the last token as written (quotes included), for messages.
    const std::string& GetTokenText() const { return m_kTokenText; }
    // A block comment ran to the end of the text ("err: EOF in comment!" was written).
    bool CommentUnterminated() const { return m_bCommentUnterminated; }

    // Token values of numbers as written: exposed for tests of the conversions.
    static std::uint32_t HexValue(const char* digits, std::size_t length);
    static std::uint32_t VersionValue(const char* text, std::size_t length);

private:
    bool SkipComment();
    std::size_t MatchNumber(int& token) const;
    std::size_t MatchPath() const;
    std::size_t WordLength(std::size_t from) const;
    void Echo(char c);

    const char* m_pcText;
    std::size_t m_uiEnd;
    std::size_t m_uiPos = 0;
    int m_iLine = 1;
    Output m_pfnOutput;
    std::string m_kTokenText;
    bool m_bCommentUnterminated = false;
};
