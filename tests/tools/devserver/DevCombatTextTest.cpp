/*
 * Checks the scene that DevCombatText plays for one connection: a walker appears near a point,
 * walks to and fro, and has numbers float over it. Start returns the opening messages and Tick
 * returns whatever has come due by the given time, each message paired with its connection, until
 * Stop ends the scene. With a step interval above zero the scene runs on through Tick; with zero,
 * Start sends everything at once. The helpers read payload fields low byte first and shorten
 * messages to department/command strings, so that order and counts can be compared. Further tests
 * hold the walker's path against the places of the crowd and the NPC walkers, and check the range
 * of the amounts.
 */
#include "tools/devserver/DevCombatText.h"
#include "tools/devserver/DevSight.h"
#include "tools/devserver/DevWalkers.h"

#include "actors/ActorRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using devserver::DevCombatText;
using devserver::DevReply;
using devserver::DevSight;
using devserver::DevWalkers;

// Reads two bytes without a bounds check, so the payload must reach at least to at + 1.
std::uint16_t CombatU16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// The upper half is widened to 32 bits before the shift. Left as a 16-bit value it would be
// promoted to a signed int, and a top bit moved up by 16 would overflow it.
std::uint32_t CombatU32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return CombatU16(bytes, at) | static_cast<std::uint32_t>(CombatU16(bytes, at + 2)) << 16;
}

// "8/111", "8/119" or "8/24" for each message.
std::vector<std::string> CombatKinds(const std::vector<std::pair<int, DevReply>>& due) {
    std::vector<std::string> kinds;
    for (const auto& [connection, reply] : due) {
        kinds.push_back(std::to_string(reply.department) + "/" + std::to_string(reply.command));
    }
    return kinds;
}

TEST(DevCombatTextTest, TheWalkerComesNearTheCharacterAndNumbersFloatOverIt) {
    DevCombatText combat;
    const std::vector<DevReply> start = combat.Start(4, 1000, 2000, 0, 100);
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].command, 8u);
    MobRecord walker;
    // The getters below mean something once Decode has accepted the payload, so the test stops
    // here if it fails.
    ASSERT_TRUE(walker.Decode(start[0].payload.data(), start[0].payload.size()));
    EXPECT_EQ(walker.GetHandle(), DevCombatText::kWalkerHandle);
    EXPECT_EQ(walker.GetMobId(), DevCombatText::kWalkerMob);
    EXPECT_EQ(walker.GetX(), static_cast<std::uint32_t>(1000 + DevCombatText::kWalkerOffsetX));
    EXPECT_EQ(walker.GetY(), static_cast<std::uint32_t>(2000 + DevCombatText::kWalkerOffsetY));
    EXPECT_TRUE(combat.Start(4, 0, 0, 0, 100).empty()) << "a second start changes nothing";

    // Step 1 walks east and floats a number; the third number heals.
    const auto first = combat.Tick(100);
    EXPECT_EQ(CombatKinds(first), (std::vector<std::string>{"8/24", "8/111"}));
    const DevReply& walk = first[0].second;
    EXPECT_EQ(CombatU16(walk.payload, 0), DevCombatText::kWalkerHandle);
    // The walk's starting x is at byte 2 and its ending x at byte 10. The subtraction is unsigned,
    // so a walk to the west would wrap to a huge number and fail.
    EXPECT_EQ(CombatU32(walk.payload, 10) - CombatU32(walk.payload, 2), DevCombatText::kWalkLength);
    // With a step every 100 ms, the jump from 100 to 300 covers steps 2 and 3, hence two numbers
    // in one call. Byte 2 of the payload marks a heal and the amount follows at byte 3.
    const auto numbers = combat.Tick(300);
    ASSERT_EQ(CombatKinds(numbers), (std::vector<std::string>{"8/111", "8/111"}));
    EXPECT_EQ(numbers[0].second.payload[2], 0);
    EXPECT_EQ(numbers[1].second.payload[2], 1) << "every third number heals";
    EXPECT_EQ(CombatU16(numbers[1].second.payload, 3), DevCombatText::AmountOf(3));
    EXPECT_EQ(numbers[1].second.payload.size(), 5u);

    // Step 7 walks back west; no result banner comes, however long it runs.
    std::vector<std::pair<int, DevReply>> later;
    // These ticks cover steps 4 to 60. A walk comes every six steps, at 7, 13 and so on up to 55,
    // which makes the nine counted below.
    for (long long ms = 400; ms <= 6000; ms += 100) {
        for (auto& message : combat.Tick(ms)) {
            later.push_back(std::move(message));
        }
    }
    const std::vector<std::string> kinds = CombatKinds(later);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "8/24"), 9);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "8/119"), 0);
    // There is one kind per message in the same order, so a position in kinds is also a position
    // in later.
    const auto backWalk = std::find(kinds.begin(), kinds.end(), "8/24") - kinds.begin();
    EXPECT_LT(CombatU32(later[backWalk].second.payload, 10),
              CombatU32(later[backWalk].second.payload, 2));
    // A server held up for long catches up a few steps only.
    EXPECT_EQ(combat.Tick(100000).size(), std::size_t(DevCombatText::kMaxStepsPerTick + 2)) << "and two walks";
    combat.Stop(4);
    EXPECT_TRUE(combat.Tick(10000).empty());
}

