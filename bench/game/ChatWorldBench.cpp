// The world screen while people talk: the game framework on a map with 200 monsters around
// the player (the development server's sight records, models cached and loaded), the update
// and the render on the recording null device, and every frame a nearby chat line of one
// of them (8/2) with a whisper (8/13) every tenth frame. The processor time of each frame
// (this thread's) is taken; the goal is a 99th percentile of 4 ms: "p99_ms" and
// "goal_ratio" (the percentile over the goal; below 1 meets it).

#include "bench/engine/renderer_dx9/NullRendererBench.h"

#include "actors/ActorModelCache.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/NetMgr.h"
#include "bench/BenchBrief.h"
#include "data/ActorTables.h"
#include "data/DataFileCheckList.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "game/GameFrameWork.h"
#include "game/GameMessageTable.h"
#include "platform/Log.h"
#include "tests/support/TestDataRoot.h"
#include "tests/world/FieldMarkerFiles.h"
#include "tools/demodata/CharModelWriter.h"
#include "tools/devserver/DevChat.h"
#include "tools/devserver/DevSight.h"
#include "tools/mapgen/TerrainWriter.h"
#include "tools/zrn/ZrnWriter.h"
#include "world/FieldScene.h"
#include "world/WdFadeNode.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kChatWorldGoalMs = 4.0;
constexpr int kChatWorldActors = 200;
// The monsters take the handles 3000 to 3199.
constexpr std::uint16_t kChatWorldFirstHandle = 3000;

// Processor time of the calling thread, so waiting and the work of other threads do not count.
// Seconds and nanoseconds are joined as milliseconds: 2 s and 500,000 ns give 2000.5. Only the
// difference of two readings is of use.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

