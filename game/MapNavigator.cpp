/*
 * Leads the main character along a planned route of way points, across maps if needed.
 * StartNavigation finds the way points nearest to both ends, asks the graph for the first one to
 * walk to and sets the state that Update works on each frame: m_bNavigating, m_pkWayPoint and
 * m_iGateState. On reaching a map-change point Update calls CrossGate, which sends the request;
 * OnMapChanged notes the new map, and the next Update walks on or plans again. BuildRouteTables
 * has to succeed before a navigation can start.
 */
#include "game/MapNavigator.h"

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "data/ActorTables.h"
#include "data/ChargedEffectTable.h"
#include "data/CheckedFormat.h"
#include "data/TextData.h"
#include "data/WorldTables.h"
#include "game/GameFrameWork.h"
#include "world/BlockPathFinder.h"
#include "world/FieldScene.h"

#include <cmath>
#include <cstring>

NiImplementRTTI(MapNavigator, NiObject);

namespace {

// The MapViewInfo field that refuses navigation to its map.
constexpr std::size_t kNavigatorViewNoNavigation = 212;
// MobCoordinate rows: the 12-character map name and the position.
constexpr std::size_t kNavigatorSpawnMap = 4;
// The name fills bytes 4 to 15 of the row, so the X begins at 16 and the Y four bytes later.
constexpr std::size_t kNavigatorSpawnX = 16;
constexpr std::size_t kNavigatorSpawnY = 20;
constexpr std::size_t kNavigatorMapNameSize = 12;

// The colours and times of the lines.
struct NavigatorLine {
    std::uint8_t r, g, b;
    float fSeconds;
};
constexpr NavigatorLine kNavigatorGreen{102, 255, 51, 5.0f};
constexpr NavigatorLine kNavigatorOrange{255, 144, 0, 3.0f};

MapNavigatorPtr& NavigatorInstance() {
    static MapNavigatorPtr s_spNavigator;
    return s_spNavigator;
}

// The map name as the graph keeps it: at most 12 characters, terminated.
std::string NavigatorMapName(const char* pcName) {
    if (!pcName) {
        return {};
    }
    // strnlen stops after 12 characters, so a full-length name without a terminator is not read
    // past its end.
    return std::string(pcName, strnlen(pcName, kNavigatorMapNameSize));
}

float NavigatorGroundDistance(const NiPoint3& kFrom, float fX, float fY) {
    return std::hypot(fX - kFrom.x, fY - kFrom.y);
}

bool NavigatorSameCell(float fFromX, float fFromY, float fToX, float fToY) {
    BlockPathFinder::Cell kFrom;
    BlockPathFinder::Cell kTo;
    return BlockPathFinder::CellOf(fFromX, kFrom.x) && BlockPathFinder::CellOf(fFromY, kFrom.y) &&
           BlockPathFinder::CellOf(fToX, kTo.x) && BlockPathFinder::CellOf(fToY, kTo.y) &&
           kFrom == kTo;
}

NiPoint3 NavigatorMainPosition() {
    NiPoint3 kPosition(0.0f, 0.0f, 0.0f);
    if (g_pkMainChar) {
        g_pkMainChar->GetPosition(kPosition);
    }
    return kPosition;
}

} // namespace

MapNavigator::Hooks& MapNavigator::GetHooks() {
    static Hooks s_kHooks;
    return s_kHooks;
}

// ---- building and starting -----------------------------------------------------------------

bool MapNavigator::BuildRouteTables() {
    // The way points of a running route go with the old graph.
    m_bTablesReady = false;
    m_bNavigating = false;
    m_pkWayPoint = nullptr;
    // On failure m_bTablesReady stays false, so Update returns at once and StartNavigation
    // refuses.
    if (!BuildRouteGraph(m_kGraph)) {
        return false;
    }
    m_bTablesReady = true;
    // Level 60 is allowed straight away; level 61 has to wait until Update finds the charged
    // effect.
    m_bAllowed = g_pkMainChar && g_pkMainChar->GetLevel() < kLevelNeedingCharge;
    return true;
}

