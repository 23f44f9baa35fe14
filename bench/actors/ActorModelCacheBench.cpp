// The model cache at start-up and in play: the wall time of the class preload (twelve
// game-mode actors with their sequences and basic sets, from the generated demo class
// models), and the clone of a cached actor that every actor appearing in the world costs
// (goal: under 1 ms).

#include "actors/ActorModelCache.h"
#include "data/ActorTables.h"
#include "data/RowScanTables.h"
#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "platform/PathResolver.h"
#include "tests/support/TestTempFolder.h"
#include "tools/demodata/CharModelWriter.h"
#include "tools/zrn/ZrnWriter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// The class models of the six lines and the tables the preload reads, in a private data
// root that lives as long as the object.
class ModelCacheBenchData {
public:
    ModelCacheBenchData() : m_kFolder("model_cache_bench") {
        NiMainInit();
        NiGeometryInit();
        NiAnimationInit();
        platform::PathResolver::Instance().SetDataRoot(m_kFolder.Path().string());
        const char* folders[6] = {"Fighter", "Cleric", "Archer", "Mage", "Joker", "Sentinel"};
        ZrnWriter classes(CharClass::kTableId);
        for (int i = 0; i < 28; ++i) {
            ZrnRowBuilder row(64);
            row.U8(0, static_cast<std::uint8_t>(i));
            if (i >= 1 && i <= 26 && (i - 1) % 5 == 0) {
                row.Text(5, 16, folders[(i - 1) / 5]);
            }
            classes.AddRow(row);
        }
        Write("ResSystem/ClassName.zrn", classes.Build());
        for (const char* folder : folders) {
            for (bool male : {true, false}) {
                for (const charmodel::File& file : charmodel::BuildClassFolder(folder, male)) {
                    Write(file.m_kPath, file.m_kBytes);
                }
            }
        }
        Write("ResCtrl/CharDamageShake.nif", charmodel::BuildDamageShakeNif());
        platform::PathResolver::Instance().ForgetListings();
        CharClass::Load("ResSystem\\ClassName.zrn");
    }
    ~ModelCacheBenchData() {
        CharClass::ReleaseInstance();
        NiAnimationShutdown();
        NiGeometryShutdown();
        NiMainShutdown();
    }

private:
    void Write(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
        const std::filesystem::path path = m_kFolder.Path() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    TestTempFolder m_kFolder;
};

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
