// The world's per-frame helpers at scale: a culling pass with distance fades over 5,000
// fade nodes while the camera sweeps back and forth across their fade distance, and one
// bounding-volume pick per ray through a cluttered scene.

#include "world/WdABVPicking.h"
#include "world/WdFadeNode.h"

#include "engine/core/NiCamera.h"
#include "engine/core/NiCullingProcess.h"
#include "engine/core/NiVisibleArray.h"
#include "engine/geometry/NiTriBasedGeom.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// The triangle stands in the plane x = kCenter.x, spanning fSize to each side in y and z, so it
// lies square across a view or ray along x. Both arrays come from new[] and pass to the shape, so
// nothing here frees them.
NiTriShape* MakeWorldBenchTriangle(const NiPoint3& kCenter, float fSize) {
    auto* pkPositions = new NiPoint3[3]{kCenter + NiPoint3(0, -fSize, -fSize),
                                        kCenter + NiPoint3(0, fSize, -fSize),
                                        kCenter + NiPoint3(0, 0, fSize)};
    auto* pusList = new std::uint16_t[3]{0, 1, 2};
    return new NiTriShape(3, pkPositions, nullptr, nullptr, nullptr, 0, 0, 1, pusList);
}

void BM_FadeNodeCullWalk(benchmark::State& kState) {
    constexpr int kNodes = 5000;
    // The fixed seed gives the same layout on each run, which keeps timings comparable.
    std::mt19937 kRandom(31);
    std::uniform_real_distribution<float> kAhead(500.0f, 6000.0f);
    std::uniform_real_distribution<float> kAcross(-300.0f, 300.0f);
    NiNodePtr spRoot = new NiNode;
    for (int i = 0; i < kNodes; ++i) {
        auto* pkFade = new WdFadeNode(true);
        pkFade->SetTranslate(NiPoint3(kAhead(kRandom), kAcross(kRandom), kAcross(kRandom)));
        pkFade->AttachChild(MakeWorldBenchTriangle(NiPoint3(0, 0, 0), 20.0f));
        spRoot->AttachChild(pkFade);
    }
    // World transforms and bounds must exist before the first cull, which tests against them.
    spRoot->Update(0.0f);
    // The camera looks along +x (its first column), 90 degrees wide.
    NiPointer<NiCamera> spCamera = new NiCamera;
    // The far plane of 20000 clears the farthest node: 6000 ahead plus 3000 of camera retreat
    // makes 9000 along x.
    spCamera->SetViewFrustum(NiFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 20000.0f));
    // Room for one shape per fade node up front, so the array need not grow while frames are
    // timed.
    NiVisibleArray kVisible(kNodes, kNodes);
    NiCullingProcess kCuller(&kVisible);
    float fTime = 1.0f;
    int iFrame = 0;
    for (auto _ : kState) {
        // Sweeps 3000 units back and forth: every node crosses its fade distance.
        const float fX = static_cast<float>((iFrame / 60) % 2 == 0 ? iFrame % 60 : 60 - iFrame % 60) * 50.0f;
        // A triangle wave: frame 59 gives 2950, frame 60 the peak of 3000, frame 119 gives 50 and
        // frame 120 is back at 0. The camera backs away along -x, so the nodes stay ahead of it.
        spCamera->SetTranslate(NiPoint3(-fX, 0.0f, 0.0f));
        spCamera->Update(fTime);
        // Without this, shapes from earlier frames would stay in the list and the count would keep
        // growing.
        kVisible.RemoveAll();
        kCuller.Process(spCamera, spRoot, nullptr);
        spRoot->Update(fTime);
        benchmark::DoNotOptimize(kVisible.GetCount());
        fTime += 1.0f / 60.0f;
        ++iFrame;
    }
    kState.counters["nodes"] = kNodes;
    // Each iteration handles all the nodes, so the reported rate is nodes per second, not frames.
    kState.SetItemsProcessed(kState.iterations() * kNodes);
}
BENCHMARK(BM_FadeNodeCullWalk)->Unit(benchmark::kMillisecond);

void BM_PickClutteredRay(benchmark::State& kState) {
    std::mt19937 kRandom(17);
    std::uniform_real_distribution<float> kSpread(-50.0f, 50.0f);
    std::uniform_real_distribution<float> kDepth(10.0f, 500.0f);
    // 64 groups of 32 triangles, all standing across the rays' way.
    NiNodePtr spRoot = new NiNode;
    for (int iGroup = 0; iGroup < 64; ++iGroup) {
        auto* pkGroup = new NiNode;
        const NiPoint3 kGroupCenter(kDepth(kRandom), kSpread(kRandom), kSpread(kRandom));
        for (int i = 0; i < 32; ++i) {
            pkGroup->AttachChild(MakeWorldBenchTriangle(
                kGroupCenter + NiPoint3(kSpread(kRandom) * 0.1f, kSpread(kRandom) * 0.2f,
                                        kSpread(kRandom) * 0.2f),
                6.0f));
        }
        spRoot->AttachChild(pkGroup);
    }
    spRoot->Update(0.0f);
    std::vector<NiPoint3> kOrigins;
    for (int i = 0; i < 256; ++i) {
        // Rays start at x = -10, while the nearest triangle can stand at 10 - 5 = 5, so the whole
        // scene lies ahead of them.
        kOrigins.emplace_back(-10.0f, kSpread(kRandom), kSpread(kRandom));
    }
    WdABVPicking kPicker;
    kPicker.SetTarget(spRoot);
    // The 0, 1, 2 winding gives a right-handed normal along +x, the way the rays travel, so they
    // meet the triangles from behind.
    kPicker.m_bFrontFacesOnly = false;
    std::size_t uiRay = 0;
    std::size_t uiHits = 0;
    for (auto _ : kState) {
        kPicker.PickByBound(kOrigins[uiRay], NiPoint3(1.0f, 0.0f, 0.0f));
        uiHits += kPicker.GetResultCount();
        // Cycles through the 256 prepared origins, so no random numbers are drawn inside the timed
        // loop.
        uiRay = (uiRay + 1) % kOrigins.size();
    }
    kState.counters["hits_per_ray"] =
        static_cast<double>(uiHits) / static_cast<double>(kState.iterations());
    kState.SetItemsProcessed(kState.iterations());
}
BENCHMARK(BM_PickClutteredRay)->Unit(benchmark::kMicrosecond);

} // namespace
