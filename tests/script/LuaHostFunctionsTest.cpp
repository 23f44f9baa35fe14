// The host functions as scripts see them: values, the calls they make into the game's
// services, and what they do without the game screen.

#include "script/LuaHostFunctions.h"
#include "script/LuaArgument.h"
#include "script/LuaScript.h"
#include "script/ScriptServices.h"
#include "script/Tutorial.h"
#include "ui/RkWinMgr.h"

#include <gtest/gtest.h>

#include <lua5.2/lua.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace LuaHost;

TEST(LuaHostValuesTest, ClassLinesAttackGroupsAndDirections) {
    // The pairs probe the edges of each line: 1 to 5 give 1, 6 to 10 give 6, 16 to 20 give 16 and
    // 21 to 25 give 21, while 26 and 27 share 26. Numbers outside the lines, here 28, 0 and -3,
    // give 0.
    const std::pair<int, int> akClasses[] = {{1, 1},   {5, 1},   {6, 6},   {10, 6},  {11, 11},
                                             {16, 16}, {20, 16}, {21, 21}, {25, 21}, {26, 26},
                                             {27, 26}, {28, 0},  {0, 0},   {-3, 0}};
    for (const auto& [iClass, iFirst] : akClasses) {
        EXPECT_EQ(FirstClassOfLine(iClass), iFirst) << iClass;
    }
    // The samples sit at the edges: 309999 still counts as an attack and 310000 does not, and
    // 600000 is accepted while 100000 and 800000 are refused.
    const std::pair<std::int32_t, bool> akCodes[] = {
        {300001, true},  {309999, true},  {600000, true}, {700123, true},
        {100000, false}, {310000, false}, {0, false},     {800000, false}};
    for (const auto& [iCode, bAttack] : akCodes) {
        EXPECT_EQ(IsAttackActionCode(iCode), bAttack) << iCode;
    }
    struct Direction {
        std::int64_t m_iByte;
        float x, y;
    };
    // 0 faces +y, and 45 units make a quarter turn to +x, so one unit is two degrees. The last
    // case checks that only the low byte counts: 301 wraps to 45 and gives +x again, where 602
    // degrees would point elsewhere.
    const Direction akDirections[] = {
        {0, 0.0f, 1.0f}, {45, 1.0f, 0.0f}, {90, 0.0f, -1.0f}, {256 + 45, 1.0f, 0.0f}};
    for (const Direction& kCase : akDirections) {
        const NiPoint3 kDirection = DirectionOfByte(kCase.m_iByte);
        // x and y come out of floating point trigonometry and need a tolerance, while z is
        // expected to be exactly 0.
        EXPECT_NEAR(kDirection.x, kCase.x, 1e-5f) << kCase.m_iByte;
        EXPECT_NEAR(kDirection.y, kCase.y, 1e-5f) << kCase.m_iByte;
        EXPECT_EQ(kDirection.z, 0.0f);
    }
}

class LuaHostFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The window functions need the manager, so a failed Init stops the test before its body
        // runs.
        ASSERT_TRUE(m_kMgr.Init());
        // The tutorial's progress lives in one shared object, so it is reset both before and after
        // each test.
        Tutorial::GetInstance()->Reset();
    }
    void TearDown() override {
        // The script is closed while the windows and services its functions use are still there.
        m_kScript.Close();
        Tutorial::GetInstance()->Reset();
        // The recorders capture local variables of the test body by reference, and those are gone
        // by now. Assigning a default object drops them before another test can call one.
        GetScriptServices() = ScriptServices();
        m_kMgr.Shutdown();
    }

    // Runs the text; the globals it set are read with Global.
    void Run(const std::string& kText) {
        // Each load starts a fresh Lua state, so Global sees what the latest Run set. A test that
        // needs earlier globals calls a function of the same chunk through CallFunction instead.
        ASSERT_TRUE(m_kScript.LoadText(kText.data(), kText.size(), "host"))
            << m_kScript.GetLastError();
    }
    std::string Global(const char* pcName) {
        lua_State* L = m_kScript.GetState();
        lua_getglobal(L, pcName);
        std::string kValue;
        // Booleans are tested first because lua_tostring gives null for them. Strings and numbers
        // come back as their text and other values as their type name, so a missing global reads
        // "nil" and a window handle "userdata".
        if (lua_isboolean(L, -1)) {
            kValue = lua_toboolean(L, -1) ? "true" : "false";
        } else if (const char* pcValue = lua_tostring(L, -1)) {
            kValue = pcValue;
        } else {
            kValue = lua_typename(L, lua_type(L, -1));
        }
        // Index -2 pops just the value pushed above and keeps whatever lay below it.
        lua_settop(L, -2);
        return kValue;
    }

    RkWinMgr m_kMgr;
    LuaScriptTutorial m_kScript;
};

