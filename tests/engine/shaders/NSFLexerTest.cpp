// The text-shader scanner: token kinds and values, the path automaton, keyword spellings,
// comments, lines and the end of the text.

#include "engine/shaders/NSFLexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The lexer's echo callback is a plain function with no context argument, so what it receives has
// to be collected at file scope. A test that reads it must clear it first, directly or through
// ScanAllNSF.
std::string g_kLexerEcho;

// Appending by length keeps the exact bytes and doesn't rely on a terminating zero.
void RecordLexerEcho(const char* text, std::size_t length) {
    g_kLexerEcho.append(text, length);
}

// Scans until NSF_END, which is not stored, so the size of the result is the number of real
// tokens.
std::vector<NSFTokenValue> ScanAllNSF(const std::string& text) {
    g_kLexerEcho.clear();
    NSFLexer lexer(text.data(), text.size(), &RecordLexerEcho);
    std::vector<NSFTokenValue> tokens;
    for (NSFTokenValue token = lexer.Next(); token.m_iToken != NSF_END; token = lexer.Next()) {
        tokens.push_back(token);
    }
    return tokens;
}

// The expected text is the token's value, which for a quoted string leaves out the quotation
// marks.
struct NSFLexerCase {
    const char* m_pcText;
    int m_iToken;
    const char* m_pcTokenText;
};

// The near misses mark the borders between kinds. A float needs a dot, so 1e5 is a string, and an
// exponent needs digits, so 1.5e falls back to a path while 1.5e-2 is a float. For keywords, the
// token text keeps the spelling as written even where several spellings share one token.
TEST(NSFLexerTest, EachSpellingScansAsOneTokenOfItsKind) {
    const NSFLexerCase cases[] = {
        {"1.5", NSF_N_FLOAT, "1.5"},
        {"1", NSF_N_INT, "1"},
        {"abc", NSF_N_STRING, "abc"},
        {"a.b", NSF_PATH, "a.b"},
        {"1.5e", NSF_PATH, "1.5e"},
        {"1.5e-2", NSF_N_FLOAT, "1.5e-2"},
        {"0x1F", NSF_N_HEX, "0x1F"},
        {"v2.0", NSF_N_VERSION, "v2.0"},
        {"-3", NSF_N_INT, "-3"},
        {"+1.5", NSF_N_FLOAT, "+1.5"},
        {"1.", NSF_N_FLOAT, "1."},
        {"1e5", NSF_N_STRING, "1e5"},
        {"2D", NSF_N_STRING, "2D"},
        {"_", NSF_UNDERSCORE, "_"},
        {"-", NSF_MINUS, "-"},
        {"shaders/x.hlsl", NSF_PATH, "shaders/x.hlsl"},
        {"/ab", NSF_PATH, "/ab"},
        {"name.", NSF_PATH, "name."},
        {"nsfShader", NSF_NSFSHADER, "nsfShader"},
        {"\"two\nlines\"", NSF_N_QUOTE, "two\nlines"},
        // Keyword spellings: aliases, and the misspellings the language keeps.
        {"Global_Attributes", NSF_GLOBALATTRIBUTES, "Global_Attributes"},
        {"GLOBALATTRIBUTES", NSF_N_STRING, "GLOBALATTRIBUTES"},
        {"CM_Defined", NSF_CMDEFINED, "CM_Defined"},
        {"VS_CONSTANTMAP", NSF_VSCONSTANTMAP, "VS_CONSTANTMAP"},
        {"PDT_SHORT2N", NSF_PDT_NORMSHORT2, "PDT_SHORT2N"},
        {"PDT_NORMSHORT2", NSF_PDT_NORMSHORT2, "PDT_NORMSHORT2"},
        {"PDP_DIFFUSE", NSF_PDP_COLOR, "PDP_DIFFUSE"},
        {"PDP_SPECULAR", NSF_PDP_COLOR2, "PDP_SPECULAR"},
        {"TOP_BLENDFACTORALPHA", NSF_N_STRING, "TOP_BLENDFACTORALPHA"},
        {"TOP_BLENDFACTORALALPHA", NSF_TOP_BLENDFACTORALPHA, "TOP_BLENDFACTORALALPHA"},
        {"TOP_BLENDFACTORAAPHA", NSF_TOP_BLENDFACTORALPHA, "TOP_BLENDFACTORAAPHA"},
        {"TEXF_QUASSIANQUAD", NSF_TEXF_GAUSSIANQUAD, "TEXF_QUASSIANQUAD"},
        {"TEXF_GAUSSIANQUAD", NSF_N_STRING, "TEXF_GAUSSIANQUAD"},
        {"TEXF_MAX", NSF_TEXF_MAX_DEPRECATED, "TEXF_MAX"},
        {"TSS_TEXTRANSFLAGS", NSF_TSS_TEXTURETRANSFORMFLAGS, "TSS_TEXTRANSFLAGS"},
        {"TT_WORLDPARALLEL", NSF_TT_WORLD_PARALLEL, "TT_WORLDPARALLEL"},
        {"TT_WORLD_PARALLEL", NSF_N_STRING, "TT_WORLD_PARALLEL"},
        {"TCI_CAMERASPACEREFLECTIONVECTOR", NSF_TCI_CAMERASPACEREFLECT,
         "TCI_CAMERASPACEREFLECTIONVECTOR"},
        {"false", NSF_N_BOOL, "false"},
    };
    for (const NSFLexerCase& c : cases) {
        const std::vector<NSFTokenValue> tokens = ScanAllNSF(c.m_pcText);
        // This has to stop the test, since the next lines read tokens[0].
        ASSERT_EQ(tokens.size(), 1u) << c.m_pcText;
        EXPECT_EQ(tokens[0].m_iToken, c.m_iToken)
            << c.m_pcText << " scanned as " << NSFTokenName(tokens[0].m_iToken);
        EXPECT_EQ(tokens[0].m_kText, c.m_pcTokenText) << c.m_pcText;
    }
}

