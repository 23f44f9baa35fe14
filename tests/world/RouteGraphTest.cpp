// The navigator's route graph: what its stores refuse, the link costs it computes, the
// order its search expands points in, the map-change limit, handing out a route point by
// point, the nearest way point through a path search of our own, and building it from the
// demo tables.

#include "world/RouteGraph.h"

#include "data/RowScanTables.h"
#include "data/WorldTables.h"
#include "tests/support/TestDataRoot.h"
#include "tools/demodata/DemoTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The indexes of a whole route, from the first FindRoute to the empty end.
std::vector<int> Route(RouteGraph& kGraph, int iStart, int iGoal) {
    std::vector<int> kRoute;
    const RouteGraph::WayPoint* pkPoint = nullptr;
    EXPECT_EQ(kGraph.FindRoute(iStart, iGoal, &pkPoint), 1);
    // A search that finds no way also returns 1 but leaves the pointer null, so an unreachable
    // goal comes out of this helper as an empty vector and the loop is not entered.
    while (pkPoint) {
        kRoute.push_back(pkPoint->m_iIndex);
        // The pair (-1, -1) does not start a search but asks for the next point of the route found
        // last. The call after the goal still returns 1 and hands out null, which ends the loop.
        EXPECT_EQ(kGraph.FindRoute(-1, -1, &pkPoint), 1);
    }
    return kRoute;
}

// The helper returns a value, and gtest's ASSERT macros can only be used in functions returning
// void, hence the EXPECT. A failed Init is therefore reported, but the graph is handed back all
// the same.
RouteGraph MakeGraph(int iWayPoints = 16, int iMaps = 8, int iChanges = 4) {
    RouteGraph kGraph;
    EXPECT_EQ(kGraph.Init(iWayPoints, iMaps, iChanges), 1);
    return kGraph;
}

TEST(RouteGraphTest, StoresRefuseWhatTheyCannotHold) {
    RouteGraph kUnset;
    EXPECT_EQ(kUnset.AddMapName("Rou", 1, 0), 0) << "nothing before Init";
    EXPECT_EQ(kUnset.HasMapId(1), 0);
    // Each of the three sizes is zero once while the other two are valid, and the last row has a
    // negative one: Init wants all of them positive.
    for (const auto& kArgs : {std::make_tuple(0, 1, 1), std::make_tuple(1, 0, 1),
                              std::make_tuple(1, 1, 0), std::make_tuple(-1, 1, 1)}) {
        EXPECT_EQ(kUnset.Init(std::get<0>(kArgs), std::get<1>(kArgs), std::get<2>(kArgs)), 0);
    }

    // Room for two way points and three maps, so that the last row of each table below meets a
    // store that is already full.
    RouteGraph kGraph = MakeGraph(2, 3);
    struct NameCase {
        const char* m_pcName;
        int m_iId;
        int m_iResult;
    };
    // The rows run in order on one graph and depend on each other. Id 2 is refused together with
    // the clashing name and stays free, so "Eld" can take it later. "Full" has a new name and a
    // new id, but three maps are stored by then.
    for (const NameCase& kCase :
         {NameCase{"LongMapName1A", 1, 1},
          NameCase{"LongMapName1B", 2, 0}, // same first 12 characters
          NameCase{nullptr, 3, 0}, NameCase{"Eld", -1, 0}, NameCase{"Eld", 1, 0}, // id taken
          NameCase{"Eld", 2, 1}, NameCase{"RouN", 3, 1}, NameCase{"Full", 4, 0}}) {
        SCOPED_TRACE(kCase.m_iId);
        // The kind is ten times the id, which gives the later checks a value to recognise: 30 for
        // id 3 and 20 for id 2.
        EXPECT_EQ(kGraph.AddMapName(kCase.m_pcName, kCase.m_iId, kCase.m_iId * 10),
                  kCase.m_iResult);
    }
    char acName[RouteGraph::kMapNameSize];
    ASSERT_EQ(kGraph.GetMapName(1, acName), 1);
    // The comparison takes the whole array, so it passes only if the array is exactly the 12
    // stored characters, with no terminator. Code that reads such a name has to pass the length
    // along.
    EXPECT_EQ(std::string(acName, sizeof(acName)), "LongMapName1");
    int iId = 0;
    // The lookup cuts its argument the same way as the store does, so a different thirteenth
    // character still finds id 1.
    EXPECT_EQ(kGraph.FindMapId("LongMapName1Z", iId), 1);
    EXPECT_EQ(iId, 1);
    int iKind = 0;
    EXPECT_EQ(kGraph.GetMapKind(3, iKind), 1);
    EXPECT_EQ(iKind, 30);
    EXPECT_EQ(kGraph.GetMapKind(9, iKind), 0);

    struct PointCase {
        int m_iMap, m_iX, m_iY, m_iKind, m_iResult;
    };
    // The first six rows each break one rule: negative map, negative x, negative y, kinds 0 and 3,
    // and a map that was not added. None of them uses up a slot, because both valid points still
    // fit afterwards. The last row is valid in itself and fails because the two slots are taken.
    for (const PointCase& kCase :
         {PointCase{-1, 0, 0, 1, 0}, PointCase{2, -1, 0, 1, 0}, PointCase{2, 0, -1, 1, 0},
          PointCase{2, 0, 0, 0, 0}, PointCase{2, 0, 0, 3, 0}, PointCase{9, 0, 0, 1, 0},
          PointCase{2, 5, 6, 2, 1}, PointCase{3, 0, 0, 1, 1}, PointCase{3, 1, 1, 1, 0}}) {
        EXPECT_EQ(kGraph.AddWayPoint(kCase.m_iMap, kCase.m_iX, kCase.m_iY, kCase.m_iKind),
                  kCase.m_iResult);
    }
    ASSERT_EQ(kGraph.GetWayPointCount(), 2);
    // AddWayPoint is not given a map kind. The point on map 2 gets the 20 that was stored with the
    // map's name, so maps have to be added before their points.
    EXPECT_EQ(kGraph.GetWayPoint(0)->m_iMapKind, 20) << "the map's kind";
    // The count itself is the first index past the end and gives null.
    EXPECT_EQ(kGraph.GetWayPoint(2), nullptr);
}

