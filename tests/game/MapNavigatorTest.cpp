// The map navigator walking the main character over a small way-point graph: Rou (the
// player's map) joined to Eld at a link gate and to Far, a map the navigator refuses. The
// ground is 17 x 17 points 100 apart without blocks, so every path runs straight.
//
//   Rou: 0 (100, 100) - 1 (600, 100) - 2 (1100, 100) gate  ==  Eld: 3 (200, 200) gate - 4 (800,
//   800) Rou: 0 - 5 (100, 1500) gate  ==  Far: 6 (300, 300) gate

#include "game/MapNavigator.h"
#include "data/ActorTables.h"
#include "data/ChargedEffectTable.h"
#include "data/RowScanTables.h"
#include "data/TextData.h"
#include "data/WorldTables.h"
#include "game/ActServices.h"
#include "tests/data/TextTableFiles.h"
#include "tests/game/SightTestSupport.h"
#include "tests/support/GridTerrain.h"

#include <functional>
#include <memory>

namespace {

constexpr std::uint16_t kKeeperHandle = 60;
constexpr std::uint16_t kChargedRow = 9;

// One map as the tables see it: id and name go into both the MapInfo and the MapViewInfo row,
// m_iNoNavigation only into the view row. Far carries 1 there, and a start towards it is refused
// with the "map refused" notice.
struct MapSpec {
    std::uint16_t m_usId;
    const char* m_pcName;
    std::int32_t m_iNoNavigation;
};
const MapSpec kMaps[] = {{1, "Rou", 0}, {2, "Eld", 0}, {3, "Far", 1}};

// A way point has no number of its own: its place in kPoints is the index that kLinks and
// WayPointIndex() use, so a point added in the middle shifts every later one. Kind 2 marks the
// points that stand at a gate, kind 1 the plain ones.
struct PointSpec {
    std::uint16_t m_usMap;
    std::int32_t m_iX, m_iY, m_iKind;
};
const PointSpec kPoints[] = {{1, 100, 100, 1}, {1, 600, 100, 1}, {1, 1100, 100, 2},
                             {2, 200, 200, 2}, {2, 800, 800, 1}, {1, 100, 1500, 2},
                             {3, 300, 300, 2}};
// Pairs of indices into kPoints. {2, 3} joins (1100, 100) on Rou to (200, 200) on Eld, so it is a
// map change, while {0, 1} stays on Rou. Far can be reached through 0 - 5 - 6, which shows that
// its refusal comes from the view row and not from a missing way.
const std::pair<int, int> kLinks[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {0, 5}, {5, 6}};

// Builds the small world on disk, loads it and starts a navigator on it. Tests then put the
// character somewhere with Place(), call Update() once and look at the way point, the gate state,
// the planned path and the notices. The notices arrive through the hooks as strings in m_kCalls,
// which TakeCalls() hands out.
class MapNavigatorTest : public GameSightTest {
protected:
    // The order matters: the base fixture comes first because the tables and the main character
    // used below are its own, and the navigator is started last because it needs the terrain, the
    // map name and every route table in place.
    void SetUp() override {
        GameSightTest::SetUp();
        Char::SetDefaultSpeeds(60.0f, 115.0f);
        m_pkGround = std::make_unique<RkWdTerrain::CRkTerrain>();
        // 17 points 100 apart span 16 * 100 = 1600 units each way, enough for the farthest way
        // point at y = 1500. The 289 heights are all zero, so positions can be compared in x and y
        // alone.
        ASSERT_TRUE(LoadGridTerrain(*m_pkGround, m_pkTables->Root(), 17, 17, 100.0f, 100.0f,
                                    std::vector<float>(17 * 17, 0.0f)));
        // The scene gets a plain pointer while m_pkGround keeps the ownership, so TearDown has to
        // take the pointer out of the scene before it frees the terrain.
        FieldScene::Instance().SetTerrain(m_pkGround.get());
        FieldScene::Instance().SetMapName("Rou");
        WriteRouteTables(true);
        m_pkTables->Root().WriteBytes(
            "ResSystem/TextData2.zrn",
            MakeTextTable({{MapNavigator::kTextArrived, "arrived at %s"},
                           {MapNavigator::kTextMapRefused, "map refused"},
                           {MapNavigator::kTextNoRoute, "no route"},
                           {MapNavigator::kTextStopped, "stopped"},
                           {MapNavigator::kTextGateRefused, "gate refused for %s"}})
                .Build());
        ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
        // The spawn row of the NPC that StartToEld() names as its destination. After the map
        // change the navigator takes the destination's point from this row, so its map, id and
        // position must agree with the arguments there.
        ZrnRowBuilder spawn(68);
        spawn.U16(0, 1).U16(2, MOB_NPC).Text(4, 12, "Eld").U32(16, 800).U32(20, 850);
        m_pkTables->Write("MobCoordinate", MobCoordinateTab::kTableId, {spawn});
        ASSERT_TRUE(MobCoordinateTab::Load("ResSystem\\MobCoordinate.zrn"));
        // An effect record only names a row of this table; it is the kind stored at offset 36 that
        // makes the row count for the navigator. The level test hands out an effect with this
        // row's id.
        ZrnRowBuilder charged(64);
        charged.U16(0, kChargedRow)
            .Text(2, 32, "Navigator")
            .U32(36, MapNavigator::kChargedEffectKind);
        m_pkTables->Write("ChargedEffect", ChargedEffectTable::kTableId, {charged});
        ASSERT_TRUE(ChargedEffectTable::Load("ResSystem\\ChargedEffect.zrn"));

        MapNavigator::Hooks& hooks = MapNavigator::GetHooks();
        // Records a notice as "show text r,g,b,a seconds". The seconds are cut to a whole number
        // so that the expected strings read "3" and not "3.000000".
        hooks.m_kShowInform = [this](const char* text, std::uint8_t r, std::uint8_t g,
                                     std::uint8_t b, std::uint8_t a, float seconds) {
            m_kCalls.push_back(std::string("show ") + text + " " + std::to_string(r) + "," +
                               std::to_string(g) + "," + std::to_string(b) + "," +
                               std::to_string(a) + " " + std::to_string(static_cast<int>(seconds)));
        };
        hooks.m_kClearInform = [this] { m_kCalls.push_back("clear"); };
        // Level 20 needs no charged effect. It is set before the navigator starts because a
        // refusal, once noted by Update(), is not lifted by a lower level alone.
        g_pkMainChar->SetLevel(20);
        Place(*g_pkMainChar, 100.0f, 100.0f);
        m_kGame.StartMapNavigator();
        m_spNavigator = GetMapNavigator();
        ASSERT_TRUE(m_spNavigator);
    }
    void TearDown() override {
        // The fixture's own reference goes first, then the global one, so that no navigator is
        // left when the tables it was built from are released.
        m_spNavigator = nullptr;
        ReleaseMapNavigator();
        // The hooks and the act services can hold lambdas that capture this fixture. Empty ones
        // replace them here, or a later call would reach an object that is gone.
        MapNavigator::GetHooks() = MapNavigator::Hooks{};
        GetActServices() = ActServices{};
        ClearChargedEffects();
        for (auto release : {&MapViewInfoTab::ReleaseInstance, &MapWayPointTab::ReleaseInstance,
                             &MapLinkPointTab::ReleaseInstance, &MobCoordinateTab::ReleaseInstance,
                             &ChargedEffectTable::ReleaseInstance, &TextData2::ReleaseInstance}) {
            release();
        }
        FieldScene::Instance().SetMapName("nonMap");
        FieldScene::Instance().SetTerrain(nullptr);
        m_pkGround.reset();
        Char::SetDefaultSpeeds(0.0f, 0.0f);
        GameSightTest::TearDown();
    }

