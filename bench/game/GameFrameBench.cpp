// One frame of the game framework in an empty world: the main character (a single quad)
// standing in the scene, both connections held but idle, the update and the render on
// the recording null device; and one frame with the whole window set made (every class
// as a plain window, so the set is fuller than today's) and no map. The goal is 0.5 ms a
// frame; the counter "goal_ratio" is the measured frame over the goal (below 1 meets it).

#include "bench/engine/renderer_dx9/NullRendererBench.h"

#include "actors/MainChar.h"
#include "app/NetMgr.h"
#include "app/WindowPositions.h"
#include "engine/core/NiRenderer.h"
#include "game/GameFrameWork.h"
#include "game/GameServices.h"
#include "tests/world/FieldMarkerFiles.h"
#include "tools/mapgen/TerrainWriter.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"
#include "world/FieldScene.h"
#include "world/WdFadeNode.h"

#include <benchmark/benchmark.h>


namespace {

constexpr double kGameFrameGoalMs = 0.5;

// The framework with the network manager's idle connections and a main character.
class GameFrameBenchWorld {
public:
    GameFrameBenchWorld() {
        NetMgr::Instance().Initialize();
        g_pkMainChar = &m_kMain;
        m_kMain.GetRootNode()->AttachChild(bench_renderer::MakeQuad(0.0f));
        m_kMain.GetRootNode()->UpdateProperties();
        WriteFieldMarkers(m_kData);
        // The player stands on the generator's hill.
        for (const mapgen::MapFile& file :
             mapgen::DemoTerrainFiles("ResMap/field/Bench/Bench.ini")) {
            m_kData.WriteBytes(mapgen::ToFolderPath(file.m_kPath), file.m_kBytes);
        }
        FieldScene::Instance().Init(1024.0f, 768.0f);
        FieldScene::Instance().SetMapName("Bench");
        FieldScene::Instance().LoadTerrain();
    }
    ~GameFrameBenchWorld() {
        if (m_kFrame.IsRunning()) {
            m_kFrame.Stop();
        }
        FieldScene::Instance().ClearMap();
        FieldScene::Instance().Release();
        g_pkMainChar = nullptr;
        NetMgr::Instance().Release();
    }
    // Entering without map tables: the connections and the character, as Start would.
    bool Enter() {
        if (!m_kFrame.AttachConnections() || !m_kFrame.ApplyDefaultKeyMap() ||
            !m_kFrame.PlaceMainChar()) {
            return false;
        }
        m_kFrame.RkFrameWork::Start(nullptr);
        return m_kFrame.GetCamera() != nullptr;
    }
    TestDataRoot m_kData{"game_frame_bench"};
    GameFrameWork m_kFrame;
    MainChar m_kMain;
};

void BM_EmptyWorldFrame(benchmark::State& state) {
    bench_renderer::NullRenderer renderer(false);
    {
        GameFrameBenchWorld world;
        if (!world.Enter()) {
            state.SkipWithError("the framework did not enter");
            return;
        }
        bench_renderer::TimeFrames(
            state, renderer, 1.0f, kGameFrameGoalMs,
            [&world](float time) { world.m_kFrame.Update(time); },
            [&world] { world.m_kFrame.Render(); });
    }
}
BENCHMARK(BM_EmptyWorldFrame)->Unit(benchmark::kMicrosecond);

// The framework with its window set: every class made as a plain 100 x 40 window.
void BM_WindowSetFrame(benchmark::State& state) {
    bench_renderer::NullRenderer renderer(false);
    {
        RkWinMgr windows;
        if (!windows.Init()) {
            state.SkipWithError("the window manager did not start");
            return;
        }
        RkWin::ms_uiScreenWidth = 1024;
        RkWin::ms_uiScreenHeight = 768;
        GetGameServices().m_kMakeWindow = [](const GameWinRequest& request) {
            return RkWin::New(0, 0, 100, 40, nullptr, GameWinClassName(request.m_eClass), 0);
        };
        NetMgr::Instance().Initialize();
        {
            GameFrameWork frame;
            if (!frame.AttachConnections() || !frame.ApplyDefaultKeyMap() ||
                !frame.CreateWindows()) {
                state.SkipWithError("the framework did not enter");
            } else {
                frame.RkFrameWork::Start(nullptr);
                bench_renderer::TimeFrames(
                    state, renderer, 1.0f, kGameFrameGoalMs,
                    [&frame](float time) { frame.Update(time); }, [&frame] { frame.Render(); });
                state.counters["windows"] = static_cast<double>(windows.GetRegisteredCount());
                frame.Stop();
            }
        }
        GetGameServices() = GameServices();
        NetMgr::Instance().Release();
        windows.Shutdown();
        // The places the windows had when the set was destroyed are kept for the run.
        ClearWindowPositions();
    }
}
BENCHMARK(BM_WindowSetFrame)->Unit(benchmark::kMicrosecond);

} // namespace
