// The guild academy window on the demo data refreshed on its member tab: the academy of 50
// members (38/14) and a history of 100 events (38/144) taken by the academy task, then each
// iteration one refresh, which rebuilds the member list (sorted) and the history list.
// Goal: under 0.5 ms; the "goal_ratio" counter is the measured time over the goal (below 1
// meets it).

#include "bench/BenchBrief.h"
#include "bench/windows/DemoWindowBenchScreen.h"
#include "data/AccountCharData.h"
#include "data/ByteFields.h"
#include "data/CGuildAcademyMember.h"
#include "game/ITask.h"
#include "ui/SlideListWin.h"
#include "windows/guild/CClientGuildAcademy.h"
#include "windows/guild/GuildAcademyTask.h"
#include "windows/guild/GuildAcademyWin.h"
#include "windows/guild/GuildTask.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Builds two message bodies in memory, sends them through the task tree and times only the
// window's Refresh. The screen's constructor sets the root task, makes the guild task, the academy
// task and the window, sends the messages and opens the window last; its destructor closes the
// windows before it releases the tasks. The member and event counts serve twice: they size the
// messages, and after the run they are compared with the rows of the two lists.
constexpr double kAcademyRefreshGoalUs = 500.0;
constexpr std::uint16_t kAcademyRefreshMembers = 50;
constexpr std::uint16_t kAcademyRefreshEvents = 100;
constexpr std::uint16_t kAcademyHistoryReply = 12680;
// The four kinds of events the history shows.
constexpr std::uint32_t kAcademyFirstEventKind = 100;

// 38/14: u16 (not read), first record, count, then the 109-byte records.
std::vector<std::uint8_t> AcademyBenchMembers() {
    // The header is 6 bytes, so the body ends up as 6 + 50 * 109 = 5,456 bytes. The first record
    // index stays 0, as the whole list fits in one message.
    std::vector<std::uint8_t> body(6, 0);
    PutU16(body.data() + 4, kAcademyRefreshMembers);
    for (std::uint16_t i = 0; i < kAcademyRefreshMembers; ++i) {
        std::uint8_t record[CGuildAcademyMember::kRecordSize] = {};
        char name[21];
        // 37 and 100 share no factor, so the 50 names all differ and arrive out of order, which
        // gives the sort real work: i = 0, 1, 2, 3 makes Pupil00, Pupil37, Pupil74, Pupil11.
        std::snprintf(name, sizeof(name), "Pupil%02u", static_cast<unsigned>((i * 37u) % 100u));
        // The terminator is not copied; the zeroed record supplies it.
        std::memcpy(record, name, std::strlen(name));
        // Every third member gets 1, which makes 17 of the 50 (i = 0, 3, up to 48).
        PutU16(record + 85, static_cast<std::uint16_t>(i % 3 == 0 ? 1 : 0));
        record[89] = static_cast<std::uint8_t>(1 + i % 27);
        record[90] = static_cast<std::uint8_t>(1 + (i * 7) % 59);
        // Packs a date into one u32: the year from bit 1, the month from bit 12, the day from bit
        // 16. 2013 << 1 is 4026, still below 4096, so the year does not run into the month. For i
        // = 0 the value is 4026 + 4096 + 65536 = 73658.
        PutU32(record + 104, 2013u << 1 | (1u + i % 12) << 12 | (1u + i % 28) << 16);
        body.insert(body.end(), record, record + sizeof(record));
    }
    return body;
}

