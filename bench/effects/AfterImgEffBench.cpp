// A weapon trail's update as a swinging weapon drives it: a two-dummy trail whose dummies
// move 10 units a frame (four sub-steps), ageing its samples and rebuilding its ribbon
// over a full ring (goal under 20 us); and twenty of them a frame.

#include "bench/BenchAllocations.h"
#include "effects/AfterImgEff.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/geometry/NiGeometryLibrary.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

NiNodePtr BenchTrailNode(const char* key = "Type 0 Width 12") {
    NiNodePtr node = new NiNode;
    auto* vertices = new NiPoint3[3]{NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(0, 1, 0)};
    auto* triangles = new std::uint16_t[3]{0, 1, 2};
    node->AttachChild(new NiTriShape(3, vertices, nullptr, nullptr, nullptr, 0, 0, 1, triangles));
    for (const char* name : {"AftImgDummy0", "AftImgDummy1"}) {
        NiNodePtr dummy = new NiNode;
        dummy->SetName(name);
        node->AttachChild(dummy);
    }
    NiPointer<NiTextKeyExtraData> keys = new NiTextKeyExtraData;
    keys->SetKeys({NiTextKey(0.0f, key)});
    node->AddExtraDataAutoName(keys);
    return node;
}

void BM_TrailUpdateOfASwingingWeapon(benchmark::State& state) {
    NiMainInit();
    NiGeometryInit();
    {
        NiNodePtr node = BenchTrailNode();
        NiAVObject* a = node->GetObjectByName("AftImgDummy0");
        NiAVObject* b = node->GetObjectByName("AftImgDummy1");
        AfterImgEffPtr trail = AfterImgEff::CreateTrailFromNode(node);
        trail->Start(0.0f);
        float time = 0.0f;
        float angle = 0.0f;
        // Fill the ring first: the update then works on 300 samples.
        for (int i = 0; i < 400; ++i) {
            trail->GetShape()->AddSample(NiPoint3(float(i), 0, 0), NiPoint3(float(i), 0, 40));
        }
        for (auto _ : state) {
            angle += 0.25f;
            time += 0.0001f; // below one sample age: the ring stays full
            a->SetTranslate(NiPoint3(40.0f * std::cos(angle), 40.0f * std::sin(angle), 0));
            b->SetTranslate(NiPoint3(80.0f * std::cos(angle), 80.0f * std::sin(angle), 0));
            node->Update(0.0f);
            trail->Update(time);
            benchmark::DoNotOptimize(trail->GetShape()->GetCount());
        }
    }
    NiGeometryShutdown();
    NiMainShutdown();
}
BENCHMARK(BM_TrailUpdateOfASwingingWeapon)->Unit(benchmark::kMicrosecond);

// A crowd's frame: 20 swinging weapons' trails, half of them one-dummy ribbons widened
// across the view, each sampled and rebuilt (goal: under 50 us a frame, no allocation).
void BM_TwentyTrailsAFrame(benchmark::State& state) {
    NiMainInit();
    NiGeometryInit();
    {
        struct Swing {
            NiNodePtr m_spNode;
            NiAVObject* m_pkA;
            NiAVObject* m_pkB;
            AfterImgEffPtr m_spTrail;
        };
        std::vector<Swing> swings;
        for (int i = 0; i < 20; ++i) {
            NiNodePtr node = BenchTrailNode(i % 2 == 0 ? "Type 0 Width 12" : "Type 1 Width 6");
            Swing swing{node, node->GetObjectByName("AftImgDummy0"), node->GetObjectByName("AftImgDummy1"),
                        AfterImgEff::CreateTrailFromNode(node)};
            swing.m_spTrail->Start(0.0f);
            swings.push_back(swing);
        }
        float time = 0.0f;
        float angle = 0.0f;
        std::size_t allocations = 0;
        for (auto _ : state) {
            angle += 0.25f;
            time += 1.0f / 60.0f;
            bench::StartCountingAllocations();
            for (Swing& swing : swings) {
                swing.m_pkA->SetTranslate(NiPoint3(40.0f * std::cos(angle), 40.0f * std::sin(angle), 0));
                swing.m_pkB->SetTranslate(NiPoint3(80.0f * std::cos(angle), 80.0f * std::sin(angle), 0));
                swing.m_spNode->Update(0.0f);
                swing.m_spTrail->Update(time);
            }
            allocations += bench::StopCountingAllocations();
        }
        state.counters["allocations"] = static_cast<double>(allocations);
    }
    NiGeometryShutdown();
    NiMainShutdown();
}
BENCHMARK(BM_TwentyTrailsAFrame)->Unit(benchmark::kMicrosecond);

} // namespace