// Each kind fills its own field: hex and version numbers use m_uiNumber, integers m_iInt, floats
// m_fFloat and booleans m_bBool.
TEST(NSFLexerTest, NumbersCarryTheirValues) {
    const std::vector<NSFTokenValue> tokens =
        ScanAllNSF("0x1F 0XfFfFfFfF1 v2.0 v3.1 -3 +1.5 1. 2147483648 TRUE FALSE");
    ASSERT_EQ(tokens.size(), 10u);
    EXPECT_EQ(tokens[0].m_uiNumber, 31u);
    EXPECT_EQ(tokens[1].m_uiNumber, 0xFFFFFFF1u); // 32 bits, wrapping
    // The major number sits in the second byte and the minor in the lowest, on top of 0xFFFE0000,
    // so v3.1 gives 0xFFFE0301.
    EXPECT_EQ(tokens[2].m_uiNumber, 0xFFFE0200u);
    EXPECT_EQ(tokens[3].m_uiNumber, 0xFFFE0301u);
    EXPECT_EQ(tokens[4].m_iInt, -3);
    EXPECT_FLOAT_EQ(tokens[5].m_fFloat, 1.5f);
    EXPECT_FLOAT_EQ(tokens[6].m_fFloat, 1.0f);
    // 2147483648 is one more than a signed 32-bit integer holds. The bit pattern is kept, so it
    // reads back as -2147483648.
    EXPECT_EQ(tokens[7].m_iInt, static_cast<std::int32_t>(0x80000000u));
    EXPECT_TRUE(tokens[8].m_bBool);
    EXPECT_FALSE(tokens[9].m_bBool);
}

// A path takes a single dot here: a.b.c scans as the path a.b, then the second dot is echoed and c
// becomes a string. After a leading slash one letter is not enough, so /a gives two tokens
// although /ab is a path. An asterisk is a token of its own and therefore isn't echoed.
TEST(NSFLexerTest, PathsFollowTheAutomatonAndStrayCharactersAreEchoed) {
    // m_pcEcho holds the characters that became no token, in the order they were met. They are
    // passed over without ending the scan.
    struct NSFPathCase {
        const char* m_pcText;
        std::vector<int> m_kTokens;
        const char* m_pcEcho;
    };
    const NSFPathCase cases[] = {
        {"/a", {NSF_FORWARDSLASH, NSF_N_STRING}, ""},
        {"a/", {NSF_N_STRING, NSF_FORWARDSLASH}, ""},
        {"a/b", {NSF_PATH}, ""},
        {"a.b.c", {NSF_PATH, NSF_N_STRING}, "."},
        {".5", {NSF_N_INT}, "."},
        {"a\\b.vsh", {NSF_N_STRING, NSF_PATH}, "\\"},
        {"x ; # @ ~ \x7F \x80 y", {NSF_N_STRING, NSF_N_STRING}, ";#@~\x7F\x80"},
        {"\"open", {NSF_N_STRING}, "\""},
        {"a*b", {NSF_N_STRING, NSF_ASTERIK, NSF_N_STRING}, ""},
    };
    for (const NSFPathCase& c : cases) {
        const std::vector<NSFTokenValue> tokens = ScanAllNSF(c.m_pcText);
        std::vector<int> kinds;
        for (const NSFTokenValue& token : tokens) {
            kinds.push_back(token.m_iToken);
        }
        EXPECT_EQ(kinds, c.m_kTokens) << c.m_pcText;
        EXPECT_EQ(g_kLexerEcho, c.m_pcEcho) << c.m_pcText;
    }
}

