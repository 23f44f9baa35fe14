#pragma once
// The area triggers of server scenarios: the server names an area of the current map and
// wants to know when the main character walks into it (kind 1, message 27/5) or out of it
// (kind 2, 27/7). The game framework owns the list and tests it every frame; a trigger
// reports its event once (27/6 or 27/8) to the owner and is forgotten. Where the main
// character stands comes through the data layer's services (data/DataServices.h).

#include <cstddef>
#include <cstdint>
#include <list>

class ScenarioAreaOwner;

struct AreaTrigger {
    static constexpr std::size_t kNameSize = 32;
    std::int32_t m_iState = -1;    // -1 pending (the only value the messages set)
    char m_acName[kNameSize] = {}; // zero-padded
    std::int32_t m_iKind = 0;      // 1 report on entering, 2 report on leaving
};

class ScenarioAreaTriggers {
public:
    static constexpr std::int32_t kPending = -1;
    static constexpr std::int32_t kOnEnter = 1;
    static constexpr std::int32_t kOnLeave = 2;

    ScenarioAreaTriggers() = default;
    ScenarioAreaTriggers(const ScenarioAreaTriggers&) = delete;
    ScenarioAreaTriggers& operator=(const ScenarioAreaTriggers&) = delete;

    void SetOwner(ScenarioAreaOwner* owner) { m_pkOwner = owner; }
    ScenarioAreaOwner* GetOwner() const { return m_pkOwner; }

    // The body of 27/5 (kind 1) or 27/7 (kind 2): the 32-byte area name. Appends a pending
    // trigger; false (nothing added) for a shorter body.
    bool AddFromMessage(const std::uint8_t* body, std::size_t size, std::int32_t kind);
    // Appends a pending trigger for the 32-byte name.
    void Add(const char (&name)[AreaTrigger::kNameSize], std::int32_t kind);

    // Every frame: tests each trigger, in list order, against the main character's
    // position; an entered area of an enter trigger sends 27/6, a left area of a leave
    // trigger 27/8, and the trigger goes. Nothing without an owner or a main character.
    void Update();
    // Removes every trigger with the 32-byte name; the number removed.
    std::size_t Remove(const char (&name)[AreaTrigger::kNameSize]);
    void Clear() { m_kTriggers.clear(); }

    std::size_t GetCount() const { return m_kTriggers.size(); }
    const std::list<AreaTrigger>& GetTriggers() const { return m_kTriggers; }

private:
    ScenarioAreaOwner* m_pkOwner = nullptr;
    std::list<AreaTrigger> m_kTriggers;
};

// The scenario area triggers are a process-wide object, made on first use.
class AreaInfoMgr {
public:
    static ScenarioAreaTriggers* GetInstance();
};