// The refusals before the reset leave a running navigation as it is; a failure after the reset
// leaves navigation switched off.
bool MapNavigator::StartNavigation(const NiPoint3& kStart, const NiPoint3& kDestination,
                                   const char* pcCurrentMap, const char* pcDestinationMap,
                                   std::uint16_t usDestinationId) {
    if (!m_bTablesReady || !m_bAllowed || !g_pkMainChar ||
        g_pkMainChar->GetState() == kBusyStateA || g_pkMainChar->GetState() == kBusyStateB) {
        ClearLines();
        return false;
    }
    const std::string kDestinationMap = NavigatorMapName(pcDestinationMap);
    if (IsNoNavigationMap(kDestinationMap)) {
        Show(kTextMapRefused, kNavigatorOrange.r, kNavigatorOrange.g, kNavigatorOrange.b,
             kNavigatorOrange.fSeconds);
        return false;
    }
    // A start replaces the navigation that runs: it walks on only with a new way point.
    m_usDestinationId = kNoDestination;
    m_pkWayPoint = nullptr;
    m_iGateState = GATE_NONE;
    m_bNavigating = false;

    FieldScene& kScene = FieldScene::Instance();
    RouteGraph::Field kField;
    kField.m_kMapName = kScene.GetMapName();
    kField.m_kFindPath = [&kScene](float fFromX, float fFromY, float fToX, float fToY,
                                   float(*pafPoints)[2], int iCapacity, bool& bReachesGoal) {
        // A point in the way point's own cell leaves the path search nothing to walk, yet
        // the way point reaches it best of all.
        if (NavigatorSameCell(fFromX, fFromY, fToX, fToY) && iCapacity > 0) {
            pafPoints[0][0] = fToX;
            pafPoints[0][1] = fToY;
            bReachesGoal = true;
            return 1;
        }
        return kScene.FindPath(fFromX, fFromY, fToX, fToY, pafPoints, iCapacity, bReachesGoal);
    };
    const std::string kCurrentMap = NavigatorMapName(pcCurrentMap);
    const RouteGraph::WayPoint* pkStartNode = nullptr;
    const RouteGraph::WayPoint* pkGoalNode = nullptr;
    // Points outside the int range are no way points' neighbours.
    const auto ToInt = [](float f) {
        // Converting a float that is not finite or does not fit an int is undefined behaviour, so
        // those become -1. Ordinary values lose their fraction: 1250.7 becomes 1250.
        return std::isfinite(f) && std::fabs(f) < 2.0e9f ? static_cast<int>(f) : -1;
    };
    if (!m_kGraph.FindNearestWayPoint(kCurrentMap.c_str(), ToInt(kStart.x), ToInt(kStart.y),
                                      &pkStartNode, kField) ||
        !m_kGraph.FindNearestWayPoint(kDestinationMap.c_str(), ToInt(kDestination.x),
                                      ToInt(kDestination.y), &pkGoalNode, kField) ||
        !pkStartNode || !pkGoalNode) {
        return false;
    }
    m_usDestinationId = usDestinationId;
    m_kDestinationMap = kDestinationMap;

    // One way point is nearest to both ends, so no route is needed. The destination has to be
    // stored before FinishAndWalk, which works out the end of the walk from it and then clears the
    // destination id and map.
    if (pkStartNode == pkGoalNode) {
        m_kStart = kStart;
        m_kDestination = kDestination;
        FinishAndWalk();
        return true;
    }
    const RouteGraph::WayPoint* pkFirst = nullptr;
    // Given two indices the graph plans a route and hands back the way point to walk to first.
    // Update and CrossGate later pass -1, -1 to get the following one, so the graph keeps the
    // route's progress between frames.
    m_kGraph.FindRoute(pkStartNode->m_iIndex, pkGoalNode->m_iIndex, &pkFirst);
    if (!pkFirst) {
        if (m_kGraph.TakeLastError() == kErrorNoRoute) {
            Show(kTextNoRoute, kNavigatorOrange.r, kNavigatorOrange.g, kNavigatorOrange.b,
                 kNavigatorOrange.fSeconds);
        } else {
            ClearLines();
        }
        return true;
    }
    m_pkWayPoint = pkFirst;
    WalkTo(*pkFirst);
    m_bNavigating = true;
    if (NiAVObject* pkMark = kScene.GetMoveTargetMark()) {
        pkMark->SetAppCulled(true);
    }
    m_kStart = kStart;
    m_kDestination = kDestination;
    // With GATE_AHEAD set, reaching this point leads to CrossGate instead of simply taking the
    // next way point.
    if (pkFirst->m_iPointKind == RouteGraph::kMapChangePoint) {
        m_iGateState = GATE_AHEAD;
    }
    return true;
}

