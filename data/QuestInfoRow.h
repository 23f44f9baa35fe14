#pragma once
// One quest-info row of "QuestData.zrn": a fixed part of 680 bytes followed by three texts
// of variable length. The fixed part stays as the file has it (its first u32 is set to the
// row's total size on load, and the three 32-bit text places at 668, 672 and 676 hold the
// offsets of texts A, B and C from the start of the row, never addresses); fields are read
// at their offsets through the named accessors below.

#include "data/ByteFields.h"

#include <cstdint>
#include <string_view>

class QuestInfoRow {
public:
    static constexpr std::size_t kFixedSize = 680;
    static constexpr std::size_t kGoalCount = 5;
    static constexpr std::size_t kItemGoalCount = 5;
    // Goal kinds.
    static constexpr std::uint8_t kGoalReport = 0; // report to this NPC
    static constexpr std::uint8_t kGoalKill = 1;   // kill this monster
    static constexpr std::uint8_t kGoalCounted = 2;
    static constexpr std::uint8_t kGoalVisit = 3; // visit this NPC
    // Offsets of the fixed part.
    // The twelve reward entries of 12 bytes: byte 0 the slot kind (0 none, 1 always given,
    // 2 one of them chosen), byte 1 the reward type, bytes 4-7 the value (an item's id in
    // its low 16 bits).
    static constexpr std::size_t kRewardOffset = 516;
    static constexpr std::size_t kRewardCount = 12;
    static constexpr std::size_t kRewardSize = 12;
    static constexpr std::uint8_t kRewardFixed = 1;
    static constexpr std::uint8_t kRewardSelectable = 2;
    static constexpr std::size_t kTextALengthOffset = 660;
    static constexpr std::size_t kTextCLengthOffset = 662;
    static constexpr std::size_t kTextBLengthOffset = 664;
    static constexpr std::size_t kTextAPlaceOffset = 668;
    static constexpr std::size_t kTextBPlaceOffset = 672;
    static constexpr std::size_t kTextCPlaceOffset = 676;

    QuestInfoRow() = default;
    QuestInfoRow(const std::uint8_t* fixed, std::string_view a, std::string_view b,
                 std::string_view c)
        : m_pucFixed(fixed), m_kTextA(a), m_kTextB(b), m_kTextC(c) {}

    // The 680 bytes of the fixed part.
    const std::uint8_t* Data() const { return m_pucFixed; }
    std::uint8_t U8(std::size_t offset) const { return m_pucFixed[offset]; }
    std::uint16_t U16(std::size_t offset) const { return GetU16(m_pucFixed + offset); }
    std::uint32_t U32(std::size_t offset) const { return GetU32(m_pucFixed + offset); }
    std::int32_t I32(std::size_t offset) const { return GetI32(m_pucFixed + offset); }
    std::int64_t I64(std::size_t offset) const { return GetI64(m_pucFixed + offset); }

    // Reward entry `i` (below kRewardCount).
    const std::uint8_t* GetRewardEntry(std::size_t i) const { return m_pucFixed + kRewardOffset + i * kRewardSize; }
    std::uint8_t GetRewardSlotKind(std::size_t i) const { return GetRewardEntry(i)[0]; }
    std::uint8_t GetRewardType(std::size_t i) const { return GetRewardEntry(i)[1]; }
    std::uint32_t GetRewardValue(std::size_t i) const { return GetU32(GetRewardEntry(i) + 4); }

    std::string_view GetTextA() const { return m_kTextA; }
    std::string_view GetTextB() const { return m_kTextB; }
    std::string_view GetTextC() const { return m_kTextC; }
    // 680 + the three text lengths.
    std::uint32_t GetTotalSize() const { return U32(0); }

    std::uint16_t GetQuestId() const { return U16(0x04); }
    // The dialogue id of the quest's name ("QuestDialog.zrn").
    std::uint32_t GetNameDialogId() const { return U32(0x08); }
    std::uint8_t GetQuestKind() const { return U8(0x11); } // 10 = periodic
    bool IsRepeatable() const { return U8(0x12) != 0; }
    std::uint8_t GetResetKind() const { return U8(0x13); }

