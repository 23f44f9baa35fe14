#pragma once
// The zone role's combat-text scenario: once a client reports its map ready (6/3), a
// monster (the walker) stands near the character and walks to and fro; every pacing step a
// number floats over it (8/111; every third one in the healing digits). Result banners
// (8/119) belong to fights: the paced scenario throws none (the fight scenario script
// shows its own), so that no banner comes up over a dialog every few seconds. A pacing of
// 0 sends the walker, one number of each kind and the first banner, and nothing after
// them (a still scene for shots).

#include "tools/devserver/DevLogin.h"
#include "tools/devserver/DevPacedRuns.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace devserver {

class DevCombatText {
public:
    // Clear of the NPC walkers' handles (DevWalkers, from 3000).
    static constexpr std::uint16_t kWalkerHandle = 3100;
    static constexpr std::uint16_t kWalkerMob = 1;
    // The walker's west end, from the character's point, and its walk east: ahead and to
    // the left of where the camera first looks, beyond the NPC walkers' squares (within 340
    // units of the point) and clear of the crowd, which stands to the right (DevSight).
    // Positions on the wire are unsigned: a point nearer the map's edge clamps the end.
    static constexpr std::int32_t kWalkerOffsetX = -255;
    static constexpr std::int32_t kWalkerOffsetY = 380;
    static constexpr std::uint32_t kWalkLength = 240;
    static constexpr std::uint16_t kWalkSpeed = 60;
    static constexpr int kStepsPerWalk = 6;
    static constexpr int kMaxStepsPerTick = DevPacedRuns<>::kMaxStepsPerTick;

    // Starts the scenario on the connection around the point (a second start while it runs
    // changes nothing); the messages to send now.
    std::vector<DevReply> Start(int connection, std::uint32_t x, std::uint32_t y,
                                long long nowMs, int paceMs);
    void Stop(int connection) { m_runs.Stop(connection); }
    bool IsRunning(int connection) const { return m_runs.IsRunning(connection); }
    // The messages each running connection is due by `nowMs`.
    std::vector<std::pair<int, DevReply>> Tick(long long nowMs);

    // The messages of one step: 8/111 {handle, flags, amount}, 8/119 {index}, the walk 8/24.
    static DevReply Number(std::uint16_t handle, std::uint16_t amount, bool healing);
    static DevReply Banner(std::uint32_t index);
    static DevReply Walk(std::uint16_t handle, std::uint32_t fromX, std::uint32_t fromY,
                         std::uint32_t toX, std::uint32_t toY, std::uint16_t speed);
    // The amount of step `step` (1 to 9999, never twice the same in a row).
    static std::uint16_t AmountOf(int step);

private:
    using Run = DevPacedRun<>;
    std::vector<DevReply> Step(const Run& run) const;

    DevPacedRuns<> m_runs;
};

} // namespace devserver
