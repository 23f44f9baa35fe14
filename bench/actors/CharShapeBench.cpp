// The character shape when equipment changes: a full body set (body, legs and shoes)
// exchanged on a bound player body, each part copied from the set and bound to the body's
// own skeleton (goal: well under a frame, 2 ms).

#include "actors/ActorModelCache.h"
#include "actors/CharSet.h"
#include "actors/CharShape.h"
#include "bench/actors/ModelCacheBenchData.h"
#include "engine/animation/NiActorManager.h"

#include <benchmark/benchmark.h>

namespace {

void BM_SwapPartFullSet(benchmark::State& state) {
    ModelCacheBenchData data("char_shape_bench");
    {
        ActorModelCache cache;
        NiPointer<NiActorManager> actor = cache.GetPlayerActor(1, 1, ActorModelCache::MODE_GAME);
        CharSet* set = cache.GetCharSet(1, 1, 1);
        if (!actor || !set) {
            state.SkipWithError("no actor or set");
            return;
        }
        CharShape shape;
        const std::uint8_t appearance[4] = {1 << 2 | 0x80, 0, 0, 0};
        shape.SetAppearanceBytes(appearance);
        actor->GetNIFRoot()->Update(0.0f, true);
        shape.BindBody(actor->GetNIFRoot());
        for (auto _ : state) {
            const bool swapped =
                shape.ReplaceBodyPart(set) && shape.ReplaceLegPart(set) && shape.ReplaceShoesPart(set);
            if (!swapped) {
                state.SkipWithError("swap failed");
                break;
            }
        }
        state.counters["goal_ms"] = 2.0;
    }
}
BENCHMARK(BM_SwapPartFullSet)->Unit(benchmark::kMicrosecond);

} // namespace
