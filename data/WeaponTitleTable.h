#pragma once
// "WeaponTitleData.zrn": weapon titles by item id and title level (0-9). Rows of 64
// bytes: item id u16 at 0, level u8 at 2, threshold u32 at 35 (unaligned); the title
// windows read the other fields. The level index has a slot for item id x 10 + level.

#include "data/CDataReader.h"

#include <cstdint>
#include <string_view>
#include <vector>

class WeaponTitleTable {
public:
    static constexpr std::uint32_t kTableId = 1728;
    static constexpr std::uint32_t kRowSize = 64;
    static constexpr int kLevelCount = 10;

    static WeaponTitleTable& Instance();

    // Loads with the table id and row size checked, then builds the level index. False
    // on a failed load or a row whose level is 10 or more (no index then).
    bool Load(std::string_view path, std::uint32_t tableId, std::uint32_t rowSize);

    // The row of the item's level; empty when the slot is past the index or has no row.
    DataRow GetRow(std::uint16_t itemId, int level) const;
    // n counts levels from 1 (n = 1 is level 0); empty outside 1-10.
    DataRow GetRowByNumber(std::uint16_t itemId, int n) const;
    // The highest level L such that levels 0..L all have rows (at most 9); -1 when level
    // 0 has none.
    int GetTopLevel(std::uint16_t itemId) const;
    // Walking the item's levels from 0 while they have rows: the first level whose
    // threshold is above `value`; else the last level walked; -1 when level 0 has no row.
    int GetLevelForValue(std::uint16_t itemId, std::uint32_t value) const;
    // The row of GetLevelForValue, which is stored in `level`; empty for -1.
    DataRow FindLevelRow(std::uint16_t itemId, std::uint32_t value, int& level) const;

    std::size_t GetIndexSize() const { return m_kLevelIndex.size(); }
    const CDataReader& GetReader() const { return m_kReader; }

    static std::uint32_t GetThreshold(const DataRow& row) { return row.U32(35); }

private:
    CDataReader m_kReader;
    std::vector<DataRow> m_kLevelIndex;
};

// The start-up step: WeaponTitleTable::Load with table id 1728 and row size 64.
bool LoadWeaponTitleData(std::string_view path);
