#pragma once
// The in-game framework. So far only what the data layer asks of it: the replies of the
// scenario area triggers and the triggers object it owns.

#include "app/RkFrameWork.h"

class ScenarioAreaTriggers;

class GameFrameWork : public RkFrameWork {
    RkDeclareFrameWork;

public:
    static constexpr std::uint32_t kScenarioDepartment = 27;
    static constexpr std::uint32_t kAreaEnteredCommand = 6;
    static constexpr std::uint32_t kAreaLeftCommand = 8;
    static constexpr std::uint32_t kAreaNameSize = 32;

    GameFrameWork() = default;
    ~GameFrameWork() override = default;

    // 27/6 on the zone connection: the main character entered the area. The body is the
    // name in 32 bytes (at most 32 characters, zero-padded).
    void SendScenarioReply6(const char* areaName);
    // 27/8: the main character left the area.
    void SendScenarioReply8(const char* areaName);
    // The area triggers of scenarios (the process-wide object).
    ScenarioAreaTriggers* GetAreaTriggers();
};
