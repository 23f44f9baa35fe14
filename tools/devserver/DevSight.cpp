/*
 * Builds a crowd of 200 numbered actors around a point and decides which of them are in sight. An
 * actor's index alone fixes its handle, look and place relative to the point, so one that returns
 * gets the same record again. Start registers a run and hands back the opening lists; Tick then
 * turns the run's due steps into departures and arrivals. The runs are the only state, and
 * messages are returned to the caller, not sent.
 */
#include "tools/devserver/DevSight.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace devserver {

namespace {

// The class lines the demo data has models for.
constexpr std::uint8_t kSightClasses[] = {1, 6, 11, 16, 21, 26};
// The demo monsters (mob ids 1-3).
constexpr std::uint16_t kSightMobs[] = {1, 2, 3};

// Low byte first. The vector does not grow, so the record must already have its full size.
void SightPut16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void SightPut32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    SightPut16(bytes, at, static_cast<std::uint16_t>(value));
    SightPut16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

std::vector<std::uint8_t> SightList(int first, int count, bool players, std::uint32_t x,
                                    std::uint32_t y) {
    // The count travels as one byte, which limits a list to 255 records; Start asks for 30 and
    // 150.
    std::vector<std::uint8_t> body{static_cast<std::uint8_t>(count)};
    for (int i = first; i < first + count; ++i) {
        const std::vector<std::uint8_t> record =
            players ? DevSight::PlayerRecord(i, x, y) : DevSight::MobRecord(i, x, y);
        body.insert(body.end(), record.begin(), record.end());
    }
    return body;
}

} // namespace

std::uint16_t DevSight::HandleOf(int index) {
    return index < kPlayerCount
               ? static_cast<std::uint16_t>(kFirstPlayerHandle + index)
               : static_cast<std::uint16_t>(kFirstMobHandle + (index - kPlayerCount));
}

void DevSight::PlaceOf(int index, std::uint32_t x, std::uint32_t y, std::uint32_t& outX,
                       std::uint32_t& outY) {
    // The actors take the places row by row, nearest first, in an order that mixes the
    // players (indexes 0-49) with the monsters; the same every run.
    constexpr double kDegree = 3.14159265358979 / 180.0;
    constexpr double kFirstAngle = 5.0 * kDegree;
    constexpr double kSpan = 80.0 * kDegree;
    // 73 and 200 share no factor, so the 200 indexes land on 200 different slots. Index 1 gets
    // slot 73: the rows from 400 outward hold 11, 12, 13, 15 and 16 places, 67 in all, so it takes
    // place 6 in the row at 650.
    int slot = (index * 73) % kActorCount;
    double radius = kCrowdNearest;
    int inRow = static_cast<int>(radius * kSpan / kCrowdSpacing);
    while (slot >= inRow) {
        slot -= inRow;
        radius += kCrowdSpacing;
        inRow = static_cast<int>(radius * kSpan / kCrowdSpacing);
    }
    // The half centres each actor in its share of the arc: place 6 of 18 stands at 5 + 6.5 * 80 /
    // 18, about 33.9 degrees. Cosine and sine stay positive in this range, as the unsigned offsets
    // need.
    const double angle = kFirstAngle + (slot + 0.5) * kSpan / inRow;
    outX = x + static_cast<std::uint32_t>(std::lround(radius * std::cos(angle)));
    outY = y + static_cast<std::uint32_t>(std::lround(radius * std::sin(angle)));
}

std::vector<std::uint8_t> DevSight::PlayerRecord(int index, std::uint32_t x, std::uint32_t y) {
    char name[21] = {};
    std::snprintf(name, sizeof(name), "Passer%02d", index);
    std::uint32_t px = 0;
    std::uint32_t py = 0;
    PlaceOf(index, x, y, px, py);
    const std::uint8_t classId = kSightClasses[index % std::size(kSightClasses)];
    return PlayerRecordOf(HandleOf(index), name, px, py, static_cast<std::uint8_t>(index * 37 % 180),
                          classId, index % 2 == 0);
}

