// One update of a particle system holding about 10,000 live particles: a steady emitter
// (10,000 particles a second, each living one second) and a modifier that ages, kills and
// moves particles, at 60 updates a second. The goal is under 0.25 ms an update, with no
// allocation once the population is steady (counted, and reported as "allocations").
//
// One frame of 100 fountains of about 200 live particles each, with the modifiers of the
// library: ageing, gravity, colour keys, grow-and-fade, motion and a bound update. The
// goal is under 3 ms a frame, again without allocation once the fountains are full.

#include "bench/BenchAllocations.h"
#include "engine/particles/NiPSysEmitter.h"
#include "engine/particles/NiParticleLibrary.h"
#include "engine/particles/NiParticleSystem.h"
#include "tools/particlescene/ParticleSceneWriter.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Ages every live particle to the update time, removes those past their life span and
// moves the rest by their velocity.
class AgeAndMove : public NiPSysModifier {
public:
    AgeAndMove() { SetName("AgeAndMove"); }
    void Update(float time, NiPSysData* data) override {
        ParticleRecord* records = data->GetParticleInfo();
        NiPoint3* positions = data->GetVertices();
        for (std::uint16_t i = 0; i < data->GetActiveVertexCount();) {
            ParticleRecord& record = records[i];
            const float step = time - record.m_fLastUpdate;
            record.m_fAge += step;
            if (record.m_fAge > record.m_fLifeSpan) {
                data->RemoveParticle(i);
                continue;
            }
            positions[i] += record.m_kVelocity * step;
            record.m_fLastUpdate = time;
            ++i;
        }
    }
    NiObject* MakeClone(NiCloneContext& context) override {
        auto* clone = new AgeAndMove;
        CopyFieldsInto(clone, context);
        return clone;
    }
};

void BM_UpdateSystem10k(benchmark::State& state) {
    NiParticleInit();
    ParticleSceneDesc desc;
    desc.m_usMaxParticles = 12000;
    desc.m_fBirthRate = 10000.0f;
    desc.m_fLifeSpan = 1.0f;
    desc.m_fSpeed = 1.0f;
    desc.m_fEndKeyTime = 1.0e7f;
    NiNodePtr root = BuildParticleScene(desc);
    NiParticleSystem* system = FindParticleSystem(root);
    system->AddModifier(new AgeAndMove);
    constexpr float kStep = 1.0f / 60.0f;
    float time = 0.0f;
    // Two seconds bring the population to its steady size.
    for (int i = 0; i < 120; ++i) {
        time += kStep;
        root->Update(time);
    }
    bench::StartCountingAllocations();
    for (auto _ : state) {
        time += kStep;
        system->Update(time);
        benchmark::ClobberMemory();
    }
    const std::size_t allocations = bench::StopCountingAllocations();
    state.counters["live"] = system->GetPSysData()->GetActiveVertexCount();
    state.counters["allocations"] = static_cast<double>(allocations);
    root = nullptr;
    NiParticleShutdown();
}
BENCHMARK(BM_UpdateSystem10k)->Unit(benchmark::kMicrosecond);

void BM_UpdateHundredFountains(benchmark::State& state) {
    NiParticleInit();
    ParticleSceneDesc desc;
    desc.m_usMaxParticles = 240;
    desc.m_fBirthRate = 200.0f;
    desc.m_fLifeSpan = 1.0f;
    desc.m_fSpeed = 2.0f;
    desc.m_fDeclinationVar = 0.4f;
    desc.m_fEndKeyTime = 1.0e7f;
    desc.m_bAgeDeath = true;
    desc.m_fGravity = 3.0f;
    desc.m_kColorKeys = {{0.0f, NiColorA(1, 1, 1, 1)},
                         {0.5f, NiColorA(1, 0.5f, 0, 1)},
                         {1.0f, NiColorA(1, 0, 0, 0)}};
    desc.m_fGrowTime = 0.2f;
    desc.m_fFadeTime = 0.3f;
    desc.m_bMove = true;
    desc.m_bBoundUpdate = true;
    desc.m_sUpdateSkip = -1;
    NiNodePtr world = new NiNode;
    std::vector<NiParticleSystem*> systems;
    for (int i = 0; i < 100; ++i) {
        NiNodePtr fountain = BuildParticleScene(desc);
        fountain->SetTranslate(
            NiPoint3(static_cast<float>(i % 10) * 5.0f, static_cast<float>(i / 10) * 5.0f, 0.0f));
        systems.push_back(FindParticleSystem(fountain));
        world->AttachChild(fountain);
    }
    constexpr float kStep = 1.0f / 60.0f;
    float time = 0.0f;
    // Two seconds fill every fountain.
    for (int i = 0; i < 120; ++i) {
        time += kStep;
        world->Update(time);
    }
    bench::StartCountingAllocations();
    for (auto _ : state) {
        time += kStep;
        world->Update(time);
        benchmark::ClobberMemory();
    }
    const std::size_t allocations = bench::StopCountingAllocations();
    double live = 0.0;
    for (NiParticleSystem* system : systems) {
        live += system->GetPSysData()->GetActiveVertexCount();
    }
    state.counters["live"] = live;
    state.counters["allocations"] = static_cast<double>(allocations);
    world = nullptr;
    NiParticleShutdown();
}
BENCHMARK(BM_UpdateHundredFountains)->Unit(benchmark::kMicrosecond);

} // namespace
