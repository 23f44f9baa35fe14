// The actor manager as the game drives it each frame: its own update (targets,
// transitions, due callbacks) followed by the model's controllers, for 1 and 100
// actors of 60 bones with two sequences that change every second (blend one way,
// cross-fade the other); and the timeline rebuild of an actor with 50 sequences while a
// chain runs, with registrations for every kind of event on every sequence.

#include "engine/animation/NiActorManager.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiTimeController.h"
#include "tools/kf/KfWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Builds synthetic clips and bone hierarchies in memory, gives them to actor managers that share
// one KFM tool, and times two paths through them. Clips stay as writers until each actor builds
// its sequences from them, so the tool, the callback counter and the text key match are shared
// while each actor has its own model. One benchmark steps a crowd through time; the other brings a
// single actor into a chain before timing starts and then rebuilds its timeline repeatedly. Clip
// channels and model nodes take their names from the same helper, which is how a channel finds its
// bone.
constexpr unsigned int kActorBenchBones = 60;
constexpr unsigned int kActorBenchKeys = 32;
constexpr float kActorBenchSpacing = 1.0f / 30.0f;
constexpr float kActorBenchFrame = 1.0f / 60.0f;

std::string ActorBenchBoneName(unsigned int bone) { return "Bone" + std::to_string(bone); }

KfWriter ActorBenchClip(const std::string& name, float phase, unsigned int bones) {
    KfWriter writer(name);
    for (unsigned int bone = 0; bone < bones; ++bone) {
        KfWriter::TransformChannel channel;
        channel.m_kObjectName = ActorBenchBoneName(bone);
        for (unsigned int i = 0; i < kActorBenchKeys; ++i) {
            // The bone index shifts the wave, so neighbouring bones hold different values at the
            // same key. With phase 0, bone 0 and key 1 this is sin(0.4), about 0.389, which gives
            // the translation (0.389, 0.195, 1). The value also serves as the turn angle.
            const float v = std::sin(0.4f * i + 0.1f * bone + phase);
            NiQuaternion turn;
            turn.FromAngleAxis(v, NiPoint3::UNIT_Z);
            channel.m_kTranslations.push_back({i * kActorBenchSpacing, NiPoint3(v, 0.5f * v, 1)});
            channel.m_kRotations.push_back({i * kActorBenchSpacing, turn});
        }
        writer.AddChannel(channel);
    }
    // The last of the 32 keys has index 31, so the clip lasts 31/30, about 1.033 seconds, and
    // "hit" falls near 0.517. Multiplying by the full key count would put the end one spacing past
    // the last key.
    const float end = (kActorBenchKeys - 1) * kActorBenchSpacing;
    writer.AddTextKey(0.0f, "start");
    writer.AddTextKey(0.5f * end, "hit");
    writer.AddTextKey(end, "end");
    writer.SetKeyRange(0.0f, end);
    return writer;
}

// Links the bones into one line, each the child of the one before, so 60 bones reach 60 levels
// below the root. The root's name is the same string that both benchmarks give to SetModelRoot.
NiNodePtr ActorBenchModel(unsigned int bones) {
    NiNodePtr root = new NiNode;
    root->SetName("Scene Root");
    NiNode* parent = root;
    for (unsigned int bone = 0; bone < bones; ++bone) {
        auto* node = new NiNode;
        node->SetName(ActorBenchBoneName(bone).c_str());
        parent->AttachChild(node);
        parent = node;
    }
    return root;
}

// Adds callbacks of every kind into one total. Actors are given its address, so it has to outlive
// them; both benchmarks declare it before their actors, which are therefore released first.
class ActorBenchCounter : public NiActorManager::CallbackObject {
public:
    void OnSequenceActivated(NiActorManager*, std::uint32_t, float, float) override { ++m_uiCalls; }
    void OnSequenceDeactivated(NiActorManager*, std::uint32_t, float, float) override { ++m_uiCalls; }
    void OnTextKey(NiActorManager*, std::uint32_t, const char*, const NiTextKeyMatch*, float,
                   float) override {
        ++m_uiCalls;
    }
    void OnSequenceEnd(NiActorManager*, std::uint32_t, float, float) override { ++m_uiCalls; }
    unsigned int m_uiCalls = 0;
};

// An actor over its own model with `count` sequences (ids 1..count) made from `clips`.
NiActorManagerPtr ActorBenchActor(NiKFMTool* tool, const std::vector<KfWriter>& clips,
                                  unsigned int bones, ActorBenchCounter& counter,
                                  NiTextKeyMatch* hit) {
    NiActorManagerPtr actor = new NiActorManager(tool, false);
    actor->ReplaceModelRoot(ActorBenchModel(bones));
    for (unsigned int i = 0; i < clips.size(); ++i) {
        NiControllerSequencePtr sequence = clips[i].Build();
        // Ids start at 1 while the vector starts at 0: clips[0] becomes sequence 1. This has to
        // agree with the ids passed to AddSequence on the tool.
        actor->SetSequence(i + 1, sequence);
    }
    actor->SetCallbackObject(&counter);
    actor->RegisterCallback(NiActorManager::EVENT_ACTIVATED, NiActorManager::SEQUENCE_ANY);
    actor->RegisterCallback(NiActorManager::EVENT_DEACTIVATED, NiActorManager::SEQUENCE_ANY);
    actor->RegisterCallback(NiActorManager::EVENT_END_OF_SEQUENCE, NiActorManager::SEQUENCE_ANY);
    // Unlike the other three registrations, this one also carries a text key match, which the
    // caller built for "hit".
    actor->RegisterCallback(NiActorManager::EVENT_TEXT_KEY, NiActorManager::SEQUENCE_ANY, hit);
    return actor;
}

