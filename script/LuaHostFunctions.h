#pragma once
// The host functions of the scripts: the common ones every script has, the two the newbie
// guide adds and the tutorial's own. Arguments are read by position without checks (a
// missing or wrong argument reads as Lua's conversions give it: 0, false, an empty text
// or no window); nothing raises a Lua error or reports a failure.

#include "data/FaceCutMsgTab.h"
#include "engine/core/NiPoint3.h"
#include "script/LuaScript.h"

#include <cstdint>
#include <span>

std::span<const LuaHostFunction> GetCommonHostFunctions();
std::span<const LuaHostFunction> GetNewBieHostFunctions();
std::span<const LuaHostFunction> GetTutorialHostFunctions();

namespace LuaHost {
// The arguments at an index: integer, number and flag, as Lua converts them.
std::int64_t IntArg(lua_State* pkState, int iIndex);
float NumArg(lua_State* pkState, int iIndex);
bool FlagArg(lua_State* pkState, int iIndex);
// The text argument at the index; "" for a missing or non-text one.
const char* ToText(lua_State* pkState, int iIndex);
// The direction of a direction byte (only its low 8 bits count; steps of 2 degrees): the
// vector (0, 1, 0) turned about the vertical axis.
NiPoint3 DirectionOfByte(std::int64_t iByte);
// The ground point under the integer map coordinates.
NiPoint3 GroundPoint(std::int64_t x, std::int64_t y);
// The first class of a class line (1, 6, 11, 16, 21, 26), 0 for any other class.
int FirstClassOfLine(int iClass);
// Whether an action code belongs to an attack group (300000, 600000, 700000).
bool IsAttackActionCode(std::int32_t iCode);
// The first ScriptMsg row whose index name equals the text; empty for none.
ScriptMsg FindScriptMsgByName(const char* pcName);
// The current time of the application in seconds.
float CurrentTime();
} // namespace LuaHost
