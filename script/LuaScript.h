#pragma once
// One script with its own Lua state, and the two scripts of the game: the tutorial and the
// newbie guide. Scripts call back into the game through host functions whose names begin
// with a lower-case "c".
//
// A script runs in a sandbox: its state has the standard libraries but no `os`, `io` or
// `debug`, no `dofile` or `loadfile`, and only text chunks load (`load` and `require`
// refuse precompiled ones). `require` finds modules only through the six templates of
// `package.path` below the data folder; the C searchers and `package.loadlib` are gone,
// and the process environment is neither read nor changed. Every call (the main chunk
// included) runs under an instruction budget, and the state's memory under a cap, so a
// runaway script fails its call instead of stalling or exhausting the game. Windows a
// script gets as handles are checked against the live windows before each use.

#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct lua_State;
class LuaArgument;
class RkWin;

// A host function: its Lua name and the C function.
struct LuaHostFunction {
    const char* m_pcName;
    int (*m_pfnFunction)(lua_State*);
};

class LuaScript : public NiRefObject {
public:
    // The instructions one call may run, and the memory one state may hold.
    static constexpr std::int64_t kDefaultInstructionBudget = 20'000'000;
    static constexpr std::size_t kDefaultMemoryCap = 32u << 20;
    // The templates `require` searches, below the script folder, in this order.
    static constexpr const char* kPathTemplates[] = {"?.lua",
                                                     "?.script",
                                                     "Tutorial/?.lua",
                                                     "Tutorial/?.script",
                                                     "NewbieImprove/?.lua",
                                                     "NewbieImprove/?.script"};

    LuaScript();
    ~LuaScript() override;
    LuaScript(const LuaScript&) = delete;
    LuaScript& operator=(const LuaScript&) = delete;

    // A fresh state with the host functions, then the file's main chunk (a data path).
    // False when the file cannot be read or its chunk fails; the state stays, with the host
    // functions but without the script's globals.
    virtual bool Load(const char* pcPath);
    // The same from text in memory (the name shows in error texts).
    bool LoadText(const char* pcText, std::size_t uiSize, const char* pcName);
    // Calls the global function; false on any error (a missing function included), with
    // the stack as it was before the call.
    virtual bool CallFunction(const char* pcName, LuaArgument& kArgument);
    virtual void Update(float fTime);
    virtual void Close();
    virtual void RegisterFunctions();
    virtual void RegisterFunction(const char* pcName, int (*pfnFunction)(lua_State*));

    lua_State* GetState() const { return m_pLuaState; }
    // The error text of the last failed load or call (empty after a success).
    const std::string& GetLastError() const { return m_kLastError; }

    // Limits of the next Load and of calls from then on.
    void SetInstructionBudget(std::int64_t iBudget) { m_iInstructionBudget = iBudget; }
    void SetMemoryCap(std::size_t uiCap) { m_uiMemoryCap = uiCap; }
    std::size_t GetMemoryInUse() const;

    // The script that owns the state (null for a state no script made).
    static LuaScript* FromState(lua_State* pkState);

    // Window handles: a window this script made (kept alive while the script lives), or
    // one registered with the window manager, counts as live.
    void KeepWindow(RkWin* pkWin);
    bool IsLiveWindow(const RkWin* pkWin) const;
    // The handle at the argument index as a live window; null for anything else.
    static RkWin* ToWindow(lua_State* pkState, int iIndex);

    // The search paths the state's `package.path` holds (the templates below the script
    // folder, separated by ';').
    static std::string BuildPackagePath();

    // What the state's allocator and budget hook keep (defined with the script).
    struct StateData;

protected:
    void RegisterAll(std::span<const LuaHostFunction> kFunctions);

    lua_State* m_pLuaState = nullptr;

private:
    bool RunProtected(int (*pfnBody)(lua_State*), void* pvData);

    std::unique_ptr<StateData> m_pkData;
    std::int64_t m_iInstructionBudget = kDefaultInstructionBudget;
    std::size_t m_uiMemoryCap = kDefaultMemoryCap;
    std::string m_kLastError;
};

NiSmartPointer(LuaScript);

class LuaScriptTutorial : public LuaScript {
public:
    ~LuaScriptTutorial() override;
    // "Main" with "Tutorial", every frame.
    void Update(float fTime) override;
    void RegisterFunctions() override;
    // "UpdateStep" with "Tutorial" and the step.
    void CallUpdateStep(int iStep);
};

class LuaScriptNewBie : public LuaScript {
public:
    ~LuaScriptNewBie() override;
    // "OpenPlayGuide_BIL_QUEST_1" while play-guide entry 69 is pending on a map with the
    // area "BIL_QUEST_1"; "Main" with "NewbieGuide" on the map "Rou" only.
    void Update(float fTime) override;
    void RegisterFunctions() override;
};
