/*
 * Finds the cheapest route between way points spread over several maps and hands it out one point
 * at a time. The graph is filled in a fixed order: Init, then map names, then way points, which
 * need their map, then links, which name points by index. FindRoute runs a Dijkstra search whose
 * costs, parents and states live in the way points themselves, and leaves the route in a queue
 * that later calls drain. FindNearestWayPoint turns a map position into a way point, and
 * BuildRouteGraph loads everything from the data tables.
 */
#include "world/RouteGraph.h"

#include "data/RowScanTables.h"
#include "data/WorldTables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// An open point waits in the open list with a cost that may still drop; a closed one has been
// taken out and its cost is final. The state counts only while the point carries the stamp of the
// running search.
constexpr std::int32_t kOpenState = 1;
constexpr std::int32_t kClosedState = 2;
constexpr int kBuildAllowedMapChanges = 4;

// Table row layouts.
constexpr std::size_t kMapInfoId = 0;
constexpr std::size_t kMapViewKind = 212;
constexpr std::size_t kWayPointMap = 0;
// Byte offsets into the row: the 32-bit fields follow the 16-bit map id without padding, hence 2,
// 6 and 10.
constexpr std::size_t kWayPointX = 2;
constexpr std::size_t kWayPointY = 6;
constexpr std::size_t kWayPointKind = 10;
constexpr std::size_t kLinkFrom = 0;
constexpr std::size_t kLinkTo = 4;
constexpr std::size_t kLinkOneWay = 8;
constexpr std::size_t kLinkCost = 12;

// Names compare on their first 12 characters, as the zero-padded field holds them.
bool SameMapName(const char* pcName, const char* pcField) {
    return std::strncmp(pcName, pcField, RouteGraph::kMapNameSize) == 0;
}

// A route cost never wraps: sums beyond the 32-bit range stay at its top.
std::int32_t AddCost(std::int32_t iCost, std::int32_t iStep) {
    const std::int64_t iSum = static_cast<std::int64_t>(iCost) + iStep;
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(iSum, std::numeric_limits<std::int32_t>::max()));
}

} // namespace

// Holds after a successful Init: both capacities are positive and neither list outgrows its own.
bool RouteGraph::IsValid() const {
    return m_iWayPointCapacity > 0 && m_iMapNameCapacity > 0 &&
           static_cast<int>(m_kWayPoints.size()) <= m_iWayPointCapacity &&
           static_cast<int>(m_kMapNames.size()) <= m_iMapNameCapacity;
}

int RouteGraph::Init(int iWayPointCapacity, int iMapNameCapacity, int iAllowedMapChanges) {
    if (iWayPointCapacity <= 0 || iMapNameCapacity <= 0 || iAllowedMapChanges <= 0) {
        return 0;
    }
    m_kWayPoints.clear();
    m_kMapNames.clear();
    m_kResult.clear();
    m_kOpen.clear();
    // Reserving the full capacity up front, together with the capacity checks in the Add methods,
    // keeps the vector from reallocating. Way-point pointers handed to callers therefore stay
    // valid until the next Init.
    m_kWayPoints.reserve(static_cast<std::size_t>(iWayPointCapacity));
    m_kMapNames.reserve(static_cast<std::size_t>(iMapNameCapacity));
    m_iWayPointCapacity = iWayPointCapacity;
    m_iMapNameCapacity = iMapNameCapacity;
    m_iAllowedMapChanges = iAllowedMapChanges;
    m_iLastError = 0;
    return 1;
}

const RouteGraph::MapName* RouteGraph::FindMapById(int iMapId) const {
    for (const MapName& kMap : m_kMapNames) {
        if (kMap.m_iMapId == iMapId) {
            return &kMap;
        }
    }
    return nullptr;
}

const RouteGraph::MapName* RouteGraph::FindMapByName(const char* pcName) const {
    for (const MapName& kMap : m_kMapNames) {
        if (SameMapName(pcName, kMap.m_acName)) {
            return &kMap;
        }
    }
    return nullptr;
}

