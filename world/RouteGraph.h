#pragma once
// The way-point graph the map navigator walks across maps: map names with their map kind,
// way points on the maps (map exits, link gates and other points) and the links between
// them, with a cheapest-route search that also limits how often a route may change maps,
// and a search for the way point nearest to a position. Every operation answers 1 for
// success and 0 for failure; a failure leaves the graph as it was (a search still moves
// its generation on). The graph keeps its arrays for the whole run.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>
#include <vector>

class RouteGraph {
public:
    static constexpr std::int32_t kErrorTooManyMapChanges = 100;
    static constexpr std::size_t kMapNameSize = 12;
    // Point kinds: an ordinary point and a point where the map changes.
    static constexpr std::int32_t kPlainPoint = 1;
    static constexpr std::int32_t kMapChangePoint = 2;
    // The map kind that allows one map change more.
    static constexpr std::int32_t kExtraChangeMapKind = 1;
    // The path-search limit of FindNearestWayPoint.
    static constexpr int kPathLimit = 100;

    struct Link {
        std::int32_t m_iCost = 0;
        std::int32_t m_iTarget = -1;
    };
    struct WayPoint {
        std::int32_t m_iIndex = 0;
        std::int32_t m_iMapId = 0;
        std::int32_t m_iX = 0;
        std::int32_t m_iY = 0;
        std::int32_t m_iPointKind = 0;
        std::int32_t m_iMapKind = 0;
        // The search generation that last touched the point, its cost from the start in
        // that generation, the point it was reached from (-1 the start) and its state
        // (1 open, 2 closed).
        std::uint32_t m_uiGeneration = 0;
        std::int32_t m_iCost = 0;
        std::int32_t m_iParent = -1;
        std::int32_t m_iState = 0;
        // Kept in the order they were added; the search takes the newest first.
        std::vector<Link> m_kLinks;
    };
    struct MapName {
        std::int32_t m_iMapId = 0;
        char m_acName[kMapNameSize] = {};
        std::int32_t m_iMapKind = 0;
    };
    // The field the player stands on, for FindNearestWayPoint: its 12-character map name
    // and its path search (FieldScene::FindPath's shape: from, to, waypoint buffer,
    // capacity, whether the last waypoint is the goal's; the waypoint count).
    using PathSearch = std::function<int(float fFromX, float fFromY, float fToX, float fToY,
                                         float (*pafPoints)[2], int iCapacity, bool& bReachesGoal)>;
    struct Field {
        std::string_view m_kMapName;
        PathSearch m_kFindPath;
    };

    // Capacities and the allowed map changes must be above 0; the counts start at 0.
    int Init(int iWayPointCapacity, int iMapNameCapacity, int iAllowedMapChanges);
    // Refused when full, for a null name, a negative id, or a name (on 12 characters) or
    // id already present.
    int AddMapName(const char* pcName, int iMapId, int iMapKind);
    // Refused when full, for negative values, a point kind other than 1 and 2 or a map id
    // without a name entry; the point takes its map's kind.
    int AddWayPoint(int iMapId, int iX, int iY, int iPointKind);
    // Both indexes valid and different. A negative cost becomes the distance rounded down
    // on one map, 0 across maps. One-way flag 1: from -> to; 0: both ways; others refused.
    int AddLink(int iFrom, int iTo, int iCost, int iOneWay);

    const WayPoint* GetWayPoint(int iIndex) const;
    // The map's 12-character name (not terminated when it fills the field).
    int GetMapName(int iMapId, char (&acName)[kMapNameSize]) const;
    int FindMapId(const char* pcName, int& iMapId) const;
    int GetMapKind(int iMapId, int& iMapKind) const;
    int HasMapId(int iMapId) const;

    // (start, goal) both 0 or more: a new search; its route is kept and its first point
    // handed out. (-1, -1): the kept route's next point. `ppkOut` gets null when the route
    // is empty (also after a search that found none). Refused for a null out, start = goal
    // above 0, an index not below the way-point count or exactly one negative index.
    int FindRoute(int iStart, int iGoal, const WayPoint** ppkOut);
    // The way point of the named map nearest to (x, y). On the field's own map the
    // nearest from which the field's path search reaches (x, y) within kPathLimit points.
    int FindNearestWayPoint(const char* pcName, int iX, int iY, const WayPoint** ppkOut,
                            const Field& kField);
    // The last error (0 or 100); it is reset.
    int TakeLastError();

    int GetWayPointCount() const { return static_cast<int>(m_kWayPoints.size()); }
    int GetMapNameCount() const { return static_cast<int>(m_kMapNames.size()); }
    int GetAllowedMapChanges() const { return m_iAllowedMapChanges; }
    std::uint32_t GetGeneration() const { return m_uiGeneration; }

private:
    bool IsValid() const;
    const MapName* FindMapById(int iMapId) const;
    const MapName* FindMapByName(const char* pcName) const;
    void Search(int iStart, int iGoal);
    // Puts the point on the open list in cost order (after equal costs).
    void Open(int iPoint, std::int32_t iCost, std::int32_t iParent, std::uint32_t uiGeneration);
    int CountMapChanges(int iGoal) const;
    // The nearest point of the map not yet rejected, -1 when none.
    int Nearest(int iMapId, int iX, int iY, const std::vector<bool>& kRejected) const;

    std::int32_t m_iLastError = 0;
    int m_iWayPointCapacity = 0;
    int m_iMapNameCapacity = 0;
    int m_iAllowedMapChanges = 0;
    std::vector<WayPoint> m_kWayPoints;
    std::vector<MapName> m_kMapNames;
    // Generation 0 is what fresh points carry, so searches count from 1.
    std::uint32_t m_uiGeneration = 1;
    std::deque<int> m_kResult;
    std::vector<int> m_kOpen;
};

// Fills the graph from the loaded tables: one map name per MapInfo row (with the map kind
// of its MapViewInfo row), one way point per MapWayPoint row and one link per
// MapLinkPoint row; four map changes allowed. 0 when a table is missing or empty, a map has
// no view row, or a row is refused.
int BuildRouteGraph(RouteGraph& kGraph);
