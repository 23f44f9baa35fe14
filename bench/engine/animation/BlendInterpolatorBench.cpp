// Transform blends as a skeleton uses them while one sequence cross-fades into another:
// per bone a manager-controlled blend of two slots, each a transform interpolator of 64
// linear position and rotation keys evaluated at its own sequence time, with the weights
// changing every frame. Time per frame of a 64-bone skeleton; bone updates per second are
// reported as items. The accumulating blend of the skeleton's root is measured the same
// way, one per frame.

#include "engine/animation/NiBlendAccumTransformInterpolator.h"
#include "engine/animation/NiBlendTransformInterpolator.h"
#include "engine/animation/NiPosKey.h"
#include "engine/animation/NiRotKey.h"
#include "engine/animation/NiTransformInterpolator.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr unsigned int kBlendBenchKeys = 64;
constexpr unsigned int kBlendBenchBones = 64;
constexpr float kBlendBenchSpacing = 0.1f;
constexpr float kBlendBenchStep = 0.0137f;
constexpr float kBlendBenchEnd = (kBlendBenchKeys - 1) * kBlendBenchSpacing;

// A bone's curve: `phase` shifts it so that bones and sequences differ.
NiTransformInterpolatorPtr BlendBenchCurve(float phase) {
    auto* positions = new NiPosKeyLin[kBlendBenchKeys];
    auto* rotations = new NiRotKeyLin[kBlendBenchKeys];
    for (unsigned int i = 0; i < kBlendBenchKeys; ++i) {
        const float v = std::sin(0.3f * i + phase);
        positions[i].m_fTime = rotations[i].m_fTime = i * kBlendBenchSpacing;
        positions[i].m_kPos = NiPoint3(v, 2 * v, 1);
        rotations[i].m_kQuat.FromAngleAxis(v, NiPoint3::UNIT_Z);
    }
    NiTransformDataPtr data = new NiTransformData;
    data->ReplacePosKeys(positions, kBlendBenchKeys, LINKEY);
    data->ReplaceRotKeys(rotations, kBlendBenchKeys, LINKEY);
    NiQuatTransform pose;
    pose.SetScale(1);
    NiTransformInterpolatorPtr interp = new NiTransformInterpolator(pose);
    interp->SetTransformData(data);
    return interp;
}

// Two sequences in every blend, driven as a sequence drives them: slot times and weights
// set each frame, then the blend updated.
template <class Blend> void BlendBenchPlay(benchmark::State& state, unsigned int blends) {
    std::vector<NiPointer<Blend>> skeleton;
    for (unsigned int bone = 0; bone < blends; ++bone) {
        NiPointer<Blend> blend = new Blend(true, 0.0f, 2);
        blend->AddInterpItem(BlendBenchCurve(0.1f * bone), 1, 0, 1);
        blend->AddInterpItem(BlendBenchCurve(1.7f + 0.1f * bone), 0, 0, 1);
        skeleton.push_back(blend);
    }
    float time = 0.0f;
    float fade = 0.0f;
    NiQuatTransform value;
    for (auto _ : state) {
        for (const NiPointer<Blend>& blend : skeleton) {
            blend->SetTime(0, time);
            blend->SetTime(1, std::fmod(time + 2.5f, kBlendBenchEnd));
            blend->SetWeight(0, 1.0f - fade);
            blend->SetWeight(1, fade);
            benchmark::DoNotOptimize(blend->UpdateTransform(time, nullptr, value));
        }
        time += kBlendBenchStep;
        if (time > kBlendBenchEnd) {
            time = 0.0f;
        }
        fade = fade >= 1.0f ? 0.0f : fade + 0.01f;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * blends);
}

void BlendTransformPerBone(benchmark::State& state) {
    BlendBenchPlay<NiBlendTransformInterpolator>(state, kBlendBenchBones);
}

void BlendAccumTransformRoot(benchmark::State& state) {
    BlendBenchPlay<NiBlendAccumTransformInterpolator>(state, 1);
}

} // namespace

BENCHMARK(BlendTransformPerBone);
BENCHMARK(BlendAccumTransformRoot);
