// The text steps of the typed commands: the cut between characters, word skipping, the
// block-list name check and the prison order.

#include "game/ChatCommandText.h"

#include "data/TextFilterTable.h"
#include "platform/Cp949.h"
#include "tests/data/DataTestFiles.h"
#include "tools/zrn/ZrnWriter.h"

#include <gtest/gtest.h>

#include <string>

TEST(ChatCommandText, CutsBetweenWholeCharactersAndDropsAnEndingLeadByte) {
    // 125 ASCII bytes and a Hangul syllable: 127 bytes fit exactly.
    const std::string kFits = std::string(125, 'a') + "\xB0\xA1";
    // 126 ASCII bytes and a syllable: its lead byte would be byte 127.
    const std::string kSplit = std::string(126, 'a') + "\xB0\xA1";
    // 126 ASCII bytes and a lone lead byte at the end.
    const std::string kLone = std::string(126, 'a') + "\xB0";
    const struct {
        const std::string* text;
        std::size_t expected;
    } kCases[] = {{&kFits, 127}, {&kSplit, 126}, {&kLone, 126}};
    for (const auto& kCase : kCases) {
        const std::size_t uiLength = ChatTextBytes(*kCase.text, 127);
        EXPECT_EQ(uiLength, kCase.expected);
        std::string kUtf8;
        EXPECT_TRUE(platform::Cp949ToUtf8(kCase.text->substr(0, uiLength), kUtf8))
            << "the cut holds whole characters";
    }
    EXPECT_EQ(ChatTextBytes("", 127), 0u);
}

TEST(ChatCommandText, SkipsAWordWithItsDoubleByteCharactersAndTheBlanks) {
    // A trail byte 0x20 is part of its character, not a blank.
    const std::string kText = "ab\xB0\x20x   rest of it";
    EXPECT_EQ(ChatWordAt(kText, 0), "ab\xB0\x20x");
    EXPECT_EQ(std::string_view(kText).substr(SkipChatWord(kText, 0)), "rest of it");
    EXPECT_EQ(SkipChatWord("word", 0), 4u);
    EXPECT_EQ(SkipChatWord("", 0), 0u);
    EXPECT_EQ(TrimTrailingBlanks("hi   "), "hi");
    EXPECT_EQ(TrimTrailingBlanks("   "), "");
}

TEST(ChatCommandText, BlockableNamesAreAsciiWordsThatAreNoBadNames) {
    DataTestRoot kRoot;
    ZrnWriter kWriter(BadNameFilterTable::kTableId);
    kWriter.AddRow(ZrnRowBuilder(36).Text(0, 32, "GM").U32(32, 1));
    kRoot.Write("ResSystem/BadNameFilter.zrn", kWriter);
    ResetTextFilters();
    const struct {
        const char* name;
        bool blockable;
    } kCases[] = {
        {"Bob_2", true},  {"bob", true},       {"x-y", false},        {"a b", false},
        {"b@d", false},   {"theGMx", false},   {"\xC7\xD1", false}, // a Hangul syllable
        {"\xA4\xA1", false}, // a Hangul letter outside the syllables
    };
    for (const auto& kCase : kCases) {
        EXPECT_EQ(IsBlockableName(kCase.name), kCase.blockable) << kCase.name;
    }
    ResetTextFilters();
    BadNameFilterTable::ReleaseInstance();
}

// The three checks of a typed name, each on its own: symbols (the blank refused, the
// underscore and the caret allowed, double-byte characters stepped over), word bytes (any
// double-byte character is none) and Hangul syllables (codes 0..2349 of the code page).
TEST(ChatCommandText, NameChecksTellSymbolsWordBytesAndHangul) {
    const struct {
        const char* m_pcName;
        bool m_bSymbol;
        bool m_bNonWord;
        bool m_bNonHangul;
    } kCases[] = {
        {"Bob_2", false, false, false},
        {"a^b", false, true, false},
        {"a=b{}", false, true, false},
        {"a b", true, true, false},
        {"b@d", true, true, false},
        {"", false, false, false},
        {"\xB0\xA1", false, true, false},      // code 0, the first syllable
        {"\xC8\xFE", false, true, false},      // code 2,349, the last syllable
        {"\xC9\xA1", false, true, true},       // code 2,350
        {"\xA4\xA1", false, true, true},       // a Hangul letter, below the syllables
        {"\xB0\x20x", false, true, true},      // the blank as a trail byte is no blank
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcName);
        EXPECT_EQ(HasForbiddenNameSymbol(kCase.m_pcName), kCase.m_bSymbol);
        EXPECT_EQ(HasNonWordChar(kCase.m_pcName), kCase.m_bNonWord);
        EXPECT_EQ(HasNonHangulDbcsChar(kCase.m_pcName), kCase.m_bNonHangul);
    }
    EXPECT_FALSE(IsNonHangulDbcsChar('A', 0xFF)) << "no lead byte";
    EXPECT_TRUE(IsNonHangulDbcsChar(0xC9, 0xA1));
    EXPECT_FALSE(IsNonHangulDbcsChar(0xC9, 0xA0)) << "the same code 2,349 as C8 FE";
    // A symbol past the first 90 bytes is not looked at.
    EXPECT_FALSE(HasForbiddenNameSymbol(std::string(90, 'a') + " b"));
}

TEST(ChatCommandText, PrisonOrdersReadFourFieldsOrNameTheirError) {
    const struct {
        const char* text;
        bool needMinutes;
        std::uint32_t error;
    } kCases[] = {
        {"Bob", true, kPrisonNoMinutesText},
        {"Bob 30", true, kPrisonNoReasonText},
        {"Bob 0 spam talk", true, kPrisonZeroMinutesText},
        {"Bob 0 spam talk", false, 0},
        {"Bob 30 spam", true, kPrisonNoRemarkText},
        {"Bob 30 spam  ", true, kPrisonEmptyRemarkText},
        {"Bob 30 spam said  bad things", true, 0},
    };
    for (const auto& kCase : kCases) {
        PrisonOrder kOrder;
        EXPECT_EQ(ParsePrisonOrder(kCase.text, kCase.needMinutes, kOrder), kCase.error) << kCase.text;
    }
    PrisonOrder kOrder;
    ASSERT_EQ(ParsePrisonOrder("  Bob   30  spam said  bad things", true, kOrder), 0u);
    EXPECT_EQ(kOrder.m_kName, "Bob");
    EXPECT_EQ(kOrder.m_iMinutes, 30);
    EXPECT_EQ(kOrder.m_kReason, "spam");
    EXPECT_EQ(kOrder.m_kRemark, "said  bad things");
}
