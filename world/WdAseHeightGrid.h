#pragma once
// The height grid of an ".ASE" scene export: only the vertex count of the first mesh and
// the vertex records of every mesh are read. The grid is square, its width the integer
// square root of the count; a vertex at (x, y) lands in cell (x / 50, y / 50), rounded to
// the nearest cell (a remainder above 25 goes to the next), and sets that cell's height.

#include <cstdint>
#include <string_view>
#include <vector>

class WdAseHeightGrid {
public:
    // Reads the file (a data path); false when it cannot be loaded or holds no vertex
    // count. A missing file shows the text loader's message box.
    bool Read(std::string_view path);
    // The same for text in memory.
    bool ReadText(std::string_view text);

    std::int32_t GetWidth() const { return m_iWidth; }
    std::int32_t GetVertexCount() const { return static_cast<std::int32_t>(m_kHeights.size()); }
    const std::vector<float>& GetHeights() const { return m_kHeights; }

    // The cell of a coordinate; false for one too far out to be a cell.
    static bool CellOf(double coordinate, std::int64_t& cell);

private:
    std::int32_t m_iWidth = 0;
    std::vector<float> m_kHeights;
};
