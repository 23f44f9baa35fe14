/*
 * Keeps the weapon title rows in a flat index so that an item and level lead straight to a row.
 * Load makes two passes over the reader, one to check levels and size the index, one to fill it.
 * The level searches then go through GetRow and treat an empty row as the end of an item's levels.
 */
#include "data/WeaponTitleTable.h"

#include <algorithm>

WeaponTitleTable& WeaponTitleTable::Instance() {
    static WeaponTitleTable table;
    return table;
}

bool WeaponTitleTable::Load(std::string_view path, std::uint32_t tableId, std::uint32_t rowSize) {
    // Cleared first, so after a failed load the lookups find nothing instead of rows from an
    // earlier one.
    m_kLevelIndex.clear();
    if (!m_kReader.LoadAndCheck(path, tableId, rowSize)) {
        return false;
    }
    std::size_t size = 0;
    for (std::uint32_t i = 0; i < m_kReader.GetRowCount(); ++i) {
        const DataRow row = m_kReader.GetRow(i);
        const std::uint8_t level = row.U8(2);
        if (level >= kLevelCount) {
            return false;
        }
        // Item 3 at level 4 takes slot 34, so the index needs at least 35 entries.
        const std::size_t slot = static_cast<std::size_t>(row.U16(0)) * kLevelCount + level;
        size = std::max(size, slot + 1);
    }
    if (size == 0) {
        return true;
    }
    m_kLevelIndex.assign(size, DataRow());
    for (std::uint32_t i = 0; i < m_kReader.GetRowCount(); ++i) {
        const DataRow row = m_kReader.GetRow(i);
        // When two rows share item and level, the later one in the table replaces the earlier.
        m_kLevelIndex[static_cast<std::size_t>(row.U16(0)) * kLevelCount + row.U8(2)] = row;
    }
    return true;
}

DataRow WeaponTitleTable::GetRow(std::uint16_t itemId, int level) const {
    const long long slot = static_cast<long long>(itemId) * kLevelCount + level;
    if (slot < 0 || static_cast<unsigned long long>(slot) >= m_kLevelIndex.size()) {
        return {};
    }
    return m_kLevelIndex[static_cast<std::size_t>(slot)];
}

DataRow WeaponTitleTable::GetRowByNumber(std::uint16_t itemId, int n) const {
    if (n < 1 || n > kLevelCount) {
        return {};
    }
    return GetRow(itemId, n - 1);
}

int WeaponTitleTable::GetTopLevel(std::uint16_t itemId) const {
    if (!GetRow(itemId, 0)) {
        return -1;
    }
    int top = 0;
    // The level bound stops the walk from running into the next item: level 10 of item 3 would be
    // slot 40, which is level 0 of item 4.
    while (top + 1 < kLevelCount && GetRow(itemId, top + 1)) {
        ++top;
    }
    return top;
}

int WeaponTitleTable::GetLevelForValue(std::uint16_t itemId, std::uint32_t value) const {
    int last = -1;
    for (int level = 0; level < kLevelCount; ++level) {
        const DataRow row = GetRow(itemId, level);
        if (!row) {
            break;
        }
        // With thresholds 100 and 300, value 99 gives level 0, value 100 already gives 1, and 500
        // also gives 1 because no further row exists.
        if (GetThreshold(row) > value) {
            return level;
        }
        last = level;
    }
    return last;
}

DataRow WeaponTitleTable::FindLevelRow(std::uint16_t itemId, std::uint32_t value,
                                       int& level) const {
    level = GetLevelForValue(itemId, value);
    return level < 0 ? DataRow() : GetRow(itemId, level);
}

bool LoadWeaponTitleData(std::string_view path) {
    return WeaponTitleTable::Instance().Load(path, WeaponTitleTable::kTableId,
                                             WeaponTitleTable::kRowSize);
}
