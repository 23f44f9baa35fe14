#include "data/ScriptDocument.h"
#include "data/WdTextCodeV0_3.h"

#include "platform/MessageBox.h"
#include "tests/data/DataTestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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
    EXPECT_EQ(next, 0u);
}

TEST(WdTextCodeV0_3, LoadingStopsAtByteFFAndReportsMissingFiles) {
    DataTestRoot root;
    const std::string bytes = "ab\r\ncd\xFF"
                              "ef";
    root.WriteBytes("ResMap/Objects.txt", std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    WdTextCodeV0_3 code;
    ASSERT_TRUE(code.LoadFile("ResMap\\objects.txt"));
    EXPECT_STREQ(code.GetText(), "ab\ncd");
    EXPECT_EQ(code.GetLength(), 5u);

    std::vector<std::string> boxes;
    platform::MessageBoxPresenter previous =
        platform::SetMessageBoxPresenter([&](std::string_view text, std::string_view caption) {
            boxes.push_back(std::string(caption) + "|" + std::string(text));
        });
    EXPECT_FALSE(code.LoadFile("ResMap\\Missing.txt"));
    platform::SetMessageBoxPresenter(previous);
    EXPECT_EQ(boxes, (std::vector<std::string>{"FileOpenError|ResMap\\Missing.txt"}));
    EXPECT_STREQ(code.GetText(), "ab\ncd") << "the previous text stays";
}

TEST(ScriptDocument, QuotedValues) {
    const std::string text = R"(<node text="say \"hi\"\nnow" other="x" empty="" last="abc)";
    ScriptDocument document(text);
    ScriptNode node(0, "node", 0);
    node.AddChild(ScriptNode::kAttribute, "text", text.find("text=") + 5);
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

    ScriptDocument noQuote("name=value");
    ScriptNode bare(ScriptNode::kAttribute, "name", 5);
    buffer[0] = 'x';
    EXPECT_TRUE(noQuote.ReadQuotedValue(bare, buffer));
    EXPECT_STREQ(buffer, "");

    ScriptDocument trailing(R"(v="ab\)");
    ScriptNode value(ScriptNode::kAttribute, "v", 2);
    EXPECT_FALSE(trailing.ReadQuotedValue(value, buffer));
    EXPECT_STREQ(buffer, "ab");
    ScriptDocument escapedLast(R"(v="ab\q)");
    EXPECT_FALSE(escapedLast.ReadQuotedValue(value, buffer))
        << "the escaped character is the last one";
}

} // namespace
