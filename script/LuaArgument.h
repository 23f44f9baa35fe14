#pragma once
// The arguments and the single numeric result of one call into a script. A short-lived
// value made on the stack of the operation that calls.

#include <cstdint>
#include <string>

struct lua_State;

class LuaArgument {
public:
    virtual ~LuaArgument() = default;
    // Pushes the call's arguments; how many it pushed.
    virtual int PushArgs(lua_State* pkState);
    // After a successful call: -1, or, when one result was asked for and it is a number,
    // that number truncated toward zero; the result is popped either way.
    virtual void ReadResults(lua_State* pkState);
    virtual int GetResultCount() const { return m_iResultCount; }
    virtual int GetResult() const { return m_iResult; }

protected:
    std::int32_t m_iResultCount = 0;
    std::int32_t m_iResult = 0;
};

// "Main" of the tutorial: "Tutorial".
class LuaArgumentTutorial : public LuaArgument {
public:
    int PushArgs(lua_State* pkState) override;

private:
    std::string m_strScript = "Tutorial";
};

// "UpdateStep" of the tutorial: "Tutorial" and the step number.
class LuaArgumentTutorialStep : public LuaArgument {
public:
    explicit LuaArgumentTutorialStep(std::int32_t iStep) : m_iStep(iStep) {}
    int PushArgs(lua_State* pkState) override;

private:
    std::string m_strScript = "Tutorial";
    std::int32_t m_iStep;
};

// "Main" of the newbie guide: "NewbieGuide".
class LuaArgumentNewBie : public LuaArgument {
public:
    int PushArgs(lua_State* pkState) override;

private:
    std::string m_strScript = "NewbieGuide";
};

// "OpenPlayGuide_BIL_QUEST_1" of the newbie guide: "BIL_QUEST_1" and the map name.
class LuaArgumentBIL_QUEST_1 : public LuaArgument {
public:
    explicit LuaArgumentBIL_QUEST_1(std::string strMapName) : m_strMapName(std::move(strMapName)) {}
    int PushArgs(lua_State* pkState) override;

private:
    std::string m_strScript = "BIL_QUEST_1";
    std::string m_strMapName;
};
