// The actions of a crowd, once per frame: 100 actors over the generated Fighter model, each
// swinging a looping attack whose text keys reach its action manager, stepped as the game
// steps them (animation, jump, emote and weapon step, automatic return to idle). The
// per-frame cost for all 100 is the figure (goal: under 2 ms).

#include "actors/Char.h"
#include "effects/EffectMgr.h"
#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "platform/PathResolver.h"
#include "tests/support/TestTempFolder.h"
#include "tools/demodata/CharModelWriter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

constexpr int kActionBenchActors = 100;
constexpr std::uint32_t kActionBenchSwing = 301000; // keys "Hit", "AE_Swing", "SE_Swing"

// The Fighter class folder in a private data root, with the engine libraries.
class ActionBenchData {
public:
    ActionBenchData() : m_kFolder("action_mgr_bench") {
        NiMainInit();
        NiGeometryInit();
        NiAnimationInit();
        NiCollisionInit();
        platform::PathResolver::Instance().SetDataRoot(m_kFolder.Path().string());
        for (const charmodel::File& file : charmodel::BuildClassFolder("Fighter", true)) {
            const std::filesystem::path path = m_kFolder.Path() / file.m_kPath;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(file.m_kBytes.data()),
                       static_cast<std::streamsize>(file.m_kBytes.size()));
        }
        platform::PathResolver::Instance().ForgetListings();
    }
    ~ActionBenchData() {
        NiCollisionShutdown();
        NiAnimationShutdown();
        NiGeometryShutdown();
        NiMainShutdown();
    }

private:
    TestTempFolder m_kFolder;
};

void BM_ActionMgrFrameOf100Actors(benchmark::State& state) {
    ActionBenchData data;
    EffectMgr effects;
    float now = 0.0f;
    Char::GetServices().m_kFrameTime = [&now] { return now; };
    {
        NiActorManagerPtr model = NiActorManager::Create("ResChar\\Fighter-m\\Fighter-m.kfm");
        if (!model) {
            state.SkipWithError("no model");
            Char::GetServices().m_kFrameTime = nullptr;
            return;
        }
        std::vector<std::unique_ptr<Char>> actors;
        for (int i = 0; i < kActionBenchActors; ++i) {
            auto actor = std::make_unique<Char>();
            NiActorManagerPtr clone = model->Clone();
            actor->SetActorManager(clone);
            // A looping swing: its keys fire every second.
            actor->PlayAction(static_cast<std::int32_t>(kActionBenchSwing), false, true);
            actors.push_back(std::move(actor));
        }
        for (auto _ : state) {
            now += 1.0f / 60.0f;
            for (const std::unique_ptr<Char>& actor : actors) {
                actor->Update(now);
                actor->GetActorManager()->GetControllerManager()->Update(now);
                actor->GetJump().Update();
                actor->UpdateWeaponVisibility();
                actor->UpdateIdleReturn();
            }
        }
        state.counters["goal_ms"] = 2.0;
    }
    Char::GetServices().m_kFrameTime = nullptr;
}
BENCHMARK(BM_ActionMgrFrameOf100Actors)->Unit(benchmark::kMicrosecond);

} // namespace
