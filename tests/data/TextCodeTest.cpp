/*
 * Checks how two text scanners cut a string into tokens and how quoted values are read from a
 * script document. The scanner tests set the character classes, then the text, and call NextToken
 * until it returns false. WdTextCodeV0_3 is driven both with a position held by the caller and
 * with its own, WdTextCodeV0_2 with its own. The document test places nodes by hand at byte
 * offsets into the text, so no parser takes part.
 */
#include "data/ScriptDocument.h"
#include "data/WdTextCodeV0_2.h"
#include "data/WdTextCodeV0_3.h"

#include "platform/MessageBox.h"
#include "tests/data/DataTestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes a const scanner because the position lives here, not in the object, so the same text can
// be read again from 0.
std::vector<std::string> Tokens(const WdTextCodeV0_3& code) {
    std::vector<std::string> tokens;
    std::size_t position = 0;
    std::string token;
    while (code.NextToken(position, token)) {
        tokens.push_back(token);
    }
    return tokens;
}

TEST(WdTextCodeV0_3, CommentsAndSeparatorsEndTokensAndSymbolsStandAlone) {
    WdTextCodeV0_3 code;
    code.SetClassesEnabled(true);
    code.SetSeparators(" \t\n/");
    code.SetSymbols("{}=");
    code.SetText("word // more text\nsecond");
    EXPECT_EQ(Tokens(code), (std::vector<std::string>{"word", "second"}));
    // The lone slash before f is a separator and gives no token. The unclosed comment swallows the
    // rest of the text, so open is not listed.
    code.SetText("a=b/* c = d */{e}/ f /* open");
    EXPECT_EQ(Tokens(code), (std::vector<std::string>{"a", "=", "b", "{", "e", "}", "f"}));
    code.SetText("tail//");
    EXPECT_EQ(Tokens(code), (std::vector<std::string>{"tail"}));
}

TEST(WdTextCodeV0_3, WithoutClassesEverythingIsAWordCharacter) {
    WdTextCodeV0_3 code;
    code.SetSeparators(" ");
    EXPECT_TRUE(code.IsWordChar(' '));
    std::size_t next = 99;
    EXPECT_EQ(code.SkipSeparator(" x", 0, ' ', next), 1);
    code.SetClassesEnabled(true);
    EXPECT_FALSE(code.IsWordChar(' '));
    EXPECT_EQ(code.SkipSeparator(" x", 0, ' ', next), 0);
    EXPECT_EQ(next, 1u);
    EXPECT_EQ(code.SkipSeparator("x", 0, 'x', next), 1);
    // A separator returns 0 and moves next past it, to 1 for the blank above. A word character
    // returns 1 and leaves next at its own index, here 0.
    EXPECT_EQ(next, 0u);
}

