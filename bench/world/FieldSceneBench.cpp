// The field scene's per-frame camera and its ground height: the camera update with its
// pull-in ray and the fading of objects between camera and character over a map of 3,000
// placed objects (goal: below 0.2 ms a frame), and the ground height from terrain and the
// "#CD" collision parts (goal: below 5 microseconds a call); the camera's obstacle ray
// past 50 camera-blocking monsters (goal: below 0.2 ms).

#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "tests/engine/collision/CollisionMeshes.h"
#include "tests/support/TestDataRoot.h"
#include "tests/world/FieldMarkerFiles.h"
#include "tools/mapgen/TerrainWriter.h"
#include "world/FieldScene.h"
#include "world/WdFadeNode.h"
#include "world/WorldServices.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A placed object: a fading "Scene Root" over a ball of collision.
WdFadeNode* FieldBenchObject(const NiPoint3& at) {
    auto* placed = new WdFadeNode(false);
    placed->SetName("Scene Root");
    auto* ball = new NiNode;
    ball->SetTranslate(at);
    ball->AttachChild(MakeCollisionTriangle(NiPoint3(-20, -20, -20), NiPoint3(20, 20, 20),
                                            NiPoint3(20, -20, 20)));
    auto* data = new NiCollisionData(ball);
    data->SetCollisionMode(NiCollisionData::USE_ABV);
    data->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
    data->SetLocalBoundingVolume(std::make_unique<NiSphereBV>(NiPoint3(0, 0, 0), 20.0f));
    placed->AttachChild(ball);
    return placed;
}

// A field scene on the demo hill (1,600 x 1,600) with its markers, in a private folder.
class FieldBenchWorld {
public:
    FieldBenchWorld() {
        NiMainInit();
        NiGeometryInit();
        NiCollisionInit();
        WriteFieldMarkers(m_kData);
        for (const mapgen::MapFile& file : mapgen::DemoTerrainFiles("ResMap/field/Rou/Rou.ini")) {
            m_kData.WriteBytes(mapgen::ToFolderPath(file.m_kPath), file.m_kBytes);
        }
        m_bReady = m_kScene.Init(1024.0f, 768.0f);
        m_kScene.SetMapName("Rou");
        m_bReady = m_bReady && m_kScene.LoadTerrain();
    }
    ~FieldBenchWorld() {
        GetWorldServices() = WorldServices();
        m_kScene.Release();
    }
    TestDataRoot m_kData{"field_bench"};
    FieldScene m_kScene;
    bool m_bReady = false;
};

void BM_FieldCameraOver3000Objects(benchmark::State& state) {
    FieldBenchWorld world;
    if (!world.m_bReady) {
        state.SkipWithError("the field scene did not set up");
        return;
    }
    FieldScene& scene = world.m_kScene;
    // 60 x 50 objects 30 apart around the character; a wall right behind it.
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 60; ++x) {
            scene.GetStaticObjectRoot()->AttachChild(
                FieldBenchObject(NiPoint3(-900.0f + 30.0f * x, -750.0f + 30.0f * y, 100.0f)));
        }
    }
    auto* wall = new NiNode;
    wall->SetTranslate(NiPoint3(0.0f, -120.0f, 160.0f));
    wall->AttachChild(MakeCollisionTriangle(NiPoint3(-40, -40, -40), NiPoint3(40, 40, 40), NiPoint3(40, -40, 40)));
    auto* data = new NiCollisionData(wall);
    data->SetCollisionMode(NiCollisionData::USE_ABV);
    data->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
    data->SetLocalBoundingVolume(std::make_unique<NiSphereBV>(NiPoint3(0, 0, 0), 40.0f));
    scene.GetGroundObjectRoot()->AttachChild(wall);
    scene.GetSceneRoot()->Update(0.0f);
    NiPoint3 focus(0.0f, 0.0f, 100.0f);
    GetWorldServices().m_kMainCharLookAt = [&focus](NiPoint3& point) {
        point = focus;
        return true;
    };
    float time = 0.0f;
    for (auto _ : state) {
        // The character walks to and fro, so objects start and end their fades.
        focus.x = static_cast<float>(static_cast<int>(time * 10.0f) % 200) - 100.0f;
        scene.GetCameraCtrl().RotateByMouse(3, 0);
        scene.UpdateCamera(time);
        time += 1.0f / 60.0f;
    }
    state.counters["occluders"] = static_cast<double>(scene.GetOccluderCount());
}
BENCHMARK(BM_FieldCameraOver3000Objects)->Unit(benchmark::kMicrosecond);

void BM_FieldGroundHeight(benchmark::State& state) {
    FieldBenchWorld world;
    if (!world.m_bReady) {
        state.SkipWithError("the field scene did not set up");
        return;
    }
    FieldScene& scene = world.m_kScene;
    // Bridges and roofs of collision parts over a quarter of the hill.
    for (int i = 0; i < 16; ++i) {
        NiTriShape* part = MakeCollisionGrid(8, 8, 12.5f, true);
        auto* collision = new NiCollisionData(part);
        collision->SetCollisionMode(NiCollisionData::USE_OBB);
        part->SetTranslate(NiPoint3(100.0f * (i % 4), 100.0f * (i / 4), 150.0f));
        scene.GetCollisionRoot()->AttachChild(part);
    }
    scene.GetCollisionRoot()->Update(0.0f);
    float x = 0.0f;
    float z = 0.0f;
    for (auto _ : state) {
        x = x > 1500.0f ? 1.0f : x + 7.3f;
        benchmark::DoNotOptimize(scene.GetGroundHeight(x, 0.37f * x, z));
        benchmark::DoNotOptimize(z);
    }
}
BENCHMARK(BM_FieldGroundHeight)->Unit(benchmark::kMicrosecond);

// The camera's obstacle ray past 50 monsters that block the camera (their nodes come from
// the character manager's camera-block hook), over the hill's height grid (goal: below
// 0.2 ms a ray).
void BM_FieldCameraRayPast50Blockers(benchmark::State& state) {
    FieldBenchWorld world;
    if (!world.m_bReady) {
        state.SkipWithError("the field scene did not set up");
        return;
    }
    FieldScene& scene = world.m_kScene;
    std::vector<NiNodePtr> blockers;
    for (int i = 0; i < 50; ++i) {
        auto* root = new NiNode;
        root->SetName("_CharZarun_");
        root->AttachChild(FieldBenchObject(NiPoint3(-400.0f + 16.0f * i, 60.0f * (i % 5), 120.0f)));
        root->Update(0.0f);
        blockers.emplace_back(root);
    }
    GetWorldServices().m_kCameraBlockNodes = [&blockers](std::vector<NiAVObject*>& nodes) {
        for (const NiNodePtr& node : blockers) {
            nodes.push_back(node);
        }
    };
    NiPoint3 point;
    NiPoint3 normal;
    float distance = 0.0f;
    float x = -400.0f;
    for (auto _ : state) {
        x = x > 400.0f ? -400.0f : x + 3.1f;
        benchmark::DoNotOptimize(
            scene.PickCameraRay(NiPoint3(x, -300.0f, 200.0f), NiPoint3(x, 300.0f, 100.0f), point, normal, &distance));
    }
}
BENCHMARK(BM_FieldCameraRayPast50Blockers)->Unit(benchmark::kMicrosecond);

} // namespace
