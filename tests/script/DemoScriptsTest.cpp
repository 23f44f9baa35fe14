// The demonstration's scripts as the demo data writes them: both load in the sandbox, and
// the tutorial's steps do what the tutorial scenario expects (with the host functions it
// calls replaced by recorders in its own state).

#include "script/LuaArgument.h"
#include "script/LuaScriptMgr.h"
#include "tests/data/DemoDataRoot.h"

#include <gtest/gtest.h>

#include <lua5.2/lua.hpp>

#include <string>

namespace {

// Runs Lua text in the script's state; false with the error for a failure.
bool RunLua(LuaScript& kScript, const char* pcText, std::string& kError) {
    // The state belongs to the script, so text run here sees the globals its main chunk set and
    // can replace the host functions registered in it.
    lua_State* L = kScript.GetState();
    // luaL_loadstring leaves either the compiled chunk or an error message on the stack, and the
    // || keeps lua_pcall from calling a message. lua_pcall replaces the chunk by its own message
    // on failure, so the error is on top in both cases.
    if (luaL_loadstring(L, pcText) != LUA_OK || lua_pcall(L, 0, 0, 0) != LUA_OK) {
        // lua_tostring gives null for an error value that is neither a string nor a number, such
        // as error({}), and a std::string must not be built from null.
        kError = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
        // The stack is cleared after the message is copied, because the characters belong to Lua
        // and may be collected once popped.
        lua_settop(L, 0);
        return false;
    }
    return true;
}

// Reads the text the recorder functions have appended to the global calls. Reading does not reset
// it: a test that wants only the next step's calls first runs "calls = ''".
std::string RecordedCalls(LuaScript& kScript) {
    lua_State* L = kScript.GetState();
    lua_getglobal(L, "calls");
    std::string kCalls = lua_tostring(L, -1) ? lua_tostring(L, -1) : "nil";
    lua_settop(L, 0);
    return kCalls;
}

TEST(DemoScriptsTest, BothScriptsLoadAndDefineTheirFunctions) {
    DemoDataRoot::Use();
    LuaScriptMgr kManager;
    kManager.SetupLuaPath();
    ASSERT_TRUE(kManager.LoadScript(LuaScriptMgr::TUTORIAL));
    ASSERT_TRUE(kManager.LoadScript(LuaScriptMgr::NEWBIE));
    const struct {
        int m_iType;
        const char* m_pcFunction;
    } kExpected[] = {{LuaScriptMgr::TUTORIAL, "Main"},
                     {LuaScriptMgr::TUTORIAL, "UpdateStep"},
                     {LuaScriptMgr::NEWBIE, "Main"},
                     {LuaScriptMgr::NEWBIE, "OpenPlayGuide_BIL_QUEST_1"}};
    // The two scripts have separate states, so Main is looked up once in each.
    for (const auto& kOne : kExpected) {
        LuaScript* pkScript = kManager.GetScript(kOne.m_iType);
        ASSERT_NE(pkScript, nullptr);
        // LoadScript returns true even for a script whose file is missing, so the asserts above do
        // not prove that the chunk ran. The last error and the function lookup below do.
        EXPECT_EQ(pkScript->GetLastError(), "") << kOne.m_iType;
        // An undefined name is pushed as nil rather than raising an error, so a missing function
        // shows up as a failed lua_isfunction.
        lua_getglobal(pkScript->GetState(), kOne.m_pcFunction);
        EXPECT_TRUE(lua_isfunction(pkScript->GetState(), -1)) << kOne.m_pcFunction;
        lua_settop(pkScript->GetState(), 0);
    }
}

TEST(DemoScriptsTest, TheTutorialLaysTheMarkThenBlinksTheBagSlotsStatsAndShop) {
    DemoDataRoot::Use();
    LuaScriptMgr kManager;
    ASSERT_TRUE(kManager.LoadScript(LuaScriptMgr::TUTORIAL));
    // CallUpdateStep is declared on the tutorial class, hence the cast. A null pointer stays null
    // through static_cast, so the check below still works.
    auto* pkScript = static_cast<LuaScriptTutorial*>(kManager.GetScript(LuaScriptMgr::TUTORIAL));
    ASSERT_NE(pkScript, nullptr);
    std::string kError;
    // The recorders go in after the load, since loading sets up the state and its host functions.
    // The script finds them by global name when it calls them. note is a local the recorders
    // capture, while calls, px and py stay global so that later RunLua lines can empty the record
    // or move the player.
    ASSERT_TRUE(RunLua(*pkScript, R"(
        calls = ''
        px, py = 1000, 2000
        local function note(text) calls = calls .. text .. ';' end
        function cGetMainCharHandle() return 7 end
        function cGetCharPos(h) return true, px, py end
        function cLoadChar(id, h, x, y, d) note('char ' .. id .. ' ' .. h .. ' ' .. x .. ' ' .. y) end
        function cShowTutorialMark(show, x, y, size)
            note('mark ' .. tostring(show) .. ' ' .. x .. ' ' .. y .. ' ' .. size)
        end
        function cOpenBoxAnnounceWin(name) note('box ' .. name) end
        function cCloseBoxAnnounceWin() note('unbox') end
        function cAckMainStep(s) note('ack ' .. s) end
        function cShowInvenWin(show) note('bag ' .. tostring(show)) end
        function cBlinkInven(name) note('blink ' .. name) end
        function cBlinkShortCut() note('slot') end
        function cShowCharWin(show) note('sheet ' .. tostring(show)) end
        function cOpenFreeStat() note('stats') end
        function cBlinkFreeStat() note('raise') end
        function cLoadEffect(name, x, y, d, scale) note('effect ' .. name .. ' ' .. x .. ' ' .. y) end
        function cSetCameraCtrl(d, p, h) note('camera ' .. d .. ' ' .. p .. ' ' .. h) end
        function cBlinkItemShop(name, kind, page) note('shop ' .. name .. ' ' .. kind .. ' ' .. page) end
        function cLockItemShopInv(name, kind, page) note('lock ' .. name .. ' ' .. kind .. ' ' .. page) end
    )",
                       kError))
        << kError;

