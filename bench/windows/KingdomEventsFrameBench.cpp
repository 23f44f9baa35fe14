// The kingdom quest's and the events' windows on the demo data. The live ranking takes one
// 22/33 of 100 entries onto 100 known players (every entry overwrites its player, the
// places follow the scores, the list is drawn again): goal under 1 ms a message. One frame
// of the timers (the kingdom quest's, the dungeon's, the event's and the stop-watch, all
// counting) and of the attendance polling (a claimable reward, the month done) as the game
// screen runs them: goal under 50 us a frame. "goal_ratio" is the measured time over the
// goal (below 1 meets it).

#include "bench/BenchBrief.h"
#include "bench/windows/DemoWindowBenchScreen.h"
#include "data/SmallIdTables.h"
#include "effects/EffectMgr.h"
#include "windows/character/PkRealTiemRankWin.h"
#include "windows/quest/AttendCheckWin.h"
#include "windows/quest/EventTimeWin.h"
#include "windows/quest/IDTimeWin.h"
#include "windows/quest/KQuestTimeWin.h"
#include "windows/quest/PuzzleTimeWin.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr double kLiveRankGoalUs = 1000.0;
constexpr double kEventFrameGoalUs = 50.0;
constexpr int kLiveRankPlayers = 100;

struct EventsBenchScreen : DemoWindowBenchScreen {
    EventsBenchScreen() : DemoWindowBenchScreen("events_bench") {
        TextData3::Load("ResSystem\\TextData3.zrn");
        AttendRewardTab::Load("ResSystem\\AttendReward.zrn");
        m_kEffects.Initialize();
    }
    ~EventsBenchScreen() { AttendRewardTab::ReleaseInstance(); }

    EffectMgr m_kEffects;
};

template <class F> double TimedUs(F&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void Report(benchmark::State& state, double totalUs, double goalUs) {
    const double each = state.iterations() ? totalUs / static_cast<double>(state.iterations()) : 0.0;
    state.counters["us"] = each;
    state.counters["goal_ratio"] = each / goalUs;
}

void BM_LiveRankingOf100(benchmark::State& state) {
    EventsBenchScreen kScreen;
    PkRealTiemRankWin* pkRank = PkRealTiemRankWin::New(nullptr);
    if (!pkRank) {
        state.SkipWithError("no live ranking");
        return;
    }
    std::vector<std::string> kNames;
    for (int i = 0; i < kLiveRankPlayers; ++i) {
        kNames.push_back("Fighter" + std::to_string(i));
        pkRank->AddOrUpdate(kNames.back(), i, 0, 0);
    }
    double totalUs = 0.0;
    std::int32_t iRound = 0;
    for (auto _ : state) {
        ++iRound;
        totalUs += TimedUs([&] {
            for (int i = 0; i < kLiveRankPlayers; ++i) {
                // The order changes every message: every player moves.
                pkRank->AddOrUpdate(kNames[static_cast<std::size_t>(i)], (i * 37 + iRound * 11) % 997, i % 5, i % 7);
            }
        });
    }
    Report(state, totalUs, kLiveRankGoalUs);
}
BENCHMARK(BM_LiveRankingOf100)->Iterations(BenchAmount(300, 3));

void BM_TimersAndAttendanceFrame(benchmark::State& state) {
    EventsBenchScreen kScreen;
    KQuestTimeWin* pkQuest = KQuestTimeWin::New(nullptr);
    IDTimeWin* pkDungeon = IDTimeWin::New(nullptr);
    EventTimeWin* pkEvent = EventTimeWin::New(nullptr);
    PuzzleTimeWin* pkWatch = PuzzleTimeWin::New(nullptr);
    AttendCheckWin* pkCalendar = AttendCheckWin::New(nullptr);
    if (!pkQuest || !pkDungeon || !pkEvent || !pkWatch || !pkCalendar) {
        state.SkipWithError("no timers or calendar");
        return;
    }
    // Every timer counting for longer than the run; the first week attended on day 8.
    float fTime = 0.0f;
    pkQuest->SetRemainingTime(60000, fTime);
    pkDungeon->Start(60000, fTime);
    pkEvent->Start(fTime);
    pkWatch->Start(3599, fTime);
    std::uint8_t aucMarks[AttendCheckWin::kDays] = {1, 1, 1, 1, 1, 1, 1};
    AttendStartDate kStart;
    kStart.m_aiFields = {0, 0, 0, 1, 11, 126, 0, 0, 0};
    pkCalendar->Setup(kStart, 8, aucMarks, nullptr, 0);
    for (RkWin* pkWin : std::initializer_list<RkWin*>{pkQuest, pkDungeon, pkEvent, pkWatch, pkCalendar}) {
        kScreen.m_kMgr.Open(pkWin);
    }
    kScreen.m_kMgr.ProcessRequests();
    double totalUs = 0.0;
    bool bLit = false;
    for (auto _ : state) {
        fTime += 0.25f;
        totalUs += TimedUs([&] {
            for (RkWin* pkWin : std::initializer_list<RkWin*>{pkQuest, pkDungeon, pkEvent, pkWatch, pkCalendar}) {
                pkWin->Update(fTime);
            }
            bLit = pkCalendar->HasClaimableReward() && !pkCalendar->IsMonthDone();
        });
        benchmark::DoNotOptimize(bLit);
    }
    Report(state, totalUs, kEventFrameGoalUs);
}
BENCHMARK(BM_TimersAndAttendanceFrame)->Iterations(BenchAmount(20000, 10));

} // namespace
