// The model cache at start-up and in play: the wall time of the class preload (twelve
// game-mode actors with their sequences and basic sets, from the generated demo class
// models), and the clone of a cached actor that every actor appearing in the world costs
// (goal: under 1 ms).

#include "actors/ActorModelCache.h"
#include "bench/actors/ModelCacheBenchData.h"
#include "engine/animation/NiActorManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

void BM_PreloadClassModels(benchmark::State& state) {
    ModelCacheBenchData data;
    for (auto _ : state) {
        ActorModelCache cache;
        const auto start = std::chrono::steady_clock::now();
        if (!cache.PreloadClassModels()) {
            state.SkipWithError("preload failed");
            break;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_PreloadClassModels)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CloneCachedPlayerActor(benchmark::State& state) {
    ModelCacheBenchData data;
    ActorModelCache cache;
    if (!cache.GetPlayerActor(1, 1, ActorModelCache::MODE_GAME)) {
        state.SkipWithError("no actor");
        return;
    }
    for (auto _ : state) {
        NiPointer<NiActorManager> clone = cache.GetPlayerActor(1, 1, ActorModelCache::MODE_GAME);
        benchmark::DoNotOptimize(clone.Get());
    }
    state.counters["goal_ms"] = 1.0;
}
BENCHMARK(BM_CloneCachedPlayerActor)->Unit(benchmark::kMicrosecond);

} // namespace
