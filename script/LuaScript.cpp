#include "script/LuaScript.h"

#include "app/ResourcePaths.h"
#include "game/GameFrameWork.h"
#include "platform/AtomicFile.h"
#include "platform/PathResolver.h"
#include "script/LuaArgument.h"
#include "script/LuaHostFunctions.h"
#include "script/ScriptServices.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"
#include "world/FieldScene.h"

#include <lua5.2/lua.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The budget is checked once every this many instructions.
constexpr int kHookStep = 1000;
// Script files larger than this are refused.
constexpr std::size_t kMaxScriptFileSize = 4u << 20;

} // namespace

// What the allocator and the hook keep for one state: its owner, the memory it holds and
// the instructions its current call may still run.
struct LuaScript::StateData {
    LuaScript* m_pkOwner = nullptr;
    std::size_t m_uiUsed = 0;
    std::size_t m_uiCap = 0;
    std::int64_t m_iBudget = 0;
    std::int64_t m_iLeft = 0;
    std::vector<RkWinPtr> m_kWindows;
    // The last module search of `require`.
    std::vector<std::uint8_t> m_kModuleBytes;
    std::string m_kModulePath;
    std::string m_kModuleChunkName;
    std::string m_kTried;
};

namespace {

LuaScript::StateData* DataOf(lua_State* pkState) {
    void* pvData = nullptr;
    lua_getallocf(pkState, &pvData);
    return static_cast<LuaScript::StateData*>(pvData);
}

void* CappedAlloc(void* pvData, void* pvOld, std::size_t uiOldSize, std::size_t uiNewSize) {
    auto* pkData = static_cast<LuaScript::StateData*>(pvData);
    const std::size_t uiOld = pvOld ? uiOldSize : 0;
    if (uiNewSize == 0) {
        std::free(pvOld);
        pkData->m_uiUsed -= uiOld;
        return nullptr;
    }
    if (uiNewSize > uiOld && pkData->m_uiUsed - uiOld + uiNewSize > pkData->m_uiCap) {
        return nullptr;
    }
    void* pvNew = std::realloc(pvOld, uiNewSize);
    if (pvNew) {
        pkData->m_uiUsed = pkData->m_uiUsed - uiOld + uiNewSize;
    }
    return pvNew;
}

void BudgetHook(lua_State* pkState, lua_Debug*) {
    LuaScript::StateData* pkData = DataOf(pkState);
    pkData->m_iLeft -= kHookStep;
    if (pkData->m_iLeft < 0) {
        // From now on every instruction of this call fails, so a script that catches the
        // error with pcall cannot keep running.
        lua_sethook(pkState, &BudgetHook, LUA_MASKCOUNT, 1);
        luaL_error(pkState, "instruction budget exceeded");
    }
}

void StartBudget(lua_State* pkState) {
    LuaScript::StateData* pkData = DataOf(pkState);
    pkData->m_iLeft = pkData->m_iBudget;
    lua_sethook(pkState, &BudgetHook, LUA_MASKCOUNT, kHookStep);
}

// `load` that takes text chunks only: the mode argument is always "t".
int TextOnlyLoad(lua_State* pkState) {
    if (lua_gettop(pkState) < 3) {
        lua_settop(pkState, 3);
    }
    lua_pushstring(pkState, "t");
    lua_replace(pkState, 3);
    lua_pushvalue(pkState, lua_upvalueindex(1));
    lua_insert(pkState, 1);
    lua_call(pkState, lua_gettop(pkState) - 1, LUA_MULTRET);
    return lua_gettop(pkState);
}

// Reads a script file named by a data path below the data folder; false when it is
// missing, outside the data folder or too large.
bool ReadScriptFile(const std::string& kPath, std::vector<std::uint8_t>& kBytes) {
    const platform::PathComponents kParts = platform::SplitDataPath(kPath);
    if (kParts.error != platform::PathError::None || kParts.absolute) {
        return false;
    }
    const platform::ResolvedPath kResolved = platform::PathResolver::Instance().Resolve(kPath);
    if (!kResolved) {
        return false;
    }
    return platform::ReadWholeFile(kResolved.path, kBytes, kMaxScriptFileSize) ==
           platform::FileReadResult::Read;
}

// Finds a module for `require`: the templates of `package.path`, each a data path below
// the data folder, with the module name's dots as folder steps. The file's bytes, its
// path and chunk name (or the paths tried) go into the state's search record. It makes no
// Lua call: a Lua error jumps over the frames it passes, so the C++ objects of a search
// must be gone before the searcher calls into Lua.
bool FindModule(LuaScript::StateData& kData, const char* pcName, const char* pcTemplates) {
    std::string kName = pcName;
    std::replace(kName.begin(), kName.end(), '.', '/');
    const std::string kTemplates = pcTemplates;
    kData.m_kTried.clear();
    std::size_t uiStart = 0;
    while (uiStart <= kTemplates.size()) {
        std::size_t uiEnd = kTemplates.find(';', uiStart);
        if (uiEnd == std::string::npos) {
            uiEnd = kTemplates.size();
        }
        std::string kFile = kTemplates.substr(uiStart, uiEnd - uiStart);
        uiStart = uiEnd + 1;
        if (kFile.empty()) {
            continue;
        }
        for (std::size_t uiAt = kFile.find('?'); uiAt != std::string::npos;
             uiAt = kFile.find('?', uiAt + kName.size())) {
            kFile.replace(uiAt, 1, kName);
        }
        if (ReadScriptFile(kFile, kData.m_kModuleBytes)) {
            kData.m_kModulePath = kFile;
            kData.m_kModuleChunkName = "@" + kFile;
            return true;
        }
        kData.m_kTried += "\n\tno file '" + kFile + "'";
    }
    return false;
}

// The one searcher of `require`, after the preloaded modules: text chunks only.
int DataFolderSearcher(lua_State* pkState) {
    const char* pcName = luaL_checkstring(pkState, 1);
    lua_getglobal(pkState, "package");
    lua_getfield(pkState, -1, "path");
    const char* pcTemplates = lua_tostring(pkState, -1);
    LuaScript::StateData& kData = *DataOf(pkState);
    if (!FindModule(kData, pcName, pcTemplates ? pcTemplates : "")) {
        lua_pushstring(pkState, kData.m_kTried.c_str());
        return 1;
    }
    if (luaL_loadbufferx(pkState, reinterpret_cast<const char*>(kData.m_kModuleBytes.data()),
                         kData.m_kModuleBytes.size(), kData.m_kModuleChunkName.c_str(),
                         "t") != LUA_OK) {
        return luaL_error(pkState, "error loading module '%s' from file '%s':\n\t%s",
                          lua_tostring(pkState, 1), kData.m_kModulePath.c_str(),
                          lua_tostring(pkState, -1));
    }
    lua_pushstring(pkState, kData.m_kModulePath.c_str());
    return 2;
}

// Opens the standard libraries and takes out what reaches past the script's own state.
int SetUpSandbox(lua_State* pkState, const char* pcPackagePath) {
    luaL_openlibs(pkState);
    for (const char* pcName : {"os", "io", "debug", "dofile", "loadfile"}) {
        lua_pushnil(pkState);
        lua_setglobal(pkState, pcName);
    }
    lua_getglobal(pkState, "load");
    lua_pushcclosure(pkState, &TextOnlyLoad, 1);
    lua_setglobal(pkState, "load");

    lua_getglobal(pkState, "package");
    lua_pushnil(pkState);
    lua_setfield(pkState, -2, "loadlib");
    lua_pushstring(pkState, "");
    lua_setfield(pkState, -2, "cpath");
    lua_pushstring(pkState, pcPackagePath);
    lua_setfield(pkState, -2, "path");
    // The searchers: the preloaded modules, then the data folder's text files.
    lua_createtable(pkState, 2, 0);
    lua_getfield(pkState, -2, "searchers");
    lua_rawgeti(pkState, -1, 1);
    lua_rawseti(pkState, -3, 1);
    lua_settop(pkState, -2);
    lua_pushcclosure(pkState, &DataFolderSearcher, 0);
    lua_rawseti(pkState, -2, 2);
    lua_setfield(pkState, -2, "searchers");
    // The loaded-module table must not hand back what was taken out.
    lua_getfield(pkState, LUA_REGISTRYINDEX, "_LOADED");
    for (const char* pcName : {"os", "io", "debug"}) {
        lua_pushnil(pkState);
        lua_setfield(pkState, -2, pcName);
    }
    lua_settop(pkState, 0);
    return 0;
}

// What the protected steps need, made before them: no C++ object may live in a frame
// that a Lua error can jump over.
struct RegisterData {
    LuaScript* m_pkScript;
    const char* m_pcPackagePath;
};

int RegisterBody(lua_State* pkState) {
    auto* pkData = static_cast<RegisterData*>(lua_touserdata(pkState, 1));
    lua_settop(pkState, 0);
    SetUpSandbox(pkState, pkData->m_pcPackagePath);
    pkData->m_pkScript->RegisterFunctions();
    return 0;
}

struct ChunkData {
    const char* m_pcText;
    std::size_t m_uiSize;
    const char* m_pcChunkName;
};

int ChunkBody(lua_State* pkState) {
    auto* pkData = static_cast<ChunkData*>(lua_touserdata(pkState, 1));
    lua_settop(pkState, 0);
    if (luaL_loadbufferx(pkState, pkData->m_pcText, pkData->m_uiSize, pkData->m_pcChunkName, "t") !=
        LUA_OK) {
        return lua_error(pkState);
    }
    lua_call(pkState, 0, 0);
    return 0;
}

struct CallData {
    const char* m_pcName;
    LuaArgument* m_pkArgument;
};

int CallBody(lua_State* pkState) {
    auto* pkData = static_cast<CallData*>(lua_touserdata(pkState, 1));
    lua_settop(pkState, 0);
    lua_getglobal(pkState, pkData->m_pcName);
    const int iArgs = pkData->m_pkArgument->PushArgs(pkState);
    lua_call(pkState, iArgs, pkData->m_pkArgument->GetResultCount());
    pkData->m_pkArgument->ReadResults(pkState);
    return 0;
}

} // namespace

