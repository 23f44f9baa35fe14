#pragma once
// The script manager: the tutorial and newbie-guide scripts by type, each loaded from its
// file in the script folder and driven once a frame. Made on first use, it lives until the
// process ends.

#include "engine/core/NiTMap.h"
#include "script/LuaScript.h"

#include <string>
#include <vector>

class LuaScriptMgr {
public:
    enum eLuaScriptType { TUTORIAL = 0, NEWBIE = 1 };

    LuaScriptMgr();
    virtual ~LuaScriptMgr();
    LuaScriptMgr(const LuaScriptMgr&) = delete;
    LuaScriptMgr& operator=(const LuaScriptMgr&) = delete;

    // The search paths `require` uses in every script state (the six templates below the
    // script folder); the process environment is not touched. True.
    bool SetupLuaPath();
    // The search paths in the order they are tried, once SetupLuaPath ran.
    const std::vector<std::string>& GetSearchPaths() const { return m_kSearchPaths; }

    // Creates and loads the script of the type, replacing one that exists. A script whose
    // file is missing or faulty is stored all the same. False for an unknown type.
    bool LoadScript(int iType);
    LuaScript* GetScript(int iType) const;
    // Every script's per-frame step.
    void Update(float fTime);
    void RemoveAll();
    bool RemoveScript(int iType);
    std::uint32_t GetScriptCount() const { return m_kScripts.GetCount(); }

    // The file of the type: the script folder followed by "Tutorial/Tutorial.script" or
    // "NewbieImprove/NewbieImprove.script"; empty for an unknown type.
    static std::string GetScriptPath(int iType);

private:
    NiTMap<int, LuaScriptPtr> m_kScripts{37};
    std::vector<std::string> m_kSearchPaths;
};

// The process-wide manager, made on the first call.
LuaScriptMgr* GetLuaScriptMgr();
