// The world configuration list read from a profile file ("Default.conf").

#include "effects/WorldConfigList.h"
#include "tests/support/TestDataRoot.h"

#include <gtest/gtest.h>

namespace {

// Checks how WorldConfigList turns profile text into named objects that hold keys with their
// values. Load reads a file by name, while LoadText takes the text itself and can be called again
// to merge more into the same list. File, section and key names match in any case. Values are kept
// as trimmed strings, and GetBool converts them when asked, returning false if the text is not a
// boolean.
TEST(WorldConfigListTest, ReadsSectionsAndValuesInAnyCase) {
    TestDataRoot root("world_config");
    root.WriteText("Default.conf",
                   "; defaults\r\n[WorldSetting]\r\nGround_DL_Enable = FALSE\r\n\r\n"
                   "[GlowScreenEffect]\nEnable=1\nGlowness= 0.5 \n");
    WorldConfigList list;
    ASSERT_TRUE(list.Load("default.CONF"));
    EXPECT_EQ(list.GetCount(), 2u);
    CWorldConfig* world = list.Find("worldsetting");
    ASSERT_NE(world, nullptr);
    bool value = true;
    EXPECT_TRUE(world->GetBool("ground_dl_enable", value));
    EXPECT_FALSE(value);
    CWorldConfig* glow = list.Find("GlowScreenEffect");
    ASSERT_NE(glow, nullptr);
    EXPECT_TRUE(glow->GetBool("Enable", value));
    EXPECT_TRUE(value);
    ASSERT_NE(glow->FindValue("Glowness"), nullptr);
    EXPECT_EQ(*glow->FindValue("Glowness"), "0.5");
    EXPECT_FALSE(glow->GetBool("Glowness", value)) << "not a boolean";
    EXPECT_EQ(list.Find("Missing"), nullptr);
}

TEST(WorldConfigListTest, ALaterFileUpdatesTheObjectsItNames) {
    WorldConfigList list;
    ASSERT_TRUE(list.LoadText("[A]\nx=1\ny=2\n"));
    // "[a]" and "X" match the existing names, so x goes from 1 to 0 in the same object, while y,
    // which this text does not mention, keeps its 2.
    ASSERT_TRUE(list.LoadText("[a]\nX=0\n"));
    EXPECT_EQ(list.GetCount(), 1u);
    bool value = true;
    EXPECT_TRUE(list.Find("A")->GetBool("x", value));
    EXPECT_FALSE(value);
    EXPECT_EQ(*list.Find("A")->FindValue("y"), "2");
}

TEST(WorldConfigListTest, RefusesMalformedLinesAndMissingFiles) {
    struct Case {
        const char* m_pcText;
        // LoadText does not roll back: a section opened before the bad line stays, so "[A]",
        // "x=1", "junk" fails yet leaves one object.
        std::size_t m_uiObjectsKept;
    };
    const Case cases[] = {
        {"x=1\n", 0},            // a value outside any section
        {"[A\nx=1\n", 0},        // no closing bracket
        {"[]\n", 0},             // no name
        {"[A]\nx=1\njunk\n", 1}, // a line without '='
        {"[A]\n=1\n", 1},        // no key
    };
    for (const Case& c : cases) {
        WorldConfigList list;
        EXPECT_FALSE(list.LoadText(c.m_pcText)) << c.m_pcText;
        EXPECT_EQ(list.GetCount(), c.m_uiObjectsKept) << c.m_pcText;
    }
    TestDataRoot root("world_config_missing");
    WorldConfigList list;
    EXPECT_FALSE(list.Load("Default.conf"));
    EXPECT_FALSE(list.Load("..\\Default.conf"));
}

} // namespace
