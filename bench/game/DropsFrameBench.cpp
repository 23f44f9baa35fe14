// One frame of the game framework with 200 items on the ground around the player and the
// mini monster out: the dropped items' distance pass (shown, hidden, removed) and the
// loot pass that looks for the nearest item within reach, on the recording null device.
// The goal is 0.3 ms a frame; "goal_ratio" is the measured frame over the goal.

#include "bench/engine/renderer_dx9/NullRendererBench.h"

#include "actors/MainChar.h"
#include "app/NetMgr.h"
#include "app/ResourcePaths.h"
#include "data/DataFileCheckList.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "engine/core/NiImageConverter.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "game/GameFrameWork.h"
#include "tests/support/TestDataRoot.h"
#include "tools/dds/DdsWriter.h"
#include "tools/mapgen/GroundItemWriter.h"
#include "tools/zrn/ZrnWriter.h"
#include "world/DropItemManager.h"
#include "world/FieldScene.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kDropsFrameGoalMs = 0.3;
constexpr int kDropCount = 200;
constexpr std::uint16_t kDropItem = 100;

void BM_DropsAndAutoLootFrame(benchmark::State& state) {
    NiMainInit();
    NiGeometryInit();
    bench_renderer::NullRenderer renderer(false);
    TestDataRoot data("drops_frame_bench");
    InitResourcePaths();
    for (const mapgen::MapFile& file : mapgen::GroundItemFiles()) {
        data.WriteBytes(mapgen::ToFolderPath(file.m_kPath), file.m_kBytes);
    }
    data.WriteBytes("ResMenu/Icon/Atlas.dds", WriteDds32(16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 200)));
    ZrnWriter infos(ItemInfoTab::kTableId);
    infos.AddRow(ZrnRowBuilder(240).U16(0, kDropItem).Text(34, 64, "Potion"));
    ZrnWriter views(ItemViewInfoTab::kTableId);
    views.AddRow(ZrnRowBuilder(400).U16(0, kDropItem).U32(34, 1).Text(38, 32, "Atlas"));
    data.WriteBytes("ResSystem/ItemInfo.zrn", infos.Build());
    data.WriteBytes("ResSystem/ItemViewInfo.zrn", views.Build());
    DataFileCheckList::Instance().Reset();
    NiImageConverter::SetImageConverter(new NiDevImageConverter);
    if (!ItemInfoTab::Load("ResSystem\\ItemInfo.zrn") || !ItemViewInfoTab::Load("ResSystem\\ItemViewInfo.zrn") ||
        !FieldScene::Instance().BuildSceneGraph()) {
        state.SkipWithError("the item tables or the scene did not load");
        return;
    }
    NetMgr::Instance().Initialize();
    {
        MainChar main;
        g_pkMainChar = &main;
        const NiPoint3 stand(5000.0f, 5000.0f, 0.0f);
        main.SetPositionAndHeading(stand, NiPoint3::UNIT_X);
        main.SetViewDistance(3000);
        main.GetShape().SetAutoLootFlag(true);
        DropItemManager drops;
        GameFrameWork frame;
        bool ready = drops.Init() && frame.AttachConnections();
        // A spiral of items from 50 to 2000 units: some in reach, most shown, the
        // farthest hidden (none beyond the sight, so the count stays).
        for (int i = 0; ready && i < kDropCount; ++i) {
            const float distance = 50.0f + 1950.0f * static_cast<float>(i) / kDropCount;
            const float angle = 0.7f * static_cast<float>(i);
            ready = drops.Add(kDropItem, static_cast<std::uint16_t>(0x3000 + i), false,
                              stand + NiPoint3(distance * std::cos(angle), distance * std::sin(angle), 0.0f),
                              false);
        }
        if (!ready) {
            state.SkipWithError("the items or the framework did not come in");
        } else {
            frame.RkFrameWork::Start(nullptr);
            bench_renderer::TimeFrames(
                state, renderer, 1.0f, kDropsFrameGoalMs,
                [&frame](float) {
                    // Each frame finds an item to take (the pick-up's answer never comes).
                    ItemContainer::Instance().ClearItemUsePending();
                    frame.UpdateDropItems();
                    frame.LootWithMiniMonster();
                },
                [] {});
            state.counters["drops"] = static_cast<double>(drops.GetCount());
            frame.Stop();
        }
        drops.Release();
        g_pkMainChar = nullptr;
    }
    NetMgr::Instance().Release();
    FieldScene::Instance().Release();
    ItemInfoTab::ReleaseInstance();
    ItemViewInfoTab::ReleaseInstance();
    NiImageConverter::SetImageConverter(new NiImageConverter);
}
BENCHMARK(BM_DropsAndAutoLootFrame)->Unit(benchmark::kMicrosecond);

} // namespace
