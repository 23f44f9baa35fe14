/*
 * Feeds a DevSight chosen times instead of a real clock and checks the raw bytes of its replies.
 * Start hands a connection the present crowd as two lists, players first and then mobs. Tick then
 * returns the steps that have come due, each a departure followed by an arrival, until Stop ends
 * the run. The record and place tests need no running sight: they call the static builders by
 * actor index, where players take the indexes below kPlayerCount and mobs the rest.
 */
#include "tools/devserver/DevSight.h"

#include "actors/ActorRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

using devserver::DevReply;
using devserver::DevSight;

// Low byte first: the bytes 0x34 0x12 give 0x1234. The shift binds tighter than the or, so no
// brackets are needed. Both bytes must exist, as nothing is checked here.
std::uint16_t SightHandleAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// The handles a list message (count byte and records) brings.
std::set<std::uint16_t> SightListHandles(const DevReply& reply, std::size_t recordSize) {
    EXPECT_EQ(reply.payload.size(), 1 + reply.payload[0] * recordSize);
    std::set<std::uint16_t> handles;
    for (std::size_t i = 0; i < reply.payload[0]; ++i) {
        // A handle sent twice collapses into one set entry, so the callers' size checks also catch
        // duplicates.
        handles.insert(SightHandleAt(reply.payload, 1 + i * recordSize));
    }
    return handles;
}

TEST(DevSightTest, StartSendsThePresentPlayersAndEveryMobOnceARun) {
    DevSight sight;
    const std::vector<DevReply> lists = sight.Start(3, 0, 0, 1000, 250);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].department, 7u);
    EXPECT_EQ(lists[0].command, 7u);
    EXPECT_EQ(lists[1].command, 9u);
    const auto players = SightListHandles(lists[0], PlayerRecord::kSize);
    const auto mobs = SightListHandles(lists[1], MobRecord::kSize);
    EXPECT_EQ(players.size() + mobs.size(), std::size_t(DevSight::kActorCount - DevSight::kAwayCount));
    // Every mob is listed, so the actors that are away at the start all come from the players.
    EXPECT_EQ(mobs.size(), std::size_t(DevSight::kMobCount));
    // Both lists fit one message.
    EXPECT_LE(lists[1].payload.size(), 32765u);
    EXPECT_TRUE(sight.Start(3, 0, 0, 1200, 250).empty()) << "a second 6/3 does not start it again";
    EXPECT_FALSE(sight.Start(4, 0, 0, 1200, 250).empty()) << "another connection has its own";
}

TEST(DevSightTest, RecordsAreWhatTheClientReadsAroundThePoint) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> places;
    for (int i = 0; i < DevSight::kActorCount; ++i) {
        const bool player = i < DevSight::kPlayerCount;
        // The qualified names are DevSight's functions that build the bytes; the bare PlayerRecord
        // and MobRecord below are the types that decode them. Each actor thus makes a full round
        // trip.
        const std::vector<std::uint8_t> bytes =
            player ? DevSight::PlayerRecord(i, 5000, 6000) : DevSight::MobRecord(i, 5000, 6000);
        std::uint32_t x = 0;
        std::uint32_t y = 0;
        if (player) {
            PlayerRecord record;
            ASSERT_TRUE(record.Decode(bytes.data(), bytes.size()));
            EXPECT_EQ(record.GetHandle(), DevSight::HandleOf(i));
            EXPECT_NE(record.GetClassByte(), 0) << "a class byte of 0 is not shown";
            EXPECT_EQ(record.GetAppearanceClass(), record.GetClassByte());
            EXPECT_FALSE(record.GetName().empty());
            x = record.GetX();
            y = record.GetY();
        } else {
            MobRecord record;
            ASSERT_TRUE(record.Decode(bytes.data(), bytes.size()));
            EXPECT_EQ(record.GetHandle(), DevSight::HandleOf(i));
            EXPECT_GE(record.GetMobId(), 1);
            EXPECT_LE(record.GetMobId(), 3);
            x = record.GetX();
            y = record.GetY();
        }
        // Converted before subtracting: the coordinates are unsigned, so 4990 - 5000 would wrap to
        // a huge number instead of giving -10, and the sign checks below could not fail.
        const double dx = double(x) - 5000.0;
        const double dy = double(y) - 6000.0;
        const double distance = std::sqrt(dx * dx + dy * dy);
        // The player has room: nobody stands within ten metres of it.
        EXPECT_GE(distance, DevSight::kCrowdNearest - 1.0) << i;
        EXPECT_LE(distance, 1000.0) << i;
        EXPECT_GE(dx, 0.0);
        EXPECT_GE(dy, 0.0);
        places.push_back({x, y});
    }
    // Every figure has its own room (a figure is 44 units wide): no two stand closer than
    // the crowd's spacing.
    for (std::size_t a = 0; a < places.size(); ++a) {
        // Starting at a + 1 takes each pair once and never measures a figure against itself.
        for (std::size_t b = a + 1; b < places.size(); ++b) {
            const double dx = double(places[a].first) - double(places[b].first);
            const double dy = double(places[a].second) - double(places[b].second);
            // Whole coordinates can change a pair's gap by up to one on each axis, about 1.41 in
            // distance, which the slack of 1.5 covers.
            EXPECT_GE(std::sqrt(dx * dx + dy * dy), DevSight::kCrowdSpacing - 1.5) << a << " " << b;
        }
    }
}

