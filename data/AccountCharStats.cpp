// The stat block of the account store: stats by index, the level-up block, the maximum
// HP and the spent stat points.

#include "data/AccountCharData.h"
#include "data/DataServices.h"

#include <algorithm>
#include <cstring>

namespace {

// Entry i starts at byte 18 + 8 * i of the stat record, with the base in its first four bytes and
// the value in the next four. Stat 2 therefore has its base at 34 and its value at 38.
constexpr std::size_t kStatOffset = 18;
constexpr std::size_t kStatSize = 8;
// These two offsets index m_kBase, not the stat record. The counts take one byte per kind from 87,
// so kStatKinds must not exceed 5 or they would run into the total at 92.
constexpr std::size_t kSpentOffset = 87;
constexpr std::size_t kSpentTotalOffset = 92;
constexpr std::size_t kStatEntrySize = 5;

} // namespace

bool AccountCharData::SetStatBlock(const std::uint8_t* block, std::size_t size) {
    // The four bytes after the record are required too, and the test comes before any write, so a
    // short block leaves both members as they were.
    if (!block || size < CharStatBlock::kSize + 4) {
        return false;
    }
    m_kStats.Assign(block, CharStatBlock::kSize);
    const std::uint8_t* word = block + CharStatBlock::kSize;
    m_uiStatBlockWord =
        static_cast<std::uint32_t>(word[0]) | static_cast<std::uint32_t>(word[1]) << 8 |
        static_cast<std::uint32_t>(word[2]) << 16 | static_cast<std::uint32_t>(word[3]) << 24;
    return true;
}

bool AccountCharData::SetLevelUpStats(const std::uint8_t* block, std::size_t size) {
    if (!block || size < kLevelUpBlockSize) {
        return false;
    }
    // The copy starts at byte 2 and keeps the two bytes before it. memcpy checks no bounds, so
    // kLevelUpBlockSize + 2 must fit in the record.
    std::memcpy(m_kStats.Bytes() + 2, block, kLevelUpBlockSize);
    return true;
}

std::uint32_t AccountCharData::GetStatBase(int i) const {
    return i >= 0 && i < kStatCount ? m_kStats.U32(kStatOffset + kStatSize * i) : 0;
}

std::uint32_t AccountCharData::GetStatValue(int i) const {
    return i >= 0 && i < kStatCount ? m_kStats.U32(kStatOffset + kStatSize * i + 4) : 0;
}

void AccountCharData::SetStatBase(int i, std::uint32_t value) {
    if (i >= 0 && i < kStatCount) {
        m_kStats.SetU32(kStatOffset + kStatSize * i, value);
    }
}

void AccountCharData::SetStatValue(int i, std::uint32_t value) {
    if (i >= 0 && i < kStatCount) {
        m_kStats.SetU32(kStatOffset + kStatSize * i + 4, value);
    }
}

void AccountCharData::SetMaxHP(std::uint32_t value) {
    m_kStats.SetU32(146, value);
    // The record is updated first; with no handler set, the new maximum is simply stored.
    if (const auto& setMaxHp = GetDataServices().m_kSetMainCharacterMaxHP) {
        setMaxHp(value);
    }
}

std::uint32_t AccountCharData::GetExtraStat(int index) const {
    return index >= 18 && index < 18 + kExtraStatCount ? m_auiExtraStats[index - 18] : 0;
}

// Routes one index to its storage. The current flag matters only below kStatCount, where it picks
// value over base; other indices have a single slot, and unknown ones are dropped.
void AccountCharData::SetStatByIndex(std::uint8_t index, std::uint32_t value, bool current) {
    if (index < kStatCount) {
        current ? SetStatValue(index, value) : SetStatBase(index, value);
    } else if (index == 16) {
        SetMaxHP(value);
    } else if (index == 17) {
        SetMaxSP(value);
    } else if (index >= 18 && index < 18 + kExtraStatCount) {
        m_auiExtraStats[index - 18] = value;
    } else if (index == 36) {
        SetMaxLP(value);
    }
}

void AccountCharData::SetStatFirstByIndex(std::uint8_t index, std::uint32_t value) {
    SetStatByIndex(index, value, false);
}

void AccountCharData::SetStatSecondByIndex(std::uint8_t index, std::uint32_t value) {
    SetStatByIndex(index, value, true);
}

// The list is a count byte followed by entries of one index byte and a little-endian 32-bit value.
void AccountCharData::ApplyStatList(const std::uint8_t* list, std::size_t size, bool current) {
    if (!list || size < 1) {
        return;
    }
    const std::size_t count = list[0];
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t offset = 1 + kStatEntrySize * i;
        // The count is not trusted beyond the size: with count 3 and size 12, the entries at 1 and
        // 6 are applied, while the one at 11 would end at 16 and stops the loop.
        if (offset + kStatEntrySize > size) {
            break;
        }
        const std::uint8_t* entry = list + offset;
        const std::uint32_t value =
            static_cast<std::uint32_t>(entry[1]) | static_cast<std::uint32_t>(entry[2]) << 8 |
            static_cast<std::uint32_t>(entry[3]) << 16 | static_cast<std::uint32_t>(entry[4]) << 24;
        SetStatByIndex(entry[0], value, current);
    }
}

void AccountCharData::ApplyStatFirstList(const std::uint8_t* list, std::size_t size) {
    ApplyStatList(list, size, false);
}

void AccountCharData::ApplyStatSecondList(const std::uint8_t* list, std::size_t size) {
    ApplyStatList(list, size, true);
}

std::uint8_t AccountCharData::GetSpentStatPoints(int kind) const {
    return kind >= 0 && kind < kStatKinds ? m_kBase.U8(kSpentOffset + kind) : 0;
}

void AccountCharData::SpendStatPoints(int kind, int n) {
    // A take-back the counts do not match (the server's answers in another order) stops
    // at 0 instead of wrapping to 255 spent points.
    const auto add = [n](std::uint8_t count) {
        return static_cast<std::uint8_t>(std::clamp(count + n, 0, 255));
    };
    // The total moves even when the kind is out of range; only the per-kind count needs a valid
    // kind.
    m_kBase.SetU8(kSpentTotalOffset, add(m_kBase.U8(kSpentTotalOffset)));
    if (kind >= 0 && kind < kStatKinds) {
        m_kBase.SetU8(kSpentOffset + kind, add(m_kBase.U8(kSpentOffset + kind)));
    }
    const DataServices& services = GetDataServices();
    if (services.m_kSpendFreeStatPoints) {
        // The handler receives n as given, not the clamped change.
        services.m_kSpendFreeStatPoints(n);
    }
}

void AccountCharData::ClearSpentStatPoints() {
    for (int kind = 0; kind < kStatKinds; ++kind) {
        m_kBase.SetU8(kSpentOffset + kind, 0);
    }
}
