// A multi-column list of 10,000 rows (a market search, a guild roster): sorting by a
// column as text and as numbers, and scrolling with a refresh of the row controls every
// frame.

#include "effects/SoundMgr.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "tools/layout/LayoutWriter.h"
#include "ui/RkWinFrame.h"
#include "ui/SlideListWin.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The constructor looks these parts up by name, so renaming a quad, the button or one of its
// states here means changing the names there too.
constexpr const char* kSlideListBenchLayout = R"(root SlideListBench
texture rows color 60 60 60 255 size 64 64
quad ListBox 0 0 400 360 texture rows
button Row 0 0 380 18 texture rows uv 0 0 16 18 states Nor Click Over
quad Name 4 2 180 14
quad Level 190 2 60 14
quad Guild 260 2 110 14
)";

// The libraries start before the manager and the layout, and the destructor stops them in reverse,
// with the manager first so that its windows go while the libraries still run.
struct SlideListBenchWindow {
    explicit SlideListBenchWindow(std::int64_t iRows) {
        NiMainInit();
        NiGeometryInit();
        kMgr.Init();
        std::vector<std::uint8_t> kBytes;
        std::string kError;
        WriteLayoutNif(kSlideListBenchLayout, kBytes, kError);
        NiNodePtr spScene;
        RkWinFrame::LoadLayoutFromMemory(kBytes.data(), static_cast<std::uint32_t>(kBytes.size()),
                                         spScene);
        SLWCreateInfo kInfo;
        // Each item is filled in before the next AddItem call, so no item pointer is used across a
        // call that adds another.
        SLWCreateInfo::Item* pkRow = kInfo.AddItem();
        pkRow->m_iKind = SLWCreateInfo::KIND_ROW;
        pkRow->m_pkLayout = spScene;
        pkRow->m_kNames = {"RowNor", "RowClick", "RowOver"};
        // The order here sets the column numbers used below: 0 is Name, 1 is Level, 2 is Guild.
        for (const char* pcColumn : {"Name", "Level", "Guild"}) {
            SLWCreateInfo::Item* pkColumn = kInfo.AddItem();
            pkColumn->m_iKind = SLWCreateInfo::KIND_COLUMN;
            pkColumn->m_pkLayout = spScene;
            pkColumn->m_kNames = {pcColumn};
        }
        kInfo.Resolve(nullptr);
        std::int32_t x = 0, y = 0;
        // Besides the sprite data, this gives back the box's position in x and y, which then
        // places the list.
        RkSprDataPtr spBox = CreateSprDataFromLayout(spScene, "ListBox", x, y);
        pkList = SlideListWin::New(x, y, spBox, nullptr, kInfo, 2, false);
        kMgr.Open(pkList);
        for (std::int64_t i = 0; i < iRows; ++i) {
            // Names and numbers in a scrambled order.
            const std::int64_t iKey = (i * 7919) % iRows;
            // With 10,000 rows the factor 7919 shares no divisor with the count, so every key from
            // 0 to 9999 comes up once. Row 1 gets key 7919, hence "Player7919", level 120 and
            // "Guild62". Levels and guilds repeat, so a sort by level meets many equal cells.
            const std::int32_t iRow = pkList->AddRow(("Player" + std::to_string(iKey)).c_str());
            pkList->SetCellText(iRow, 1, std::to_string(iKey % 120 + 1).c_str());
            pkList->SetCellText(iRow, 2, ("Guild" + std::to_string(iKey % 97)).c_str());
        }
    }
    ~SlideListBenchWindow() {
        kMgr.Shutdown();
        NiGeometryShutdown();
        NiMainShutdown();
    }

    SoundMgr kSound;
    RkWinMgr kMgr;
    SlideListWin* pkList = nullptr;
};

void BM_SlideListSort(benchmark::State& state) {
    SlideListBenchWindow kWindow(state.range(0));
    const bool bNumeric = state.range(1) != 0;
    bool bDescending = false;
    for (auto _ : state) {
        // The direction flips on every pass, so a pass doesn't just repeat the order the last one
        // left. The numeric run sorts the levels, the text run the names.
        kWindow.pkList->SortByColumn(bNumeric ? 1 : 0, bDescending, bNumeric);
        bDescending = !bDescending;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SlideListSort)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);

void BM_SlideListScrollAndRefresh(benchmark::State& state) {
    SlideListBenchWindow kWindow(state.range(0));
    // Read once, after the rows are in. It serves as a divisor below, so the list must have more
    // rows than it can show.
    const auto uiRange = static_cast<std::uint32_t>(kWindow.pkList->GetScrollRange());
    std::uint32_t uiFrame = 0;
    for (auto _ : state) {
        // A scroll of a few rows per frame, as the wheel or a dragged slider gives.
        kWindow.pkList->SetFirstVisible((uiFrame * 3) % uiRange);
        kWindow.pkList->Refresh();
        ++uiFrame;
    }
    // An item here is one frame, not one row, so the rate reads as frames per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SlideListScrollAndRefresh)->Arg(10000);

} // namespace
