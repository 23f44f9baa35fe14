// The item messages of a map change and of an NPC shop: 200 cell changes (12/1) that fill
// the bag and the item page as a map change sends them (goal: 2 ms for the 200, and no
// allocation besides the items themselves), and one shop table (15/9) of 200 entries
// (goal: 100 us). "goal_ratio" is the measured time over the goal (below 1 meets it);
// "extra_allocations" counts the allocations beyond one per item.

#include "bench/BenchAllocations.h"
#include "bench/BenchBrief.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "data/ItemLocation.h"
#include "game/GameFrameWork.h"
#include "game/GameMessageTable.h"
#include "platform/Log.h"
#include "tests/support/TestDataRoot.h"
#include "tools/zrn/ZrnWriter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

// Both benchmarks build their message bytes before the loop and push them through
// GameMessageTable::Route, so the measured time holds the routing and the handling but not the
// building. The cell changes need the item table on disk and loaded first, because their messages
// name the one item written there; the shop case loads no table. The cell case also counts
// allocations, and it empties the item container before each pass so that every pass fills the
// same empty cells.
constexpr double kCellChangeGoalMs = 2.0;
constexpr double kShopTableGoalUs = 100.0;
constexpr int kCellChanges = 200;
constexpr std::uint16_t kBenchPotion = 100;

void WriteItemTable(const TestDataRoot& data) {
    ZrnWriter writer(ItemInfoTab::kTableId);
    ZrnRowBuilder row(400);
    // The id at offset 0 must be the one the cell messages carry.
    row.U16(0, kBenchPotion).Text(2, 32, "RedPotion").Text(34, 64, "Red Potion").U32(102, 24).U32(106, 50);
    writer.AddRow(row);
    data.WriteBytes("ResSystem/ItemInfo.zrn", writer.Build());
}

// The first 144 messages fill bag cells 0 to 143; the other 56 start again at cell 0 of the item
// page and end at cell 55, so no cell is used twice.
std::vector<std::vector<std::uint8_t>> MapChangeCells() {
    std::vector<std::vector<std::uint8_t>> messages;
    for (int i = 0; i < kCellChanges; ++i) {
        const auto kind = static_cast<std::uint8_t>(i < 144 ? ItemLocation::kBag : ItemLocation::kItemPage);
        const auto location = ItemLocation::Make(kind, static_cast<std::uint16_t>(i % 144));
        // The same location is written twice, low byte first, then the item id. The id's high byte
        // is a fixed 0, so kBenchPotion has to stay below 256.
        std::vector<std::uint8_t> body = {static_cast<std::uint8_t>(location), static_cast<std::uint8_t>(location >> 8),
                                          static_cast<std::uint8_t>(location), static_cast<std::uint8_t>(location >> 8),
                                          static_cast<std::uint8_t>(kBenchPotion), 0};
        // 101 zero bytes follow the 6 set above, which makes each message 107 bytes.
        body.resize(body.size() + 101, 0);
        messages.push_back(std::move(body));
    }
    return messages;
}

void BM_ItemCellChangesOfAMapChange(benchmark::State& state) {
    platform::SetLogSink([](platform::LogLevel, std::string_view) {});
    TestDataRoot data("item_bench");
    WriteItemTable(data);
    if (!ItemInfoTab::Load("ResSystem\\ItemInfo.zrn")) {
        state.SkipWithError("no item table");
        return;
    }
    {
        GameFrameWork game;
        const auto messages = MapChangeCells();
        double totalMs = 0.0;
        std::size_t extra = 0;
        for (auto _ : state) {
            // Clearing comes before the counting and the clock, so neither includes the removal of
            // the last pass's items.
            ItemContainer::Instance().ClearAll();
            // The counter encloses both clock reads, and the messages already exist, so their
            // vectors are not counted.
            bench::StartCountingAllocations();
            const auto start = std::chrono::steady_clock::now();
            for (const std::vector<std::uint8_t>& message : messages) {
                GameMessageTable::Route(game, 12, 1, static_cast<std::int32_t>(message.size()), message.data(), -1);
            }
            totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            const std::size_t allocations = bench::StopCountingAllocations();
            // One allocation per item is allowed: 203 give 3 extra, 200 or fewer give 0, without
            // the unsigned subtraction wrapping. Each pass overwrites the value, so the counter
            // shows the last one.
            extra = allocations > static_cast<std::size_t>(kCellChanges) ? allocations - kCellChanges : 0;
        }
        // One iteration is all 200 messages, so the 2 ms goal leaves 10 us for each.
        const double each = state.iterations() ? totalMs / static_cast<double>(state.iterations()) : 0.0;
        state.counters["ms"] = each;
        state.counters["goal_ratio"] = each / kCellChangeGoalMs;
        state.counters["extra_allocations"] = static_cast<double>(extra);
        // The items go before the table they were made from is released.
        ItemContainer::Instance().ClearAll();
    }
    ItemInfoTab::ReleaseInstance();
    platform::SetLogSink(nullptr);
}
BENCHMARK(BM_ItemCellChangesOfAMapChange)->Unit(benchmark::kMillisecond)->Iterations(BenchAmount(200, 1));

void BM_ItemShopTableOf200Entries(benchmark::State& state) {
    platform::SetLogSink([](platform::LogLevel, std::string_view) {});
    {
        GameFrameWork game;
        // The entry count 200 comes first, low byte first, then two more header bytes. With 3
        // bytes an entry the table is 604 bytes long.
        std::vector<std::uint8_t> table = {200, 0, 0x34, 0x12};
        for (int i = 0; i < 200; ++i) {
            // The first byte of an entry runs from 0 to 23 and starts over, so the 200 entries go
            // round it eight times and a third.
            table.push_back(static_cast<std::uint8_t>(i % 24 == 0 ? 0 : i % 24));
            table.push_back(static_cast<std::uint8_t>(100 + i));
            table.push_back(0);
        }
        double totalUs = 0.0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            GameMessageTable::Route(game, 15, 9, static_cast<std::int32_t>(table.size()), table.data(), -1);
            totalUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        }
        const double each = state.iterations() ? totalUs / static_cast<double>(state.iterations()) : 0.0;
        state.counters["us"] = each;
        state.counters["goal_ratio"] = each / kShopTableGoalUs;
    }
    platform::SetLogSink(nullptr);
}
BENCHMARK(BM_ItemShopTableOf200Entries)->Unit(benchmark::kMicrosecond)->Iterations(BenchAmount(1000, 1));

} // namespace
