// The effect manager's costs a frame sees: the per-frame update of 300 live effects (the
// finished test, their cues, decal and children; goal under 0.5 ms), and making an effect
// of a cached 100-object scene (the clone, the effect's nodes, its controllers and cue
// keys; goal under 200 us).

#include "data/DataServices.h"
#include "effects/Effect.h"
#include "effects/EffectMgr.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "engine/particles/NiParticleLibrary.h"
#include "platform/PathResolver.h"
#include "tests/support/TestTempFolder.h"
#include "tools/effectscene/EffectSceneWriter.h"
#include "world/FieldScene.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// A private data root holding the named effect scene, with the engine libraries and the
// field scene's nodes.
class EffectBenchData {
public:
    // The name becomes the file's stem under ResEffect, so "Spark" is written as
    // ResEffect/Spark.nif, and a benchmark must ask the manager for that same name. The scene has
    // to be on disk before the first effect is created.
    EffectBenchData(const char* name, const EffectSceneDesc& desc) : m_kFolder("effect_mgr_bench") {
        NiMainInit();
        NiGeometryInit();
        NiAnimationInit();
        NiCollisionInit();
        NiParticleInit();
        platform::PathResolver::Instance().SetDataRoot(m_kFolder.Path().string());
        std::vector<std::uint8_t> bytes;
        std::string error;
        WriteEffectSceneNif(desc, bytes, error);
        const std::filesystem::path path =
            m_kFolder.Path() / "ResEffect" / (std::string(name) + ".nif");
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, so the file is flushed and closed when this statement ends,
        // before anything can read it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        platform::PathResolver::Instance().ForgetListings();
        FieldScene::Instance().BuildSceneGraph();
        // The application clock stands still at zero; a benchmark moves time only through the
        // value it passes to Update.
        GetDataServices().m_kApplicationTime = [] { return 0.0f; };
    }
    // Undoes the constructor in reverse: the field scene's nodes go while the engine libraries are
    // still up. The folder is a member, so it is destroyed only after this body has run.
    ~EffectBenchData() {
        GetDataServices().m_kApplicationTime = nullptr;
        FieldScene::Instance().Release();
        NiParticleShutdown();
        NiCollisionShutdown();
        NiAnimationShutdown();
        NiGeometryShutdown();
        NiMainShutdown();
    }

private:
    TestTempFolder m_kFolder;
};

void BM_EffectMgrUpdateOf300Effects(benchmark::State& state) {
    EffectSceneDesc desc;
    desc.m_kParticles.m_fEndKeyTime = 2.0f;
    desc.m_kParticles.m_bLoop = true;
    desc.m_kSoundKeys = {{0.5f, "AE00001"}};
    desc.m_kShakeKeys = {{0.5f, "AllCamOsc"}, {0.5f, "01"}};
    EffectBenchData data("Spark", desc);
    {
        // The inner block destroys the manager before the data's destructor shuts the engine
        // libraries down; the early return keeps the same order.
        EffectMgr effects;
        effects.Initialize();
        for (int i = 0; i < 300; ++i) {
            Effect* effect = effects.CreateEffectByName(
                "Spark", NiPoint3(static_cast<float>(i), 0.0f, 0.0f), NiMatrix3::IDENTITY);
            if (!effect) {
                state.SkipWithError("no effect scene");
                return;
            }
            effects.StartEffect(effect);
            // The timed loop creates no effects, so these 300 must last for as many frames as the
            // benchmark library chooses to run.
            effect->SetKeepAlive(true);
        }
        float now = 0.0f;
        for (auto _ : state) {
            // At 60 frames a second the cues at 0.5 come up after about 30 iterations, and the 2
            // second particle animation reaches its end after about 120, where its loop flag
            // matters.
            now += 1.0f / 60.0f;
            effects.Update(now);
        }
        // A fixed target shown beside the result, not a measurement. The time is reported in
        // microseconds, so 0.5 ms compares with 500.
        state.counters["goal_ms"] = 0.5;
        effects.Shutdown();
    }
}
BENCHMARK(BM_EffectMgrUpdateOf300Effects)->Unit(benchmark::kMicrosecond);

void BM_EffectFromACached100ObjectScene(benchmark::State& state) {
    EffectSceneDesc desc;
    desc.m_bParticles = false;
    desc.m_uiFillerNodes = 96; // with the root and the two cue nodes and the marker: 100
    desc.m_kSoundKeys = {{0.5f, "AE00001"}};
    desc.m_kShakeKeys = {{0.5f, "AllCamOsc"}, {0.5f, "01"}};
    desc.m_fSizeBoundRadius = 10.0f;
    EffectBenchData data("Hundred", desc);
    {
        EffectMgr effects;
        effects.Initialize();
        // Loads the scene before timing starts, so that the first iteration does not pay for
        // reading the file, and stops here if there is none.
        if (!effects.GetEffectNif("Hundred")) {
            state.SkipWithError("no effect scene");
            return;
        }
        for (auto _ : state) {
            Effect* effect = effects.CreateEffectByName("Hundred", NiPoint3(1.0f, 2.0f, 3.0f),
                                                        NiMatrix3::IDENTITY);
            benchmark::DoNotOptimize(effect);
            // Removal is left out of the time, yet must happen in each iteration: otherwise the
            // live effects would pile up with the iteration count.
            state.PauseTiming();
            effects.RemoveEffect(effect);
            state.ResumeTiming();
        }
        state.counters["goal_us"] = 200.0;
        effects.Shutdown();
    }
}
BENCHMARK(BM_EffectFromACached100ObjectScene)->Unit(benchmark::kMicrosecond);

} // namespace