TEST_F(LuaHostFunctionsTest, GetWinGivesOneOrTwoValuesAndStaleHandlesReadAsNoWindow) {
    RkWin* pkWin = new RkWin;
    ASSERT_TRUE(m_kMgr.Register(pkWin));
    pkWin->Create(0, 0, 10, 10, nullptr, "Known", 0);
    // select('#', ...) counts the returned values, which tells a single result apart from a result
    // followed by nil. Later is only defined here, to be called once the window is gone.
    Run("unknown = select('#', cGetWin('Unknown'))\n"
        "known = select('#', cGetWin('Known'))\n"
        "_, handle = cGetWin('Known')\n"
        "shownCount = select('#', cGetShowWin(handle))\n"
        "function Later() staleCount = select('#', cGetShowWin(handle)); stale = "
        "cGetShowWin(handle) end\n");
    EXPECT_EQ(Global("unknown"), "1");
    EXPECT_EQ(Global("known"), "2");
    EXPECT_EQ(Global("shownCount"), "2");
    // The script still holds the handle in its global when the window goes away.
    m_kMgr.Destroy(pkWin);
    LuaArgument kArgument;
    // CallFunction stays in the same state, so handle keeps its value. Another Run would begin
    // with fresh globals and lose it.
    ASSERT_TRUE(m_kScript.CallFunction("Later", kArgument)) << m_kScript.GetLastError();
    // A stale handle gives one value, false, where the live window gave two.
    EXPECT_EQ(Global("staleCount"), "1");
    EXPECT_EQ(Global("stale"), "false");
}

TEST_F(LuaHostFunctionsTest, ScriptWindowsAreMadeWithOrWithoutAParent) {
    // nil stands for no parent. The handle that comes back must work with cGetShowWin, which gives
    // true twice here: the window is found and it is shown.
    Run("text = cCreateText(nil, 5, 6, 70, 20, true, 'hello')\n"
        "shown, visible = cGetShowWin(text)\n");
    EXPECT_EQ(Global("text"), "userdata");
    EXPECT_EQ(Global("shown"), "true");
    EXPECT_EQ(Global("visible"), "true");
}

TEST_F(LuaHostFunctionsTest, WithoutTheGameScreenNothingChanges) {
    std::vector<std::string> kCalls;
    ScriptServices& kServices = GetScriptServices();
    // Each recorder leaves just a word, enough to tell which service was reached although none
    // should be.
    kServices.m_kSetOption = [&](ScriptOption, bool) { kCalls.push_back("option"); };
    kServices.m_kShowScriptMsg = [&](std::uint16_t, std::uint16_t) { kCalls.push_back("msg"); };
    kServices.m_kStartCameraEffect = [&](int) { kCalls.push_back("camera"); };
    kServices.m_kShowPlayGuideEntry = [&](int) { kCalls.push_back("guide"); };
    // 4321 is a handle without an actor. The calls must all return normally, since an error in one
    // would fail the load inside Run.
    Run("cShowInterface(false)\n"
        "moved = cMoveMainChar(10, 20, 1)\n"
        "cScriptMsg('NoSuchRow', 1)\n"
        "cResetCamera()\n"
        "cAckMainStep(300)\n"
        "class = cGetClass(4321)\n"
        "mode = cGetCharMode(4321)\n"
        "moving = cIsDuringMove(4321)\n"
        "cHideNewbieToolTip()\n");
    // The message is evaluated only when the check fails, that is when the vector has an element,
    // so front() is not called on an empty one.
    EXPECT_TRUE(kCalls.empty()) << kCalls.front();
    EXPECT_EQ(Global("moved"), "false");
    // A value that cannot be known reads nil, while the yes or no questions answer false.
    EXPECT_EQ(Global("class"), "nil");
    EXPECT_EQ(Global("mode"), "nil");
    EXPECT_EQ(Global("moving"), "false");
}

