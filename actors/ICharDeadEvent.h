#pragma once
// Death events: results of a kill that reach the client before the kill is shown (the
// killing blow still waits in the attacker's attack sequence for its hit key). Each one
// names the character whose death releases it and waits in one process-wide queue, in
// order of arrival; once a frame the queue runs and discards every event whose character
// is gone, a player-type character, an NPC, or has no HP left. A dropped item thus
// appears, and the experience line is shown, when the killing blow lands.

#include <cstddef>
#include <cstdint>
#include <memory>

// What the events tell the in-game framework (GameFrameWork answers it).
class DeadEventTarget {
public:
    virtual ~DeadEventTarget() = default;
    // A line of the system's own (the framework's system-message line).
    virtual void ShowDeadEventSystemLine(const char* pcText) = 0;
    // A chat line.
    virtual void ShowDeadEventChatLine(const char* pcText) = 0;
};

// The framework the events post to; null posts nothing.
class IFrameWorkMessenger {
public:
    explicit IFrameWorkMessenger(DeadEventTarget* pkFrameWork) : m_pkFrameWork(pkFrameWork) {}
    virtual ~IFrameWorkMessenger() = default;
    DeadEventTarget* GetFrameWork() const { return m_pkFrameWork; }

private:
    DeadEventTarget* m_pkFrameWork = nullptr;
};

class ICharDeadEvent : public IFrameWorkMessenger {
public:
    enum Kind : std::int32_t {
        BASE = 0,
        LEVEL_UP = 1,
        DROP_ITEM = 2,
        EXP_GAIN = 3,
        SOMEONE_LEVEL_UP = 4,
        INFORM_WHO_KILLED_ME = 5,
    };

    ICharDeadEvent(DeadEventTarget* pkFrameWork, std::int32_t iKind, std::uint16_t usKeyHandle)
        : IFrameWorkMessenger(pkFrameWork), m_usKeyHandle(usKeyHandle), m_iKind(iKind) {}

    virtual void Fire() {}
    virtual bool Matches(std::int32_t iValue) const {
        static_cast<void>(iValue);
        return false;
    }

    std::uint16_t GetKeyHandle() const { return m_usKeyHandle; }
    std::int32_t GetKind() const { return m_iKind; }

    // Appends the event at the tail; the queue owns it from then on.
    static void Queue(std::unique_ptr<ICharDeadEvent> spEvent);
    // The per-frame sweep: each event whose character is gone, player-type, an NPC or
    // without HP (tested in that order, its character looked up once) is run and
    // discarded; the others stay.
    static void ProcessQueue();
    // Discards every event without running it (the game is left).
    static void ClearQueue();
    // Whether a queued event of the kind matches the value; with bDelete every such event
    // is discarded without running.
    static bool RemoveQueued(std::int32_t iKind, std::int32_t iValue, bool bDelete);
    static std::size_t GetQueuedCount();

private:
    std::uint16_t m_usKeyHandle;
    std::int32_t m_iKind;
};

// The constructors below read their message body; a body shorter than the event's
// payload queues nothing (false).

// 9/12: the own level-up, 235 bytes: 0 new level, 1 u16 key handle, from 2 the stat
// block's bytes from its offset 2 (AccountCharData::SetLevelUpStats).
class CharDeadEvent_LevelUp : public ICharDeadEvent {
public:
    static constexpr std::size_t kBodySize = 235;
    static bool Queue(DeadEventTarget* pkFrameWork, const std::uint8_t* pucBody, std::size_t size);
    void Fire() override;

private:
    CharDeadEvent_LevelUp(DeadEventTarget* pkFrameWork, const std::uint8_t* pucBody);
    std::uint8_t m_aucBody[kBodySize];
};

// 7/10: the 15-byte drop record (0 u16 item handle, 12 u16 handle of the character that
// dropped it).
class CharDeadEvent_DropItem : public ICharDeadEvent {
public:
    static constexpr std::size_t kBodySize = 15;
    static bool Queue(DeadEventTarget* pkFrameWork, const std::uint8_t* pucBody, std::size_t size);
    void Fire() override;
    // The value taken as 16 bits is the record's item handle.
    bool Matches(std::int32_t iValue) const override;

private:
    CharDeadEvent_DropItem(DeadEventTarget* pkFrameWork, const std::uint8_t* pucBody);
    std::uint8_t m_aucRecord[kBodySize];
};

// 9/11: 0 u32 experience gained, 4 u16 key handle.
class CharDeadEvent_ExpGain : public ICharDeadEvent {
public:
    static constexpr std::size_t kBodySize = 6;
    static bool Queue(DeadEventTarget* pkFrameWork, const std::uint8_t* pucBody, std::size_t size);
    void Fire() override;

private:
    CharDeadEvent_ExpGain(DeadEventTarget* pkFrameWork, std::uint32_t uiGain, std::uint16_t usKey);
    std::uint32_t m_uiGain;
};

// 9/13: 0 u16 handle of the character that gained a level, 2 u16 key handle.
class CharDeadEvent_SomeoneLevelUp : public ICharDeadEvent {
public:
    static constexpr std::size_t kBodySize = 4;
    static bool Queue(DeadEventTarget* pkFrameWork, const std::uint8_t* pucBody, std::size_t size);
    void Fire() override;

private:
    CharDeadEvent_SomeoneLevelUp(DeadEventTarget* pkFrameWork, std::uint16_t usActor, std::uint16_t usKey);
    std::uint16_t m_usActor;
};

// 9/58's killing skill hit on the own character: the killer's name, shown when the own
// death is. Nothing is queued for a killer that is unknown or a mob.
class CharDeadEvent_InformWhoKilledMe : public ICharDeadEvent {
public:
    static constexpr std::size_t kNameSize = 32;
    static bool Queue(DeadEventTarget* pkFrameWork, std::uint16_t usOwnHandle, std::uint16_t usKiller);
    void Fire() override;

private:
    CharDeadEvent_InformWhoKilledMe(DeadEventTarget* pkFrameWork, std::uint16_t usOwnHandle, const char* pcName);
    char m_acName[kNameSize + 1] = {};
};
