#pragma once
// Writes block files (".zrbd"), the walkability bitmap of a map: i32 bytes per row B,
// i32 cells per side N = 8·B, then N rows of B bytes; cell (x, y) is bit x mod 8 (least
// significant first) of byte y·B + x div 8, set = blocked.

#include <cstdint>
#include <vector>

class BlockMapWriter {
public:
    // A map of 8 × bytesPerRow cells per side, every cell walkable.
    explicit BlockMapWriter(std::int32_t bytesPerRow);

    std::int32_t GetCellsPerSide() const { return m_iBytesPerRow * 8; }
    // Cells off the map are ignored.
    void SetBlocked(std::int32_t x, std::int32_t y, bool blocked = true);
    // Blocks (or frees) the inclusive rectangle of cells.
    void SetRect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                 bool blocked = true);
    bool IsBlocked(std::int32_t x, std::int32_t y) const;

    std::vector<std::uint8_t> Build() const;
    // A header with other values than the rows behind it, for refusal fixtures.
    std::vector<std::uint8_t> BuildWithHeader(std::int32_t bytesPerRow,
                                              std::int32_t cellsPerSide) const;
    const std::vector<std::uint8_t>& GetRows() const { return m_kRows; }

private:
    std::int32_t m_iBytesPerRow;
    std::vector<std::uint8_t> m_kRows;
};