LuaScript::LuaScript() = default;

LuaScript::~LuaScript() {
    Close();
}

std::string LuaScript::BuildPackagePath() {
    const std::string kFolder(GetResourcePath(ResourceFolder::LuaScript));
    std::string kPath;
    for (const char* pcTemplate : kPathTemplates) {
        if (!kPath.empty()) {
            kPath += ';';
        }
        kPath += kFolder + pcTemplate;
    }
    return kPath;
}

LuaScript* LuaScript::FromState(lua_State* pkState) {
    lua_Alloc pfnAlloc = lua_getallocf(pkState, nullptr);
    if (pfnAlloc != &CappedAlloc) {
        return nullptr;
    }
    return DataOf(pkState)->m_pkOwner;
}

std::size_t LuaScript::GetMemoryInUse() const {
    return m_pkData ? m_pkData->m_uiUsed : 0;
}

bool LuaScript::RunProtected(int (*pfnBody)(lua_State*), void* pvData) {
    StartBudget(m_pLuaState);
    // Pushing a C function without upvalues and a light userdata allocates nothing, so
    // nothing can fail outside the protected call.
    lua_pushcclosure(m_pLuaState, pfnBody, 0);
    lua_pushlightuserdata(m_pLuaState, pvData);
    if (lua_pcallk(m_pLuaState, 1, 0, 0, 0, nullptr) == LUA_OK) {
        m_kLastError.clear();
        return true;
    }
    const char* pcError = lua_tolstring(m_pLuaState, -1, nullptr);
    m_kLastError = pcError ? pcError : "(error object is not a string)";
    lua_settop(m_pLuaState, -2);
    return false;
}

