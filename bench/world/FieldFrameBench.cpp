// A whole field-scene frame on the null device: 3,000 placed objects sorted into the quad
// scene, 200 characters (some in colour light groups, some hostile in front of the
// camera) with the blob-shadow pool under the nearest, the update and the render of the
// scene. Goal: below 4 ms of CPU a frame.

#include "bench/BenchBrief.h"
#include "bench/engine/renderer_dx9/NullRendererBench.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "tests/support/TestDataRoot.h"
#include "tests/world/FieldMarkerFiles.h"
#include "tools/decalmodel/DecalModelWriter.h"
#include "tools/mapgen/TerrainWriter.h"
#include "world/FieldScene.h"
#include "world/WorldServices.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Builds a populated field scene over generated files in a private data folder, then times its
// update and render as one frame. Placed objects go into the quad scene, while characters are
// added to the scene and also described in local tables. The scene reaches those tables through
// callbacks in the shared WorldServices object, which supply the player, the character details and
// the shadow casters. The callbacks hold references to locals, so they must be cleared before
// those locals go out of scope.
constexpr double kFieldFrameGoalMs = 4.0;
constexpr int kFieldFrameObjects = 3000;
constexpr int kFieldFrameChars = 200;

void BM_FieldFrame3000ObjectsAnd200Chars(benchmark::State& state) {
    // Declared before the scene, so it is destroyed after it; the inner block below also ends the
    // scene's life before the data folder's.
    bench_renderer::NullRenderer renderer(false);
    NiGeometryInit();
    NiCollisionInit();
    TestDataRoot data("field_frame_bench");
    WriteFieldMarkers(data);
    DecalModelSpec shadowModel;
    shadowModel.m_kObjectName = "Editable Mesh";
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!WriteDecalModelNif(shadowModel, bytes, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    data.WriteBytes("Misc/DecalPlane_Shadow.nif", bytes);
    for (const mapgen::MapFile& file : mapgen::DemoTerrainFiles("ResMap/field/Rou/Rou.ini")) {
        data.WriteBytes(mapgen::ToFolderPath(file.m_kPath), file.m_kBytes);
    }
    {
        FieldScene scene;
        if (!scene.Init(1024.0f, 768.0f)) {
            state.SkipWithError("the field scene did not set up");
            return;
        }
        scene.SetMapName("Rou");
        scene.LoadTerrain();
        scene.SetShadowPoolSize(8);

        // 60 x 50 placed objects 40 apart over the hill, in the map's quad tree.
        WdMakeQuadScene& quads = scene.GetStaticQuadScene();
        quads.Init(5, 512, 50.0f, scene.GetStaticObjectRoot());
        for (int i = 0; i < kFieldFrameObjects; ++i) {
            NiNodePtr object = new NiNode;
            // The index splits into column and row: object 125 is in column 5 of row 2 and lands
            // at (200, 80, 50).
            object->SetTranslate(NiPoint3(40.0f * static_cast<float>(i % 60),
                                          40.0f * static_cast<float>(i / 60), 50.0f));
            object->AttachChild(bench_renderer::MakeQuad(0.0f));
            // Carries the translation into the world transform and bound, so the object goes into
            // the tree at its placed position.
            object->Update(0.0f);
            quads.Insert(object);
        }
        quads.Optimize();
        scene.GetObjectRoot()->UpdateProperties();
        scene.GetObjectRoot()->UpdateEffects();
        scene.GetObjectRoot()->Update(0.0f);

        // 200 characters around the player; every tenth in a colour, every third hostile.
        std::vector<NiNodePtr> nodes;
        // The keys are raw pointers; the smart pointers in nodes keep the characters alive while
        // the map is in use.
        std::map<NiAVObject*, FieldPassChar> chars;
        std::vector<FieldShadowCaster> casters;
        std::vector<char> handles(kFieldFrameChars);
        const NiPoint3 player(1200.0f, 1000.0f, 50.0f);
        for (int i = 0; i < kFieldFrameChars; ++i) {
            // Twenty columns by ten rows, 25 apart: character 0 starts at (950, 900) and character
            // 199 at (1425, 1125), with the player's point inside the grid.
            const NiPoint3 at =
                player + NiPoint3(25.0f * static_cast<float>(i % 20) - 250.0f,
                                  25.0f * static_cast<float>(i / 20) - 100.0f, 0.0f);
            NiNodePtr node = new NiNode;
            node->SetTranslate(at);
            node->AttachChild(bench_renderer::MakeQuad(0.0f));
            node->UpdateProperties();
            node->Update(0.0f);
            nodes.push_back(node);
            scene.AddChar(node);
            FieldPassChar& pass = chars[node];
            pass.m_pkChar = reinterpret_cast<Char*>(&handles[static_cast<std::size_t>(i)]);
            pass.m_bVisible = true;
            pass.m_kPosition = at;
            pass.m_kHeadPoint = at + NiPoint3(0.0f, 0.0f, 10.0f);
            // Characters 0, 10 and 20 get 0xFF, 0x100 and 0x101, and the pattern repeats, so the
            // tinted characters fall into three groups. Zero marks the untinted ones.
            pass.m_uiTint = i % 10 == 0 ? 0x000000FFu + static_cast<std::uint32_t>(i % 3) : 0u;
            pass.m_bHostile = i % 3 == 0;
            FieldShadowCaster caster;
            caster.m_pkOwner = node;
            caster.m_kPosition = at;
            casters.push_back(caster);
        }
        // A reference to the shared object, so the callbacks set here outlast this scope unless
        // they are reset.
        WorldServices& services = GetWorldServices();
        services.m_kMainCharNode = [&nodes] { return static_cast<NiAVObject*>(nodes[0]); };
        nodes[0]->SetTranslate(player);
        services.m_kMainCharLookAt = [&player](NiPoint3& point) {
            point = player;
            return true;
        };
        // A node outside the table gives false and leaves pass untouched.
        services.m_kPassCharOfNode = [&chars](NiAVObject* node, FieldPassChar& pass) {
            const auto it = chars.find(node);
            if (it == chars.end()) {
                return false;
            }
            pass = it->second;
            return true;
        };
        // Does nothing, because the Char pointers here are only addresses without an object behind
        // them.
        services.m_kSetCharEffectRoot = [](Char*, NiNode*, bool) {};
        services.m_kShadowCasters = [&casters](std::vector<FieldShadowCaster>& out) {
            // Appends to the list, so entries already in out are kept.
            out.insert(out.end(), casters.begin(), casters.end());
        };

        float time = 1.0f;
        const int warmUp = BenchAmount(10, 1);
        // Runs updates alone, a sixtieth of a second apart, so that first-time work in them stays
        // out of the measurement.
        for (int i = 0; i < warmUp; ++i) {
            scene.Update(time);
            time += 1.0f / 60.0f;
        }
        // Starts from the time the warm-up reached, so the scene's clock does not jump back.
        bench_renderer::TimeFrames(
            state, renderer, time, kFieldFrameGoalMs, [&scene](float now) { scene.Update(now); },
            [&scene] { scene.Render(); });
        // Read before Release, while the scene still holds the result of its last frame.
        state.counters["front_enemies"] = static_cast<double>(scene.GetFrontEnemies().size());
        // Drops the callbacks while the locals they refer to still exist.
        services = WorldServices();
        scene.Release();
    }
}
BENCHMARK(BM_FieldFrame3000ObjectsAnd200Chars)->Unit(benchmark::kMicrosecond);

} // namespace
