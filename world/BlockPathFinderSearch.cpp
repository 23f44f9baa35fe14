// The grid search of the path finder: goal fix-up, direct line, best-first flood in a
// window, trace back along falling distances and line-of-sight smoothing.

#include "world/BlockPathFinder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

namespace {

using Cell = BlockPathFinder::Cell;

// The eight neighbours in the order every tie is broken in: the four straight ones
// (north, east, south, west), then the four diagonals.
constexpr Cell kPathRing[8] = {{0, -1}, {1, 0},  {0, 1}, {-1, 0},
                               {-1, -1}, {1, -1}, {1, 1}, {-1, 1}};

// Cells farther out than this are refused by the search; CellOf never makes one (it
// stops near 3.2 million), and below it every sum of two cells stays inside 32 bits.
constexpr std::int32_t kPathMaxCell = 1 << 22;

// The largest world coordinate CellOf takes: × 100 it still fits in 32 bits.
constexpr float kPathMaxCoordinate = 2.0e7f;

Cell PathStep(Cell cell, Cell step) {
    return {cell.x + step.x, cell.y + step.y};
}

std::uint32_t PathManhattan(Cell a, Cell b) {
    return static_cast<std::uint32_t>(std::abs(a.x - b.x)) +
           static_cast<std::uint32_t>(std::abs(a.y - b.y));
}

bool PathCellInRange(Cell cell) {
    return cell.x >= -kPathMaxCell && cell.x <= kPathMaxCell && cell.y >= -kPathMaxCell &&
           cell.y <= kPathMaxCell;
}

} // namespace

bool BlockPathFinder::CellOf(float coordinate, std::int32_t& cell) {
    if (!(std::fabs(coordinate) <= kPathMaxCoordinate)) {
        return false;
    }
    cell = static_cast<std::int32_t>(coordinate * 100.0f) / 625;
    return true;
}

void BlockPathFinder::Reset() {
    AllocWindow(kWindowSize, kWindowSize);
    AllocOpenBuckets();
    m_uiRawCount = 0;
    m_uiResultCount = 0;
    m_uiOpenCount = 0;
    m_bReached = false;
    m_bGoalChanged = false;
}

void BlockPathFinder::AllocOpenBuckets() {
    if (m_kBucketSlots.empty()) {
        m_kBucketSlots.assign(static_cast<std::size_t>(kOpenBuckets) * kOpenWords, 0);
        m_kBucketWords.assign(kOpenBuckets, 0);
        m_aulBucketMask.fill(0);
    }
}

void BlockPathFinder::AllocWindow(std::int32_t width, std::int32_t height) {
    if (width != m_iWindowWidth || height != m_iWindowHeight) {
        m_kDistance.clear();
        m_kDistance.shrink_to_fit();
    }
    if (m_kDistance.empty()) {
        m_kDistance.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                           kUnvisited);
        m_kDirtyMin = {width, height};
        m_kDirtyMax = {-1, -1};
    }
    m_iWindowWidth = width;
    m_iWindowHeight = height;
}

std::int32_t BlockPathFinder::WindowIndex(Cell cell) const {
    const std::int64_t x = static_cast<std::int64_t>(cell.x) - m_kWindowOrigin.x;
    const std::int64_t y = static_cast<std::int64_t>(cell.y) - m_kWindowOrigin.y;
    if (x < 0 || y < 0 || x >= m_iWindowWidth || y >= m_iWindowHeight) {
        return -1;
    }
    return static_cast<std::int32_t>(y * m_iWindowWidth + x);
}

std::uint16_t BlockPathFinder::GetDistance(Cell cell) const {
    const std::int32_t index = WindowIndex(cell);
    return index < 0 ? kUnvisited : m_kDistance[static_cast<std::size_t>(index)];
}

std::uint16_t BlockPathFinder::Priority(Cell cell) const {
    // Within a grid of at most 32,768 cells a side the distance fits; only a start far
    // off the grid saturates.
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(PathManhattan(cell, m_kGoal),
                                                              kUnvisited));
}