TEST(RouteGraphTest, LinkCostsAndDirections) {
    RouteGraph kGraph = MakeGraph();
    ASSERT_EQ(kGraph.AddMapName("Rou", 1, 0), 1);
    ASSERT_EQ(kGraph.AddMapName("Eld", 2, 0), 1);
    ASSERT_EQ(kGraph.AddWayPoint(1, 100, 100, 1), 1); // 0
    // The offsets are 3 and 5, so the distance is the root of 9 + 25 = 34, about 5.83, and the
    // stored cost is 5.
    ASSERT_EQ(kGraph.AddWayPoint(1, 103, 105, 1), 1); // 1: 5.83 away
    ASSERT_EQ(kGraph.AddWayPoint(2, 900, 900, 2), 1); // 2: another map

    // The two link counts are those after the call, at the start and at the end of the link. They
    // are compared only in rows where the call succeeds.
    struct Case {
        int m_iFrom, m_iTo, m_iCost, m_iOneWay, m_iResult;
        std::size_t m_uiFromLinks, m_uiToLinks;
        int m_iStored;
    };
    // A negative cost asks for a computed one, and -7 does the same as -1. The links pile up from
    // row to row: point 0 already has one from the first row, so the second row leaves it with
    // two. A one-way link is entered at its start point only, a two-way link at both ends.
    for (const Case& kCase : {Case{0, 1, -1, 1, 1, 1, 0, 5},    // rounded down, one way
                              Case{0, 2, -7, 0, 1, 2, 1, 0},    // across maps: 0, both ways
                              Case{1, 2, 12, 0, 1, 1, 2, 12},   // a given cost is kept
                              Case{1, 0, 3, 2, 0, 1, 2, 12},    // flag 2 refused
                              Case{1, 1, 3, 1, 0, 1, 1, 12},    // to itself
                              Case{1, 3, 3, 1, 0, 1, 0, 12},    // no point 3
                              Case{-1, 0, 3, 1, 0, 0, 2, 0}}) { // negative index
        SCOPED_TRACE(kCase.m_iFrom * 10 + kCase.m_iTo);
        EXPECT_EQ(kGraph.AddLink(kCase.m_iFrom, kCase.m_iTo, kCase.m_iCost, kCase.m_iOneWay),
                  kCase.m_iResult);
        if (kCase.m_iResult) {
            const RouteGraph::WayPoint* pkFrom = kGraph.GetWayPoint(kCase.m_iFrom);
            EXPECT_EQ(pkFrom->m_kLinks.size(), kCase.m_uiFromLinks);
            EXPECT_EQ(kGraph.GetWayPoint(kCase.m_iTo)->m_kLinks.size(), kCase.m_uiToLinks);
            // New links go to the end of a point's list, so the last entry is the one this row has
            // added.
            EXPECT_EQ(pkFrom->m_kLinks.back().m_iCost, kCase.m_iStored);
        }
    }
}

