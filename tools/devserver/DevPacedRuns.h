#pragma once
// The runs of the zone role's timed scenarios (the sight crowd, the walkers, the combat
// texts), one a connection: the point the run gathers round, the step it is at and when
// the next step is due. Tick hands each due step to the scenario; a server held up for
// long catches up a few steps, not the whole wait.

#include "tools/devserver/DevLogin.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace devserver {

// A scenario that keeps nothing of its own in a run.
struct DevNothingOwn {};

// What every run keeps, and the scenario's own part of it.
template <typename Own = DevNothingOwn>
struct DevPacedRun {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    long long nextMs = 0;
    int step = 0; // steps taken so far
    int paceMs = 0;
    Own own{};
};

template <typename Own = DevNothingOwn>
class DevPacedRuns {
public:
    using Run = DevPacedRun<Own>;
    static constexpr int kMaxStepsPerTick = 8;

    // A new run of the connection round (x, y), its first step due a pace from now; null
    // when the connection runs already (a second start changes nothing).
    Run* Begin(int connection, std::uint32_t x, std::uint32_t y, long long nowMs, int paceMs) {
        if (IsRunning(connection)) {
            return nullptr;
        }
        Run& run = m_runs[connection];
        run.x = x;
        run.y = y;
        run.paceMs = paceMs;
        run.nextMs = nowMs + paceMs;
        return &run;
    }
    void Stop(int connection) { m_runs.erase(connection); }
    // The connection's run; null when it runs none.
    Run* Find(int connection) {
        const auto found = m_runs.find(connection);
        return found == m_runs.end() ? nullptr : &found->second;
    }
    bool IsRunning(int connection) const { return m_runs.count(connection) != 0; }

    // The messages each run is due by `nowMs`: `takeStep(run)` gives one step's messages
    // (run.step counts the steps before it); a run paced at 0 takes none.
    template <typename TakeStep>
    std::vector<std::pair<int, DevReply>> Tick(long long nowMs, TakeStep&& takeStep) {
        std::vector<std::pair<int, DevReply>> due;
        for (auto& [connection, run] : m_runs) {
            if (run.paceMs <= 0) {
                continue;
            }
            for (int steps = 0; nowMs >= run.nextMs; ++steps) {
                if (steps == kMaxStepsPerTick) {
                    run.nextMs = nowMs + run.paceMs;
                    break;
                }
                for (DevReply& reply : takeStep(run)) {
                    due.emplace_back(connection, std::move(reply));
                }
                ++run.step;
                run.nextMs += run.paceMs;
            }
        }
        return due;
    }

private:
    std::map<int, Run> m_runs;
};

} // namespace devserver