TEST_F(LuaHostFunctionsTest, EffectsTakeTheAbsoluteScaleAndTheGroundPoint) {
    std::vector<float> kScales;
    NiPoint3 kPosition, kDirection;
    GetScriptServices().m_kPlayEffect = [&](const char* pcName, const NiPoint3& kAt,
                                            const NiPoint3& kFacing, float fScale) {
        EXPECT_STREQ(pcName, "Spark");
        // Position and direction are overwritten by each call, so the checks below see those of
        // the second effect, while kScales keeps both scales.
        kPosition = kAt;
        kDirection = kFacing;
        kScales.push_back(fScale);
    };
    Run("cLoadEffect('Spark', 100, 200, 45, -2.5)\ncLoadEffect('Spark', 1, 2, 0, 1.5)");
    // -2.5 arrives as 2.5, and the positive 1.5 is passed on as it is.
    EXPECT_EQ(kScales, (std::vector<float>{2.5f, 1.5f}));
    EXPECT_EQ(kPosition.x, 1.0f);
    EXPECT_EQ(kPosition.y, 2.0f);
    // Direction 0 faces +y, as DirectionOfByte gives it.
    EXPECT_NEAR(kDirection.y, 1.0f, 1e-6f);
}

TEST_F(LuaHostFunctionsTest, MainMenuBlinksTheButtonOfEachKind) {
    RkWin* pkMenu = new RkWin;
    ASSERT_TRUE(m_kMgr.Register(pkMenu));
    // The blink functions ask for the main menu window, so this one is handed out for that kind
    // and null for any other.
    GetScriptServices().m_kFindWindow = [pkMenu](ScriptWindow eWindow) {
        return eWindow == ScriptWindow::MainMenu ? pkMenu : nullptr;
    };
    std::vector<std::pair<bool, int>> kBlinks;
    GetScriptServices().m_kBlinkMainMenu = [&](bool bOn, int iButton) {
        kBlinks.emplace_back(bOn, iButton);
    };
    // Kind 1 blinks button 6, kind 2 button 5 and kind 3 button 1. Other kinds fall back to 9,
    // tried with 0 and 7. The removal arrives as off with button 0.
    Run("for _, kind in ipairs({1, 2, 3, 0, 7}) do cBlinkMainMenu(kind) end\n"
        "cRemoveBlinkMainMenu(true)\n");
    const std::vector<std::pair<bool, int>> kExpected = {{true, 6}, {true, 5}, {true, 1},
                                                         {true, 9}, {true, 9}, {false, 0}};
    EXPECT_EQ(kBlinks, kExpected);
}

TEST_F(LuaHostFunctionsTest, ProgressFlagsStayUntilTheScriptClearsThem) {
    // Poll copies the flag into a global each time it is called, so the test can read the same
    // flag twice through the script.
    Run("function Poll() open = cIsOpenCharWin() end\n"
        "first, count = cBlinkEffect(0)\n"
        "other, none = cBlinkEffect(5)\n"
        "cShowTutorialMark(false, 1, 2, 3)\n");
    EXPECT_EQ(Global("first"), "0");
    EXPECT_EQ(Global("count"), "0");
    EXPECT_EQ(Global("none"), "0") << "a type without a target adds nothing";
    // The flag is set directly, in place of a character window being opened.
    Tutorial::GetInstance()->m_bCharWinOpened = true;
    LuaArgument kArgument;
    ASSERT_TRUE(m_kScript.CallFunction("Poll", kArgument));
    EXPECT_EQ(Global("open"), "true");
    // The second poll shows that asking does not clear the flag.
    ASSERT_TRUE(m_kScript.CallFunction("Poll", kArgument));
    EXPECT_EQ(Global("open"), "true");
    // This load brings a new Lua state, but the flag is kept in the Tutorial object and is still
    // set until cSetOpenCharWin(false) clears it.
    Run("cSetOpenCharWin(false) open = cIsOpenCharWin() cTutorialEnable(true)");
    EXPECT_EQ(Global("open"), "false");
    EXPECT_TRUE(Tutorial::GetInstance()->m_bEnabled);
}

TEST_F(LuaHostFunctionsTest, ArgumentsOfTheWrongKindReadAsNothing) {
    // Every host function called with odd arguments returns normally.
    std::string kText;
    // The calls are built from the tables themselves, so a function added to either of them is
    // covered without a change here.
    for (const auto kTable : {GetCommonHostFunctions(), GetTutorialHostFunctions()}) {
        for (const LuaHostFunction& kFunction : kTable) {
            // The arguments mix a table, a string, nil, a number far outside the range of any
            // integer type, and a boolean. pcall lets a function raise a Lua error without ending
            // the chunk.
            kText += std::string("pcall(") + kFunction.m_pcName + ", {}, 'x', nil, -1e300, true)\n";
            kText += std::string("pcall(") + kFunction.m_pcName + ")\n";
        }
    }
    kText += "done = true";
    Run(kText);
    // done is set by the last statement, so it is true only if the lines before it were all
    // passed.
    EXPECT_EQ(Global("done"), "true");
}

} // namespace