bool BlockPathFinder::IsLineBlocked(Cell a, Cell b) const {
    const std::int64_t dx = std::abs(static_cast<std::int64_t>(b.x) - a.x);
    const std::int64_t dy = std::abs(static_cast<std::int64_t>(b.y) - a.y);
    const std::int32_t stepX = dx == 0 ? 0 : (b.x < a.x ? -1 : 1);
    const std::int32_t stepY = dy == 0 ? 0 : (b.y < a.y ? -1 : 1);
    // Along the longer axis every step moves one cell; the error term moves the other
    // axis, so that the last step lands on b. Every step leaves a only: a cell off the
    // grid ends the walk, so it never runs longer than the grid is wide.
    Cell cell = a;
    if (dy < dx) {
        std::int64_t error = dy;
        for (std::int64_t n = 0; n < dx; ++n) {
            cell.x += stepX;
            error += dy;
            if (error > dx) {
                cell.y += stepY;
                error -= dx;
            }
            if (!IsFree(cell)) {
                return true;
            }
        }
    } else {
        std::int64_t error = dx;
        for (std::int64_t n = 0; n < dy; ++n) {
            cell.y += stepY;
            error += dx;
            if (error > dy) {
                cell.x += stepX;
                error -= dy;
            }
            if (!IsFree(cell)) {
                return true;
            }
        }
    }
    return false;
}

bool BlockPathFinder::FindNearestFreeCell(Cell& found) const {
    const std::int32_t width = static_cast<std::int32_t>(m_uiBytesPerRow * 8);
    const std::int32_t height = static_cast<std::int32_t>(m_uiRows);
    std::int32_t left = m_kGoal.x - 1;
    std::int32_t right = m_kGoal.x + 1;
    std::int32_t top = m_kGoal.y - 1;
    std::int32_t bottom = m_kGoal.y + 1;
    for (;;) {
        bool have = false;
        std::uint32_t bestScore = 0;
        Cell best;
        const auto consider = [&](std::int32_t x, std::int32_t y) {
            const Cell cell{x, y};
            if (!IsFree(cell)) {
                return;
            }
            const std::uint32_t score = PathManhattan(cell, m_kStart);
            if (!have || score < bestScore) {
                have = true;
                bestScore = score;
                best = cell;
            }
        };
        // The ring's border, top and bottom row first, then the two columns between;
        // only the part on the grid can hold a candidate.
        const std::int32_t x0 = std::max(left, 0);
        const std::int32_t x1 = std::min(right, width - 1);
        const bool topOnGrid = top >= 0 && top < height;
        const bool bottomOnGrid = bottom >= 0 && bottom < height;
        for (std::int32_t x = x0; x <= x1; ++x) {
            if (topOnGrid) {
                consider(x, top);
            }
            if (bottomOnGrid) {
                consider(x, bottom);
            }
        }
        const bool leftOnGrid = left >= 0 && left < width;
        const bool rightOnGrid = right >= 0 && right < width;
        if (leftOnGrid || rightOnGrid) {
            const std::int32_t y0 = std::max(top + 1, 0);
            const std::int32_t y1 = std::min(bottom - 1, height - 1);
            for (std::int32_t y = y0; y <= y1; ++y) {
                if (leftOnGrid) {
                    consider(left, y);
                }
                if (rightOnGrid) {
                    consider(right, y);
                }
            }
        }
        if (have) {
            found = best;
            return true;
        }
        if (m_kStart.x >= left && m_kStart.x <= right && m_kStart.y >= top &&
            m_kStart.y <= bottom) {
            return false;
        }
        // Every cell of the grid has been looked at. A ring that began left of or above
        // the grid never moves on that side: it counts as having reached the edge.
        if (left <= 0 && top <= 0 && right >= width - 1 && bottom >= height - 1) {
            return false;
        }
        if (left > 0) {
            --left;
        }
        if (top > 0) {
            --top;
        }
        if (right < width) {
            ++right;
        }
        if (bottom < height) {
            ++bottom;
        }
    }
}

void BlockPathFinder::Finish(Cell only, bool reached) {
    m_akResult[0] = only;
    m_uiResultCount = 1;
    m_bReached = reached;
}

