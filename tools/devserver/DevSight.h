#pragma once
// The zone role's sight scenario: once a client reports its map ready (6/3), 50 players
// and 150 monsters stand around the character, sent as the player list 7/7 and the
// monster list 7/9; then, every pacing step, one actor leaves sight (7/14) and one that
// left earlier comes back (7/6 or 7/8) at its own place, so that 20 of the 200 are always
// away. A pacing of 0 sends the lists only (a still scene for shots).
//
// The crowd stands in rows: arcs across the first quadrant (5 to 85 degrees; positions on
// the wire are unsigned) from kCrowdNearest units of the character's point outward, the
// rows and the actors in a row kCrowdSpacing apart, players and monsters mixed. Nobody
// stands nearer the character, so the player has room, and the walkers' squares (within
// 340 units of the point, DevWalkers) stay clear of the crowd.

#include "tools/devserver/DevLogin.h"
#include "tools/devserver/DevPacedRuns.h"

#include <cstdint>
#include <string>
#include <vector>

namespace devserver {

class DevSight {
public:
    static constexpr int kPlayerCount = 50;
    static constexpr int kMobCount = 150;
    static constexpr int kActorCount = kPlayerCount + kMobCount;
    static constexpr int kAwayCount = 20;
    static constexpr std::uint16_t kFirstPlayerHandle = 1000;
    static constexpr std::uint16_t kFirstMobHandle = 2000;
    static constexpr std::size_t kPlayerRecordSize = 235;
    static constexpr std::size_t kMobRecordSize = 149;
    static constexpr int kMaxStepsPerTick = DevPacedRuns<>::kMaxStepsPerTick;
    static constexpr double kCrowdNearest = 400.0;
    static constexpr double kCrowdSpacing = 50.0;

    // Starts the scenario on the connection around the point with its pacing step (a
    // second start while it runs changes nothing); the lists to send now.
    std::vector<DevReply> Start(int connection, std::uint32_t x, std::uint32_t y, long long nowMs,
                                int paceMs);
    void Stop(int connection) { m_runs.Stop(connection); }
    bool IsRunning(int connection) const { return m_runs.IsRunning(connection); }
    // The messages each running connection is due by `nowMs`.
    std::vector<std::pair<int, DevReply>> Tick(long long nowMs);

    // Actor `index` (0-49 players, 50-199 monsters): its handle and its record.
    static std::uint16_t HandleOf(int index);
    static std::vector<std::uint8_t> PlayerRecord(int index, std::uint32_t x, std::uint32_t y);
    static std::vector<std::uint8_t> MobRecord(int index, std::uint32_t x, std::uint32_t y);
    // A player record standing at (x, y) with every item slot empty.
    static std::vector<std::uint8_t> PlayerRecordOf(std::uint16_t handle, const std::string& name,
                                                    std::uint32_t x, std::uint32_t y,
                                                    std::uint8_t heading, std::uint8_t classId,
                                                    bool male);
    // Where actor `index` stands around (x, y).
    static void PlaceOf(int index, std::uint32_t x, std::uint32_t y, std::uint32_t& outX,
                        std::uint32_t& outY);

private:
    using Run = DevPacedRun<>;
    DevReply Come(const Run& run, int index) const;

    DevPacedRuns<> m_runs;
};

} // namespace devserver
