// The block map at the size of a large map (2,048 cells per side): the walkability test
// of a point, which movement and the path search ask many times a frame (goal: above 20
// million calls a second), and reading the map's block file with the map load (goal:
// below 2 ms for each of its two readers).

#include "world/BlockPathFinder.h"
#include "world/WdMakeBlockInfo_Byte.h"

#include "tests/support/TestTempFolder.h"
#include "tools/mapfiles/BlockMapWriter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kBenchBytesPerRow = 256; // 2,048 cells per side

// A map with a third of its cells blocked, in runs like walls.
std::vector<std::uint8_t> LargeBlockMap() {
    BlockMapWriter map(kBenchBytesPerRow);
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int32_t> cell(0, map.GetCellsPerSide() - 1);
    for (int wall = 0; wall < 40000; ++wall) {
        const std::int32_t x = cell(random);
        const std::int32_t y = cell(random);
        map.SetRect(x, y, x + 16, y + 2);
    }
    return map.Build();
}

// The block file in a private folder, removed at exit.
class BenchBlockFile {
public:
    BenchBlockFile() {
        const std::vector<std::uint8_t> bytes = LargeBlockMap();
        std::ofstream(Path(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    std::string Path() const { return m_kFolder / "Large.zrbd"; }

private:
    TestTempFolder m_kFolder{"block_bench"};
};

const BenchBlockFile& BlockFile() {
    static const BenchBlockFile file;
    return file;
}

void BM_IsPointBlocked(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = LargeBlockMap();
    BlockPathFinder finder;
    if (!finder.LoadBlockBytes(bytes.data(), bytes.size())) {
        state.SkipWithError("the block map did not load");
        return;
    }
    // Points over the whole map and a little beyond its edges.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> coordinate(-20.0f, 2048.0f * 6.25f + 20.0f);
    std::vector<float> points(2 * 4096);
    for (float& value : points) {
        value = coordinate(random);
    }
    std::size_t blocked = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < points.size(); i += 2) {
            blocked += finder.IsPointBlocked(points[i], points[i + 1]) ? 1 : 0;
        }
        benchmark::DoNotOptimize(blocked);
    }
    const double calls =
        static_cast<double>(state.iterations()) * static_cast<double>(points.size() / 2);
    state.SetItemsProcessed(static_cast<std::int64_t>(calls));
    state.counters["calls_per_s"] = benchmark::Counter(calls, benchmark::Counter::kIsRate);
    state.counters["goal_calls_per_s"] = 20e6;
}
BENCHMARK(BM_IsPointBlocked);

void BM_LoadBlockFilePathFinder(benchmark::State& state) {
    const std::string path = BlockFile().Path();
    BlockPathFinder finder;
    for (auto _ : state) {
        if (!finder.LoadBlockFile(path)) {
            state.SkipWithError("the block file did not load");
            return;
        }
        benchmark::DoNotOptimize(finder.GetBitmap().data());
    }
    state.counters["cells_per_side"] = finder.GetRows();
    state.counters["goal_ms"] = 2.0;
}
BENCHMARK(BM_LoadBlockFilePathFinder)->Unit(benchmark::kMillisecond);

void BM_LoadBlockFileMaker(benchmark::State& state) {
    const std::string path = BlockFile().Path();
    WdMakeBlockInfo_Byte maker;
    for (auto _ : state) {
        if (!maker.Load(path)) {
            state.SkipWithError("the block file did not load");
            return;
        }
        benchmark::DoNotOptimize(maker.GetBitmap().data());
    }
    state.counters["cells_per_side"] = maker.GetCellsPerSide();
    state.counters["goal_ms"] = 2.0;
}
BENCHMARK(BM_LoadBlockFileMaker)->Unit(benchmark::kMillisecond);

} // namespace
