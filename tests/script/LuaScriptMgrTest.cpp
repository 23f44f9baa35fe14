// The script manager: the two scripts by type from their files in the script folder,
// driven each frame, removed and loaded again with fresh globals.

#include "script/LuaScriptMgr.h"
#include "tests/support/TestDataRoot.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

#include <lua5.2/lua.hpp>

#include <string>

namespace {

// Strings and numbers come back as text and everything else as "nil", booleans included, because
// lua_tostring gives null for them. The text is copied before the value is popped.
std::string Global(LuaScript* pkScript, const char* pcName) {
    lua_State* L = pkScript->GetState();
    lua_getglobal(L, pcName);
    const char* pcValue = lua_tostring(L, -1);
    std::string kValue = pcValue ? pcValue : "nil";
    lua_settop(L, -2);
    return kValue;
}

// LoadScript is given a type and no path, so the test files have to be at exactly these places
// under the data root.
constexpr const char* kTutorialFile = "LuaScript/Tutorial/Tutorial.script";
constexpr const char* kGuideFile = "LuaScript/NewbieImprove/NewbieImprove.script";

TEST(LuaScriptMgrTest, SetupLuaPathListsTheSixTemplatesInOrder) {
    LuaScriptMgr kManager;
    ASSERT_TRUE(kManager.SetupLuaPath());
    // Each of the three folders is listed with .lua before .script, and Lua takes the first
    // template that fits a module name. The mixed separators are part of the expected text.
    const std::vector<std::string> kExpected = {"LuaScript\\?.lua",
                                                "LuaScript\\?.script",
                                                "LuaScript\\Tutorial/?.lua",
                                                "LuaScript\\Tutorial/?.script",
                                                "LuaScript\\NewbieImprove/?.lua",
                                                "LuaScript\\NewbieImprove/?.script"};
    EXPECT_EQ(kManager.GetSearchPaths(), kExpected);
    ASSERT_TRUE(kManager.SetupLuaPath()); // a second call does not add them twice
    EXPECT_EQ(kManager.GetSearchPaths(), kExpected);
}

TEST(LuaScriptMgrTest, LoadsEachTypeFromItsFileAndRefusesOthers) {
    // The root is declared before the manager, so it is destroyed after it and the folder outlasts
    // the scripts loaded from it.
    TestDataRoot kRoot("lua_mgr_types");
    // Both files set the same global to different values, which shows that each type reads its own
    // file and that the states are separate.
    kRoot.WriteText(kTutorialFile, "kind = 'tutorial' function Main(k) seen = k end");
    kRoot.WriteText(kGuideFile, "kind = 'guide' function Main(k) seen = k end");
    LuaScriptMgr kManager;
    // A number that is not one of the two types is refused before anything is stored, so the count
    // stays 0.
    EXPECT_FALSE(kManager.LoadScript(2));
    EXPECT_FALSE(kManager.LoadScript(-1));
    EXPECT_EQ(kManager.GetScriptCount(), 0u);
    ASSERT_TRUE(kManager.LoadScript(LuaScriptMgr::TUTORIAL));
    ASSERT_TRUE(kManager.LoadScript(LuaScriptMgr::NEWBIE));
    LuaScript* pkTutorial = kManager.GetScript(LuaScriptMgr::TUTORIAL);
    LuaScript* pkGuide = kManager.GetScript(LuaScriptMgr::NEWBIE);
    ASSERT_NE(pkTutorial, nullptr);
    ASSERT_NE(pkGuide, nullptr);
    // Code that asks for the tutorial script casts it to LuaScriptTutorial, so the concrete class
    // behind each type matters.
    EXPECT_NE(dynamic_cast<LuaScriptTutorial*>(pkTutorial), nullptr);
    EXPECT_NE(dynamic_cast<LuaScriptNewBie*>(pkGuide), nullptr);
    EXPECT_EQ(Global(pkTutorial, "kind"), "tutorial");
    EXPECT_EQ(Global(pkGuide, "kind"), "guide");
    EXPECT_TRUE(kManager.RemoveScript(LuaScriptMgr::NEWBIE));
    // Removing a type that is no longer loaded reports false and changes nothing.
    EXPECT_FALSE(kManager.RemoveScript(LuaScriptMgr::NEWBIE));
    EXPECT_EQ(kManager.GetScript(LuaScriptMgr::NEWBIE), nullptr);
}

TEST(LuaScriptMgrTest, AMissingFileIsStoredAndItsCallsFailQuietly) {
    TestDataRoot kRoot("lua_mgr_missing");
    LuaScriptMgr kManager;
    // The load counts as done although there is no file: the script object is kept with a usable
    // state. Callers therefore cannot take true to mean that the chunk ran.
    ASSERT_TRUE(kManager.LoadScript(LuaScriptMgr::TUTORIAL));
    LuaScript* pkScript = kManager.GetScript(LuaScriptMgr::TUTORIAL);
    ASSERT_NE(pkScript, nullptr);
    const int iTop = lua_gettop(pkScript->GetState());
    // Main is missing, so the call fails in each frame. A single stack slot left behind per
    // failure would put the top 1000 higher at the end.
    for (int i = 0; i < 1000; ++i) {
        kManager.Update(static_cast<float>(i));
    }
    EXPECT_EQ(lua_gettop(pkScript->GetState()), iTop);
}

TEST(LuaScriptMgrTest, MainRunsEveryFrameAndRemoveAllBringsFreshGlobals) {
    TestDataRoot kRoot("lua_mgr_frames");
    // "frames or 0" would carry an old count on if the globals survived a reload. After RemoveAll
    // one more frame would then read 4, where a fresh state reads 1.
    kRoot.WriteText(kTutorialFile, "frames = frames or 0 function Main(k) frames = frames + 1 end");
    LuaScriptMgr kManager;
    ASSERT_TRUE(kManager.LoadScript(LuaScriptMgr::TUTORIAL));
    for (int i = 0; i < 3; ++i) {
        kManager.Update(0.0f);
    }
    EXPECT_EQ(Global(kManager.GetScript(LuaScriptMgr::TUTORIAL), "frames"), "3");
    kManager.RemoveAll();
    EXPECT_EQ(kManager.GetScriptCount(), 0u);
    ASSERT_TRUE(kManager.LoadScript(LuaScriptMgr::TUTORIAL));
    kManager.Update(0.0f);
    EXPECT_EQ(Global(kManager.GetScript(LuaScriptMgr::TUTORIAL), "frames"), "1");
}

TEST(LuaScriptMgrTest, TheNewbieGuideMainRunsOnlyOnRou) {
    TestDataRoot kRoot("lua_mgr_rou");
    kRoot.WriteText(kGuideFile, "calls = 0 function Main(k) calls = calls + 1; kind = k end");
    LuaScriptMgr kManager;
    ASSERT_TRUE(kManager.LoadScript(LuaScriptMgr::NEWBIE));
    LuaScript* pkGuide = kManager.GetScript(LuaScriptMgr::NEWBIE);
    // The map name belongs to the shared scene. It is copied into a string of its own because
    // SetMapName changes the original, and it is put back before the checks.
    const std::string kOldMap(FieldScene::Instance().GetMapName());
    // Only the last name matches: RouN is longer and rou differs in case, so the name is compared
    // whole and exactly. Five frames thus give one call.
    for (const char* pcMap : {"RouN", "rou", "Eld", "", "Rou"}) {
        FieldScene::Instance().SetMapName(pcMap);
        kManager.Update(0.0f);
    }
    FieldScene::Instance().SetMapName(kOldMap);
    EXPECT_EQ(Global(pkGuide, "calls"), "1");
    // The guide's Main receives its own kind text, as the tutorial's receives "Tutorial".
    EXPECT_EQ(Global(pkGuide, "kind"), "NewbieGuide");
}

} // namespace
