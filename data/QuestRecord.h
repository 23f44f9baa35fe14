#pragma once
// One quest record of the player: 32 bytes, the same layout the server's quest lists
// carry, held byte for byte and read at fixed offsets.
//
//   0 u16 quest id        3 i64 start time (unaligned)   11 i64 finish time
//   2 u8  status         19 u32 finish count             23 u8 step value (server)
//  24 u8[5] goal counters (one per goal of the quest-info row)
//  29 u8  goal flags: bit 0 location goal reached, bit 1 NPC goal reached
//  30 u16 timer value

#include "data/ByteFields.h"

#include <array>
#include <cstdint>
#include <cstring>

// Quest statuses.
// Not available.
constexpr std::uint8_t QUEST_NOT_AVAILABLE = 0;
// Set by the server (action 12).
constexpr std::uint8_t QUEST_SERVER_1 = 1;
// Finished and not repeatable, or a periodic quest whose reset has not come.
constexpr std::uint8_t QUEST_FINISHED = 2;
// Requirements met but the level: the player is at most 5 levels below the minimum.
constexpr std::uint8_t QUEST_LEVEL_NEAR = 3;
// Finished and repeatable.
constexpr std::uint8_t QUEST_REPEATABLE = 4;
// Can be accepted.
constexpr std::uint8_t QUEST_ACCEPTABLE = 5;
// In progress.
constexpr std::uint8_t QUEST_IN_PROGRESS = 6;
// Set by the server (action 9).
constexpr std::uint8_t QUEST_SERVER_7 = 7;
// In progress with every goal met: ready to report.
constexpr std::uint8_t QUEST_COMPLETABLE = 8;
// Acceptable but more than 5 levels below the player (NPC quest marks only).
constexpr std::uint8_t QUEST_TOO_EASY = 9;
// Known from the server's quest id list, without progress data.
constexpr std::uint8_t QUEST_KNOWN_BY_ID = 20;

class QuestRecord {
public:
    static constexpr std::size_t kSize = 32;
    static constexpr std::size_t kGoalCount = 5;
    static constexpr std::uint8_t kLocationReached = 0x1;
    static constexpr std::uint8_t kNpcReached = 0x2;

    QuestRecord() { m_aucBytes.fill(0); }
    // The 32 bytes at `bytes`.
    static QuestRecord FromBytes(const std::uint8_t* bytes) {
        QuestRecord record;
        std::memcpy(record.m_aucBytes.data(), bytes, kSize);
        return record;
    }

    const std::uint8_t* Bytes() const { return m_aucBytes.data(); }
    std::uint8_t* Bytes() { return m_aucBytes.data(); }

    std::uint16_t GetQuestId() const { return GetU16(At(0)); }
    void SetQuestId(std::uint16_t id) { PutU16(At(0), id); }
    std::uint8_t GetStatus() const { return m_aucBytes[2]; }
    void SetStatus(std::uint8_t status) { m_aucBytes[2] = status; }
    std::int64_t GetStartTime() const { return GetI64(At(3)); }
    void SetStartTime(std::int64_t time) { PutI64(At(3), time); }
    std::int64_t GetFinishTime() const { return GetI64(At(11)); }
    void SetFinishTime(std::int64_t time) { PutI64(At(11), time); }
    std::uint32_t GetFinishCount() const { return GetU32(At(19)); }
    void SetFinishCount(std::uint32_t count) { PutU32(At(19), count); }
    std::uint8_t GetStepValue() const { return m_aucBytes[23]; }
    void SetStepValue(std::uint8_t value) { m_aucBytes[23] = value; }
    std::uint8_t GetGoalCounter(std::size_t j) const { return m_aucBytes[24 + j]; }
    void SetGoalCounter(std::size_t j, std::uint8_t value) { m_aucBytes[24 + j] = value; }
    std::uint8_t GetGoalFlags() const { return m_aucBytes[29]; }
    void SetGoalFlags(std::uint8_t flags) { m_aucBytes[29] = flags; }
    std::uint16_t GetTimerValue() const { return GetU16(At(30)); }
    void SetTimerValue(std::uint16_t value) { PutU16(At(30), value); }

    // Clears the progress: step value, goal counters, goal flag bits 0 and 1, timer value.
    void ClearProgress() {
        SetStepValue(0);
        for (std::size_t j = 0; j < kGoalCount; ++j) {
            SetGoalCounter(j, 0);
        }
        SetGoalFlags(GetGoalFlags() & ~(kLocationReached | kNpcReached));
        SetTimerValue(0);
    }

private:
    std::uint8_t* At(std::size_t offset) { return m_aucBytes.data() + offset; }
    const std::uint8_t* At(std::size_t offset) const { return m_aucBytes.data() + offset; }

    std::array<std::uint8_t, kSize> m_aucBytes;
};
