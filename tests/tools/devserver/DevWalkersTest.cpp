/*
 * Checks the development server's walkers by the messages they send: monsters listed once when a
 * run starts, then moved round squares either on a clock or all at once. Start gives a connection
 * its list and sets the time its moves are counted from; Tick hands out the steps that have fallen
 * due, and StepAll moves the whole group whatever the time. Times are plain numbers passed in, so
 * nothing here waits. Positions are compared with CornerOf, given the same map position as Start,
 * instead of being written out.
 */
#include "tools/devserver/DevWalkers.h"

#include "actors/ActorRecords.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using devserver::DevReply;
using devserver::DevWalkers;

// The lowest byte comes first: 0x10, 0x27, 0, 0 reads as 10000. The caller must leave four bytes
// after the offset, as nothing checks the length.
std::uint32_t WalkerU32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                      bytes[at + 3] << 24);
}

std::uint16_t WalkerU16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

TEST(DevWalkersTest, StartSendsTheWalkersAsMonstersOnceARun) {
    DevWalkers walkers;
    const std::vector<DevReply> lists = walkers.Start(3, 3550, 3634, 1000, 400);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].department, 7u);
    EXPECT_EQ(lists[0].command, 9u);
    const std::vector<std::uint8_t>& body = lists[0].payload;
    // One byte comes ahead of the records, so record i begins at 1 + i * kSize.
    ASSERT_EQ(body.size(), 1 + DevWalkers::kWalkerCount * MobRecord::kSize);
    for (int i = 0; i < DevWalkers::kWalkerCount; ++i) {
        MobRecord record;
        ASSERT_TRUE(record.Decode(body.data() + 1 + i * MobRecord::kSize, MobRecord::kSize));
        EXPECT_EQ(record.GetHandle(), DevWalkers::HandleOf(i));
        EXPECT_EQ(record.GetMobId(), DevWalkers::MobIdOf(i));
        std::uint32_t x = 0;
        std::uint32_t y = 0;
        // A walker is listed standing at corner 0, which is also where its first walk has to
        // start.
        DevWalkers::CornerOf(i, 0, 3550, 3634, x, y);
        EXPECT_EQ(record.GetX(), x);
        EXPECT_EQ(record.GetY(), y);
    }
    // The limit holds for each connection: another Start for 3 sends nothing even with a new
    // position and time, while 4 still gets its list.
    EXPECT_TRUE(walkers.Start(3, 0, 0, 1200, 400).empty());
    EXPECT_FALSE(walkers.Start(4, 0, 0, 1200, 400).empty());
}

// Every walker in turn walks, then runs, then follows a path; each move starts where the
// last one ended, at a corner of the walker's own square.
TEST(DevWalkersTest, MovesGoRoundEachWalkersSquareInTurn) {
    DevWalkers walkers;
    walkers.Start(1, 3550, 3634, 0, 100);
    EXPECT_TRUE(walkers.Tick(99).empty());
    // By now 3 * kWalkerCount steps are due, one per 100, yet a single Tick returns no more than
    // its cap.
    const auto due = walkers.Tick(100 * 3 * DevWalkers::kWalkerCount);
    ASSERT_EQ(due.size(), std::size_t(DevWalkers::kMaxStepsPerTick))
        << "a late tick catches up a few";

    DevWalkers paced;
    paced.Start(1, 3550, 3634, 0, 100);
    // The corner each walker has reached, counted up without wrapping: 1 after the walk, 2 after
    // the run, 4 after the path.
    std::vector<int> corner(DevWalkers::kWalkerCount, 0);
    for (int step = 0; step < 3 * DevWalkers::kWalkerCount; ++step) {
        const auto moves = paced.Tick(100 * (step + 1));
        ASSERT_EQ(moves.size(), 1u);
        const DevReply& move = moves[0].second;
        // The remainder picks the walker and the quotient the kind, so a kind changes only once
        // every walker has made that move.
        const int index = step % DevWalkers::kWalkerCount;
        const int kind = step / DevWalkers::kWalkerCount;
        SCOPED_TRACE(std::to_string(index) + " " + std::to_string(kind));
        EXPECT_EQ(move.department, 8u);
        EXPECT_EQ(move.command, (std::vector<unsigned>{24, 26, 106})[kind]);
        EXPECT_EQ(WalkerU16(move.payload, 0), DevWalkers::HandleOf(index));
        std::uint32_t x = 0;
        std::uint32_t y = 0;
        // Walks and runs share one layout: handle at 0, start at 2 and 6, end at 10 and 14, speed
        // at 18.
        if (kind < 2) {
            ASSERT_EQ(move.payload.size(), 20u);
            DevWalkers::CornerOf(index, corner[index], 3550, 3634, x, y);
            EXPECT_EQ(WalkerU32(move.payload, 2), x);
            EXPECT_EQ(WalkerU32(move.payload, 6), y);
            DevWalkers::CornerOf(index, corner[index] + 1, 3550, 3634, x, y);
            EXPECT_EQ(WalkerU32(move.payload, 10), x);
            EXPECT_EQ(WalkerU32(move.payload, 14), y);
            EXPECT_EQ(WalkerU16(move.payload, 18),
                      kind == 0 ? DevWalkers::kWalkSpeed : DevWalkers::kRunSpeed);
            corner[index] += 1;
        } else {
            ASSERT_EQ(move.payload.size(), 6u + 2 * 8);
            // Two points of 8 bytes follow the 6-byte head, so the last point's x lies at 6 + 8 =
            // 14 and its y at 18.
            EXPECT_EQ(move.payload[5], 2);
            DevWalkers::CornerOf(index, corner[index] + 2, 3550, 3634, x, y);
            EXPECT_EQ(WalkerU32(move.payload, 14), x);
            EXPECT_EQ(WalkerU32(move.payload, 18), y);
            corner[index] += 2;
        }
    }
}

