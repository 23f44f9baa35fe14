#pragma once
// Writer of .zrn data tables (layout in data/ZrnFormat.h): the header, our 56-byte column
// descriptors, length-prefixed rows and, on request, the body scramble with the key of
// the settings module. Tests build every table fixture with it.

#include "data/ZrnFormat.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The bytes of one row, zero-filled, written field by field at fixed offsets.
class ZrnRowBuilder {
public:
    explicit ZrnRowBuilder(std::size_t size) : m_kBytes(size, 0) {}

    // Each writes little-endian at `offset`, growing the row when the field passes its end.
    ZrnRowBuilder& U8(std::size_t offset, std::uint8_t value);
    ZrnRowBuilder& U16(std::size_t offset, std::uint16_t value);
    ZrnRowBuilder& U32(std::size_t offset, std::uint32_t value);
    ZrnRowBuilder& I32(std::size_t offset, std::int32_t value);
    ZrnRowBuilder& F32(std::size_t offset, float value);
    // A text in a field of `fieldSize` bytes: cut to the field, zero-padded (a text that
    // fills the field has no terminator).
    ZrnRowBuilder& Text(std::size_t offset, std::size_t fieldSize, std::string_view text);
    ZrnRowBuilder& Raw(std::size_t offset, const void* data, std::size_t size);

    const std::vector<std::uint8_t>& Bytes() const { return m_kBytes; }

private:
    std::uint8_t* At(std::size_t offset, std::size_t size);

    std::vector<std::uint8_t> m_kBytes;
};

class ZrnWriter {
public:
    struct Column {
        std::string m_kName;
        std::uint32_t m_uiType = zrn::kColumnBytes;
        std::uint32_t m_uiOffset = 0;
        std::uint32_t m_uiSize = 0;
        std::uint32_t m_uiCount = 1;
    };

    // Largest row data a record can hold (its u16 length counts the prefix).
    static constexpr std::size_t kMaxRowSize = 0xFFFF - zrn::kRowLengthSize;

    explicit ZrnWriter(std::uint32_t tableId = 0) : m_uiTableId(tableId) {}

    void SetTableId(std::uint32_t tableId) { m_uiTableId = tableId; }
    // The row structure size written to the header (record size = row size + 2). Unset,
    // the largest row added is used.
    void SetRowSize(std::uint32_t rowSize) {
        m_uiRowSize = rowSize;
        m_bRowSizeSet = true;
    }
    void SetScrambled(bool scrambled) { m_bScrambled = scrambled; }

    void AddColumn(const Column& column) { m_kColumns.push_back(column); }
    void AddColumn(std::string_view name, std::uint32_t type, std::uint32_t offset,
                   std::uint32_t size, std::uint32_t count = 1);
    // False (nothing added) for a row longer than kMaxRowSize.
    bool AddRow(const std::vector<std::uint8_t>& data);
    bool AddRow(const ZrnRowBuilder& row) { return AddRow(row.Bytes()); }

    std::size_t GetRowCount() const { return m_kRows.size(); }

    // The whole file.
    std::vector<std::uint8_t> Build() const;
    // Writes the file through a temporary file and a rename; false on any error.
    bool WriteFile(const std::string& path) const;

private:
    std::uint32_t m_uiTableId;
    std::uint32_t m_uiRowSize = 0;
    bool m_bRowSizeSet = false;
    bool m_bScrambled = false;
    std::vector<Column> m_kColumns;
    std::vector<std::vector<std::uint8_t>> m_kRows;
};

// Writes bytes to `path` through "<path>.tmp" and a rename.
bool WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes);
