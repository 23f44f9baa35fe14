#pragma once
// The Lua script manager of the tutorial and newbie-guide scripts. So far its start-up:
// the script search paths are set in their order. The interpreter, the host functions
// and the scripts themselves come with the scripting module.

#include <string>
#include <vector>

class LuaScriptMgr {
public:
    // Sets the search paths; true.
    bool Initialize();
    void Shutdown();
    bool IsInitialized() const { return m_bInitialized; }
    // The search patterns in the order they are tried ('?' stands for the script name).
    const std::vector<std::string>& GetSearchPaths() const { return m_kSearchPaths; }

private:
    bool m_bInitialized = false;
    std::vector<std::string> m_kSearchPaths;
};

// The process-wide manager, made on the first call.
LuaScriptMgr* GetLuaScriptMgr();
