/*
 * Checks that loaded "name = value" text overrides the caller's defaults until Reset, that refused
 * text leaves earlier overrides standing, and that hex bytes parse completely or not at all.
 */
#include "platform/Settings.h"

#include <gtest/gtest.h>

namespace {

TEST(Settings, OverridesReplaceDefaultsUntilReset) {
    platform::Settings settings;
    EXPECT_EQ(settings.GetText("salt", "built-in"), "built-in");
    // Blanks around names and values are dropped, and a # comment may follow a value.
    ASSERT_TRUE(settings.LoadText("# our values\n salt = abc \n\ntable = 01 02 0a ff # four\n"));
    EXPECT_EQ(settings.GetText("salt", "built-in"), "abc");
    EXPECT_EQ(settings.GetBytes("table", {0, 0, 0, 0}), (std::vector<std::uint8_t>{1, 2, 10, 255}));
    // A table of the wrong size keeps the default.
    EXPECT_EQ(settings.GetBytes("table", {7, 7}), (std::vector<std::uint8_t>{7, 7}));
    settings.Reset();
    EXPECT_EQ(settings.GetText("salt", "built-in"), "built-in");
}

TEST(Settings, MalformedTextChangesNothing) {
    platform::Settings settings;
    ASSERT_TRUE(settings.LoadText("a = 1"));
    // The first line is valid, yet b must not be set: text is taken whole or not at all.
    EXPECT_FALSE(settings.LoadText("b = 2\nno equals sign\n"));
    EXPECT_EQ(settings.GetText("a", ""), "1");
    EXPECT_EQ(settings.GetText("b", "none"), "none");
    EXPECT_FALSE(settings.LoadText(" = value"));
    EXPECT_FALSE(settings.LoadFile("/nonexistent/settings.conf"));
}

TEST(Settings, HexBytesRejectBadDigits) {
    std::vector<std::uint8_t> bytes = {9};
    EXPECT_TRUE(platform::ParseHexBytes("DEad,bEEf", bytes));
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0xDE, 0xAD, 0xBE, 0xEF}));
    // Three digits leave half a byte over.
    EXPECT_FALSE(platform::ParseHexBytes("abc", bytes));
    EXPECT_FALSE(platform::ParseHexBytes("0g", bytes));
    EXPECT_EQ(bytes.size(), 4u); // unchanged on failure
}

} // namespace
