/*
 * Runs the three name checks and the fixed-size name field through byte-level cases. One table
 * gives a name and the answer expected from each check, so a row shows where the checks disagree.
 * A second test goes through the symbol set byte by byte, and a third copies names into the
 * 20-byte field and reads them back.
 */
#include "login/NameRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NameRuleCase {
    const char* m_pcWhat;
    std::string m_kName;
    bool m_bForeign;
    bool m_bSymbol;
    bool m_bNotAlnum;
};

} // namespace

TEST(NameRules, NamesAreCheckedByteByByte) {
    // The checks are independent: "Ann=" fails only the alphanumeric one, while an underscore
    // counts as alphanumeric and the empty name passes all three.
    const NameRuleCase cases[] = {
        {"four alphanumerics", "ab12", false, false, false},
        {"letters, digits and underscores", "Ann_07", false, false, false},
        {"empty", "", false, false, false},
        {"a space", "Ann Lee", false, true, true},
        {"a hyphen", "Ann-Lee", false, true, true},
        {"a dot", "Ann.Lee", false, true, true},
        {"a bracket", "Ann]", false, true, true},
        {"an equals sign is no symbol", "Ann=", false, false, true},
        // Hangul syllables of KS X 1001: lead 0xB0-0xC8, trail 0xA1-0xFE.
        {"the first Hangul syllable", "\xB0\xA1", false, false, true},
        {"the last Hangul syllable", "\xC8\xFE", false, false, true},
        {"just before the first", "\xB0\xA0", true, false, true},
        {"just after the last", "\xC8\xFF", true, false, true},
        {"a Hanja character", "\xCA\xA1", true, false, true},
        {"an extended Hangul character", "\x81\x41", true, false, true},
        {"3 bytes: a syllable and a letter", "\xB0\xA1z", false, false, true},
        {"3 bytes: a syllable and a lone lead byte", "\xB0\xA1\xB0", true, false, true},
        {"a lead byte at the end pairs with zero", "a\xC8", false, false, true},
        {"a trail byte that looks like a symbol is part of its character", "\xB0\x5C", true, false,
         true},
        {"bytes from 0x80 are not alphanumeric", "\x80", false, false, true},
    };
    for (const NameRuleCase& c : cases) {
        EXPECT_EQ(IsNameWithForeignWideChar(c.m_kName), c.m_bForeign) << c.m_pcWhat;
        EXPECT_EQ(IsNameWithSymbol(c.m_kName), c.m_bSymbol) << c.m_pcWhat;
        EXPECT_EQ(IsNameNotAlnum(c.m_kName), c.m_bNotAlnum) << c.m_pcWhat;
    }
}

TEST(NameRules, EverySymbolByteAndOnlyTheFirstNinetyBytes) {
    const std::string symbols = " '\\/:*?<>|~!@%&;.,\"`()+-#$[]";
    // Guards the list against a slip in its escapes: the backslash and the quote count as one byte
    // each.
    ASSERT_EQ(symbols.size(), 28u);
    for (char symbol : symbols) {
        EXPECT_TRUE(IsNameWithSymbol(std::string("ab") + symbol)) << symbol;
    }
    // 0x21 to 0x7E is printable ASCII without the space, which the list already holds.
    for (int byte = 0x21; byte < 0x7F; ++byte) {
        if (symbols.find(static_cast<char>(byte)) == std::string::npos) {
            EXPECT_FALSE(IsNameWithSymbol(std::string(1, static_cast<char>(byte)))) << byte;
        }
    }
    // The exclamation mark is byte 90 here and byte 91 in the next check, where it is no longer
    // looked at.
    EXPECT_TRUE(IsNameWithSymbol(std::string(89, 'a') + "!"));
    EXPECT_FALSE(IsNameWithSymbol(std::string(90, 'a') + "!"));
}

TEST(NameRules, NamesFillTheirTwentyByteField) {
    CharName field;
    // Filled with a non-zero byte, so the zero found at index 19 must come from the copy's
    // padding.
    field.fill(0xEE);
    CopyName20(field, "Ann");
    EXPECT_EQ(CharNameText(field), "Ann");
    EXPECT_EQ(field[19], 0);
    CopyName20(field, std::string(25, 'n'));
    EXPECT_EQ(CharNameText(field), std::string(20, 'n')) << "no terminator at 20 bytes";
}