void MapNavigator::FinishNavigation(NiPoint3& kOut) {
    // Comes first, because the line looks up the name by m_usDestinationId, which is cleared
    // below.
    ShowWithDestinationName(kTextArrived);
    const NiPoint3 kPosition = NavigatorMainPosition();
    // From X 100 to a destination at X 200 the walk ends at 100 + 100 * 0.8 = 180.
    kOut = kPosition + (m_kDestination - kPosition) * kFinishShare;
    m_bNavigating = false;
    m_usDestinationId = kNoDestination;
    m_kDestinationMap.clear();
}

// ---- the frame -------------------------------------------------------------------------------

void MapNavigator::Update() {
    if (!m_bTablesReady) {
        return;
    }
    // The effect grants navigation at any level. Without it a character who reaches level 61 loses
    // the permission, and once lost it does not come back here until the effect is found. A route
    // that is already running goes on.
    if (HasChargedEffect(kChargedEffectKind)) {
        m_bAllowed = true;
    } else if (m_bAllowed) {
        m_bAllowed = g_pkMainChar && g_pkMainChar->GetLevel() < kLevelNeedingCharge;
    }
    if (!m_bNavigating || !m_pkWayPoint || !g_pkMainChar) {
        return;
    }
    MainChar& kMain = *g_pkMainChar;
    if (kMain.IsCollecting() || kMain.IsProducing() || kMain.IsRestarting()) {
        ClearLines();
        Show(kTextStopped, kNavigatorOrange.r, kNavigatorOrange.g, kNavigatorOrange.b,
             kNavigatorOrange.fSeconds);
        m_bNavigating = false;
    }
    const float fDistance =
        NavigatorGroundDistance(NavigatorMainPosition(), static_cast<float>(m_pkWayPoint->m_iX),
                                static_cast<float>(m_pkWayPoint->m_iY));

    // CrossGate has already moved m_pkWayPoint to the far side of the gate, so on a map along the
    // way it is enough to walk there. On the destination's map the rest is planned afresh.
    if (m_iGateState == GATE_CROSSED) {
        m_iGateState = GATE_NONE;
        if (FieldScene::Instance().GetMapName() == m_kDestinationMap) {
            // The last leg is planned again on the map itself, to where the NPC stands.
            NiPoint3 kGoal = m_kDestination;
            std::string kGoalMap = m_kDestinationMap;
            const std::uint32_t uiRow = FindMobCoordinateIndex(m_usDestinationId);
            if (const DataRow kSpawn = GetMobCoordinateRow(uiRow)) {
                kGoal = NiPoint3(static_cast<float>(kSpawn.U32(kNavigatorSpawnX)),
                                 static_cast<float>(kSpawn.U32(kNavigatorSpawnY)), 0.0f);
                kGoalMap = std::string(kSpawn.Text(kNavigatorSpawnMap, kNavigatorMapNameSize));
            }
            const std::string kHere(FieldScene::Instance().GetMapName());
            // The id is passed by value, so it survives the reset of m_usDestinationId inside
            // StartNavigation, which stores it again once both way points are found.
            StartNavigation(NavigatorMainPosition(), kGoal, kHere.c_str(), kGoalMap.c_str(),
                            m_usDestinationId);
        } else if (m_pkWayPoint) {
            WalkTo(*m_pkWayPoint);
        } else {
            FinishAndWalk();
        }
        return;
    }

    // A distance of exactly 50 does not count as reached. A null next way point means the route is
    // used up and only the walk towards the destination itself is left.
    if (fDistance < kReachDistance && m_iGateState == GATE_NONE) {
        const RouteGraph::WayPoint* pkNext = nullptr;
        m_kGraph.FindRoute(-1, -1, &pkNext);
        if (!pkNext) {
            FinishAndWalk();
            return;
        }
        m_pkWayPoint = pkNext;
        WalkTo(*pkNext);
        if (pkNext->m_iPointKind == RouteGraph::kMapChangePoint) {
            m_iGateState = GATE_AHEAD;
        }
        return;
    }
    if (fDistance < kReachDistance && m_iGateState == GATE_AHEAD) {
        CrossGate();
        return;
    }
    // Still on the way (or waiting for the gate): a character that stopped walks on.
    if (!kMain.IsMoving() && !kMain.IsPathActive()) {
        WalkTo(*m_pkWayPoint);
    }
}

