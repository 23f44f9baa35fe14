// A market search answer (26/20) of 100 results, filtered by the search text, added to
// the rows and sorted (goal: 200 us), and a scenario's map marks (27/23) of 100 marks,
// each replacing the mark of its handle (goal: 100 us). "goal_ratio" is the measured time
// over the goal (below 1 meets it).

#include "bench/BenchBrief.h"
#include "data/ItemInfoTab.h"
#include "game/GameFrameWork.h"
#include "game/GameMessageTable.h"
#include "platform/Log.h"
#include "tests/support/TestDataRoot.h"
#include "tools/zrn/ZrnWriter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// Times two messages through the message table: a market search answer and a scenario's map marks.
// Each benchmark builds its message bodies before the loop and hands a small callable to a shared
// timing helper, which returns the mean from its own clock readings. The search benchmark also
// writes and loads a two-row item table, whose item numbers must be the ones the answer uses.
// After the loop the number of rows or marks is reported, which shows whether the messages took
// effect.
constexpr double kStoreSearchGoalUs = 200.0;
constexpr double kStoreMarksGoalUs = 100.0;
constexpr int kStoreSearchResults = 100;
constexpr int kStoreMapMarks = 100;
constexpr std::uint16_t kStoreBenchBlade = 110;
constexpr std::uint16_t kStoreBenchPotion = 100;

// Appends the low bytes of the value, lowest first; higher bits are dropped. For example, 12744
// (0x31C8) in two bytes becomes 0xC8, 0x31.
void StoreBenchPut(std::vector<std::uint8_t>& body, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        body.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// 100 results, every other one a blade (the search text), at falling prices.
std::vector<std::uint8_t> StoreSearchAnswer() {
    std::vector<std::uint8_t> body;
    StoreBenchPut(body, 12744, 2);
    StoreBenchPut(body, kStoreSearchResults, 1);
    for (int i = 0; i < kStoreSearchResults; ++i) {
        // The entry's length goes in one byte, so the sum must stay within 255. The 103 equals the
        // two bytes of the item number plus the 101 zero bytes that close the entry.
        StoreBenchPut(body, static_cast<std::uint32_t>(MarketSearchList::kEntryHead + 103), 1);
        StoreBenchPut(body, static_cast<std::uint32_t>(i), 4);
        StoreBenchPut(body, static_cast<std::uint32_t>(1000 + i), 2);
        // The prices run from 100000 down to 99901, so no two entries are equal in price.
        StoreBenchPut(body, static_cast<std::uint32_t>(100000 - i), 4);
        StoreBenchPut(body, 0, 4);
        // Odd entries are blades and even ones potions, 50 of each.
        StoreBenchPut(body, i % 2 ? kStoreBenchBlade : kStoreBenchPotion, 2);
        body.resize(body.size() + 101, 0);
    }
    return body;
}

// Handles run from 0 to 99 whatever x is, so two bodies built with different x values describe the
// same marks at other places. A mark takes 15 bytes, and the whole body 2 + 100 * 15 = 1502.
std::vector<std::uint8_t> StoreMapMarks(std::uint32_t x) {
    std::vector<std::uint8_t> body;
    StoreBenchPut(body, kStoreMapMarks, 2);
    for (int i = 0; i < kStoreMapMarks; ++i) {
        StoreBenchPut(body, static_cast<std::uint32_t>(i), 2);
        StoreBenchPut(body, x + static_cast<std::uint32_t>(i), 4);
        StoreBenchPut(body, 500, 4);
        StoreBenchPut(body, static_cast<std::uint32_t>(i % 20), 1);
        StoreBenchPut(body, 60000, 4);
    }
    return body;
}

// The mean time of one message over the runs, in microseconds.
template <typename Run>
double StoreBenchTimeEach(benchmark::State& state, Run&& run) {
    // The callable receives the run's index, counted from 0, and everything it does falls inside
    // the measured time.
    double totalUs = 0.0;
    int i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        run(i++);
        totalUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    // With no iterations the mean is 0 rather than a division by zero.
    return state.iterations() ? totalUs / static_cast<double>(state.iterations()) : 0.0;
}

void BM_MarketSearchAnswerOf100Results(benchmark::State& state) {
    platform::SetLogSink([](platform::LogLevel, std::string_view) {});
    TestDataRoot data("store_bench");
    ZrnWriter writer(ItemInfoTab::kTableId);
    // Both rows have to be in the table before it is loaded, under the same item numbers that the
    // answer carries.
    writer.AddRow(ZrnRowBuilder(400).U16(0, kStoreBenchPotion).Text(2, 32, "RedPotion").Text(34, 64, "Red Potion").U32(102, 24).U32(106, 50));
    writer.AddRow(ZrnRowBuilder(400).U16(0, kStoreBenchBlade).Text(2, 32, "Blade").Text(34, 64, "Long Blade").U32(102, 5).U32(106, 1));
    data.WriteBytes("ResSystem/ItemInfo.zrn", writer.Build());
    if (!ItemInfoTab::Load("ResSystem\\ItemInfo.zrn")) {
        state.SkipWithError("no item table");
        return;
    }
    {
        // This scope ends the game's life before the item table is released below.
        GameFrameWork game;
        game.GetMarketSearch().SetSearchText("blade");
        const std::vector<std::uint8_t> answer = StoreSearchAnswer();
        const double each = StoreBenchTimeEach(state, [&](int) {
            // A new search is started for each answer, so its cost is part of the measured time.
            game.GetMarketSearch().StartNewSearch();
            GameMessageTable::Route(game, 26, 20, static_cast<std::int32_t>(answer.size()), answer.data(), -1);
        });
        state.counters["us"] = each;
        state.counters["goal_ratio"] = each / kStoreSearchGoalUs;
        // Read once after the loop, so it tells what the last answer left behind.
        state.counters["rows"] = static_cast<double>(game.GetMarketSearch().GetRows().size());
    }
    ItemInfoTab::ReleaseInstance();
    platform::SetLogSink(nullptr);
}
BENCHMARK(BM_MarketSearchAnswerOf100Results)->Unit(benchmark::kMicrosecond)->Iterations(BenchAmount(2000, 1));

void BM_ScenarioMapMarksOf100(benchmark::State& state) {
    platform::SetLogSink([](platform::LogLevel, std::string_view) {});
    {
        GameFrameWork game;
        // Both bodies are built ahead, so the loop only picks one. Mark 0 lies at x 100 in the
        // first and at 900 in the second.
        const std::vector<std::uint8_t> marks[2] = {StoreMapMarks(100), StoreMapMarks(900)};
        const double each = StoreBenchTimeEach(state, [&](int i) {
            // Alternating the bodies makes each message move the marks that the one before it
            // placed.
            const std::vector<std::uint8_t>& body = marks[i % 2];
            GameMessageTable::Route(game, 27, 23, static_cast<std::int32_t>(body.size()), body.data(), -1);
        });
        state.counters["us"] = each;
        state.counters["goal_ratio"] = each / kStoreMarksGoalUs;
        state.counters["marks"] = static_cast<double>(game.GetScenarioMapMarks().GetCount());
    }
    platform::SetLogSink(nullptr);
}
BENCHMARK(BM_ScenarioMapMarksOf100)->Unit(benchmark::kMicrosecond)->Iterations(BenchAmount(5000, 1));

} // namespace
