/*
 * Puts a script call's arguments on the Lua stack and takes its one numeric result off again; the
 * count PushArgs returns must equal the values it pushed.
 */
#include "script/LuaArgument.h"

#include <lua5.2/lua.hpp>

int LuaArgument::PushArgs(lua_State*) {
    return 0;
}

void LuaArgument::ReadResults(lua_State* pkState) {
    m_iResult = -1;
    // With no single result asked for, there is nothing to pop.
    if (m_iResultCount != 1) {
        return;
    }
    if (lua_isnumber(pkState, -1)) {
        const lua_Number dValue = lua_tonumberx(pkState, -1, nullptr);
        // Truncated toward zero; a value past the 32-bit range saturates.
        if (dValue >= 2147483647.0) {
            m_iResult = 2147483647;
        } else if (dValue <= -2147483648.0) {
            m_iResult = -2147483647 - 1;
        } else if (dValue == dValue) {
            // NaN fails the comparison with itself and leaves -1.
            m_iResult = static_cast<std::int32_t>(dValue);
        }
    }
    // Setting the top to -2 removes exactly one value.
    lua_settop(pkState, -2);
}

int LuaArgumentTutorial::PushArgs(lua_State* pkState) {
    lua_pushstring(pkState, m_strScript.c_str());
    return 1;
}

int LuaArgumentTutorialStep::PushArgs(lua_State* pkState) {
    lua_pushstring(pkState, m_strScript.c_str());
    lua_pushnumber(pkState, m_iStep);
    return 2;
}

int LuaArgumentNewBie::PushArgs(lua_State* pkState) {
    lua_pushstring(pkState, m_strScript.c_str());
    return 1;
}

int LuaArgumentBIL_QUEST_1::PushArgs(lua_State* pkState) {
    lua_pushstring(pkState, m_strScript.c_str());
    lua_pushstring(pkState, m_strMapName.c_str());
    return 2;
}
