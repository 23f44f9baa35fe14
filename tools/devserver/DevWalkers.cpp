/*
 * Builds the monster list and the movement messages for eight NPCs that pace squares around a
 * character. CornerOf supplies every position, so the list and the later moves agree on where a
 * walker stands. Start registers a run with its centre point and returns the list. After that,
 * Tick or StepAll has MoveOfStep turn the run's step counter into a walker and a kind of move, and
 * Move builds the message and advances that walker's corner.
 */
#include "tools/devserver/DevWalkers.h"

#include <algorithm>
#include <cmath>

namespace devserver {

namespace {

constexpr std::size_t kWalkerRecordSize = 149;
// The moves in turn: walk, run, path.
constexpr int kWalkerKinds = 3;

} // namespace

void DevWalkers::CornerOf(int index, int corner, std::uint32_t x, std::uint32_t y,
                          std::uint32_t& outX, std::uint32_t& outY) {
    // Centres spread over a quarter ring when the point is near the map's corner, a full
    // one otherwise.
    const bool quarter = x < kRingRadius + kSquareHalfSide || y < kRingRadius + kSquareHalfSide;
    const double span = quarter ? 1.5707963 : 6.2831853;
    // The half step centres each walker in its share of the arc: walker 0 sits at 22.5 degrees on
    // the full ring and at 5.625 on the quarter one.
    const double angle = span * (index + 0.5) / kWalkerCount;
    const double centreX = x + kRingRadius * std::cos(angle);
    const double centreY = y + kRingRadius * std::sin(angle);
    static constexpr int kSignX[kCorners] = {-1, 1, 1, -1};
    static constexpr int kSignY[kCorners] = {-1, -1, 1, 1};
    // The second modulo brings a negative corner into range too (-1 gives 3), so callers may pass
    // corner + 2 unwrapped.
    const int c = ((corner % kCorners) + kCorners) % kCorners;
    // The quarter ring still needs the clamp: at x = 0 walker 7's centre lies near 24.5, so its
    // left corners would fall at about -35.5, which an unsigned coordinate cannot hold.
    outX = static_cast<std::uint32_t>(
        std::max(0.0, std::round(centreX + kSignX[c] * static_cast<double>(kSquareHalfSide))));
    outY = static_cast<std::uint32_t>(
        std::max(0.0, std::round(centreY + kSignY[c] * static_cast<double>(kSquareHalfSide))));
}

std::vector<std::uint8_t> DevWalkers::MobRecord(int index, std::uint32_t x, std::uint32_t y) {
    std::vector<std::uint8_t> record;
    AppendU16(record, HandleOf(index));
    record.push_back(1);
    AppendU16(record, MobIdOf(index));
    std::uint32_t px = 0;
    std::uint32_t py = 0;
    CornerOf(index, 0, x, y, px, py);
    AppendU32(record, px);
    AppendU32(record, py);
    record.push_back(static_cast<std::uint8_t>(index * 23 % 180)); // heading
    record.push_back(2);                                           // no extra field
    // The fields so far take 15 bytes and the rest become zero; byte 147 exists only after this.
    record.resize(kWalkerRecordSize, 0);
    record[147] = 2; // no map mark
    return record;
}

std::vector<DevReply> DevWalkers::Start(int connection, std::uint32_t x, std::uint32_t y,
                                        long long nowMs, int paceMs) {
    if (!m_runs.Begin(connection, x, y, nowMs, paceMs)) {
        return {};
    }
    std::vector<std::uint8_t> list{static_cast<std::uint8_t>(kWalkerCount)};
    for (int i = 0; i < kWalkerCount; ++i) {
        const std::vector<std::uint8_t> record = MobRecord(i, x, y);
        list.insert(list.end(), record.begin(), record.end());
    }
    return {{7, 9, list}};
}

DevReply DevWalkers::Move(Run& run, int index, int kind) const {
    std::vector<std::uint8_t> body;
    AppendU16(body, HandleOf(index));
    int& corner = run.own.corners[index];
    if (kind == 2) {
        // A path over the next two corners.
        AppendU16(body, kWalkSpeed);
        body.push_back(0);
        body.push_back(2);
        for (int step = 1; step <= 2; ++step) {
            std::uint32_t px = 0;
            std::uint32_t py = 0;
            CornerOf(index, corner + step, run.x, run.y, px, py);
            AppendU32(body, px);
            AppendU32(body, py);
        }
        corner = (corner + 2) % kCorners;
        return {8, 106, body};
    }
    std::uint32_t fromX = 0;
    std::uint32_t fromY = 0;
    std::uint32_t toX = 0;
    std::uint32_t toY = 0;
    CornerOf(index, corner, run.x, run.y, fromX, fromY);
    CornerOf(index, corner + 1, run.x, run.y, toX, toY);
    AppendU32(body, fromX);
    AppendU32(body, fromY);
    AppendU32(body, toX);
    AppendU32(body, toY);
    AppendU16(body, kind == 0 ? kWalkSpeed : kRunSpeed);
    corner = (corner + 1) % kCorners;
    return {8, kind == 0 ? 24u : 26u, body};
}

// Steps 0-7 walk, 8-15 run and 16-23 follow a path, so 24 steps take a walker 1 + 1 + 2 corners,
// back to where it began.
DevReply DevWalkers::MoveOfStep(Run& run) const {
    const int index = run.step % kWalkerCount;
    const int kind = run.step / kWalkerCount % kWalkerKinds;
    return Move(run, index, kind);
}

// From step 13 the counter drops to 8 and ends at 16; walkers 0 to 4 then run a second time, on
// from the corners they had reached.
std::vector<DevReply> DevWalkers::StepAll(int connection) {
    std::vector<DevReply> moves;
    if (Run* run = m_runs.Find(connection)) {
        // From the first walker on, so every walker moves once.
        run->step -= run->step % kWalkerCount;
        for (int i = 0; i < kWalkerCount; ++i) {
            moves.push_back(MoveOfStep(*run));
            ++run->step;
        }
    }
    return moves;
}

std::vector<std::pair<int, DevReply>> DevWalkers::Tick(long long nowMs) {
    return m_runs.Tick(nowMs, [this](Run& run) { return std::vector<DevReply>{MoveOfStep(run)}; });
}

} // namespace devserver
