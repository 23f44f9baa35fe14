#include "script/LuaScriptMgr.h"

#include "app/ResourcePaths.h"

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
    // A script's call may not change the map, but the copy keeps each script alive for
    // its whole call whatever happens.
    std::vector<LuaScriptPtr> kScripts;
    for (auto kPos = m_kScripts.GetFirstPos(); kPos;) {
        int iType = 0;
        LuaScriptPtr spScript;
        m_kScripts.GetNext(kPos, iType, spScript);
        kScripts.push_back(spScript);
    }
    for (const LuaScriptPtr& spScript : kScripts) {
        spScript->Update(fTime);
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
