// The host's cost of one per-frame "Main" call of a script (goal: below 20 µs a call):
// the sandboxed call with its budget, against a plain Lua call of the same function in a
// state without sandbox, budget or memory cap, measured in the same run.

#include "script/LuaArgument.h"
#include "script/LuaScript.h"

#include <benchmark/benchmark.h>

#include <lua5.2/lua.hpp>

#include <string>

namespace {

const std::string kScript =
    "frames = 0\n"
    "function Main(kind) if kind == 'Tutorial' then frames = frames + 1 end end\n";

void BM_TutorialMainCall(benchmark::State& state) {
    LuaScriptTutorial script;
    if (!script.LoadText(kScript.data(), kScript.size(), "bench")) {
        state.SkipWithError("script did not load");
        return;
    }
    for (auto _ : state) {
        script.Update(0.0f);
    }
    state.counters["goal_us"] = 20.0;
}
BENCHMARK(BM_TutorialMainCall)->Unit(benchmark::kMicrosecond);

// The plain peer: the same call straight through Lua's interface.
void BM_PlainLuaMainCall(benchmark::State& state) {
    lua_State* lua = luaL_newstate();
    luaL_openlibs(lua);
    if (luaL_loadbufferx(lua, kScript.data(), kScript.size(), "bench", "t") != LUA_OK ||
        lua_pcallk(lua, 0, 0, 0, 0, nullptr) != LUA_OK) {
        state.SkipWithError("script did not load");
        lua_close(lua);
        return;
    }
    for (auto _ : state) {
        lua_getglobal(lua, "Main");
        lua_pushstring(lua, "Tutorial");
        if (lua_pcallk(lua, 1, 0, 0, 0, nullptr) != LUA_OK) {
            lua_settop(lua, 0);
        }
    }
    lua_close(lua);
}
BENCHMARK(BM_PlainLuaMainCall)->Unit(benchmark::kMicrosecond);

} // namespace