// Four points on one map: 0 reaches 3 through 1 (10 + 1) or through 2 (1 + 1 + 1).
TEST(RouteGraphTest, CheapestRouteWinsAndAnOpenPointTakesTheLowerCost) {
    RouteGraph kGraph = MakeGraph();
    ASSERT_EQ(kGraph.AddMapName("Rou", 1, 0), 1);
    // Point 4 gets no link at all and serves as the goal that cannot be reached.
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(kGraph.AddWayPoint(1, i, 0, 1), 1);
    }
    // The given cost replaces the distance: the points are one unit apart but the link costs 10,
    // which makes the direct way the dear one.
    ASSERT_EQ(kGraph.AddLink(0, 1, 10, 1), 1);
    ASSERT_EQ(kGraph.AddLink(0, 2, 1, 1), 1);
    ASSERT_EQ(kGraph.AddLink(2, 1, 1, 1), 1);
    ASSERT_EQ(kGraph.AddLink(1, 3, 1, 1), 1);
    // Expanding 0 opens 1 at cost 10 and 2 at cost 1. Expanding 2 then offers 1 at cost 2, and the
    // open point has to take over both this cost and 2 as its predecessor. Without that the route
    // would be 0, 1, 3 at cost 11.
    EXPECT_EQ(Route(kGraph, 0, 3), (std::vector<int>{0, 2, 1, 3}));
    // The cost is read from what the search left in the way point, so this check has to come
    // before the next call of Route, which searches again.
    EXPECT_EQ(kGraph.GetWayPoint(3)->m_iCost, 3);
    EXPECT_EQ(Route(kGraph, 3, 0), std::vector<int>{}) << "one-way links";
    EXPECT_EQ(Route(kGraph, 0, 4), std::vector<int>{}) << "no link reaches 4";

    // Equal costs: the newest link of a point is opened first, and a point opened at a
    // cost equal to others is expanded after them.
    RouteGraph kTie = MakeGraph();
    ASSERT_EQ(kTie.AddMapName("Rou", 1, 0), 1);
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(kTie.AddWayPoint(1, i, 0, 1), 1);
    }
    ASSERT_EQ(kTie.AddLink(0, 1, 5, 1), 1);
    ASSERT_EQ(kTie.AddLink(0, 2, 5, 1), 1);
    ASSERT_EQ(kTie.AddLink(1, 3, 5, 1), 1);
    ASSERT_EQ(kTie.AddLink(2, 3, 5, 1), 1);
    // Both ways cost 10. The link from 0 to 2 is the newer one, so 2 is opened and expanded before
    // 1 and reaches 3 first. The equal offer that comes through 1 later does not replace it.
    EXPECT_EQ(Route(kTie, 0, 3), (std::vector<int>{0, 2, 3}));
}

