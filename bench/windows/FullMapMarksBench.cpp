// The full map's marks over a crowded field on the demo data: 200 NPCs in sight (each with
// its mark, placed from its actor), 50 party marks and 200 timed map marks. One frame of the
// full map's mark update. Goal: under 0.3 ms a frame and no heap allocation (the counter
// "allocations" is what one settled frame allocates); "goal_ratio" is the measured time
// over the goal (below 1 meets it).

#include "actors/ActionInfoSet.h"
#include "actors/ActorModelCache.h"
#include "actors/ActorRecords.h"
#include "actors/CharacterManager.h"
#include "bench/BenchAllocations.h"
#include "bench/BenchBrief.h"
#include "bench/windows/DemoWindowBenchScreen.h"
#include "data/DataFileCheckList.h"
#include "data/DataServices.h"
#include "data/DataTableCatalogue.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "windows/system/FullMapWin.h"
#include "windows/system/MiniMapWin.h"
#include "world/FieldScene.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

// The benchmark's screen builds the whole field first, then the timed loop only calls UpdateMarks
// on the full map. NPCs, party members and timed marks all go in through the minimap, and the full
// map is taken from it. A setup that stops half way leaves a message in m_pcError, which the
// benchmark reports instead of running.
constexpr double kFullMapMarksGoalMs = 0.3;
constexpr int kFullMapBenchNpcs = 200;
constexpr int kFullMapBenchParty = 50;
constexpr int kFullMapBenchTimed = 200;
// The demo's map-mark NPCs (kinds of every sort but the unmarked 22).
constexpr std::uint16_t kFullMapBenchFirstNpc = 6600;
constexpr int kFullMapBenchNpcKinds = 10;

