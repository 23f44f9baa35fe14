// The main character following a planned path over a block map: the arrival comes once,
// at the end of the last leg; a chase plans again after every sub-goal; a path that ends
// short of the goal is planned again from its end; a plan with nothing to walk leaves the
// path being followed as it was.

#include "actors/MainChar.h"
#include "world/BlockPathFinder.h"
#include "world/FieldScene.h"

#include "tools/mapfiles/BlockMapWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class MainCharPathOther : public Char {
public:
    explicit MainCharPathOther(std::uint16_t handle) { m_usHandle = handle; }
};

class MainCharPathFollowTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainChar::GetHooks().m_kBroadcast = [](std::uint32_t, const void*) {};
        g_pkMainChar = &m_kMain;
    }
    void TearDown() override {
        FieldScene::Instance().GetPathFinder().Release();
        MainChar::GetHooks() = MainChar::Hooks{};
        g_pkMainChar = nullptr;
    }
    void Load(const BlockMapWriter& map) {
        const std::vector<std::uint8_t> bytes = map.Build();
        ASSERT_TRUE(FieldScene::Instance().GetPathFinder().LoadBlockBytes(bytes.data(), bytes.size()));
    }
    // A frame: the mover is at (x, y), then the path steps run.
    void Frame(const NiPoint3& at) {
        m_kMain.GetMover().Warp(NiPoint3(at.x, at.y, 0.0f));
        m_kMain.AdvancePath();
        m_kMain.StepMoveState();
    }
    void Frame() {
        m_kMain.AdvancePath();
        m_kMain.StepMoveState();
    }
    std::vector<NiPoint3> Path() const {
        std::vector<NiPoint3> path;
        for (int i = 0; i < m_kMain.GetPathCount(); ++i) {
            path.push_back(m_kMain.GetPathPoint(i));
        }
        return path;
    }
    void StartAt(float x, float y, const NiPoint3& destination, std::uint32_t kind) {
        m_kMain.GetMover().Warp(NiPoint3(x, y, 0.0f));
        m_kMain.SetAutoMoveKind(kind);
        m_kMain.SetMoveDestination(destination);
        m_kMain.StartPendingMove();
    }

    MainChar m_kMain;
};

// A wall at x = 20 (125 units) across a 64 × 64 map with a gap at y = 40 (250 units).
BlockMapWriter WallWithGap() {
    BlockMapWriter map(8);
    map.SetRect(20, 0, 20, 63);
    map.SetBlocked(20, 40, false);
    return map;
}

TEST_F(MainCharPathFollowTest, ArrivalComesOnceAtTheEndOfTheLastLeg) {
    Load(WallWithGap());
    const NiPoint3 goal(190.0f, 65.0f, 0.0f);
    StartAt(65.0f, 65.0f, goal, 3);
    ASSERT_TRUE(m_kMain.IsPathActive());
    const std::vector<NiPoint3> path = Path();
    ASSERT_GE(path.size(), 2u);
    EXPECT_EQ(path.back(), goal) << "the last waypoint is the clicked point itself";
    for (std::size_t i = 0; i < path.size(); ++i) {
        SCOPED_TRACE(i);
        const bool last = i + 1 == path.size();
        m_kMain.SetInteraction(0);
        Frame(path[i]);
        EXPECT_EQ(m_kMain.GetMoveState(), 3);
        EXPECT_EQ(m_kMain.HasArrived(), last);
        EXPECT_EQ(m_kMain.GetInteraction(), last ? 3 : 0);
        if (!last) {
            Frame();
            EXPECT_EQ(m_kMain.GetMoveState(), 2);
            // A leg shorter than a sub-goal is one step ending at its waypoint.
            if ((path[i + 1] - path[i]).Length() < 250.0f) {
                EXPECT_EQ(*m_kMain.GetMoveDestination(), path[i + 1]);
            }
        }
    }
    Frame();
    EXPECT_FALSE(m_kMain.IsPathActive());
}

TEST_F(MainCharPathFollowTest, AChasePlansAgainTowardsTheTargetAfterEverySubGoal) {
    Load(BlockMapWriter(16)); // 128 × 128, open
    MainCharPathOther target(7);
    target.SetNodePosition(NiPoint3(700.0f, 100.0f, 3.0f));
    m_kMain.SetTarget(&target);
    m_kMain.SetChaseTarget(true);
    StartAt(100.0f, 100.0f, NiPoint3(700.0f, 100.0f, 0.0f), 1);
    EXPECT_EQ(m_kMain.GetMoveDestination()->x, 350.0f) << "the first sub-goal";

    for (const NiPoint3& moved : {NiPoint3(600.0f, 400.0f, 0.0f), NiPoint3(350.0f, 600.0f, 0.0f)}) {
        target.SetNodePosition(moved);
        const NiPoint3 subGoal = *m_kMain.GetMoveDestination();
        Frame(subGoal);
        EXPECT_EQ(m_kMain.GetMoveState(), 3);
        EXPECT_EQ(Path(), (std::vector<NiPoint3>{moved})) << "planned towards where it is now";
        Frame();
        EXPECT_EQ(m_kMain.GetLegEnd(), moved);
    }
    m_kMain.SetTarget(nullptr);
}