TEST(RouteGraphTest, RouteCallsAreCheckedAndHandOutOnePointAtATime) {
    RouteGraph kGraph = MakeGraph();
    ASSERT_EQ(kGraph.AddMapName("Rou", 1, 0), 1);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(kGraph.AddWayPoint(1, 10 * i, 0, 1), 1);
    }
    // Two-way links let the same chain be walked from 2 to 0 and later from 0 to 2.
    ASSERT_EQ(kGraph.AddLink(0, 1, -1, 0), 1);
    ASSERT_EQ(kGraph.AddLink(1, 2, -1, 0), 1);

    const RouteGraph::WayPoint* pkPoint = nullptr;
    struct Case {
        int m_iStart, m_iGoal, m_iResult;
    };
    const std::uint32_t uiGeneration = kGraph.GetGeneration();
    // With three points, index 3 is just out of range, and a single -1 is refused because only the
    // pair means "next point". Equal indexes are refused for point 1 but accepted for point 0,
    // where the answer is an empty route.
    for (const Case& kCase : {Case{1, 1, 0}, Case{3, 0, 0}, Case{0, 3, 0}, Case{-1, 2, 0},
                              Case{2, -1, 0}, Case{0, 0, 1}}) {
        SCOPED_TRACE(kCase.m_iStart * 10 + kCase.m_iGoal);
        // The pointer is set to a real point before each call, so the null checked below must have
        // been written by FindRoute.
        pkPoint = &*kGraph.GetWayPoint(1);
        EXPECT_EQ(kGraph.FindRoute(kCase.m_iStart, kCase.m_iGoal, &pkPoint), kCase.m_iResult);
        if (kCase.m_iResult) {
            EXPECT_EQ(pkPoint, nullptr) << "start = goal: no route";
        }
    }
    // The generation goes up by one with each search. It is unchanged here, so the accepted pair
    // (0, 0) was answered without a search as well.
    EXPECT_EQ(kGraph.GetGeneration(), uiGeneration) << "no search ran";
    EXPECT_EQ(kGraph.FindRoute(0, 2, nullptr), 0);

    ASSERT_EQ(kGraph.FindRoute(2, 0, &pkPoint), 1);
    EXPECT_EQ(kGraph.GetGeneration(), uiGeneration + 1);
    ASSERT_NE(pkPoint, nullptr);
    // The call that searches already hands out the start point, so the loop below expects just the
    // two points after it.
    EXPECT_EQ(pkPoint->m_iIndex, 2);
    for (int iExpected : {1, 0}) {
        ASSERT_EQ(kGraph.FindRoute(-1, -1, &pkPoint), 1);
        ASSERT_NE(pkPoint, nullptr);
        EXPECT_EQ(pkPoint->m_iIndex, iExpected);
    }
    // The step past the goal is a success with a null point, not a failure. Route relies on this
    // to end its loop.
    EXPECT_EQ(kGraph.FindRoute(-1, -1, &pkPoint), 1);
    EXPECT_EQ(pkPoint, nullptr);
    // A second search does not mistake the first one's costs for its own.
    EXPECT_EQ(Route(kGraph, 0, 2), (std::vector<int>{0, 1, 2}));
}

// A chain of six maps joined by gates on both sides (point kind 2): five map changes from
// the first map's start to the last map's goal.
TEST(RouteGraphTest, FiveMapChangesNeedAStartMapOfKindOne) {
    for (const int iStartKind : {0, 1}) {
        SCOPED_TRACE(iStartKind);
        RouteGraph kGraph = MakeGraph(16, 8, 4);
        // Map m owns the points 2m and 2m + 1, so the six maps use the indexes 0 to 11.
        for (int iMap = 0; iMap < 6; ++iMap) {
            ASSERT_EQ(kGraph.AddMapName(("Map" + std::to_string(iMap)).c_str(), iMap,
                                        iMap == 0 ? iStartKind : 0),
                      1);
            ASSERT_EQ(kGraph.AddWayPoint(iMap, 10, 10, iMap == 0 ? 1 : 2), 1); // the way in
            ASSERT_EQ(kGraph.AddWayPoint(iMap, 20, 20, iMap == 5 ? 1 : 2), 1); // the way out
        }
        // Links from an even index stay on one map and cost 14, the rounded-down root of 200.
        // Links from an odd index cross to the next map and cost 0. The crossings are at 1, 3, 5,
        // 7 and 9, which makes five.
        for (int i = 0; i + 1 < 12; ++i) {
            ASSERT_EQ(kGraph.AddLink(i, i + 1, -1, 1), 1);
        }
        const std::vector<int> kRoute = Route(kGraph, 0, 11);
        if (iStartKind == 1) {
            // The limit given to Init is still 4, yet the full route with its five changes is
            // found because the start map has kind 1.
            EXPECT_EQ(kRoute.size(), 12u);
            EXPECT_EQ(kGraph.TakeLastError(), 0);
        } else {
            // FindRoute returned 1 here too, as Route checks, so the caller sees nothing but an
            // empty route. The error code is what gives the reason.
            EXPECT_TRUE(kRoute.empty());
            EXPECT_EQ(kGraph.TakeLastError(), RouteGraph::kErrorTooManyMapChanges);
            EXPECT_EQ(kGraph.TakeLastError(), 0) << "read once";
            // Four changes are allowed: up to the fifth map's way out.
            EXPECT_EQ(Route(kGraph, 0, 9).size(), 10u);
            EXPECT_EQ(kGraph.TakeLastError(), 0);
        }
    }
}