bool LuaScript::LoadText(const char* pcText, std::size_t uiSize, const char* pcName) {
    Close();
    m_pkData = std::make_unique<StateData>();
    m_pkData->m_pkOwner = this;
    m_pkData->m_uiCap = m_uiMemoryCap;
    m_pkData->m_iBudget = m_iInstructionBudget;
    m_pLuaState = lua_newstate(&CappedAlloc, m_pkData.get());
    if (!m_pLuaState) {
        m_pkData.reset();
        m_kLastError = "no state";
        return false;
    }
    const std::string kPackagePath = BuildPackagePath();
    RegisterData kRegister{this, kPackagePath.c_str()};
    if (!RunProtected(&RegisterBody, &kRegister)) {
        return false;
    }
    if (!pcText) {
        return false;
    }
    const std::string kChunkName = std::string("@") + (pcName ? pcName : "?");
    ChunkData kChunk{pcText, uiSize, kChunkName.c_str()};
    return RunProtected(&ChunkBody, &kChunk);
}

bool LuaScript::Load(const char* pcPath) {
    std::vector<std::uint8_t> kBytes;
    const bool bRead = pcPath && ReadScriptFile(pcPath, kBytes);
    if (!bRead) {
        // The state still comes with the host functions, so later calls fail quietly.
        LoadText(nullptr, 0, nullptr);
        m_kLastError = std::string("cannot read ") + (pcPath ? pcPath : "(null)");
        return false;
    }
    return LoadText(reinterpret_cast<const char*>(kBytes.data()), kBytes.size(), pcPath);
}