int RouteGraph::AddMapName(const char* pcName, int iMapId, int iMapKind) {
    // The null test has to stand before FindMapByName, which reads the name. A name or id already
    // present is refused, so each lookup has at most one match.
    if (!IsValid() || static_cast<int>(m_kMapNames.size()) >= m_iMapNameCapacity || !pcName ||
        iMapId < 0 || FindMapByName(pcName) || FindMapById(iMapId)) {
        return 0;
    }
    MapName kMap;
    kMap.m_iMapId = iMapId;
    // The field holds 12 characters, zero-padded, without a terminator when full.
    std::memcpy(kMap.m_acName, pcName, strnlen(pcName, kMapNameSize));
    kMap.m_iMapKind = iMapKind;
    m_kMapNames.push_back(kMap);
    return 1;
}

int RouteGraph::AddWayPoint(int iMapId, int iX, int iY, int iPointKind) {
    if (!IsValid() || static_cast<int>(m_kWayPoints.size()) >= m_iWayPointCapacity || iMapId < 0 ||
        iX < 0 || iY < 0 || (iPointKind != kPlainPoint && iPointKind != kMapChangePoint)) {
        return 0;
    }
    // The map has to be registered first, because its kind is copied into the point; Search then
    // reads it without a lookup.
    const MapName* pkMap = FindMapById(iMapId);
    if (!pkMap) {
        return 0;
    }
    WayPoint kPoint;
    // The index equals the position in the vector. Links, parents, the open list and the result
    // all refer to points by it, so points must not be reordered or removed singly.
    kPoint.m_iIndex = static_cast<std::int32_t>(m_kWayPoints.size());
    kPoint.m_iMapId = iMapId;
    kPoint.m_iX = iX;
    kPoint.m_iY = iY;
    kPoint.m_iPointKind = iPointKind;
    kPoint.m_iMapKind = pkMap->m_iMapKind;
    m_kWayPoints.push_back(std::move(kPoint));
    return 1;
}

int RouteGraph::AddLink(int iFrom, int iTo, int iCost, int iOneWay) {
    const int iCount = GetWayPointCount();
    if (!IsValid() || iFrom < 0 || iTo < 0 || iFrom >= iCount || iTo >= iCount || iFrom == iTo ||
        (iOneWay != 0 && iOneWay != 1)) {
        return 0;
    }
    WayPoint& kFrom = m_kWayPoints[static_cast<std::size_t>(iFrom)];
    WayPoint& kTo = m_kWayPoints[static_cast<std::size_t>(iTo)];
    // A negative cost asks for a computed one: the straight distance rounded down when both points
    // share a map, otherwise 0. From (0, 0) to (3, 4) it is 5, from (0, 0) to (1, 1) it is 1.
    // Stored costs are thus never negative, which Search relies on.
    if (iCost < 0) {
        iCost = 0;
        if (kFrom.m_iMapId == kTo.m_iMapId) {
            const double dX = static_cast<double>(kTo.m_iX) - kFrom.m_iX;
            const double dY = static_cast<double>(kTo.m_iY) - kFrom.m_iY;
            // Two points of the non-negative 32-bit range lie less than 2^32 apart.
            iCost = static_cast<std::int32_t>(
                std::min(std::floor(std::sqrt(dX * dX + dY * dY)),
                         static_cast<double>(std::numeric_limits<std::int32_t>::max())));
        }
    }
    kFrom.m_kLinks.push_back({iCost, iTo});
    if (iOneWay == 0) {
        kTo.m_kLinks.push_back({iCost, iFrom});
    }
    return 1;
}

const RouteGraph::WayPoint* RouteGraph::GetWayPoint(int iIndex) const {
    if (!IsValid() || iIndex < 0 || iIndex >= GetWayPointCount()) {
        return nullptr;
    }
    return &m_kWayPoints[static_cast<std::size_t>(iIndex)];
}

// Copies the whole 12-byte field, so a name that fills it arrives without a terminator.
int RouteGraph::GetMapName(int iMapId, char (&acName)[kMapNameSize]) const {
    const MapName* pkMap = IsValid() ? FindMapById(iMapId) : nullptr;
    if (!pkMap) {
        return 0;
    }
    std::memcpy(acName, pkMap->m_acName, kMapNameSize);
    return 1;
}

int RouteGraph::FindMapId(const char* pcName, int& iMapId) const {
    const MapName* pkMap = IsValid() && pcName ? FindMapByName(pcName) : nullptr;
    if (!pkMap) {
        return 0;
    }
    iMapId = pkMap->m_iMapId;
    return 1;
}

int RouteGraph::GetMapKind(int iMapId, int& iMapKind) const {
    const MapName* pkMap = IsValid() ? FindMapById(iMapId) : nullptr;
    if (!pkMap) {
        return 0;
    }
    iMapKind = pkMap->m_iMapKind;
    return 1;
}