    // The three maps with their view rows (all of them, or all but Far's), the way points
    // and the links.
    void WriteRouteTables(bool bEveryView) {
        // The local kPoints hides the array of the same name, which is why the loop below has to
        // write ::kPoints.
        std::vector<ZrnRowBuilder> kInfos, kViews, kPoints, kLinkRows;
        for (const MapSpec& map : kMaps) {
            ZrnRowBuilder info(80);
            info.U16(0, map.m_usId).Text(2, 12, map.m_pcName);
            kInfos.push_back(info);
            // Without bEveryView only Far loses its view row; its MapInfo row, way point and links
            // are still written. That is the one difference behind the test of the unusable
            // navigator.
            if (bEveryView || map.m_iNoNavigation == 0) {
                ZrnRowBuilder view(216);
                view.U16(0, map.m_usId).Text(2, 12, map.m_pcName).I32(212, map.m_iNoNavigation);
                kViews.push_back(view);
            }
        }
        for (const PointSpec& point : ::kPoints) {
            ZrnRowBuilder row(48);
            // The fields are packed without padding: the map id takes bytes 0 and 1, then x, y and
            // kind follow at 2, 6 and 10, four bytes each.
            row.U16(0, point.m_usMap).I32(2, point.m_iX).I32(6, point.m_iY).I32(10, point.m_iKind);
            kPoints.push_back(row);
        }
        for (const auto& [from, to] : kLinks) {
            ZrnRowBuilder row(48);
            row.I32(0, from).I32(4, to).I32(8, 0).I32(12, -1);
            kLinkRows.push_back(row);
        }
        m_pkTables->Write("MapInfo", MapInfoTab::kTableId, kInfos);
        m_pkTables->Write("MapViewInfo", MapViewInfoTab::kTableId, kViews);
        m_pkTables->Write("MapWayPoint", MapWayPointTab::kTableId, kPoints);
        m_pkTables->Write("MapLinkPoint", MapLinkPointTab::kTableId, kLinkRows);
        ASSERT_TRUE(MapInfoTab::Load("ResSystem\\MapInfo.zrn"));
        ASSERT_TRUE(MapViewInfoTab::Load("ResSystem\\MapViewInfo.zrn"));
        ASSERT_TRUE(MapWayPointTab::Load("ResSystem\\MapWayPoint.zrn"));
        ASSERT_TRUE(MapLinkPointTab::Load("ResSystem\\MapLinkPoint.zrn"));
    }
    static void Place(Char& actor, float x, float y) {
        // The mover is stopped first, so the character stands still at the new place. The next
        // Update() then has to send it on, and Destination() shows a path planned from here.
        actor.GetMover().Stop();
        actor.SetPositionAndHeading(NiPoint3(x, y, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f));
    }
    // Where the main character was last sent: the end of its planned path.
    static NiPoint3 Destination() {
        // With no path planned the result is (-1, -1, -1), which matches no point a test expects,
        // so a character that was not sent anywhere fails the comparison.
        const int iCount = g_pkMainChar->GetPathCount();
        return iCount > 0 ? g_pkMainChar->GetPathPoint(iCount - 1) : NiPoint3(-1.0f, -1.0f, -1.0f);
    }
    // The full trip, 0 - 1 - 2, the gate, 3 - 4. The destination (800, 850) lies 50 units past way
    // point 4, which leaves a last leg to walk after the final way point.
    bool StartToEld() {
        return m_spNavigator->StartNavigation(
            NiPoint3(100.0f, 100.0f, 0.0f), NiPoint3(800.0f, 850.0f, 0.0f), "Rou", "Eld", MOB_NPC);
    }
    // The gate-use requests (8/112) among what was sent.
    std::size_t GateRequests() {
        // The first two bytes are the message number, low byte first: 0x2070 = 8 << 10 | 112. The
        // single byte after them is zero.
        std::size_t count = 0;
        for (const GameTestBytes& message : Sent()) {
            count += message == GameTestBytes{0x70, 0x20, 0} ? 1 : 0;
        }
        return count;
    }
    int WayPointIndex() const {
        const RouteGraph::WayPoint* pkPoint = m_spNavigator->GetCurrentWayPoint();
        return pkPoint ? pkPoint->m_iIndex : -1;
    }