    // Start conditions (each with its switch).
    std::uint8_t GetLevelSwitch() const { return U8(0x1a); }
    std::uint8_t GetMinLevel() const { return U8(0x1b); }
    std::uint8_t GetMaxLevel() const { return U8(0x1c); }
    std::uint8_t GetStartNpcSwitch() const { return U8(0x1d); }
    std::uint16_t GetStartNpc() const { return U16(0x1e); }
    std::uint8_t GetRequiredItemSwitch() const { return U8(0x20); }
    std::uint16_t GetRequiredItem() const { return U16(0x22); }
    std::uint16_t GetRequiredItemCount() const { return U16(0x24); }
    std::uint8_t GetStartLocationSwitch() const { return U8(0x26); }
    std::uint16_t GetStartMap() const { return U16(0x28); }
    std::int32_t GetStartX() const { return I32(0x2c); }
    std::int32_t GetStartY() const { return I32(0x30); }
    std::int32_t GetStartRange() const { return I32(0x34); }
    std::uint8_t GetPrerequisiteSwitch() const { return U8(0x38); }
    std::uint16_t GetPrerequisiteQuest() const { return U16(0x3a); }
    std::uint8_t GetRaceSwitch() const { return U8(0x3c); }
    std::uint8_t GetRace() const { return U8(0x3d); }
    std::uint8_t GetClassSwitch() const { return U8(0x3e); }
    std::uint8_t GetClass() const { return U8(0x3f); }
    std::uint8_t GetGenderSwitch() const { return U8(0x40); }
    std::uint8_t GetGender() const { return U8(0x41); }
    std::uint8_t GetDateSwitch() const { return U8(0x42); }
    std::uint8_t GetDateKind() const { return U8(0x43); } // 0 year, 1 month, 2 day, 3 exact
    std::int64_t GetDateStart() const { return I64(0x48); }
    std::int64_t GetDateEnd() const { return I64(0x50); }

    // Goals.
    std::uint8_t GetLevelGoalSwitch() const { return U8(0x59); }
    std::uint8_t GetGoalLevel() const { return U8(0x5a); }
    std::uint8_t GetGoalUsed(std::size_t j) const { return U8(0x5c + 8 * j); }
    std::uint16_t GetGoalTarget(std::size_t j) const { return U16(0x5e + 8 * j); }
    std::uint8_t GetGoalKind(std::size_t j) const { return U8(0x60 + 8 * j); }
    std::uint8_t GetGoalCount(std::size_t j) const { return U8(0x61 + 8 * j); }
    std::uint8_t GetItemGoalUsed(std::size_t j) const { return U8(0x84 + 6 * j); }
    std::uint16_t GetItemGoalItem(std::size_t j) const { return U16(0x86 + 6 * j); }
    std::uint16_t GetItemGoalCount(std::size_t j) const { return U16(0x88 + 6 * j); }
    std::uint8_t GetLocationGoalSwitch() const { return U8(0xa2); }
    std::uint16_t GetGoalMap() const { return U16(0xa4); }
    std::int32_t GetGoalX() const { return I32(0xa8); }
    std::int32_t GetGoalY() const { return I32(0xac); }
    std::int32_t GetGoalRange() const { return I32(0xb0); }
    std::uint8_t GetNpcGoalSwitch() const { return U8(0xb4); }
    std::uint16_t GetGoalNpc() const { return U16(0xb6); }
    std::uint8_t GetRaceGoalSwitch() const { return U8(0xb8); }
    std::uint8_t GetGoalRace() const { return U8(0xb9); }
    std::uint8_t GetClassGoalSwitch() const { return U8(0xba); }
    std::uint8_t GetGoalClass() const { return U8(0xbb); }
    std::uint8_t GetTimerSwitch() const { return U8(0xbc); }
    std::uint16_t GetTimerLimit() const { return U16(0xbe); }

private:
    const std::uint8_t* m_pucFixed = nullptr;
    std::string_view m_kTextA;
    std::string_view m_kTextB;
    std::string_view m_kTextC;
};
