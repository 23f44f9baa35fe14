// Reading a large map's object file: 3,000 placed objects in 60 blocks, as the map load
// reads it before it builds anything (goal: below 5 ms, a small share of the one second a
// whole map load may take).

#include "world/MapObjectFile.h"

#include "tools/mapgen/MapObjectWriter.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string LargeMapObjectFile() {
    mapgen::MapObjectSpec spec;
    spec.m_kSky = "ResMap\\Object\\Sky.nif";
    spec.m_kWater = {"ResMap\\Object\\Water.nif"};
    for (int i = 0; i < 20; ++i) {
        spec.m_kGroundObjects.push_back("ResMap\\Object\\Ground" + std::to_string(i) + ".nif");
    }
    for (int block = 0; block < 60; ++block) {
        mapgen::MapObjectBlock objects{"ResMap\\Object\\Model" + std::to_string(block) + ".nif",
                                       {}};
        for (int i = 0; i < 50; ++i) {
            mapgen::MapObjectPlacement placement;
            placement.m_afTranslation = {100.25f * static_cast<float>(i),
                                         37.5f * static_cast<float>(block), 12.125f};
            placement.m_afRotation = {0.0f, 0.0f, 0.38268343f, 0.9238795f};
            placement.m_fScale = 1.0f + 0.01f * static_cast<float>(i);
            objects.m_kPlacements.push_back(placement);
        }
        spec.m_kDataObjects.push_back(std::move(objects));
    }
    spec.m_kAmbient = mapgen::Rgb{0.3f, 0.3f, 0.35f};
    spec.m_kDiffuse = mapgen::Rgb{0.9f, 0.9f, 0.85f};
    return mapgen::WriteMapObjectFile(spec);
}

void BM_ReadMapObjectFile(benchmark::State& state) {
    const std::string text = LargeMapObjectFile();
    MapObjectFile file;
    for (auto _ : state) {
        if (!file.Read(text).Ok()) {
            state.SkipWithError("the map-object file did not read");
            return;
        }
        benchmark::DoNotOptimize(file.m_kDataObjects.data());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["goal_ms"] = 5.0;
}
BENCHMARK(BM_ReadMapObjectFile)->Unit(benchmark::kMillisecond);

} // namespace
