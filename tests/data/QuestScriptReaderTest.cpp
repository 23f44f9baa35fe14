/*
 * Runs short quest scripts through the script reader and compares the tokens, the remaining text
 * and the expanded player name with expected strings. ScriptTokens drives a reader until its end
 * token and writes what it saw as one line, so a whole script is checked with one comparison. The
 * other tests cover skipping event blocks, opening a text by dialogue id through a CQuest and its
 * table, and replacing "%n" within a size limit.
 */
#include "data/QuestScriptReader.h"

#include "data/CDataReader.h"
#include "data/CQuest.h"
#include "data/QuestInfoTable.h"
#include "tests/data/QuestFixtures.h"
#include "tools/zrn/ZrnWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every token of a script, one word each: the kind, then what it carries.
std::string ScriptTokens(std::string_view script, std::size_t limit = 64) {
    QuestScriptReader reader(script);
    std::string out;
    // One token object is reused for all calls, so a label or value left over from the previous
    // token would show in the output.
    QuestScriptToken token;
    // The limit keeps a reader that never reaches its end from looping forever; running out of it
    // is reported as a failure below.
    for (std::size_t i = 0; i < limit; ++i) {
        const QuestScriptReader::Kind kind = reader.NextToken(token);
        EXPECT_EQ(kind, token.m_eKind);
        if (!out.empty()) {
            out += ' ';
        }
        out += std::to_string(kind);
        // The numbers in the expected strings follow from these cases: 0 is a text run, 7 a
        // button, 8 an NPC button, 9 a scenario, 11 the end, 13 an emotion and 15 a delay. Kinds
        // without a case print their number alone.
        switch (kind) {
        case QuestScriptReader::kText:
            out += "'" + std::string(token.m_kText) + "'";
            break;
        case QuestScriptReader::kButton:
            out += "'" + std::string(token.m_kText) + "'=" + std::to_string(token.m_iValue);
            break;
        case QuestScriptReader::kNpcButton:
            out += "'" + std::string(token.m_kText) + "'>'" + std::string(token.m_kAction) + "'";
            break;
        case QuestScriptReader::kScenario:
        case QuestScriptReader::kEmotion:
        case QuestScriptReader::kDelay:
            out += "=" + std::to_string(token.m_iValue);
            break;
        case QuestScriptReader::kEnd:
            return out;
        default:
            break;
        }
    }
    ADD_FAILURE() << "no end after " << limit << " tokens: " << out;
    return out;
}

