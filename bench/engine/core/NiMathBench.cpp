/*
 * Times math done in bulk on points and rotations: transforming arrays, normalizing vectors and
 * interpolating quaternions. Inputs come from fixed formulas and are built before each timing
 * loop. The two transform functions share one template and the two normalizing benchmarks share
 * the same source points, so each pair of results can be compared directly.
 */
#include "engine/core/NiMath.h"
#include "engine/core/NiPoint3.h"
#include "engine/core/NiQuaternion.h"
#include "engine/core/NiTransform.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

std::vector<NiPoint3> SamplePoints(std::size_t count) {
    std::vector<NiPoint3> points;
    points.reserve(count);
    // No point has zero length: i = 0 gives (0, 5, 0), and from there on z is above 0.
    for (std::size_t i = 0; i < count; ++i) {
        const float f = static_cast<float>(i);
        points.emplace_back(std::sin(f) * 10.0f, std::cos(f * 0.3f) * 5.0f, f * 0.01f);
    }
    return points;
}

// The rotation axis has unit length (0.36 + 0.64 = 1), and the scale differs from 1, so scaling
// changes the result.
NiTransform SampleTransform() {
    NiTransform t;
    t.m_kRotate.MakeRotation(0.7f, NiPoint3(0.6f, 0.0f, 0.8f));
    t.m_kTranslate = NiPoint3(3.0f, -1.0f, 0.5f);
    t.m_fScale = 1.75f;
    return t;
}

// Skinning and collision transform whole vertex arrays: plain against scale-folded.
template <NiTransformFunction Function> void BM_TransformPoints(benchmark::State& state) {
    const auto count = static_cast<std::uint16_t>(state.range(0));
    const std::vector<NiPoint3> source = SamplePoints(count);
    std::vector<NiPoint3> destination(count);
    const NiTransform transform = SampleTransform();
    for (auto _ : state) {
        Function(count, source.data(), destination.data(), transform);
        benchmark::DoNotOptimize(destination.data());
        // Makes the compiler treat the written points as read, so the stores stay.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TransformPoints<NiTransformPointsPlain>)->Arg(1024);
BENCHMARK(BM_TransformPoints<NiTransformPointsScaled>)->Arg(1024);

// Vertex normals after summing face normals: table square root against the exact one.
void BM_NormalizeVectorsTable(benchmark::State& state) {
    const std::vector<NiPoint3> source = SamplePoints(1024);
    std::vector<NiPoint3> vectors = source;
    for (auto _ : state) {
        // Normalizing works in place, so the source is copied back each time; otherwise later
        // passes would get vectors already normalized. The exact version pays for the same copy.
        vectors = source;
        NiPoint3::NormalizeVectors(vectors.data(), 1024, sizeof(NiPoint3));
        benchmark::DoNotOptimize(vectors.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_NormalizeVectorsTable);

void BM_NormalizeVectorsExact(benchmark::State& state) {
    const std::vector<NiPoint3> source = SamplePoints(1024);
    std::vector<NiPoint3> vectors = source;
    for (auto _ : state) {
        vectors = source;
        for (NiPoint3& v : vectors) {
            v.Normalize();
        }
        benchmark::DoNotOptimize(vectors.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_NormalizeVectorsExact);

// Rotation keys are interpolated every frame for every animated bone.
void BM_FastSlerp(benchmark::State& state) {
    NiQuaternion p, q;
    p.FromAngleAxis(0.3f, NiPoint3(0.0f, 0.0f, 1.0f));
    q.FromAngleAxis(1.1f, NiPoint3(0.0f, 0.6f, 0.8f));
    float t = 0.0f;
    for (auto _ : state) {
        // Steps t by 0.01 and starts again at 0 once it reaches 1, so the calls cover the whole
        // range.
        t = t >= 1.0f ? 0.0f : t + 0.01f;
        benchmark::DoNotOptimize(NiQuaternion::FastSlerp(t, p, q));
    }
}
BENCHMARK(BM_FastSlerp);

} // namespace
