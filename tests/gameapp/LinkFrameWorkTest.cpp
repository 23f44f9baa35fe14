// The loading and link screens: the loading picture's window, the loading
// screen's hand-over to the game, the arrival heading, the link screen's zone reconnect
// with its rotation through the zone connections and its bound, and the same-zone change
// that returns to the game.

#include "gameapp/LinkFrameWork.h"
#include "app/NetMgr.h"
#include "app/OneFrameTimers.h"
#include "app/RkFrameMgr.h"
#include "data/AccountCharData.h"
#include "data/CMD5Checksum.h"
#include "data/DataFileCheckList.h"
#include "data/RowScanTables.h"
#include "data/WorldTables.h"
#include "effects/Effect.h"
#include "effects/EffectMgr.h"
#include "engine/core/NiImageConverter.h"
#include "engine/devices/NiDevImageConverter.h"
#include "game/GameFrameWork.h"
#include "gameapp/LoadingFrameWork.h"
#include "gameapp/LoadingScreen.h"
#include "login/AccountFrameWork.h"
#include "login/LoginInfo.h"
#include "tests/app/DevServerProcess.h"
#include "tests/support/TestDataRoot.h"
#include "tools/demodata/TgaWriter.h"
#include "tools/mapfiles/BlockMapWriter.h"
#include "tools/mapgen/MapObjectWriter.h"
#include "tools/mapgen/TerrainWriter.h"
#include "tools/zrn/ZrnWriter.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "world/CRkTerrain.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A frame that notes what it is told.
class LinkTestGame : public GameFrameWork {
public:
    // Notes the kind and drops the two arguments. The base class is not called, so the game's own
    // answer to a message does not run. Tests compare the whole list, so a message too many fails
    // them as surely as a missing one.
    void HandleMessage(std::int32_t iKind, std::intptr_t, std::intptr_t) override {
        m_kHeard.push_back(iKind);
    }
    // Counts the calls and closes nothing, which lets the same-zone test tell a change to a new
    // map (count goes up) from a reload of the same one (count stays).
    void CloseMapBoundWindows() override { ++m_iMapBoundCloses; }
    std::vector<std::int32_t> m_kHeard;
    int m_iMapBoundCloses = 0;
};

// The account screen as the link screen's give-up reaches it.
class LinkTestAccount : public AccountFrameWork {
public:
    // Sets the running flag itself and skips the base class's start, so giving up can be seen as
    // one more start without the real account screen's set-up.
    bool Start(const RkFrameRecord*) override {
        ++m_iStarts;
        m_bRunning = true;
        return true;
    }
    void Update(float) override {}
    void Stop() override { m_bRunning = false; }
    int m_iStarts = 0;
};

