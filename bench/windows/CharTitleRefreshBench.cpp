// The character title window on the demo data with the largest title list the server may
// send (512 entries, titles 1-8 at levels 0-3 in a shuffled order, most owned, some only
// listed): one RefreshTitles, which groups the list in place and rebuilds the rows. Goal:
// under 0.2 ms; "goal_ratio" is the measured time over the goal (below 1 meets it).

#include "actors/ActorModelCache.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "bench/BenchBrief.h"
#include "bench/windows/DemoWindowBenchScreen.h"
#include "data/CharacterTitleTable.h"
#include "windows/character/CharTitleWin.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kTitleRefreshGoalUs = 200.0;
constexpr int kTitleBenchEntries = 512;

struct TitleBenchScreen : DemoWindowBenchScreen {
    TitleBenchScreen() : DemoWindowBenchScreen("title_bench") {
        CharacterTitleTable::Instance().Load("ResSystem\\CharacterTitleData.zrn");
        m_pkCache = std::make_unique<ActorModelCache>();
        m_pkManager = std::make_unique<CharacterManager>();
        m_pkManager->CreateMainChar();
        m_pkWin = CharTitleWin::New(nullptr);
    }
    ~TitleBenchScreen() {
        m_pkManager.reset();
        m_pkCache.reset();
    }
    // The title-list message of 512 entries: no title worn, then ids 1-8 and levels 0-3 in
    // an order the grouping has to undo; every seventh entry only listed (state 0), the
    // rest owned (state 2).
    static std::vector<std::uint8_t> TitleList() {
        std::vector<std::uint8_t> body{0, 0, 0xFF, 0xFF, kTitleBenchEntries & 0xFF, kTitleBenchEntries >> 8};
        for (int i = 0; i < kTitleBenchEntries; ++i) {
            const auto id = static_cast<std::uint8_t>(1 + (i * 5) % 8);
            const auto level = static_cast<std::uint8_t>((i * 3) % 4);
            body.push_back(id);
            body.push_back(static_cast<std::uint8_t>(level | (i % 7 == 0 ? 0 : 2 << 6)));
        }
        return body;
    }

    std::unique_ptr<ActorModelCache> m_pkCache;
    std::unique_ptr<CharacterManager> m_pkManager;
    CharTitleWin* m_pkWin = nullptr;
};

void BM_CharTitleRefresh(benchmark::State& state) {
    TitleBenchScreen kScreen;
    if (!kScreen.m_pkWin || !g_pkMainChar) {
        state.SkipWithError("no title window");
        return;
    }
    const std::vector<std::uint8_t> kList = TitleBenchScreen::TitleList();
    double totalUs = 0.0;
    for (auto _ : state) {
        // Each pass starts from the unordered list, as a new title message leaves it.
        state.PauseTiming();
        g_pkMainChar->SetTitleList(kList.data(), kList.size());
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        kScreen.m_pkWin->RefreshTitles();
        totalUs +=
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    const double each = state.iterations() ? totalUs / static_cast<double>(state.iterations()) : 0.0;
    state.counters["rows"] = kScreen.m_pkWin->GetRowCount();
    state.counters["us"] = each;
    state.counters["goal_ratio"] = each / kTitleRefreshGoalUs;
}
BENCHMARK(BM_CharTitleRefresh)->Iterations(BenchAmount(2000, 10));

} // namespace
