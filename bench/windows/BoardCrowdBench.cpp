// The overhead boards' frame over a crowd of 200 players in front of the camera, every name
// already in the name cache: the manager's Update (staleness checks, placing, fading) and
// its Render on the null device. Goal: under 0.5 ms a frame and no heap allocation (the
// counter "allocations" is what one frame of the settled crowd allocates).

#include "actors/ActionInfoSet.h"
#include "actors/ActorModelCache.h"
#include "actors/ActorRecords.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/OptionFiles.h"
#include "app/OptionRecords.h"
#include "app/ServerOptions.h"
#include "bench/BenchAllocations.h"
#include "bench/engine/renderer_dx9/NullRendererBench.h"
#include "data/DataFileCheckList.h"
#include "data/DataServices.h"
#include "data/DataTableCatalogue.h"
#include "data/TextData.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/devices/NiPNGReader.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "platform/PathResolver.h"
#include "tests/support/TestTempFolder.h"
#include "tests/support/DemoDataCopy.h"
#include "ui/FontSlots.h"
#include "windows/social/boards/ScreenBoardManager.h"
#include "world/FieldScene.h"
#include "world/WdFadeNode.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Columns times rows gives the crowd of 200; the placing loop derives both its count and its
// positions from these two.
constexpr int kCrowdBenchColumns = 20;
constexpr int kCrowdBenchRows = 10;
constexpr double kCrowdBenchGoalMs = 0.5;

// A class-1 player with the handle and the name, no items, standing.
PlayerRecord CrowdBenchPlayer(std::uint16_t handle, const std::string& name) {
    // Bytes not set below stay zero, including the rest of the name field after a short name.
    std::uint8_t bytes[PlayerRecord::kSize] = {};
    // The handle is stored low byte first: 1000 is 0x03E8 and becomes E8, 03.
    bytes[0] = static_cast<std::uint8_t>(handle);
    bytes[1] = static_cast<std::uint8_t>(handle >> 8);
    // At most 20 bytes are copied, so a longer name is cut and can't run into the fields behind
    // it.
    std::memcpy(bytes + 2, name.data(), name.size() < 20 ? name.size() : 20);
    bytes[31] = 1;
    bytes[32] = 1;             // class 1
    // The shift binds tighter than the OR, so the byte is 0x04 | 0x80 = 0x84.
    bytes[33] = 1 << 2 | 0x80; // class 1, male
    std::memset(bytes + 37, 0xFF, 40);
    bytes[82] = bytes[83] = 0xFF; // no metamorphosis
    bytes[84] = 0xFF;             // no emote
    bytes[233] = 2;
    PlayerRecord record;
    record.Decode(bytes, sizeof(bytes));
    return record;
}

// The demo data, the tables, the field scene's camera south of a crowd of 200 players in
// rows of twenty, all within 700 units, each shown with its name.
class BoardCrowdBenchScene {
public:
    BoardCrowdBenchScene() : m_kRenderer(false) {
        NiGeometryInit();
        NiAnimationInit();
        NiCollisionInit();
        // The emblem atlases are PNG files, read as the program reads them.
        auto* converter = new NiDevImageConverter;
        // The reader is added before the converter is installed, so PNG files can be read from the
        // first image on.
        converter->AddReader(new NiPNGReader);
        NiImageConverter::SetImageConverter(converter);
        std::string error;
        WriteDemoDataCopy(m_kFolder.Path().string(), error);
        // The root must point at the copied data before the tables and texts below are loaded by
        // their relative paths.
        platform::PathResolver::Instance().SetDataRoot(m_kFolder.Path().string());
        platform::PathResolver::Instance().ForgetListings();
        // No check list: the demo tables are taken as they are.
        DataFileCheckList::Instance().Reset();
        SetGameFace("verdana");
        // Set before the tables load and the characters are made, and cleared again in the
        // destructor, because the services object outlives this scene.
        GetDataServices().m_kLoadClassActionSets = &ActionInfoSets::LoadClassSets;
        // The chain stops at the first step that fails, and all four steps share one error text.
        // The early return then leaves the characters and boards uncreated.
        m_bReady = LoadDataTables([](int) {}) && TextData::Load("ResSystem\\TextData.zrn") &&
                   FieldScene::Instance().BuildSceneGraph() &&
                   FieldScene::Instance().InitCamera(1024.0f, 768.0f);
        if (!m_bReady) {
            m_pcError = "the demo tables or the field scene";
            return;
        }
        // The model cache is made before the character manager and released after it.
        m_pkCache = std::make_unique<ActorModelCache>();
        m_pkChars = std::make_unique<CharacterManager>();
        // On failure m_pcError keeps its initial text, "the main character", and both the crowd
        // loop and the boards' Init are skipped.
        m_bReady = m_pkChars->CreateMainChar();
        for (std::uint16_t option :
             {ScreenBoardManager::kOptionOwnName, ScreenBoardManager::kOptionOtherNames}) {
            // An option without a flag gives null and is passed over. The flags belong to the
            // global options, so the destructor puts the defaults back.
            if (std::uint8_t* flag = GetGameOptions().FlagAt(GetServerGameOptionOffset(option))) {
                *flag = 1;
            }
        }
        m_pkCamera = FieldScene::Instance().GetCamera();
        m_pkCamera->SetTranslate(NiPoint3(0.0f, -300.0f, 120.0f));
        // Brings the camera's world transform up to date with the new position before it is aimed;
        // the second Update does the same for the rotation.
        m_pkCamera->Update(0.0f);
        m_pkCamera->LookAt(NiPoint3(0.0f, 200.0f, 0.0f), NiPoint3(0.0f, 0.0f, 1.0f));
        m_pkCamera->Update(0.0f);
        for (int i = 0; i < kCrowdBenchColumns * kCrowdBenchRows && m_bReady; ++i) {
            const std::string name = "Passer" + std::to_string(i);
            // Handles run from 1000 to 1199, so no two players share one.
            const auto handle = static_cast<std::uint16_t>(1000 + i);
            Char* player = m_pkChars->CreatePlayerChar(CrowdBenchPlayer(handle, name));
            if (!player) {
                m_pcError = "a player";
                m_bReady = false;
                break;
            }
            // The column is centred as an integer before scaling, giving x from -300 to 270, and
            // the integer division below gives y from 0 to 360. Player 47 is in column 7 of row 2
            // and stands at (-90, 80).
            const float x =
                static_cast<float>(i % kCrowdBenchColumns - kCrowdBenchColumns / 2) * 30.0f;
            const float y = static_cast<float>(i / kCrowdBenchColumns) * 40.0f;
            // The heading points down the y axis, towards the camera at y = -300.
            player->SetPositionAndHeading(NiPoint3(x, y, 0.0f), NiPoint3(0.0f, -1.0f, 0.0f));
            player->SetHiddenInView(false);
            player->GetRootNode()->SetAppCulled(false);
        }
        m_pkBoards = std::make_unique<ScreenBoardManager>();
        if (m_bReady && !m_pkBoards->Init()) {
            m_pcError = "the boards";
            m_bReady = false;
        }
    }
    // Runs after a failed setup too, when some of the pointers are still null; resetting those
    // does nothing. The boards go before the characters they show, the characters before their
    // nodes and models, and the libraries last, in reverse order of their start.
    ~BoardCrowdBenchScene() {
        m_pkBoards.reset();
        m_pkChars.reset();
        FieldScene::Instance().ClearCharNodes();
        m_pkCache.reset();
        FieldScene::Instance().Release();
        ActionInfoSets::ReleaseAll();
        GetDataServices().m_kLoadClassActionSets = nullptr;
        TextData::ReleaseInstance();
        ReleaseDataTables();
        GetGameOptions().SetDefaults();
        ResetFontSlots();
        platform::PathResolver::Instance().ForgetListings();
        NiCollisionShutdown();
        NiAnimationShutdown();
        NiGeometryShutdown();
    }
    BoardCrowdBenchScene(const BoardCrowdBenchScene&) = delete;
    BoardCrowdBenchScene& operator=(const BoardCrowdBenchScene&) = delete;