// Holds the data folder, window manager and four registered frameworks the tests share. The
// frameworks are kept as plain pointers: the frame manager owns them and deletes them in Shutdown,
// so they are good from SetUp until the first line of TearDown.
class LinkFrameWorkTest : public ::testing::Test {
protected:
    // The order matters: a table's file is written before its Load, and the scene, the network and
    // the tables are ready before a framework is registered and started.
    void SetUp() override {
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        ASSERT_TRUE(m_kWinMgr.Init());
        RkWin::ms_uiScreenWidth = 1280;
        RkWin::ms_uiScreenHeight = 720;
        // Map 5 "Rou" with its picture; map 6 "EldPri" whose picture is missing.
        std::vector<std::uint8_t> kPixels(1024 * 1024 * 4, 0x80);
        // The file is named after the picture in the view row plus ".tga". No file is written for
        // "NoSuchPic", which is what makes EldPri's picture missing.
        m_kRoot.WriteBytes("ResMenu/Loading/RouPic.tga", WriteTga32(1024, 1024, kPixels));
        ZrnWriter kViews(MapViewInfoTab::kTableId);
        ZrnRowBuilder kRou(220);
        // The row's fields are placed by byte offset: the map's id at 0, its name at 2, the
        // picture's name at 132. The 750 at 209 is the camera distance the same-zone test expects
        // after arriving on Rou.
        kRou.U16(0, 5).Text(2, 12, "Rou").Text(132, 32, "RouPic").U16(209, 750);
        ZrnRowBuilder kPrison(220);
        kPrison.U16(0, 6).Text(2, 12, "EldPri").Text(132, 32, "NoSuchPic");
        // Rou has to be the first row: a screen whose own picture is missing falls back to the
        // first row's, and the reconnect test looks for "RouPic.tga".
        kViews.AddRow(kRou);
        kViews.AddRow(kPrison);
        m_kRoot.WriteBytes("ResSystem/MapViewInfo.zrn", kViews.Build());
        // The loader takes the path with a backslash while the file was written with a forward
        // slash; both lead to the same file under the data root.
        ASSERT_TRUE(MapViewInfoTab::Load("ResSystem\\MapViewInfo.zrn"));
        ZrnWriter kMaps(MapInfoTab::kTableId);
        ZrnRowBuilder kRouMap(80);
        kRouMap.U16(0, 5).Text(2, 12, "Rou");
        ZrnRowBuilder kPrisonMap(80);
        kPrisonMap.U16(0, 6).Text(2, 12, "EldPri");
        kMaps.AddRow(kRouMap);
        kMaps.AddRow(kPrisonMap);
        m_kRoot.WriteBytes("ResSystem/MapInfo.zrn", kMaps.Build());
        ASSERT_TRUE(MapInfoTab::Load("ResSystem\\MapInfo.zrn"));
        ASSERT_TRUE(FieldScene::Instance().BuildSceneGraph());
        // Rou's ground is the demo hill, blocked at (100, 100); EldPri has none.
        for (const mapgen::MapFile& kFile : mapgen::DemoTerrainFiles("ResMap/field/Rou/Rou.ini")) {
            m_kRoot.WriteBytes(mapgen::ToFolderPath(kFile.m_kPath), kFile.m_kBytes);
        }
        const std::string kObjects = mapgen::WriteMapObjectFile(mapgen::MapObjectSpec());
        m_kRoot.WriteBytes("ResMap/field/Rou/Rou.zrmd", {kObjects.begin(), kObjects.end()});
        BlockMapWriter kBlocks(8);
        // These are cell indexes, not map units: the cell (16, 16) is the one holding the point
        // (100, 100). The first arrival of the same-zone test, at the point (16, 32), lies in
        // another cell and stays free.
        kBlocks.SetBlocked(16, 16);
        m_kRoot.WriteBytes("ResMap/field/Rou/Rou.zrbd", kBlocks.Build());
        ASSERT_TRUE(NetMgr::Instance().Initialize());
        m_pkLink = new LinkFrameWork;
        m_pkLoading = new LoadingFrameWork;
        m_pkGame = new LinkTestGame;
        m_pkAccount = new LinkTestAccount;
        // Registering hands the framework over to the manager; the test must not delete it.
        Mgr().Register(m_pkAccount);
        Mgr().Register(m_pkLink);
        Mgr().Register(m_pkLoading);
        Mgr().Register(m_pkGame);
        Mgr().Init();
        // Both waits are static and would be spent between reconnect attempts. At zero the twelve
        // attempts run through without delay; TearDown puts 300 and 200 back for the tests that
        // follow.
        LinkFrameWork::ms_uiReconnectPauseMs = 0;
        LinkFrameWork::ms_uiReconnectJitterMs = 0;
    }
    // The frameworks go first, while the scene, the windows and the network they work with still
    // exist. The rest puts back state that lives in singletons and statics and would otherwise
    // reach the next test.
    void TearDown() override {
        Mgr().Shutdown();
        FieldScene::Instance().Release();
        // The scene is shared by the tests of the process, so the last map's name is replaced and
        // the next test does not begin on it.
        FieldScene::Instance().SetMapName("nonMap");
        m_kWinMgr.Shutdown();
        NetMgr::Instance().Release();
        MapViewInfoTab::ReleaseInstance();
        MapInfoTab::ReleaseInstance();
        LoginInfo::Instance() = LoginInfo();
        LinkFrameWork::ms_uiReconnectPauseMs = 300;
        LinkFrameWork::ms_uiReconnectJitterMs = 200;
        NiImageConverter::SetImageConverter(new NiImageConverter);
    }
    static RkFrameMgr& Mgr() { return RkFrameMgr::Instance(); }

