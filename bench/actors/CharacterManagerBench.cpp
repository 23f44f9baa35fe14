// The character manager's most used entry: 10^6 handle look-ups, half of them for handles
// nobody holds, over a crowded area of 200 players; beside it the same look-ups in a plain
// ordered map, the peer the manager's map is held against (a miss also walks the list).

#include "actors/CharacterManager.h"
#include "bench/actors/CharBenchRecords.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace {

constexpr int kCharBenchActors = 200;
constexpr int kCharBenchLookups = 1000000;

// Handles 2, 4, 6 ... are held; the look-ups alternate held and odd (missing) handles.
std::vector<std::uint16_t> CharBenchHandles() {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(1, kCharBenchActors);
    std::vector<std::uint16_t> handles(kCharBenchLookups);
    for (int i = 0; i < kCharBenchLookups; ++i) {
        handles[i] = static_cast<std::uint16_t>(pick(random) * 2 - (i % 2));
    }
    return handles;
}

void BM_FindByHandle(benchmark::State& state) {
    CharacterManager manager;
    manager.CreateMainChar();
    for (int i = 1; i <= kCharBenchActors; ++i) {
        manager.CreatePlayerChar(CharBenchPlayerRecord(static_cast<std::uint16_t>(i * 2)));
    }
    const std::vector<std::uint16_t> handles = CharBenchHandles();
    for (auto _ : state) {
        std::size_t found = 0;
        for (std::uint16_t handle : handles) {
            found += manager.FindByHandle(handle) != nullptr;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kCharBenchLookups);
    manager.ReleaseAll();
}
BENCHMARK(BM_FindByHandle)->Unit(benchmark::kMillisecond);

void BM_FindByHandlePlainMap(benchmark::State& state) {
    std::map<std::uint16_t, int> map;
    for (int i = 1; i <= kCharBenchActors; ++i) {
        map.emplace(static_cast<std::uint16_t>(i * 2), i);
    }
    const std::vector<std::uint16_t> handles = CharBenchHandles();
    for (auto _ : state) {
        std::size_t found = 0;
        for (std::uint16_t handle : handles) {
            found += map.find(handle) != map.end();
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kCharBenchLookups);
}
BENCHMARK(BM_FindByHandlePlainMap)->Unit(benchmark::kMillisecond);

} // namespace
