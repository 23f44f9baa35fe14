#pragma once
// The quest interface triggers. A quest dialogue asks the player for an interface step
// (open the inventory, equip an item, open both status pages, ...) by arming the step's
// kind; the first time the player then does the step, its event goes to the server once
// (17/2). Kind 15 instead runs a timed scenario: ten seconds of one-second game days.
// The ten trigger slots and the manager of the running scenarios are process-wide and
// made on first use. Arm, fire and disarm take kinds; which slots a kind uses is one
// table (QuestUiTriggers::SlotsOf).

#include "app/IntervalTimer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class GameFrameWork;

class QuestUiTriggers {
public:
    static constexpr std::size_t kSlotCount = 10;
    static constexpr std::size_t kStateSize = 100;

    // The interface steps a quest can ask for.
    enum Kind : std::int32_t {
        kInventoryKind = 1,     // the inventory window opened
        kEquipKind = 2,         // an item put into an equipment cell (12/2 with an item)
        kStatusPagesKind = 3,   // both status openers (the HP and SP stones) used
        kUpgradeKind = 4,       // the item upgrade window opened
        kCloseUpgradeKind = 5,  // arming closes the upgrade window; its slot never fires
        kFrameworkWinKind = 6,  // the weapon title window or a gem window opened
        kUnfiredKind = 7,       // never fired, only disarmed
        kSkillLearnedKind = 8,  // a learned-skill message (18/4)
        kShortcutKind = 9,      // a shortcut registered on a bar
        kTimedScenarioKind = 15 // a timed scenario, no slot
    };
    // The two openers of the status pages kind, in the order of its slots.
    enum StatusOpener : std::size_t { kSPStoneOpener = 0, kHPStoneOpener = 1 };

    struct Slot {
        std::uint16_t m_usId = 0;
        std::uint8_t m_ucPending = 0;
        std::uint8_t m_ucValue = 0;
    };

    // The slots of a kind (empty for a kind without one).
    static std::span<const std::uint8_t> SlotsOf(std::int32_t iKind);

    // Every slot's id and pending byte to 0; the state block cleared.
    void Reset();
    // Stores the event id and value in the kind's slots and marks them pending (an armed
    // slot is overwritten). The close-upgrade kind and kinds without a slot arm nothing.
    void Arm(std::int32_t iKind, std::uint16_t usId, std::uint8_t ucValue);
    // The step of the kind was done: a pending slot is cleared and its event goes to the
    // server once (17/2 with the slot's id, value and the number 1). The status pages
    // kind names its opener: each opener clears its own slot and the event goes out on
    // the one that finds the other already cleared. True when the event went out.
    bool Fire(std::int32_t iKind, std::size_t uiOpener = 0);
    // The step is no longer asked for (the dialogue that armed it closed): the kind's
    // pending marks are cleared, nothing is sent.
    void Disarm(std::int32_t iKind);
    const Slot& GetSlot(std::size_t index) const { return m_akSlots[index % kSlotCount]; }
    std::array<std::uint8_t, kStateSize>& GetState() { return m_aucState; }
    void SetOwner(GameFrameWork* pkOwner) { m_pkOwner = pkOwner; }
    GameFrameWork* GetOwner() const { return m_pkOwner; }

private:
    bool Send(const Slot& kSlot) const;

    GameFrameWork* m_pkOwner = nullptr;
    std::array<Slot, kSlotCount> m_akSlots{};
    std::array<std::uint8_t, kStateSize> m_aucState{};
};

// The process-wide triggers, reset on first use.
QuestUiTriggers& GetQuestUiTriggers();

// A scripted scenario run by the manager until it reports its end.
class Scenario {
public:
    Scenario(GameFrameWork* pkOwner, std::int32_t iKind, std::uint16_t usId, std::uint8_t ucValue)
        : m_pkOwner(pkOwner), m_iKind(iKind), m_usId(usId), m_ucValue(ucValue) {}
    virtual ~Scenario() = default;
    // Sends the scenario's event (17/2 with its id, its value and 1); true.
    virtual bool Finish();
    // False once the scenario has ended.
    virtual bool Update(float fTime) = 0;
    std::int32_t GetKind() const { return m_iKind; }
    std::uint16_t GetId() const { return m_usId; }
    std::uint8_t GetValue() const { return m_ucValue; }

private:
    GameFrameWork* m_pkOwner;
    std::int32_t m_iKind;
    std::uint16_t m_usId;
    std::uint8_t m_ucValue;
};

// Scenario 15: a game day lasts one second for ten seconds; then the scenario's event
// goes out and the game clock is put back as it was. The clock is saved in one place for
// every running scenario 15: a second one started while one runs keeps the first saved
// clock, so the clock returns to its real values, not to the fast ones.
class Scenario_15 : public Scenario {
public:
    static constexpr float kSeconds = 10.0f;

    Scenario_15(GameFrameWork* pkOwner, std::uint16_t usId, std::uint8_t ucValue, float fNow);
    ~Scenario_15() override;
    bool Update(float fTime) override;

private:
    CountdownTimer m_kCountdown;
    bool m_bRunning = true;
};

class QuestUiTriggerMgr {
public:
    static QuestUiTriggerMgr* GetInstance();

    // Arms the kind's slots; kind 1 then closes the inventory (the player opens it again),
    // kind 5 closes the upgrade window without telling the server, kind 15 starts a timed
    // scenario. Other kinds do nothing.
    void Arm(std::int32_t iKind, std::uint16_t usId, std::uint8_t ucValue, float fNow);
    // The kind's slots no longer pending; running scenarios go on.
    void Disarm(std::int32_t iKind);
    // Every scenario's update, in start order; the ended ones are removed.
    void UpdateScenarios(float fTime);
    std::size_t GetRunningCount() const { return m_kScenarios.size(); }
    QuestUiTriggers* GetTriggers() const { return m_pkTriggers; }

private:
    std::vector<std::unique_ptr<Scenario>> m_kScenarios;
    QuestUiTriggers* m_pkTriggers = &GetQuestUiTriggers();
};
