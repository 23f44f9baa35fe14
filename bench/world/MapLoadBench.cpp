// The map load of a demo map: the whole load of "Rou" from its generated files (goal:
// below 1 s), and the heap a map change leaves behind once the caches are warm (goal: at
// most 1 MB a change, over changes between two maps).

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiImageConverter.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiPortalLibrary.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "tests/support/TestDataRoot.h"
#include "tests/world/FieldMarkerFiles.h"
#include "tools/mapgen/DemoMapWriter.h"
#include "world/CWorldConfig.h"
#include "world/FieldScene.h"

#include "bench/BenchBrief.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's count of the bytes it has handed out (its runtime has it; this
// compiler's headers do not declare it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// A field scene over the demo maps' files (their terrains, objects and models).
class MapLoadBenchWorld {
public:
    MapLoadBenchWorld() {
        NiMainInit();
        NiGeometryInit();
        NiCollisionInit();
        NiAnimationInit();
        NiPortalInit();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        CWorldConfig::RegisterClassDesc();
        WriteFieldMarkers(m_kData);
        for (const mapgen::DemoMapSpec& map : mapgen::DemoMaps()) {
            for (const mapgen::MapFile& file :
                 mapgen::MapTerrainFiles(mapgen::MapFolder(map.m_kName), map.m_kName,
                                         map.m_iTerrainSide, map.m_fTerrainCell)) {
                m_kData.WriteBytes(mapgen::ToFolderPath(file.m_kPath), file.m_kBytes);
            }
        }
        for (const mapgen::MapFile& file : mapgen::AllDemoMapFiles()) {
            m_kData.WriteBytes(mapgen::ToFolderPath(file.m_kPath), file.m_kBytes);
        }
        m_bReady = m_kScene.Init(1024.0f, 768.0f);
    }
    ~MapLoadBenchWorld() {
        m_kScene.Release();
        NiImageConverter::SetImageConverter(new NiImageConverter);
    }
    bool Load(const char* map) {
        m_kScene.SetMapName(map);
        m_kScene.SetMapKind(0);
        return m_kScene.LoadMapObjects(false);
    }

    TestDataRoot m_kData{"map_load_bench"};
    FieldScene m_kScene;
    bool m_bReady = false;
};

// The heap in use (allocated blocks and mapped chunks); under the address sanitizer, which
// keeps its own heap, the bytes it has handed out.
double MapLoadHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<double>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
#endif
}

void BM_MapLoadDemoMap(benchmark::State& state) {
    MapLoadBenchWorld world;
    if (!world.m_bReady || !world.Load("Rou")) {
        state.SkipWithError("the demo map did not load");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.Load("Rou"));
    }
    state.counters["goal_ms"] = 1000.0;
}
BENCHMARK(BM_MapLoadDemoMap)->Unit(benchmark::kMillisecond);

void BM_MapChangeHeapGrowth(benchmark::State& state) {
    MapLoadBenchWorld world;
    const int changes = BenchAmount(20, 2);
    // Warm-up: both maps once each way, so that the caches hold what they keep.
    for (int i = 0; i < 4; ++i) {
        if (!world.m_bReady || !world.Load(i % 2 == 0 ? "Rou" : "RouN")) {
            state.SkipWithError("the demo maps did not load");
            return;
        }
    }
    double growth = 0.0;
    for (auto _ : state) {
        const double before = MapLoadHeapBytes();
        for (int i = 0; i < changes; ++i) {
            world.Load(i % 2 == 0 ? "Rou" : "RouN");
        }
        growth = (MapLoadHeapBytes() - before) / changes;
    }
    state.counters["growth_per_change_bytes"] = growth;
    state.counters["heap_bytes"] = MapLoadHeapBytes();
    state.counters["goal_bytes"] = 1024.0 * 1024.0;
}
BENCHMARK(BM_MapChangeHeapGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