// Builds one actor record with its numbers little-endian: handle at 0, mob at 3, x at 5 to 8 and y
// at 9 to 12, all other bytes zero but 2 and 14. Handle 5000 (0x1388) is stored as 0x88, 0x13.
std::vector<std::uint8_t> FullMapBenchRecord(std::uint16_t handle, std::uint16_t mob, std::uint32_t x,
                                             std::uint32_t y) {
    std::vector<std::uint8_t> bytes(MiniMapWin::kActorRecordSize, 0);
    bytes[0] = static_cast<std::uint8_t>(handle);
    bytes[1] = static_cast<std::uint8_t>(handle >> 8);
    bytes[2] = 1;
    bytes[3] = static_cast<std::uint8_t>(mob);
    bytes[4] = static_cast<std::uint8_t>(mob >> 8);
    for (int i = 0; i < 4; ++i) {
        bytes[5 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(x >> (8 * i));
        bytes[9 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(y >> (8 * i));
    }
    bytes[14] = 2;
    return bytes;
}

// The constructor may return early and the destructor still runs, so the teardown has to cope with
// members that are still null.
struct FullMapMarksBenchScreen : DemoWindowBenchScreen {
    FullMapMarksBenchScreen() : DemoWindowBenchScreen("full_map_marks_bench") {
        NiAnimationInit();
        NiCollisionInit();
        DataFileCheckList::Instance().Reset();
        GetDataServices().m_kLoadClassActionSets = &ActionInfoSets::LoadClassSets;
        if (!LoadDataTables([](int) {}) || !FieldScene::Instance().BuildSceneGraph()) {
            m_pcError = "the demo tables or the field scene";
            return;
        }
        FieldScene::Instance().SetMapName("Rou");
        m_pkCache = std::make_unique<ActorModelCache>();
        m_pkChars = std::make_unique<CharacterManager>();
        if (!m_pkChars->CreateMainChar()) {
            m_pcError = "the main character";
            return;
        }
        // The full map is reached through the minimap, so no minimap means no full map, and the
        // teardown destroys only the minimap by name.
        m_pkMiniMap = MiniMapWin::New(nullptr);
        m_pkFull = m_pkMiniMap ? m_pkMiniMap->GetFullMapWin() : nullptr;
        if (!m_pkFull) {
            m_pcError = "the minimap and its full map";
            return;
        }
        m_pkMiniMap->EnterMap();
        // The NPCs stand in a grid of 20 columns and 10 rows, 150 apart. NPC 47 gets handle 5047,
        // mob 6607, x 3050 and y 2300.
        for (int i = 0; i < kFullMapBenchNpcs; ++i) {
            const auto handle = static_cast<std::uint16_t>(5000 + i);
            const auto mob = static_cast<std::uint16_t>(kFullMapBenchFirstNpc + i % kFullMapBenchNpcKinds);
            const std::vector<std::uint8_t> bytes =
                FullMapBenchRecord(handle, mob, static_cast<std::uint32_t>(2000 + (i % 20) * 150),
                                   static_cast<std::uint32_t>(2000 + (i / 20) * 150));
            MobRecord record;
            record.Decode(bytes.data(), bytes.size());
            if (!m_pkChars->CreateMobFromRecord(record)) {
                m_pcError = "an NPC";
                return;
            }
            // The same bytes make the actor and its mark, so both carry one handle.
            m_pkMiniMap->AddNpcMark(bytes.data());
        }
        for (int i = 0; i < kFullMapBenchParty; ++i) {
            m_pkMiniMap->AddPartyMark(MakeCharName("Member" + std::to_string(i)));
        }
        std::vector<std::uint8_t> marks;
        for (int i = 0; i < kFullMapBenchTimed; ++i) {
            // Key, x and y (the same), the kind, an hour.
            marks.push_back(static_cast<std::uint8_t>(i + 1));
            marks.push_back(0);
            // b % 4 starts again at 4, so the same four bytes are written twice, as x and then as
            // y. Mark 0 has 3000 (0x0BB8) in both: B8 0B 00 00. With key, kind and time a mark
            // takes 15 bytes, 3000 bytes for all 200.
            for (int b = 0; b < 8; ++b) {
                marks.push_back(static_cast<std::uint8_t>((3000 + i * 10) >> (8 * (b % 4))));
            }
            marks.push_back(static_cast<std::uint8_t>(i % 31));
            for (int b = 0; b < 4; ++b) {
                marks.push_back(static_cast<std::uint8_t>(3600000u >> (8 * b)));
            }
        }
        m_pkMiniMap->AddMapMarks(marks.data(), kFullMapBenchTimed, marks.size());
        m_kMgr.Open(m_pkFull);
        // Cleared only here, so every earlier return leaves the screen marked as failed.
        m_pcError = nullptr;
    }
    ~FullMapMarksBenchScreen() {
        // The minimap goes while the actors still exist, and the actors go before the model cache.
        // The base destructor shuts down the window manager and the engine only after this body.
        if (m_pkMiniMap) {
            m_kMgr.Destroy(m_pkMiniMap);
        }
        m_pkChars.reset();
        FieldScene::Instance().ClearCharNodes();
        m_pkCache.reset();
        FieldScene::Instance().Release();
        // The map name and the loader hook outlive this screen, so they are put back for whatever
        // runs next in the process.
        FieldScene::Instance().SetMapName("nonMap");
        ActionInfoSets::ReleaseAll();
        GetDataServices().m_kLoadClassActionSets = nullptr;
        NiCollisionShutdown();
        NiAnimationShutdown();
    }

    std::unique_ptr<ActorModelCache> m_pkCache;
    std::unique_ptr<CharacterManager> m_pkChars;
    MiniMapWin* m_pkMiniMap = nullptr;
    FullMapWin* m_pkFull = nullptr;
    const char* m_pcError = "not made";
};

void BM_FullMapMarksFrame(benchmark::State& state) {
    FullMapMarksBenchScreen screen;
    if (screen.m_pcError) {
        state.SkipWithError(screen.m_pcError);
        return;
    }
    FullMapWin& full = *screen.m_pkFull;
    // This first update takes the one-time work, so the counted one below is a settled frame.
    full.UpdateMarks();
    state.counters["npc_marks"] = static_cast<double>(full.GetNpcMarks().size());
    state.counters["party_marks"] = static_cast<double>(full.GetPartyMarks().size());
    state.counters["timed_marks"] = static_cast<double>(full.GetMapMarkCount());
    bench::StartCountingAllocations();
    full.UpdateMarks();
    state.counters["allocations"] = static_cast<double>(bench::StopCountingAllocations());
    double totalMs = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        full.UpdateMarks();
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    // The mean is taken from the benchmark's own clock readings around UpdateMarks, so loop
    // overhead stays out of it; zero iterations give 0 instead of a division by zero.
    const double each = state.iterations() ? totalMs / static_cast<double>(state.iterations()) : 0.0;
    state.counters["ms"] = each;
    state.counters["goal_ratio"] = each / kFullMapMarksGoalMs;
}
BENCHMARK(BM_FullMapMarksFrame)->Iterations(BenchAmount(2000, 5));

} // namespace