// Owns everything the benchmark needs to run the world screen: the scratch data, the engine
// libraries, the actor tables, the scene and the framework. Construct it, call Enter once and go
// on only if that returned true; then Send, Update and Render may follow per frame. It works on
// process-wide singletons, so only one may exist at a time.
class ChatWorld {
public:
    // Each data file is written before the call that loads it: the actor tables first, then the
    // field files and the terrain. The libraries start before any model or scene work.
    ChatWorld() {
        platform::SetLogSink([](platform::LogLevel, std::string_view) {});
        NiAnimationInit();
        NiCollisionInit();
        NiGeometryInit();
        DataFileCheckList::Instance().Reset();
        ZrnWriter infos(MobInfoTab::kTableId);
        ZrnWriter views(MobViewInfoTab::kTableId);
        for (std::uint16_t id : {1, 2, 3}) {
            const std::string folder = "ChatMob" + std::to_string(id);
            // Fields sit at fixed byte offsets in a 120-byte row: the id at 0, a 32-byte text at
            // 2, the next at 34 (2 + 32), and the numbers from 66 (34 + 32). The folder name is
            // repeated in the view row and in the model paths, which ties the three together.
            ZrnRowBuilder info(120);
            info.U16(0, id)
                .Text(2, 32, folder)
                .Text(34, 32, "Mob")
                .I32(66, 5)
                .U32(70, 100)
                .U32(74, 60)
                .U32(78, 115)
                .U32(83, 1000);
            infos.AddRow(info);
            ZrnRowBuilder view(200);
            view.U16(0, id).Text(2, 32, folder).Text(34, 32, folder);
            views.AddRow(view);
            for (charmodel::File& file : charmodel::BuildMobFolder(folder, 90, 90, 90)) {
                m_kData.WriteBytes(file.m_kPath, file.m_kBytes);
            }
        }
        m_kData.WriteBytes("ResSystem/MobInfo.zrn", infos.Build());
        m_kData.WriteBytes("ResSystem/MobViewInfo.zrn", views.Build());
        MobInfoTab::Load("ResSystem\\MobInfo.zrn");
        MobViewInfoTab::Load("ResSystem\\MobViewInfo.zrn");
        WriteFieldMarkers(m_kData);
        for (const mapgen::MapFile& file :
             mapgen::DemoTerrainFiles("ResMap/field/Bench/Bench.ini")) {
            m_kData.WriteBytes(mapgen::ToFolderPath(file.m_kPath), file.m_kBytes);
        }
        NetMgr::Instance().Initialize();
        m_pkCache = std::make_unique<ActorModelCache>();
        m_pkManager = std::make_unique<CharacterManager>();
        m_pkManager->CreateMainChar();
        FieldScene::Instance().Init(1024.0f, 768.0f);
        // The name must be set before LoadTerrain and match the "Bench" of the map files written
        // above.
        FieldScene::Instance().SetMapName("Bench");
        FieldScene::Instance().LoadTerrain();
    }
    // Takes the world down from the users to what they use: the characters, the scene, the model
    // cache, the tables, then the libraries in the reverse order of their start.
    ~ChatWorld() {
        // Enter can fail before it starts the framework, in which case there is nothing to stop.
        if (m_kFrame.IsRunning()) {
            m_kFrame.Stop();
        }
        m_pkManager.reset();
        FieldScene::Instance().ClearCharNodes();
        FieldScene::Instance().ClearMap();
        FieldScene::Instance().Release();
        m_pkCache.reset();
        MobInfoTab::ReleaseInstance();
        MobViewInfoTab::ReleaseInstance();
        NetMgr::Instance().Release();
        NiGeometryShutdown();
        NiCollisionShutdown();
        NiAnimationShutdown();
        platform::SetLogSink(nullptr);
    }
    // Entering without map tables, then the 200 monsters around the player, loaded.
    bool Enter() {
        // The steps run in this order and the first failure skips the rest, leaving the framework
        // not started.
        if (!m_kFrame.AttachConnections() || !m_kFrame.ApplyDefaultKeyMap() ||
            !m_kFrame.PlaceMainChar()) {
            return false;
        }
        // The qualified name calls the base class's Start directly, passing over any override in
        // GameFrameWork.
        m_kFrame.RkFrameWork::Start(nullptr);
        const NiPoint3 place = g_pkMainChar->GetRootNode()->GetTranslate();
        // A negative float has no defined conversion to an unsigned type, so it is raised to 0
        // first; 1024.7 becomes 1024.
        const auto x = static_cast<std::uint32_t>(std::max(place.x, 0.0f));
        const auto y = static_cast<std::uint32_t>(std::max(place.y, 0.0f));
        // The list opens with its count in a single byte, which limits it to 255 records; 200
        // fits.
        std::vector<std::uint8_t> list{static_cast<std::uint8_t>(kChatWorldActors)};
        for (int i = 0; i < kChatWorldActors; ++i) {
            // The server's monster records are reused in turn, so each copy gets a handle of its
            // own in its first two bytes, low byte first: i = 5 gives 3005, or BD 0B.
            std::vector<std::uint8_t> record = devserver::DevSight::MobRecord(
                devserver::DevSight::kPlayerCount + i % devserver::DevSight::kMobCount, x, y);
            const auto handle = static_cast<std::uint16_t>(kChatWorldFirstHandle + i);
            record[0] = static_cast<std::uint8_t>(handle);
            record[1] = static_cast<std::uint8_t>(handle >> 8);
            list.insert(list.end(), record.begin(), record.end());
        }
        Send(7, 9, list);
        // Finishes the model loads here so that they do not fall into the measured frames. The
        // limit of 1,000 updates keeps a load that never ends from hanging the benchmark.
        for (int i = 0; i < 1000 && m_pkManager->GetPendingMobLoadCount() != 0; ++i) {
            m_pkManager->Update(1.0f);
        }
        // The extra one is the main character; any monster that was not created makes the count
        // fall short and Enter fail.
        return m_pkManager->GetCharCount() == kChatWorldActors + 1;
    }
    // Hands the body straight to the message table, as if it had arrived from the server, with no
    // socket in between.
    void Send(std::uint32_t department, std::uint32_t command,
              const std::vector<std::uint8_t>& body) {
        GameMessageTable::Route(m_kFrame, department, command,
                                static_cast<std::int32_t>(body.size()), body.data(), -1);
    }