TEST(RouteGraphTest, NearestWayPointTriesThePathSearchOnTheFieldsMap) {
    RouteGraph kGraph = MakeGraph();
    ASSERT_EQ(kGraph.AddMapName("Rou", 1, 0), 1);
    ASSERT_EQ(kGraph.AddMapName("Eld", 2, 0), 1);
    ASSERT_EQ(kGraph.AddWayPoint(1, 100, 100, 1), 1); // 0: nearest to (110, 100)
    ASSERT_EQ(kGraph.AddWayPoint(1, 130, 100, 1), 1); // 1: second
    ASSERT_EQ(kGraph.AddWayPoint(1, 120, 100, 1), 1); // 2: as near as 0, later
    ASSERT_EQ(kGraph.AddWayPoint(2, 110, 100, 1), 1); // 3: another map

    // The path search reaches the goal from the starts it was told to.
    std::vector<std::pair<float, float>> kStarts;
    std::vector<float> kGoodStartX;
    int iLastCapacity = 0;
    bool bEmptyPath = false;
    RouteGraph::Field kField;
    kField.m_kMapName = "Rou";
    // The lambda captures by reference, so each case can change the good starts and the empty-path
    // flag without a new field. It also records where each search began and how much room it was
    // given.
    kField.m_kFindPath = [&](float fFromX, float fFromY, float, float, float(*)[2], int iCapacity,
                             bool& bReaches) {
        kStarts.emplace_back(fFromX, fFromY);
        iLastCapacity = iCapacity;
        bReaches = std::find(kGoodStartX.begin(), kGoodStartX.end(), fFromX) != kGoodStartX.end();
        // Reaching the goal and the number of path points are reported separately, so a search can
        // claim success and still return no points.
        return bReaches && !bEmptyPath ? 3 : 0;
    };
    struct Case {
        std::vector<float> m_kGood;
        bool m_bEmpty;
        int m_iResult;
        int m_iPoint;
        std::size_t m_uiTries;
    };
    // From (110, 100) the distances are 10 for point 0, 20 for point 1 and 10 for point 2, so the
    // order of tries is 0, 2, 1. A success ends the tries: point 2 after two, point 1 after three.
    // In the last row the search reaches the goal but gives an empty path, which counts as a
    // failure, so all three points are tried.
    for (const Case& kCase : {Case{{100.0f}, false, 1, 0, 1}, Case{{130.0f}, false, 1, 1, 3},
                              Case{{120.0f, 130.0f}, false, 1, 2, 2}, Case{{}, false, 0, -1, 3},
                              Case{{100.0f}, true, 0, -1, 3}}) {
        kGoodStartX = kCase.m_kGood;
        bEmptyPath = kCase.m_bEmpty;
        kStarts.clear();
        const RouteGraph::WayPoint* pkPoint = nullptr;
        EXPECT_EQ(kGraph.FindNearestWayPoint("Rou", 110, 100, &pkPoint, kField), kCase.m_iResult);
        EXPECT_EQ(kStarts.size(), kCase.m_uiTries);
        EXPECT_EQ(iLastCapacity, RouteGraph::kPathLimit);
        if (kCase.m_iResult) {
            ASSERT_NE(pkPoint, nullptr);
            EXPECT_EQ(pkPoint->m_iIndex, kCase.m_iPoint);
        }
    }

    // Another map: the nearest point, no path search.
    kStarts.clear();
    const RouteGraph::WayPoint* pkPoint = nullptr;
    // The field is still on "Rou" while "Eld" is asked for.
    ASSERT_EQ(kGraph.FindNearestWayPoint("Eld", 0, 0, &pkPoint, kField), 1);
    EXPECT_EQ(pkPoint->m_iIndex, 3);
    // Now the field is on "Eld", which makes "Rou" the map without a path search. From (125, 100)
    // the points 1 and 2 are both 5 away, and the lower index wins.
    kField.m_kMapName = "Eld";
    EXPECT_EQ(kGraph.FindNearestWayPoint("Rou", 125, 100, &pkPoint, kField), 1);
    EXPECT_EQ(pkPoint->m_iIndex, 1);
    EXPECT_TRUE(kStarts.empty());
    // A map name that was not added and a negative x or y are refused.
    EXPECT_EQ(kGraph.FindNearestWayPoint("RouN", 0, 0, &pkPoint, kField), 0);
    EXPECT_EQ(kGraph.FindNearestWayPoint("Rou", -1, 0, &pkPoint, kField), 0);
    EXPECT_EQ(kGraph.FindNearestWayPoint("Rou", 0, -1, &pkPoint, kField), 0);
}