TEST(NSFLexerTest, CommentsAndLineEndsCountLinesButQuotesDoNot) {
    const std::string text = "a // rest\r\n/* one\ntwo */ b\n\"x\ny\" c\n";
    NSFLexer lexer(text.data(), text.size(), &RecordLexerEcho);
    EXPECT_EQ(lexer.Next().m_kText, "a");
    EXPECT_EQ(lexer.GetLine(), 1);
    EXPECT_EQ(lexer.Next().m_kText, "b");
    EXPECT_EQ(lexer.GetLine(), 3);
    EXPECT_EQ(lexer.Next().m_iToken, NSF_N_QUOTE);
    // The raw token text still has its quotation marks, unlike the token's value.
    EXPECT_EQ(lexer.GetTokenText(), "\"x\ny\"");
    EXPECT_EQ(lexer.Next().m_kText, "c");
    EXPECT_EQ(lexer.GetLine(), 4); // the line end inside the quote is not counted
    EXPECT_EQ(lexer.Next().m_iToken, NSF_END);
    // Asking again after the end is allowed and gives NSF_END once more.
    EXPECT_EQ(lexer.Next().m_iToken, NSF_END);
}

TEST(NSFLexerTest, TheTextEndsAtByteFFAndAtAnUnterminatedComment) {
    // The literal is split because a hex escape takes every hex digit that follows, so "\xFFc"
    // would be read as one longer escape. Only a and b are scanned.
    const std::string stopped = std::string("a b\xFF") + "c d";
    EXPECT_EQ(ScanAllNSF(stopped).size(), 2u);
    // The byte ends the text even inside a comment, so the closing mark after it is never seen and
    // c is never scanned.
    const std::string inComment = std::string("a /* b \xFF */ c");
    // This lexer is built without ScanAllNSF, so the echo of the scan above has to be cleared
    // here.
    g_kLexerEcho.clear();
    NSFLexer lexer(inComment.data(), inComment.size(), &RecordLexerEcho);
    EXPECT_EQ(lexer.Next().m_kText, "a");
    EXPECT_EQ(lexer.Next().m_iToken, NSF_END);
    EXPECT_TRUE(lexer.CommentUnterminated());
    EXPECT_EQ(g_kLexerEcho, "err: EOF in comment!\n");
}

// Names are checked at both ends of the keyword range and among the character tokens, where a name
// table out of step with the token codes would show.
TEST(NSFLexerTest, TokenNamesFollowTheTokenOrder) {
    EXPECT_STREQ(NSFTokenName(NSF_END), "$end");
    EXPECT_STREQ(NSFTokenName(NSF_N_VERSION), "N_VERSION");
    EXPECT_STREQ(NSFTokenName(NSF_NSFSHADER), "NSFSHADER");
    EXPECT_STREQ(NSFTokenName(NSF_CMOBJECT), "CMOBJECT");
    EXPECT_STREQ(NSFTokenName(NSF_CHAR_LINEFEED), "'\\n'");
    EXPECT_STREQ(NSFTokenName(NSF_CHAR_ZERO), "'0'");
    // The codes from NSFSHADER to CMOBJECT span 259 values, both ends included, so adding or
    // removing a token between them changes this number.
    EXPECT_EQ(NSF_CMOBJECT - NSF_NSFSHADER + 1, 259);
    // A keyword that no rule accepts still scans as itself.
    bool boolValue = false;
    // The lookup ignores case, and -1 tells that a word is no keyword.
    EXPECT_EQ(NSFLookUpKeyword("attrib_string", boolValue), NSF_ATTRIB_STRING);
    EXPECT_EQ(NSFLookUpKeyword("NOT_A_KEYWORD", boolValue), -1);
}

} // namespace
