#include "ui/ColorMarkup.h"
#include "tests/ui/FontTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using fonttest::kHan;

// The tokens of a text as a string: characters as their bytes, "_" a space or tab, "\r"
// a carriage return, "|" a line feed, "<word>" a colour tag, "</>" a hidden brace.
std::string Tokens(const std::string& text, bool markup = true) {
    ColorMarkupReader reader(text.c_str(), markup);
    MarkupToken token;
    std::string out;
    std::size_t consumed = 0;
    while (reader.Next(token)) {
        consumed += static_cast<std::size_t>(token.m_iConsumed);
        switch (token.m_eKind) {
        case MarkupToken::CHARACTER:
            out.append(token.m_pcChar, static_cast<std::size_t>(token.m_iCharBytes));
            break;
        case MarkupToken::SPACE:
            out += "_";
            break;
        case MarkupToken::CARRIAGE_RETURN:
            out += "\\r";
            break;
        case MarkupToken::LINE_FEED:
            out += "|";
            break;
        case MarkupToken::COLOR_TAG:
            out += "<" + std::string(token.m_acWord) + ">";
            break;
        case MarkupToken::COLOR_END:
            out += "</>";
            break;
        }
    }
    EXPECT_EQ(consumed, text.size()) << "every byte is read once";
    EXPECT_EQ(reader.GetPos(), text.c_str() + text.size());
    return out;
}

TEST(ColorMarkup, TagGrammar) {
    const std::string longWord(70, 'x');
    const std::string hexWord = "#00FF00" + std::string(60, 'z');
    const struct {
        std::string text;
        std::string tokens;
    } cases[] = {
        {"a{color,red,b}c", "a<red>b</>c"},
        {"{{color,red,x}", "{<red>x</>"}, // the second brace opens the tag
        {"{{abc", "{{abc"},
        {"{size,3,x}", "{size,3,x}"}, // not a colour tag; "}" before any colour tag
        {"}a", "}a"},
        {"{color,mauve,x}", "{color,mauve,x}"}, // unknown colour, no colour tag yet
        // After a first colour tag an unknown colour hides its header, and every "}"
        // is hidden, also one that closes nothing.
        {"{color,red,a}{color,mauve,b}c}", "<red>a</>{b</>c</>"},
        {"{ Color , ReD ,x}", "<ReD>x</>"},
        {"{C O L O R,#ff8000,x}", "<#ff8000>x</>"},
        {"{" + std::string(70, ' ') + "color,red,a}", "<red>a</>"},
        {"{colour,red,a}", "{colour,red,a}"},
        {"{colorx,red,a}", "{colorx,red,a}"},
        // Tags cut by the end of the text.
        {"{color", "{color"},
        {"{color,", "{color,"},
        {"{color,red", "<red>"},
        {"{", "{"},
        // Words keep their first 64 bytes.
        {"{color," + longWord + ",a}", "{color," + longWord + ",a}"},
        {"{color," + hexWord + ",a}", "<" + hexWord.substr(0, 64) + ">a</>"},
        // Scanning rules.
        {"a b\tc\r\nd", "a_b_c\\r|d"},
        {std::string("{color,red,") + kHan + "}", std::string("<red>") + kHan + "</>"},
        {"a\xC7", "a\xC7"}, // a lead byte at the end is a character of its own
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Tokens(c.text), c.tokens);
    }
    // Without markup braces are characters.
    EXPECT_EQ(Tokens("a{color,red,b}c", false), "a{color,red,b}c");
    EXPECT_EQ(Tokens("", true), "");
}

