// The guild academy list window on the demo data: one academy list message (38/12) of 300
// academies taken by the select task, stored, shown and sorted by the second figure.
// Goal: under 1 ms; the "goal_ratio" counter is the measured time over the goal (below 1
// meets it).

#include "bench/BenchBrief.h"
#include "bench/windows/DemoWindowBenchScreen.h"
#include "data/ByteFields.h"
#include "game/ITask.h"
#include "windows/guild/GuildAcademySelectWin.h"
#include "windows/guild/GuildAcademyTask.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr double kAcademyListGoalUs = 1000.0;
constexpr std::uint32_t kAcademyListBenchEntries = 300;

struct AcademyListBenchScreen : DemoWindowBenchScreen {
    AcademyListBenchScreen() : DemoWindowBenchScreen("guild_academy_list_bench") {
        TextData3::Load("ResSystem\\TextData3.zrn");
        m_spRoot = new ITask();
        ITask::SetRootTask(m_spRoot);
        GuildAcademySelectTask::New(nullptr);
        TickTasks(0.0f);
        m_pkWin = GuildAcademySelectTask::GetSelectWin();
        // The list's first message (bit 0 empties the list) of every academy.
        m_kList.assign(11, 0);
        PutU16(m_kList.data(), GuildAcademySelectTask::kListResult);
        m_kList[2] = 1;
        PutU32(m_kList.data() + 7, kAcademyListBenchEntries);
        for (std::uint32_t i = 0; i < kAcademyListBenchEntries; ++i) {
            std::uint8_t entry[GuildAcademySelectWin::kEntrySize] = {};
            char name[21];
            std::snprintf(name, sizeof(name), "Academy%04u", static_cast<unsigned>((i * 7919u) % 10000u));
            std::memcpy(entry, name, std::strlen(name));
            std::snprintf(name, sizeof(name), "Master%04u", static_cast<unsigned>(i));
            std::memcpy(entry + 16, name, std::strlen(name));
            PutU16(entry + 36, static_cast<std::uint16_t>(i % 50));
            PutU16(entry + 38, static_cast<std::uint16_t>((i * 37u) % 1000u));
            PutU16(entry + 40, static_cast<std::uint16_t>(i % 60));
            m_kList.insert(m_kList.end(), entry, entry + sizeof(entry));
        }
    }
    ~AcademyListBenchScreen() {
        m_kMgr.CloseAll();
        GuildAcademySelectTask::Release();
        ITask::FinishTree(m_spRoot);
        TickTasks(0.0f);
        ITask::SetRootTask(nullptr);
        m_spRoot = nullptr;
    }

    NiPointer<ITask> m_spRoot;
    GuildAcademySelectWin* m_pkWin = nullptr;
    std::vector<std::uint8_t> m_kList;
};

// Each iteration empties the window's stored rows (as a refresh does) and hands it the
// list message: every entry stored, the rows shown and sorted.
void BM_GuildAcademyList300FilledAndSorted(benchmark::State& state) {
    AcademyListBenchScreen kScreen;
    if (!kScreen.m_pkWin) {
        state.SkipWithError("no academy list window");
        return;
    }
    double fillUs = 0.0;
    for (auto _ : state) {
        kScreen.m_pkWin->Clear();
        const auto start = std::chrono::steady_clock::now();
        DispatchPacketToTasks(38, 12, static_cast<std::int32_t>(kScreen.m_kList.size()), kScreen.m_kList.data());
        fillUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    if (kScreen.m_pkWin->GetRowCount() != static_cast<std::int32_t>(kAcademyListBenchEntries)) {
        state.SkipWithError("the list lost rows");
        return;
    }
    const double runs = state.iterations() ? static_cast<double>(state.iterations()) : 1.0;
    state.counters["fill_us"] = fillUs / runs;
    state.counters["goal_ratio"] = fillUs / runs / kAcademyListGoalUs;
}
BENCHMARK(BM_GuildAcademyList300FilledAndSorted)->Iterations(BenchAmount(300, 3));

} // namespace