    // The player stands at 1000, 2000 and the mark is laid at 930, 2090 with size 60. That is 70
    // and 90 away on the two axes, so the step does not complete yet.
    pkScript->CallUpdateStep(1);
    EXPECT_EQ(RecordedCalls(*pkScript),
              "char 2 5000 1150 2120;mark true 930 2090 60;box TutorialWalk;");
    // Neither call may add to the record, so the same text is expected again without emptying
    // calls in between.
    pkScript->CallUpdateStep(1);
    pkScript->Update(0.0f);
    EXPECT_EQ(RecordedCalls(*pkScript),
              "char 2 5000 1150 2120;mark true 930 2090 60;box TutorialWalk;")
        << "a repeated step and a player away from the mark do nothing";
    // 940, 2080 is 10 away from the mark on each axis, well within its size of 60.
    ASSERT_TRUE(RunLua(*pkScript, "calls = '' px, py = 940, 2080", kError)) << kError;
    pkScript->Update(0.0f);
    // The second frame finds the player still on the mark and must not acknowledge again.
    pkScript->Update(0.0f);
    EXPECT_EQ(RecordedCalls(*pkScript), "ack 1;") << "standing on the mark acknowledges once";
    ASSERT_TRUE(RunLua(*pkScript, "calls = ''", kError)) << kError;
    // Step 2 acknowledges within the same call, with no Update between. The effect lands at 940
    // 2080 because that is where px and py were left, so moving the player above changes this text
    // too.
    pkScript->CallUpdateStep(2);
    EXPECT_EQ(RecordedCalls(*pkScript),
              "mark false 0 0 0;unbox;bag true;blink DemoRecallScroll;slot;sheet true;stats;raise;"
              "effect DemoEffectObject 940 2080;camera 420 25 200;ack 2;");
    ASSERT_TRUE(RunLua(*pkScript, "calls = ''", kError)) << kError;
    // The expected text holds no ack, so step 3 does not acknowledge itself in this call.
    pkScript->CallUpdateStep(3);
    EXPECT_EQ(RecordedCalls(*pkScript), "shop DemoWeapon 0 0;lock DemoWeapon 0 0;")
        << "the shop the server opened keeps only its weapon entry";
}

} // namespace
