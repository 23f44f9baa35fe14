#pragma once
// The path finder's copy of a map's walkability bitmap (the block file, see
// WdMakeBlockInfo_Byte.h): every walkability query, the grid search and the doors use it.
// Cells are squares of 6.25 world units from world (0, 0), x the column, y the row; a
// point's cell is x / 6.25 and y / 6.25 truncated toward zero. A cell outside the grid
// counts as blocked; before the first map the grid is empty and everything is blocked.
//
// The grid search (Search) finds a walkable way between two cells: a best-first flood
// over the 8-connected cells of a 256 × 256 window, led by the Manhattan distance to the
// goal, then a trace back along falling flood distances and a smoothing that keeps only
// the waypoints the previous one cannot see past. It always leaves something to walk: a
// blocked goal moves to the free cell nearest the start, and a goal the flood cannot
// reach (beyond the window, behind more than 768 open cells) gives way to the cell that
// came closest; the walker searches again from there. Every buffer is a member, and the
// distance window and the open list's buckets are allocated once, so a search allocates
// nothing.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class BlockPathFinder {
public:
    static constexpr float kCellSize = 6.25f;

    // A cell of the grid; it may lie outside it (a start off the map).
    struct Cell {
        std::int32_t x = 0;
        std::int32_t y = 0;
        bool operator==(const Cell&) const = default;
    };

    static constexpr std::int32_t kWindowSize = 256;    // cells per side of the flood
    static constexpr std::uint32_t kOpenCapacity = 768; // cells waiting to be expanded
    static constexpr std::uint32_t kRawCapacity = 512;  // cells of the trace back
    static constexpr std::uint32_t kResultCapacity = 32;
    static constexpr std::uint16_t kUnvisited = 0xFFFF; // a window cell the flood has not entered

    BlockPathFinder();

    // Reads the block file (a data path). Refused (false, logged, the finder emptied): a
    // file that does not open, N other than 8·B, a B that is not positive or too large,
    // and a file shorter or longer than its header says.
    bool LoadBlockFile(std::string_view path);
    // The same for file bytes in memory.
    bool LoadBlockBytes(const std::uint8_t* data, std::size_t size);
    // Frees the bitmap (every cell is blocked) and the search's distance window and
    // open-list buckets.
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

    // ---- grid search ----
    // The cell of a world coordinate: the coordinate × 100 truncated to an integer, then
    // divided by 625 toward zero (6.24 is cell 0, 6.25 cell 1, −6.24 cell 0). False for a
    // coordinate that is not a number or lies beyond ±20,000,000 units: no map reaches
    // that far, and the search's cell arithmetic stays well inside 32 bits.
    static bool CellOf(float coordinate, std::int32_t& cell);
    // The corner of a cell in world units (its indices taken as unsigned, as the walker
    // expects of cells on the map).
    static float CornerOf(std::int32_t cell) {
        return static_cast<float>(static_cast<std::uint32_t>(cell)) * kCellSize;
    }

    // Empties the trace, the result and the flags, and makes sure the distance window
    // exists; the constructor runs it.
    void Reset();
    // The cells the next Search runs between.
    void SetStart(Cell start) { m_kStart = start; }
    void SetGoal(Cell goal) { m_kGoal = goal; }
    // Runs the search from the start to the goal and leaves the result (at most 32
    // waypoints, the last one the goal when the goal was reached), the reached flag and
    // the goal-changed flag. The goal becomes the cell the path ends at.
    void Search();
    // True when a cell of the straight line from `a` to `b` is blocked or off the grid.
    // `a` itself is never looked at (the walker may stand in a blocked cell), `b` always
    // is; a line from a cell to itself is clear.
    bool IsLineBlocked(Cell a, Cell b) const;
    // The free cell nearest the goal, in square rings growing around it; within a ring
    // the one nearest the start (Manhattan), the first in scan order on a tie. False when
    // a ring encloses the start first or the rings cover the whole grid without one.
    bool FindNearestFreeCell(Cell& found) const;

    std::span<const Cell> GetResult() const { return {m_akResult.data(), m_uiResultCount}; }
    // The trace from the goal back towards the start (ending with the start when the
    // trace arrived).
    std::span<const Cell> GetRawPath() const { return {m_akRaw.data(), m_uiRawCount}; }
    bool HasReachedGoal() const { return m_bReached; }
    bool HasGoalChanged() const { return m_bGoalChanged; }
    Cell GetStart() const { return m_kStart; }
    Cell GetGoal() const { return m_kGoal; }
    Cell GetWindowOrigin() const { return m_kWindowOrigin; }
    // The cells left waiting when the last flood stopped (768 when its list was full).
    std::uint32_t GetOpenCount() const { return m_uiOpenCount; }
    // The distance of a cell in the last flood (1 for the start), kUnvisited for a cell it
    // did not enter or one outside its window.
    std::uint16_t GetDistance(Cell cell) const;

