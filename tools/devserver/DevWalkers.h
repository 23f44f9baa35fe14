#pragma once
// The zone role's walkers: once a client reports its map ready (6/3), a few NPCs stand
// around the character (the monster list 7/9) and keep moving, each round a square of its
// own: every pacing step one of them walks (8/24) or runs (8/26) to the next corner, or
// follows a path (8/106) over the next two. A pacing of 0 sends the list only.
//
// The squares lie in a ring 250 units round the character's point, in the first quadrant
// where the point is near the map's corner (positions on the wire are unsigned).

#include "tools/devserver/DevLogin.h"
#include "tools/devserver/DevPacedRuns.h"

#include <cstdint>
#include <vector>

namespace devserver {

class DevWalkers {
public:
    static constexpr int kWalkerCount = 8;
    static constexpr std::uint16_t kFirstHandle = 3000;
    // The demo's person NPCs (guard, priest, hunter, sage), in turn.
    static constexpr std::uint16_t kWalkerMobIds[4] = {20, 21, 22, 23};
    static std::uint16_t MobIdOf(int index) { return kWalkerMobIds[index % 4]; }
    static constexpr std::uint16_t kWalkSpeed = 60;
    static constexpr std::uint16_t kRunSpeed = 115;
    static constexpr std::uint32_t kRingRadius = 250;
    static constexpr std::uint32_t kSquareHalfSide = 60;
    static constexpr int kCorners = 4;
    static constexpr int kMaxStepsPerTick = DevPacedRuns<>::kMaxStepsPerTick;

    // Starts the walkers on the connection around the point with its pacing step (a second
    // start while they run changes nothing); the list to send now.
    std::vector<DevReply> Start(int connection, std::uint32_t x, std::uint32_t y, long long nowMs,
                                int paceMs);
    void Stop(int connection) { m_runs.Stop(connection); }
    bool IsRunning(int connection) const { return m_runs.IsRunning(connection); }
    // Every walker of the connection's run takes its next move at once (a run paced at 0
    // too): the moves to send; none when the connection runs no walkers.
    std::vector<DevReply> StepAll(int connection);
    // The moves each running connection is due by `nowMs`.
    std::vector<std::pair<int, DevReply>> Tick(long long nowMs);

    static std::uint16_t HandleOf(int index) {
        return static_cast<std::uint16_t>(kFirstHandle + index);
    }
    // Walker `index`'s monster record, standing at corner 0 of its square.
    static std::vector<std::uint8_t> MobRecord(int index, std::uint32_t x, std::uint32_t y);
    // Corner `corner` (mod 4) of walker `index`'s square round (x, y).
    static void CornerOf(int index, int corner, std::uint32_t x, std::uint32_t y,
                         std::uint32_t& outX, std::uint32_t& outY);

private:
    // Each walker's corner of its square it walks from next.
    struct Corners {
        int corners[kWalkerCount] = {};
    };
    using Run = DevPacedRun<Corners>;
    DevReply Move(Run& run, int index, int kind) const;
    // The move of the run's current step (its walker and its kind of move).
    DevReply MoveOfStep(Run& run) const;

    DevPacedRuns<Corners> m_runs;
};

} // namespace devserver
