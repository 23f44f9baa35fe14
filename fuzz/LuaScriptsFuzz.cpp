// A script is outside text: whatever it holds, loading it and calling its functions
// through the sandboxed host must end within the instruction budget and the memory cap,
// leave the state's stack as it was, and reach nothing the sandbox took away.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "script/LuaArgument.h"
#include "script/LuaScript.h"
#include "script/Tutorial.h"

#include <lua5.2/lua.hpp>

#include <cstdint>

namespace lua_scripts_target {

namespace {

constexpr std::size_t kFuzzMemoryCap = 2u << 20;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 4096);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    {
        LuaScriptTutorial script;
        script.SetInstructionBudget(50'000);
        script.SetMemoryCap(kFuzzMemoryCap);
        script.LoadText(reinterpret_cast<const char*>(data), size, "fuzz");
        lua_State* state = script.GetState();
        fuzzing::Check(state != nullptr);
        const int top = lua_gettop(state);
        script.Update(0.0f);
        script.CallUpdateStep(static_cast<int>(size));
        LuaArgumentBIL_QUEST_1 guide("Rou");
        script.CallFunction("OpenPlayGuide_BIL_QUEST_1", guide);
        fuzzing::Check(lua_gettop(state) == top);
        fuzzing::Check(script.GetMemoryInUse() <= kFuzzMemoryCap);
        // The sandbox's removals stay removed whatever the script did to its globals.
        for (const char* name : {"os", "io", "debug"}) {
            lua_getfield(state, LUA_REGISTRYINDEX, "_LOADED");
            lua_getfield(state, -1, name);
            fuzzing::Check(lua_isnil(state, -1));
            lua_settop(state, top);
        }
    }
    Tutorial::GetInstance()->Reset();
    return 0;
}

} // namespace lua_scripts_target
