// A route over the demo's way-point graph (Rou's start point to Eld, two map changes),
// searched and handed out point by point as the navigator takes it. Goal: 50 us a route;
// "goal_ratio" is the measured time over the goal (below 1 meets it).

#include "bench/BenchBrief.h"
#include "data/RowScanTables.h"
#include "data/WorldTables.h"
#include "tests/support/TestDataRoot.h"
#include "tools/demodata/DemoTables.h"
#include "world/RouteGraph.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

constexpr double kRouteGoalUs = 50.0;

void BM_RouteOverTheDemoGraph(benchmark::State& state) {
    TestDataRoot data("route_bench");
    DemoTables tables;
    BuildDemoClassesAndWorld(tables, DemoDataOptions());
    for (const char* file :
         {"MapInfo.zrn", "MapViewInfo.zrn", "MapWayPoint.zrn", "MapLinkPoint.zrn"}) {
        data.WriteBytes(std::string("ResSystem/") + file, tables.Table(file).Build());
    }
    MapInfoTab::Load("ResSystem\\MapInfo.zrn");
    MapViewInfoTab::Load("ResSystem\\MapViewInfo.zrn");
    MapWayPointTab::Load("ResSystem\\MapWayPoint.zrn");
    MapLinkPointTab::Load("ResSystem\\MapLinkPoint.zrn");
    RouteGraph graph;
    if (!BuildRouteGraph(graph)) {
        state.SkipWithError("the demo graph does not build");
        return;
    }
    const int goal = graph.GetWayPointCount() - 1;
    double totalUs = 0.0;
    int points = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const RouteGraph::WayPoint* point = nullptr;
        graph.FindRoute(0, goal, &point);
        points = 0;
        while (point) {
            ++points;
            graph.FindRoute(-1, -1, &point);
        }
        totalUs +=
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count();
    }
    const double each =
        state.iterations() ? totalUs / static_cast<double>(state.iterations()) : 0.0;
    state.counters["us"] = each;
    state.counters["goal_ratio"] = each / kRouteGoalUs;
    state.counters["points"] = points;
    MapInfoTab::ReleaseInstance();
    MapViewInfoTab::ReleaseInstance();
    MapWayPointTab::ReleaseInstance();
    MapLinkPointTab::ReleaseInstance();
}
BENCHMARK(BM_RouteOverTheDemoGraph)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(BenchAmount(10000, 1));

} // namespace