bool LuaScript::CallFunction(const char* pcName, LuaArgument& kArgument) {
    if (!m_pLuaState || !pcName) {
        return false;
    }
    CallData kCall{pcName, &kArgument};
    return RunProtected(&CallBody, &kCall);
}

void LuaScript::Update(float) {}

void LuaScript::Close() {
    if (m_pLuaState) {
        lua_close(m_pLuaState);
        m_pLuaState = nullptr;
    }
    m_pkData.reset();
}

void LuaScript::RegisterFunction(const char* pcName, int (*pfnFunction)(lua_State*)) {
    lua_pushcclosure(m_pLuaState, pfnFunction, 0);
    lua_setglobal(m_pLuaState, pcName);
}

void LuaScript::RegisterAll(std::span<const LuaHostFunction> kFunctions) {
    for (const LuaHostFunction& kFunction : kFunctions) {
        RegisterFunction(kFunction.m_pcName, kFunction.m_pfnFunction);
    }
}

void LuaScript::RegisterFunctions() {
    RegisterAll(GetCommonHostFunctions());
}

void LuaScript::KeepWindow(RkWin* pkWin) {
    if (m_pkData && pkWin) {
        m_pkData->m_kWindows.emplace_back(pkWin);
    }
}

bool LuaScript::IsLiveWindow(const RkWin* pkWin) const {
    if (!pkWin) {
        return false;
    }
    if (m_pkData) {
        for (const RkWinPtr& spWin : m_pkData->m_kWindows) {
            if (spWin == pkWin) {
                return true;
            }
        }
    }
    const RkWinMgr* pkManager = RkWinMgr::GetInstance();
    return pkManager && pkManager->IsRegistered(pkWin);
}

RkWin* LuaScript::ToWindow(lua_State* pkState, int iIndex) {
    auto* pkWin = static_cast<RkWin*>(lua_touserdata(pkState, iIndex));
    LuaScript* pkScript = FromState(pkState);
    if (!pkWin || !pkScript || !pkScript->IsLiveWindow(pkWin)) {
        return nullptr;
    }
    return pkWin;
}

// ---- the two scripts of the game ----

LuaScriptTutorial::~LuaScriptTutorial() = default;

void LuaScriptTutorial::Update(float) {
    LuaArgumentTutorial kArgument;
    CallFunction("Main", kArgument);
}

void LuaScriptTutorial::RegisterFunctions() {
    LuaScript::RegisterFunctions();
    RegisterAll(GetTutorialHostFunctions());
}

void LuaScriptTutorial::CallUpdateStep(int iStep) {
    LuaArgumentTutorialStep kArgument(iStep);
    CallFunction("UpdateStep", kArgument);
}

LuaScriptNewBie::~LuaScriptNewBie() = default;

void LuaScriptNewBie::Update(float) {
    static constexpr int kBilQuestGuideEntry = 69;
    const std::string kMap(FieldScene::Instance().GetMapName().substr(0, 12));
    const ScriptServices& kServices = GetScriptServices();
    if (GameFrameWork::Find() && kServices.m_kIsPlayGuideEntryPending &&
        kServices.m_kIsPlayGuideEntryPending(kBilQuestGuideEntry) &&
        FieldScene::Instance().HasArea("BIL_QUEST_1")) {
        LuaArgumentBIL_QUEST_1 kArgument(kMap);
        CallFunction("OpenPlayGuide_BIL_QUEST_1", kArgument);
    }
    if (kMap == "Rou") {
        LuaArgumentNewBie kArgument;
        CallFunction("Main", kArgument);
    }
}

void LuaScriptNewBie::RegisterFunctions() {
    LuaScript::RegisterFunctions();
    RegisterAll(GetNewBieHostFunctions());
}