// The crowd mixes players and monsters over its rows: both kinds stand in the nearest
// rows and in the farthest.
TEST(DevSightTest, PlayersAndMonstersMixInTheCrowd) {
    // With the centre at 0, 0 the place itself is the offset, so its length is the distance.
    const auto distanceOf = [](int i) {
        std::uint32_t x = 0;
        std::uint32_t y = 0;
        DevSight::PlaceOf(i, 0, 0, x, y);
        return std::sqrt(double(x) * double(x) + double(y) * double(y));
    };
    double nearestPlayer = 1e9;
    double farthestPlayer = 0.0;
    for (int i = 0; i < DevSight::kPlayerCount; ++i) {
        nearestPlayer = std::min(nearestPlayer, distanceOf(i));
        farthestPlayer = std::max(farthestPlayer, distanceOf(i));
    }
    double nearestMob = 1e9;
    double farthestMob = 0.0;
    for (int i = DevSight::kPlayerCount; i < DevSight::kActorCount; ++i) {
        nearestMob = std::min(nearestMob, distanceOf(i));
        farthestMob = std::max(farthestMob, distanceOf(i));
    }
    EXPECT_LT(nearestPlayer, DevSight::kCrowdNearest + 2 * DevSight::kCrowdSpacing);
    EXPECT_LT(nearestMob, DevSight::kCrowdNearest + 2 * DevSight::kCrowdSpacing);
    // The two checks together hold the farthest player and the farthest mob within two spacings of
    // each other, whichever stands farther out.
    EXPECT_GT(farthestPlayer, farthestMob - 2 * DevSight::kCrowdSpacing);
    EXPECT_GT(farthestMob, farthestPlayer - 2 * DevSight::kCrowdSpacing);
}

TEST(DevSightTest, EachStepOneLeavesAndOneComesBackKeepingTwentyAway) {
    DevSight sight;
    std::set<std::uint16_t> present;
    for (const DevReply& list : sight.Start(1, 0, 0, 0, 250)) {
        const auto handles =
            SightListHandles(list, list.command == 7 ? PlayerRecord::kSize : MobRecord::kSize);
        present.insert(handles.begin(), handles.end());
    }
    EXPECT_TRUE(sight.Tick(249).empty());
    // Time advances by exactly one pace, so each Tick owes one step of two messages. The 450
    // rounds run on one set, which would expose a slow drift in who is present.
    for (long long now = 250; now <= 250 * 450; now += 250) {
        const auto due = sight.Tick(now);
        ASSERT_EQ(due.size(), 2u);
        const DevReply& leave = due[0].second;
        const DevReply& come = due[1].second;
        ASSERT_EQ(leave.command, 14u);
        // The departure is taken out before the arrival goes in, in the order sent. Erase returns
        // 1 only for a handle that was there, and insert reports true only for one that was not.
        EXPECT_EQ(present.erase(SightHandleAt(leave.payload, 0)), 1u) << "only a present one leaves";
        ASSERT_TRUE(come.command == 6 || come.command == 8);
        EXPECT_TRUE(present.insert(SightHandleAt(come.payload, 0)).second)
            << "only an away one comes";
        EXPECT_EQ(present.size(), std::size_t(DevSight::kActorCount - DevSight::kAwayCount));
    }
    sight.Stop(1);
    // By this time thousands of steps would be due, so an empty answer shows the run has ended.
    EXPECT_TRUE(sight.Tick(1000000).empty());
}

TEST(DevSightTest, PaceZeroIsStillAndALongStallCatchesUpOnlyAFewSteps) {
    DevSight still;
    EXPECT_EQ(still.Start(1, 0, 0, 0, 0).size(), 2u);
    EXPECT_TRUE(still.Tick(60000).empty());

    DevSight paced;
    paced.Start(1, 0, 0, 0, 100);
    // At a pace of 100 this jump covers 36000 steps, but one Tick plays at most kMaxStepsPerTick,
    // with two messages each. The rest are dropped: 50 later nothing is due, and 100 later a
    // single step is.
    EXPECT_EQ(paced.Tick(3600000).size(), 2u * DevSight::kMaxStepsPerTick);
    EXPECT_TRUE(paced.Tick(3600050).empty());
    EXPECT_EQ(paced.Tick(3600100).size(), 2u);
}

} // namespace