void BlockPathFinder::Search() {
    m_uiRawCount = 0;
    m_uiResultCount = 0;
    m_uiOpenCount = 0;
    m_bReached = false;
    m_bGoalChanged = false;
    if (!PathCellInRange(m_kStart) || !PathCellInRange(m_kGoal)) {
        m_kGoal = m_kStart;
        Finish(m_kStart, false);
        return;
    }
    if (!IsFree(m_kGoal)) {
        Cell free;
        m_bGoalChanged = true;
        if (!FindNearestFreeCell(free)) {
            m_kGoal = m_kStart;
            Finish(m_kStart, false);
            return;
        }
        m_kGoal = free;
        if (m_kGoal == m_kStart) {
            Finish(m_kStart, false);
            return;
        }
    }
    // Open ground costs one line walk.
    if (!IsLineBlocked(m_kStart, m_kGoal)) {
        Finish(m_kGoal, true);
        return;
    }
    // After Release the window comes back once, for the rest of the finder's life.
    AllocWindow(kWindowSize, kWindowSize);
    AllocOpenBuckets();
    PlaceWindow();
    Flood();
    if (!m_bReached) {
        m_bGoalChanged = true;
        m_kGoal = m_kClosest;
    }
    TraceBack();
    Smooth();
}

void BlockPathFinder::PlaceWindow() {
    // Centred between start and goal; when both do not fit, centred on the start.
    m_kWindowOrigin = {(m_kGoal.x - m_kStart.x) / 2 + m_kStart.x - m_iWindowWidth / 2,
                       (m_kGoal.y - m_kStart.y) / 2 + m_kStart.y - m_iWindowHeight / 2};
    if (WindowIndex(m_kStart) < 0 || WindowIndex(m_kGoal) < 0) {
        m_kWindowOrigin = {m_kStart.x - m_iWindowWidth / 2, m_kStart.y - m_iWindowHeight / 2};
    }
    // Only the cells the last flood entered are set: the rows of their rectangle go back
    // to "not entered".
    for (std::int32_t y = m_kDirtyMin.y; y <= m_kDirtyMax.y; ++y) {
        const auto row = m_kDistance.begin() + static_cast<std::ptrdiff_t>(y) * m_iWindowWidth;
        std::fill(row + m_kDirtyMin.x, row + m_kDirtyMax.x + 1, kUnvisited);
    }
    m_kDirtyMin = {m_iWindowWidth, m_iWindowHeight};
    m_kDirtyMax = {-1, -1};
}

void BlockPathFinder::InsertOpenSlot(std::uint32_t slot) {
    const std::uint32_t bucket = BucketOf(m_ausOpenPriority[slot]);
    m_kBucketSlots[bucket * kOpenWords + slot / 64] |= std::uint64_t{1} << (slot % 64);
    m_kBucketWords[bucket] = static_cast<std::uint16_t>(m_kBucketWords[bucket] | 1u << (slot / 64));
    m_aulBucketMask[bucket / 64] |= std::uint64_t{1} << (bucket % 64);
    m_uiLowestBucket = std::min(m_uiLowestBucket, bucket);
}

void BlockPathFinder::EraseOpenSlot(std::uint32_t slot) {
    const std::uint32_t bucket = BucketOf(m_ausOpenPriority[slot]);
    std::uint64_t& word = m_kBucketSlots[bucket * kOpenWords + slot / 64];
    word &= ~(std::uint64_t{1} << (slot % 64));
    if (word == 0) {
        m_kBucketWords[bucket] = static_cast<std::uint16_t>(m_kBucketWords[bucket] & ~(1u << (slot / 64)));
        if (m_kBucketWords[bucket] == 0) {
            m_aulBucketMask[bucket / 64] &= ~(std::uint64_t{1} << (bucket % 64));
        }
    }
}

void BlockPathFinder::ClearOpenBuckets() {
    for (std::uint32_t slot = 0; slot < m_uiOpenCount; ++slot) {
        const std::uint32_t bucket = BucketOf(m_ausOpenPriority[slot]);
        m_kBucketSlots[bucket * kOpenWords + slot / 64] = 0;
        m_kBucketWords[bucket] = 0;
    }
    m_aulBucketMask.fill(0);
}

