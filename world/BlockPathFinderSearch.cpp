// The grid search of the path finder: goal fix-up, direct line, best-first flood in a
// window, trace back along falling distances and line-of-sight smoothing.

#include "world/BlockPathFinder.h"

#include <algorithm>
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
    m_uiRawCount = 0;
    m_uiResultCount = 0;
    m_uiOpenCount = 0;
    m_bReached = false;
    m_bGoalChanged = false;
}

void BlockPathFinder::AllocWindow(std::int32_t width, std::int32_t height) {
    if (width != m_iWindowWidth || height != m_iWindowHeight) {
        m_kDistance.clear();
        m_kDistance.shrink_to_fit();
    }
    if (m_kDistance.empty()) {
        m_kDistance.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                           kUnvisited);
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
    std::fill(m_kDistance.begin(), m_kDistance.end(), kUnvisited);
}

void BlockPathFinder::SetOpenKey(std::uint32_t slot, std::uint32_t key) {
    // The tree keeps, in each node, the smaller key of its two children; a walk up stops
    // where a node keeps its key.
    std::uint32_t node = kOpenLeaves + slot;
    m_auiOpenTree[node] = key;
    for (node >>= 1; node != 0; node >>= 1) {
        const std::uint32_t smaller = std::min(m_auiOpenTree[2 * node], m_auiOpenTree[2 * node + 1]);
        if (m_auiOpenTree[node] == smaller) {
            break;
        }
        m_auiOpenTree[node] = smaller;
    }
}

void BlockPathFinder::AppendOpen(Cell cell, std::uint16_t priority) {
    const std::uint32_t slot = m_uiOpenCount++;
    m_akOpen[slot] = cell;
    m_ausOpenPriority[slot] = priority;
    SetOpenKey(slot, OpenKey(priority, slot));
}

std::uint32_t BlockPathFinder::TakeLowestOpen(Cell& cell) {
    const std::uint32_t key = m_auiOpenTree[1];
    const std::uint32_t at = key & 0xFFFF;
    cell = m_akOpen[at];
    const std::uint32_t last = --m_uiOpenCount;
    if (at != last) {
        m_akOpen[at] = m_akOpen[last];
        m_ausOpenPriority[at] = m_ausOpenPriority[last];
        SetOpenKey(at, OpenKey(m_ausOpenPriority[at], at));
    }
    SetOpenKey(last, kNoOpenKey);
    return key >> 16;
}

void BlockPathFinder::Flood() {
    m_kDistance[static_cast<std::size_t>(WindowIndex(m_kStart))] = 1;
    m_auiOpenTree.fill(kNoOpenKey);
    m_uiOpenCount = 0;
    AppendOpen(m_kStart, Priority(m_kStart));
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
        if (next != kUnvisited) {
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
