// Interpolator updates as a controller makes them, one per frame, in nanoseconds per
// update: each interpolator plays a curve of 64 linear (bool: step) keys forward in
// small steps, and once more asked again at the time it answered last (the shared-source
// case of blending, answered from the stored value).

#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiBoolKey.h"
#include "engine/animation/NiColorInterpolator.h"
#include "engine/animation/NiColorKey.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiFloatKey.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/animation/NiPosKey.h"
#include "engine/animation/NiQuaternionInterpolator.h"
#include "engine/animation/NiRotKey.h"
#include "engine/animation/NiTransformInterpolator.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Pairs each kind of interpolator with a generated curve and runs it through one shared timed
// loop. MakeKeys builds the array, a data object takes it over, an interpolator is created on that
// data, and Play calls it through a lambda. All of this set-up happens before the loop, so only
// the update calls and the time stepping are measured. The benchmark argument arrives in Play as
// the flag for the second update.
constexpr unsigned int kUpdateKeys = 64;
constexpr float kUpdateSpacing = 0.1f;
constexpr float kUpdateStep = 0.0137f; // a frame step, not a multiple of the key spacing
// The time of the last key: 63 intervals of 0.1, or 6.3 seconds.
constexpr float kEnd = (kUpdateKeys - 1) * kUpdateSpacing;

// Allocates an array of the concrete key class and returns it as the base type, so the caller must
// pass on the key type that matches K. The array isn't freed here; each caller gives it straight
// to a data object.
template <class K, class SetValue> NiAnimKey* MakeKeys(SetValue setValue) {
    K* keys = new K[kUpdateKeys];
    for (unsigned int i = 0; i < kUpdateKeys; ++i) {
        keys[i].m_fTime = i * kUpdateSpacing;
        setValue(keys[i], std::sin(0.3f * i));
    }
    const NiKeyKind& kind = NiKeyTypeTable::Get(K::CONTENT, K::TYPE);
    // Not every kind has a fill function, hence the test. It receives the whole array, so it runs
    // only after all times and values are set.
    if (kind.m_pfnFill) {
        kind.m_pfnFill(keys, kUpdateKeys, kind.m_ucSize);
    }
    return keys;
}

NiAnimKey* FloatKeys() {
    return MakeKeys<NiFloatKeyLin>([](NiFloatKeyLin& k, float v) { k.m_fValue = v; });
}
NiAnimKey* PosKeys() {
    return MakeKeys<NiPosKeyLin>([](NiPosKeyLin& k, float v) { k.m_kPos = NiPoint3(v, 2 * v, 1); });
}
NiAnimKey* RotKeys() {
    return MakeKeys<NiRotKeyLin>(
        [](NiRotKeyLin& k, float v) { k.m_kQuat.FromAngleAxis(v, NiPoint3::UNIT_Z); });
}

// Plays forward one frame step per iteration; `again` asks a second time at each time.
template <class Update> void Play(benchmark::State& state, Update update, bool again) {
    float time = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(update(time));
        if (again) {
            // Time has not moved since the first call, so this measures a repeated request and an
            // iteration then covers two updates.
            benchmark::DoNotOptimize(update(time));
        }
        time += kUpdateStep;
        // At 0.0137 per step a pass takes about 460 iterations: step 459 is near 6.288, and step
        // 460 would be near 6.302, past the last key. Going back to zero keeps every request
        // inside the curve.
        if (time > kEnd) {
            time = 0.0f;
        }
    }
}

// The lambda's return value is what Play keeps alive, while the sampled number is written to a
// local captured by reference. The argument 0 or 1 converts to the bool that Play expects. The
// benchmarks below follow the same pattern.
void FloatUpdate(benchmark::State& state) {
    NiFloatDataPtr data = new NiFloatData;
    data->ReplaceKeys(FloatKeys(), kUpdateKeys, LINKEY);
    NiFloatInterpolatorPtr interp = new NiFloatInterpolator(data);
    float value = 0;
    Play(
        state, [&](float t) { return interp->UpdateFloat(t, nullptr, value); }, state.range(0));
}