TEST(QuestScriptReader, TokensOfScripts) {
    // A button takes the first two brackets after the next "=", even if that sign is on a later
    // line, and then drops the rest of the line with its break. So "[BUTTON] [Yes] [3]\nText =
    // [No] [4]\n" gives only "No" with 4. When no "=" follows or a bracket is missing, kind 14
    // comes out and the script is used up.
    const struct {
        // A view, not a C string, so a case can hold a NUL byte inside its length. The reader ends
        // at that byte: five bytes "ab\0cd" give the text "ab" and the end.
        std::string_view script;
        // Values are read as leading digits: "5s" gives 5, "x" gives 0, and 99999999999 is held at
        // 2147483647. A stray "]" turns the run before it into kind 14 without its text, so
        // "Hello]world" keeps only "world". Keywords must match in letter case and spacing, which
        // is why "[Name]" and "[NAME ]" are also kind 14.
        const char* tokens;
    } cases[] = {
        {"", "11"},
        {"Hello", "0'Hello' 11"},
        {"Hi [NAME]!\nBye", "0'Hi ' 1 0'!' 2 0'Bye' 11"},
        {"[BUTTON]=[Yes][3]\n[BUTTON] = [Yes] [3] never shown\nafter", "7'Yes'=3 7'Yes'=3 0'after' 11"},
        {"[BUTTON] [Yes] [3]\nText = [No] [4]\n", "7'No'=4 11"},
        {"[BUTTON] [Yes] [3]\nno equals sign", "14 11"},
        {"[BUTTON_NPC] = [Shop] [opendlg shop]\n[END]", "8'Shop'>'opendlg shop' 16 11"},
        {"[BUTTON_NPC] = [Shop] [opendlg shop]\n[END]x", "8'Shop'>'opendlg shop' 16 0'x' 11"},
        {"[BUTTON]=[Yes]", "14 11"},
        {"[BUTTON]=[Yes] [3", "14 11"},
        {"[BUTTON]=[Ye", "14 11"},
        {"[NEXT] rest\nmore", "7''=1 0'more' 11"},
        {"[LINE] x\n[SHOW_REWARD] y\n[EVENT] z\n[MENU] w\nend", "4 3 6 12 0'end' 11"},
        {"[SCENARIO] [12] tail\n[EMOTION][-3]\n[DELAY] [x]\n[DELAY]\t[5s]", "9=12 13=-3 15=0 15=5 11"},
        {"[DELAY] [99999999999]", "15=2147483647 11"},
        {"[DELAY] no bracket\nnext", "14 0'no bracket' 2 0'next' 11"},
        {"Hello]world", "14 0'world' 11"},
        {"]x", "14 0'x' 11"},
        {"[Name] [name] [NAME ]", "14 0' ' 14 0' ' 14 11"},
        {"text [unclosed", "0'text ' 14 11"},
        {"[", "14 11"},
        {"a\n\nb", "0'a' 2 2 0'b' 11"},
        // A double-byte character whose trail byte looks like "]" or "[" is one character.
        {"\xB0]\xB0[x", "0'\xB0]\xB0[x' 11"},
        {"[\xB0]]", "14 11"},
        // A lead byte at the very end is one byte.
        {"ab\xB0", "0'ab\xB0' 11"},
        {std::string_view("ab\0cd", 5), "0'ab' 11"},
        {std::string_view("\0cd", 3), "11"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScriptTokens(c.script), c.tokens) << c.script;
    }
}

TEST(QuestScriptReader, LongBracketsAreCutAndReadOn) {
    // A bracket past 128 bytes is cut there: the keyword is unknown, the cursor stays
    // inside the bracket and the rest reads as a run up to the stray "]".
    const std::string script = "[" + std::string(200, 'A') + "]after";
    // The first 14 is the bracket cut after 128 letters. The 72 letters left over end at the stray
    // "]" and give the second 14.
    EXPECT_EQ(ScriptTokens(script), "14 14 0'after' 11");
    // The cut never splits a double-byte character.
    std::string wide = "[BUTTON]=[" + std::string(127, 'a') + "\xB0\xA1" + "][1]";
    // The label would be 127 + 2 = 129 bytes, so the double-byte character no longer fits. The
    // three 14s are the broken button, the leftover character up to "]", and "[1]" read as an
    // unknown keyword.
    EXPECT_EQ(ScriptTokens(wide), "14 14 14 11");
    // A label of exactly 128 bytes is kept whole.
    std::string full = "[BUTTON]=[" + std::string(128, 'b') + "][2]";
    EXPECT_EQ(ScriptTokens(full), "7'" + std::string(128, 'b') + "'=2 11");
}

TEST(QuestScriptReader, TextsStayValidUntilTheNextToken) {
    QuestScriptReader reader("[BUTTON_NPC]=[One][first]\n[BUTTON_NPC]=[Two][second]\n");
    QuestScriptToken first;
    ASSERT_EQ(reader.NextToken(first), QuestScriptReader::kNpcButton);
    // The token's texts are views, so they are copied into strings before the next call, which may
    // overwrite what they point to.
    const std::string label(first.m_kText);
    const std::string action(first.m_kAction);
    QuestScriptToken second;
    ASSERT_EQ(reader.NextToken(second), QuestScriptReader::kNpcButton);
    EXPECT_EQ(label, "One");
    EXPECT_EQ(action, "first");
    EXPECT_EQ(second.m_kText, "Two");
    EXPECT_EQ(second.m_kAction, "second");
}