    std::unique_ptr<RkWdTerrain::CRkTerrain> m_pkGround;
    MapNavigatorPtr m_spNavigator;
};

TEST_F(MapNavigatorTest, AMapWithoutViewRowLeavesTheNavigatorUnusable) {
    // The navigator made in SetUp was built from the complete tables, so it is dropped and a new
    // one started after the rewrite. One map without a view row is enough to refuse every start,
    // even the one to Eld, which does not touch Far.
    ReleaseMapNavigator();
    m_spNavigator = nullptr;
    WriteRouteTables(false);
    m_kGame.StartMapNavigator();
    m_spNavigator = GetMapNavigator();
    ASSERT_TRUE(m_spNavigator);
    EXPECT_FALSE(m_spNavigator->IsReady());
    EXPECT_FALSE(StartToEld());
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"clear"});
    EXPECT_FALSE(m_spNavigator->IsNavigating());
}

TEST_F(MapNavigatorTest, LevelSixtyOneNeedsTheChargedEffect) {
    ASSERT_TRUE(m_spNavigator->IsReady());
    EXPECT_TRUE(m_spNavigator->IsAllowed());
    g_pkMainChar->SetLevel(61);
    // IsAllowed() is brought up to date by Update(), so each change of level or effect is followed
    // by one before it is checked.
    m_spNavigator->Update();
    EXPECT_FALSE(m_spNavigator->IsAllowed());
    EXPECT_FALSE(StartToEld());
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"clear"});

    AddChargedEffect(ChargedEffectRecord{1, kChargedRow, 0, 0});
    m_spNavigator->Update();
    EXPECT_TRUE(m_spNavigator->IsAllowed());
    EXPECT_TRUE(StartToEld());
    EXPECT_TRUE(m_spNavigator->IsNavigating());

    // Once refused, a lower level alone does not allow it again.
    ClearChargedEffects();
    m_spNavigator->Update();
    EXPECT_FALSE(m_spNavigator->IsAllowed());
    g_pkMainChar->SetLevel(20);
    m_spNavigator->Update();
    EXPECT_FALSE(m_spNavigator->IsAllowed());
}

