#pragma once
// Table classes whose only behaviour of their own is in how they index: the attendance
// rewards (8-bit ids) and the colour table (exactly 55 rows).

#include "data/ITableBase.h"

class AttendRewardTab : public IIDTableBase<DataRow, AttendRewardTab> {
public:
    static constexpr std::uint32_t kTableId = 152;
    static bool Load(std::string_view path) { return LoadTable(path, kTableId); }

    // The id is the row's first byte (0-255).
    unsigned short int GetRowId(const DataRow& row) const override { return row.U8(0); }
};

class ColorInfoTable : public ITableBase<DataRow, ColorInfoTable> {
public:
    static constexpr std::uint32_t kTableId = 22;
    static constexpr std::uint32_t kColorCount = 55;
    static bool Load(std::string_view path) { return LoadTable(path, kTableId); }

    // The table must hold exactly one row per colour.
    bool BuildIndex() override { return m_kReader.GetRowCount() == kColorCount; }
};
