#pragma once
// The map navigator: walks the main character to a destination (an NPC or a quest point)
// that may lie on another map. It plans a route over the way-point graph of every map,
// walks from way point to way point, asks for the link gates on the way, plans the last
// leg again once the destination's map is reached, and stops a little short of the
// destination with a line naming it. One counted instance lives from the game screen's
// start to its stop.

#include "engine/core/NiObject.h"
#include "engine/core/NiPoint3.h"
#include "engine/core/NiPointer.h"
#include "world/RouteGraph.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class GameFrameWork;

class MapNavigator : public NiObject {
    NiDeclareRTTI;

public:
    // Gate states: walking between way points; the current way point is the link gate to
    // use; the gate-use request went out, the map change is awaited; the map has changed.
    enum GateState : std::int32_t {
        GATE_NONE = 0,
        GATE_AHEAD = 1,
        GATE_REQUESTED = 2,
        GATE_CROSSED = 3,
    };
    static constexpr std::uint16_t kNoDestination = 0xFFFF;
    // A way point closer than this (on the ground plane) counts as reached.
    static constexpr float kReachDistance = 50.0f;
    // The walk ends at this share of the way to the destination.
    static constexpr float kFinishShare = 0.8f;
    // Gate characters farther away than this are not used.
    static constexpr float kGateCharRange = 9999.0f;
    // Players from this level on need the charged effect of kind kChargedEffectKind.
    static constexpr std::int32_t kLevelNeedingCharge = 61;
    static constexpr std::uint32_t kChargedEffectKind = 35;
    // The main character's state bytes in which no navigation starts.
    static constexpr std::uint8_t kBusyStateA = 4;
    static constexpr std::uint8_t kBusyStateB = 5;
    // Route graph values: the map changes a route may use; the no-route error.
    static constexpr int kAllowedMapChanges = 4;
    static constexpr int kErrorNoRoute = RouteGraph::kErrorTooManyMapChanges;
    // The MapViewInfo value that refuses navigation to a map.
    static constexpr std::int32_t kNoNavigationMap = 1;
    // The lines it shows (TextData2).
    static constexpr std::uint32_t kTextArrived = 0x9F99D2D8;
    static constexpr std::uint32_t kTextMapRefused = 0x8D898CA0;
    static constexpr std::uint32_t kTextNoRoute = 0x0ACB7C7C;
    static constexpr std::uint32_t kTextStopped = 0x3C517589;
    static constexpr std::uint32_t kTextGateRefused = 0xDCEAC7E9;

    // What the navigator asks of the windows.
    struct Hooks {
        // GTInformWin::ShowInform: one more line of the central information window, in
        // the colour (0-255, opaque 255) for the seconds.
        std::function<void(const char* pcText, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                           std::uint8_t a, float fSeconds)>
            m_kShowInform;
        // GTInformWin::ClearInform: the window's lines are emptied.
        std::function<void()> m_kClearInform;
    };
    static Hooks& GetHooks();

    MapNavigator() = default;
    ~MapNavigator() override = default;

    // The game screen that sends the gate-use request (null: none is sent).
    void SetOwner(GameFrameWork* pkOwner) { m_pkOwner = pkOwner; }

    // Fills the route graph from the map, way-point and link tables; false (and unusable)
    // when a table is missing, a map has no MapViewInfo row or a row is refused.
    bool BuildRouteTables();
    // Starts walking from `kStart` on `pcCurrentMap` to `kDestination` on
    // `pcDestinationMap`, for the NPC `usDestinationId` (kNoDestination: none). True when
    // a navigation started or the destination is walked to without a route.
    bool StartNavigation(const NiPoint3& kStart, const NiPoint3& kDestination,
                         const char* pcCurrentMap, const char* pcDestinationMap,
                         std::uint16_t usDestinationId);
    // The per-frame step of the game screen.
    void Update();
    // Ends the navigation; `kOut` is where the walk ends (short of the destination).
    void FinishNavigation(NiPoint3& kOut);

    // The game screen entered a map: after a gate-use request that map change goes on with
    // the route; any other map change ends the navigation with its notice.
    void OnMapChanged();
    // The route switched off (the server refused it); true when a route was on.
    bool StopRoute();
    // The main character died or cannot move: a running navigation ends with its notice.
    void StopWithNotice();

    bool IsReady() const { return m_bTablesReady; }
    bool IsAllowed() const { return m_bAllowed; }
    bool IsNavigating() const { return m_bNavigating; }
    std::int32_t GetGateState() const { return m_iGateState; }
    const RouteGraph::WayPoint* GetCurrentWayPoint() const { return m_pkWayPoint; }
    std::uint16_t GetDestinationId() const { return m_usDestinationId; }
    const std::string& GetDestinationMap() const { return m_kDestinationMap; }
    const NiPoint3& GetDestination() const { return m_kDestination; }
    const NiPoint3& GetStart() const { return m_kStart; }
    const RouteGraph& GetRouteGraph() const { return m_kGraph; }

private:
    // The main character walks to the point along a planned path.
    static void WalkTo(const NiPoint3& kPoint);
    static void WalkTo(const RouteGraph::WayPoint& kPoint);
    // The finish point is computed and walked to.
    void FinishAndWalk();
    // The way point ahead is the link gate to use.
    void CrossGate();
    bool IsNoNavigationMap(std::string_view kMapName) const;
    bool IsNoNavigationMap(std::int32_t iMapId) const;
    // The line `uiText` formatted with the destination NPC's name (when it has a row).
    void ShowWithDestinationName(std::uint32_t uiText);
    static void Show(std::uint32_t uiText, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                     float fSeconds);
    static void ClearLines();

    bool m_bTablesReady = false;
    RouteGraph m_kGraph;
    bool m_bNavigating = false;
    const RouteGraph::WayPoint* m_pkWayPoint = nullptr;
    std::int32_t m_iGateState = GATE_NONE;
    NiPoint3 m_kDestination{0.0f, 0.0f, 0.0f};
    NiPoint3 m_kStart{0.0f, 0.0f, 0.0f};
    std::uint16_t m_usDestinationId = kNoDestination;
    bool m_bAllowed = false;
    std::string m_kDestinationMap;
    GameFrameWork* m_pkOwner = nullptr;
};

using MapNavigatorPtr = NiPointer<MapNavigator>;

// The one global navigator: made when none exists, released, and handed out counted (null
// when there is none).
void CreateMapNavigator();
void ReleaseMapNavigator();
MapNavigatorPtr GetMapNavigator();