private:
    bool LoadBytes(const std::uint8_t* data, std::size_t size, std::string_view source);
    void ReleaseBitmap();
    void AllocWindow(std::int32_t width, std::int32_t height);
    void AllocOpenBuckets();
    bool IsOnGrid(Cell cell) const {
        return static_cast<std::uint32_t>(cell.x) < m_uiRows &&
               static_cast<std::uint32_t>(cell.y) < m_uiRows;
    }
    bool IsFree(Cell cell) const {
        return IsOnGrid(cell) &&
               !IsCellBlocked(static_cast<std::uint32_t>(cell.x), static_cast<std::uint32_t>(cell.y));
    }
    // The index of a cell in the distance window, or -1 outside it.
    std::int32_t WindowIndex(Cell cell) const;
    std::uint16_t Priority(Cell cell) const;
    void PlaceWindow();
    // The open list's order: every priority of one flood lies within 510 of the start's
    // (two cells of the window are at most 255 + 255 apart), so a bucket per priority
    // from the start's less 510 covers them all.
    static constexpr std::uint32_t kOpenSpread = 510;
    static constexpr std::uint32_t kOpenBuckets = 2 * kOpenSpread + 1;
    static constexpr std::uint32_t kOpenWords = (kOpenCapacity + 63) / 64; // slots per bucket
    static constexpr std::uint32_t kBucketMaskWords = (kOpenBuckets + 63) / 64;
    static_assert(kOpenWords <= 16);
    std::uint32_t BucketOf(std::uint16_t priority) const { return priority - m_uiBucketBase; }
    void InsertOpenSlot(std::uint32_t slot);
    void EraseOpenSlot(std::uint32_t slot);
    void AppendOpen(Cell cell, std::uint16_t priority);
    // Removes the entry of the smallest priority, the lowest slot among equals, moving
    // the last entry into its slot; returns its priority.
    std::uint32_t TakeLowestOpen(Cell& cell);
    // Empties the buckets of the entries a flood left waiting.
    void ClearOpenBuckets();
    bool IsInnerCell(Cell cell, std::int32_t wx, std::int32_t wy) const;
    void EnterInnerNeighbours(Cell cell, std::int32_t wx, std::int32_t wy, std::uint16_t next);
    void Flood();
    void TraceBack();
    void Smooth();
    void Finish(Cell only, bool reached);

    bool m_bOwnsData = false;
    std::uint32_t m_uiRows = 0;
    float m_fRows = 0.0f;
    std::uint32_t m_uiBytesPerRow = 0;
    std::vector<std::uint8_t> m_kBitmap;

    // The search's state; only the result, the flags and the trace outlive a search.
    std::array<Cell, kOpenCapacity> m_akOpen{};
    std::array<std::uint16_t, kOpenCapacity> m_ausOpenPriority{};
    std::uint32_t m_uiOpenCount = 0;
    // The open slots by priority: per bucket a bit per slot (kOpenWords words) and a bit
    // per word that holds one; a bit per bucket that holds an entry; no bucket below
    // m_uiLowestBucket holds one. The next entry is found with a few bit scans.
    std::vector<std::uint64_t> m_kBucketSlots;
    std::vector<std::uint16_t> m_kBucketWords;
    std::array<std::uint64_t, kBucketMaskWords> m_aulBucketMask{};
    std::uint32_t m_uiBucketBase = 0;
    std::uint32_t m_uiLowestBucket = 0;
    Cell m_kClosest;
    std::uint16_t m_usClosestPriority = kUnvisited;
    std::array<Cell, kRawCapacity> m_akRaw{};
    std::uint32_t m_uiRawCount = 0;
    Cell m_kWindowOrigin;
    std::int32_t m_iWindowWidth = 0;
    std::int32_t m_iWindowHeight = 0;
    std::vector<std::uint16_t> m_kDistance; // row-major, row = y − origin y
    // The window rectangle holding every cell the last flood entered (empty: min > max).
    Cell m_kDirtyMin;
    Cell m_kDirtyMax;
    Cell m_kStart;
    Cell m_kGoal;
    bool m_bReached = false;
    bool m_bGoalChanged = false;
    std::array<Cell, kResultCapacity> m_akResult{};
    std::uint32_t m_uiResultCount = 0;
};
