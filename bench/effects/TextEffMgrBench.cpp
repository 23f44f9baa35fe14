// The combat texts' costs a frame sees: a critical hit of five digits on a monster (five
// pieces cloned with their controllers, the banner, the sound and the chest effect; goal
// under 50 us), and the per-frame update of 50 live texts (each followed over its
// character, projected and animated; goal under 0.3 ms). On the demo data.

#include "actors/ActionInfoSet.h"
#include "actors/ActorModelCache.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "data/DataServices.h"
#include "data/DataTableCatalogue.h"
#include "effects/TextEffMgr.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiImageConverter.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "tests/data/DemoDataRoot.h"
#include "world/FieldScene.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr std::uint16_t kBenchOther = 10;
constexpr std::uint16_t kBenchMob = 20;

// The demo tables, two monsters in front of the field scene's camera, and a
// ready text manager.
class TextBenchWorld {
public:
    TextBenchWorld() {
        NiMainInit();
        NiGeometryInit();
        NiAnimationInit();
        NiCollisionInit();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        DemoDataRoot::Use();
        ReleaseDataTables();
        ActionInfoSets::ReleaseAll();
        GetDataServices().m_kLoadClassActionSets = &ActionInfoSets::LoadClassSets;
        m_bReady = LoadDataTables([](int) {});
        GetDataServices().m_kApplicationTime = [this] { return m_fNow; };
        FieldScene::Instance().BuildSceneGraph();
        FieldScene::Instance().InitCamera(1024.0f, 768.0f);
        NiCamera* camera = FieldScene::Instance().GetCamera();
        camera->SetTranslate(NiPoint3(0.0f, -400.0f, 60.0f));
        camera->Update(0.0f);
        camera->LookAt(NiPoint3(0.0f, 0.0f, 60.0f), NiPoint3(0.0f, 0.0f, 1.0f));
        camera->Update(0.0f);
        m_pkCache = std::make_unique<ActorModelCache>();
        m_pkChars = std::make_unique<CharacterManager>();
        m_pkChars->CreateMainChar();
        Char* other = m_pkChars->CreateMob(2, kBenchOther, NiPoint3(-60.0f, 0.0f, 0.0f),
                                           NiPoint3(0.0f, -1.0f, 0.0f), false, false);
        Char* mob = m_pkChars->CreateMob(1, kBenchMob, NiPoint3(60.0f, 0.0f, 0.0f),
                                         NiPoint3(0.0f, -1.0f, 0.0f), false, false);
        m_bReady = m_bReady && other && mob && m_kTexts.Init();
    }
    ~TextBenchWorld() {
        m_kTexts.Shutdown();
        m_pkChars.reset();
        FieldScene::Instance().ClearCharNodes();
        m_pkCache.reset();
        FieldScene::Instance().Release();
        GetDataServices().m_kApplicationTime = nullptr;
        ActionInfoSets::ReleaseAll();
        GetDataServices().m_kLoadClassActionSets = nullptr;
        ReleaseDataTables();
        NiCollisionShutdown();
        NiAnimationShutdown();
        NiGeometryShutdown();
        NiMainShutdown();
    }

    bool m_bReady = false;
    float m_fNow = 10.0f;
    std::unique_ptr<ActorModelCache> m_pkCache;
    std::unique_ptr<CharacterManager> m_pkChars;
    TextEffMgr m_kTexts;
};

void BM_TextEffMgrFiveDigitCriticalOnAMonster(benchmark::State& state) {
    TextBenchWorld world;
    if (!world.m_bReady) {
        state.SkipWithError("no demo world");
        return;
    }
    // The chest effect is the effect manager's cost, not the texts'.
    TextEffMgr::SetChestEffectStarter([](Char&, const char*, float) { return true; });
    NiCamera* camera = FieldScene::Instance().GetCamera();
    for (auto _ : state) {
        world.m_kTexts.ShowCombatText(kBenchMob, TextEffMgr::kFlagCritical | 65535);
        if (world.m_kTexts.GetTextCount() >= 64) {
            state.PauseTiming();
            world.m_kTexts.Update(world.m_fNow + 100.0f, camera); // every text's life is over
            state.ResumeTiming();
        }
    }
    TextEffMgr::SetChestEffectStarter(nullptr);
}
BENCHMARK(BM_TextEffMgrFiveDigitCriticalOnAMonster)->Unit(benchmark::kMicrosecond);

void BM_TextEffMgrUpdateOf50Texts(benchmark::State& state) {
    TextBenchWorld world;
    if (!world.m_bReady) {
        state.SkipWithError("no demo world");
        return;
    }
    for (int i = 0; i < 50; ++i) {
        world.m_kTexts.ShowCombatText(i % 2 ? kBenchMob : kBenchOther,
                                      static_cast<std::uint32_t>(100 + i * 37) |
                                          (i % 5 == 0 ? TextEffMgr::kFlagCritical : 0u));
    }
    NiCamera* camera = FieldScene::Instance().GetCamera();
    std::uint32_t step = 0;
    for (auto _ : state) {
        // Within the texts' life, so all 50 stay.
        world.m_kTexts.Update(world.m_fNow + static_cast<float>(step++ % 100000) * 1e-5f, camera);
    }
    if (world.m_kTexts.GetTextCount() != 50) {
        state.SkipWithError("texts ended");
    }
}
BENCHMARK(BM_TextEffMgrUpdateOf50Texts)->Unit(benchmark::kMicrosecond);

} // namespace