    bool IsReady() const { return m_bReady; }
    const char* GetError() const { return m_pcError; }
    bench_renderer::NullRenderer& Renderer() { return m_kRenderer; }
    // Valid only once IsReady has returned true: after an early failure there is no manager to
    // refer to.
    ScreenBoardManager& Boards() { return *m_pkBoards; }
    NiCamera* Camera() const { return m_pkCamera; }

private:
    bench_renderer::NullRenderer m_kRenderer;
    TestTempFolder m_kFolder{"board_crowd_bench"};
    std::unique_ptr<ActorModelCache> m_pkCache;
    std::unique_ptr<CharacterManager> m_pkChars;
    std::unique_ptr<ScreenBoardManager> m_pkBoards;
    // Borrowed from the field scene and not released here; it must not be used after the scene's
    // Release.
    NiCamera* m_pkCamera = nullptr;
    bool m_bReady = false;
    const char* m_pcError = "the main character";
};

void BM_CrowdBoardsFrame(benchmark::State& state) {
    BoardCrowdBenchScene scene;
    // SkipWithError doesn't leave the function, so the return is needed to keep the boards from
    // being used.
    if (!scene.IsReady()) {
        state.SkipWithError(scene.GetError());
        return;
    }
    ScreenBoardManager& boards = scene.Boards();
    // The first frames build the 200 boards; the measured ones find every text cached.
    float time = 0.0f;
    // The clock moves on with each warm-up frame and stands at about 0.05 s afterwards, where the
    // counted frame and the timed ones carry on.
    for (int i = 0; i < 3; ++i, time += 1.0f / 60.0f) {
        boards.Update(time, scene.Camera());
        // End is called only after a Begin that succeeded; otherwise the frame's drawing is left
        // out.
        if (scene.Renderer().Begin()) {
            boards.Render();
            scene.Renderer().End();
        }
    }
    // Shows in the results how many boards were built, so a run with an incomplete crowd can be
    // told from a full one. It is stored before the counting starts, which keeps its own
    // allocation out of the count.
    state.counters["boards"] = static_cast<double>(boards.GetCharBoards().size());
    bench::StartCountingAllocations();
    // One whole frame is counted, Update and Render together with the renderer's Begin and End,
    // apart from the timed frames.
    boards.Update(time, scene.Camera());
    if (scene.Renderer().Begin()) {
        boards.Render();
        scene.Renderer().End();
    }
    state.counters["allocations"] = static_cast<double>(bench::StopCountingAllocations());
    // Update and Render are handed over as separate callbacks. The goal is in milliseconds while
    // the benchmark reports microseconds, so 0.5 here compares with 500 in the output.
    bench_renderer::TimeFrames(
        state, scene.Renderer(), time, kCrowdBenchGoalMs,
        [&](float now) { boards.Update(now, scene.Camera()); }, [&] { boards.Render(); });
}
BENCHMARK(BM_CrowdBoardsFrame)->Unit(benchmark::kMicrosecond);

} // namespace