// 38/144: the reply code, the count at 4 and the 32-byte events from 8.
std::vector<std::uint8_t> AcademyBenchHistory() {
    std::vector<std::uint8_t> body(8, 0);
    PutU16(body.data(), kAcademyHistoryReply);
    PutU16(body.data() + 4, kAcademyRefreshEvents);
    for (std::uint16_t i = 0; i < kAcademyRefreshEvents; ++i) {
        std::uint8_t event[CClientGuildAcademy::kHistorySize] = {};
        PutU16(event + 4, 2013);
        event[6] = static_cast<std::uint8_t>(1 + i % 12);
        event[7] = static_cast<std::uint8_t>(1 + i % 28);
        char name[21];
        // Names run from Pupil00 to Pupil49 and then repeat, so each appears in two events. They
        // are not the same set as the members' names, which reach beyond 49.
        std::snprintf(name, sizeof(name), "Pupil%02u", static_cast<unsigned>(i % 50));
        std::memcpy(event + 8, name, std::strlen(name));
        // Kinds 100 to 103 in turn, 25 events of each.
        PutU32(event + 28, kAcademyFirstEventKind + i % 4);
        body.insert(body.end(), event, event + sizeof(event));
    }
    return body;
}

struct AcademyRefreshBenchScreen : DemoWindowBenchScreen {
    AcademyRefreshBenchScreen() : DemoWindowBenchScreen("guild_academy_refresh_bench") {
        TextData3::Load("ResSystem\\TextData3.zrn");
        // This is the name of the first member record, so the player's own character is among the
        // members listed.
        AccountCharData::Instance().SetCharName("Pupil00");
        m_spRoot = new ITask();
        ITask::SetRootTask(m_spRoot);
        GuildTask::New(nullptr);
        GuildAcademyTask::New(nullptr);
        TickTasks(0.0f);
        m_pkWin = GuildAcademyWin::New(nullptr);
        const std::vector<std::uint8_t> members = AcademyBenchMembers();
        const std::vector<std::uint8_t> history = AcademyBenchHistory();
        // Both tasks and the window exist by now, and the data is in place before the window is
        // opened and its tab shown.
        DispatchPacketToTasks(38, 14, static_cast<std::int32_t>(members.size()), members.data());
        DispatchPacketToTasks(38, 144, static_cast<std::int32_t>(history.size()), history.data());
        // Without a window the constructor still finishes; the benchmark tests the same pointer
        // and reports the error.
        if (m_pkWin) {
            m_kMgr.Open(m_pkWin);
            m_pkWin->ShowTab(1);
        }
    }
    ~AcademyRefreshBenchScreen() {
        m_kMgr.CloseAll();
        GuildAcademyTask::Release();
        GuildTask::Release();
        ITask::FinishTree(m_spRoot);
        TickTasks(0.0f);
        ITask::SetRootTask(nullptr);
        m_spRoot = nullptr;
        // AccountCharData is a shared instance that outlives this screen, so the name set by the
        // constructor must not stay for the next benchmark.
        AccountCharData::Instance().SetCharName("");
    }

    NiPointer<ITask> m_spRoot;
    GuildAcademyWin* m_pkWin = nullptr;
};

void BM_GuildAcademyRefresh50MembersAnd100Events(benchmark::State& state) {
    AcademyRefreshBenchScreen kScreen;
    if (!kScreen.m_pkWin) {
        state.SkipWithError("no academy window");
        return;
    }
    double refreshUs = 0.0;
    for (auto _ : state) {
        // The clock is read around Refresh alone, so the counters leave out the cost of the loop
        // itself.
        const auto start = std::chrono::steady_clock::now();
        kScreen.m_pkWin->Refresh();
        refreshUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    // Checked once after the loop: a window that lost its rows would refresh quickly and report a
    // time that means nothing.
    if (kScreen.m_pkWin->GetMemberList()->GetRowCount() != kAcademyRefreshMembers ||
        kScreen.m_pkWin->GetHistoryList()->GetRowCount() != kAcademyRefreshEvents) {
        state.SkipWithError("the window lost rows");
        return;
    }
    // Avoids a division by zero if no iteration ran. A mean of 250 us would give a goal_ratio of
    // 0.5.
    const double runs = state.iterations() ? static_cast<double>(state.iterations()) : 1.0;
    state.counters["refresh_us"] = refreshUs / runs;
    state.counters["goal_ratio"] = refreshUs / runs / kAcademyRefreshGoalUs;
}
BENCHMARK(BM_GuildAcademyRefresh50MembersAnd100Events)->Iterations(BenchAmount(300, 3));

} // namespace