TEST_F(MapNavigatorTest, StartsAreRefusedWhileBusyAndForMapsWithoutNavigation) {
    // In states 4 and 5 a start is turned down with a cleared notice and no text. State 0 has to
    // be restored afterwards, or the starts below would be refused for the same reason.
    g_pkMainChar->SetState(4);
    EXPECT_FALSE(StartToEld());
    g_pkMainChar->SetState(5);
    EXPECT_FALSE(StartToEld());
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"clear", "clear"}));
    g_pkMainChar->SetState(0);

    EXPECT_FALSE(m_spNavigator->StartNavigation(
        NiPoint3(100.0f, 100.0f, 0.0f), NiPoint3(300.0f, 300.0f, 0.0f), "Rou", "Far", MOB_NPC));
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"show map refused 255,144,0,255 3"});
    EXPECT_FALSE(m_spNavigator->StartNavigation(
        NiPoint3(100.0f, 100.0f, 0.0f), NiPoint3(300.0f, 300.0f, 0.0f), "Rou", "Nowhere", MOB_NPC))
        << "no way point on the map";
    EXPECT_FALSE(m_spNavigator->IsNavigating());

    // A new start replaces a running navigation, also when it finds no way.
    ASSERT_TRUE(StartToEld());
    EXPECT_FALSE(m_spNavigator->StartNavigation(NiPoint3(100.0f, 100.0f, 0.0f),
                                                NiPoint3(300.0f, 300.0f, 0.0f), "Rou", "Nowhere",
                                                MOB_NPC));
    EXPECT_FALSE(m_spNavigator->IsNavigating());
    EXPECT_EQ(m_spNavigator->GetCurrentWayPoint(), nullptr);
}