int RouteGraph::HasMapId(int iMapId) const {
    return IsValid() && FindMapById(iMapId) ? 1 : 0;
}

// Reading the error clears it; a new search also resets it.
int RouteGraph::TakeLastError() {
    const int iError = m_iLastError;
    m_iLastError = 0;
    return iError;
}

// ---- the search ----------------------------------------------------------------------------

int RouteGraph::FindRoute(int iStart, int iGoal, const WayPoint** ppkOut) {
    // The indices must be both non-negative, for a new search, or both negative, to continue the
    // current route; a mixed pair is refused.
    if (!IsValid() || !ppkOut || (iStart > 0 && iStart == iGoal) || iStart >= GetWayPointCount() ||
        iGoal >= GetWayPointCount() || ((iStart < 0) != (iGoal < 0))) {
        return 0;
    }
    if (iStart >= 0) {
        m_kResult.clear();
        Search(iStart, iGoal);
    }
    *ppkOut = nullptr;
    // A return of 1 only says that the call was well formed; a null output means no route or no
    // points left. A route 3, 7, 9 yields 3 from the searching call, then 7, 9 and null from calls
    // with negative indices.
    if (!m_kResult.empty()) {
        *ppkOut = &m_kWayPoints[static_cast<std::size_t>(m_kResult.front())];
        m_kResult.pop_front();
    }
    return 1;
}

void RouteGraph::Open(int iPoint, std::int32_t iCost, std::int32_t iParent,
                      std::uint32_t uiGeneration) {
    WayPoint& kPoint = m_kWayPoints[static_cast<std::size_t>(iPoint)];
    // A cheaper cost found earlier in the same search stays; a stamp from an older search does not
    // count.
    if (kPoint.m_uiGeneration == uiGeneration && kPoint.m_iCost < iCost) {
        return;
    }
    kPoint.m_uiGeneration = uiGeneration;
    kPoint.m_iParent = iParent;
    kPoint.m_iCost = iCost;
    kPoint.m_iState = kOpenState;
    // Keeps the open list sorted by rising cost, with the newcomer behind its equals: a cost of 5
    // added to 2, 5, 5, 9 goes just before the 9. The front is therefore the cheapest point, and
    // ties leave in the order they came.
    const auto kAt = std::upper_bound(
        m_kOpen.begin(), m_kOpen.end(), iCost, [this](std::int32_t iValue, int iEntry) {
            return iValue < m_kWayPoints[static_cast<std::size_t>(iEntry)].m_iCost;
        });
    m_kOpen.insert(kAt, iPoint);
}

// Walks the parents from the goal back to the start. A step counts only at a map-change point
// whose map differs from the last one counted: a goal on map 3, reached through change points on
// map 2 and before that on map 1, gives 2. Plain points on another map add nothing.
int RouteGraph::CountMapChanges(int iGoal) const {
    int iChanges = 0;
    std::int32_t iLastMap = m_kWayPoints[static_cast<std::size_t>(iGoal)].m_iMapId;
    // Parents always lead back to the start; the count of steps bounds the walk all the same.
    int iPoint = iGoal;
    for (std::size_t uiSteps = 0; iPoint >= 0 && uiSteps <= m_kWayPoints.size(); ++uiSteps) {
        const WayPoint& kPoint = m_kWayPoints[static_cast<std::size_t>(iPoint)];
        if (kPoint.m_iPointKind == kMapChangePoint && kPoint.m_iMapId != iLastMap) {
            ++iChanges;
            iLastMap = kPoint.m_iMapId;
        }
        iPoint = kPoint.m_iParent;
    }
    return iChanges;
}

