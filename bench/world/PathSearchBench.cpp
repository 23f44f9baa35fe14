// The grid path search on a map of 2,048 cells a side, in the cases that cost it most: a
// goal shut in a box, round which the flood grows until its open list holds 768 cells; a
// pocket facing the goal that the flood fills before it finds the way round; a winding
// corridor whose long trace the smoothing walks (goal: below 1 ms each); and a wall
// across the whole map, behind which the flood takes every cell of its half of the
// window (32,768) with a short open list, the most cells one search can take.

#include "world/BlockPathFinder.h"

#include "tools/mapfiles/BlockMapWriter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::int32_t kPathBenchBytesPerRow = 256; // 2,048 cells per side

using Cell = BlockPathFinder::Cell;

struct PathCase {
    std::vector<std::uint8_t> m_kMap;
    Cell m_kStart;
    Cell m_kGoal;
};

// A wall across the map between start and goal: the flood runs along it both ways and
// takes its whole half of the window.
PathCase WallCase() {
    BlockMapWriter map(kPathBenchBytesPerRow);
    map.SetRect(1100, 0, 1100, 2047);
    return {map.Build(), {1000, 1000}, {1200, 1000}};
}

// The goal shut in a small closed box: the flood grows round it in rings until its open
// list holds 768 cells.
PathCase BoxCase() {
    BlockMapWriter map(kPathBenchBytesPerRow);
    map.SetRect(1098, 998, 1102, 1002);
    map.SetRect(1099, 999, 1101, 1001, false);
    return {map.Build(), {1030, 1000}, {1100, 1000}};
}

// A cup 120 cells wide and deep, open away from the goal, round the start: the flood
// fills it before it climbs out over the rim and round to the goal.
PathCase PocketCase() {
    BlockMapWriter map(kPathBenchBytesPerRow);
    map.SetRect(1060, 940, 1060, 1060); // the cup's bottom, facing the goal
    map.SetRect(940, 940, 1060, 940);   // its two sides
    map.SetRect(940, 1060, 1060, 1060);
    return {map.Build(), {1000, 1000}, {1100, 1000}};
}

// A corridor turning every 12 cells, 40 times: a long trace with many turns.
PathCase CorridorCase() {
    BlockMapWriter map(kPathBenchBytesPerRow);
    const std::int32_t x0 = 900;
    const std::int32_t y0 = 900;
    map.SetRect(x0 - 1, y0 - 1, x0 + 13, y0 + 81);
    for (std::int32_t i = 0; i < 40; ++i) {
        map.SetRect(x0, y0 + 2 * i, x0 + 11, y0 + 2 * i, false);
        if (i + 1 < 40) {
            map.SetBlocked(i % 2 == 0 ? x0 + 11 : x0, y0 + 2 * i + 1, false);
        }
    }
    return {map.Build(), {x0, y0}, {x0, y0 + 78}};
}

void RunPathSearch(benchmark::State& state, const PathCase& test) {
    BlockPathFinder finder;
    if (!finder.LoadBlockBytes(test.m_kMap.data(), test.m_kMap.size())) {
        state.SkipWithError("the block map did not load");
        return;
    }
    for (auto _ : state) {
        finder.SetStart(test.m_kStart);
        finder.SetGoal(test.m_kGoal);
        finder.Search();
        benchmark::DoNotOptimize(finder.GetResult().data());
    }
    state.counters["open_cells"] = finder.GetOpenCount();
    state.counters["trace_cells"] = static_cast<double>(finder.GetRawPath().size());
    state.counters["waypoints"] = static_cast<double>(finder.GetResult().size());
    state.counters["goal_ms"] = 1.0;
}

void BM_PathSearchWallFloodsHalfWindow(benchmark::State& state) {
    RunPathSearch(state, WallCase());
}
BENCHMARK(BM_PathSearchWallFloodsHalfWindow)->Unit(benchmark::kMillisecond);

void BM_PathSearchBoxFillsOpenList(benchmark::State& state) {
    RunPathSearch(state, BoxCase());
}
BENCHMARK(BM_PathSearchBoxFillsOpenList)->Unit(benchmark::kMillisecond);

void BM_PathSearchPocketFacingGoal(benchmark::State& state) {
    RunPathSearch(state, PocketCase());
}
BENCHMARK(BM_PathSearchPocketFacingGoal)->Unit(benchmark::kMillisecond);

void BM_PathSearchWindingCorridor(benchmark::State& state) {
    RunPathSearch(state, CorridorCase());
}
BENCHMARK(BM_PathSearchWindingCorridor)->Unit(benchmark::kMillisecond);

} // namespace
