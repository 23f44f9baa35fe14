// The script manager's start-up: the search paths in the order scripts are looked up.

#include "script/LuaScriptMgr.h"

#include <gtest/gtest.h>

TEST(LuaScriptMgrTest, InitializeSetsTheSearchPathsInOrderAndShutdownClearsThem) {
    LuaScriptMgr manager;
    ASSERT_TRUE(manager.Initialize());
    const std::vector<std::string> expected = {"?.lua", "?.script", "Tutorial/?.lua",
                                               "Tutorial/?.script", "NewbieImprove/?.lua"};
    EXPECT_EQ(manager.GetSearchPaths(), expected);
    ASSERT_TRUE(manager.Initialize()); // a second start-up does not add the paths twice
    EXPECT_EQ(manager.GetSearchPaths(), expected);
    manager.Shutdown();
    EXPECT_FALSE(manager.IsInitialized());
    EXPECT_TRUE(manager.GetSearchPaths().empty());
}