void RouteGraph::Search(int iStart, int iGoal) {
    m_iLastError = 0;
    if (iStart == iGoal || iStart < 0 || iGoal < 0) {
        return;
    }
    // A point whose stamp differs from this number counts as unvisited, so costs and parents of
    // earlier searches need no clearing. That is why the number has to advance after the search.
    const std::uint32_t uiGeneration = m_uiGeneration;
    m_kOpen.clear();
    Open(iStart, 0, -1, uiGeneration);
    bool bFound = false;
    while (!m_kOpen.empty()) {
        const int iPoint = m_kOpen.front();
        m_kOpen.erase(m_kOpen.begin());
        WayPoint& kPoint = m_kWayPoints[static_cast<std::size_t>(iPoint)];
        kPoint.m_iState = kClosedState;
        // The goal is tested when it leaves the list, not when it is first reached, because only
        // then can no cheaper way to it turn up.
        if (iPoint == iGoal) {
            bFound = true;
            break;
        }
        // Links run from the last added to the first. As equal costs keep their order in the open
        // list, the target of the later link is expanded first in a tie.
        for (auto kLink = kPoint.m_kLinks.rbegin(); kLink != kPoint.m_kLinks.rend(); ++kLink) {
            const WayPoint& kTarget = m_kWayPoints[static_cast<std::size_t>(kLink->m_iTarget)];
            const std::int32_t iCost = AddCost(kPoint.m_iCost, kLink->m_iCost);
            // Closed points match neither branch: with no negative costs, a later path to them
            // cannot be cheaper.
            if (kTarget.m_uiGeneration != uiGeneration) {
                Open(kLink->m_iTarget, iCost, iPoint, uiGeneration);
            } else if (kTarget.m_iState == kOpenState && iCost < kTarget.m_iCost) {
                // The point has to leave the list before Open lowers its cost. Otherwise the list
                // would no longer be sorted for the binary search, and the point would stand in it
                // twice.
                m_kOpen.erase(std::find(m_kOpen.begin(), m_kOpen.end(), kLink->m_iTarget));
                Open(kLink->m_iTarget, iCost, iPoint, uiGeneration);
            }
        }
    }
    if (bFound) {
        const WayPoint& kStart = m_kWayPoints[static_cast<std::size_t>(iStart)];
        // A start on a map of the extra-change kind may use one change more: with a limit of 4,
        // such a route may have 5.
        const int iAllowed =
            m_iAllowedMapChanges + (kStart.m_iMapKind == kExtraChangeMapKind ? 1 : 0);
        // Only the cheapest route is examined; when it changes maps too often, no dearer one with
        // fewer changes is tried. The result stays empty, and the error code tells this case from
        // an unreachable goal.
        if (CountMapChanges(iGoal) > iAllowed) {
            m_iLastError = kErrorTooManyMapChanges;
        } else {
            m_kResult.clear();
            // Pushing to the front while walking from the goal puts the start first; its parent of
            // -1 ends the walk.
            for (int iPoint = iGoal; iPoint >= 0;
                 iPoint = m_kWayPoints[static_cast<std::size_t>(iPoint)].m_iParent) {
                m_kResult.push_front(iPoint);
                if (m_kResult.size() > m_kWayPoints.size()) {
                    break;
                }
            }
        }
    }
    ++m_uiGeneration;
    m_kOpen.clear();
}

// ---- the nearest way point ------------------------------------------------------------------

int RouteGraph::Nearest(int iMapId, int iX, int iY, const std::vector<bool>& kRejected) const {
    int iBest = -1;
    std::int64_t iBestDistance = 0;
    for (const WayPoint& kPoint : m_kWayPoints) {
        // The rejection list needs one entry for every way point, as it is indexed by point
        // number.
        if (kPoint.m_iMapId != iMapId || kRejected[static_cast<std::size_t>(kPoint.m_iIndex)]) {
            continue;
        }
        // Non-negative 32-bit coordinates differ by less than 2^31, so the two squares add up to
        // less than 2^63 and fit.
        const std::int64_t iDX = static_cast<std::int64_t>(kPoint.m_iX) - iX;
        const std::int64_t iDY = static_cast<std::int64_t>(kPoint.m_iY) - iY;
        const std::int64_t iDistance = iDX * iDX + iDY * iDY;
        // The strict comparison keeps the lower index when two points are equally far.
        if (iBest < 0 || iDistance < iBestDistance) {
            iBest = kPoint.m_iIndex;
            iBestDistance = iDistance;
        }
    }
    return iBest;
}

