#pragma once
// One row of a loaded table: a view of the row's bytes inside its reader's buffer. Rows
// are never copied; a row stays valid until the reader loads again, frees its data or is
// destroyed. Every field read is bounded by the row's own length: a field that lies
// (partly) past the end of the row reads as 0 or as the empty text.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

class DataRow {
public:
    DataRow() = default;
    DataRow(const std::uint8_t* data, std::uint32_t size) : m_pucData(data), m_uiSize(size) {}

    explicit operator bool() const { return m_pucData != nullptr; }
    const std::uint8_t* Data() const { return m_pucData; }
    std::uint32_t Size() const { return m_uiSize; }

    // True when `length` bytes at `offset` lie inside the row.
    bool Has(std::size_t offset, std::size_t length) const {
        return m_pucData && offset <= m_uiSize && length <= m_uiSize - offset;
    }

    std::uint8_t U8(std::size_t offset) const { return Has(offset, 1) ? m_pucData[offset] : 0; }
    std::uint16_t U16(std::size_t offset) const {
        return Has(offset, 2)
                   ? static_cast<std::uint16_t>(m_pucData[offset] | m_pucData[offset + 1] << 8)
                   : 0;
    }
    std::uint32_t U32(std::size_t offset) const {
        if (!Has(offset, 4)) {
            return 0;
        }
        const std::uint8_t* p = m_pucData + offset;
        return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
               static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    }
    std::int8_t I8(std::size_t offset) const { return static_cast<std::int8_t>(U8(offset)); }
    std::int16_t I16(std::size_t offset) const { return static_cast<std::int16_t>(U16(offset)); }
    std::int32_t I32(std::size_t offset) const { return static_cast<std::int32_t>(U32(offset)); }
    float F32(std::size_t offset) const {
        const std::uint32_t bits = U32(offset);
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }

    // The text of a fixed-size character field: up to its first NUL, at most `fieldSize`
    // bytes and never past the end of the row.
    std::string_view Text(std::size_t offset, std::size_t fieldSize) const {
        if (!m_pucData || offset >= m_uiSize) {
            return {};
        }
        const std::size_t limit = fieldSize < m_uiSize - offset ? fieldSize : m_uiSize - offset;
        const char* start = reinterpret_cast<const char*>(m_pucData + offset);
        const void* nul = std::memchr(start, 0, limit);
        return {start,
                nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - start) : limit};
    }
    // The text from `offset` to its NUL or to the end of the row.
    std::string_view Text(std::size_t offset) const { return Text(offset, m_uiSize); }

    // `length` bytes at `offset`, or null when they do not lie inside the row.
    const std::uint8_t* Bytes(std::size_t offset, std::size_t length) const {
        return Has(offset, length) ? m_pucData + offset : nullptr;
    }

    bool IsSameRow(const DataRow& other) const { return m_pucData == other.m_pucData; }

private:
    const std::uint8_t* m_pucData = nullptr;
    std::uint32_t m_uiSize = 0;
};

// The first row of the loaded table `Tab` that satisfies `test`; none when the table is not
// loaded or no row does.
template <class Tab, class Test> DataRow FirstTableRow(Test test) {
    const Tab* table = Tab::GetInstance();
    const std::uint32_t count = table ? table->GetRowCount() : 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const DataRow row = table->GetRow(i);
        if (row && test(row)) {
            return row;
        }
    }
    return {};
}
