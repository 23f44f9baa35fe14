// Culling a 10,000-object scene through one camera, and culling and sorting it through
// the alpha accumulator: objects per millisecond. Nodes group the leaves by area, so
// whole groups out of view are skipped.

#include "engine/core/NiAccumulator.h"
#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiCullAndRender.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiCullingProcess.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiVisibleArray.h"

#include "tests/engine/core/RecordingRenderer.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr unsigned int kGroups = 100;
constexpr unsigned int kLeavesPerGroup = 100;
constexpr unsigned int kCullObjects = kGroups * kLeavesPerGroup;

// Geometry whose bound is a unit sphere at its position (no vertex data needed).
class BoundedLeaf : public NiGeometry {
public:
    void ComputeWorldBound() override {
        m_kWorldBound.SetCenterAndRadius(m_kWorld.m_kTranslate, 0.5f * m_kWorld.m_fScale);
    }
};

// A 10 x 10 grid of groups, each a 10 x 10 grid of leaves two units apart, on the
// plane y = 0 from x = 0 to 200 and z = -100 to 100.
NiNodePtr MakeCullScene() {
    NiNodePtr root = new NiNode(kGroups);
    for (unsigned int g = 0; g < kGroups; ++g) {
        auto* group = new NiNode(kLeavesPerGroup);
        group->SetTranslate(NiPoint3(20.0f * static_cast<float>(g / 10), 0.0f,
                                     20.0f * static_cast<float>(g % 10) - 100.0f));
        for (unsigned int i = 0; i < kLeavesPerGroup; ++i) {
            auto* leaf = new BoundedLeaf;
            leaf->SetTranslate(NiPoint3(2.0f * static_cast<float>(i / 10), 0.0f,
                                        2.0f * static_cast<float>(i % 10)));
            group->AttachChild(leaf);
        }
        root->AttachChild(group);
    }
    auto* blended = new NiAlphaProperty;
    blended->SetAlphaBlending(true);
    root->AddProperty(blended);
    root->UpdateProperties();
    root->Update(0.0f);
    return root;
}

// From x = -20 along +x: about a third of the field is in view.
NiCameraPtr MakeCamera(float halfWindow) {
    NiCameraPtr camera = new NiCamera;
    camera->SetViewFrustum(
        NiFrustum(-halfWindow, halfWindow, halfWindow, -halfWindow, 1.0f, 1000.0f));
    camera->SetTranslate(NiPoint3(-20.0f, 5.0f, 0.0f));
    camera->Update(0.0f);
    return camera;
}

void Cull(benchmark::State& state, float halfWindow) {
    NiMainInit();
    {
        NiNodePtr scene = MakeCullScene();
        NiCameraPtr camera = MakeCamera(halfWindow);
        NiVisibleArray visible(kCullObjects, 1024);
        NiCullingProcess culler(&visible);
        std::chrono::duration<double, std::milli> spent{0};
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            visible.RemoveAll();
            culler.Process(camera, scene, nullptr);
            benchmark::DoNotOptimize(visible.GetCount());
            spent += std::chrono::steady_clock::now() - start;
        }
        state.counters["visible"] = static_cast<double>(visible.GetCount());
        state.counters["objects_per_ms"] = static_cast<double>(kCullObjects) *
                                           static_cast<double>(state.iterations()) / spent.count();
    }
    NiMainShutdown();
}

void BM_CullPartOfTheScene(benchmark::State& state) {
    Cull(state, 0.5f);
}
void BM_CullTheWholeSceneInView(benchmark::State& state) {
    Cull(state, 20.0f);
}

// Every leaf is blended: the accumulator collects them, sorts them by depth and draws
// them farthest first.
void BM_CullAndSortTheWholeScene(benchmark::State& state) {
    NiMainInit();
    {
        NiPointer<RecordingRenderer> renderer = new RecordingRenderer;
        renderer->SetAccumulator(new NiAlphaAccumulator);
        NiNodePtr scene = MakeCullScene();
        NiCameraPtr camera = MakeCamera(20.0f);
        NiVisibleArray visible(kCullObjects, 1024);
        NiCullingProcess culler(&visible);
        std::chrono::duration<double, std::milli> spent{0};
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(NiCullAndRenderScene(camera, scene, culler, nullptr));
            spent += std::chrono::steady_clock::now() - start;
        }
        state.counters["objects_per_ms"] = static_cast<double>(kCullObjects) *
                                           static_cast<double>(state.iterations()) / spent.count();
        renderer->SetAccumulator(nullptr);
    }
    NiMainShutdown();
}

BENCHMARK(BM_CullPartOfTheScene);
BENCHMARK(BM_CullTheWholeSceneInView);
BENCHMARK(BM_CullAndSortTheWholeScene);

} // namespace