// Seven maps in a row, each joined to the next at a gate: the last one lies six map changes
// away, more than a route may use.
TEST_F(MapNavigatorTest, ARouteWithTooManyMapChangesIsRefusedWithItsNotice) {
    std::vector<ZrnRowBuilder> kInfos, kViews, kPoints, kLinkRows;
    constexpr int kChain = 7;
    for (int i = 0; i < kChain; ++i) {
        const std::string kName = "C" + std::to_string(i);
        const auto usId = static_cast<std::uint16_t>(i + 1);
        kInfos.push_back(std::move(ZrnRowBuilder(80).U16(0, usId).Text(2, 12, kName)));
        kViews.push_back(std::move(ZrnRowBuilder(216).U16(0, usId).Text(2, 12, kName)));
        for (int iX : {100, 900}) { // way points 2i (entry) and 2i + 1 (exit), both gates
            kPoints.push_back(
                std::move(ZrnRowBuilder(48).U16(0, usId).I32(2, iX).I32(6, 100).I32(10, 2)));
        }
        // Map i owns way points 2i and 2i + 1, linked here; the row below links the exit of the
        // map before to this entry. For i = 1 these are 2 - 3 inside C1 and 1 - 2 across the gate
        // from C0.
        kLinkRows.push_back(
            std::move(ZrnRowBuilder(48).I32(0, 2 * i).I32(4, 2 * i + 1).I32(12, -1)));
        if (i > 0) {
            kLinkRows.push_back(
                std::move(ZrnRowBuilder(48).I32(0, 2 * i - 1).I32(4, 2 * i).I32(12, -1)));
        }
    }
    m_pkTables->Write("MapInfo", MapInfoTab::kTableId, kInfos);
    m_pkTables->Write("MapViewInfo", MapViewInfoTab::kTableId, kViews);
    m_pkTables->Write("MapWayPoint", MapWayPointTab::kTableId, kPoints);
    m_pkTables->Write("MapLinkPoint", MapLinkPointTab::kTableId, kLinkRows);
    ASSERT_TRUE(MapInfoTab::Load("ResSystem\\MapInfo.zrn"));
    ASSERT_TRUE(MapViewInfoTab::Load("ResSystem\\MapViewInfo.zrn"));
    ASSERT_TRUE(MapWayPointTab::Load("ResSystem\\MapWayPoint.zrn"));
    ASSERT_TRUE(MapLinkPointTab::Load("ResSystem\\MapLinkPoint.zrn"));
    // The navigator still holds the routes of the tables from SetUp; loading new tables does not
    // reach it until the routes are built again.
    ASSERT_TRUE(m_spNavigator->BuildRouteTables());

    const NiPoint3 kFrom(100.0f, 100.0f, 0.0f);
    // The return value is true although no route is taken: the caller learns of the refusal from
    // the notice and from IsNavigating(). An unknown map, in contrast, makes the start return
    // false.
    EXPECT_TRUE(m_spNavigator->StartNavigation(kFrom, kFrom, "C0", "C6", MOB_NPC));
    EXPECT_FALSE(m_spNavigator->IsNavigating());
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"show no route 255,144,0,255 3"});
    // Four map changes are within the limit.
    EXPECT_TRUE(m_spNavigator->StartNavigation(kFrom, kFrom, "C0", "C4", MOB_NPC));
    EXPECT_TRUE(m_spNavigator->IsNavigating());
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(MapNavigatorTest, ADestinationNearTheStartNodeIsWalkedToAtOnce) {
    Place(*g_pkMainChar, 120.0f, 100.0f);
    // Start and destination both have way point 0 as their nearest, so no route is walked and the
    // navigation is over within the call. The character is sent to x = 120 + 0.8 * 50 = 160 and y
    // = 100 + 0.8 * 100 = 180, stopping short of the NPC.
    ASSERT_TRUE(m_spNavigator->StartNavigation(
        NiPoint3(120.0f, 100.0f, 0.0f), NiPoint3(170.0f, 200.0f, 0.0f), "Rou", "Rou", MOB_NPC));
    EXPECT_FALSE(m_spNavigator->IsNavigating());
    EXPECT_EQ(TakeCalls(),
              std::vector<std::string>{"show arrived at Gate Keeper 102,255,51,255 5"});
    // 80 % of the way from (120, 100) to (170, 200).
    EXPECT_NEAR(Destination().x, 160.0f, 0.01f);
    EXPECT_NEAR(Destination().y, 180.0f, 0.01f);
    EXPECT_EQ(g_pkMainChar->GetAutoMoveKind(), 1);
    EXPECT_EQ(m_spNavigator->GetDestinationId(), MapNavigator::kNoDestination);
}

