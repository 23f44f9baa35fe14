// Sprite windows on the hot paths: the hit tests of masked sprites under a wandering
// cursor, and gauges re-cut every frame (health bars, cool-downs) over many windows.

#include "effects/SoundMgr.h"
#include "engine/core/NiPixelData.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A 256 x 256 RGBA atlas of 32 x 32 icons whose corners are transparent.
NiSourceTexturePtr IconAtlas() {
    NiPixelDataPtr spPixels = new NiPixelData(256, 256, NiPixelFormat::RGBA32, 1, 1);
    std::uint8_t* puc = spPixels->GetPixels(0, 0);
    for (std::uint32_t y = 0; y < 256; ++y) {
        for (std::uint32_t x = 0; x < 256; ++x) {
            const std::uint32_t cx = x % 32;
            const std::uint32_t cy = y % 32;
            // Each bound leaves four pixels at either end of an icon, so four 4 x 4 blocks are cut
            // from every 32 x 32 cell. Pixel (29, 2) is in a corner, while (29, 10) is not, since
            // only one of its coordinates is near an edge.
            const bool bCorner = (cx < 4 || cx > 27) && (cy < 4 || cy > 27);
            // Four bytes make a pixel and the fourth is alpha, the only channel written here.
            puc[(y * 256 + x) * 4 + 3] = bCorner ? 0 : 255;
        }
    }
    return NiSourceTexture::CreateFromPixelData(spPixels, NiTexture::FormatPrefs{});
}

// The destructor body shuts the manager down while the sound manager, the atlas and the pointer
// list still exist; members are destroyed after it.
struct SpriteGrid {
    SpriteGrid(std::int64_t count, bool bMask) {
        kMgr.Init();
        spAtlas = IconAtlas();
        for (std::int64_t i = 0; i < count; ++i) {
            const auto x = static_cast<std::int32_t>((i % 30) * 34);
            // The grid holds 30 x 22 = 660 places and then starts over, so with 1024 windows
            // number 660 lies on number 0 at (0, 0).
            const auto y = static_cast<std::int32_t>((i / 30) % 22 * 34);
            const auto tx = static_cast<std::int32_t>(i % 8 * 32);
            RkWinSpr* pkWin = RkWinSpr::NewFromTextureRect(x, y, spAtlas, bMask, tx, 0, 32, 32,
                                                           nullptr, "icon", 0);
            kMgr.Open(pkWin);
            kWindows.push_back(pkWin);
        }
    }
    ~SpriteGrid() { kMgr.Shutdown(); }
    SoundMgr kSound;
    RkWinMgr kMgr;
    NiSourceTexturePtr spAtlas;
    std::vector<RkWinSpr*> kWindows;
};

void BM_SpriteHitTests(benchmark::State& state) {
    SpriteGrid kGrid(state.range(0), state.range(1) != 0);
    std::int32_t iStep = 0;
    for (auto _ : state) {
        const std::int32_t x = (iStep * 37) % 1024;
        const std::int32_t y = (iStep * 23) % 768;
        ++iStep;
        std::uint32_t uiHits = 0;
        for (RkWinSpr* pkWin : kGrid.kWindows) {
            uiHits += pkWin->IsInside(x, y);
        }
        // Keeps the hit count observable, so the compiler can't drop the loop that produces it.
        benchmark::DoNotOptimize(uiHits);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SpriteHitTests)->Args({256, 0})->Args({256, 1})->Args({1024, 1});

void BM_GaugeCutsPerFrame(benchmark::State& state) {
    SpriteGrid kGrid(state.range(0), false);
    std::uint32_t uiFrame = 0;
    for (auto _ : state) {
        ++uiFrame;
        for (std::size_t i = 0; i < kGrid.kWindows.size(); ++i) {
            // The cut runs from 1 to 32, never 0, and differs from the window's cut of the frame
            // before. In frame 1, window 30 gets 32 and window 31 wraps to 1. The flag alternates
            // between neighbours.
            kGrid.kWindows[i]->SetSprWidthCut(1 + (uiFrame + i) % 32, i % 2 == 0);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GaugeCutsPerFrame)->Arg(64)->Arg(512);

} // namespace