void BlockPathFinder::AppendOpen(Cell cell, std::uint16_t priority) {
    const std::uint32_t slot = m_uiOpenCount++;
    m_akOpen[slot] = cell;
    m_ausOpenPriority[slot] = priority;
    InsertOpenSlot(slot);
    const Cell at{cell.x - m_kWindowOrigin.x, cell.y - m_kWindowOrigin.y};
    m_kDirtyMin = {std::min(m_kDirtyMin.x, at.x), std::min(m_kDirtyMin.y, at.y)};
    m_kDirtyMax = {std::max(m_kDirtyMax.x, at.x), std::max(m_kDirtyMax.y, at.y)};
}

std::uint32_t BlockPathFinder::TakeLowestOpen(Cell& cell) {
    // The lowest bucket holding an entry, then its lowest slot.
    std::uint32_t maskWord = m_uiLowestBucket / 64;
    std::uint64_t mask = m_aulBucketMask[maskWord] & (~std::uint64_t{0} << (m_uiLowestBucket % 64));
    while (mask == 0) {
        mask = m_aulBucketMask[++maskWord];
    }
    const std::uint32_t bucket = maskWord * 64 + static_cast<std::uint32_t>(std::countr_zero(mask));
    m_uiLowestBucket = bucket;
    const std::uint32_t word = static_cast<std::uint32_t>(std::countr_zero(m_kBucketWords[bucket]));
    const std::uint32_t at =
        word * 64 + static_cast<std::uint32_t>(std::countr_zero(m_kBucketSlots[bucket * kOpenWords + word]));
    const std::uint32_t priority = m_ausOpenPriority[at];
    cell = m_akOpen[at];
    EraseOpenSlot(at);
    const std::uint32_t last = --m_uiOpenCount;
    if (at != last) {
        EraseOpenSlot(last);
        m_akOpen[at] = m_akOpen[last];
        m_ausOpenPriority[at] = m_ausOpenPriority[last];
        InsertOpenSlot(at);
    }
    return priority;
}

bool BlockPathFinder::IsInnerCell(Cell cell, std::int32_t wx, std::int32_t wy) const {
    // All eight neighbours inside the window and on the grid, and the goal not among them.
    const std::int32_t rows = static_cast<std::int32_t>(m_uiRows);
    return wx >= 1 && wy >= 1 && wx < m_iWindowWidth - 1 && wy < m_iWindowHeight - 1 &&
           cell.x >= 1 && cell.y >= 1 && cell.x < rows - 1 && cell.y < rows - 1 &&
           (std::abs(cell.x - m_kGoal.x) > 1 || std::abs(cell.y - m_kGoal.y) > 1);
}

void BlockPathFinder::EnterInnerNeighbours(Cell cell, std::int32_t wx, std::int32_t wy,
                                           std::uint16_t next) {
    // The general walk without its edge tests: the same cells entered in the same order.
    const std::ptrdiff_t width = m_iWindowWidth;
    std::uint16_t* const here = m_kDistance.data() + static_cast<std::ptrdiff_t>(wy) * width + wx;
    const std::uint8_t* const row = m_kBitmap.data() + static_cast<std::size_t>(cell.y) * m_uiBytesPerRow;
    const std::ptrdiff_t bytesPerRow = m_uiBytesPerRow;
    for (const Cell& step : kPathRing) {
        std::uint16_t& distance = here[step.y * width + step.x];
        if (distance != kUnvisited) {
            continue;
        }
        const std::uint32_t x = static_cast<std::uint32_t>(cell.x + step.x);
        if ((row[step.y * bytesPerRow + (x >> 3)] >> (x & 7) & 1) != 0) {
            continue;
        }
        distance = next;
        const Cell neighbour = PathStep(cell, step);
        AppendOpen(neighbour, Priority(neighbour));
        if (m_uiOpenCount == kOpenCapacity) {
            return;
        }
    }
}

