#pragma once
// A grid of sprite windows, rows of columns, that several login windows keep their
// cells in.

#include <cstddef>
#include <vector>

class RkWinSpr;

struct WinSprGrid {
    std::vector<std::vector<RkWinSpr*>> m_kRows;

    // The sprite at (row, column); null when either is out of range.
    RkWinSpr* GetAt(int iRow, int iColumn) const {
        if (iRow < 0 || static_cast<std::size_t>(iRow) >= m_kRows.size()) {
            return nullptr;
        }
        const std::vector<RkWinSpr*>& row = m_kRows[static_cast<std::size_t>(iRow)];
        if (iColumn < 0 || static_cast<std::size_t>(iColumn) >= row.size()) {
            return nullptr;
        }
        return row[static_cast<std::size_t>(iColumn)];
    }
};