TEST(ColorMarkup, ColourWords) {
    const struct {
        const char* word;
        bool known;
        float r, g, b;
        bool carried;
    } cases[] = {
        {"red", true, 255, 0, 0, true},
        {"RED", true, 255, 0, 0, true},
        {"Blue", true, 0, 0, 255, true},
        {"yellow", true, 255, 255, 0, true},
        {"lightblue", true, 13, 194, 254, true},
        {"LightGreen", true, 64, 251, 107, true},
        {"orange", true, 255, 127.5f, 0, false},
        {"violet", true, 255, 0, 255, false},
        {"green", true, 0, 255, 0, false},
        {"pink", true, 253, 32, 239, false},
        {"#FF0000", true, 255, 0, 0, true},
        {"#0a0B0c", true, 10, 11, 12, true},
        {"#F", true, 15, 0, 0, true},           // missing digits count as 0
        {"#1G2233", true, 1, 0x22, 0x33, true}, // a non-digit ends its byte
        {"#", true, 0, 0, 0, true},
        {"white", false, 0, 0, 0, false},
        {"redd", false, 0, 0, 0, false},
        {"", false, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        NiColorA color(0.3f, 0.3f, 0.3f, 0.3f);
        ASSERT_EQ(ColorMarkup::LookUpColor(c.word, color), c.known);
        EXPECT_EQ(ColorMarkup::IsCarriedColor(c.word), c.carried);
        if (c.known) {
            EXPECT_FLOAT_EQ(color.r, c.r / 255.0f);
            EXPECT_FLOAT_EQ(color.g, c.g / 255.0f);
            EXPECT_FLOAT_EQ(color.b, c.b / 255.0f);
            EXPECT_FLOAT_EQ(color.a, 1.0f);
        }
    }
}

TEST(ColorMarkup, WordsDropSpacesAndConsumeTheirComma) {
    const struct {
        std::string text;
        std::string word;
        std::size_t next;
    } cases[] = {
        {"  re d ,x", "red", 8},
        {"abc", "abc", 3},
        {",x", "", 1},
        {"", "", 0},
        {std::string(70, 'q') + ",", std::string(64, 'q'), 71},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        char word[ColorMarkup::kMaxWordBytes + 1];
        const char* next = ColorMarkup::ReadWord(c.text.c_str(), word);
        EXPECT_EQ(word, c.word);
        EXPECT_EQ(static_cast<std::size_t>(next - c.text.c_str()), c.next);
    }
}

// One drawing pass: the text it read and each glyph's colour as "r" (red), "b" (base)
// or "?" (other).
struct PassResult {
    std::string text;
    bool joined = false;
    std::string colors;
    std::string glyphs;
};

const NiColorA kBase(0.5f, 0.5f, 0.5f, 1.0f);

PassResult Draw(CSpFont& font, const char* text, bool markup = true, bool shadow = false) {
    ColorMarkupDrawingPass pass(font, text, markup, kBase, shadow);
    PassResult result;
    result.text = pass.GetText() ? pass.GetText() : "";
    result.joined = pass.IsJoined();
    MarkupToken token;
    while (pass.Next(token)) {
        if (token.m_eKind != MarkupToken::CHARACTER) {
            continue;
        }
        const NiColorA& color = pass.GetColor();
        result.glyphs.append(token.m_pcChar, static_cast<std::size_t>(token.m_iCharBytes));
        if (color == kBase) {
            result.colors += 'b';
        } else if (color == NiColorA(1, 0, 0, 1)) {
            result.colors += 'r';
        } else {
            result.colors += '?';
        }
    }
    return result;
}

TEST(ColorMarkupDrawing, TagsColourTheGlyphsExceptInAShadowPass) {
    NiPointer<RkFont> font = fonttest::MakeFont();
    PassResult pass = Draw(*font, "a{color,red,bc}d{color,green,e}");
    EXPECT_EQ(pass.glyphs, "abcde");
    EXPECT_EQ(pass.colors, "brrb?");
    pass = Draw(*font, "a{color,red,bc}d", true, true);
    EXPECT_EQ(pass.glyphs, "abcd");
    EXPECT_EQ(pass.colors, "bbbb");
    pass = Draw(*font, "a{color,red,bc}d", false);
    EXPECT_EQ(pass.glyphs, "a{color,red,bc}d");
    EXPECT_EQ(pass.colors, std::string(16, 'b'));
}

TEST(ColorMarkupDrawing, AnOpenColourIsCarriedToTheNextText) {
    NiPointer<RkFont> font = fonttest::MakeFont();
    ASSERT_STREQ(font->GetCarriedPrefix(), "");

    // A text that ends inside red leaves the prefix behind ...
    Draw(*font, "x{color,red,open");
    EXPECT_STREQ(font->GetCarriedPrefix(), "{color,red,");
    // ... and the next text, closing before it opens, starts in red.
    PassResult pass = Draw(*font, "still}own");
    EXPECT_TRUE(pass.joined);
    EXPECT_EQ(pass.text, "{color,red,still}own");
    EXPECT_EQ(pass.glyphs, "stillown");
    EXPECT_EQ(pass.colors, "rrrrrbbb");
    EXPECT_STREQ(font->GetCarriedPrefix(), "");

    // A text whose first brace opens a tag is drawn as it is; the prefix goes.
    Draw(*font, "{color,Blue,z");
    EXPECT_STREQ(font->GetCarriedPrefix(), "{color,Blue,");
    pass = Draw(*font, "{color,red,q}r}");
    EXPECT_FALSE(pass.joined);
    EXPECT_EQ(pass.colors, "rb");
    EXPECT_STREQ(font->GetCarriedPrefix(), "");

    // So does a text without braces, or one drawn without markup.
    Draw(*font, "{color,#00ff00,g");
    EXPECT_STREQ(font->GetCarriedPrefix(), "{color,#00ff00,");
    EXPECT_FALSE(Draw(*font, "plain").joined);
    EXPECT_STREQ(font->GetCarriedPrefix(), "");
    Draw(*font, "{color,yellow,g");
    pass = Draw(*font, "a}b", false);
    EXPECT_FALSE(pass.joined);
    EXPECT_EQ(pass.glyphs, "a}b");
    EXPECT_STREQ(font->GetCarriedPrefix(), "");

    // Orange, violet, green and pink are not carried; a colour opened later in the same
    // text than a carried one leaves the carried one.
    Draw(*font, "{color,orange,o");
    EXPECT_STREQ(font->GetCarriedPrefix(), "");
    Draw(*font, "{color,lightblue,a{color,pink,b");
    EXPECT_STREQ(font->GetCarriedPrefix(), "{color,lightblue,");

    // A shadow pass finds and empties the prefix as well.
    pass = Draw(*font, "s}t", true, true);
    EXPECT_TRUE(pass.joined);
    EXPECT_EQ(pass.colors, "bb");
    EXPECT_STREQ(font->GetCarriedPrefix(), "");
}

TEST(ColorMarkupDrawing, AJoinedTextIsCutAtACharacterWithinItsBuffer) {
    NiPointer<RkFont> font = fonttest::MakeFont();
    std::string text = "}";
    for (int i = 0; i < 150; ++i) {
        text += kHan;
    }
    Draw(*font, "{color,red,x");
    const PassResult pass = Draw(*font, text.c_str());
    ASSERT_TRUE(pass.joined);
    EXPECT_LT(pass.text.size(), ColorMarkup::kJoinedSize);
    EXPECT_EQ(pass.text.size(), std::strlen("{color,red,}") + 2 * 121);
    EXPECT_EQ(pass.text.substr(0, 12), "{color,red,}");
    EXPECT_EQ(pass.glyphs.size(), 2u * 121);
}

} // namespace
