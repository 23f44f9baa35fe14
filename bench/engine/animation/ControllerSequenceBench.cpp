// A 60-bone model whose controller manager cross-fades between two sequences, as an
// actor walking and running does: every frame the manager updates both sequences (time
// mapping and blend entries) and the multi-target controller writes every bone's blended
// transform. A new half-second cross-fade starts each second, so weights change on most
// frames. Time per frame; bone updates per second are reported as items.

#include "engine/animation/NiControllerManager.h"
#include "engine/animation/NiMultiTargetTransformController.h"
#include "engine/animation/NiPosKey.h"
#include "engine/animation/NiRotKey.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/core/NiNode.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

constexpr unsigned int kSequenceBenchBones = 60;
constexpr unsigned int kSequenceBenchKeys = 32;
constexpr float kSequenceBenchSpacing = 1.0f / 30.0f;
constexpr float kSequenceBenchFrame = 1.0f / 60.0f;

std::string SequenceBenchBoneName(unsigned int bone) { return "Bone" + std::to_string(bone); }

// A looping clip that moves and turns every bone, shifted by `phase`.
NiControllerSequencePtr SequenceBenchClip(const char* name, float phase) {
    NiControllerSequencePtr sequence = new NiControllerSequence(name, kSequenceBenchBones);
    for (unsigned int bone = 0; bone < kSequenceBenchBones; ++bone) {
        auto* positions = new NiPosKeyLin[kSequenceBenchKeys];
        auto* rotations = new NiRotKeyLin[kSequenceBenchKeys];
        for (unsigned int i = 0; i < kSequenceBenchKeys; ++i) {
            const float v = std::sin(0.4f * i + 0.1f * bone + phase);
            positions[i].m_fTime = rotations[i].m_fTime = i * kSequenceBenchSpacing;
            positions[i].m_kPos = NiPoint3(v, 0.5f * v, 1);
            rotations[i].m_kQuat.FromAngleAxis(v, NiPoint3::UNIT_Z);
        }
        NiTransformDataPtr data = new NiTransformData;
        data->ReplacePosKeys(positions, kSequenceBenchKeys, LINKEY);
        data->ReplaceRotKeys(rotations, kSequenceBenchKeys, LINKEY);
        NiControllerSequence::IDTag tag(sequence->GetStringPalette());
        tag.SetNames(SequenceBenchBoneName(bone).c_str(), nullptr, "NiTransformController",
                     nullptr, nullptr);
        sequence->AddInterpolator(new NiTransformInterpolator(data), tag);
    }
    sequence->SetBeginKeyTime(0.0f);
    sequence->SetEndKeyTime((kSequenceBenchKeys - 1) * kSequenceBenchSpacing);
    return sequence;
}

void SequencePairCrossFade(benchmark::State& state) {
    NiNodePtr root = new NiNode;
    root->SetName("Scene Root");
    NiNode* parent = root;
    for (unsigned int bone = 0; bone < kSequenceBenchBones; ++bone) {
        NiNode* node = new NiNode;
        node->SetName(SequenceBenchBoneName(bone).c_str());
        // A few chains, as limbs are.
        (bone % 12 == 0 ? static_cast<NiNode*>(root) : parent)->AttachChild(node);
        parent = node;
    }
    NiControllerManagerPtr manager = new NiControllerManager(root, false);
    NiControllerSequencePtr walk = SequenceBenchClip("walk", 0.0f);
    NiControllerSequencePtr run = SequenceBenchClip("run", 1.3f);
    manager->AddSequence(walk);
    manager->AddSequence(run);
    NiTimeController* writer = manager->GetNext(); // the multi-target controller
    walk->Activate(0, true, 1.0f, 0.0f, nullptr, false);

    float time = 0.0f;
    unsigned int frame = 0;
    NiControllerSequence* from = walk;
    NiControllerSequence* to = run;
    for (auto _ : state) {
        if (++frame % 60 == 0) {
            manager->CrossFade(from, to, 0.5f);
            std::swap(from, to);
        }
        time += kSequenceBenchFrame;
        manager->Update(time);
        writer->Update(time);
    }
    benchmark::DoNotOptimize(root->GetAt(0)->GetTranslate());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kSequenceBenchBones);
}

BENCHMARK(SequencePairCrossFade)->Unit(benchmark::kMicrosecond);

} // namespace