// A step of all: every walker once, in order, going on from the kind the paced steps
// reached; a run paced at 0 steps this way only.
TEST(DevWalkersTest, AStepOfAllMovesEveryWalkerOnce) {
    DevWalkers walkers;
    EXPECT_TRUE(walkers.StepAll(1).empty()) << "no walkers on the connection";
    walkers.Start(1, 3550, 3634, 0, 0);
    EXPECT_TRUE(walkers.Tick(100000).empty());
    // The kind moves on once per round and begins again after the path, hence the second 24.
    for (unsigned command : {24u, 26u, 106u, 24u}) {
        const std::vector<DevReply> moves = walkers.StepAll(1);
        ASSERT_EQ(moves.size(), std::size_t(DevWalkers::kWalkerCount));
        for (int i = 0; i < DevWalkers::kWalkerCount; ++i) {
            EXPECT_EQ(moves[i].command, command);
            EXPECT_EQ(WalkerU16(moves[i].payload, 0), DevWalkers::HandleOf(i));
        }
    }
    // The second walk starts at the corner the first path ended on: corner 0 + 1 + 1 + 2.
    DevWalkers again;
    again.Start(1, 3550, 3634, 0, 0);
    for (int round = 0; round < 3; ++round) {
        again.StepAll(1);
    }
    const std::vector<DevReply> fourth = again.StepAll(1);
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    DevWalkers::CornerOf(0, 4, 3550, 3634, x, y);
    EXPECT_EQ(WalkerU32(fourth[0].payload, 2), x);
    EXPECT_EQ(WalkerU32(fourth[0].payload, 6), y);

    // Paced steps halfway through a round: the step of all starts the round again.
    DevWalkers paced;
    paced.Start(2, 3550, 3634, 0, 100);
    // The steps due at 100, 200 and 300 come together here, which needs a cap of at least three
    // per Tick.
    ASSERT_EQ(paced.Tick(300).size(), 3u);
    const std::vector<DevReply> moves = paced.StepAll(2);
    ASSERT_EQ(moves.size(), std::size_t(DevWalkers::kWalkerCount));
    EXPECT_EQ(WalkerU16(moves[0].payload, 0), DevWalkers::HandleOf(0));
}

// The square is placed close to the map's zero edge. The coordinates are unsigned, so a corner
// pushed below 0 would wrap to a huge value and fail the upper limit too.
TEST(DevWalkersTest, SquaresStayOnTheMapNearItsCorner) {
    std::set<std::pair<std::uint32_t, std::uint32_t>> corners;
    for (int i = 0; i < DevWalkers::kWalkerCount; ++i) {
        for (int c = 0; c < DevWalkers::kCorners; ++c) {
            std::uint32_t x = 0;
            std::uint32_t y = 0;
            DevWalkers::CornerOf(i, c, 10, 10, x, y);
            EXPECT_LT(x, 400u);
            EXPECT_LT(y, 400u);
            corners.insert({x, y});
        }
    }
    // The set drops repeated points. Squares lying on top of one another would leave no more than
    // kCorners of them, while a few shared corners are tolerated.
    EXPECT_GT(corners.size(), std::size_t(DevWalkers::kWalkerCount * 2)) << "squares apart";
}

} // namespace
