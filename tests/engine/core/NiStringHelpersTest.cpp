#include "engine/core/NiStringHelpers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(SafeSprintf, FormatsAndAlwaysTerminates) {
    char buffer[8];
    EXPECT_EQ(SafeSprintf(buffer, sizeof(buffer), "%s%d", "ab", 12), 4);
    EXPECT_STREQ(buffer, "ab12");

    // Too long: the first size - 1 characters stay and their count is returned.
    std::memset(buffer, 'z', sizeof(buffer));
    EXPECT_EQ(SafeSprintf(buffer, sizeof(buffer), "%s", "abcdefghijkl"), 7);
    EXPECT_STREQ(buffer, "abcdefg");

    std::memset(buffer, 'z', sizeof(buffer));
    EXPECT_EQ(SafeSprintf(buffer, 1, "%s", "abc"), 0);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], 'z');

    // Size 0 leaves the buffer alone and answers 1.
    std::memset(buffer, 'z', sizeof(buffer));
    EXPECT_EQ(SafeSprintf(buffer, 0, "%s", "abc"), 1);
    EXPECT_EQ(buffer[0], 'z');
    EXPECT_EQ(SafeSprintf(nullptr, 0, "%s", "abc"), 1);

    // The result used as an offset never leaves the buffer.
    char path[12];
    int used = SafeSprintf(path, sizeof(path), "%s", "ResSystem\\");
    used +=
        SafeSprintf(path + used, sizeof(path) - static_cast<size_t>(used), "%s", "ItemInfo.zrn");
    EXPECT_EQ(used, 11);
    EXPECT_STREQ(path, "ResSystem\\I");
}

TEST(MakeFullPath, KeepsDriveNamesAndSkipsLeadingDotsAndSeparators) {
    struct Case {
        const char* folder;
        const char* name;
        const char* full;
    };
    const Case cases[] = {
        {"ResMap\\", "field.nif", "ResMap\\field.nif"},
        {"ResMap\\", ".\\field.nif", "ResMap\\field.nif"},
        {"ResMap\\", "..\\..\\field.nif", "ResMap\\field.nif"},
        {"ResMap\\", "./sub/field.nif", "ResMap\\sub/field.nif"},
        {"ResMap\\", "c:\\other\\field.nif", "c:\\other\\field.nif"},
        {"", "/etc/passwd", "etc/passwd"}, // never becomes an absolute path
        {"ResMap\\", "...", "ResMap\\"},
        {"ResMap\\", "", "ResMap\\"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakeFullPath(c.folder, c.name), c.full) << c.name;
    }
}

TEST(StringCompareNoCase, IgnoresLetterCaseOnly) {
    EXPECT_EQ(StringCompareNoCase("ItemInfo.ZRN", "iteminfo.zrn"), 0);
    EXPECT_LT(StringCompareNoCase("abc", "ABD"), 0);
    EXPECT_GT(StringCompareNoCase("abcd", "ABC"), 0);
    EXPECT_LT(StringCompareNoCase("", "a"), 0);
    // Letters compare as lower case, so '_' sorts before every letter.
    EXPECT_LT(StringCompareNoCase("_", "A"), 0);
    EXPECT_GT(StringCompareNoCase("\xC7", "a"), 0);    // bytes above 127 compare unsigned
    EXPECT_NE(StringCompareNoCase("\xC7", "\xE7"), 0); // and are not folded
    EXPECT_EQ(StringCompareNoCase(static_cast<const char*>(nullptr), nullptr), 0);
    EXPECT_LT(StringCompareNoCase(nullptr, ""), 0);
    EXPECT_GT(StringCompareNoCase("", nullptr), 0);
    EXPECT_EQ(StringCompareNoCase(std::string("NiNode"), std::string_view("ninode")), 0);
}

} // namespace
