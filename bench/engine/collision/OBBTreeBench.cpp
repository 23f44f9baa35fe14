// Oriented-box trees and the ground-decal query:
// - building a tree over a terrain of 20,000 triangles (goal: at most 20 ms), once with
//   fresh memory for every tree (the allocator hands the node blocks back to the system
//   between builds, so each build pays the page faults of about 7 MB of nodes), once
//   with the allocator keeping that memory (the building alone);
// - one ray down onto that terrain through its tree (goal: at most 20 µs);
// - a box probe collecting the triangles under it from a terrain of 10,000 triangles
//   through a collision group.

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiCollisionGroup.h"
#include "engine/collision/NiOBBRoot.h"
#include "engine/collision/NiPickResultSink.h"
#include "engine/core/NiNode.h"
#include "tests/engine/collision/CollisionMeshes.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <random>
#include <vector>

namespace {

// The terrain's model vertices, triangle list and world copy, as collision data holds them.
struct OBBBenchTerrain {
    std::vector<NiPoint3> m_kModel;
    std::vector<std::uint16_t> m_kTriangles;
    std::vector<NiPoint3> m_kWorld;

    OBBBenchTerrain(unsigned int cols, unsigned int rows) {
        NiTriShapePtr shape = MakeCollisionGrid(cols, rows, 1.0f, false);
        const auto* data = static_cast<NiTriShapeData*>(shape->GetModelData());
        m_kModel.assign(data->GetVertices(), data->GetVertices() + data->GetVertexCount());
        m_kTriangles.assign(data->GetTriList(), data->GetTriList() + data->GetTriListLength());
        m_kWorld = m_kModel;
    }
    std::uint16_t TriangleCount() const {
        return static_cast<std::uint16_t>(m_kTriangles.size() / 3);
    }
    std::unique_ptr<NiOBBRoot> Build() {
        return std::make_unique<NiOBBRoot>(TriangleCount(), m_kTriangles.data(), m_kModel.data(),
                                           m_kWorld.data(), 1);
    }
};

class OBBBenchSink : public NiPickResultSink {
public:
    bool GetCullBackFaces() const override { return true; }
    bool GetWantsNormals() const override { return false; }
    void AddPick(const NiPick& pick) override { m_fLast = pick.m_fDistance; }
    float m_fLast = 0.0f;
};

void BM_OBBTreeBuild20k(benchmark::State& state) {
    OBBBenchTerrain terrain(100, 100);
    for (auto _ : state) {
        std::unique_ptr<NiOBBRoot> root = terrain.Build();
        benchmark::DoNotOptimize(root->GetRootNode());
    }
    state.SetItemsProcessed(state.iterations() * terrain.TriangleCount());
}

// The same, with the allocator told to keep large blocks (set last: it stays for the
// rest of the process).
void BM_OBBTreeBuild20kReusedMemory(benchmark::State& state) {
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    BM_OBBTreeBuild20k(state);
}

void BM_OBBRayQuery20k(benchmark::State& state) {
    OBBBenchTerrain terrain(100, 100);
    std::unique_ptr<NiOBBRoot> root = terrain.Build();
    NiNodePtr object = new NiNode;
    std::mt19937 engine(5);
    std::uniform_real_distribution<float> across(0.0f, 100.0f);
    std::vector<NiPoint3> origins;
    for (int i = 0; i < 256; ++i) {
        origins.emplace_back(across(engine), across(engine), 30.0f);
    }
    const NiPoint3 down(0.05f, 0.02f, -1.0f);
    OBBBenchSink sink;
    bool hit = false;
    std::size_t next = 0;
    for (auto _ : state) {
        root->FindRayIntersections(origins[next], down, sink, &hit, object, 0);
        next = (next + 1) % origins.size();
    }
    benchmark::DoNotOptimize(sink.m_fLast);
    state.SetItemsProcessed(state.iterations());
}

int OBBBenchCollect(NiCollisionGroup::Intersect& intersect) {
    benchmark::DoNotOptimize(intersect.pkTriangle1);
    return NiCollisionGroup::COLLIDE_CONTINUE;
}

void BM_TerrainBoxQuery10k(benchmark::State& state) {
    NiNodePtr terrain = new NiNode;
    NiTriShapePtr ground = MakeCollisionGrid(100, 50, 1.0f, false);
    terrain->AttachChild(ground);
    NiNodePtr probe = new NiNode;
    auto* data = new NiCollisionData(probe);
    data->SetCollisionMode(NiCollisionData::USE_ABV);
    data->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
    data->SetCollideCallback(&OBBBenchCollect);
    data->SetLocalBoundingVolume(std::make_unique<NiBoxBV>(NiPoint3::ZERO, NiPoint3::UNIT_X,
                                                           NiPoint3::UNIT_Y, NiPoint3::UNIT_Z,
                                                           NiPoint3(2.0f, 2.0f, 4.0f)));
    probe->SetTranslate(NiPoint3(40.3f, 20.7f, 0.0f));
    terrain->Update(0.0f);
    probe->Update(0.0f);
    NiCollisionGroup group;
    group.AddCollider(probe, false, -1, 1);
    group.AddCollidee(terrain, true, -1, 1);
    for (auto _ : state) {
        group.FindCollisions(0.0f);
    }
    state.SetItemsProcessed(state.iterations() * ground->GetTriData()->GetTriangleCount());
}

} // namespace

BENCHMARK(BM_OBBTreeBuild20k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OBBRayQuery20k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TerrainBoxQuery10k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OBBTreeBuild20kReusedMemory)->Unit(benchmark::kMillisecond);
