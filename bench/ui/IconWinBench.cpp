// The icons' per-frame cool-time feed and the dragged item's cursor.
//
// Cool time by group: the skill cooldown model feeds every running record to the icon
// list each frame; 20 item-action records over 200 listed icons (goal: under 0.1 ms per
// frame). Drag cursor: building the dragged item's picture (an icon slot with the item in
// its frame, rendered into a 32 x 32 target on the recording null device and read back)
// and taking it down again when the drag ends, once the first drag has loaded what it
// needs (goal: under 5 ms).

#include "bench/engine/renderer_dx9/NullRendererBench.h"
#include "data/DataTableRegistry.h"
#include "data/ItemInfoTab.h"
#include "data/SkillTables.h"
#include "effects/SoundMgr.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "platform/PathResolver.h"
#include "tests/support/TestTempFolder.h"
#include "tests/support/DemoDataCopy.h"
#include "ui/CursorMgr.h"
#include "ui/DropContents.h"
#include "ui/FontSlots.h"
#include "ui/IconWin.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkWinFrame.h"
#include "ui/RkWinMgr.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// The demo data tree as the data folder, with the item tables loaded.
struct IconBenchData {
    IconBenchData() {
        std::string kError;
        WriteDemoDataCopy(kFolder.Path().string(), kError);
        platform::PathResolver::Instance().SetDataRoot(kFolder.Path().string());
        platform::PathResolver::Instance().ForgetListings();
        ItemActionTab::Load("ResSystem\\ItemAction.zrn");
        ItemInfoTab::Load("ResSystem\\ItemInfo.zrn");
        ItemViewInfoTab::Load("ResSystem\\ItemViewInfo.zrn");
    }
    ~IconBenchData() {
        ReleaseDataTables();
        platform::PathResolver::Instance().ForgetListings();
    }
    TestTempFolder kFolder{"icon_bench"};
};

void BM_SetIconCoolTimeByGroup(benchmark::State& state) {
    NiMainInit();
    NiGeometryInit();
    {
        IconBenchData kData;
        SoundMgr kSound;
        RkWinMgr kMgr;
        kMgr.Init();
        // 200 shown icons over the demo item actions 0-3 (groups 0, 1, 1, 2).
        for (int i = 0; i < 200; ++i) {
            IconWin* pkIcon = IconWin::New(0, 0, 32, 32, nullptr);
            pkIcon->SetCoolTimeGroup(static_cast<std::int16_t>(i % 4));
            IconWin::AddCoolTimeIcon(pkIcon);
        }
        float fNow = 100.0f;
        for (auto _ : state) {
            for (int r = 0; r < 20; ++r) {
                SetIconCoolTimeByGroup(static_cast<std::uint16_t>(r % 4), fNow, 30.0f, 1.0f);
            }
            fNow += 0.016f;
        }
        // Hidden icons are skipped: make sure the feed reached them.
        std::size_t uiRunning = 0;
        for (IconWin* pkIcon : IconWin::GetCoolTimeIcons()) {
            uiRunning += pkIcon->IsCoolTimeRunning() ? 1 : 0;
        }
        if (uiRunning == 0) {
            state.SkipWithError("no icon took the cool time");
        }
        state.counters["running_icons"] = static_cast<double>(uiRunning);
        IconWin::ClearCoolTimeIcons();
        kMgr.Shutdown();
        IconWin::ReleaseSharedTemplates();
        RkWinFrame::ReleaseLayoutCache();
    }
    NiGeometryShutdown();
    NiMainShutdown();
}
BENCHMARK(BM_SetIconCoolTimeByGroup)->Unit(benchmark::kMicrosecond);

void BM_DragItemCursor(benchmark::State& state) {
    bench_renderer::NullRenderer kRenderer(false);
    NiGeometryInit();
    {
        IconBenchData kData;
        SoundMgr kSound;
        RkWinMgr kMgr;
        kMgr.Init();
        SetGameFace("verdana");
        if (!InitCursor(kRenderer.Get())) {
            state.SkipWithError(CursorMgr::ms_kError.c_str());
        } else {
            DropContents kContents;
            kContents.m_iKind = DropContents::KIND_ITEM_BY_ID;
            kContents.m_usItemId = 105;
            RkWinDrop kDrag{nullptr, &kContents};
            // One drag outside the timing: the first use loads the icon atlas, the slot
            // layout and the cursor frame; what is timed is every later drag.
            RkWinMgr::ms_pkDrag = &kDrag;
            UpdateDragItemCursor();
            RkWinMgr::ms_pkDrag = nullptr;
            UpdateDragItemCursor();
            kMgr.ProcessRequests();
            for (auto _ : state) {
                RkWinMgr::ms_pkDrag = &kDrag;
                UpdateDragItemCursor();
                RkWinMgr::ms_pkDrag = nullptr;
                UpdateDragItemCursor();
                kMgr.ProcessRequests();
            }
            if (CursorMgr::ms_kItemPixels.size() != 32u * 32u) {
                state.SkipWithError("the item picture was not read back");
            }
        }
        ShutdownCursor();
        kMgr.Shutdown();
        IconWin::ReleaseSharedTemplates();
        ReleaseInterfaceTextures();
        RkWinFrame::ReleaseLayoutCache();
        ResetFontSlots();
    }
    NiGeometryShutdown();
}
BENCHMARK(BM_DragItemCursor)->Unit(benchmark::kMicrosecond);

} // namespace