TEST(QuestScriptReader, SkipEventsPassesWholeBlocks) {
    // Two "[END]" marks make three blocks.
    const std::string_view greeting = "first\n[END]\nsecond\n[END]\nthird";
    const struct {
        std::int32_t count;
        // The rest begins directly after the mark, so the line break behind "[END]" is still
        // there. A count of 3 is more than the two marks and leaves nothing.
        const char* rest;
    } cases[] = {{0, "first\n[END]\nsecond\n[END]\nthird"}, {1, "\nsecond\n[END]\nthird"}, {2, "\nthird"}, {3, ""}};
    for (const auto& c : cases) {
        // The reader starts without a script; SkipEvents supplies the text as well as the position
        // in it.
        QuestScriptReader reader;
        reader.SkipEvents(greeting, c.count);
        EXPECT_EQ(reader.GetRest(), c.rest) << c.count;
    }
    QuestScriptReader reader("kept");
    reader.SkipEvents("", 2);
    EXPECT_EQ(reader.GetRest(), "kept") << "an empty text leaves the reader alone";
}

TEST(QuestScriptReader, OpenReadsTheDialogueTable) {
    ZrnWriter dialog(1);
    // Covers a repeated id, where the first row must win, and an id whose text is empty; id 7 is
    // in no row.
    for (const auto& [id, text] : std::vector<std::pair<std::uint32_t, std::string>>{
             {5, "Hello [NAME]"}, {6, ""}, {5, "shadowed"}}) {
        ZrnRowBuilder row(4);
        row.U32(0, id).Text(4, text.size() + 1, text);
        dialog.AddRow(row);
    }
    const std::vector<std::uint8_t> bytes = dialog.Build();
    CDataReader reader;
    ASSERT_TRUE(reader.LoadFromMemory(bytes.data(), bytes.size(), ""));
    QuestInfoTable table(&reader);
    ASSERT_TRUE(LoadQuests(table, {QuestRow(1)}));
    // The text is reached in steps: the script reader asks the CQuest, which goes through the
    // quest table to the dialogue reader.
    CQuest quests(&table);

    const struct {
        const CQuest* quests;
        std::uint32_t id;
        // A missing id, an empty text and a null CQuest all end the same way, as an empty script.
        const char* rest;
    } cases[] = {{&quests, 5, "Hello [NAME]"}, {&quests, 6, ""}, {&quests, 7, ""}, {nullptr, 5, ""}};
    for (const auto& c : cases) {
        QuestScriptReader script;
        script.Open(c.quests, c.id);
        EXPECT_EQ(script.GetRest(), c.rest) << c.id;
        QuestScriptToken token;
        // The first token is the end exactly when nothing was opened.
        EXPECT_EQ(script.NextToken(token) == QuestScriptReader::kEnd, std::string_view(c.rest).empty()) << c.id;
    }
}

TEST(ExpandPlayerName, ReplacesPercentNWithinTheRoom) {
    const struct {
        // A "%" not followed by "n" is dropped and the next character is kept: "100%d %" becomes
        // "100d ". In "50%%n" the first "%" goes and the second forms "%n", which gives "50Bo".
        std::string_view text;
        // The name ends at a NUL byte and is cut after 20 characters, so the alphabet stops at
        // "T".
        std::string_view name;
        // The size counts the terminator: 6 leaves room for the five characters "Hi Ar", and both
        // 1 and 0 leave room for none.
        std::size_t size;
        const char* expected;
    } cases[] = {
        {"Hi %n!", "Aria", 64, "Hi Aria!"},
        {"%n%n", "Bo", 64, "BoBo"},
        {"100%d %", "Bo", 64, "100d "},
        {"50%%n", "Bo", 64, "50Bo"},
        {"Hi %n", "Aria", 6, "Hi Ar"},
        {"Hi %n", "Aria", 1, ""},
        {"Hi %n", "Aria", 0, ""},
        {"%n", std::string_view("Ab\0cd", 5), 64, "Ab"},
        {"%n", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 64, "ABCDEFGHIJKLMNOPQRST"},
        {std::string_view("a\0b", 3), "x", 64, "a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExpandPlayerName(c.text, c.name, c.size), c.expected) << c.text << " / " << c.size;
    }
}

} // namespace
