#include "script/LuaScriptMgr.h"

bool LuaScriptMgr::Initialize() {
    m_kSearchPaths = {"?.lua", "?.script", "Tutorial/?.lua", "Tutorial/?.script",
                      "NewbieImprove/?.lua"};
    m_bInitialized = true;
    return true;
}

void LuaScriptMgr::Shutdown() {
    m_kSearchPaths.clear();
    m_bInitialized = false;
}

LuaScriptMgr* GetLuaScriptMgr() {
    static LuaScriptMgr manager;
    return &manager;
}
