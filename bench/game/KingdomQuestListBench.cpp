// The kingdom-quest list (22/29) with 300 records of 141 bytes into a list holding 150 of
// them: half replace their records by id, half are appended. Between the measured
// messages the appended ids are removed again (22/30, not measured). Goal: 1 ms;
// "goal_ratio" is the measured time over the goal (below 1 meets it).

#include "bench/BenchBrief.h"
#include "data/ByteFields.h"
#include "game/GameFrameWork.h"
#include "game/GameMessageTable.h"
#include "platform/Log.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

std::vector<std::uint8_t> QuestListMessage(std::uint16_t usCount) {
    constexpr std::size_t kRecord = 141;
    std::vector<std::uint8_t> kBody(2 + usCount * kRecord, 0);
    PutU16(kBody.data(), usCount);
    for (std::uint16_t i = 0; i < usCount; ++i) {
        std::uint8_t* pucRecord = kBody.data() + 2 + i * kRecord;
        PutU32(pucRecord, 1000u + i);
        pucRecord[4] = static_cast<std::uint8_t>(i % 11);
    }
    return kBody;
}

// 22/30 for the ids from `uiFirst` on.
std::vector<std::uint8_t> QuestRemoveMessage(std::uint32_t uiFirst, std::uint16_t usCount) {
    std::vector<std::uint8_t> kBody(2 + usCount * 4, 0);
    PutU16(kBody.data(), usCount);
    for (std::uint16_t i = 0; i < usCount; ++i) {
        PutU32(kBody.data() + 2 + i * 4, uiFirst + i);
    }
    return kBody;
}

void BM_KingdomQuestList300(benchmark::State& state) {
    platform::SetLogSink([](platform::LogLevel, std::string_view) {});
    {
        GameFrameWork kGame;
        const std::vector<std::uint8_t> kHalf = QuestListMessage(150);
        const std::vector<std::uint8_t> kMessage = QuestListMessage(300);
        const std::vector<std::uint8_t> kRemove = QuestRemoveMessage(1150, 150);
        const auto iLength = static_cast<std::int32_t>(kMessage.size());
        GameMessageTable::Route(kGame, 22, 29, static_cast<std::int32_t>(kHalf.size()), kHalf.data(), -1);
        double dTotalUs = 0.0;
        for (auto _ : state) {
            const auto kStart = std::chrono::steady_clock::now();
            GameMessageTable::Route(kGame, 22, 29, iLength, kMessage.data(), -1);
            dTotalUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - kStart).count();
            GameMessageTable::Route(kGame, 22, 30, static_cast<std::int32_t>(kRemove.size()), kRemove.data(), -1);
        }
        if (kGame.GetKingdomQuests().m_kQuests.GetCount() != 150) {
            state.SkipWithError("the list did not go back to 150 quests");
        }
        const double dIterations = state.iterations() ? static_cast<double>(state.iterations()) : 1.0;
        state.counters["us"] = dTotalUs / dIterations;
        state.counters["goal_ratio"] = dTotalUs / dIterations / 1000.0;
    }
    platform::SetLogSink(nullptr);
}
BENCHMARK(BM_KingdomQuestList300)->Iterations(BenchAmount(500, 10));

} // namespace