TEST_F(MapNavigatorTest, WalksTheRouteThroughTheGateAndFinishesOnTheDestinationMap) {
    ASSERT_TRUE(StartToEld());
    EXPECT_TRUE(m_spNavigator->IsNavigating());
    EXPECT_EQ(WayPointIndex(), 0) << "the route starts at the start node";
    EXPECT_EQ(m_spNavigator->GetGateState(), MapNavigator::GATE_NONE);

    m_spNavigator->Update(); // at node 0: on to node 1
    EXPECT_EQ(WayPointIndex(), 1);
    EXPECT_FLOAT_EQ(Destination().x, 600.0f);

    // 50 units short keeps walking; 49.9 counts as reached.
    Place(*g_pkMainChar, 550.0f, 100.0f);
    m_spNavigator->Update();
    EXPECT_EQ(WayPointIndex(), 1);
    EXPECT_FLOAT_EQ(Destination().x, 600.0f) << "a stopped character is sent on";
    Place(*g_pkMainChar, 550.1f, 100.0f);
    m_spNavigator->Update();
    EXPECT_EQ(WayPointIndex(), 2);
    EXPECT_EQ(m_spNavigator->GetGateState(), MapNavigator::GATE_AHEAD);
    EXPECT_FLOAT_EQ(Destination().x, 1100.0f);

    // At the gate: the gate character nearest in range is walked to and the gate asked for.
    Char* pkKeeper = Manager().CreateMob(MOB_NPC, kKeeperHandle, NiPoint3(1150.0f, 160.0f, 0.0f),
                                         NiPoint3(0.0f, 1.0f, 0.0f), false, false);
    ASSERT_NE(pkKeeper, nullptr);
    ASSERT_TRUE(pkKeeper->IsNpcOfViewKind5());
    // From the gate point the keeper is 50 units away in x and 60 in y, about 78 in all. It is in
    // range, so the path ends at the keeper and not at the gate point.
    Place(*g_pkMainChar, 1100.0f, 100.0f);
    // Switched on beforehand so that the check below proves that asking for the gate switches it
    // off.
    m_kGame.SetMoveReport(true);
    m_spNavigator->Update();
    EXPECT_EQ(Sent(), (std::vector<GameTestBytes>{{0x70, 0x20, 0}}));
    EXPECT_FALSE(m_kGame.IsMoveReport());
    EXPECT_EQ(m_spNavigator->GetGateState(), MapNavigator::GATE_REQUESTED);
    EXPECT_EQ(WayPointIndex(), 3) << "the way point beyond the gate";
    EXPECT_FLOAT_EQ(Destination().x, 1150.0f);
    EXPECT_FLOAT_EQ(Destination().y, 160.0f);

    // The map change after the request goes on with the route on Eld: the last leg is
    // planned again to where the NPC stands.
    m_kGame.HandleMessage(GameFrameWork::kMapSetUpMessage, 0, 0);
    EXPECT_EQ(m_spNavigator->GetGateState(), MapNavigator::GATE_CROSSED);
    // The set-up message only moves the gate state on; the route is planned anew by the next
    // Update(), from the map name and position set here. (200, 260) is 60 units from way point 3,
    // outside the reach of 50, so that point stays the current one.
    FieldScene::Instance().SetMapName("Eld");
    Place(*g_pkMainChar, 200.0f, 260.0f);
    m_spNavigator->Update();
    EXPECT_TRUE(m_spNavigator->IsNavigating());
    EXPECT_EQ(WayPointIndex(), 3);
    // The new route starts at the arrival gate, a gate point too; on the same map it is
    // only walked through.
    EXPECT_EQ(m_spNavigator->GetGateState(), MapNavigator::GATE_AHEAD);
    EXPECT_EQ(m_spNavigator->GetDestinationMap(), "Eld");
    EXPECT_FLOAT_EQ(m_spNavigator->GetDestination().y, 850.0f) << "the spawn row's point";

    Place(*g_pkMainChar, 200.0f, 200.0f);
    m_spNavigator->Update();
    EXPECT_EQ(WayPointIndex(), 4);
    EXPECT_EQ(m_spNavigator->GetGateState(), MapNavigator::GATE_NONE);
    EXPECT_EQ(GateRequests(), 1u) << "no second gate request";
    TakeCalls();
    Place(*g_pkMainChar, 800.0f, 800.0f);
    m_spNavigator->Update();
    EXPECT_FALSE(m_spNavigator->IsNavigating());
    EXPECT_EQ(TakeCalls(),
              std::vector<std::string>{"show arrived at Gate Keeper 102,255,51,255 5"});
    EXPECT_FLOAT_EQ(Destination().y, 840.0f) << "80 % of the last 50 units";
}

