// Path interpolator updates as a transform controller makes them, one per frame, in
// nanoseconds per update: an object travels a 64-key TCB path (a wavy loop) over 10 s,
// by the key times, at constant velocity (arc-length lookup with Newton refinement), and
// at constant velocity while following the curve frame with smoothing and banking (the
// full orientation work). Also the one-off measuring of the path's arc-length table.

#include "engine/animation/NiFloatKey.h"
#include "engine/animation/NiPathInterpolator.h"
#include "engine/animation/NiPosKey.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr unsigned int kPathBenchKeys = 64;
constexpr float kPathBenchDuration = 10.0f;
constexpr float kPathBenchStep = 0.0137f; // a frame step, not a multiple of the key spacing

NiPosDataPtr PathBenchPath() {
    auto* keys = new NiPosKeyTCB[kPathBenchKeys];
    for (unsigned int i = 0; i < kPathBenchKeys; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kPathBenchKeys;
        keys[i].m_fTime = static_cast<float>(i) / (kPathBenchKeys - 1);
        keys[i].m_kPos = NiPoint3(20.0f * std::cos(a), 20.0f * std::sin(a), 2.0f * std::sin(5.0f * a));
    }
    NiPosKeyTCB::FillDerivedValues(keys, kPathBenchKeys);
    NiPosDataPtr data = new NiPosData;
    data->ReplaceKeys(keys, kPathBenchKeys, TCBKEY);
    return data;
}

NiPathInterpolatorPtr PathBenchInterpolator(std::uint16_t flags) {
    auto* percent = new NiFloatKeyLin[2];
    percent[0].m_fTime = 0.0f;
    percent[0].m_fValue = 0.0f;
    percent[1].m_fTime = kPathBenchDuration;
    percent[1].m_fValue = 1.0f;
    NiFloatDataPtr percentData = new NiFloatData;
    percentData->ReplaceKeys(percent, 2, LINKEY);
    NiPathInterpolatorPtr interp = new NiPathInterpolator(PathBenchPath(), percentData);
    NiPathCurve& curve = interp->GetPath();
    curve.SetFlags(flags);
    curve.SetSmoothing(0.1f);
    curve.SetMaxBankAngle(0.5f);
    curve.Prepare();
    return interp;
}

void PathBenchRun(benchmark::State& state, std::uint16_t flags) {
    NiPathInterpolatorPtr interp = PathBenchInterpolator(flags);
    NiQuatTransform value;
    float time = 0.0f;
    for (auto _ : state) {
        time += kPathBenchStep;
        if (time > kPathBenchDuration) {
            time -= kPathBenchDuration;
        }
        benchmark::DoNotOptimize(interp->UpdateTransform(time, nullptr, value));
    }
}

void BM_PathByKeyTimes(benchmark::State& state) {
    PathBenchRun(state, NiPathCurve::OPEN_CURVE);
}
BENCHMARK(BM_PathByKeyTimes);

void BM_PathConstantVelocity(benchmark::State& state) {
    PathBenchRun(state, NiPathCurve::OPEN_CURVE | NiPathCurve::CONSTANT_VELOCITY);
}
BENCHMARK(BM_PathConstantVelocity);

void BM_PathFollowBankSmooth(benchmark::State& state) {
    PathBenchRun(state, NiPathCurve::CONSTANT_VELOCITY | NiPathCurve::FOLLOW |
                            NiPathCurve::CURVE_FRAME | NiPathCurve::BANK);
}
BENCHMARK(BM_PathFollowBankSmooth);

void BM_PathMeasureLength(benchmark::State& state) {
    NiPathInterpolatorPtr interp = PathBenchInterpolator(NiPathCurve::OPEN_CURVE);
    for (auto _ : state) {
        interp->GetPath().MarkLengthStale();
        benchmark::DoNotOptimize(interp->GetPath().GetTotalLength());
    }
}
BENCHMARK(BM_PathMeasureLength);

} // namespace