void MapNavigator::CrossGate() {
    // The gate is kept aside because m_pkWayPoint moves on below, while the character may still
    // have to walk to the gate.
    const RouteGraph::WayPoint* pkGate = m_pkWayPoint;
    const RouteGraph::WayPoint* pkNext = nullptr;
    m_kGraph.FindRoute(-1, -1, &pkNext);
    if (!pkNext) {
        m_iGateState = GATE_NONE;
        FinishAndWalk();
        return;
    }
    m_pkWayPoint = pkNext;
    if (pkNext->m_iMapId == pkGate->m_iMapId) {
        m_iGateState = GATE_NONE;
        WalkTo(*pkNext);
        return;
    }
    if (IsNoNavigationMap(pkNext->m_iMapId)) {
        m_iGateState = GATE_NONE;
        ShowWithDestinationName(kTextGateRefused);
        m_bNavigating = false;
        m_pkWayPoint = nullptr;
        m_usDestinationId = kNoDestination;
        WalkTo(*pkGate);
        return;
    }
    // The nearest link-gate character in range takes the player across; without one the
    // gate way point itself is walked to.
    const NiPoint3 kPosition = NavigatorMainPosition();
    Char* pkGateChar = nullptr;
    // The range is the starting limit, so only a nearer character can be picked; at equal
    // distances the first in the list stays. This distance includes height, unlike the one to way
    // points.
    float fNearest = kGateCharRange;
    if (const CharacterManager* pkChars = CharacterManager::GetInstance()) {
        for (Char* pkChar : pkChars->GetCharList()) {
            if (!pkChar || !pkChar->IsNpcOfViewKind5()) {
                continue;
            }
            NiPoint3 kAt;
            pkChar->GetPosition(kAt);
            const float fDistance = (kAt - kPosition).Length();
            if (fDistance < fNearest) {
                fNearest = fDistance;
                pkGateChar = pkChar;
            }
        }
    }
    if (m_pkOwner) {
        m_pkOwner->SendNavigatorDoneReq();
    }
    // OnMapChanged goes on with the route only from GATE_REQUESTED; in other states a map change
    // ends it. The flag is read after the request, so a navigation no longer running does not wait
    // for a gate.
    if (m_bNavigating) {
        m_iGateState = GATE_REQUESTED;
    }
    if (pkGateChar) {
        NiPoint3 kAt;
        pkGateChar->GetPosition(kAt);
        WalkTo(kAt);
    } else {
        WalkTo(*pkGate);
    }
}

// ---- stops -----------------------------------------------------------------------------------

