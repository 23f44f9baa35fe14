// The guild war board open on the demo data with 50 wars (sorted by the other guild's name)
// and 100 guilds: one frame of the window manager's update, the countdown of every war row
// found by its war and redrawn as its second changes, the guild task's clock running at
// 60 frames a second. Goal: under 50 us a frame; "goal_ratio" is the measured time over the
// goal (below 1 meets it).

#include "bench/BenchBrief.h"
#include "bench/windows/DemoWindowBenchScreen.h"
#include "data/ByteFields.h"
#include "data/CGuild.h"
#include "data/TextData.h"
#include "game/ITask.h"
#include "ui/SlideListWin.h"
#include "windows/guild/GuildTask.h"
#include "windows/guild/GuildWarStateWin.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Fills the guild task with the player's own guild, a guild list and a war list, then times the
// window manager's update frame by frame. The wars use the ids and names of the first 50 guilds,
// so the two lists agree with each other. The own guild is sent before the window is made, and
// both lists arrive before the rows are built and sorted. Each frame moves the task clock first
// and then updates the windows with the same time.
constexpr double kWarBoardFrameGoalUs = 50.0;
constexpr std::uint16_t kWarBoardWars = 50;
constexpr std::uint16_t kWarBoardGuilds = 100;

// A negative command stands for message 4/18, which carries the own guild's data; other values are
// sent as commands of group 29.
void TakeGuildMessage(std::int32_t iCommand, const std::vector<std::uint8_t>& kBody) {
    DispatchPacketToTasks(iCommand < 0 ? 4 : 29, iCommand < 0 ? 18 : iCommand, static_cast<std::int32_t>(kBody.size()),
                          kBody.data());
}

struct WarBoardBenchScreen : DemoWindowBenchScreen {
    WarBoardBenchScreen() : DemoWindowBenchScreen("war_board_bench"), m_spRoot(new ITask()) {
        TextData3::Load("ResSystem\\TextData3.zrn");
        ITask::SetRootTask(m_spRoot);
        GuildTask::New();
        TickTasks(0.0f);
        std::vector<std::uint8_t> data(4 + CGuild::kRecordSize, 0);
        PutU32(data.data(), 1);
        // The own guild's id, 77, is used again below as the declaring guild of the first war.
        PutU32(data.data() + 4, 77);
        std::memcpy(data.data() + 8, "Lions", 5);
        TakeGuildMessage(-1, data);
        m_pkWin = GuildWarStateWin::New(nullptr);
        // Leaves before the lists are sent; the benchmark sees the null pointer and reports it.
        if (!m_pkWin) {
            return;
        }
        m_kMgr.Open(m_pkWin);
        std::vector<std::uint8_t> list(5 + CGuild::kListEntrySize * kWarBoardGuilds, 0);
        PutU16(list.data(), CGuild::kSuccess);
        list[2] = 1;
        PutU16(list.data() + 3, kWarBoardGuilds);
        std::vector<std::uint8_t> wars(5 + GuildWarEntry::kSize * kWarBoardWars, 0);
        PutU16(wars.data(), CGuild::kSuccess);
        wars[2] = 1;
        PutU16(wars.data() + 3, kWarBoardWars);
        for (std::uint16_t i = 0; i < kWarBoardGuilds; ++i) {
            char name[17];
            // 37 and 100 share no factor, so all 100 names differ and come unsorted: i = 1, 2, 3
            // gives Guild037, Guild074, Guild011.
            std::snprintf(name, sizeof(name), "Guild%03u", (i * 37u) % kWarBoardGuilds);
            std::uint8_t* entry = list.data() + 5 + CGuild::kListEntrySize * i;
            PutU32(entry, 100u + i);
            std::memcpy(entry + 4, name, std::strlen(name));
            entry[20] = static_cast<std::uint8_t>(i % 3);
            // Only guilds 100 to 149 get a war; 150 to 199 are in the guild list alone.
            if (i < kWarBoardWars) {
                std::uint8_t* war = wars.data() + 5 + GuildWarEntry::kSize * i;
                PutU32(war, 100u + i);
                std::memcpy(war + 4, name, std::strlen(name));
                // Spreads the state values 0 to 3 evenly over the rows.
                war[GuildWarEntry::kStateOffset] = static_cast<std::uint8_t>(i % 4);
                // Gives each war its own value, from 600 for i = 0 to 5,353 for i = 49, so no two
                // rows count down from the same number.
                PutU32(war + 22, 600u + 97u * i);
                // The guild declares one war; the others are declared on it (the list's key).
                PutU32(war + GuildWarEntry::kDeclaringGuildOffset, i == 0 ? 77u : 100u + i);
            }
        }
        TakeGuildMessage(37, list);
        TakeGuildMessage(39, wars);
        // Builds the rows of both lists from what the task now holds, so it has to follow the two
        // messages. The sort comes last, as it needs the rows.
        m_pkWin->RefreshList(0);
        m_pkWin->RefreshList(1);
        m_pkWin->OnCommand(GuildWarStateWin::CMD_WAR_SORT_FIRST + 1, 0);
    }
    // The window is closed while the guild task still exists; the root pointer itself is dropped
    // after this body, as a member.
    ~WarBoardBenchScreen() {
        m_kMgr.CloseAll();
        GuildTask::Release();
        ITask::FinishTree(m_spRoot);
        TickTasks(0.0f);
        ITask::SetRootTask(nullptr);
    }

    NiPointer<ITask> m_spRoot;
    GuildWarStateWin* m_pkWin = nullptr;
};

void BM_GuildWarBoardFrame(benchmark::State& state) {
    WarBoardBenchScreen kScreen;
    if (!kScreen.m_pkWin || !kScreen.m_pkWin->GetWarList()) {
        state.SkipWithError("no war board");
        return;
    }
    // An empty board would give a very fast frame, so the run is refused unless all 50 wars have a
    // row.
    if (kScreen.m_pkWin->GetWarList()->GetRowCount() != kWarBoardWars) {
        state.SkipWithError("the wars are not listed");
        return;
    }
    double totalUs = 0.0;
    float fTime = 0.0f;
    for (auto _ : state) {
        fTime += 1.0f / 60.0f;
        // Runs before the clock is read, so the task's own tick is not counted in "us", though the
        // library's reported time includes it.
        TickTasks(fTime);
        const auto start = std::chrono::steady_clock::now();
        kScreen.m_kMgr.Update(fTime);
        totalUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    // Zero iterations give 0 instead of a division by zero. A mean of 25 us would give a
    // goal_ratio of 0.5.
    const double each = state.iterations() ? totalUs / static_cast<double>(state.iterations()) : 0.0;
    state.counters["us"] = each;
    state.counters["goal_ratio"] = each / kWarBoardFrameGoalUs;
}
BENCHMARK(BM_GuildWarBoardFrame)->Iterations(BenchAmount(20000, 10));

} // namespace
