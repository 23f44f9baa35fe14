#pragma once
// The quest interface triggers: ten slots {id, pending, value} that the quest messages
// and scripted scenarios fill, with the 100-byte trigger state block, and the manager of
// the running scripted scenarios (scenario 15 speeds the game clock up for ten seconds).
// Both objects are process-wide and made on first use.

#include "app/IntervalTimer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class GameFrameWork;

class QuestUiTriggers {
public:
    static constexpr std::size_t kSlotCount = 10;
    static constexpr std::size_t kStateSize = 100;

    struct Slot {
        std::uint16_t m_usId = 0;
        std::uint8_t m_ucPending = 0;
        std::uint8_t m_ucValue = 0;
    };

    // Every slot's id and pending byte to 0; the state block cleared.
    void Reset();
    // Puts the trigger in the first slot of its id, else the first free one (id 0), and
    // marks it pending; false when every slot holds another trigger.
    bool Fire(std::uint16_t usId, std::uint8_t ucValue);
    // The slot of an interface step (a quest dialogue arms it; the step fires it): kind 8
    // is the skill a learned-skill message (18/4) reports.
    static constexpr std::size_t kSkillLearnedKind = 8;
    // Stores the event id and value in the kind's slot and marks it pending (an armed slot
    // is overwritten); nothing for a kind without a slot.
    void Arm(std::size_t kind, std::uint16_t usId, std::uint8_t ucValue);
    // The step of the kind was done: a pending slot is cleared and its event goes to the
    // server once (17/2 with the slot's id, value and the number 1). False when nothing
    // was pending (or no owner took it).
    bool FireArmed(std::size_t kind);
    // The step of the kind is no longer asked for (the dialogue that armed it closed): its
    // pending mark is cleared, nothing is sent.
    void Disarm(std::size_t kind);
    const Slot& GetSlot(std::size_t index) const { return m_akSlots[index % kSlotCount]; }
    std::array<std::uint8_t, kStateSize>& GetState() { return m_aucState; }
    void SetOwner(GameFrameWork* pkOwner) { m_pkOwner = pkOwner; }
    GameFrameWork* GetOwner() const { return m_pkOwner; }

private:
    GameFrameWork* m_pkOwner = nullptr;
    std::array<Slot, kSlotCount> m_akSlots{};
    std::array<std::uint8_t, kStateSize> m_aucState{};
};

// The process-wide triggers, reset on first use.
QuestUiTriggers& GetQuestUiTriggers();

// A scripted scenario run by the manager until it reports its end.
class Scenario {
public:
    explicit Scenario(std::uint16_t usId) : m_usId(usId) {}
    virtual ~Scenario() = default;
    // False once the scenario has ended.
    virtual bool Update(float fTime) = 0;
    std::uint16_t GetId() const { return m_usId; }

private:
    std::uint16_t m_usId;
};

// Scenario 15: a game day lasts one second for ten seconds; then the scenario's trigger
// fires and the game clock is put back as it was.
class Scenario_15 : public Scenario {
public:
    static constexpr float kSeconds = 10.0f;
    static constexpr std::uint8_t kTriggerValue = 1;

    explicit Scenario_15(float fNow);
    bool Update(float fTime) override;

private:
    IntervalTimer m_kTimer;
    float m_fSavedBaseGameSeconds = 0.0f;
    float m_fSavedBaseRealTime = 0.0f;
    float m_fSavedDayLength = 0.0f;
};

class QuestUiTriggerMgr {
public:
    static QuestUiTriggerMgr* GetInstance();

    void Start(std::unique_ptr<Scenario> spScenario);
    // Every scenario's update; the ended ones are removed.
    void Update(float fTime);
    std::size_t GetRunningCount() const { return m_kScenarios.size(); }
    QuestUiTriggers* GetTriggers() const { return m_pkTriggers; }

private:
    std::vector<std::unique_ptr<Scenario>> m_kScenarios;
    QuestUiTriggers* m_pkTriggers = &GetQuestUiTriggers();
};