    // Declared first and so destroyed last: the data folder outlasts the cache, the manager and
    // the framework.
    TestDataRoot m_kData{"chat_world_bench"};
    std::unique_ptr<ActorModelCache> m_pkCache;
    std::unique_ptr<CharacterManager> m_pkManager;
    GameFrameWork m_kFrame;
};

// Each pass is one frame: a chat line, at times a whisper, the update and the render. The
// processor time of every frame is kept, because a percentile cannot be worked out from the
// library's mean.
void BM_ChatWorldFrame(benchmark::State& state) {
    bench_renderer::NullRenderer renderer(false);
    {
        // Created after the renderer, so it is torn down while the renderer still exists.
        ChatWorld world;
        if (!world.Enter()) {
            state.SkipWithError("the framework did not enter or the monsters did not come");
            return;
        }
        devserver::DevChat chat;
        // Both characters are made known to the chat first, since the whisper names its receiver
        // by text and its sender by number.
        chat.NoteCharacter(1, "Player");
        chat.NoteCharacter(2, "Talker");
        // The whisper body is a 20-byte name field padded with zeros, a length byte and the text:
        // 20 + 1 + 51 = 72 bytes for this line. The nearby line has no name field and takes 52.
        std::vector<std::uint8_t> whisper(20, 0);
        std::copy_n("Player", 6, whisper.begin());
        const std::string line = "Meet at the fountain when the bell rings, everyone!";
        whisper.push_back(static_cast<std::uint8_t>(line.size()));
        whisper.insert(whisper.end(), line.begin(), line.end());
        std::vector<std::uint8_t> say{static_cast<std::uint8_t>(line.size())};
        say.insert(say.end(), line.begin(), line.end());
        std::string note;
        // Made once ahead of the loop, so the whisper's server side is not timed; the nearby line
        // is built anew in each frame because its speaker changes.
        const std::vector<std::pair<int, devserver::DevReply>> whispered =
            chat.Whisper(2, whisper, note);

        std::vector<double> frames;
        float time = 2.0f;
        int frame = 0;
        for (auto _ : state) {
            const double start = ThreadCpuMs();
            // The monsters speak in turn: frame 250 gives handle 3050, as 250 % 200 is 50.
            const auto speaker =
                static_cast<std::uint16_t>(kChatWorldFirstHandle + frame % kChatWorldActors);
            world.Send(8, 2, devserver::DevChat::Say(speaker, say)->payload);
            // The reply list may be empty, and front() on an empty vector is undefined.
            if (frame % 10 == 0 && !whispered.empty()) {
                world.Send(8, 13, whispered.front().second.payload);
            }
            world.m_kFrame.Update(time);
            // A frame that cannot begin is not rendered, yet its time is still recorded.
            if (renderer.Begin()) {
                world.m_kFrame.Render();
                renderer.End();
            }
            frames.push_back(ThreadCpuMs() - start);
            // The clock moves by a fixed 1/60 s however long the frame took, so each run plays the
            // same times.
            time += 1.0f / 60.0f;
            ++frame;
        }
        std::sort(frames.begin(), frames.end());
        // The index is taken from the sorted times: 600 frames give 594, leaving five slower ones,
        // while 20 frames give 19, the slowest of all. With no frames the result is 0.
        const double p99 =
            frames.empty() ? 0.0 : frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
        state.counters["p99_ms"] = p99;
        state.counters["goal_ratio"] = p99 / kChatWorldGoalMs;
        state.counters["actors"] = static_cast<double>(world.m_pkManager->GetCharCount() - 1);
    }
}
BENCHMARK(BM_ChatWorldFrame)->Unit(benchmark::kMillisecond)->Iterations(BenchAmount(600, 20));

} // namespace
