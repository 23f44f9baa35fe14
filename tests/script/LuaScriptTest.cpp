// One script with its sandboxed state: loading, calls into it, failures that keep the
// stack, and what the sandbox takes away or bounds.

#include "script/LuaScript.h"
#include "script/LuaArgument.h"
#include "script/LuaHostFunctions.h"
#include "tests/support/TestDataRoot.h"

#include <gtest/gtest.h>

#include <lua5.2/lua.hpp>

#include <cstring>
#include <set>
#include <string>

namespace {

// The size is passed along with the pointer, so the text may hold zero bytes. "test" is the chunk
// name that Lua puts into its messages.
bool LoadText(LuaScript& kScript, const std::string& kText) {
    return kScript.LoadText(kText.data(), kText.size(), "test");
}

// The global of the state as text: a string or number, true or false, else its type.
std::string Global(LuaScript& kScript, const char* pcName) {
    lua_State* L = kScript.GetState();
    lua_getglobal(L, pcName);
    // lua_tostring gives null for a boolean, so it first reads as its type name and is then
    // replaced by its value below.
    const char* pcValue = lua_tostring(L, -1);
    std::string kValue = pcValue ? pcValue : lua_typename(L, lua_type(L, -1));
    if (lua_isboolean(L, -1)) {
        kValue = lua_toboolean(L, -1) ? "true" : "false";
    }
    // Pops the one value pushed here, so that tests which compare the stack top can use this
    // helper in between.
    lua_settop(L, -2);
    return kValue;
}

// A call that asks for one result.
class OneResult : public LuaArgument {
public:
    // The count tells CallFunction to fetch one result from the script, which GetResult then hands
    // out.
    OneResult() { m_iResultCount = 1; }
};

TEST(LuaScriptTest, TheMainChunkDefinesGlobalsThatLastAcrossCalls) {
    LuaScriptTutorial kScript;
    ASSERT_TRUE(LoadText(kScript,
                         "calls = 0\n"
                         "function Main(kind) calls = calls + 1; last = kind end\n"
                         "function UpdateStep(kind, step) stepKind = kind; step_ = step end\n"));
    // Update calls Main with the kind of the script, and CallUpdateStep passes the same kind
    // followed by the step number.
    kScript.Update(0.0f);
    kScript.Update(0.0f);
    // The count reaches 2 because "calls = 0" belongs to the main chunk, which runs at load and
    // not again with each call.
    EXPECT_EQ(Global(kScript, "calls"), "2");
    EXPECT_EQ(Global(kScript, "last"), "Tutorial");
    kScript.CallUpdateStep(7);
    EXPECT_EQ(Global(kScript, "stepKind"), "Tutorial");
    EXPECT_EQ(Global(kScript, "step_"), "7");
    // A second load starts over with a fresh state.
    ASSERT_TRUE(LoadText(kScript, "function Main() end"));
    EXPECT_EQ(Global(kScript, "calls"), "nil");
}

TEST(LuaScriptTest, FailedCallsLeaveTheStackAsItWas) {
    LuaScriptTutorial kScript;
    // Three ways to fail are covered: an error the script raises, an index into nil, and below a
    // function that does not exist.
    ASSERT_TRUE(LoadText(kScript, "function Main() error('broken') end\n"
                                  "function Deep() local t = nil; return t.x end\n"));
    lua_State* L = kScript.GetState();
    const int iTop = lua_gettop(L);
    LuaArgument kArgument;
    // With three failures a round, even one slot left behind by a single kind of failure would
    // show as 1000 extra.
    for (int i = 0; i < 1000; ++i) {
        EXPECT_FALSE(kScript.CallFunction("Main", kArgument));
        EXPECT_FALSE(kScript.CallFunction("Deep", kArgument));
        EXPECT_FALSE(kScript.CallFunction("Missing", kArgument));
    }
    EXPECT_EQ(lua_gettop(L), iTop);
    // Missing is called last, so the last error is Lua's message for calling a nil value.
    EXPECT_NE(kScript.GetLastError().find("attempt to call"), std::string::npos);
}

TEST(LuaScriptTest, WithoutUpdateStepMainStillRuns) {
    LuaScriptTutorial kScript;
    ASSERT_TRUE(LoadText(kScript, "n = 0 function Main() n = n + 1 end"));
    // The script has no UpdateStep, so this call fails inside. The failure is not reported to the
    // caller and must not keep the next Update from running Main.
    kScript.CallUpdateStep(3);
    kScript.Update(0.0f);
    EXPECT_EQ(Global(kScript, "n"), "1");
}

TEST(LuaScriptTest, OneNumericResultIsTruncatedAndAnythingElseReadsMinusOne) {
    struct Case {
        const char* m_pcBody;
        int m_iResult;
    };
    // Numbers are cut toward zero, so -2.7 gives -2 and not -3. A string that reads as a number
    // counts as one: '12' gives 12. Anything else reads -1, which a caller cannot tell from a
    // script that returns -1.
    const Case akCases[] = {
        {"return 41.9", 41}, {"return -2.7", -2}, {"return '12'", 12},
        {"return 'x'", -1},  {"return nil", -1},  {"return {}", -1},
    };
    for (const Case& kCase : akCases) {
        LuaScript kScript;
        ASSERT_TRUE(LoadText(kScript, std::string("function F() ") + kCase.m_pcBody + " end"));
        lua_State* L = kScript.GetState();
        const int iTop = lua_gettop(L);
        OneResult kArgument;
        // A result of the wrong kind is not a failed call: CallFunction still returns true, and
        // only the value read afterwards is -1.
        EXPECT_TRUE(kScript.CallFunction("F", kArgument)) << kCase.m_pcBody;
        EXPECT_EQ(kArgument.GetResult(), kCase.m_iResult) << kCase.m_pcBody;
        // The result has been taken off the stack again, whatever its type was.
        EXPECT_EQ(lua_gettop(L), iTop) << kCase.m_pcBody;
    }
}

TEST(LuaScriptTest, TheSandboxTakesAwayWhatReachesOutside) {
    LuaScript kScript;
    ASSERT_TRUE(LoadText(kScript, "x = 1"));
    struct Case {
        const char* m_pcExpression;
        const char* m_pcValue;
    };
    // Each expression is compared by its text, with "error" for one that raises. Stock Lua 5.2 has
    // four package searchers, two of them for C libraries, and two are left here. load with a
    // refused chunk returns nil and a message, and select(2, ...) picks the message.
    const Case akCases[] = {
        {"os", "nil"},
        {"io", "nil"},
        {"debug", "nil"},
        {"dofile", "nil"},
        {"loadfile", "nil"},
        {"package.loadlib", "nil"},
        {"package.cpath", ""},
        {"#package.searchers", "2"},
        {"require('os')", "error"},
        {"require('io')", "error"},
        {"string.format('%d', 3)", "3"},
        {"math.floor(2.5)", "2"},
        // A precompiled chunk does not load; text does.
        {"select(2, load(string.dump(function() return 1 end)))",
         "attempt to load a binary chunk (mode is 't')"},
        {"load('return 5')()", "5"},
        {"load('return _ENV ~= nil')()", "true"},
    };
    for (const Case& kCase : akCases) {
        // The expression runs inside pcall, so an error in it becomes the text 'error' instead of
        // failing the load. tostring turns nil and booleans into text that can be compared.
        const std::string kCode = std::string("local ok, v = pcall(function() return ") +
                                  kCase.m_pcExpression +
                                  " end)\n result = ok and tostring(v) or 'error'";
        // Each load starts a fresh state, so one case cannot affect the next.
        ASSERT_TRUE(LoadText(kScript, kCode))
            << kCase.m_pcExpression << ": " << kScript.GetLastError();
        EXPECT_EQ(Global(kScript, "result"), kCase.m_pcValue) << kCase.m_pcExpression;
    }
}

TEST(LuaScriptTest, TheMainChunkMustBeText) {
    LuaScript kScript;
    // string.dump turns a function into precompiled bytes, which gives the test a valid binary
    // chunk made by the same Lua.
    ASSERT_TRUE(LoadText(kScript, "chunk = string.dump(function() return 1 end)"));
    lua_State* L = kScript.GetState();
    lua_getglobal(L, "chunk");
    std::size_t uiSize = 0;
    // The length has to come from Lua because precompiled code contains zero bytes and cannot be
    // measured as a C string.
    const char* pcBytes = lua_tolstring(L, -1, &uiSize);
    // The bytes are copied out before the stack is cleared and before the next load, which
    // replaces the state that owns them.
    const std::string kBinary(pcBytes, uiSize);
    lua_settop(L, 0);
    EXPECT_FALSE(kScript.LoadText(kBinary.data(), kBinary.size(), "binary"));
    EXPECT_NE(kScript.GetLastError().find("binary"), std::string::npos);
}

TEST(LuaScriptTest, RunawayScriptsStopAtTheBudgetOrTheCap) {
    struct Case {
        const char* m_pcName;
        const char* m_pcBody;
        const char* m_pcError;
    };
    // The second and third bodies catch the budget error with pcall and loop on, so the budget has
    // to stay spent for the error to reach the outer loop. A coroutine runs on a Lua thread of its
    // own and must draw on the same budget. The table passes the cap as it grows, the string in a
    // single request.
    const Case akCases[] = {
        {"endless loop", "while true do end", "budget"},
        {"loop that catches its error", "while true do pcall(function() while true do end end) end",
         "budget"},
        {"endless coroutines",
         "while true do pcall(coroutine.wrap(function() while true do end end)) end", "budget"},
        {"growing table", "local t = {} for i = 1, 1e9 do t[i] = i end", "memory"},
        {"huge string", "local s = string.rep('x', 1e9)", "memory"},
    };
    for (const Case& kCase : akCases) {
        LuaScript kScript;
        // The limits are set before the load. The cap is 2 << 20, that is 2097152 bytes, far below
        // the 1e9 bytes the string case asks for.
        kScript.SetInstructionBudget(2'000'000);
        kScript.SetMemoryCap(2u << 20);
        // The body is wrapped in a function, so the load only defines it and the runaway happens
        // in CallFunction.
        ASSERT_TRUE(LoadText(kScript, std::string("function Run() ") + kCase.m_pcBody + " end"));
        lua_State* L = kScript.GetState();
        const int iTop = lua_gettop(L);
        LuaArgument kArgument;
        EXPECT_FALSE(kScript.CallFunction("Run", kArgument)) << kCase.m_pcName;
        // The message names the limit that was hit, which tells a stop by the budget from one by
        // the memory cap.
        EXPECT_NE(kScript.GetLastError().find(kCase.m_pcError), std::string::npos)
            << kCase.m_pcName << ": " << kScript.GetLastError();
        // Being stopped in the middle leaves the stack as it was, like any other failed call.
        EXPECT_EQ(lua_gettop(L), iTop);
        // A request that would pass the cap is refused, so the memory in use stays at or below it.
        EXPECT_LE(kScript.GetMemoryInUse(), 2u << 20);
        // The next call gets a whole budget again.
        ASSERT_TRUE(
            LoadText(kScript, "function Small() local n = 0 for i = 1, 1000 do n = n + i end end"));
        // A thousand rounds are far below the 2,000,000 instructions, so this fails only if the
        // spent budget were carried over.
        EXPECT_TRUE(kScript.CallFunction("Small", kArgument)) << kScript.GetLastError();
    }
}

TEST(LuaScriptTest, AMainChunkThatRunsAwayFailsTheLoad) {
    LuaScript kScript;
    // The main chunk runs during the load and under the same budget, so the limit has to be set
    // before LoadText.
    kScript.SetInstructionBudget(100'000);
    EXPECT_FALSE(LoadText(kScript, "while true do end"));
    EXPECT_NE(kScript.GetLastError().find("budget"), std::string::npos);
}

TEST(LuaScriptTest, ModulesComeOnlyFromTheScriptFolderTemplates) {
    TestDataRoot kRoot("lua_modules");
    // The files cover each folder of the templates with both endings, a subfolder, and one file in
    // the data root that no default template reaches.
    kRoot.WriteText("LuaScript/helper.lua", "return { value = 11 }");
    kRoot.WriteText("LuaScript/Tutorial/steps.script", "return { value = 22 }");
    kRoot.WriteText("LuaScript/NewbieImprove/guide.script", "return { value = 33 }");
    kRoot.WriteText("LuaScript/sub/deep.lua", "return { value = 44 }");
    kRoot.WriteText("outside.lua", "return { value = 55 }");
    // A module that does not compile fails its require (and leaves nothing behind).
    kRoot.WriteText("LuaScript/broken.lua", "this is not a chunk");
    LuaScript kScript;
    // require turns the dot of 'sub.deep' into a folder separator, so it finds sub/deep.lua.
    // 'outside' is tried twice: it fails with the default path and loads once package.path holds
    // ?.lua. A failed require is not kept in package.loaded, so the second try searches again.
    ASSERT_TRUE(LoadText(kScript, "a = require('helper').value\n"
                                  "b = require('steps').value\n"
                                  "c = require('guide').value\n"
                                  "d = require('sub.deep').value\n"
                                  "e = pcall(require, 'outside')\n"
                                  "h, why = pcall(require, 'broken')\n"
                                  "package.path = '/etc/?;../?.lua;?.lua'\n"
                                  "f = pcall(require, 'passwd')\n"
                                  "g = pcall(require, 'outside')\n"))
        << kScript.GetLastError();
    EXPECT_EQ(Global(kScript, "a"), "11");
    EXPECT_EQ(Global(kScript, "b"), "22");
    EXPECT_EQ(Global(kScript, "c"), "33");
    EXPECT_EQ(Global(kScript, "d"), "44");
    // pcall gives its success flag first, so e, f, g and h are booleans, and why holds the
    // message.
    EXPECT_EQ(Global(kScript, "e"), "false");
    EXPECT_EQ(Global(kScript, "h"), "false");
    // The message tells a module that was found but did not compile from one that was not found.
    EXPECT_NE(Global(kScript, "why").find("error loading module 'broken'"), std::string::npos);
    // Absolute paths and paths above the data folder are refused; a template of the data
    // folder itself still works.
    EXPECT_EQ(Global(kScript, "f"), "false");
    EXPECT_EQ(Global(kScript, "g"), "true");
}

TEST(LuaScriptTest, ThePackagePathHoldsTheSixTemplatesAndTheEnvironmentStaysUntouched) {
    ::setenv("LUA_PATH", "/somewhere/?.lua", 1);
    // The variable is set before the script exists, because stock Lua reads LUA_PATH when its
    // package library is opened. Here it must be neither used nor changed.
    LuaScript kScript;
    ASSERT_TRUE(LoadText(kScript, "p = package.path"));
    // These are the templates of LuaScriptMgr::SetupLuaPath in the same order, joined with
    // semicolons as package.path needs them.
    EXPECT_EQ(Global(kScript, "p"),
              "LuaScript\\?.lua;LuaScript\\?.script;LuaScript\\Tutorial/?.lua;"
              "LuaScript\\Tutorial/?.script;LuaScript\\NewbieImprove/?.lua;"
              "LuaScript\\NewbieImprove/?.script");
    EXPECT_STREQ(::getenv("LUA_PATH"), "/somewhere/?.lua");
    ::unsetenv("LUA_PATH");
}

TEST(LuaScriptTest, AMissingFileLeavesAStateWithTheHostFunctionsOnly) {
    TestDataRoot kRoot("lua_missing");
    LuaScriptTutorial kScript;
    // Load reports the missing file, but the state exists all the same. LuaScriptMgr relies on
    // this when it keeps such a script and goes on updating it.
    EXPECT_FALSE(kScript.Load("LuaScript\\Tutorial/Tutorial.script"));
    ASSERT_NE(kScript.GetState(), nullptr);
    // The host functions are registered although no chunk has run.
    EXPECT_EQ(Global(kScript, "cAckMainStep"), "function");
    lua_State* L = kScript.GetState();
    const int iTop = lua_gettop(L);
    for (int i = 0; i < 1000; ++i) {
        // Main does not exist in this state, so each of these calls fails without leaving anything
        // on the stack.
        kScript.Update(0.0f);
    }
    EXPECT_EQ(lua_gettop(L), iTop);
}

TEST(LuaScriptTest, EachScriptKindRegistersItsHostFunctions) {
    std::set<std::string> kCommon, kNewBie, kTutorial;
    for (const LuaHostFunction& kFunction : GetCommonHostFunctions()) {
        kCommon.insert(kFunction.m_pcName);
    }
    for (const LuaHostFunction& kFunction : GetNewBieHostFunctions()) {
        kNewBie.insert(kFunction.m_pcName);
    }
    for (const LuaHostFunction& kFunction : GetTutorialHostFunctions()) {
        kTutorial.insert(kFunction.m_pcName);
    }
    // These counts change with the tables. A set drops repeated names, so a name entered twice in
    // one table makes its count too small.
    EXPECT_EQ(kCommon.size(), 51u);
    EXPECT_EQ(kNewBie.size(), 2u);
    EXPECT_EQ(kTutorial.size(), 59u);
    std::set<std::string> kAll = kCommon;
    kAll.insert(kNewBie.begin(), kNewBie.end());
    kAll.insert(kTutorial.begin(), kTutorial.end());
    // 51, 2 and 59 add up to 112. A name shared between two tables would make the union smaller
    // than the sum.
    EXPECT_EQ(kAll.size(), 112u) << "no name is in two tables";
    for (const std::string& kName : kAll) {
        // The host functions share the leading c, which sets them apart from the functions the
        // scripts define.
        EXPECT_EQ(kName[0], 'c') << kName;
    }

    LuaScript kBase;
    LuaScriptNewBie kGuide;
    LuaScriptTutorial kTutorialScript;
    // The casts give the list one element type, which a braced list of different pointer types
    // would not have.
    for (LuaScript* pkScript : {static_cast<LuaScript*>(&kBase), static_cast<LuaScript*>(&kGuide),
                                static_cast<LuaScript*>(&kTutorialScript)}) {
        // A small chunk is loaded into each script so that its state is set up with the host
        // functions of its kind.
        ASSERT_TRUE(LoadText(*pkScript, "x = 1"));
    }
    // Each name is checked in each kind of script, in both directions: it must be a function where
    // its table belongs and must not be one elsewhere. The base script has the common table alone,
    // and the other two add their own table to it.
    for (const std::string& kName : kAll) {
        const bool bCommon = kCommon.count(kName) != 0;
        EXPECT_EQ(Global(kBase, kName.c_str()) == "function", bCommon) << kName;
        EXPECT_EQ(Global(kGuide, kName.c_str()) == "function", bCommon || kNewBie.count(kName))
            << kName;
        EXPECT_EQ(Global(kTutorialScript, kName.c_str()) == "function",
                  bCommon || kTutorial.count(kName))
            << kName;
    }
}

} // namespace
