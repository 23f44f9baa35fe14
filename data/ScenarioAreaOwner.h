#pragma once
// The owner of the scenario area triggers (data/ScenarioAreaTriggers.h) hears of their
// events and reports them to the server; the game framework is the owner.

class ScenarioAreaOwner {
public:
    // 27/6: the main character entered the area (the 32-byte name, zero-padded).
    virtual void SendScenarioReply6(const char* areaName) = 0;
    // 27/8: the main character left the area.
    virtual void SendScenarioReply8(const char* areaName) = 0;

protected:
    ~ScenarioAreaOwner() = default;
};