int RouteGraph::FindNearestWayPoint(const char* pcName, int iX, int iY, const WayPoint** ppkOut,
                                    const Field& kField) {
    const MapName* pkMap = IsValid() && pcName && ppkOut ? FindMapByName(pcName) : nullptr;
    if (!pkMap || iX < 0 || iY < 0 || pkMap->m_iMapId < 0) {
        return 0;
    }
    std::vector<bool> kRejected(m_kWayPoints.size(), false);
    // The spare zero byte terminates a field name of the full 12 characters; a longer one is cut.
    char acField[kMapNameSize + 1] = {};
    std::memcpy(acField, kField.m_kMapName.data(),
                std::min(kField.m_kMapName.size(), kMapNameSize));
    // Paths can be asked for only on the field's own map. For another map the nearest point by
    // straight distance is taken as it is.
    if (!SameMapName(pcName, acField)) {
        const int iPoint = Nearest(pkMap->m_iMapId, iX, iY, kRejected);
        if (iPoint < 0) {
            return 0;
        }
        *ppkOut = &m_kWayPoints[static_cast<std::size_t>(iPoint)];
        return 1;
    }
    float afPoints[kPathLimit][2];
    // Tries the points from near to far: each one without a complete path is rejected, so the next
    // call to Nearest yields the one after it. No point is tried twice.
    for (std::size_t uiTry = 0; uiTry < m_kWayPoints.size(); ++uiTry) {
        const int iPoint = Nearest(pkMap->m_iMapId, iX, iY, kRejected);
        if (iPoint < 0) {
            break;
        }
        const WayPoint& kPoint = m_kWayPoints[static_cast<std::size_t>(iPoint)];
        bool bReaches = false;
        // The path is asked for from the way point to the position. Without a path function the
        // count is 0, so every point is rejected and the call returns 0.
        const int iCount =
            kField.m_kFindPath
                ? kField.m_kFindPath(static_cast<float>(kPoint.m_iX),
                                     static_cast<float>(kPoint.m_iY), static_cast<float>(iX),
                                     static_cast<float>(iY), afPoints, kPathLimit, bReaches)
                : 0;
        if (iCount != 0 && bReaches) {
            *ppkOut = &kPoint;
            return 1;
        }
        kRejected[static_cast<std::size_t>(iPoint)] = true;
    }
    return 0;
}

// ---- building from the tables -----------------------------------------------------------

int BuildRouteGraph(RouteGraph& kGraph) {
    const MapInfoTab* pkMaps = MapInfoTab::GetInstance();
    const MapWayPointTab* pkPoints = MapWayPointTab::GetInstance();
    const MapLinkPointTab* pkLinks = MapLinkPointTab::GetInstance();
    // Row counts become int capacities, so larger ones are refused here; an empty map or way-point
    // table fails in Init, which wants positive capacities.
    if (!pkMaps || !pkPoints || !pkLinks || pkMaps->GetRowCount() > 0x7FFFFFFFu ||
        pkPoints->GetRowCount() > 0x7FFFFFFFu ||
        !kGraph.Init(static_cast<int>(pkPoints->GetRowCount()),
                     static_cast<int>(pkMaps->GetRowCount()), kBuildAllowedMapChanges)) {
        return 0;
    }
    for (std::uint32_t i = 0; i < pkMaps->GetRowCount(); ++i) {
        const DataRow kRow = pkMaps->GetRow(i);
        const std::string_view kName = kRow.Text(MapInfoTab::kNameOffset, MapInfoTab::kNameSize);
        const DataRow kView = FindMapViewInfoRow(kName);
        // A map without a view row ends the build, since its kind would be unknown.
        if (!kView) {
            return 0;
        }
        char acName[RouteGraph::kMapNameSize + 1] = {};
        std::memcpy(acName, kName.data(), kName.size());
        // A name or id met twice keeps its first row; nothing else depends on the order.
        kGraph.AddMapName(acName, kRow.U16(kMapInfoId), kView.I32(kMapViewKind));
    }
    for (std::uint32_t i = 0; i < pkPoints->GetRowCount(); ++i) {
        const DataRow kRow = pkPoints->GetRow(i);
        // Links name way points by row: a refused row would move every later point.
        if (!kGraph.AddWayPoint(kRow.U16(kWayPointMap), kRow.I32(kWayPointX), kRow.I32(kWayPointY),
                                kRow.I32(kWayPointKind))) {
            return 0;
        }
    }
    for (std::uint32_t i = 0; i < pkLinks->GetRowCount(); ++i) {
        const DataRow kRow = pkLinks->GetRow(i);
        // The result is ignored on purpose: nothing refers to links by row, so a refused one is
        // skipped without shifting the others.
        kGraph.AddLink(kRow.I32(kLinkFrom), kRow.I32(kLinkTo), kRow.I32(kLinkCost),
                       kRow.I32(kLinkOneWay));
    }
    return 1;
}
