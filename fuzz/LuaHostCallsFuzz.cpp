// Host functions read their arguments without checks: called with any arguments (any
// count, any kinds, windows that are not windows), each must return normally, leave the
// state's stack as it was and keep the game's state sound.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "script/LuaArgument.h"
#include "script/LuaHostFunctions.h"
#include "script/LuaScript.h"
#include "script/Tutorial.h"
#include "ui/RkWinMgr.h"

#include <lua5.2/lua.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace lua_host_calls_target {

namespace {

// Arguments decoded from the input: a kind byte, then its value.
class FuzzArguments : public LuaArgument {
public:
    // Decodes one call's arguments and moves the caller's cursor past them, so the next call
    // starts where this one stopped. The bytes 1, 2, 1, 5 give one argument of kind 2 holding the
    // single byte 5. Input that runs out midway leaves fewer or shorter arguments, never a read
    // past the end.
    FuzzArguments(const std::uint8_t*& data, const std::uint8_t* end) {
        const int count = data < end ? *data++ % 8 : 0;
        for (int i = 0; i < count && data < end; ++i) {
            Value value;
            value.m_ucKind = *data++ % 6;
            std::size_t length = 0;
            if (data < end) {
                // A length byte follows the kind: at most 23 bytes, cut to what the input still
                // has.
                const std::size_t wanted = *data++ % 24;
                length = std::min<std::size_t>(wanted, static_cast<std::size_t>(end - data));
            }
            value.m_kBytes.assign(data, data + length);
            data += length;
            m_kValues.push_back(value);
        }
    }
    // Pushes exactly one value per argument, in order, so the returned count matches what is on
    // the stack.
    int PushArgs(lua_State* state) override {
        for (const Value& value : m_kValues) {
            std::int64_t number = 0;
            // An empty vector may hand out a null pointer, which memcpy must not get; the number
            // then stays 0. Fewer than eight bytes leave the others zero.
            if (!value.m_kBytes.empty()) {
                std::memcpy(&number, value.m_kBytes.data(),
                            std::min<std::size_t>(8, value.m_kBytes.size()));
            }
            switch (value.m_ucKind) {
            case 0:
                lua_pushnil(state);
                break;
            case 1:
                lua_pushboolean(state, number & 1);
                break;
            case 2:
                lua_pushinteger(state, static_cast<lua_Integer>(number));
                break;
            case 3:
                // Dividing by seven gives mostly fractions, so functions expecting whole numbers
                // meet values such as 5 / 7.
                lua_pushnumber(state, static_cast<double>(number) / 7.0);
                break;
            case 4:
                // The length is passed explicitly, so zero bytes inside the text survive.
                lua_pushlstring(state, reinterpret_cast<const char*>(value.m_kBytes.data()),
                                value.m_kBytes.size());
                break;
            default:
                // A handle that is no window.
                lua_pushlightuserdata(state,
                                      reinterpret_cast<void*>(static_cast<std::uintptr_t>(number)));
                break;
            }
        }
        return static_cast<int>(m_kValues.size());
    }

private:
    struct Value {
        std::uint8_t m_ucKind = 0;
        std::vector<std::uint8_t> m_kBytes;
    };
    std::vector<Value> m_kValues;
};

std::vector<LuaHostFunction> AllFunctions() {
    std::vector<LuaHostFunction> all;
    // The order of the tables decides which function a selector byte picks; changing it gives
    // saved inputs another meaning.
    for (auto table :
         {&GetCommonHostFunctions, &GetNewBieHostFunctions, &GetTutorialHostFunctions}) {
        for (const LuaHostFunction& function : table()) {
            all.push_back(function);
        }
    }
    return all;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // A call takes at most 2 + 7 * 25 = 177 bytes, so an input of 4096 holds at least 23 calls.
    return fuzzing::Initialize(argc, argv, 4096);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    // Made on the first input and kept for the process; only its windows go after each input.
    static RkWinMgr* manager = [] {
        auto* made = new RkWinMgr;
        made->Init();
        return made;
    }();
    static const std::vector<LuaHostFunction> functions = AllFunctions();
    {
        // The tutorial script has every host function (the newbie guide's two as well,
        // through their own script).
        LuaScriptTutorial tutorial;
        LuaScriptNewBie guide;
        tutorial.SetInstructionBudget(100'000);
        guide.SetInstructionBudget(100'000);
        fuzzing::Check(tutorial.LoadText("", 0, "calls"));
        fuzzing::Check(guide.LoadText("", 0, "calls"));
        const std::uint8_t* at = data;
        const std::uint8_t* end = data + size;
        while (at < end) {
            const LuaHostFunction& function = functions[*at++ % functions.size()];
            FuzzArguments arguments(at, end);
            // These names choose the state the call runs in. A function that only the guide's
            // script has must be listed here, or it is looked up in the tutorial's.
            const bool newbie = std::strcmp(function.m_pcName, "cOpenPlayGuide") == 0 ||
                                std::strcmp(function.m_pcName, "cOpenPlayGuide_BIL_QUEST_1") == 0;
            LuaScript& script = newbie ? static_cast<LuaScript&>(guide) : tutorial;
            // Taken anew for each call, since one state serves many calls of an input.
            const int top = lua_gettop(script.GetState());
            // A host function never raises an error of its own.
            fuzzing::Check(script.CallFunction(function.m_pcName, arguments));
            fuzzing::Check(lua_gettop(script.GetState()) == top);
        }
    }
    // Both scripts are already destroyed here; what their calls left in shared state is cleared so
    // that the next input starts afresh.
    Tutorial::GetInstance()->Reset();
    manager->DestroyAll();
    return 0;
}

} // namespace lua_host_calls_target