    TestDataRoot m_kRoot{"link_screen"};
    RkWinMgr m_kWinMgr;
    LinkFrameWork* m_pkLink = nullptr;
    LoadingFrameWork* m_pkLoading = nullptr;
    LinkTestGame* m_pkGame = nullptr;
    LinkTestAccount* m_pkAccount = nullptr;
    // The time handed to the manager. Tests add 0.02 before each update, so it grows from frame to
    // frame and never repeats.
    float m_fTime = 1.0f;
};

TEST_F(LinkFrameWorkTest, LoadingScreenShowsTheMapPictureAndHandsOverToTheGame) {
    // The own character's map has no view row: the screen does not start.
    AccountCharData::Instance().GetMyCharInfo().SetText(66, 12, "Nowhere");
    EXPECT_FALSE(Mgr().Start(&LoadingFrameWork::ms_RTTI, nullptr));
    EXPECT_FALSE(m_pkLoading->IsRunning());

    // The loading screen finds its view row by the map name in the character's own info, twelve
    // bytes at offset 66. With "Rou" there the start that was just refused goes through.
    AccountCharData::Instance().GetMyCharInfo().SetText(66, 12, "Rou");
    ASSERT_TRUE(Mgr().Start(&LoadingFrameWork::ms_RTTI, nullptr));
    ASSERT_NE(m_pkLoading->GetScreen(), nullptr);
    RkWinSpr* pkPicture = m_pkLoading->GetScreen()->GetPicture();
    ASSERT_NE(pkPicture, nullptr);
    EXPECT_TRUE(m_kWinMgr.IsOpen(pkPicture));
    // The picture file is 1024 x 1024, but the window takes the screen size from SetUp.
    EXPECT_EQ(pkPicture->GetWidth(), 1280);
    EXPECT_EQ(pkPicture->GetHeight(), 720);
    EXPECT_FALSE(pkPicture->IsEnabled());
    // The bars keep their place on the 1024 x 768 picture stretched over the screen, and
    // are shown with it.
    for (RkWinSpr* pkBar :
         {m_pkLoading->GetScreen()->GetFirstBar(), m_pkLoading->GetScreen()->GetSecondBar()}) {
        ASSERT_NE(pkBar, nullptr);
        // Places are rounded to the nearest whole number, not cut: 78.75 gives 79 and 456.56 gives
        // 457, while 581.25 gives 581 and 72.19 gives 72. Both bars share this one place.
        EXPECT_EQ(pkBar->GetX(), 79);      // 63 x 1280 / 1024
        EXPECT_EQ(pkBar->GetY(), 457);     // 487 x 720 / 768
        EXPECT_EQ(pkBar->GetWidth(), 581); // 465 x 1280 / 1024
        EXPECT_EQ(pkBar->GetHeight(), 72); // 77 x 720 / 768
        EXPECT_EQ(pkBar->GetParentWin(), pkPicture);
    }
    // At 1024 x 768 the scale is 1 on both axes, so the unscaled numbers come back and show what
    // the stretched ones were derived from.
    const LoadingScreen::BarPlace kLayout = LoadingScreen::PlaceBar(1024, 768);
    EXPECT_EQ(kLayout.iX, 63);
    EXPECT_EQ(kLayout.iY, 487);
    EXPECT_EQ(kLayout.iWidth, 465);
    EXPECT_EQ(kLayout.iHeight, 77);

    // The first update takes the loading-done message; the switch to the game follows.
    Mgr().Update(m_fTime += 0.02f);
    EXPECT_TRUE(LoadingFrameWork::ms_bLoadingDone);
    Mgr().Update(m_fTime += 0.02f);
    EXPECT_FALSE(m_pkLoading->IsRunning());
    // Stopping drops the screen, so pkPicture and the bars taken from it above are not to be used
    // after this point.
    EXPECT_EQ(m_pkLoading->GetScreen(), nullptr);
}