std::vector<std::uint8_t> DevSight::PlayerRecordOf(std::uint16_t handle, const std::string& name,
                                                   std::uint32_t x, std::uint32_t y,
                                                   std::uint8_t heading, std::uint8_t classId,
                                                   bool male) {
    std::vector<std::uint8_t> record(kPlayerRecordSize, 0);
    SightPut16(record, 0, handle);
    // A name of 20 characters fills the field without a closing zero; a longer one is cut so that
    // it cannot run into x at 22.
    for (std::size_t i = 0; i < name.size() && i < 20; ++i) {
        record[2 + i] = static_cast<std::uint8_t>(name[i]);
    }
    SightPut32(record, 22, x);
    SightPut32(record, 26, y);
    record[30] = heading;
    record[31] = 1;       // standing
    record[32] = classId; // also "shown": not 0
    // The class starts at bit 2 and male is the top bit: class 6, male, gives 24 + 128 + 1 = 153.
    // A class above 31 would spill into the male bit.
    record[33] = static_cast<std::uint8_t>(classId << 2 | (male ? 0x80 : 0) | 1);
    // Every item slot empty.
    for (std::size_t i = 37; i < 37 + 40; ++i) {
        record[i] = 0xFF;
    }
    SightPut16(record, 82, 0xFFFF); // no metamorphosis
    record[84] = 0xFF;              // no emote
    record[233] = 2;                // no team, no map mark
    return record;
}

std::vector<std::uint8_t> DevSight::MobRecord(int index, std::uint32_t x, std::uint32_t y) {
    std::vector<std::uint8_t> record(kMobRecordSize, 0);
    SightPut16(record, 0, HandleOf(index));
    record[2] = 1;
    SightPut16(record, 3, kSightMobs[index % std::size(kSightMobs)]);
    std::uint32_t px = 0;
    std::uint32_t py = 0;
    PlaceOf(index, x, y, px, py);
    SightPut32(record, 5, px);
    SightPut32(record, 9, py);
    record[13] = static_cast<std::uint8_t>(index * 53 % 180);
    record[14] = 2; // no extra field
    record[147] = 2;
    return record;
}

DevReply DevSight::Come(const Run& run, int index) const {
    if (index < kPlayerCount) {
        return {7, 6, PlayerRecord(index, run.x, run.y)};
    }
    return {7, 8, MobRecord(index, run.x, run.y)};
}

std::vector<DevReply> DevSight::Start(int connection, std::uint32_t x, std::uint32_t y,
                                      long long nowMs, int paceMs) {
    if (!m_runs.Begin(connection, x, y, nowMs, paceMs)) {
        return {};
    }
    // All but the first kAwayCount come now; those are the first to come back.
    std::vector<DevReply> replies;
    // The away window starts as indexes 0 to 19, all of them players, so this list holds players
    // 20 to 49 and the next one every monster.
    replies.push_back({7, 7, SightList(kAwayCount, kPlayerCount - kAwayCount, true, x, y)});
    replies.push_back({7, 9, SightList(kPlayerCount, kMobCount, false, x, y)});
    return replies;
}

std::vector<std::pair<int, DevReply>> DevSight::Tick(long long nowMs) {
    return m_runs.Tick(nowMs, [this](const Run& run) {
        // The away window moves on by one: its next actor leaves, its first comes back.
        const int leaving = (run.step + kAwayCount) % kActorCount;
        // Step 0 sends actor 20 away and brings back 0; step 180 wraps round and sends 0 away
        // again.
        const int coming = run.step % kActorCount;
        const std::uint16_t handle = HandleOf(leaving);
        return std::vector<DevReply>{
            {7, 14, {static_cast<std::uint8_t>(handle), static_cast<std::uint8_t>(handle >> 8)}},
            Come(run, coming)};
    });
}

} // namespace devserver
