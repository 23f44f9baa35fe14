#pragma once
// The path finder's copy of a map's walkability bitmap (the block file, see
// WdMakeBlockInfo_Byte.h): every walkability query, the grid search and the doors use it.
// Cells are squares of 6.25 world units from world (0, 0), x the column, y the row; a
// point's cell is x / 6.25 and y / 6.25 truncated toward zero. A cell outside the grid
// counts as blocked; before the first map the grid is empty and everything is blocked.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class BlockPathFinder {
public:
    static constexpr float kCellSize = 6.25f;

    // Reads the block file (a data path). Refused (false, logged, the finder emptied): a
    // file that does not open, N other than 8·B, a B that is not positive or too large,
    // and a file shorter or longer than its header says.
    bool LoadBlockFile(std::string_view path);
    // The same for file bytes in memory.
    bool LoadBlockBytes(const std::uint8_t* data, std::size_t size);
    // Frees the bitmap: every cell is blocked.
    void Release();

    // True for a blocked cell and for one whose column or row is not below N.
    bool IsCellBlocked(std::uint32_t cx, std::uint32_t cy) const {
        if (cx >= m_uiRows || cy >= m_uiRows) {
            return true;
        }
        return (m_kBitmap[cy * m_uiBytesPerRow + (cx >> 3)] >> (cx & 7) & 1) != 0;
    }
    // The cell of (x, y) is blocked or outside the grid.
    bool IsPointBlocked(float x, float y) const {
        const float cx = x / kCellSize;
        const float cy = y / kCellSize;
        // Truncation toward zero takes (-1, N) to the cells 0 .. N-1; the rest (NaN too)
        // lies outside.
        if (!(cx > -1.0f && cy > -1.0f && cx < m_fRows && cy < m_fRows)) {
            return true;
        }
        return IsCellBlocked(static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(cy));
    }
    // True only when the cell of (x, y) and all eight neighbours are blocked or outside
    // the grid: one walkable cell among the nine is enough to stand there.
    bool IsAreaBlocked(float x, float y) const;

    // The bitmap the doors write into (empty before a map).
    std::vector<std::uint8_t>& GetBitmap() { return m_kBitmap; }
    const std::vector<std::uint8_t>& GetBitmap() const { return m_kBitmap; }
    bool OwnsData() const { return m_bOwnsData; }
    std::uint32_t GetRows() const { return m_uiRows; }               // N
    std::uint32_t GetBytesPerRow() const { return m_uiBytesPerRow; } // B
    std::uint32_t GetWidth() const { return m_uiBytesPerRow * 8; }
    std::uint32_t GetHeight() const { return m_uiRows; }

private:
    bool LoadBytes(const std::uint8_t* data, std::size_t size, std::string_view source);

    bool m_bOwnsData = false;
    std::uint32_t m_uiRows = 0;
    float m_fRows = 0.0f;
    std::uint32_t m_uiBytesPerRow = 0;
    std::vector<std::uint8_t> m_kBitmap;
};
