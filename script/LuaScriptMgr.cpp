#include "script/LuaScriptMgr.h"

#include "app/ResourcePaths.h"

#include <iterator>

LuaScriptMgr::LuaScriptMgr() = default;

LuaScriptMgr::~LuaScriptMgr() {
    RemoveAll();
}

bool LuaScriptMgr::SetupLuaPath() {
    m_kSearchPaths.clear();
    const std::string kFolder(GetResourcePath(ResourceFolder::LuaScript));
    for (const char* pcTemplate : LuaScript::kPathTemplates) {
        m_kSearchPaths.push_back(kFolder + pcTemplate);
    }
    return true;
}

std::string LuaScriptMgr::GetScriptPath(int iType) {
    const std::string kFolder(GetResourcePath(ResourceFolder::LuaScript));
    switch (iType) {
    case TUTORIAL:
        return kFolder + "Tutorial/Tutorial.script";
    case NEWBIE:
        return kFolder + "NewbieImprove/NewbieImprove.script";
    default:
        return {};
    }
}

bool LuaScriptMgr::LoadScript(int iType) {
    if (iType != TUTORIAL && iType != NEWBIE) {
        return false;
    }
    RemoveScript(iType);
    LuaScriptPtr spScript;
    if (iType == TUTORIAL) {
        spScript = new LuaScriptTutorial;
    } else {
        spScript = new LuaScriptNewBie;
    }
    // A missing or faulty file still leaves the script in the map; its calls fail quietly.
    spScript->Load(GetScriptPath(iType).c_str());
    m_kScripts.SetAt(iType, spScript);
    return true;
}

LuaScript* LuaScriptMgr::GetScript(int iType) const {
    LuaScriptPtr spScript;
    return m_kScripts.Lookup(iType, spScript) ? spScript.Get() : nullptr;
}

void LuaScriptMgr::Update(float fTime) {
    // A script's call may not change the map, but the copies keep each script alive for
    // its whole call whatever happens. The map holds at most the two types, so the copies
    // fit a fixed array and the frame allocates nothing.
    LuaScriptPtr aspScripts[2];
    std::size_t uiCount = 0;
    for (auto kPos = m_kScripts.GetFirstPos(); kPos && uiCount < std::size(aspScripts);) {
        int iType = 0;
        m_kScripts.GetNext(kPos, iType, aspScripts[uiCount++]);
    }
    for (std::size_t i = 0; i < uiCount; ++i) {
        aspScripts[i]->Update(fTime);
    }
}

void LuaScriptMgr::RemoveAll() {
    m_kScripts.RemoveAll();
}

bool LuaScriptMgr::RemoveScript(int iType) {
    return m_kScripts.RemoveAt(iType);
}

LuaScriptMgr* GetLuaScriptMgr() {
    static LuaScriptMgr* pkManager = new LuaScriptMgr;
    return pkManager;
}