TEST_F(LinkFrameWorkTest, ArrivalFacesAwayExceptOnTheOneMap) {
    // "Job1_Dn02" shows that the whole name is compared and not its beginning, and the empty name
    // shows that an unknown map gets the usual heading of -1.
    const struct {
        const char* m_pcMap;
        float m_fY;
    } kCases[] = {{"Rou", -1.0f}, {"Job1_Dn01", 1.0f}, {"Job1_Dn02", -1.0f}, {"", -1.0f}};
    for (const auto& c : kCases) {
        const NiPoint3 kHeading = LinkFrameWork::GetArrivalHeading(c.m_pcMap);
        EXPECT_EQ(kHeading.x, 0.0f) << c.m_pcMap;
        EXPECT_EQ(kHeading.y, c.m_fY) << c.m_pcMap;
        EXPECT_EQ(kHeading.z, 0.0f) << c.m_pcMap;
    }
}

TEST_F(LinkFrameWorkTest, ZoneReconnectRotatesAfterThreeFailuresAndGivesUpBounded) {
    ZoneLogin::OtherZoneTarget kTarget;
    kTarget.m_usMap = 6;
    kTarget.m_kAddress = "127.0.0.1";
    kTarget.m_usPort = 1; // nothing listens on port 1: every connect is refused at once
    kTarget.m_usKey = 0x4242;
    const auto kBytes = ZoneLogin::MakeOtherZoneTarget(kTarget);
    RkFrameRecord kRecord;
    kRecord.a = 2;
    // The record carries just the address of the bytes, as an integer. The buffer therefore has to
    // outlive the start, which is why it is a named local and not a temporary.
    kRecord.b = reinterpret_cast<std::intptr_t>(kBytes.data());
    ASSERT_TRUE(Mgr().Start(&LinkFrameWork::ms_RTTI, &kRecord));
    // The destination's picture is missing: the screen shows the first row's instead.
    EXPECT_FALSE(m_pkLink->IsInWorld());
    ASSERT_NE(m_pkLink->GetScreen(), nullptr);
    NiSourceTexture* pkShown = m_pkLink->GetScreen()->GetPicture()->GetSpr();
    ASSERT_NE(pkShown, nullptr);
    ASSERT_NE(pkShown->GetFilename(), nullptr);
    EXPECT_NE(std::string(pkShown->GetFilename()).find("RouPic.tga"), std::string::npos);
    // The starting index for the count of rotations below, which holds only when counted from 0.
    ASSERT_EQ(NetMgr::Instance().GetZoneIndex(), 0);

    // Called directly and not through the manager's update: this one call makes all the attempts
    // and returns false when the bound is reached.
    EXPECT_FALSE(m_pkLink->ReconnectZone());
    EXPECT_EQ(m_pkLink->GetReconnectAttempts(), LinkFrameWork::kMaxReconnectAttempts);
    // Attempts 4 to 12 each took the next zone connection: nine steps round five slots.
    EXPECT_EQ(NetMgr::Instance().GetZoneIndex(), 9 % NetMgr::kZoneCount);
    // The link screen must move along with the rotation; if it kept its first connection, it would
    // go on with one the manager no longer treats as current.
    EXPECT_EQ(m_pkLink->GetZoneNet(), NetMgr::Instance().GetZone());
    EXPECT_STREQ(NetMgr::Instance().GetZone()->GetAddress(), "127.0.0.1");
    EXPECT_EQ(NetMgr::Instance().GetZone()->GetPort(), 1u);
    const LoginInfo& kInfo = LoginInfo::Instance();
    // The target's address, port and key are in the login info even though no connect succeeded.
    EXPECT_STREQ(kInfo.m_acZoneAddress, "127.0.0.1");
    EXPECT_EQ(kInfo.m_uiZonePort, 1u);
    EXPECT_EQ(kInfo.m_usZoneKey, 0x4242);
}

