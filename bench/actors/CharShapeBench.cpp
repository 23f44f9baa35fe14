// The character shape when equipment changes: a full body set (body, legs and shoes)
// exchanged on a bound player body, each part copied from the set and bound to the body's
// own skeleton (goal: well under a frame, 2 ms). And what a demo body draws at each level
// of detail: its skinned shapes shown (each a draw and an outline's draw), their triangles
// and vertices, with the cost of a switch between the nearest and the lowest level; the
// same figures for the demo crowd's monsters, whose lowest level has fewer boxes.

#include "actors/ActorModelCache.h"
#include "actors/CharSet.h"
#include "actors/CharShape.h"
#include "bench/actors/ModelCacheBenchData.h"
#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiBoneLODController.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiStream.h"
#include "engine/geometry/NiTriBasedGeomData.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Binds one cached body once, outside the timing, then times only the three part replacements. The
// actor and the set both come from the same cache, and either one missing skips the run before the
// loop starts.
void BM_SwapPartFullSet(benchmark::State& state) {
    // Stands outside the inner block, so the shape, actor and cache are destroyed before its
    // destructor shuts the engine libraries down.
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
        // The first byte is 4 | 0x80 = 0x84, the same class 1, male value that
        // CharBenchPlayerRecord puts in its byte 33.
        const std::uint8_t appearance[4] = {1 << 2 | 0x80, 0, 0, 0};
        shape.SetAppearanceBytes(appearance);
        // The body is brought up to date at time 0 before the shape is bound to it.
        actor->GetNIFRoot()->Update(0.0f, true);
        shape.BindBody(actor->GetNIFRoot());
        for (auto _ : state) {
            // The && chain stops at the first part that fails, so a failed pass is never timed as
            // a full swap.
            const bool swapped =
                shape.ReplaceBodyPart(set) && shape.ReplaceLegPart(set) && shape.ReplaceShoesPart(set);
            if (!swapped) {
                state.SkipWithError("swap failed");
                break;
            }
        }
        // Only reported beside the measured time; nothing here compares the two.
        state.counters["goal_ms"] = 2.0;
    }
}
BENCHMARK(BM_SwapPartFullSet)->Unit(benchmark::kMicrosecond);

// The skinned shapes shown below `object` (the body's parts at its current level), their
// triangles and vertices.
struct ShownFigure {
    // The totals start at zero and CountShownFigure only adds to them, so each count needs a fresh
    // object.
    int m_iShapes = 0;
    unsigned int m_uiTriangles = 0;
    unsigned int m_uiVertices = 0;
};

// Walks the tree depth first and adds into shown. A culled object ends its whole branch, so parts
// hidden by the current level are left out even when their own flag is clear; the null test also
// covers empty child slots.
void CountShownFigure(NiAVObject* object, ShownFigure& shown) {
    if (!object || object->GetAppCulled()) {
        return;
    }
    if (auto* geometry = NiDynamicCast<NiGeometry>(object); geometry && geometry->GetSkinInstance()) {
        ++shown.m_iShapes;
        // A skinned shape without triangle-based data still counts as a shape but adds no
        // triangles or vertices.
        if (auto* data = NiDynamicCast<NiTriBasedGeomData>(geometry->GetModelData())) {
            shown.m_uiTriangles += data->GetTriangleCount();
            shown.m_uiVertices += data->GetVertexCount();
        }
    }
    if (auto* node = NiDynamicCast<NiNode>(object)) {
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
            CountShownFigure(node->GetAt(i), shown);
        }
    }
}