void ActorManagerUpdate(benchmark::State& state) {
    const auto actors = static_cast<unsigned int>(state.range(0));
    NiKFMToolPtr tool = new NiKFMTool;
    tool->SetModelRoot("Scene Root");
    tool->AddSequence(1, "walk.kf", 0);
    tool->AddSequence(2, "run.kf", 0);
    // Each direction has its own entry, so switching back and forth runs both kinds in turn. A
    // quarter of a second leaves each transition time to finish before the next switch.
    tool->SetTransition(1, 2, NiKFMTool::TRANS_BLEND, 0.25f);
    tool->SetTransition(2, 1, NiKFMTool::TRANS_CROSSFADE, 0.25f);
    const std::vector<KfWriter> clips = {ActorBenchClip("walk", 0.0f, kActorBenchBones),
                                         ActorBenchClip("run", 1.0f, kActorBenchBones)};
    ActorBenchCounter counter;
    NiTextKeyMatchPtr hit = new NiTextKeyMatch("hit");
    std::vector<NiActorManagerPtr> crowd;
    for (unsigned int i = 0; i < actors; ++i) {
        crowd.push_back(ActorBenchActor(tool, clips, kActorBenchBones, counter, hit));
        // All actors start towards sequence 1, so the whole crowd switches on the same frames and
        // the transition cost lands together.
        crowd.back()->SetTargetSequence(1);
    }
    float time = 0.0f;
    unsigned int frame = 0;
    for (auto _ : state) {
        time += kActorBenchFrame;
        // The counter is raised before the test, so the first switch comes on frame 60, about one
        // second in, and not on the first frame.
        if (++frame % 60 == 0) {
            for (NiActorManager* actor : crowd) {
                actor->SetTargetSequence(actor->GetCurrentSequenceID() == 1 ? 2 : 1);
            }
        }
        for (NiActorManager* actor : crowd) {
            // The actor goes first so that a sequence change made in this update already shows in
            // the pose its controllers write for the same time.
            actor->Update(time);
            // The model's controllers: the manager, then the multi-target controller that
            // writes every bone.
            for (NiTimeController* controller = actor->GetNIFRoot()->GetControllers(); controller;
                 controller = controller->GetNext()) {
                controller->Update(time);
            }
        }
        benchmark::DoNotOptimize(counter.m_uiCalls);
    }
    // One item is one actor's frame, which makes the rates for 1 and 100 actors directly
    // comparable.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * actors);
    // This is a running total for the whole run, not a figure per frame, so it grows with the
    // number of iterations.
    state.counters["callbacks"] = counter.m_uiCalls;
}
BENCHMARK(ActorManagerUpdate)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

void ActorManagerTimelineRebuild(benchmark::State& state) {
    constexpr unsigned int kCount = 50;
    NiKFMToolPtr tool = new NiKFMTool;
    tool->SetModelRoot("Scene Root");
    std::vector<KfWriter> clips;
    for (unsigned int i = 1; i <= kCount; ++i) {
        // The id counts from 1 and the last argument from 0, so id 1 goes with 0 and id 50 with
        // 49.
        tool->AddSequence(i, "all.kf", static_cast<int>(i - 1));
        // One bone per clip keeps set-up small, since the timed loop rebuilds the timeline and
        // never updates the model.
        clips.push_back(ActorBenchClip("clip" + std::to_string(i), 0.1f * i, 1));
    }
    // A chain from 1 to 50 through ten sequences, each step a blend.
    tool->SetTransition(1, kCount, NiKFMTool::TRANS_CHAIN, 0.0f);
    std::uint32_t previous = 1;
    // Adds elements 2 to 11 and, in the same pass, the blend leading into each one: 1 to 2, 2 to
    // 3, up to 10 to 11. Even elements are given -1 and odd ones 0.5.
    for (std::uint32_t element = 2; element <= 11; ++element) {
        tool->AddChainElement(1, kCount, element, element % 2 ? 0.5f : -1.0f);
        tool->SetTransition(previous, element, NiKFMTool::TRANS_BLEND, 0.2f);
        previous = element;
    }
    // The loop leaves previous at 11, so this supplies the last link, from 11 to 50.
    tool->SetTransition(previous, kCount, NiKFMTool::TRANS_CROSSFADE, 0.2f);
    ActorBenchCounter counter;
    NiTextKeyMatchPtr hit = new NiTextKeyMatch("hit");
    NiActorManagerPtr actor = ActorBenchActor(tool, clips, 1, counter, hit);
    // The chain is defined for the pair 1 to 50, so the actor is first updated with 1 as its
    // target. Only then is 50 requested, and the second update starts the chain before timing
    // begins.
    actor->SetTargetSequence(1);
    actor->Update(0.0f);
    actor->SetTargetSequence(kCount);
    actor->Update(0.1f);
    for (auto _ : state) {
        // Time stands still here, so every iteration rebuilds from the same point in the chain.
        actor->RebuildTimeline();
        benchmark::DoNotOptimize(actor->GetTimeline().GetSize());
    }
    state.counters["events"] = actor->GetTimeline().GetSize();
}
BENCHMARK(ActorManagerTimelineRebuild)->Unit(benchmark::kMicrosecond);

} // namespace
