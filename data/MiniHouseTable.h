#pragma once
// "MiniHouse.zrn": the mini houses. Rows: 0 u16 house id, 2 index name (32 bytes), 34 the
// house's interface sound name (32 bytes), 66 the house's picture name (32 bytes). The item container finds the row of the house
// item by its view row's index name.

#include "data/ITableBase.h"

#include <string_view>

class MiniHouseInfo : public DataRow {
public:
    using DataRow::DataRow;
    std::uint16_t GetId() const { return U16(0); }
    std::string_view GetIndexName() const { return Text(2, 32); }
    std::string_view GetSoundName() const { return Text(34, 32); }
    // Empty for a row too short to hold it.
    std::string_view GetPictureName() const { return Has(66, 1) ? Text(66, 32) : std::string_view(); }
};

class MiniHouseTable : public ITableBase<MiniHouseInfo, MiniHouseTable> {
public:
    static constexpr std::uint32_t kTableId = 488;
    static bool Load(std::string_view path) { return LoadTable(path, kTableId); }
};

// The first row whose index name equals the name; empty for an empty name, no match or
// no table.
MiniHouseInfo FindMiniHouseInfoByName(std::string_view name);