void ColorUpdate(benchmark::State& state) {
    NiColorDataPtr data = new NiColorData;
    data->ReplaceKeys(MakeKeys<NiColorKeyLin>(
                          [](NiColorKeyLin& k, float v) { k.m_kColor = NiColorA(v, v, 1, 1); }),
                      kUpdateKeys, LINKEY);
    NiColorInterpolatorPtr interp = new NiColorInterpolator(data);
    NiColorA value;
    Play(
        state, [&](float t) { return interp->UpdateColor(t, nullptr, value); }, state.range(0));
}

void Point3Update(benchmark::State& state) {
    NiPosDataPtr data = new NiPosData;
    data->ReplaceKeys(PosKeys(), kUpdateKeys, LINKEY);
    NiPoint3InterpolatorPtr interp = new NiPoint3Interpolator(data);
    NiPoint3 value;
    Play(
        state, [&](float t) { return interp->UpdatePoint3(t, nullptr, value); }, state.range(0));
}

void QuaternionUpdate(benchmark::State& state) {
    NiRotDataPtr data = new NiRotData;
    data->ReplaceKeys(RotKeys(), kUpdateKeys, LINKEY);
    NiQuaternionInterpolatorPtr interp = new NiQuaternionInterpolator(data);
    NiQuaternion value;
    Play(
        state, [&](float t) { return interp->UpdateQuaternion(t, nullptr, value); },
        state.range(0));
}

void TransformUpdate(benchmark::State& state) {
    // Position, rotation and scale each get a separately allocated array, because the data object
    // takes over each one. All three share the same key times, so one update samples three
    // channels at the same place in their curves.
    NiTransformDataPtr data = new NiTransformData;
    data->ReplacePosKeys(PosKeys(), kUpdateKeys, LINKEY);
    data->ReplaceRotKeys(RotKeys(), kUpdateKeys, LINKEY);
    data->ReplaceScaleKeys(FloatKeys(), kUpdateKeys, LINKEY);
    NiTransformInterpolatorPtr interp = new NiTransformInterpolator(data);
    NiQuatTransform value;
    Play(
        state, [&](float t) { return interp->UpdateTransform(t, nullptr, value); }, state.range(0));
}

// Runs either bool interpolator class over identical keys, so their timings can be compared
// directly.
template <class Interpolator> void BoolUpdate(benchmark::State& state) {
    NiBoolDataPtr data = new NiBoolData;
    // A key is true where the sine is above zero: key 0 is false, keys 1 to 10 are true and key
    // 11, at sin(3.3), is false again. The value therefore changes only every ten or so keys.
    data->ReplaceKeys(
        MakeKeys<NiBoolKeyStep>([](NiBoolKeyStep& k, float v) { k.m_bValue = v > 0; }), kUpdateKeys,
        STEPKEY);
    NiPointer<Interpolator> interp = new Interpolator(data);
    bool value = false;
    Play(
        state, [&](float t) { return interp->UpdateBool(t, nullptr, value); }, state.range(0));
}

// Argument 0: one update per time; 1: a second update at the same time.
BENCHMARK(FloatUpdate)->Arg(0)->Arg(1);
BENCHMARK(ColorUpdate)->Arg(0)->Arg(1);
BENCHMARK(Point3Update)->Arg(0)->Arg(1);
BENCHMARK(QuaternionUpdate)->Arg(0)->Arg(1);
BENCHMARK(TransformUpdate)->Arg(0)->Arg(1);
BENCHMARK(BoolUpdate<NiBoolInterpolator>)->Arg(0)->Arg(1);
BENCHMARK(BoolUpdate<NiBoolTimelineInterpolator>)->Arg(0)->Arg(1);

} // namespace
