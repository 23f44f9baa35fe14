// The new-quest notice's scan of 5,000 quest rows against 300 quest records (goal: under
// 0.2 ms a frame). The shown notice scans twice a second and on a new level, the game
// screen when the quest data changed: this is the cost of one such frame.

#include "data/CDataReader.h"
#include "data/CQuest.h"
#include "data/QuestInfoRow.h"
#include "data/QuestInfoTable.h"
#include "tools/zrn/QuestDataWriter.h"
#include "tools/zrn/ZrnWriter.h"
#include "windows/quest/QuestNewsWin.h"

#include <benchmark/benchmark.h>

#include <set>
#include <vector>

namespace {

constexpr std::uint16_t kNewsBenchRows = 5000;
constexpr std::uint16_t kNewsBenchRecords = 300;

// A player of level 40: the quests of levels 1 to 250 are open to him, the records are
// quests being done, finished and given up.
class NewsBenchQuests : public CQuest {
public:
    explicit NewsBenchQuests(const QuestInfoTable* table) : CQuest(table) {}
    std::uint8_t GetPlayerLevel() override { return 40; }
};

void BM_QuestNewsScan5000x300(benchmark::State& state) {
    QuestDataWriter writer;
    for (std::uint16_t id = 1; id <= kNewsBenchRows; ++id) {
        ZrnRowBuilder row(QuestInfoRow::kFixedSize);
        row.U16(0x04, id).U8(0x11, static_cast<std::uint8_t>(id % 8)).U8(0x18, 1);
        row.U8(0x1a, 1).U8(0x1b, static_cast<std::uint8_t>(1 + id % 200)).U8(0x1c, 250);
        writer.AddRow(row);
    }
    const std::vector<std::uint8_t> bytes = writer.Build();
    CDataReader names;
    QuestInfoTable table(&names);
    table.LoadFromMemory(bytes.data(), bytes.size(), QuestInfoTable::kLoadWhole);
    NewsBenchQuests quests(&table);
    quests.ReserveRecords(kNewsBenchRecords);
    for (std::uint16_t i = 0; i < kNewsBenchRecords; ++i) {
        QuestRecord record;
        record.SetQuestId(static_cast<std::uint16_t>(1 + i * (kNewsBenchRows / kNewsBenchRecords)));
        record.SetStatus(static_cast<std::uint8_t>(i % 3 == 0 ? 6 : i % 3 == 1 ? 2 : 4));
        quests.AddQuestRecord(record);
    }
    std::set<std::uint16_t> news;
    QuestNewsWin::Counts counts;
    for (auto _ : state) {
        benchmark::DoNotOptimize(QuestNewsWin::ScanNews(quests, 40, news, counts));
    }
    state.counters["news"] = static_cast<double>(news.size());
}
BENCHMARK(BM_QuestNewsScan5000x300)->Unit(benchmark::kMicrosecond);

} // namespace