class RouteGraphTablesTest : public ::testing::Test {
protected:
    // All four tables are written to the data root but only three are loaded. The map views are
    // left to the test, which first tries to build the graph without them.
    void SetUp() override {
        BuildDemoClassesAndWorld(m_kTables, DemoDataOptions());
        for (const char* pcFile :
             {"MapInfo.zrn", "MapViewInfo.zrn", "MapWayPoint.zrn", "MapLinkPoint.zrn"}) {
            m_kRoot.WriteBytes(std::string("ResSystem/") + pcFile, m_kTables.Table(pcFile).Build());
        }
        // A failed ASSERT in SetUp makes gtest skip the test body but still run TearDown, so
        // tables that were already loaded are released.
        ASSERT_TRUE(MapInfoTab::Load("ResSystem\\MapInfo.zrn"));
        ASSERT_TRUE(MapWayPointTab::Load("ResSystem\\MapWayPoint.zrn"));
        ASSERT_TRUE(MapLinkPointTab::Load("ResSystem\\MapLinkPoint.zrn"));
    }
    // The tables are held in static instances that outlive the test. The map views that the test
    // loads itself are released here too, as otherwise a repeat in the same process would not find
    // them missing.
    void TearDown() override {
        MapInfoTab::ReleaseInstance();
        MapViewInfoTab::ReleaseInstance();
        MapWayPointTab::ReleaseInstance();
        MapLinkPointTab::ReleaseInstance();
    }
    DemoTables m_kTables;
    TestDataRoot m_kRoot;
};

TEST_F(RouteGraphTablesTest, TheDemoGraphLeadsFromRouThroughRouNToEld) {
    RouteGraph kGraph;
    EXPECT_EQ(BuildRouteGraph(kGraph), 0) << "no map views loaded";
    ASSERT_TRUE(MapViewInfoTab::Load("ResSystem\\MapViewInfo.zrn"));
    // The same graph object is used again after the refused build, so the counts below also show
    // that the refused call left nothing behind in it.
    ASSERT_EQ(BuildRouteGraph(kGraph), 1);
    EXPECT_EQ(kGraph.GetAllowedMapChanges(), 4);
    EXPECT_EQ(kGraph.GetWayPointCount(), 8);
    int iRou = -1, iEld = -1;
    // The ids come from the table, so the test looks them up by name instead of writing them down.
    ASSERT_EQ(kGraph.FindMapId("Rou", iRou), 1);
    ASSERT_EQ(kGraph.FindMapId("Eld", iEld), 1);
    const std::vector<int> kRoute = Route(kGraph, 0, 7);
    ASSERT_EQ(kRoute, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(kGraph.GetWayPoint(0)->m_iMapId, iRou);
    EXPECT_EQ(kGraph.GetWayPoint(7)->m_iMapId, iEld);
    EXPECT_EQ(kGraph.GetWayPoint(3)->m_kLinks.front().m_iCost, 0) << "the gate crosses maps";
    // The offsets are 400 and 300, so the distance is exactly 500 and rounding plays no part.
    EXPECT_EQ(kGraph.GetWayPoint(0)->m_kLinks.front().m_iCost, 500) << "(3600, 3700)-(4000, 4000)";
}

} // namespace
