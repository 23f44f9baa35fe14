// Pair tests per second through the dispatch, for sphere, capsule and box pairs: the
// test-only and the find forms over 256 moving pairs drawn from a fixed seed, hits and
// misses mixed as they come.

#include "engine/collision/NiBoundingVolume.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/core/NiMatrix3.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kPairBenchCount = 256;

// One test case: two volumes held through the base class, so any mix of shapes fits, and a
// velocity for each. The unique_ptr members make a pair movable but not copyable.
struct BenchPair {
    std::unique_ptr<NiBoundingVolume> m_kA;
    std::unique_ptr<NiBoundingVolume> m_kB;
    NiPoint3 m_kVelocityA;
    NiPoint3 m_kVelocityB;
};

// Source of the random shapes. The engine starts from the same seed in each object, so the same
// draws in the same order give the same values; adding or reordering a draw in a maker changes the
// shapes that follow it.
class PairBenchRandom {
public:
    float Uniform(float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(m_kEngine);
    }
    // Each coordinate is drawn on its own, so points fill a cube: a scale of 3 gives x, y and z
    // from -3 to 3.
    NiPoint3 Point(float scale) {
        return NiPoint3(Uniform(-scale, scale), Uniform(-scale, scale), Uniform(-scale, scale));
    }
    // Normalizes a point drawn from the cube. A zero result has no direction, so UNIT_X stands in
    // for it.
    NiPoint3 Unit() {
        NiPoint3 p = Point(1.0f);
        p.Normalize();
        return p == NiPoint3::ZERO ? NiPoint3::UNIT_X : p;
    }

private:
    std::mt19937 m_kEngine{7};
};

using PairBenchMaker = std::function<std::unique_ptr<NiBoundingVolume>(PairBenchRandom&)>;

std::unique_ptr<NiBoundingVolume> PairBenchSphere(PairBenchRandom& r) {
    return std::make_unique<NiSphereBV>(r.Point(3), r.Uniform(0.3f, 1.0f));
}

std::unique_ptr<NiBoundingVolume> PairBenchCapsule(PairBenchRandom& r) {
    // Drawn first because it is used twice: the third argument adds 0.2 to 1.0 to it. A radius of
    // 0.5 and a draw of 0.7 pass 1.2, so that argument stays above the radius.
    const float radius = r.Uniform(0.2f, 0.6f);
    return std::make_unique<NiCapsuleBV>(r.Point(3), r.Unit(), radius + r.Uniform(0.2f, 1.0f),
                                         radius);
}

std::unique_ptr<NiBoundingVolume> PairBenchBox(PairBenchRandom& r) {
    NiMatrix3 rotation;
    // The columns of one rotation serve as the box axes, which keeps them perpendicular; three
    // separate Unit() draws would not be. 6.28 is just under a full turn.
    rotation.MakeRotation(r.Uniform(0.0f, 6.28f), r.Unit());
    return std::make_unique<NiBoxBV>(
        r.Point(3), rotation.GetCol(0), rotation.GetCol(1), rotation.GetCol(2),
        NiPoint3(r.Uniform(0.3f, 1.0f), r.Uniform(0.3f, 1.0f), r.Uniform(0.3f, 1.0f)));
}

std::vector<BenchPair> MakeBenchPairs(const PairBenchMaker& makeA, const PairBenchMaker& makeB) {
    // A fresh generator on each call, so the test and find benchmarks of one shape mix run over
    // identical pairs and their times can be compared.
    PairBenchRandom random;
    std::vector<BenchPair> pairs;
    for (int i = 0; i < kPairBenchCount; ++i) {
        // Braces evaluate their items left to right, which fixes the order of the draws: A, B,
        // then the two velocities.
        BenchPair pair{makeA(random), makeB(random), random.Point(2), random.Point(2)};
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

void RunTests(benchmark::State& state, const std::vector<BenchPair>& pairs) {
    int hits = 0;
    for (auto _ : state) {
        for (const BenchPair& pair : pairs) {
            hits += NiBoundingVolume::TestIntersect(1.0f, *pair.m_kA, pair.m_kVelocityA, *pair.m_kB,
                                                    pair.m_kVelocityB);
        }
    }
    // Using the sum after the loop keeps the compiler from dropping the tests.
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pairs.size()));
}

