// A party or target frame asks for its actor's portrait every frame: once drawn, the
// answer is a look-up of the actor's appearance (class line, face row of the demo face
// table, hair) in the portrait cache (goal 1 us a request). "goal_ratio" is the measured
// time over the goal (below 1 meets it).

#include "actors/Char.h"
#include "actors/PortraitCache.h"
#include "bench/BenchBrief.h"
#include "bench/actors/CharBenchRecords.h"
#include "data/ActorTables.h"
#include "data/DataTableRegistry.h"
#include "platform/Log.h"
#include "platform/PathResolver.h"
#include "tests/support/TestTempFolder.h"
#include "tests/support/DemoDataCopy.h"
#include "ui/RenderTextureTarget.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

constexpr double kCachedPortraitGoalUs = 1.0;

void BM_CachedCharPortrait(benchmark::State& state) {
    platform::SetLogSink([](platform::LogLevel, std::string_view) {});
    {
        TestTempFolder folder{"portrait_bench"};
        std::string error;
        WriteDemoDataCopy(folder.Path().string(), error);
        platform::PathResolver::Instance().SetDataRoot(folder.Path().string());
        platform::PathResolver::Instance().ForgetListings();
        FaceInfoTab::Load("ResSystem\\FaceInfo.zrn");
        // The drawing itself is not measured: a target without a renderer stands in.
        SetPortraitRenderer([](std::uint8_t, bool, std::uint8_t, std::uint8_t, std::uint8_t, std::uint32_t,
                               std::uint16_t) { return std::make_unique<RenderTextureTarget>(); });
        Char actor;
        const PlayerRecord record = CharBenchPlayerRecord(7);
        actor.InitFromPlayerRecord(&record);
        GetCharPortraitTexture(actor); // drawn once
        double totalUs = 0.0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(GetCharPortraitTexture(actor));
            totalUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        }
        const double each = state.iterations() ? totalUs / static_cast<double>(state.iterations()) : 0.0;
        state.counters["us"] = each;
        state.counters["goal_ratio"] = each / kCachedPortraitGoalUs;
        SetPortraitRenderer(nullptr);
        ReleasePortraitCache();
        ReleaseDataTables();
        platform::PathResolver::Instance().ForgetListings();
    }
    platform::SetLogSink(nullptr);
}
BENCHMARK(BM_CachedCharPortrait)->Iterations(BenchAmount(200000, 10));

} // namespace