TEST_F(MapNavigatorTest, WithoutAGateCharacterTheGatePointIsWalkedTo) {
    ASSERT_TRUE(StartToEld());
    // One Update() for each way point: at 100 the route moves on to point 1, at 600 to the gate
    // point 2, and at 1100 the gate is asked for. With no keeper about, the path still ends at the
    // gate point itself.
    for (float x : {100.0f, 600.0f, 1100.0f}) {
        Place(*g_pkMainChar, x, 100.0f);
        m_spNavigator->Update();
    }
    EXPECT_EQ(m_spNavigator->GetGateState(), MapNavigator::GATE_REQUESTED);
    EXPECT_FLOAT_EQ(Destination().x, 1100.0f);
    EXPECT_FLOAT_EQ(Destination().y, 100.0f);
}

TEST_F(MapNavigatorTest, StopsEndTheNavigationWithTheirNotice) {
    struct Case {
        const char* m_pcName;
        std::function<void()> m_kStop;
        std::vector<std::string> m_kCalls;
    };
    const std::vector<std::string> kNotice{"clear", "show stopped 255,144,0,255 3"};
    const std::vector<Case> kCases = {
        {"death", [this] { m_kGame.CleanUpForDeath(); }, kNotice},
        {"a map change without a gate request",
         [this] { m_kGame.HandleMessage(GameFrameWork::kMapSetUpMessage, 0, 0); }, kNotice},
        {"the server's refusal (8/113)",
         [this] {
             // The packet handler reaches the navigator only through this service. StopRoute()
             // ends the route silently, hence the empty list of calls for this case, while the
             // other two clear the old notice and show the new one.
             GetActServices().m_kStopNavigatorRoute = [this] { return m_spNavigator->StopRoute(); };
             EXPECT_EQ(Send(8, 113, {0x01, 0x24}), 2); // 9217
         },
         {}},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcName);
        Place(*g_pkMainChar, 100.0f, 100.0f);
        ASSERT_TRUE(StartToEld());
        // Drops whatever the start recorded, so that the comparison below sees the calls of the
        // stop alone.
        TakeCalls();
        kCase.m_kStop();
        EXPECT_FALSE(m_spNavigator->IsNavigating());
        EXPECT_EQ(TakeCalls(), kCase.m_kCalls);
        // Nothing more once stopped.
        m_kGame.CleanUpForDeath();
        EXPECT_TRUE(TakeCalls().empty());
    }

    // 9216 leaves the route on.
    ASSERT_TRUE(StartToEld());
    GetActServices().m_kStopNavigatorRoute = [this] { return m_spNavigator->StopRoute(); };
    // The code comes low byte first: 0x2400 = 9216, one less than the refusal above. The handler
    // returns 2 for both, so only IsNavigating() tells them apart.
    EXPECT_EQ(Send(8, 113, {0x00, 0x24}), 2);
    EXPECT_TRUE(m_spNavigator->IsNavigating());
}

} // namespace
