// The guild list window on the demo data with 1,000 guilds from the guild list task: a
// header click (the entries sorted and the rows rebuilt) and a search by guild name (the
// entries sorted, filtered and the first match marked). Goal: under 3 ms each; the
// "goal_ratio" counters are the measured times over the goal (below 1 meets it).

#include "bench/BenchBrief.h"
#include "bench/windows/DemoWindowBenchScreen.h"
#include "data/ByteFields.h"
#include "game/ITask.h"
#include "ui/EditWin.h"
#include "ui/SlideListWin.h"
#include "windows/guild/GuildListTask.h"
#include "windows/guild/GuildListWin.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double kGuildListGoalUs = 3000.0;
constexpr std::uint16_t kGuildListBenchGuilds = 1000;

struct GuildListBenchScreen : DemoWindowBenchScreen {
    GuildListBenchScreen() : DemoWindowBenchScreen("guild_list_bench") {
        TextData3::Load("ResSystem\\TextData3.zrn");
        m_spRoot = new ITask();
        ITask::SetRootTask(m_spRoot);
        GuildListTask* task = GuildListTask::New(nullptr);
        TickTasks(0.0f);
        m_pkWin = task->GetListWin();
        if (!m_pkWin) {
            return;
        }
        m_kMgr.Open(m_pkWin);
        // One chunk of every guild, then the end of the list.
        std::vector<std::uint8_t> chunk(7, 0);
        PutU16(chunk.data(), GuildListTask::kChunkResult);
        chunk[2] = GuildListTask::kClearFlag;
        PutU16(chunk.data() + 3, kGuildListBenchGuilds);
        PutU16(chunk.data() + 5, kGuildListBenchGuilds);
        for (std::uint16_t i = 0; i < kGuildListBenchGuilds; ++i) {
            std::uint8_t entry[GuildListEntry::kWireSize] = {};
            char name[17];
            std::snprintf(name, sizeof(name), "Guild%04u%s", static_cast<unsigned>((i * 7919u) % 10000u),
                          i % 3 == 0 ? "Lion" : "Bear");
            std::memcpy(entry + 4, name, std::strlen(name));
            std::snprintf(name, sizeof(name), "Master%04u", static_cast<unsigned>(i));
            std::memcpy(entry + 20, name, std::strlen(name));
            entry[40] = static_cast<std::uint8_t>(i % 2);
            entry[41] = static_cast<std::uint8_t>(i % 60);
            PutU16(entry + 42, static_cast<std::uint16_t>(i % 400));
            chunk.insert(chunk.end(), entry, entry + sizeof(entry));
        }
        DispatchPacketToTasks(29, 4, static_cast<std::int32_t>(chunk.size()), chunk.data());
        const std::uint8_t end[2] = {0x30, 0x1C};
        DispatchPacketToTasks(29, 4, 2, end);
    }
    ~GuildListBenchScreen() {
        m_kMgr.CloseAll();
        GuildListTask::Release();
        ITask::FinishTree(m_spRoot);
        TickTasks(0.0f);
        ITask::SetRootTask(nullptr);
        m_spRoot = nullptr;
    }

    NiPointer<ITask> m_spRoot;
    GuildListWin* m_pkWin = nullptr;
};

// Each iteration clicks the next header (the entries sorted and the rows rebuilt), then
// searches for the next text (sorted, filtered, the first matches marked); both are timed
// apart. One screen serves both, so the demo data is written once.
void BM_GuildList1000SortAndSearch(benchmark::State& state) {
    GuildListBenchScreen kScreen;
    if (!kScreen.m_pkWin || kScreen.m_pkWin->GetList()->GetRowCount() != kGuildListBenchGuilds) {
        state.SkipWithError("no guild list");
        return;
    }
    const char* texts[] = {"Lion", "12", "Bear"};
    std::size_t next = 0;
    std::int32_t command = GuildListWin::CMD_SORT_GUILD;
    double sortUs = 0.0;
    double searchUs = 0.0;
    const auto since = [](std::chrono::steady_clock::time_point start) {
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    };
    for (auto _ : state) {
        // Sorting while a search is in force rebuilds the filtered rows: show all first.
        kScreen.m_pkWin->OnCommand(GuildListWin::CMD_SHOW_ALL, 0);
        auto start = std::chrono::steady_clock::now();
        kScreen.m_pkWin->OnCommand(command, 0);
        sortUs += since(start);
        command = command == GuildListWin::CMD_SORT_NUMBER_B ? GuildListWin::CMD_SORT_GUILD : command + 1;
        kScreen.m_pkWin->GetSearchEdit()->SetText(texts[next++ % 3]);
        start = std::chrono::steady_clock::now();
        kScreen.m_pkWin->OnCommand(GuildListWin::CMD_SEARCH, 0);
        searchUs += since(start);
    }
    const double runs = state.iterations() ? static_cast<double>(state.iterations()) : 1.0;
    state.counters["sort_us"] = sortUs / runs;
    state.counters["search_us"] = searchUs / runs;
    state.counters["sort_goal_ratio"] = sortUs / runs / kGuildListGoalUs;
    state.counters["search_goal_ratio"] = searchUs / runs / kGuildListGoalUs;
}
BENCHMARK(BM_GuildList1000SortAndSearch)->Iterations(BenchAmount(300, 3));

} // namespace