TEST_F(LinkFrameWorkTest, SameZoneChangeTellsTheGameAndPops) {
    // Ten bytes, low byte first: the map id in two (5, Rou), then x in four (0x10) and y in four
    // (0x20).
    const std::uint8_t aucRecord[10] = {5, 0, 0x10, 0, 0, 0, 0x20, 0, 0, 0};
    RkFrameRecord kRecord;
    kRecord.a = LinkFrameWork::kSameZoneMode;
    kRecord.b = reinterpret_cast<std::intptr_t>(aucRecord);
    ASSERT_TRUE(Mgr().Start(&LinkFrameWork::ms_RTTI, &kRecord));
    EXPECT_TRUE(m_pkLink->IsInWorld());
    EXPECT_EQ(m_pkLink->GetSameZoneTarget().m_uiX, 0x10u);
    EXPECT_EQ(m_pkLink->GetSameZoneTarget().m_uiY, 0x20u);
    Mgr().Update(m_fTime += 0.02f);
    // Map 5's own distance from its view row, already in force after the first update; the second
    // one pops the link screen.
    EXPECT_EQ(FieldScene::Instance().GetCameraMaxDistance(), 750.0f);
    Mgr().Update(m_fTime += 0.02f);
    EXPECT_FALSE(m_pkLink->IsRunning());
    // Messages to the game wait in its queue, and the list stays empty until they are dispatched
    // here.
    m_pkGame->DispatchQueuedMessages();
    EXPECT_EQ(m_pkGame->m_kHeard, std::vector<std::int32_t>{LinkFrameWork::kGameMapChanged});
    EXPECT_EQ(FieldScene::Instance().GetMapName(), "Rou");
    EXPECT_EQ(FieldScene::Instance().GetTerrainHolder()->GetChildCount(), 1u);
    EXPECT_EQ(m_pkGame->m_iMapBoundCloses, 1) << "a new map closes the old map's windows";

    // Every live effect of the old place is detached by the change.
    EffectMgr kEffects;
    // This manager is a local that is never passed to the link screen, so the change has to reach
    // its effects without being told of it.
    kEffects.AddEffect(new Effect());
    ASSERT_EQ(kEffects.GetLiveCount(), 1u);

    // The same map again, at a blocked point: reloaded, the characters' nodes gone, the
    // terrain kept; the game is told to leave.
    NiNodePtr spStranger = new NiNode;
    // The smart pointer keeps the node alive after the scene lets it go, so the later HasChar asks
    // about a node that still exists.
    ASSERT_TRUE(FieldScene::Instance().AddChar(spStranger));
    // Kept to compare the address afterwards: an equal pointer means the terrain stayed and was
    // not built anew.
    const RkWdTerrain::CRkTerrain* pkTerrain = FieldScene::Instance().GetTerrain();
    // One whole arrival: start, one update to make the change, one to pop, then the game's queue.
    // The mode in kRecord stays as set above. A failed ASSERT inside leaves just this lambda, not
    // the test.
    const auto kArrive = [&](const std::uint8_t* pucRecord) {
        m_pkGame->m_kHeard.clear();
        kRecord.b = reinterpret_cast<std::intptr_t>(pucRecord);
        ASSERT_TRUE(Mgr().Start(&LinkFrameWork::ms_RTTI, &kRecord));
        Mgr().Update(m_fTime += 0.02f);
        Mgr().Update(m_fTime += 0.02f);
        EXPECT_FALSE(m_pkLink->IsRunning());
        m_pkGame->DispatchQueuedMessages();
    };
    const std::uint8_t aucBlocked[10] = {5, 0, 100, 0, 0, 0, 100, 0, 0, 0};
    kArrive(aucBlocked);
    EXPECT_EQ(m_pkGame->m_kHeard, std::vector<std::int32_t>{LinkFrameWork::kGameNoGround});
    EXPECT_EQ(m_pkGame->m_iMapBoundCloses, 1) << "the same map keeps them";
    EXPECT_EQ(kEffects.GetLiveCount(), 0u);
    EXPECT_FALSE(FieldScene::Instance().HasChar(spStranger));
    EXPECT_EQ(FieldScene::Instance().GetTerrain(), pkTerrain);

    // A map without ground: the game is told to leave (and the link still pops).
    const std::uint8_t aucPrison[10] = {6, 0, 0x10, 0, 0, 0, 0x20, 0, 0, 0};
    // Map 6 has rows in both tables but no ground files, so the failure comes from the ground and
    // not from the lookup. As a different map it still closes the old map's windows, bringing the
    // count to 2.
    kArrive(aucPrison);
    EXPECT_EQ(m_pkGame->m_kHeard, std::vector<std::int32_t>{LinkFrameWork::kGameNoGround});
    EXPECT_EQ(FieldScene::Instance().GetMapName(), "EldPri");
    EXPECT_EQ(m_pkGame->m_iMapBoundCloses, 2);
    kRecord.b = reinterpret_cast<std::intptr_t>(aucRecord);

    // No record, or a destination without a view row: the screen does not start.
    EXPECT_FALSE(Mgr().Start(&LinkFrameWork::ms_RTTI, nullptr));
    // Map 77 is in neither table; the bytes not given are zero.
    const std::uint8_t aucNowhere[10] = {77, 0};
    kRecord.b = reinterpret_cast<std::intptr_t>(aucNowhere);
    EXPECT_FALSE(m_pkLink->Start(&kRecord));
}

