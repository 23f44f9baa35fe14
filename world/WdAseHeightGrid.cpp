/*
 * Turns the text of a scene export into a square grid of heights. Read and ReadText both empty the
 * grid, give the text code the same delimiters and leave the rest to ReadGrid, which finds the
 * vertex count, sizes the grid by it and stores the height of each later vertex record in the cell
 * CellOf yields. When reading fails, the grid is left empty with width 0.
 */
#include "world/WdAseHeightGrid.h"

#include "data/WdTextCodeV0_2.h"
#include "platform/AsciiCase.h"
#include "platform/Log.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Reads the vertex count and the vertex records from the text code.
bool ReadGrid(WdTextCodeV0_2& code, std::int32_t& width, std::vector<float>& heights) {
    std::string token;
    bool counted = false;
    while (code.NextToken(token)) {
        if (platform::EqualsIgnoringAsciiCase(token, "MESH_NUMVERTEX")) {
            counted = true;
            break;
        }
    }
    if (!counted || !code.NextToken(token)) {
        return false;
    }
    const long count = std::atol(token.c_str());
    // Every vertex record takes far more than one character, so a count beyond the
    // text's length cannot be true and must not size the grid.
    if (count <= 0 || static_cast<std::size_t>(count) > code.GetLength()) {
        platform::Log(platform::LogLevel::Warning, "height grid: vertex count %ld refused", count);
        return false;
    }
    heights.assign(static_cast<std::size_t>(count), 0.0f);
    width = static_cast<std::int32_t>(std::sqrt(static_cast<double>(count)));
    while (code.NextToken(token)) {
        if (!platform::EqualsIgnoringAsciiCase(token, "MESH_VERTEX")) {
            continue;
        }
        // Four tokens follow the tag: the first is only stepped over, then come x, y and the
        // height. Text that ends inside a record stops the reading, but the cells filled so far
        // are kept.
        std::string fields[4];
        bool complete = true;
        for (std::string& field : fields) {
            complete = complete && code.NextToken(field);
        }
        if (!complete) {
            break;
        }
        std::int64_t ix = 0;
        std::int64_t iy = 0;
        if (!WdAseHeightGrid::CellOf(std::atof(fields[1].c_str()), ix) ||
            !WdAseHeightGrid::CellOf(std::atof(fields[2].c_str()), iy)) {
            continue;
        }
        // Cells run row by row: with width 10, (120, 60) gives ix 2 and iy 1, so cell 12.
        const std::int64_t cell = ix + iy * width;
        if (cell < 0 || cell >= count) {
            continue; // off the grid
        }
        heights[static_cast<std::size_t>(cell)] = static_cast<float>(std::atof(fields[3].c_str()));
    }
    return true;
}

} // namespace

bool WdAseHeightGrid::CellOf(double coordinate, std::int64_t& cell) {
    // Written as a negated test so that NaN is refused too; the bound keeps the cast below within
    // 64 bits.
    if (!(std::fabs(coordinate) < 1e15)) {
        return false;
    }
    const auto t = static_cast<std::int64_t>(coordinate);
    // The fraction is already gone: 75.9 becomes 75, remainder 25, cell 1, while 76 leaves 26 and
    // goes to cell 2.
    cell = t / 50 + (t % 50 > 25 ? 1 : 0);
    return true;
}

bool WdAseHeightGrid::Read(std::string_view path) {
    WdTextCodeV0_2 code;
    if (!code.LoadFile(path)) {
        m_iWidth = 0;
        m_kHeights.clear();
        return false;
    }
    // The explicit length keeps the null character in the delimiter set.
    code.SetDelimiters(std::string_view("*{}\0", 4));
    m_iWidth = 0;
    m_kHeights.clear();
    return ReadGrid(code, m_iWidth, m_kHeights);
}

bool WdAseHeightGrid::ReadText(std::string_view text) {
    WdTextCodeV0_2 code;
    code.SetText(text);
    code.SetDelimiters(std::string_view("*{}\0", 4));
    m_iWidth = 0;
    m_kHeights.clear();
    return ReadGrid(code, m_iWidth, m_kHeights);
}