void MapNavigator::OnMapChanged() {
    if (!m_bNavigating) {
        return;
    }
    if (m_iGateState == GATE_REQUESTED) {
        m_iGateState = GATE_CROSSED;
        return;
    }
    StopWithNotice();
}

// Way point, gate state and destination keep their values; Update ignores them while the flag is
// off, and a new start replaces them. The returned old flag lets StopWithNotice stay silent when
// it is called a second time.
bool MapNavigator::StopRoute() {
    const bool bWasOn = m_bNavigating;
    m_bNavigating = false;
    return bWasOn;
}

void MapNavigator::StopWithNotice() {
    if (!StopRoute()) {
        return;
    }
    ClearLines();
    Show(kTextStopped, kNavigatorOrange.r, kNavigatorOrange.g, kNavigatorOrange.b,
         kNavigatorOrange.fSeconds);
}

// ---- helpers ---------------------------------------------------------------------------------

void MapNavigator::WalkTo(const NiPoint3& kPoint) {
    MainChar* pkMain = g_pkMainChar;
    if (!pkMain) {
        return;
    }
    pkMain->SetChaseTarget(false);
    pkMain->SetAutoMoveKind(1);
    pkMain->SetMoveDestination(kPoint);
    pkMain->StartPendingMove();
}

void MapNavigator::WalkTo(const RouteGraph::WayPoint& kPoint) {
    WalkTo(NiPoint3(static_cast<float>(kPoint.m_iX), static_cast<float>(kPoint.m_iY), 0.0f));
}

void MapNavigator::FinishAndWalk() {
    NiPoint3 kEnd;
    FinishNavigation(kEnd);
    WalkTo(kEnd);
}

bool MapNavigator::IsNoNavigationMap(std::string_view kMapName) const {
    // A map without a MapViewInfo row is not refused here.
    const DataRow kView = FindMapViewInfoRow(kMapName);
    return kView && kView.I32(kNavigatorViewNoNavigation) == kNoNavigationMap;
}

bool MapNavigator::IsNoNavigationMap(std::int32_t iMapId) const {
    int iKind = 0;
    return m_kGraph.GetMapKind(iMapId, iKind) && iKind == kNoNavigationMap;
}

// Shows nothing when no NPC was given or its id has no data, as there is no name to put in.
void MapNavigator::ShowWithDestinationName(std::uint32_t uiText) {
    if (m_usDestinationId == kNoDestination) {
        return;
    }
    const MobInfo kMob = GetMobInfo(m_usDestinationId);
    if (!kMob) {
        return;
    }
    const std::string kLine =
        FormatChecked(TextData2::GetText(uiText), {FormatArg(kMob.GetDisplayName())});
    // Calling an empty std::function throws, so a hook that is not set is skipped.
    if (const auto& kShow = GetHooks().m_kShowInform) {
        kShow(kLine.c_str(), kNavigatorGreen.r, kNavigatorGreen.g, kNavigatorGreen.b, 255,
              kNavigatorGreen.fSeconds);
    }
}

void MapNavigator::Show(std::uint32_t uiText, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                        float fSeconds) {
    if (const auto& kShow = GetHooks().m_kShowInform) {
        kShow(TextData2::GetText(uiText), r, g, b, 255, fSeconds);
    }
}

void MapNavigator::ClearLines() {
    if (const auto& kClear = GetHooks().m_kClearInform) {
        kClear();
    }
}

// ---- the global instance ---------------------------------------------------------------------

void CreateMapNavigator() {
    // A second call keeps the existing navigator together with its tables and running route.
    if (!NavigatorInstance()) {
        NavigatorInstance() = new MapNavigator;
    }
}

void ReleaseMapNavigator() {
    // Gives up only the global count; a caller still holding a pointer from GetMapNavigator keeps
    // the object alive.
    NavigatorInstance() = nullptr;
}

MapNavigatorPtr GetMapNavigator() {
    return NavigatorInstance();
}