TEST(WdTextCodeV0_3, LoadingKeepsByteFFAndReportsMissingFiles) {
    DataTestRoot root;
    // The literal is split after \xFF because e and f are hex digits and would otherwise be read
    // as part of the escape. Ten bytes are written; turning \r\n into \n leaves the nine that
    // GetLength reports.
    const std::string bytes = "ab\r\ncd\xFF"
                              "ef\r";
    root.WriteBytes("ResMap/Objects.txt", std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    WdTextCodeV0_3 code;
    ASSERT_TRUE(code.LoadFile("ResMap\\objects.txt"));
    EXPECT_STREQ(code.GetText(), "ab\ncd\xFF"
                                 "ef\r")
        << "a byte 0xFF is text like any other (a lone carriage return too)";
    EXPECT_EQ(code.GetLength(), 9u);
    code.SetClassesEnabled(true);
    code.SetSeparators("\n\r");
    EXPECT_EQ(Tokens(code), (std::vector<std::string>{"ab", "cd\xFF"
                                                            "ef"}));

    std::vector<std::string> boxes;
    platform::MessageBoxPresenter previous =
        platform::SetMessageBoxPresenter([&](std::string_view text, std::string_view caption) {
            boxes.push_back(std::string(caption) + "|" + std::string(text));
        });
    EXPECT_FALSE(code.LoadFile("ResMap\\Missing.txt"));
    // The handler refers to the local boxes, so the old one must be put back before the test ends.
    platform::SetMessageBoxPresenter(previous);
    EXPECT_EQ(boxes, (std::vector<std::string>{"FileOpenError|ResMap\\Missing.txt"}));
    EXPECT_STREQ(code.GetText(), "ab\ncd\xFF"
                                 "ef\r")
        << "the previous text stays";
}

TEST(WdTextCodeV0_3, MapObjectClassesAndTheReadPosition) {
    // The map-object reader's classes: "#" and the zero character are symbols, blanks and
    // line ends separate; a slash is then an ordinary word character.
    WdTextCodeV0_3 code;
    code.SetClassesEnabled(true);
    // The length is passed because construction from a plain literal would stop at the zero
    // character and lose it.
    code.SetSymbols(std::string("#\0", 2));
    code.SetSeparators(std::string(" \n\t\r\0", 5));
    code.SetText("a#b c//d\nlast");
    std::vector<std::string> tokens;
    std::string token;
    while (code.NextToken(token)) {
        tokens.push_back(token);
    }
    EXPECT_EQ(tokens, (std::vector<std::string>{"a", "#", "b", "c//d", "last"}))
        << "the word that ends the text is kept";
    EXPECT_EQ(code.GetPosition(), code.GetLength());
    EXPECT_TRUE(token.empty());
}

std::vector<std::string> Tokens(WdTextCodeV0_2& code) {
    std::vector<std::string> tokens;
    std::string token;
    while (code.NextToken(token)) {
        tokens.push_back(token);
    }
    EXPECT_TRUE(token.empty());
    return tokens;
}

TEST(WdTextCodeV0_2, WordsDelimitersAndComments) {
    WdTextCodeV0_2 code;
    code.SetDelimiters("#{}:\"");
    struct Case {
        const char* text;
        std::vector<std::string> tokens;
    };
    const Case cases[] = {
        {"#OneBlockWidth:4.0", {"#", "OneBlockWidth", ":", "4.0"}},
        {"# OneBlockWidth : 4.0\n", {"#", "OneBlockWidth", ":", "4.0"}},
        {"C:\\x_y-z.q", {"C", ":", "\\x_y-z.q"}},
        {"a // line comment\nb /* block\n comment */ c / d", {"a", "b", "c", "d"}},
        {"a/*/b*/c", {"a", "c"}},
        {"open /* never closed", {"open"}},
        {"x // to the end", {"x"}},
        {"a+b=c", {"a", "b", "c"}},
        {"{}\"", {"{", "}", "\""}},
        {"", {}},
        {"tail", {"tail"}},
    };
    for (const Case& c : cases) {
        code.SetText(c.text);
        EXPECT_EQ(Tokens(code), c.tokens) << c.text;
    }
    code.SetText(std::string("a\0b", 3));
    EXPECT_EQ(Tokens(code), std::vector<std::string>{"a"}) << "the zero character ends the text";
}

TEST(WdTextCodeV0_2, PeekingDoesNotMoveAndLongWordsAreCut) {
    WdTextCodeV0_2 code;
    code.SetDelimiters("{:");
    code.SetText("  { key");
    EXPECT_EQ(code.PeekIs("{"), 0);
    EXPECT_EQ(code.PeekIs("{"), 0) << "two peeks see the same token";
    EXPECT_EQ(code.GetPosition(), 0u);
    std::string token;
    ASSERT_TRUE(code.NextToken(token));
    EXPECT_EQ(token, "{");
    EXPECT_EQ(code.PeekIs("KEY"), 0) << "without regard to case";
    // The sign is that of the argument against the waiting token: a sorts before key, z after it.
    EXPECT_LT(code.PeekIs("a"), 0);
    EXPECT_GT(code.PeekIs("z"), 0);
    ASSERT_TRUE(code.NextToken(token));
    EXPECT_NE(code.PeekIs("key"), 0) << "nothing left";

    const std::string longWord(300, 'w');
    code.SetText(longWord + " next");
    ASSERT_TRUE(code.NextToken(token));
    EXPECT_EQ(token, std::string(WdTextCode::kTokenCapacity, 'w'));
    ASSERT_TRUE(code.NextToken(token));
    EXPECT_EQ(token, "next") << "the rest of the long word is passed over";
}

TEST(ScriptDocument, QuotedValues) {
    const std::string text = R"(<node text="say \"hi\"\nnow" other="x" empty="" last="abc)";
    ScriptDocument document(text);
    ScriptNode node(0, "node", 0);
    node.AddChild(ScriptNode::kAttribute, "text", text.find("text=") + 5);
    // A child of another kind with the same name comes first, so FindAttribute has to test the
    // kind as well as the name.
    node.AddChild(2, "other", text.find("other=") + 6);
    node.AddChild(ScriptNode::kAttribute, "other", text.find("other=") + 6);
    node.AddChild(ScriptNode::kAttribute, "empty", text.find("empty=") + 6);
    node.AddChild(ScriptNode::kAttribute, "last", text.find("last=") + 5);

    const ScriptNode* attribute = node.FindAttribute("text");
    ASSERT_NE(attribute, nullptr);
    char buffer[2048];
    EXPECT_TRUE(document.ReadQuotedValue(*attribute, buffer));
    EXPECT_STREQ(buffer, "say \"hi\"\nnow");
    EXPECT_EQ(node.FindAttribute("other")->GetKind(), ScriptNode::kAttribute);
    EXPECT_EQ(node.FindAttribute("Text"), nullptr);

    EXPECT_TRUE(document.ReadQuotedValue(*node.FindAttribute("empty"), buffer));
    EXPECT_STREQ(buffer, "");
    EXPECT_TRUE(document.ReadQuotedValue(*node.FindAttribute("last"), buffer));
    EXPECT_STREQ(buffer, "abc") << "an unclosed value is terminated at the end of the document";

    char small[4];
    EXPECT_TRUE(document.ReadQuotedValue(*attribute, small));
    EXPECT_STREQ(small, "say") << "cut at the capacity and terminated";

    // No quote follows offset 5, which still counts as success with an empty value. The x put in
    // the buffer shows that the terminator is really written.
    ScriptDocument noQuote("name=value");
    ScriptNode bare(ScriptNode::kAttribute, "name", 5);
    buffer[0] = 'x';
    EXPECT_TRUE(noQuote.ReadQuotedValue(bare, buffer));
    EXPECT_STREQ(buffer, "");

    // A text that ends in an escape returns false, unlike the plain unclosed value above, though
    // the characters read so far are still terminated in the buffer.
    ScriptDocument trailing(R"(v="ab\)");
    ScriptNode value(ScriptNode::kAttribute, "v", 2);
    EXPECT_FALSE(trailing.ReadQuotedValue(value, buffer));
    EXPECT_STREQ(buffer, "ab");
    ScriptDocument escapedLast(R"(v="ab\q)");
    EXPECT_FALSE(escapedLast.ReadQuotedValue(value, buffer))
        << "the escaped character is the last one";
}

} // namespace