void RunFinds(benchmark::State& state, const std::vector<BenchPair>& pairs) {
    int hits = 0;
    float time = 0.0f;
    NiPoint3 point;
    NiPoint3 normal0;
    NiPoint3 normal1;
    for (auto _ : state) {
        for (const BenchPair& pair : pairs) {
            hits += NiBoundingVolume::FindIntersect(1.0f, *pair.m_kA, pair.m_kVelocityA, *pair.m_kB,
                                                    pair.m_kVelocityB, time, point, true, normal0,
                                                    normal1);
        }
    }
    benchmark::DoNotOptimize(hits);
    benchmark::DoNotOptimize(point);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pairs.size()));
}

void BM_SphereSphereTest(benchmark::State& state) {
    // The pairs are built as an argument, before the timing loop starts, and the temporary vector
    // lives until RunTests returns.
    RunTests(state, MakeBenchPairs(PairBenchSphere, PairBenchSphere));
}
void BM_SphereSphereFind(benchmark::State& state) {
    RunFinds(state, MakeBenchPairs(PairBenchSphere, PairBenchSphere));
}
// The capsule is volume A and the sphere volume B; the swapped order is not measured here.
void BM_CapsuleSphereTest(benchmark::State& state) {
    RunTests(state, MakeBenchPairs(PairBenchCapsule, PairBenchSphere));
}
void BM_CapsuleSphereFind(benchmark::State& state) {
    RunFinds(state, MakeBenchPairs(PairBenchCapsule, PairBenchSphere));
}
void BM_CapsuleCapsuleTest(benchmark::State& state) {
    RunTests(state, MakeBenchPairs(PairBenchCapsule, PairBenchCapsule));
}
void BM_CapsuleCapsuleFind(benchmark::State& state) {
    RunFinds(state, MakeBenchPairs(PairBenchCapsule, PairBenchCapsule));
}
void BM_BoxSphereTest(benchmark::State& state) {
    RunTests(state, MakeBenchPairs(PairBenchBox, PairBenchSphere));
}
void BM_BoxSphereFind(benchmark::State& state) {
    RunFinds(state, MakeBenchPairs(PairBenchBox, PairBenchSphere));
}
void BM_BoxCapsuleTest(benchmark::State& state) {
    RunTests(state, MakeBenchPairs(PairBenchBox, PairBenchCapsule));
}
void BM_BoxCapsuleFind(benchmark::State& state) {
    RunFinds(state, MakeBenchPairs(PairBenchBox, PairBenchCapsule));
}
void BM_BoxBoxTest(benchmark::State& state) {
    RunTests(state, MakeBenchPairs(PairBenchBox, PairBenchBox));
}
void BM_BoxBoxFind(benchmark::State& state) {
    RunFinds(state, MakeBenchPairs(PairBenchBox, PairBenchBox));
}

BENCHMARK(BM_SphereSphereTest);
BENCHMARK(BM_SphereSphereFind);
BENCHMARK(BM_CapsuleSphereTest);
BENCHMARK(BM_CapsuleSphereFind);
BENCHMARK(BM_CapsuleCapsuleTest);
BENCHMARK(BM_CapsuleCapsuleFind);
BENCHMARK(BM_BoxSphereTest);
BENCHMARK(BM_BoxSphereFind);
BENCHMARK(BM_BoxCapsuleTest);
BENCHMARK(BM_BoxCapsuleFind);
BENCHMARK(BM_BoxBoxTest);
BENCHMARK(BM_BoxBoxFind);

} // namespace