// The walker keeps out of everyone's way on its walk: it stays beyond the NPC walkers'
// squares and a figure's width away from everyone in the crowd, and a point near the
// map's corner clamps its ends to the map instead of wrapping round.
TEST(DevCombatTextTest, TheWalkerKeepsClearOfTheWalkersAndTheCrowd) {
    constexpr std::uint32_t kX = 3550;
    constexpr std::uint32_t kY = 3634;
    std::vector<std::pair<double, double>> crowd;
    for (int i = 0; i < DevSight::kActorCount; ++i) {
        std::uint32_t x = 0;
        std::uint32_t y = 0;
        DevSight::PlaceOf(i, kX, kY, x, y);
        crowd.push_back({double(x), double(y)});
    }
    // A square's corner lies about 1.414 half sides from its centre, so 1.5 covers the square in
    // every direction.
    const double walkerReach = DevWalkers::kRingRadius + 1.5 * DevWalkers::kSquareHalfSide;
    for (std::uint32_t along = 0; along <= DevCombatText::kWalkLength; along += 10) {
        // Working in double keeps the differences below signed; in unsigned arithmetic a place
        // west of the centre would wrap.
        const double x = double(kX) + DevCombatText::kWalkerOffsetX + along;
        const double y = double(kY) + DevCombatText::kWalkerOffsetY;
        EXPECT_GT(std::hypot(x - kX, y - kY), walkerReach + 30.0) << along;
        for (const auto& [cx, cy] : crowd) {
            EXPECT_GE(std::hypot(x - cx, y - cy), DevSight::kCrowdSpacing) << along;
        }
    }
    DevCombatText corner;
    // The walker's x offset is negative and larger than 10, so x would fall below zero and is held
    // at 0. The y of 20 has room and keeps its full offset.
    const std::vector<DevReply> start = corner.Start(1, 10, 20, 0, 0);
    MobRecord walker;
    ASSERT_TRUE(walker.Decode(start[0].payload.data(), start[0].payload.size()));
    EXPECT_EQ(walker.GetX(), 0u);
    EXPECT_EQ(walker.GetY(), 20u + DevCombatText::kWalkerOffsetY);
}

TEST(DevCombatTextTest, AStillSceneSendsOneOfEachAndNothingAfter) {
    DevCombatText combat;
    const std::vector<DevReply> start = combat.Start(1, 0, 0, 0, 0);
    std::vector<unsigned> commands;
    for (const DevReply& reply : start) {
        // Packs department and command into one number, so 8/111 becomes 8 * 1024 + 111 = 8303.
        // Comparing the whole list also fixes the order.
        commands.push_back(reply.department << 10 | reply.command);
    }
    EXPECT_EQ(commands, (std::vector<unsigned>{7 << 10 | 8, 8 << 10 | 111, 8 << 10 | 111,
                                               8 << 10 | 119}));
    // Index 0 is the walker, so the second number is at index 2. In the running scene it is the
    // third number that heals first.
    EXPECT_EQ(start[2].payload[2], 1) << "the second number heals";
    EXPECT_TRUE(combat.Tick(100000).empty());
}

TEST(DevCombatTextTest, AmountsStayInRangeAndChange) {
    for (int step = 1; step < 2000; ++step) {
        const std::uint16_t amount = DevCombatText::AmountOf(step);
        ASSERT_GE(amount, 1);
        ASSERT_LE(amount, 9999);
        // Compares neighbouring steps, so an amount may return later but not twice in a row. The
        // last pass also reaches step 2000.
        ASSERT_NE(amount, DevCombatText::AmountOf(step + 1));
    }
}

} // namespace