TEST_F(LinkFrameWorkTest, TimerMessageLivesUntilTheEndOfTheFrame) {
    const std::uint8_t aucRecord[10] = {5, 0};
    RkFrameRecord kRecord;
    kRecord.a = LinkFrameWork::kSameZoneMode;
    kRecord.b = reinterpret_cast<std::intptr_t>(aucRecord);
    // Started directly and not through the manager, so the test itself has to call Update and, at
    // the end, Stop.
    ASSERT_TRUE(m_pkLink->Start(&kRecord));
    struct Case {
        std::vector<std::uint8_t> body;
        std::uint16_t value;
    };
    // The body is a flag byte and a two-byte value, low byte first: 0x10, 0x27 is 0x2710 = 10000.
    // A flag of 0 gives 0, and so does a body too short to hold the value.
    for (const Case& c : {Case{{1, 0x10, 0x27}, 10000}, Case{{0, 0x10, 0x27}, 0}, Case{{1, 0x10}, 0},
                          Case{{}, 0}}) {
        // Clears the 10000 the first case leaves behind, so that a later case's 0 is not mixed up
        // with an earlier result.
        OneFrameTimers::ClearAll();
        // Every body is taken, a short one too (nothing read past it).
        EXPECT_EQ(m_pkLink->OnPacket(2, 16, static_cast<std::int32_t>(c.body.size()), c.body.data()),
                  static_cast<std::int32_t>(c.body.size()));
        EXPECT_EQ(OneFrameTimers::Get(0), c.value);
    }
    // Two timers with different values show that the update ends more than the one the message
    // sets.
    OneFrameTimers::Set(0, 5);
    OneFrameTimers::Set(1, 6);
    m_pkLink->Update(m_fTime += 0.02f);
    EXPECT_EQ(OneFrameTimers::Get(0), 0) << "the frame's update ends them";
    EXPECT_EQ(OneFrameTimers::Get(1), 0);
    m_pkLink->Stop();
}

TEST_F(LinkFrameWorkTest, RefusedZoneLoginGoesBackToTheAccountScreen) {
    const struct {
        const char* m_pcWhat;
        std::vector<std::uint8_t> m_kPayload;
    } kCases[] = {
        {"a data table the zone does not accept", {0x47, 0x01, 0x03}},
        {"any other refusal", {0x43, 0x01}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.m_pcWhat);
        const std::uint8_t aucRecord[10] = {5, 0};
        RkFrameRecord kRecord;
        kRecord.a = LinkFrameWork::kSameZoneMode;
        kRecord.b = reinterpret_cast<std::intptr_t>(aucRecord);
        ASSERT_TRUE(m_pkLink->Start(&kRecord));
        // The count runs on over both cases, so each compares with its own starting value.
        const int iStarts = m_pkAccount->m_iStarts;
        // The return value is the number of bytes taken; a refusal is taken whole at either
        // length, three bytes or two.
        EXPECT_EQ(m_pkLink->OnPacket(6, 4, static_cast<std::int32_t>(c.m_kPayload.size()),
                                     c.m_kPayload.data()),
                  static_cast<std::int32_t>(c.m_kPayload.size()));
        // The manager delivers the framework's messages; giving up switches screens.
        Mgr().Update(m_fTime += 0.02f);
        // The link screen was started past the manager, so its queue is emptied by hand. Handling
        // the message asks for the switch, and the update after it carries the switch out.
        m_pkLink->DispatchQueuedMessages();
        Mgr().Update(m_fTime += 0.02f);
        EXPECT_EQ(m_pkAccount->m_iStarts, iStarts + 1);
        EXPECT_FALSE(NetMgr::Instance().GetZone()->IsConnected());
        m_pkLink->Stop();
    }
}

