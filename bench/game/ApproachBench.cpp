// The approach to an actor (GameFrameWork::ApproachActor) in its worst case: the point
// short of the actor lies in a blocked area and so does every one of the 40 × 40 offsets
// round it, so all are tested before the blocked-ground text. Goal: below 0.2 ms.

#include "actors/MainChar.h"
#include "game/GameFrameWork.h"
#include "tools/mapfiles/BlockMapWriter.h"
#include "world/FieldScene.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class ApproachBenchActor : public Char {};

void BM_ApproachActorBlockedArea(benchmark::State& state) {
    // 200 × 200 blocked cells round (1000, 1000) on a map of 2,048 cells a side.
    BlockMapWriter blocks(256);
    blocks.SetRect(60, 60, 260, 260);
    const std::vector<std::uint8_t> bytes = blocks.Build();
    FieldScene& scene = FieldScene::Instance();
    if (!scene.GetPathFinder().LoadBlockBytes(bytes.data(), bytes.size())) {
        state.SkipWithError("the block map did not load");
        return;
    }
    MainChar main;
    g_pkMainChar = &main;
    main.SetPositionAndHeading(NiPoint3(1200.0f, 1000.0f, 0.0f), NiPoint3::UNIT_X);
    ApproachBenchActor actor;
    actor.SetNodePosition(NiPoint3(1000.0f, 1000.0f, 0.0f));
    GameFrameWork frame;
    for (auto _ : state) {
        frame.ApproachActor(&actor, 99.0f, 0);
        benchmark::DoNotOptimize(main.GetMoveState());
    }
    g_pkMainChar = nullptr;
    scene.GetPathFinder().Release();
    state.counters["goal_ms"] = 0.2;
}
BENCHMARK(BM_ApproachActorBlockedArea)->Unit(benchmark::kMillisecond);

} // namespace