void BlockPathFinder::Flood() {
    m_kDistance[static_cast<std::size_t>(WindowIndex(m_kStart))] = 1;
    m_uiOpenCount = 0;
    const std::uint16_t startPriority = Priority(m_kStart);
    m_uiBucketBase = startPriority > kOpenSpread ? startPriority - kOpenSpread : 0;
    m_uiLowestBucket = kOpenBuckets;
    AppendOpen(m_kStart, startPriority);
    m_kClosest = m_kStart;
    m_usClosestPriority = kUnvisited;
    for (;;) {
        // The entry nearest the goal, the lowest slot among equals; the last entry
        // takes its slot.
        Cell cell;
        const std::uint16_t lowest = static_cast<std::uint16_t>(TakeLowestOpen(cell));
        if (lowest < m_usClosestPriority) {
            m_kClosest = cell;
            m_usClosestPriority = lowest;
        }

        // Window coordinates: every cell taken lies inside the window.
        const std::int32_t wx = cell.x - m_kWindowOrigin.x;
        const std::int32_t wy = cell.y - m_kWindowOrigin.y;
        const std::uint16_t next = static_cast<std::uint16_t>(
            m_kDistance[static_cast<std::size_t>(wy) * static_cast<std::size_t>(m_iWindowWidth) +
                        static_cast<std::size_t>(wx)] +
            1);
        // A distance that would read as "not entered" ends the branch (a window holds
        // fewer cells, so a real flood never gets there).
        if (next != kUnvisited && IsInnerCell(cell, wx, wy)) {
            EnterInnerNeighbours(cell, wx, wy, next);
        } else if (next != kUnvisited) {
            for (const Cell& step : kPathRing) {
                const Cell neighbour = PathStep(cell, step);
                const std::uint32_t nx = static_cast<std::uint32_t>(wx + step.x);
                const std::uint32_t ny = static_cast<std::uint32_t>(wy + step.y);
                if (nx < static_cast<std::uint32_t>(m_iWindowWidth) &&
                    ny < static_cast<std::uint32_t>(m_iWindowHeight)) {
                    std::uint16_t& distance =
                        m_kDistance[static_cast<std::size_t>(ny) * static_cast<std::size_t>(m_iWindowWidth) + nx];
                    if (distance == kUnvisited && IsFree(neighbour)) {
                        distance = next;
                        AppendOpen(neighbour, Priority(neighbour));
                    }
                }
                // The goal counts as reached once it is next to an expanded cell, even
                // just outside the window: the trace starts from its neighbours.
                if (neighbour == m_kGoal) {
                    m_bReached = true;
                    break;
                }
                if (m_uiOpenCount == kOpenCapacity) {
                    break;
                }
            }
        }
        if (m_bReached || m_uiOpenCount == kOpenCapacity || m_uiOpenCount == 0) {
            ClearOpenBuckets();
            return;
        }
    }
}

void BlockPathFinder::TraceBack() {
    m_akRaw[0] = m_kGoal;
    m_uiRawCount = 1;
    Cell current = m_kGoal;
    // Kept from step to step: each step goes to a strictly smaller distance, and every
    // entered cell has the one it was entered from next to it, one lower.
    std::uint16_t best = kUnvisited;
    while (!(current == m_kStart)) {
        if (m_uiRawCount == kRawCapacity) {
            m_bReached = false;
            return;
        }
        bool stepped = false;
        for (const Cell& step : kPathRing) {
            const Cell neighbour = PathStep(current, step);
            const std::int32_t index = WindowIndex(neighbour);
            if (index >= 0 && m_kDistance[static_cast<std::size_t>(index)] < best) {
                best = m_kDistance[static_cast<std::size_t>(index)];
                current = neighbour;
                stepped = true;
                break;
            }
        }
        if (!stepped) {
            m_bReached = false;
            return;
        }
        m_akRaw[m_uiRawCount++] = current;
    }
}

void BlockPathFinder::Smooth() {
    // The trace runs from the goal back to the start: from each waypoint take the cell
    // nearest the goal that it sees straight.
    Cell from = m_kStart;
    std::uint32_t end = m_uiRawCount;
    std::uint32_t i = 0;
    while (i < end) {
        if (IsLineBlocked(from, m_akRaw[i])) {
            ++i;
            continue;
        }
        if (m_uiResultCount == kResultCapacity) {
            // More turns than a result holds: the walker follows these and searches
            // again from the last one, so the goal counts as not reached.
            m_bReached = false;
            return;
        }
        from = m_akRaw[i];
        m_akResult[m_uiResultCount++] = from;
        end = i;
        i = 0;
    }
}
