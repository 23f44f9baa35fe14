// The guild tournament's full battle board open on the demo data with 200 fighters of two
// guilds: one status message (29/221) of 50 known fighters with new values taken by the
// guild task, the board's rows shown again. Goal: under 0.3 ms a message; "goal_ratio" is
// the measured time over the goal (below 1 meets it).

#include "bench/BenchBrief.h"
#include "bench/windows/DemoWindowBenchScreen.h"
#include "data/ByteFields.h"
#include "data/TextData.h"
#include "game/GameServices.h"
#include "game/ITask.h"
#include "windows/guild/GuildTask.h"
#include "windows/guild/GuildTournamentWins.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr double kBoardUpdateGoalUs = 300.0;
constexpr std::uint32_t kBoardFighters = 200;
constexpr std::uint32_t kBoardUpdated = 50;

// A status message of the guild with `count` fighters from `first` on, their first value
// `value`.
std::vector<std::uint8_t> StatusMessage(std::uint8_t mode, std::uint32_t guild, std::uint32_t first,
                                        std::uint32_t count, std::uint32_t value) {
    std::vector<std::uint8_t> body(17 + 44 * count, 0);
    body[0] = mode;
    PutU32(body.data() + 1, guild);
    PutU32(body.data() + 5, value);
    PutU32(body.data() + 13, count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t* record = body.data() + 17 + 44 * i;
        std::snprintf(reinterpret_cast<char*>(record), 20, "Fighter%03u", first + i);
        for (std::uint32_t field = 0; field < 6; ++field) {
            PutU32(record + 20 + 4 * field, (value + first + i + field) % 97);
        }
    }
    return body;
}

struct TournamentBoardBenchScreen : DemoWindowBenchScreen {
    TournamentBoardBenchScreen() : DemoWindowBenchScreen("tournament_board_bench"), m_spRoot(new ITask()) {
        TextData3::Load("ResSystem\\TextData3.zrn");
        GetGameServices().m_kMakeWindow = [](const GameWinRequest& request) -> RkWin* {
            return request.m_eClass == GameWinClass::GTStatusWin ? GTStatusWin::New(request.m_pkOwner) : nullptr;
        };
        ITask::SetRootTask(m_spRoot);
        GuildTask* guild = GuildTask::New();
        TickTasks(0.0f);
        m_pkWin = guild ? guild->GetTournamentStatusWin() : nullptr;
        if (!m_pkWin) {
            return;
        }
        m_kMgr.Open(m_pkWin);
        for (std::uint32_t first = 0; first < kBoardFighters; first += kBoardUpdated) {
            const std::vector<std::uint8_t> body =
                StatusMessage(first == 0 ? 1 : 0, first < kBoardFighters / 2 ? 10 : 20, first, kBoardUpdated, 1);
            DispatchPacketToTasks(29, 221, static_cast<std::int32_t>(body.size()), body.data());
        }
    }
    ~TournamentBoardBenchScreen() {
        m_kMgr.CloseAll();
        GuildTask::Release();
        ITask::FinishTree(m_spRoot);
        TickTasks(0.0f);
        ITask::SetRootTask(nullptr);
        GetGameServices().m_kMakeWindow = nullptr;
    }

    NiPointer<ITask> m_spRoot;
    GTStatusWin* m_pkWin = nullptr;
};

void BM_GuildTournamentBoardUpdate(benchmark::State& state) {
    TournamentBoardBenchScreen kScreen;
    if (!kScreen.m_pkWin || kScreen.m_pkWin->GetMembers().size() != kBoardFighters) {
        state.SkipWithError("no board of 200 fighters");
        return;
    }
    // The messages of the run made before it: each updates 50 known fighters of the
    // second guild with new values.
    std::vector<std::vector<std::uint8_t>> bodies;
    for (std::uint32_t value = 0; value < 16; ++value) {
        bodies.push_back(StatusMessage(0, 20, kBoardFighters / 2 + (value % 2) * kBoardUpdated, kBoardUpdated, value));
    }
    double totalUs = 0.0;
    std::size_t next = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t>& body = bodies[next++ % bodies.size()];
        const auto start = std::chrono::steady_clock::now();
        DispatchPacketToTasks(29, 221, static_cast<std::int32_t>(body.size()), body.data());
        totalUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    if (kScreen.m_pkWin->GetMembers().size() != kBoardFighters) {
        state.SkipWithError("the update added fighters");
        return;
    }
    const double each = state.iterations() ? totalUs / static_cast<double>(state.iterations()) : 0.0;
    state.counters["us"] = each;
    state.counters["goal_ratio"] = each / kBoardUpdateGoalUs;
}
BENCHMARK(BM_GuildTournamentBoardUpdate)->Iterations(BenchAmount(2000, 10));

} // namespace
