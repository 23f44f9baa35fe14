// The game screen's input and movement steps of one frame (ProcessGameInput, then
// UpdateInteraction) in their worst common case: the movement keys change every frame, so
// every frame issues a new keyboard walk whose point 100 units ahead is blocked (the ray
// is walked unit by unit up to the wall), the main character plans its way there and the
// walk order goes out. The mouse ray is cast through the camera and the scene is picked
// under the cursor every frame. The goal is 50 us a frame; the counter "goal_ratio" is the
// measured time over the goal (below 1 meets it).

#include "bench/engine/renderer_dx9/NullRendererBench.h"

#include "actors/MainChar.h"
#include "app/NetMgr.h"
#include "game/GameFrameWork.h"
#include "tests/world/FieldMarkerFiles.h"
#include "tools/mapfiles/BlockMapWriter.h"
#include "tools/mapgen/TerrainWriter.h"
#include "ui/RkWin.h"
#include "world/FieldScene.h"
#include "world/WdFadeNode.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

constexpr double kGameInputGoalUs = 50.0;

class GameInputBenchWorld {
public:
    GameInputBenchWorld() {
        NetMgr::Instance().Initialize();
        g_pkMainChar = &m_kMain;
        m_kMain.GetRootNode()->AttachChild(bench_renderer::MakeQuad(0.0f));
        WriteFieldMarkers(m_kData);
        for (const mapgen::MapFile& file :
             mapgen::DemoTerrainFiles("ResMap/field/Bench/Bench.ini")) {
            m_kData.WriteBytes(mapgen::ToFolderPath(file.m_kPath), file.m_kBytes);
        }
        FieldScene& scene = FieldScene::Instance();
        scene.Init(1024.0f, 768.0f);
        scene.SetMapName("Bench");
        scene.LoadTerrain();
        // A wall across the whole map from 62.5 to 106.25 units east of the character:
        // the point 100 ahead lies inside it. (Were it past the wall, every frame would
        // plan a way round a wall as long as the map, the path search's worst case.)
        BlockMapWriter blocks(64);
        blocks.SetRect(170, 0, 176, 511);
        const std::vector<std::uint8_t> bytes = blocks.Build();
        scene.GetPathFinder().LoadBlockBytes(bytes.data(), bytes.size());
        m_kMain.SetPositionAndHeading(NiPoint3(1000.0f, 1000.0f, 0.0f), NiPoint3::UNIT_X);
        m_kMain.SetMoveMode(0);
        m_kFrame.GetAutoMode().SetViewDirection(NiPoint3::UNIT_X);
        RkWin::ms_iMouseX = 512;
        RkWin::ms_iMouseY = 400;
    }
    ~GameInputBenchWorld() {
        FieldScene::Instance().GetPathFinder().Release();
        FieldScene::Instance().ClearMap();
        FieldScene::Instance().Release();
        g_pkMainChar = nullptr;
        NetMgr::Instance().Release();
    }
    void Frame(float time, bool side) {
        m_kFrame.PressMoveKey(AutoMode::FORWARD);
        if (side) {
            m_kFrame.PressMoveKey(AutoMode::SIDE_B);
        }
        m_kFrame.ProcessGameInput();
        m_kFrame.UpdateInteraction(time);
        // The character stays where it is: each frame walks from the same place.
        m_kMain.StopMoving(0);
    }

    TestDataRoot m_kData{"game_input_bench"};
    GameFrameWork m_kFrame;
    MainChar m_kMain;
};

void BM_InputAndMovementFrame(benchmark::State& state) {
    bench_renderer::NullRenderer renderer(false);
    GameInputBenchWorld world;
    if (!world.m_kFrame.AttachConnections()) {
        state.SkipWithError("no connections");
        return;
    }
    float time = 1.0f;
    bool side = false;
    double totalUs = 0.0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        world.Frame(time, side);
        totalUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                       .count();
        ++frames;
        time += 1.0f / 60.0f;
        side = !side;
    }
    if (frames > 0) {
        state.counters["goal_ratio"] = totalUs / static_cast<double>(frames) / kGameInputGoalUs;
    }
}
BENCHMARK(BM_InputAndMovementFrame)->Unit(benchmark::kMicrosecond);

} // namespace