TEST_F(LinkFrameWorkTest, ZoneChangeLogsInWithTheZoneKeyAndReturnsToTheGame) {
    // The list is shared by the process and goes into the login body, so it is brought to a known
    // state before the login is sent and compared.
    DataFileCheckList::Instance().Reset();
    m_kRoot.WriteText("accounts.txt", "account tester " + ComputeMD5Hex("pw", 2) +
                                          "\nchar tester 0 Alpha 12 Rou\n");
    std::vector<std::uint8_t> kSlot(130, 0);
    // The name sits at offset 4 of the 130-byte slot; the expected login body below is built from
    // the same place. It must match the character in accounts.txt.
    std::memcpy(kSlot.data() + 4, "Alpha", 5);
    AccountCharData::Instance().SetCharSlots(kSlot.data(), kSlot.size(), 1);
    AccountCharData::Instance().SetSelectedSlot(0);
    DevServerProcess kServer;
    ASSERT_TRUE(kServer.Start({"--role", "zone", "--accounts", m_kRoot.Real("accounts.txt"),
                               "--data", (m_kRoot.Root() / "empty").string(), "--keepalive-ms",
                               "0", "--max-seconds", "120"}));
    ZoneLogin::OtherZoneTarget kTarget;
    kTarget.m_usMap = 5;
    kTarget.m_kAddress = "127.0.0.1";
    kTarget.m_usPort = kServer.Port();
    kTarget.m_usKey = 0x0321;
    const auto kBytes = ZoneLogin::MakeOtherZoneTarget(kTarget);
    RkFrameRecord kRecord;
    kRecord.b = reinterpret_cast<std::intptr_t>(kBytes.data());
    ASSERT_TRUE(Mgr().Start(&LinkFrameWork::ms_RTTI, &kRecord));
    Mgr().Update(m_fTime += 0.02f); // makes it run
    const auto kEnd = std::chrono::steady_clock::now() + kTestEventWait;
    // Runs frames until the game hears something or the wait is over. Drain gives the server's
    // answers time to arrive between frames. Running out of time leaves the list empty, and the
    // comparison after the loop then fails.
    while (m_pkGame->m_kHeard.empty() && std::chrono::steady_clock::now() < kEnd) {
        Mgr().Update(m_fTime += 0.02f);
        m_pkGame->DispatchQueuedMessages();
        kServer.Drain(5);
    }
    EXPECT_EQ(m_pkGame->m_kHeard, std::vector<std::int32_t>{LinkFrameWork::kGameMapChanged});
    // The zone entry carries the zone key where the first login carried the session.
    const ZoneLogin::LoginBody kBody =
        ZoneLogin::MakeLogin(0x0321, kSlot.data() + 4, DataFileCheckList::Instance());
    // The transcript line reads: connection 1, message 6/1, a body of 1592 bytes, then the body in
    // hex. Comparing it whole checks the key, the name and the checksums at once.
    EXPECT_EQ(kServer.WaitFor("recv 1 6 1 "),
              "recv 1 6 1 1592 " + DevServerHex(std::vector<std::uint8_t>(kBody.begin(), kBody.end())));
    // The server prints the key in decimal: 0x0321 is 801.
    EXPECT_FALSE(kServer.WaitFor("zone 1 login Alpha session 801").empty());
    // The test never sets a coin amount, so the 1000 shows that the server's character data
    // arrived.
    EXPECT_EQ(AccountCharData::Instance().GetCoin(), 1000u);
    EXPECT_EQ(AccountCharData::Instance().GetMapName(), "Rou");
    // The loop ends as soon as the game has its message; the link screen needs this further update
    // to pop.
    Mgr().Update(m_fTime += 0.02f);
    EXPECT_FALSE(m_pkLink->IsRunning());
    kServer.Stop();
    // TearDown does not clear the character slots, so the test that filled them does.
    AccountCharData::Instance().SetCharSlots(nullptr, 0, 0);
}

} // namespace
