// Morphing as a drawn character face or flag does it each frame: 2,000 vertices blended
// from 4 relative targets whose weights come from keyed float interpolators, the update
// followed by the before-draw pass that rebuilds the vertices. Goal: at most 50 µs per
// frame; the item rate is vertices per second.

#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiFloatKey.h"
#include "engine/animation/NiGeomMorpherController.h"
#include "engine/animation/NiMorphData.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiGeometryData.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Times a morph from keyed weights through to rewritten vertices. Set-up fills the targets with
// sine-based points, attaches a shape and its weight interpolators to a morpher controller and
// makes it loop. Each iteration then advances the time, updates the controller and runs its
// deferred pass, and one vertex is read back so the work has a visible result.
constexpr unsigned int kMorphBenchVertices = 2000;
constexpr unsigned int kMorphBenchTargets = 4;
constexpr float kMorphBenchFrame = 1.0f / 60.0f;

class MorphBenchShape : public NiGeometry {
public:
    explicit MorphBenchShape(NiGeometryData* data) : NiGeometry(data) {}
};

NiFloatInterpolatorPtr MorphBenchWeights(unsigned int target) {
    constexpr unsigned int keys = 16;
    auto* array = new NiFloatKeyLin[keys];
    for (unsigned int i = 0; i < keys; ++i) {
        array[i].m_fTime = 0.25f * static_cast<float>(i);
        // The result stays between 0 and 1, and the target index shifts the curve so the weights
        // differ. Target 1 starts at 0.5 + 0.5 * sin(0.7), about 0.82.
        array[i].m_fValue = 0.5f + 0.5f * std::sin(0.7f * static_cast<float>(i + target));
    }
    NiFloatDataPtr data = new NiFloatData;
    data->ReplaceKeys(array, keys, LINKEY);
    return new NiFloatInterpolator(data);
}

void BM_MorphVertices(benchmark::State& state) {
    NiMorphDataPtr morph = new NiMorphData;
    morph->SetRelativeTargets(true);
    morph->SetTargets(kMorphBenchTargets, kMorphBenchVertices);
    for (unsigned int t = 0; t < kMorphBenchTargets; ++t) {
        NiPoint3* points = morph->GetTargetVerts(t);
        for (unsigned int v = 0; v < kMorphBenchVertices; ++v) {
            const float f = static_cast<float>(v * (t + 1));
            points[v] = NiPoint3(std::sin(f), std::cos(f), 0.01f * f);
        }
        morph->SetTargetName(t, ("Target" + std::to_string(t)).c_str());
    }
    // The raw pointer is kept so the loop can read a result after the array goes to the geometry
    // data. The count is narrowed to 16 bits there, so it must not exceed 65535.
    auto* vertices = new NiPoint3[kMorphBenchVertices];
    NiPointer<MorphBenchShape> shape = new MorphBenchShape(new NiGeometryData(
        static_cast<std::uint16_t>(kMorphBenchVertices), vertices, nullptr, nullptr, nullptr, 0, 0));
    NiGeomMorpherControllerPtr morpher = new NiGeomMorpherController(morph);
    morpher->SetTarget(shape);
    // Starts at 1, so targets 1 to 3 receive keyed weights and target 0 is given no interpolator.
    for (unsigned short t = 1; t < kMorphBenchTargets; ++t) {
        morpher->SetInterpolator(MorphBenchWeights(t), t);
    }
    morpher->SetCycleType(NiTimeController::LOOP);
    // Comes after the interpolators are attached, because their keys, from 0 to 3.75 seconds,
    // determine the range that the loop repeats.
    morpher->ResetTimeExtrema();
    float time = 0.0f;
    for (auto _ : state) {
        time += kMorphBenchFrame;
        morpher->Update(time);
        morpher->DeferredUpdate();
        benchmark::DoNotOptimize(vertices[kMorphBenchVertices / 2]);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kMorphBenchVertices);
}
BENCHMARK(BM_MorphVertices)->Unit(benchmark::kMicrosecond);

} // namespace