// Counts what each level shows before the timing starts, so the tree walk is not part of the
// measured switch.
void BM_FigureLevelOfDetailSwitch(benchmark::State& state) {
    ModelCacheBenchData data("char_lod_bench");
    {
        ActorModelCache cache;
        NiPointer<NiActorManager> actor = cache.GetPlayerActor(1, 1, ActorModelCache::MODE_GAME);
        NiBoneLODController* levels = actor ? actor->GetBoneLODController() : nullptr;
        // Exactly three levels are needed: the count below visits 0, 1 and 2, and the timed loop
        // uses 2 as the lowest.
        if (!levels || levels->GetNumberOfBoneLODs() != 3) {
            state.SkipWithError("no body with three levels of detail");
            return;
        }
        for (int level = 0; level < 3; ++level) {
            levels->SetBoneLOD(level);
            ShownFigure shown;
            CountShownFigure(actor->GetNIFRoot(), shown);
            const std::string suffix = "_level" + std::to_string(level);
            state.counters["shapes" + suffix] = shown.m_iShapes;
            state.counters["triangles" + suffix] = shown.m_uiTriangles;
            state.counters["vertices" + suffix] = shown.m_uiVertices;
        }
        int level = 0;
        for (auto _ : state) {
            // Turns 0 into 2 and 2 into 0, so level 1 is counted above but not timed.
            level = 2 - level;
            benchmark::DoNotOptimize(levels->SetBoneLOD(level));
        }
    }
}
BENCHMARK(BM_FigureLevelOfDetailSwitch)->Unit(benchmark::kMicrosecond);

// The bone level-of-detail controller below `object`, or null.
NiBoneLODController* FindMonsterLevels(NiAVObject* object) {
    // The object's own controllers are searched before its children, and the first match wins. The
    // object must not be null, as it is used at once.
    for (NiTimeController* controller = object->GetControllers(); controller;
         controller = controller->GetNext()) {
        if (auto* levels = NiDynamicCast<NiBoneLODController>(controller)) {
            return levels;
        }
    }
    auto* node = NiDynamicCast<NiNode>(object);
    // For an object that is not a node the condition fails at once, and the search falls through
    // to null.
    for (unsigned int i = 0; node && i < node->GetArrayCount(); ++i) {
        if (NiBoneLODController* levels = node->GetAt(i) ? FindMonsterLevels(node->GetAt(i)) : nullptr) {
            return levels;
        }
    }
    return nullptr;
}

// Loads each body from memory, records its figures at the two end levels, then times the switches
// of all three together.
void BM_MonsterLevelOfDetailSwitch(benchmark::State& state) {
    ModelCacheBenchData data("mob_lod_bench");
    const struct {
        const char* m_pcName;
        charmodel::MobShape m_eShape;
    } monsters[] = {{"slime", charmodel::MobShape::Slime},
                    {"wolf", charmodel::MobShape::Wolf},
                    {"crab", charmodel::MobShape::Crab}};
    std::vector<NiObjectPtr> bodies;
    std::vector<NiBoneLODController*> switches;
    for (const auto& monster : monsters) {
        const std::vector<std::uint8_t> bytes = charmodel::BuildMobBodyNif(monster.m_eShape, 110, 110, 120);
        NiStream stream;
        // An empty stream is refused here because the first object is taken as the root below.
        if (!stream.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())) ||
            stream.GetObjectCount() == 0) {
            state.SkipWithError("a monster body did not load");
            return;
        }
        auto* root = NiDynamicCast<NiNode>(stream.GetObjectAt(0));
        NiBoneLODController* levels = root ? FindMonsterLevels(root) : nullptr;
        if (!levels || levels->GetNumberOfBoneLODs() != 3) {
            state.SkipWithError("a monster body without three levels of detail");
            return;
        }
        // The stream ends with this pass. This reference keeps the root alive, and with it the
        // controller that switches holds only as a plain pointer.
        bodies.emplace_back(root);
        switches.push_back(levels);
        // The step of 2 visits levels 0 and 2 only, giving counters such as triangles_wolf_level2.
        for (int level = 0; level < 3; level += 2) {
            levels->SetBoneLOD(level);
            ShownFigure shown;
            CountShownFigure(root, shown);
            const std::string suffix = std::string("_") + monster.m_pcName + "_level" + std::to_string(level);
            state.counters["triangles" + suffix] = shown.m_uiTriangles;
            state.counters["vertices" + suffix] = shown.m_uiVertices;
        }
    }
    int level = 0;
    for (auto _ : state) {
        level = 2 - level;
        // One iteration switches every monster, so the reported time is for three switches, not
        // one.
        for (NiBoneLODController* levels : switches) {
            benchmark::DoNotOptimize(levels->SetBoneLOD(level));
        }
    }
}
BENCHMARK(BM_MonsterLevelOfDetailSwitch)->Unit(benchmark::kMicrosecond);

} // namespace
