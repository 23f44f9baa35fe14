/*
 * Keeps a square map of blocked cells, one bit each, in the byte order of the file. Setting and
 * testing a cell use the same bounds and bit addressing, and building copies the rows behind an
 * eight-byte header, leaving the map unchanged.
 */
#include "tools/mapfiles/BlockMapWriter.h"

#include "tools/mapfiles/MapFileBytes.h"

#include <algorithm>

// A negative width counts as 0 and gives an empty map; 4 bytes per row give 32 rows, 128 bytes.
// The row size relies on the width member being declared, and so initialised, first.
BlockMapWriter::BlockMapWriter(std::int32_t bytesPerRow)
    : m_iBytesPerRow(std::max(bytesPerRow, 0)),
      m_kRows(static_cast<std::size_t>(m_iBytesPerRow) * 8 *
                  static_cast<std::size_t>(m_iBytesPerRow),
              0) {}

void BlockMapWriter::SetBlocked(std::int32_t x, std::int32_t y, bool blocked) {
    const std::int32_t side = GetCellsPerSide();
    if (x < 0 || y < 0 || x >= side || y >= side) {
        return;
    }
    // With 4 bytes per row, cell (13, 2) is in byte 2 * 4 + 1 = 9, bit 5.
    std::uint8_t& byte =
        m_kRows[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_iBytesPerRow) +
                static_cast<std::size_t>(x / 8)];
    const auto bit = static_cast<std::uint8_t>(1u << (x % 8));
    byte = blocked ? static_cast<std::uint8_t>(byte | bit) : static_cast<std::uint8_t>(byte & ~bit);
}

void BlockMapWriter::SetRect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                             bool blocked) {
    // Reversed corners change nothing, and cells off the map are dropped one by one.
    for (std::int32_t y = y0; y <= y1; ++y) {
        for (std::int32_t x = x0; x <= x1; ++x) {
            SetBlocked(x, y, blocked);
        }
    }
}

bool BlockMapWriter::IsBlocked(std::int32_t x, std::int32_t y) const {
    const std::int32_t side = GetCellsPerSide();
    if (x < 0 || y < 0 || x >= side || y >= side) {
        // Everything off the map counts as blocked.
        return true;
    }
    return (m_kRows[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_iBytesPerRow) +
                    static_cast<std::size_t>(x / 8)] >>
                (x % 8) &
            1) != 0;
}

std::vector<std::uint8_t> BlockMapWriter::Build() const {
    return BuildWithHeader(m_iBytesPerRow, GetCellsPerSide());
}

std::vector<std::uint8_t> BlockMapWriter::BuildWithHeader(std::int32_t bytesPerRow,
                                                          std::int32_t cellsPerSide) const {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(8 + m_kRows.size());
    map_file_bytes::PutI32(bytes, bytesPerRow);
    map_file_bytes::PutI32(bytes, cellsPerSide);
    bytes.insert(bytes.end(), m_kRows.begin(), m_kRows.end());
    return bytes;
}
