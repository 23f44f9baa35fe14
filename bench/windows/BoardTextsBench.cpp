// The overhead boards' texts: 200 new names drawn into the name cache and given their line
// quads, as when a crowd comes into sight (goal: under 20 ms for the 200); the same 200
// names again, found in the cache (what a frame that rebuilds stale boards pays); one
// speech line laid out, framed and composed into its bubble's cell (goal: under 0.2 ms).
// The per-frame pass of a 200-character crowd needs the characters and is not measured
// here.

#include "bench/BenchBrief.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "platform/FontDC.h"
#include "platform/PathResolver.h"
#include "tests/support/TestTempFolder.h"
#include "tests/support/DemoDataCopy.h"
#include "ui/FontSlots.h"
#include "windows/social/boards/BoardFont.h"
#include "windows/social/boards/BoardPage.h"
#include "windows/social/boards/ScreenBoardGeometry.h"
#include "windows/social/boards/ScreenBoardManager.h"
#include "windows/social/boards/ScreenBoardTexture.h"
#include "windows/social/boards/SpeechBD.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kBoardBenchCrowd = 200;

struct BoardBenchFonts {
    BoardBenchFonts() {
        NiMainInit();
        NiGeometryInit();
        std::string error;
        WriteDemoDataCopy(kFolder.Path().string(), error);
        platform::PathResolver::Instance().SetDataRoot(kFolder.Path().string());
        platform::PathResolver::Instance().ForgetListings();
        SetGameFace("verdana");
    }
    ~BoardBenchFonts() {
        ResetFontSlots();
        platform::PathResolver::Instance().ForgetListings();
        NiGeometryShutdown();
        NiMainShutdown();
    }
    TestTempFolder kFolder{"board_bench"};
};

std::vector<std::string> CrowdNames() {
    std::vector<std::string> names;
    for (int i = 0; i < kBoardBenchCrowd; ++i) {
        names.push_back("Passer" + std::to_string(i));
    }
    return names;
}

void BM_TwoHundredNewNames(benchmark::State& state) {
    BoardBenchFonts fonts;
    const std::vector<std::string> names = CrowdNames();
    auto font = std::make_shared<BoardFont>(0);
    for (auto _ : state) {
        state.PauseTiming();
        ScreenBoardTexture cache;
        cache.Setup(510, 14, font, 240);
        cache.SetBacking(0x7B000000);
        std::vector<std::unique_ptr<ScreenBoardGeometry>> lines;
        lines.reserve(names.size());
        state.ResumeTiming();
        for (const std::string& name : names) {
            lines.push_back(std::make_unique<ScreenBoardGeometry>(cache));
            lines.back()->SetText({name, 0x00FFFFFF, 0.0f, 0.0f});
        }
        benchmark::DoNotOptimize(lines.back()->GetNode());
    }
}
BENCHMARK(BM_TwoHundredNewNames)->Unit(benchmark::kMillisecond);

void BM_TwoHundredCachedNames(benchmark::State& state) {
    BoardBenchFonts fonts;
    const std::vector<std::string> names = CrowdNames();
    ScreenBoardTexture cache;
    cache.Setup(510, 14, std::make_shared<BoardFont>(0), 240);
    std::vector<ScreenBoardTexture::DescPtr> held;
    for (const std::string& name : names) {
        held.push_back(cache.GetDesc(name, 0x00FFFFFF));
    }
    for (auto _ : state) {
        for (const std::string& name : names) {
            benchmark::DoNotOptimize(cache.GetDesc(name, 0x00FFFFFF));
        }
    }
}
BENCHMARK(BM_TwoHundredCachedNames)->Unit(benchmark::kMicrosecond);

void BM_OneSpeechLine(benchmark::State& state) {
    BoardBenchFonts fonts;
    ScreenBoardManager owner;
    BoardFont font(0, BoardFont::Style{true, true});
    BoardPage page(SpeechBD::kPageWidth, SpeechBD::kPageHeight);
    platform::TextBitmap staging(SpeechBD::kStagingWidth, SpeechBD::kStagingHeight);
    SpeechBD speech(owner, 0, &page, &staging);
    const std::string line = "Anyone up for a hunt later? The wolves are back by the fountain.";
    for (auto _ : state) {
        speech.SetText(line, font);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OneSpeechLine)->Unit(benchmark::kMicrosecond);

} // namespace
