/*
 * Checks the reading of INI-style text, first parsed straight from memory and then through files
 * under a temporary data folder. The first test feeds one string to a ProfileFile and asks it for
 * section and key pairs, where a null result means not found and an empty string is a real value.
 * The second writes files through TestDataRoot and reads them with the free functions, which take
 * a default and cut what they return to a maximum length.
 */
#include "platform/ProfileFile.h"

#include "tests/support/TestDataRoot.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Lines end in CR LF up to the second section and in a bare LF after it, so both endings are
// covered. The last header repeats the first section's name in lower case.
const char* const kProfileText = "; leading comment\r\n"
                                 "orphan=outside any section\r\n"
                                 "  [ World Setting ]  \r\n"
                                 "  Ground_DL_Enable =  TRUE  \r\n"
                                 "Quoted=\"  kept blanks \"\r\n"
                                 "Single='a'\r\n"
                                 "Mixed=\"a'\r\n"
                                 "Inner=\"a\" b \"c\"\r\n"
                                 "Lonely=\"\r\n"
                                 "Twice=first\r\n"
                                 "twice=second\r\n"
                                 "  ; Commented=yes\r\n"
                                 "NoEquals\r\n"
                                 "=empty key\r\n"
                                 "Empty=\r\n"
                                 "Path=C:\\x=y\r\n"
                                 "[GlowScreenEffect]\n"
                                 "Enable=TRUE\n"
                                 "[world setting]\n"
                                 "Later=never seen\n";

TEST(ProfileFileTest, NamesInAnyCaseBlanksTrimmedOneQuotePairRemovedFirstMatchWins) {
    platform::ProfileFile file;
    file.Parse(kProfileText);
    struct Case {
        const char* section;
        const char* key;
        const char* value; // null: not found
    };
    // A value starts after the first equals sign, so Path keeps its own "=y". Quotes go only as a
    // matching outer pair: Inner loses its first and last quote but keeps the two inside, while
    // Mixed and Lonely stay whole.
    const Case cases[] = {
        {"World Setting", "Ground_DL_Enable", "TRUE"},
        {"WORLD SETTING", "ground_dl_enable", "TRUE"},
        {"World Setting", "Quoted", "  kept blanks "},
        {"World Setting", "Single", "a"},
        {"World Setting", "Mixed", "\"a'"},
        {"World Setting", "Inner", "a\" b \"c"},
        {"World Setting", "Lonely", "\""},
        {"World Setting", "TWICE", "first"},
        {"World Setting", "Commented", nullptr},
        {"World Setting", "; Commented", nullptr},
        {"World Setting", "NoEquals", nullptr},
        {"World Setting", "", nullptr},
        {"World Setting", "Empty", ""},
        {"World Setting", "Path", "C:\\x=y"},
        {"World Setting", "orphan", nullptr},
        {"GlowScreenEffect", "Enable", "TRUE"},
        // A second section of the same name is never searched.
        {"World Setting", "Later", nullptr},
        {"WorldSetting", "Ground_DL_Enable", nullptr},
    };
    for (const Case& c : cases) {
        const std::string* value = file.Find(c.section, c.key);
        if (c.value) {
            ASSERT_NE(value, nullptr) << c.section << "/" << c.key;
            EXPECT_EQ(*value, c.value) << c.section << "/" << c.key;
        } else {
            // The value is dereferenced in the message only when the check fails, which is just
            // when it is not null.
            EXPECT_EQ(value, nullptr) << c.section << "/" << c.key << " = " << *value;
        }
    }
    // The repeated section counts on its own although its keys are not found, and the orphan line
    // before the first header adds no section.
    EXPECT_EQ(file.GetSectionCount(), 3u);
}

TEST(ProfileFileTest, ReadsFilesOfTheDataFolderWithDefaultsAndCutValues) {
    TestDataRoot root("profile");
    const std::string longValue(300, 'v');
    // Long is 45 characters over the default cut of 255, and Exact sits right on it.
    root.WriteText("Map/Field.conf", std::string("[Section]\nKey=value\nLong=") + longValue +
                                         "\nExact=" + std::string(255, 'e') + "\n");

    // The file was written as Map/Field.conf, so separators and letter case may both differ in a
    // lookup.
    EXPECT_TRUE(platform::ProfileFileExists("map\\FIELD.conf"));
    EXPECT_FALSE(platform::ProfileFileExists("Map\\Missing.conf"));
    EXPECT_FALSE(platform::ProfileFileExists("Map")) << "a folder is not a file";

    EXPECT_EQ(platform::GetPrivateProfileString("section", "KEY", "dflt", "Map\\Field.conf"),
              "value");
    EXPECT_EQ(platform::GetPrivateProfileString("Section", "None", "dflt", "Map\\Field.conf"),
              "dflt");
    EXPECT_EQ(platform::GetPrivateProfileString("Section", "Key", "dflt", "Map\\Missing.conf"),
              "dflt");
    EXPECT_EQ(platform::GetPrivateProfileString("Section", "Long", "", "Map\\Field.conf"),
              std::string(255, 'v'));
    EXPECT_EQ(platform::GetPrivateProfileString("Section", "Exact", "", "Map\\Field.conf"),
              std::string(255, 'e'));
    // The size counts the characters kept: 3 turns "value" into "val".
    EXPECT_EQ(platform::GetPrivateProfileString("Section", "Key", "", "Map\\Field.conf", 3), "val");
    EXPECT_EQ(platform::GetPrivateProfileString("Section", "None", std::string(300, 'd'),
                                                "Map\\Field.conf"),
              std::string(255, 'd'))
        << "the default is cut as well";

    // A file larger than the limit is not read.
    root.WriteText("Map/Huge.conf", "[S]\nK=V\n" + std::string(platform::kProfileFileMaxSize, ';'));
    // The text is 8 bytes over the limit, so even the key on its second line is out of reach and
    // the default comes back.
    platform::ProfileFile huge;
    EXPECT_FALSE(huge.Load("Map\\Huge.conf"));
    EXPECT_EQ(platform::GetPrivateProfileString("S", "K", "d", "Map\\Huge.conf"), "d");
}

} // namespace