TEST_F(MainCharPathFollowTest, APathEndingShortIsPlannedAgainFromItsEnd) {
    // A winding corridor with more turns than one plan's 32 waypoints.
    BlockMapWriter map(19);
    map.SetRect(0, 0, 151, 151);
    const int turns = 24;
    for (int i = 0; i < turns; ++i) {
        map.SetRect(1, 1 + 2 * i, 8, 1 + 2 * i, false);
        if (i + 1 < turns) {
            map.SetBlocked(i % 2 == 0 ? 8 : 1, 2 + 2 * i, false);
        }
    }
    Load(map);
    const NiPoint3 goal(7.0f, (1 + 2 * (turns - 1)) * 6.25f + 3.0f, 0.0f);
    StartAt(10.0f, 10.0f, goal, 1);
    ASSERT_EQ(m_kMain.GetPathCount(), static_cast<int>(BlockPathFinder::kResultCapacity));
    EXPECT_NE(Path().back(), goal);

    // Walk every waypoint: the last one's frame finds them used up and plans again.
    const std::vector<NiPoint3> first = Path();
    for (const NiPoint3& waypoint : first) {
        Frame(waypoint);
        Frame();
    }
    ASSERT_TRUE(m_kMain.IsPathActive());
    const std::vector<NiPoint3> second = Path();
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.back(), goal) << "the second plan reaches the saved destination";
    EXPECT_FALSE(second.front() == first.front());
    EXPECT_EQ(m_kMain.GetPathIndex(), 0);
    Frame();
    EXPECT_EQ(m_kMain.GetMoveState(), 2) << "its first leg starts the next frame";
    EXPECT_EQ(m_kMain.GetLegEnd(), second.front());
}

TEST_F(MainCharPathFollowTest, LegsAndSubGoalsAreMeasuredOnTheGround) {
    // A placement leaves the mover at the ground's height; the legs lie at height 0. How
    // far the character went counts only in x and y, so a high place neither ends a leg
    // nor a sub-goal the character has not walked (it would cut across to the next
    // waypoint from part way along this one).
    for (const float height : {0.0f, 400.0f}) {
        SCOPED_TRACE(height);
        Load(WallWithGap());
        const NiPoint3 start(65.0f, 65.0f, height);
        m_kMain.GetMover().SetPosition(start);
        m_kMain.SetAutoMoveKind(1);
        m_kMain.SetMoveDestination(NiPoint3(190.0f, 65.0f, 0.0f));
        m_kMain.StartPendingMove();
        const std::vector<NiPoint3> path = Path();
        ASSERT_GE(path.size(), 2u);
        for (const float along : {0.0f, 0.5f}) {
            NiPoint3 at = start + (path[0] - NiPoint3(start.x, start.y, 0.0f)) * along;
            at.z = height;
            m_kMain.GetMover().SetPosition(at);
            Frame();
            EXPECT_EQ(m_kMain.GetMoveState(), 2) << along;
            EXPECT_EQ(m_kMain.GetLegEnd(), path[0]) << along;
        }

        // A leg of 600 units: its first sub-goal stays 250 ahead until it is reached.
        Load(BlockMapWriter(16));
        m_kMain.GetMover().SetPosition(NiPoint3(100.0f, 100.0f, height));
        m_kMain.SetMoveDestination(NiPoint3(700.0f, 100.0f, 0.0f));
        m_kMain.StartPendingMove();
        Frame();
        EXPECT_EQ(m_kMain.GetMoveDestination()->x, 350.0f);
        m_kMain.GetMover().SetPosition(NiPoint3(350.0f, 100.0f, height));
        Frame();
        EXPECT_EQ(m_kMain.GetMoveDestination()->x, 600.0f) << "the next sub-goal once there";
    }
}

TEST_F(MainCharPathFollowTest, APlanWithNothingToWalkKeepsThePathAsItWas) {
    Load(WallWithGap());
    const NiPoint3 goal(190.0f, 65.0f, 0.0f);
    StartAt(65.0f, 65.0f, goal, 1);
    const std::vector<NiPoint3> path = Path();
    ASSERT_GE(path.size(), 2u);

    // A new destination in the character's own cell plans nothing.
    m_kMain.SetMoveDestination(NiPoint3(66.0f, 66.0f, 0.0f));
    m_kMain.StartPendingMove();
    EXPECT_TRUE(m_kMain.IsPathActive());
    EXPECT_EQ(Path(), path);

    // The old path still reaches its goal: used up, nothing is planned again.
    for (int guard = 0; guard < 20 && m_kMain.IsPathActive(); ++guard) {
        Frame(m_kMain.GetLegEnd());
        Frame();
    }
    EXPECT_FALSE(m_kMain.IsPathActive());
    NiPoint3 position;
    m_kMain.GetMover().GetPosition(position);
    EXPECT_EQ(position, goal);
}

} // namespace
