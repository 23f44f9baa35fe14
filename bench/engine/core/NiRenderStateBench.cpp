// Rebuilding the property and effect states of a 10,000-node tree, as the game does after
// it changes the properties or lights of a scene: nodes of eight children, a property on
// every tenth node, lights at the root and on a few inner nodes, one of them kept away
// from a subtree. Leaves keep the states that reach them, as geometry does.

#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiLight.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiPointLight.h"
#include "tests/engine/core/StateLeaf.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr unsigned int kNodes = 10000;

struct Scene {
    NiNodePtr m_spRoot;
    std::vector<NiPointer<NiDynamicEffect>> m_kLights;
};

Scene MakeStateScene() {
    NiMainInit();
    Scene scene;
    scene.m_spRoot = new NiNode;
    std::vector<NiNode*> parents = {scene.m_spRoot};
    unsigned int made = 1;
    for (unsigned int i = 0; made < kNodes; ++i) {
        NiNode* parent = parents[i / 8];
        // Two in three objects are inner nodes until the tree is deep enough; the rest
        // are leaves.
        if (i % 3 != 2) {
            auto* node = new NiNode;
            if (i % 10 == 0) {
                node->AddProperty(i % 20 == 0 ? static_cast<NiProperty*>(new NiMaterialProperty)
                                              : new NiAlphaProperty);
            }
            parent->AttachChild(node);
            parents.push_back(node);
        } else {
            parent->AttachChild(new StateLeaf);
        }
        ++made;
    }
    for (unsigned int i = 0; i < 4; ++i) {
        NiPointer<NiDynamicEffect> light =
            i == 0 ? static_cast<NiDynamicEffect*>(new NiAmbientLight) : new NiPointLight;
        NiNode* carrier = i < 2 ? scene.m_spRoot.Get() : parents[i * 50];
        carrier->AttachEffect(light);
        scene.m_kLights.push_back(light);
    }
    scene.m_kLights[1]->AttachUnaffectedNode(parents[3]);
    return scene;
}

Scene& TheScene() {
    static Scene scene = MakeStateScene();
    return scene;
}

void BM_UpdateProperties(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        scene.m_spRoot->UpdateProperties();
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_UpdateProperties);

void BM_UpdateEffects(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        scene.m_spRoot->UpdateEffects();
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_UpdateEffects);

} // namespace
