// The grid search over block maps written by the map-file writer: the line test, the
// blocked-goal fix-up, the flood's window, open-list and trace limits, the smoothing and
// its 32-waypoint cap, FindPath's cells and corners, and that a search allocates nothing.

#include "world/BlockPathFinder.h"
#include "world/FieldScene.h"

#include "tools/mapfiles/BlockMapWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstddef>
#include <ostream>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's allocation hooks (its header is not installed with g++).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

// Cells in failure messages (found beside the cell's own class).
static std::ostream& operator<<(std::ostream& out, const BlockPathFinder::Cell& cell) {
    return out << "(" << cell.x << "," << cell.y << ")";
}

namespace {

using Cell = BlockPathFinder::Cell;

// A finder over the writer's map.
class PathMap {
public:
    explicit PathMap(std::int32_t bytesPerRow) : m_kWriter(bytesPerRow) {}
    BlockMapWriter& Writer() { return m_kWriter; }
    BlockPathFinder& Load() {
        const std::vector<std::uint8_t> bytes = m_kWriter.Build();
        EXPECT_TRUE(m_kFinder.LoadBlockBytes(bytes.data(), bytes.size()));
        return m_kFinder;
    }
    BlockPathFinder& Search(Cell start, Cell goal) {
        m_kFinder.SetStart(start);
        m_kFinder.SetGoal(goal);
        m_kFinder.Search();
        return m_kFinder;
    }
    std::vector<Cell> Result() const {
        const auto result = m_kFinder.GetResult();
        return {result.begin(), result.end()};
    }

private:
    BlockMapWriter m_kWriter;
    BlockPathFinder m_kFinder;
};

// Every leg of the result is a clear straight line, from the start on.
void ExpectLegsClear(const BlockPathFinder& finder) {
    Cell from = finder.GetStart();
    for (const Cell& waypoint : finder.GetResult()) {
        EXPECT_FALSE(finder.IsLineBlocked(from, waypoint)) << from << " to " << waypoint;
        from = waypoint;
    }
}

// A winding corridor: `turns` rows of `length` free cells, each joined to the next at
// alternate ends; everything else blocked. Row i is y = 1 + 2i, cells x = 1 .. length.
void Serpentine(BlockMapWriter& map, std::int32_t length, std::int32_t turns) {
    map.SetRect(0, 0, map.GetCellsPerSide() - 1, map.GetCellsPerSide() - 1);
    for (std::int32_t i = 0; i < turns; ++i) {
        map.SetRect(1, 1 + 2 * i, length, 1 + 2 * i, false);
        if (i + 1 < turns) {
            map.SetBlocked(i % 2 == 0 ? length : 1, 2 + 2 * i, false);
        }
    }
}

Cell SerpentineEnd(std::int32_t length, std::int32_t turns) {
    return {(turns - 1) % 2 == 0 ? length : 1, 1 + 2 * (turns - 1)};
}

TEST(BlockPathFinderTest, LineTestLooksAtEveryCellButTheFirst) {
    PathMap map(2); // 16 × 16
    map.Writer().SetBlocked(2, 2);
    map.Writer().SetBlocked(3, 0);
    map.Writer().SetBlocked(8, 8);
    const BlockPathFinder& finder = map.Load();
    struct Case {
        Cell a;
        Cell b;
        bool blocked;
        const char* what;
    };
    const Case cases[] = {
        {{2, 2}, {6, 2}, false, "a blocked start is never looked at"},
        {{2, 2}, {2, 2}, false, "a line to its own cell is clear"},
        {{5, 2}, {2, 2}, true, "a blocked end always is"},
        {{0, 2}, {6, 2}, true, "a blocked cell on the way"},
        {{1, 1}, {5, 5}, true, "a diagonal over a blocked cell"},
        // (0,0) → (4,1) walks (1,0) (2,0) (3,0) (4,1): the short axis moves last.
        {{0, 0}, {4, 1}, true, "x-major, through (3,0)"},
        {{0, 1}, {4, 0}, false, "x-major the other way passes (3,1)"},
        {{7, 7}, {9, 12}, false, "y-major beside (8,8)"},
        {{9, 3}, {16, 3}, true, "the end off the grid"},
        {{4, 4}, {4, -1}, true, "off the top"},
        {{-1, 5}, {5, 5}, false, "a start off the grid walks onto it"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(finder.IsLineBlocked(c.a, c.b), c.blocked) << c.what;
    }
}

TEST(BlockPathFinderTest, CellsAreHundredthsOverSixTwentyFive) {
    struct Case {
        float coordinate;
        bool taken;
        std::int32_t cell;
    };
    const Case cases[] = {
        {6.24f, true, 0},     {6.25f, true, 1},  {12.5f, true, 2},           {-6.24f, true, 0},
        {-6.25f, true, -1},   {625.0f, true, 100}, {2.0e7f, true, 3200000},  {2.1e7f, false, 0},
        {-1e30f, false, 0},   {std::nanf(""), false, 0},
    };
    for (const Case& c : cases) {
        std::int32_t cell = 0;
        EXPECT_EQ(BlockPathFinder::CellOf(c.coordinate, cell), c.taken) << c.coordinate;
        if (c.taken) {
            EXPECT_EQ(cell, c.cell) << c.coordinate;
        }
    }
}

TEST(BlockPathFinderTest, OpenGroundIsOneWaypointAndTheOwnCellNone) {
    PathMap map(4); // 32 × 32
    map.Writer().SetBlocked(3, 3);
    BlockPathFinder& finder = map.Load();

    map.Search({3, 3}, {20, 9});
    EXPECT_EQ(map.Result(), (std::vector<Cell>{{20, 9}}));
    EXPECT_TRUE(finder.HasReachedGoal());
    EXPECT_FALSE(finder.HasGoalChanged());

    map.Search({7, 7}, {7, 7});
    EXPECT_EQ(map.Result(), (std::vector<Cell>{{7, 7}}));
    EXPECT_TRUE(finder.HasReachedGoal());
}

TEST(BlockPathFinderTest, BlockedGoalMovesToTheRingCellNearestTheStart) {
    struct Case {
        Cell start;
        Cell goal;
        Cell expected;
        bool reached;
        const char* what;
    };
    const Case cases[] = {
        {{2, 11}, {11, 11}, {9, 11}, true, "the second ring, its cell facing the start"},
        {{11, 2}, {11, 11}, {11, 9}, true, "from above"},
        {{2, 2}, {11, 11}, {9, 9}, true, "its corner"},
        {{20, 20}, {12, 12}, {13, 13}, true, "the first ring's free corner"},
        {{16, 11}, {12, 12}, {13, 11}, true, "the first ring's cell in line with the start"},
        {{21, 21}, {32, 32}, {32, 30}, true, "a tie: the top row is scanned first"},
        {{25, 25}, {26, 26}, {25, 25}, false, "the nearest free cell is the start"},
        {{2, 2}, {-4, -6}, {2, 0}, true, "a goal off the grid comes onto it"},
    };
    PathMap map(8); // 64 × 64
    // A 3 × 3 block round (11, 11); a closed box round (25, 25), free inside; a 5 × 5
    // block round (32, 32) open at (32, 30) and (30, 32), as far from (21, 21).
    map.Writer().SetRect(10, 10, 12, 12);
    map.Writer().SetRect(23, 23, 28, 28);
    map.Writer().SetBlocked(25, 25, false);
    map.Writer().SetRect(30, 30, 34, 34);
    map.Writer().SetBlocked(32, 30, false);
    map.Writer().SetBlocked(30, 32, false);
    BlockPathFinder& finder = map.Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        map.Search(c.start, c.goal);
        EXPECT_TRUE(finder.HasGoalChanged());
        EXPECT_EQ(finder.GetGoal(), c.expected);
        EXPECT_EQ(finder.HasReachedGoal(), c.reached);
        ASSERT_FALSE(finder.GetResult().empty());
        EXPECT_EQ(finder.GetResult().back(), c.expected);
    }
}

TEST(BlockPathFinderTest, NoFreeCellLeavesTheStartAndEndsEvenOffTheGrid) {
    PathMap map(2);
    map.Writer().SetRect(0, 0, 15, 15);
    BlockPathFinder& finder = map.Load();
    struct Case {
        Cell start;
        Cell goal;
    };
    // Rings round a goal left of or above the grid never move on that side; they still
    // end once they cover the grid.
    const Case cases[] = {{{5, 5}, {9, 9}}, {{-10, -10}, {-5, -5}}, {{-30, 40}, {-2, 70}},
                          {{100, 2}, {40, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " to " << c.goal);
        map.Search(c.start, c.goal);
        EXPECT_EQ(map.Result(), (std::vector<Cell>{c.start}));
        EXPECT_FALSE(finder.HasReachedGoal());
        EXPECT_TRUE(finder.HasGoalChanged());
    }
}

TEST(BlockPathFinderTest, AWallWithOneGapIsPassedThroughTheGap) {
    PathMap map(8); // 64 × 64
    map.Writer().SetRect(20, 0, 20, 63);
    map.Writer().SetBlocked(20, 40, false);
    BlockPathFinder& finder = map.Load();
    map.Search({10, 10}, {30, 10});
    EXPECT_TRUE(finder.HasReachedGoal());
    EXPECT_FALSE(finder.HasGoalChanged());
    const std::vector<Cell> result = map.Result();
    ASSERT_GE(result.size(), 2u);
    EXPECT_EQ(result.back(), (Cell{30, 10}));
    ExpectLegsClear(finder);
    // The first waypoint is the traced cell nearest the goal that the start sees.
    const auto raw = finder.GetRawPath();
    EXPECT_EQ(raw.front(), (Cell{30, 10}));
    EXPECT_EQ(raw.back(), (Cell{10, 10}));
    std::size_t first = 0;
    while (first < raw.size() && finder.IsLineBlocked({10, 10}, raw[first])) {
        ++first;
    }
    ASSERT_LT(first, raw.size());
    EXPECT_EQ(result.front(), raw[first]);
    EXPECT_LE(std::abs(result.front().y - 40), 1) << "the turn is at the gap";
    // Each traced step goes to a neighbour one flood step lower, down to the start at 1.
    for (std::size_t i = 1; i < raw.size(); ++i) {
        EXPECT_LE(std::abs(raw[i].x - raw[i - 1].x), 1);
        EXPECT_LE(std::abs(raw[i].y - raw[i - 1].y), 1);
        EXPECT_LT(finder.GetDistance(raw[i]), finder.GetDistance(raw[i - 1]));
    }
    EXPECT_EQ(finder.GetDistance({10, 10}), 1);
}

TEST(BlockPathFinderTest, ADiagonalGapBetweenTwoBlockedCellsPasses) {
    PathMap map(2);
    // A wall along x + y = 12: each step across it slips between two blocked cells.
    for (std::int32_t x = 0; x <= 12; ++x) {
        map.Writer().SetBlocked(x, 12 - x);
    }
    BlockPathFinder& finder = map.Load();
    map.Search({2, 2}, {12, 12});
    EXPECT_TRUE(finder.HasReachedGoal());
    EXPECT_FALSE(finder.HasGoalChanged());
    EXPECT_EQ(finder.GetResult().back(), (Cell{12, 12}));
}

TEST(BlockPathFinderTest, ARingOfTiesIsBrokenByRingOrderAndOpenSlot) {
    // A three-cell wall between (5,5) and (5,9). The flood takes the cell nearest the
    // goal, on equal distance the lowest open slot; a taken slot is refilled by the last
    // entry, so after (5,6) the south-west neighbour (4,6) comes first and the way goes
    // round the west end. Worked by hand from the neighbour order N E S W NW NE SE SW.
    PathMap map(2);
    map.Writer().SetRect(4, 7, 6, 7);
    BlockPathFinder& finder = map.Load();
    map.Search({5, 5}, {5, 9});
    EXPECT_TRUE(finder.HasReachedGoal());
    const auto raw = finder.GetRawPath();
    EXPECT_EQ((std::vector<Cell>{raw.begin(), raw.end()}),
              (std::vector<Cell>{{5, 9}, {5, 8}, {4, 8}, {3, 7}, {4, 6}, {5, 5}}));
    struct Distance {
        Cell cell;
        std::uint16_t distance;
    };
    for (const Distance& d : {Distance{{5, 5}, 1}, Distance{{4, 6}, 2}, Distance{{3, 7}, 3},
                              Distance{{4, 8}, 4}, Distance{{5, 9}, 5}, Distance{{6, 8}, 0xFFFF}}) {
        EXPECT_EQ(finder.GetDistance(d.cell), d.distance) << d.cell;
    }
    EXPECT_EQ(map.Result(), (std::vector<Cell>{{3, 7}, {5, 9}}));

    // Two cells across the diagonal to (8,2): north and east of the start are equally
    // near the goal; north is entered first, taken first, and the way goes north of them.
    PathMap diagonal(2);
    diagonal.Writer().SetBlocked(6, 4);
    diagonal.Writer().SetBlocked(7, 3);
    const BlockPathFinder& across = diagonal.Load();
    diagonal.Search({5, 5}, {8, 2});
    const auto trace = across.GetRawPath();
    EXPECT_EQ((std::vector<Cell>{trace.begin(), trace.end()}),
              (std::vector<Cell>{{8, 2}, {7, 2}, {6, 3}, {5, 4}, {5, 5}}));
    EXPECT_EQ(diagonal.Result(), (std::vector<Cell>{{6, 3}, {7, 2}, {8, 2}}));
}

TEST(BlockPathFinderTest, AGoalBeyondTheWindowEndsAtTheClosestCell) {
    // The goal lies 300 cells east behind a wall across the map: the window cannot hold
    // start and goal, so it is centred on the start.
    PathMap map(64); // 512 × 512
    map.Writer().SetRect(150, 0, 150, 511);
    BlockPathFinder& finder = map.Load();
    map.Search({100, 200}, {400, 200});
    EXPECT_EQ(finder.GetWindowOrigin(), (Cell{100 - 128, 200 - 128}));
    EXPECT_FALSE(finder.HasReachedGoal());
    EXPECT_TRUE(finder.HasGoalChanged());
    EXPECT_EQ(finder.GetGoal(), (Cell{149, 200}));
    EXPECT_EQ(map.Result(), (std::vector<Cell>{{149, 200}}));

    // Start and goal 200 apart fit: the window is centred between them.
    map.Search({100, 200}, {300, 200});
    EXPECT_EQ(finder.GetWindowOrigin(), (Cell{200 - 128, 200 - 128}));
}

// A goal shut in a closed box (border cells 126 .. 130) on a 256 × 256 map.
BlockMapWriter ClosedBox() {
    BlockMapWriter map(32);
    map.SetRect(126, 126, 130, 130);
    map.SetRect(127, 127, 129, 129, false);
    return map;
}

TEST(BlockPathFinderTest, TheFloodStopsAtSevenHundredSixtyEightOpenCells) {
    // Round the box the flood grows in rings ever nearer to its goal's distance, each
    // longer than the last, until its open list is full.
    PathMap map(32);
    map.Writer() = ClosedBox();
    BlockPathFinder& finder = map.Load();
    map.Search({60, 128}, {128, 128});
    EXPECT_EQ(finder.GetOpenCount(), BlockPathFinder::kOpenCapacity);
    EXPECT_FALSE(finder.HasReachedGoal());
    EXPECT_TRUE(finder.HasGoalChanged());
    EXPECT_EQ(finder.GetGoal(), (Cell{125, 128})) << "the first cell three from the goal";
    EXPECT_EQ(map.Result(), (std::vector<Cell>{{125, 128}}));

    // A small closed room empties the list instead.
    map.Writer().SetRect(40, 40, 50, 50);
    map.Writer().SetRect(41, 41, 49, 49, false);
    map.Load();
    map.Search({42, 42}, {200, 128});
    EXPECT_FALSE(finder.HasReachedGoal());
    EXPECT_EQ(finder.GetOpenCount(), 0u);
    EXPECT_EQ(finder.GetGoal(), (Cell{49, 49}));
    ExpectLegsClear(finder);
    // The window holds this flood's distances only: nothing of the first one is left.
    const Cell origin = finder.GetWindowOrigin();
    int entered = 0;
    for (std::int32_t y = origin.y; y < origin.y + BlockPathFinder::kWindowSize; ++y) {
        for (std::int32_t x = origin.x; x < origin.x + BlockPathFinder::kWindowSize; ++x) {
            if (finder.GetDistance({x, y}) != BlockPathFinder::kUnvisited) {
                ++entered;
                EXPECT_TRUE(x >= 41 && x <= 49 && y >= 41 && y <= 49) << Cell{x, y};
            }
        }
    }
    EXPECT_EQ(entered, 81);
}

TEST(BlockPathFinderTest, LongWindingWaysAreCutAtTheTraceAndWaypointLimits) {
    struct Case {
        std::int32_t turns;
        std::uint32_t rawCount; // 0: the trace arrives
        bool reached;
        std::size_t waypoints; // 0: ends at the goal
        const char* what;
    };
    // Rows of 8 cells: each turn costs the smoothing about two waypoints, the trace 9
    // cells. A trace cut short no longer reaches the start, which sees none of its cells
    // round so many turns: nothing to walk.
    const Case cases[] = {
        {12, 0, true, 0, "under both limits"},
        {24, 0, false, BlockPathFinder::kResultCapacity, "more than 32 waypoints: cut at 32"},
        {90, BlockPathFinder::kRawCapacity, false, 0, "a trace over 512 cells"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PathMap map(23); // 184 × 184
        Serpentine(map.Writer(), 8, c.turns);
        BlockPathFinder& finder = map.Load();
        const Cell goal = SerpentineEnd(8, c.turns);
        map.Search({1, 1}, goal);
        EXPECT_FALSE(finder.HasGoalChanged()) << "the flood reached the goal";
        EXPECT_EQ(finder.HasReachedGoal(), c.reached);
        if (c.rawCount != 0) {
            EXPECT_EQ(finder.GetRawPath().size(), c.rawCount);
            EXPECT_NE(finder.GetRawPath().back(), (Cell{1, 1})) << "the trace did not arrive";
        }
        const auto result = finder.GetResult();
        if (c.rawCount != 0) {
            EXPECT_TRUE(result.empty());
        } else if (c.waypoints != 0) {
            EXPECT_EQ(result.size(), c.waypoints);
            EXPECT_NE(result.back(), goal);
        } else {
            ASSERT_FALSE(result.empty());
            EXPECT_LT(result.size(), BlockPathFinder::kResultCapacity);
            EXPECT_EQ(result.back(), goal);
        }
        ExpectLegsClear(finder);
    }
}

// ---- FieldScene::FindPath --------------------------------------------------------------

class FindPathTest : public ::testing::Test {
protected:
    void TearDown() override { FieldScene::Instance().GetPathFinder().Release(); }
    void Load(const BlockMapWriter& map) {
        const std::vector<std::uint8_t> bytes = map.Build();
        ASSERT_TRUE(FieldScene::Instance().GetPathFinder().LoadBlockBytes(bytes.data(), bytes.size()));
    }
    int Find(float fromX, float fromY, float toX, float toY, int capacity = 100) {
        for (auto& point : m_afPoints) {
            point[0] = point[1] = -1.0f;
        }
        m_bReached = false;
        return FieldScene::Instance().FindPath(fromX, fromY, toX, toY, m_afPoints, capacity,
                                               m_bReached);
    }
    float m_afPoints[100][2];
    bool m_bReached = false;
};

TEST_F(FindPathTest, PointsAreCellCornersAndTheOwnCellIsNothingToWalk) {
    BlockMapWriter map(4);
    map.SetRect(16, 0, 16, 31);
    map.SetBlocked(16, 20, false);
    Load(map);
    struct Case {
        float toX;
        float toY;
        int count;
        float lastX;
        float lastY;
        bool reached;
    };
    const Case cases[] = {
        {6.24f, 0.0f, 0, 0.0f, 0.0f, false},   // the start's own cell
        {6.25f, 0.0f, 1, 6.25f, 0.0f, true},   // the next cell, its corner
        {70.0f, 50.0f, 1, 68.75f, 50.0f, true},
        {-6.0f, -6.24f, 0, 0.0f, 0.0f, false}, // just below zero is still cell 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.toX << "," << c.toY);
        EXPECT_EQ(Find(1.0f, 1.0f, c.toX, c.toY), c.count);
        EXPECT_EQ(m_bReached, c.reached);
        if (c.count > 0) {
            EXPECT_FLOAT_EQ(m_afPoints[c.count - 1][0], c.lastX);
            EXPECT_FLOAT_EQ(m_afPoints[c.count - 1][1], c.lastY);
        }
    }

    // Through the gap: several corners, the last the goal's; a goal off every number
    // finds nothing.
    const int count = Find(50.0f, 50.0f, 150.0f, 50.0f);
    ASSERT_GE(count, 2);
    EXPECT_TRUE(m_bReached);
    EXPECT_FLOAT_EQ(m_afPoints[count - 1][0], 150.0f);
    EXPECT_FLOAT_EQ(m_afPoints[count - 1][1], 50.0f);
    EXPECT_EQ(Find(50.0f, 50.0f, std::nanf(""), 50.0f), 0);
    EXPECT_EQ(Find(50.0f, 50.0f, 3.0e7f, 50.0f), 0);
}

TEST_F(FindPathTest, APathNeverWritesPastTheCallersCapacity) {
    BlockMapWriter map(19);
    Serpentine(map, 8, 6);
    Load(map);
    const Cell end = SerpentineEnd(8, 6);
    const float toX = BlockPathFinder::CornerOf(end.x) + 1.0f;
    const float toY = BlockPathFinder::CornerOf(end.y) + 1.0f;
    const int whole = Find(7.0f, 7.0f, toX, toY);
    ASSERT_GT(whole, 3);
    EXPECT_TRUE(m_bReached);

    // Two places: two written, the third untouched, and the goal is not at the end.
    EXPECT_EQ(Find(7.0f, 7.0f, toX, toY, 2), 2);
    EXPECT_FALSE(m_bReached);
    EXPECT_FLOAT_EQ(m_afPoints[2][0], -1.0f);
    EXPECT_EQ(Find(7.0f, 7.0f, toX, toY, 0), 0);
}

TEST_F(FindPathTest, WithoutABlockMapTheWayIsStraight) {
    EXPECT_EQ(Find(1.0f, 1.0f, 1000.0f, 2000.0f), 1);
    EXPECT_TRUE(m_bReached);
    EXPECT_FLOAT_EQ(m_afPoints[0][0], 1000.0f);
    EXPECT_FLOAT_EQ(m_afPoints[0][1], 2000.0f);
    EXPECT_EQ(Find(1.0f, 1.0f, 6.0f, 6.0f), 0);
}

#if defined(__SANITIZE_ADDRESS__)
std::atomic<bool> g_bPathWatch{false};
std::atomic<std::size_t> g_uiPathAllocations{0};

void PathMallocHook(const volatile void*, std::size_t) {
    if (g_bPathWatch.load(std::memory_order_relaxed)) {
        g_uiPathAllocations.fetch_add(1, std::memory_order_relaxed);
    }
}
void PathFreeHook(const volatile void*) {}
#endif

TEST_F(FindPathTest, ASearchAllocatesNothing) {
#if defined(__SANITIZE_ADDRESS__)
    static const bool installed =
        __sanitizer_install_malloc_and_free_hooks(PathMallocHook, PathFreeHook) != 0;
    ASSERT_TRUE(installed);
    const BlockMapWriter map = ClosedBox();
    Load(map);
    // After the window was given back it comes back once, at the next flood; then open
    // ground, a blocked goal and a flood that fills its open list allocate nothing.
    FieldScene::Instance().GetPathFinder().Release();
    Load(map);
    const float start = 60.0f * 6.25f;
    const float goal = 128.0f * 6.25f;
    Find(start, goal, goal, goal);
    g_uiPathAllocations = 0;
    g_bPathWatch = true;
    const int open = Find(start, goal, start, 10.0f);
    const int blocked = Find(start, goal, 126.0f * 6.25f + 1.0f, goal);
    const int flood = Find(start, goal, goal, goal);
    g_bPathWatch = false;
    EXPECT_EQ(g_uiPathAllocations.load(), 0u);
    EXPECT_EQ(open, 1);
    EXPECT_EQ(blocked, 1);
    EXPECT_GE(flood, 1);
    EXPECT_EQ(FieldScene::Instance().GetPathFinder().GetOpenCount(), BlockPathFinder::kOpenCapacity);
#else
    GTEST_SKIP() << "allocations are watched through the address sanitizer's hooks";
#endif
}

} // namespace
