// The game framework without a window: its connections, key map, map entry and main
// character, the frame's message budget per connection, the connection-lost rule, the
// pruned lists and the two-frame screenshot without the interface.

#include "game/GameFrameWork.h"

#include "actors/CarToonShader.h"
#include "actors/MainChar.h"
#include "app/FriendPartyList.h"
#include "app/GameFrameClock.h"
#include "app/ITimer.h"
#include "app/Net.h"
#include "app/NetMgr.h"
#include "app/OptionFiles.h"
#include "app/OptionRecords.h"
#include "app/OptionSettings.h"
#include "app/RkFrameMgr.h"
#include "app/ServerOptions.h"
#include "data/AccountCharData.h"
#include "data/DataFileCheckList.h"
#include "data/RowScanTables.h"
#include "data/WorldTables.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiImageConverter.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/shaders/WdRkToonExtraData.h"
#include "login/AccountFrameWork.h"
#include "login/LoginInfo.h"
#include "tests/support/TestDataRoot.h"
#include "tests/ui/DialogTestKeyboard.h"
#include "tools/dds/DdsWriter.h"
#include "tools/mapgen/TerrainWriter.h"
#include "tools/zrn/ZrnWriter.h"
#include "ui/KeyMap.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"
#include "world/CRkTerrain.h"
#include "world/FieldScene.h"
#include "world/WdFadeNode.h"

#include <gtest/gtest.h>

#include <map>

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

// A connection with messages waiting: each ProcessPackets hands at most `max` of them to
// the framework, as the socket reader does.
class GameFrameQueuedNet : public Net {
public:
    // Logs the limit before delivering anything, so m_kMaxima also counts the calls: a frame that
    // polls an empty queue still leaves an entry. The loop stops at iMax or when m_iWaiting
    // reaches 0, whichever comes first; with 250 waiting and a limit of 100, 150 stay for later
    // calls.
    void ProcessPackets(RkFrameWork* pkHandler, std::int32_t iMax) override {
        m_kMaxima.push_back(iMax);
        for (std::int32_t i = 0; i < iMax && m_iWaiting > 0; ++i) {
            --m_iWaiting;
            const std::uint8_t payload[2] = {0x34, 0x12};
            // The payload content is the same for each message; the length argument 2 must match
            // the size of the array. What tells the connections apart is m_uiDepartment, which the
            // tests set to a different value per connection.
            pkHandler->OnPacket(m_uiDepartment, 1, 2, payload);
        }
    }
    // Raises the inherited closed flag without any socket, which is how a test plays a lost
    // connection. The framework notices it on its next Update.
    void Close() { m_bClosed = true; }
    std::int32_t m_iWaiting = 0;
    std::uint32_t m_uiDepartment = 0;
    std::vector<std::int32_t> m_kMaxima;
};

// The framework with the test's connections; it records which messages reached OnPacket
// per frame and the framework messages it handled.
class GameFrameTestFrame : public GameFrameWork {
public:
    // Puts the test's own connections in place of those AttachConnections would take from NetMgr,
    // so messages and closings can be scripted. Either may be null as far as this setter is
    // concerned.
    void UseConnections(Net* zone, Net* world) {
        m_spZoneNet = zone;
        m_spWorldNet = world;
    }
    // Does not forward to GameFrameWork::OnPacket, so the fake messages are counted but trigger no
    // game logic. A test that wants the real handler has to call it with the class name in front.
    std::int32_t OnPacket(std::uint32_t uiDepartment, std::uint32_t, std::int32_t iLength,
                          const std::uint8_t*) override {
        // Packs department and source into one number: department 1 read with source 0 gives 10,
        // department 2 read with source 1 gives 21. This works because the source is a single
        // digit.
        m_kSeen.push_back(static_cast<int>(uiDepartment) * 10 + GetPacketSource());
        return iLength;
    }
    // Records the kind first and then passes the message on, so the real handling still happens
    // and its effects can be checked next to the log.
    void HandleMessage(std::int32_t iKind, std::intptr_t a, std::intptr_t b) override {
        m_kHandled.push_back(iKind);
        GameFrameWork::HandleMessage(iKind, a, b);
    }
    std::vector<int> m_kSeen;
    std::vector<std::int32_t> m_kHandled;
};

// Gives each test the same small world on disk and in the tables: "Rou" has a row in both map
// tables and a terrain, "Eld" has only a view row. The tables, scene and NetMgr are process-wide
// singletons, so TearDown has to undo what a test did to them.
class GameFrameWorkTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataFileCheckList::Instance().Reset();
        // The account names the map to enter while the scene's name is emptied, so the first
        // LoadMap sees a change of map and reads the rows. With "Rou" in both places it would take
        // the same-map path.
        AccountCharData::Instance().SetMapName("Rou");
        FieldScene::Instance().SetMapName("");
        // Offsets and widths passed to the row builder must match the layout MapViewInfoTab reads
        // from its 216-byte rows. The 900 written at offset 209 comes back in the LoadMap test as
        // the camera's maximum distance.
        ZrnWriter views(MapViewInfoTab::kTableId);
        // Rou shows its own minimap, Eld the plain one.
        views.AddRow(ZrnRowBuilder(216)
                         .U16(0, 0)
                         .Text(2, 12, "Rou")
                         .Text(118, 12, "Rou")
                         .U8(130, 1)
                         .U16(209, 900));
        // A picture of 4 by 4 pixels with 4 bytes each, 64 bytes in all. Its width of 4 is what
        // later tells Rou's own minimap from the plain one, which is 1 wide.
        m_kData.WriteBytes("ResMenu/minimap/Rou.dds",
                           WriteDds32(4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 0x80)));
        // The fields after the name stay unset, which is what makes Eld use the plain minimap. Eld
        // also gets no MapInfo row below, and the LoadMap test depends on that.
        views.AddRow(ZrnRowBuilder(216).U16(0, 1).Text(2, 12, "Eld"));
        m_kData.WriteBytes("ResSystem/MapViewInfo.zrn", views.Build());
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // against an empty table.
        ASSERT_TRUE(MapViewInfoTab::Load("ResSystem/MapViewInfo.zrn"));
        ZrnWriter maps(MapInfoTab::kTableId);
        // The 3 at offset 58 becomes the scene's map kind and the 4321 at offset 72 the main
        // character's view distance; the LoadMap test expects both numbers.
        maps.AddRow(ZrnRowBuilder(80)
                        .U16(0, 1)
                        .Text(2, 12, "Rou")
                        .U8(58, 3)
                        .Text(59, 12, "Rou")
                        .U32(72, 4321));
        m_kData.WriteBytes("ResSystem/MapInfo.zrn", maps.Build());
        ASSERT_TRUE(MapInfoTab::Load("ResSystem/MapInfo.zrn"));
        // The ground of "Rou" (a kind-3 map): the generator's hill.
        for (const mapgen::MapFile& file : mapgen::DemoTerrainFiles("ResMap/IDfield/Rou/Rou.ini")) {
            m_kData.WriteBytes(mapgen::ToFolderPath(file.m_kPath), file.m_kBytes);
        }
    }
    // Runs after the test body, when a local MainChar is already destroyed, so the global pointer
    // to it has to be cleared here. The scene is emptied and the tables released so that the next
    // test starts from its own SetUp.
    void TearDown() override {
        g_pkMainChar = nullptr;
        FieldScene::Instance().ClearCharNodes();
        FieldScene::Instance().ClearMap();
        FieldScene::Instance().SetMapKind(0);
        FieldScene::Instance().SetMapName("");
        MapViewInfoTab::ReleaseInstance();
        MapInfoTab::ReleaseInstance();
        NetMgr::Instance().Release();
    }

    // Being a fixture member, the data folder exists before SetUp writes into it and outlives
    // TearDown.
    TestDataRoot m_kData{"game_frame"};
};

// Both sides of the resolution count: 1280x768 gives class 1 and 1280x1024 class 2, although the
// widths agree. Swapping 1280-like pairs is not allowed for either, as 600x800 shows by giving 0.
// The table size is pinned too, so adding a resolution means changing the 15 here.
TEST_F(GameFrameWorkTest, ResolutionTableGivesTheFirstMatchingAspectClass) {
    const GameFrameWork frame;
    struct Case {
        std::uint32_t m_uiWidth, m_uiHeight, m_uiClass;
    } const cases[] = {{800, 600, 0},   {1280, 768, 1},  {1280, 1024, 2}, {1680, 1050, 3},
                       {1600, 900, 4},  {1920, 1400, 4}, {1920, 1080, 4}, {1366, 768, 0},
                       {600, 800, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(frame.GetAspectClass(c.m_uiWidth, c.m_uiHeight), c.m_uiClass)
            << c.m_uiWidth << "x" << c.m_uiHeight;
    }
    EXPECT_EQ(frame.GetResolutions().size(), 15u);
}

TEST_F(GameFrameWorkTest, DefaultKeyMapBindsEachActionOnceAndIsReusedOnReentry) {
    GameFrameWork frame;
    ASSERT_TRUE(frame.ApplyDefaultKeyMap());
    KeyMap* keys = frame.GetKeyMap();
    ASSERT_NE(keys, nullptr);
    // Collects every binding of an action rather than the first one, so a duplicate shows up as a
    // size other than 1. GetNext returns the node at pos and moves pos on, which is why the loop
    // header has no step of its own.
    auto bindingsOf = [keys](std::int32_t action) {
        std::vector<const KeyMap::KeyNode*> found;
        for (auto pos = keys->GetBindings().GetHeadPos(); pos;) {
            const KeyMap::KeyNode* node = keys->GetBindings().GetNext(pos);
            if (node->m_iAction == action) {
                found.push_back(node);
            }
        }
        return found;
    };
    // The rows include keys shared between actions, told apart by their modifiers: 0x0D serves 55
    // with none, 79 with 1 and 91 with 4, and 0x02 serves 44 with none and 56 with 0x40. In these
    // rows a binding without modifier has trigger 1, one with a modifier has trigger 0.
    struct Case {
        std::int32_t m_iAction, m_iKey, m_iTrigger;
        std::uint32_t m_uiModifiers;
    } const cases[] = {{11, 0x1C, 1, 0},   {28, 0x01, 1, 0},    {34, 0x40, 1, 0},
                       {44, 0x02, 1, 0},   {55, 0x0D, 1, 0},    {56, 0x02, 0, 0x40},
                       {79, 0x0D, 0, 1},   {91, 0x0D, 0, 4},    {167, 0x78, 1, 0},
                       {186, 0x7D, 1, 0},  {239, 0x22, 1, 0},  {102, 0x2C, 1, 0},
                       // L toggles the quest window (16); Q uses an SP soul stone (104).
                       {16, 0x26, 1, 0},   {104, 0x10, 1, 0}};
    for (const Case& c : cases) {
        const auto found = bindingsOf(c.m_iAction);
        // Fatal on purpose: the lines below read found[0], which does not exist when the action
        // has no binding.
        ASSERT_EQ(found.size(), 1u) << "action " << c.m_iAction;
        EXPECT_EQ(found[0]->m_iKey, c.m_iKey) << "action " << c.m_iAction;
        EXPECT_EQ(found[0]->m_iTrigger, c.m_iTrigger) << "action " << c.m_iAction;
        EXPECT_EQ(found[0]->m_uiModifiers, c.m_uiModifiers) << "action " << c.m_iAction;
    }
    const unsigned count = keys->GetBindings().GetSize();
    EXPECT_EQ(count, 76u) << "one binding per action id";
    // Each key without a modifier fires one action: Z switches walk and run only.
    std::map<std::int32_t, std::vector<std::int32_t>> actionsOfKey;
    // Bindings with a modifier are left out because they may share a key legitimately. Of the
    // three actions on 0x0D only 55 lands in the map, so its list has one entry.
    for (auto pos = keys->GetBindings().GetHeadPos(); pos;) {
        const KeyMap::KeyNode* node = keys->GetBindings().GetNext(pos);
        if (node->m_uiModifiers == 0) {
            actionsOfKey[node->m_iKey].push_back(node->m_iAction);
        }
    }
    for (const auto& [key, actions] : actionsOfKey) {
        EXPECT_EQ(actions.size(), 1u) << "key " << key;
    }
    EXPECT_EQ(actionsOfKey[0x2C], std::vector<std::int32_t>{102});

    // The second call must neither make a new KeyMap nor append the bindings again: the pointer
    // and the count of 76 both stay, and the pointers gathered from the first call remain usable.
    ASSERT_TRUE(frame.ApplyDefaultKeyMap());
    EXPECT_EQ(frame.GetKeyMap(), keys) << "a second stay reuses the key map";
    EXPECT_EQ(keys->GetBindings().GetSize(), count);
    EXPECT_EQ(keys->GetOwner(), &frame);
}

// Walks the connections through their states in order: before NetMgr has any, attached, released
// while leaving, and released for good. What ReleaseConnections drops depends on the leaving flag
// at the moment it is called.
TEST_F(GameFrameWorkTest, ConnectionsAreNeededAndLeavingKeepsTheWorldManager) {
    GameFrameWork frame;
    EXPECT_FALSE(frame.AttachConnections()) << "no connections made yet";
    // Start depends on AttachConnections, so without NetMgr's connections it reports failure and
    // the framework stays stopped.
    EXPECT_FALSE(frame.Start(nullptr));
    EXPECT_FALSE(frame.IsRunning());

    ASSERT_TRUE(NetMgr::Instance().Initialize());
    ASSERT_TRUE(frame.AttachConnections());
    EXPECT_EQ(frame.GetZoneNet(), NetMgr::Instance().GetZone());
    EXPECT_EQ(frame.GetWorldNet(), NetMgr::Instance().GetWorld());
    EXPECT_TRUE(frame.GetZoneNet()->IsSendEnabled());

    // The flag must be set before the release: with it up only the zone connection is dropped, and
    // the world manager's stays for the screen that follows.
    frame.SetLeaving(true);
    frame.ReleaseConnections();
    EXPECT_EQ(frame.GetZoneNet(), nullptr);
    EXPECT_EQ(frame.GetWorldNet(), NetMgr::Instance().GetWorld()) << "leaving keeps the world";

    // NetMgr still owns both connections after the partial release, so attaching again succeeds
    // without another Initialize. With the flag down, the release then drops both.
    frame.SetLeaving(false);
    ASSERT_TRUE(frame.AttachConnections());
    frame.ReleaseConnections();
    EXPECT_EQ(frame.GetZoneNet(), nullptr);
    EXPECT_EQ(frame.GetWorldNet(), nullptr);
}

TEST_F(GameFrameWorkTest, LoadMapNeedsItsViewRowAndReentersTheSameMapWithoutRows) {
    GameFrameWork frame;
    MainChar main;
    g_pkMainChar = &main;
    FieldScene& scene = FieldScene::Instance();

    // The converter is a static setting and has to be in place before LoadMap makes the minimap
    // texture. The end of the test sets the plain converter again, so later tests do not inherit
    // this one.
    NiImageConverter::SetImageConverter(new NiDevImageConverter);
    ASSERT_TRUE(frame.LoadMap());
    EXPECT_EQ(scene.GetMapName(), "Rou");
    EXPECT_EQ(scene.GetMapKind(), 3);
    EXPECT_EQ(main.GetViewDistance(), 4321u);
    EXPECT_EQ(scene.GetCameraMaxDistance(), 900.0f);
    ASSERT_NE(scene.GetMinimapTexture(), nullptr);
    EXPECT_EQ(scene.GetMinimapTexture()->GetWidth(), 4u);
    EXPECT_NE(scene.GetTerrain()->GetRoot(), nullptr) << "the map load ran";

    // The same map again: reloaded (the terrain stays) and its characters' nodes emptied;
    // its rows are not looked at.
    const RkWdTerrain::CRkTerrain* terrain = scene.GetTerrain();
    // An extra node that is not the main character's; the reload has to remove it, which shows
    // that the character nodes are emptied even though the terrain object is kept.
    NiNodePtr stranger = new NiNode;
    ASSERT_TRUE(scene.AddChar(stranger));
    // Marker values that differ from the rows' 900 and 4321. If the second LoadMap read the rows
    // again, it would overwrite them and the checks below would fail.
    scene.SetCameraMaxDistance(1.0f);
    main.SetViewDistance(0);
    ASSERT_TRUE(frame.LoadMap());
    EXPECT_EQ(scene.GetTerrain(), terrain);
    EXPECT_FALSE(scene.HasChar(stranger));
    EXPECT_EQ(scene.GetCameraMaxDistance(), 1.0f);
    EXPECT_EQ(main.GetViewDistance(), 0u);

    // The two tables differ in weight: a missing MapViewInfo row makes LoadMap fail, while a
    // missing MapInfo row is tolerated. "Nowhere" has neither row, "Eld" has the first one only.
    AccountCharData::Instance().SetMapName("Nowhere");
    EXPECT_FALSE(frame.LoadMap()) << "a map without MapViewInfo row";
    AccountCharData::Instance().SetMapName("Eld");
    EXPECT_TRUE(frame.LoadMap()) << "a map without MapInfo row loads without its values";
    EXPECT_EQ(scene.GetMapName(), "Eld");
    ASSERT_NE(scene.GetMinimapTexture(), nullptr);
    EXPECT_EQ(scene.GetMinimapTexture()->GetWidth(), 1u) << "the plain minimap";
    NiImageConverter::SetImageConverter(new NiImageConverter);
}

// The width is 0.5 plus the percentage divided by 200: 60 percent gives 0.5 + 0.3 = 0.8, and 100
// percent fills the bar at 1.0.
TEST_F(GameFrameWorkTest, LoadingBarStartsHalfFilled) {
    EXPECT_FLOAT_EQ(GameFrameWork::LoadingBarWidth(0), 0.5f);
    EXPECT_FLOAT_EQ(GameFrameWork::LoadingBarWidth(60), 0.8f);
    EXPECT_FLOAT_EQ(GameFrameWork::LoadingBarWidth(100), 1.0f);
}

// Each row covers one step of the search: EldPic exists in both formats and the png wins, RouPic
// exists as tga only, and "None" has no file at all. Row 0 has to be Rou, since its picture is the
// fallback.
TEST_F(GameFrameWorkTest, LoadingPictureFallsBackFromPngToTgaToRowZero) {
    ZrnWriter views(MapViewInfoTab::kTableId);
    views.AddRow(ZrnRowBuilder(216).U16(0, 0).Text(2, 12, "Rou").Text(132, 32, "RouPic"));
    views.AddRow(ZrnRowBuilder(216).U16(0, 1).Text(2, 12, "Eld").Text(132, 32, "EldPic"));
    views.AddRow(ZrnRowBuilder(216).U16(0, 2).Text(2, 12, "Dark").Text(132, 32, "None"));
    m_kData.WriteBytes("ResSystem/MapViewInfo.zrn", views.Build());
    // The table loaded by SetUp is released first, so that the new rows, which carry picture names
    // at offset 132, take its place.
    MapViewInfoTab::ReleaseInstance();
    ASSERT_TRUE(MapViewInfoTab::Load("ResSystem/MapViewInfo.zrn"));
    // One byte is enough because FindLoadingPicture returns a path and the picture is not decoded
    // here.
    m_kData.WriteBytes("ResMenu/Loading/EldPic.png", {1});
    m_kData.WriteBytes("ResMenu/Loading/EldPic.tga", {1});
    m_kData.WriteBytes("ResMenu/Loading/RouPic.tga", {1});

    // Cuts off the part before "Loading", which depends on where the test's data folder lies. A
    // path without that word is returned whole, so a failed check prints what was really found.
    auto tail = [](const std::string& path) {
        const std::size_t cut = path.find("Loading");
        return cut == std::string::npos ? path : path.substr(cut);
    };
    EXPECT_EQ(tail(GameFrameWork::FindLoadingPicture("Eld")), "Loading\\EldPic.png");
    EXPECT_EQ(tail(GameFrameWork::FindLoadingPicture("Rou")), "Loading\\RouPic.tga");
    EXPECT_EQ(tail(GameFrameWork::FindLoadingPicture("Dark")), "Loading\\RouPic.tga")
        << "a picture in neither format falls back to row 0's";
    EXPECT_EQ(tail(GameFrameWork::FindLoadingPicture("Nowhere")), "Loading\\RouPic.tga");
}

// Start needs three things ready beforehand: NetMgr's connections, the global main character and
// the account's stat block. Stop is then checked to undo each result, from the placed node to the
// key map.
TEST_F(GameFrameWorkTest, StartPlacesTheMainCharacterAndStopLeavesTheMap) {
    ASSERT_TRUE(NetMgr::Instance().Initialize());
    GameFrameWork frame;
    MainChar main;
    g_pkMainChar = &main;
    GetSystemOptions().m_fGamma = 1.25f;
    GetSystemOptions().m_ucToonOutline = 0;
    // The first two bytes are the handle in little-endian order, so 0x34, 0x12 reads back as
    // 0x1234; the remaining bytes are zero.
    std::uint8_t stats[MainChar::kCharDataSize + 4] = {0x34, 0x12}; // the block and a word
    ASSERT_TRUE(AccountCharData::Instance().SetStatBlock(stats, sizeof(stats)));

    ASSERT_TRUE(frame.Start(nullptr));
    EXPECT_TRUE(frame.IsRunning());
    EXPECT_TRUE(FieldScene::Instance().HasChar(main.GetRootNode()));
    EXPECT_EQ(main.GetHandle(), 0x1234) << "the main character takes the stat block";
    EXPECT_FLOAT_EQ(GetScreenGamma(), 1.25f) << "the system options are applied";
    EXPECT_EQ(frame.GetQueuedMessageCount(), 1u) << "the game-screen entry step is queued";
    EXPECT_NE(frame.GetCollisionGroup(), nullptr);
    EXPECT_FALSE(frame.IsLeaving());

    frame.Stop();
    EXPECT_FALSE(frame.IsRunning());
    EXPECT_FALSE(FieldScene::Instance().HasChar(main.GetRootNode()));
    EXPECT_EQ(frame.GetCollisionGroup(), nullptr);
    EXPECT_EQ(frame.GetZoneNet(), nullptr);
    // The world connection goes as well here because the leaving flag was not set before Stop.
    EXPECT_EQ(frame.GetWorldNet(), nullptr);
    EXPECT_EQ(frame.GetKeyMap(), nullptr);
}

// The outline of a figure is as wide as its distance from the viewer says, wherever the
// viewer stands in the field: the game screen hands the toon settings the field camera
// (not the application's camera at the origin) and gives the one before back when it stops.
TEST_F(GameFrameWorkTest, OutlinesFollowTheFieldCameraWhileTheGameRuns) {
    ASSERT_TRUE(NetMgr::Instance().Initialize());
    FieldScene& kField = FieldScene::Instance();
    // The scene is shared by the whole process, so its camera may exist already and is made only
    // when absent. Its position is saved below and put back at the end.
    if (!kField.GetCamera()) {
        ASSERT_TRUE(kField.InitCamera(1024.0f, 768.0f));
    }
    NiCamera* pkFieldCamera = kField.GetCamera();
    const NiPoint3 kFieldCameraAt = pkFieldCamera->GetTranslate();
    NiCameraPtr spAppCamera = new NiCamera; // at the origin, as the application's is
    WdRkToonExtraDataPtr spSettings = new WdRkToonExtraData;
    spSettings->m_fLineSize = CarToonShader::kGameOutlineWidth;
    spSettings->m_fRevisionNear = 40.0f;
    spSettings->m_fRevisionFar = 800.0f;
    spSettings->m_bLineSizeRevision = true;
    spSettings->m_fLineEnableLength = 800.0f;
    // The settings start out with a different camera than the field's, so both the swap in Start
    // and the return in Stop can be seen by comparing pointers.
    spSettings->m_pCamera = spAppCamera;
    CarToonShader& kToon = CarToonShader::GetInstance();
    kToon.SetToonSettings(spSettings);
    kToon.SetOutlineWidth(0.001f); // a room's width, put back to the game's

    GameFrameWork frame;
    MainChar main;
    g_pkMainChar = &main;
    std::uint8_t stats[MainChar::kCharDataSize + 4] = {0x34, 0x12};
    ASSERT_TRUE(AccountCharData::Instance().SetStatBlock(stats, sizeof(stats)));
    ASSERT_TRUE(frame.Start(nullptr));
    EXPECT_EQ(kToon.GetCamera(), pkFieldCamera);
    EXPECT_FLOAT_EQ(kToon.GetOutlineWidth(), CarToonShader::kGameOutlineWidth);

    // A figure 200 from the viewer, the viewer far from the origin in two places.
    struct Case {
        NiPoint3 m_kViewer;
        NiPoint3 m_kFigure;
    };
    // Both figures are 200 away from their viewer: the first along one axis, the second by 120 and
    // 160, whose squares add up to 40000. Equal distances must give equal widths although the
    // viewers stand far apart.
    const Case acCases[] = {
        {NiPoint3(3000.0f, 2000.0f, 50.0f), NiPoint3(3000.0f, 2200.0f, 50.0f)},
        {NiPoint3(-500.0f, 6000.0f, 10.0f), NiPoint3(-500.0f - 120.0f, 6000.0f + 160.0f, 10.0f)},
    };
    std::vector<float> kWidths;
    for (const Case& c : acCases) {
        pkFieldCamera->SetTranslate(c.m_kViewer);
        // Setting the translation changes only the local transform; Update carries it into the
        // world transform, so without it the distance could be taken from the old place.
        pkFieldCamera->Update(0.0f);
        float fWidth = 0.0f;
        float fRevision = 0.0f;
        ASSERT_TRUE(spSettings->OutlineAt(c.m_kFigure, fWidth, fRevision))
            << "200 from the viewer is within the outline's reach";
        kWidths.push_back(fWidth);
    }
    // The width grows with the distance and is reduced by how far the figure lies between the near
    // and far limits: (200 - 40) / (800 - 40) = 160 / 760, leaving about 0.789. The result is
    // about 157.9 times the game's outline width.
    const float fExpected = CarToonShader::kGameOutlineWidth * 200.0f * (1.0f - 160.0f / 760.0f);
    EXPECT_NEAR(kWidths[0], fExpected, 1e-5f);
    EXPECT_NEAR(kWidths[1], fExpected, 1e-5f);

    frame.Stop();
    EXPECT_EQ(kToon.GetCamera(), spAppCamera) << "the camera before comes back";
    EXPECT_FLOAT_EQ(kToon.GetOutlineWidth(), CarToonShader::kGameOutlineWidth);
    pkFieldCamera->SetTranslate(kFieldCameraAt);
    pkFieldCamera->Update(0.0f);
    // The shader is a singleton, so the test's settings are taken out of it before the local
    // pointers go.
    kToon.SetToonSettings(nullptr);
}

// No main character is set, so it cannot be placed. The failure does not stop Start; it is queued
// as a message, and only dispatching that message raises the leaving flag. Stop then sees the flag
// and keeps the world connection.
TEST_F(GameFrameWorkTest, MainCharacterThatCannotBePlacedLeadsBackToSelect) {
    ASSERT_TRUE(NetMgr::Instance().Initialize());
    GameFrameWork frame;
    ASSERT_TRUE(frame.Start(nullptr)) << "the framework still starts, to leave again";
    ASSERT_EQ(frame.GetQueuedMessageCount(), 1u) << "no box without windows: message 245";
    EXPECT_FALSE(frame.IsLeaving());
    frame.DispatchQueuedMessages();
    EXPECT_TRUE(frame.IsLeaving()) << "245 asks to leave the zone";
    EXPECT_NE(frame.GetWorldNet(), nullptr);
    frame.Stop();
    EXPECT_EQ(frame.GetWorldNet(), NetMgr::Instance().GetWorld())
        << "the world manager stays for character select";
}

// The 250 zone messages are spread over three frames as 100, 100 and 50, while the 30 of the world
// manager fit into the first. The limit applies to each connection separately, so a busy zone does
// not use up the world's share.
TEST_F(GameFrameWorkTest, EachFrameReadsAtMostAHundredMessagesPerConnection) {
    NiPointer<GameFrameQueuedNet> zone = new GameFrameQueuedNet;
    NiPointer<GameFrameQueuedNet> world = new GameFrameQueuedNet;
    zone->m_iWaiting = 250;
    zone->m_uiDepartment = 1;
    world->m_iWaiting = 30;
    world->m_uiDepartment = 2;
    GameFrameTestFrame frame;
    frame.UseConnections(zone, world);

    const std::size_t expected[][2] = {{100, 30}, {100, 0}, {50, 0}, {0, 0}};
    float time = 1.0f;
    for (const auto& counts : expected) {
        // The log is emptied before each frame so that the counts belong to that frame alone.
        frame.m_kSeen.clear();
        frame.Update(time += 0.1f);
        const auto zoneSeen = std::count(frame.m_kSeen.begin(), frame.m_kSeen.end(), 10);
        const auto worldSeen = std::count(frame.m_kSeen.begin(), frame.m_kSeen.end(), 21);
        EXPECT_EQ(static_cast<std::size_t>(zoneSeen), counts[0]);
        EXPECT_EQ(static_cast<std::size_t>(worldSeen), counts[1]);
        // The two counts must add up to the whole log; a message read with the wrong source would
        // give a number such as 11 or 20 and break the sum.
        EXPECT_EQ(zoneSeen + worldSeen, static_cast<long>(frame.m_kSeen.size()))
            << "zone messages are read with source 0, the world manager's with 1";
        if (!frame.m_kSeen.empty()) {
            EXPECT_EQ(frame.m_kSeen.front(), 10) << "the zone connection is read first";
        }
    }
    // Four frames give four calls with the full limit of 100, the last one on an empty queue: the
    // framework does not ask how much is waiting.
    EXPECT_EQ(zone->m_kMaxima, (std::vector<std::int32_t>(4, 100)));
}

TEST_F(GameFrameWorkTest, ClosedConnectionShowsTheBoxUnlessTheZoneIsLeftOnPurpose) {
    // The leaving flag excuses the zone connection alone. Losing the world manager while leaving
    // still brings up the box, since character select needs that connection next.
    struct Case {
        const char* m_pcWhat;
        bool m_bLeaving;
        bool m_bZoneClosed;
        bool m_bWorldClosed;
        bool m_bBox;
    } const cases[] = {
        {"zone lost", false, true, false, true},
        {"zone closed while leaving", true, true, false, false},
        {"world lost while leaving", true, false, true, true},
        {"both open", false, false, false, false},
    };
    ASSERT_TRUE(NetMgr::Instance().Initialize());
    for (const Case& c : cases) {
        // New connections and a new framework for each case, because the closed flag and the shown
        // box would otherwise carry over to the next one.
        NiPointer<GameFrameQueuedNet> zone = new GameFrameQueuedNet;
        NiPointer<GameFrameQueuedNet> world = new GameFrameQueuedNet;
        GameFrameTestFrame frame;
        frame.UseConnections(zone, world);
        frame.SetLeaving(c.m_bLeaving);
        if (c.m_bZoneClosed) {
            zone->Close();
        }
        if (c.m_bWorldClosed) {
            world->Close();
        }
        frame.Update(1.0f);
        EXPECT_EQ(frame.IsConnectionLostShown(), c.m_bBox) << c.m_pcWhat;
    }
}

// Escape: its press raises the pending mark before the windows' input, the key map's
// message on the release (28) acts only while the mark is up, and the release ends it; a
// window that answers the press lowers the mark, so the press does nothing more.
TEST_F(GameFrameWorkTest, AnEscapePressActsForTheGameOnlyWhenNoWindowTookIt) {
    RkWinMgr windows;
    ASSERT_TRUE(windows.Init());
    NiPointer<DialogTestKeyboard> keys = new DialogTestKeyboard;
    windows.SetInputDevices(keys, nullptr);
    NiPointer<GameFrameQueuedNet> zone = new GameFrameQueuedNet;
    NiPointer<GameFrameQueuedNet> world = new GameFrameQueuedNet;
    GameFrameTestFrame frame;
    frame.UseConnections(zone, world);
    ASSERT_TRUE(frame.ApplyDefaultKeyMap());
    // In the tool-item mode Escape ends the mode (message 260): that shows it acted.
    GameFrameWork::SetInventoryMode(8);
    float time = 1.0f;
    // One step is one frame: the held keys are given to the keyboard first and Update reads them
    // afterwards, with the time moving on by 0.1. An empty set means that the key has been let go.
    const auto step = [&](std::set<std::uint32_t> held) {
        keys->Frame(held);
        frame.Update(time += 0.1f);
    };
    // Counts handled 260 messages over the whole test, so the total of 1 after the first press
    // must still be 1 after the second, taken press.
    const auto ended = [&] { return std::count(frame.m_kHandled.begin(), frame.m_kHandled.end(), 260); };

    step({KEY_ESCAPE});
    EXPECT_TRUE(frame.IsEscapeToGame()) << "the press";
    step({KEY_ESCAPE});
    EXPECT_TRUE(frame.IsEscapeToGame()) << "held";
    step({});
    step({});
    EXPECT_FALSE(frame.IsEscapeToGame()) << "released";
    EXPECT_EQ(ended(), 1);

    // The first release ended the mode, so it is set again; otherwise the second press would have
    // nothing to end and the check would prove nothing.
    GameFrameWork::SetInventoryMode(8);
    step({KEY_ESCAPE});
    frame.SetEscapeToGame(false); // a dialog answered this press
    step({KEY_ESCAPE});
    EXPECT_FALSE(frame.IsEscapeToGame()) << "held, still taken";
    step({});
    step({});
    EXPECT_EQ(ended(), 1) << "the release of a taken press does nothing";
    EXPECT_EQ(GameFrameWork::GetInventoryMode(), 8);
    GameFrameWork::SetInventoryMode(0);
    windows.SetInputDevices(nullptr, nullptr);
    windows.Shutdown();
}

TEST_F(GameFrameWorkTest, TheSessionNoticeNamesOnlyTheNextConnectionLoss) {
    ASSERT_TRUE(NetMgr::Instance().Initialize());
    LoginInfo& login = LoginInfo::Instance();
    for (bool notice : {false, true}) {
        // LoginInfo is shared, so the flag is cleared before each round; the second round needs to
        // see it raised by the message itself.
        login.m_bSessionResult = false;
        // The code is little-endian: 0x83, 0x06 is 0x0683 = 1667, which raises the flag, and 0x83,
        // 0x07 is 0x0783 = 1923, which does not.
        const std::uint8_t code[2] = {0x83, static_cast<std::uint8_t>(notice ? 0x06 : 0x07)};
        NiPointer<GameFrameQueuedNet> zone = new GameFrameQueuedNet;
        NiPointer<GameFrameQueuedNet> world = new GameFrameQueuedNet;
        GameFrameTestFrame frame;
        frame.UseConnections(zone, world);
        // The class name in front bypasses the test's override, which would only log the message,
        // and runs the real handler.
        frame.GameFrameWork::OnPacket(3, 23, 2, code); // 1667 or 1923
        EXPECT_EQ(login.m_bSessionResult, notice);
        zone->Close();
        frame.Update(1.0f);
        EXPECT_TRUE(frame.IsConnectionLostShown());
        EXPECT_FALSE(login.m_bSessionResult) << "the box took the reason";
    }
}

TEST_F(GameFrameWorkTest, QuitMessagesEndTheProgramAndTheOtherLogoutsDoNot) {
    // The player's quit (25) ends the program once its logout wait is over.
    struct Case {
        std::int32_t m_iKind;
        bool m_bQuitsAtOnce;
        bool m_bQuitsAfterWait;
    } const cases[] = {
        {GameFrameWork::kRequestQuitMessage, false, true},
        {GameFrameWork::kQuitGameMessage, true, true},
        {GameFrameWork::kConnectionLostMessage, true, true},
        {23, false, false}, // back to the login screen
        {24, false, false}, // back to character select
    };
    ASSERT_TRUE(NetMgr::Instance().Initialize());
    for (const Case& c : cases) {
        // Clears the quit request of the case before; without this the last two rows would find it
        // still set by the first three.
        RkFrameMgr::Instance().Init();
        GameFrameWork frame;
        frame.HandleMessage(c.m_iKind, 0, 0);
        EXPECT_EQ(RkFrameMgr::Instance().IsQuitRequested(), c.m_bQuitsAtOnce) << c.m_iKind;
        // Passes a time exactly one wait later instead of sleeping. Reaching the end of the span
        // is enough, so the limit itself counts as over.
        frame.UpdateLogoutWait(g_fAppTime + GameFrameWork::kLogoutWaitSeconds);
        EXPECT_EQ(RkFrameMgr::Instance().IsQuitRequested(), c.m_bQuitsAfterWait) << c.m_iKind;
    }
    RkFrameMgr::Instance().Init();
    RkFrameMgr::Instance().Shutdown(); // the switches the other logouts queued
    std::remove(GetUserOptionFilePath(kFriendPartyListFile).c_str()); // saved by the request
}

TEST_F(GameFrameWorkTest, RecentListsDropOnlyEntriesOlderThanTheirSpan) {
    GameFrameTestFrame frame;
    // Seen from time 10 the entries are 1.5, 1.0 and 0.5 seconds old, and the span is 1 second, so
    // the first alone is dropped.
    frame.NoteRecentRequest(8.5f, 1, 100);
    frame.NoteRecentRequest(9.0f, 2, 101);
    frame.NoteRecentRequest(9.5f, 3, 102);
    frame.PruneRecentRequests(10.0f);
    ASSERT_EQ(frame.GetRecentRequests().size(), 2u);
    EXPECT_EQ(frame.GetRecentRequests()[0].m_usKey, 2) << "exactly 1 s old stays";
    EXPECT_EQ(frame.GetRecentRequests()[1].m_usKey, 3);

    // The times are deliberately out of order. At 40 the ages are 39, 38, 30, 37 and 20, so the
    // entry for 3 stands behind the kept 10 and is dropped only if pruning checks the whole list
    // instead of stopping at the first young entry.
    for (float at : {1.0f, 2.0f, 10.0f, 3.0f, 20.0f}) {
        frame.NoteAttacker(static_cast<std::uint16_t>(at), at);
    }
    frame.Update(40.0f);
    std::vector<std::uint16_t> kept;
    for (const auto& notice : frame.GetRecentNotices()) {
        kept.push_back(notice.m_usHandle);
    }
    EXPECT_EQ(kept, (std::vector<std::uint16_t>{10, 20})) << "exactly 30 s old stays";
}

TEST_F(GameFrameWorkTest, ScreenshotWithoutInterfaceTakesTwoFrames) {
    GameFrameTestFrame frame;
    frame.Render();
    EXPECT_TRUE(frame.IsUiShown());
    EXPECT_FALSE(frame.IsShotPending());

    frame.RequestShotWithoutUi();
    // The request takes effect over two Render calls: this one leaves the interface out and marks
    // the shot as pending, the next one takes the picture and brings the interface back. The
    // fourth Render shows that the request is used up.
    frame.Render();
    EXPECT_FALSE(frame.IsUiShown()) << "this frame is drawn without the interface";
    EXPECT_TRUE(frame.IsShotPending());
    EXPECT_EQ(frame.GetShotCount(), 0u);

    frame.Render();
    EXPECT_EQ(frame.GetShotCount(), 1u) << "the next frame is captured";
    EXPECT_TRUE(frame.IsUiShown());
    EXPECT_FALSE(frame.IsShotPending());
    frame.Render();
    EXPECT_EQ(frame.GetShotCount(), 1u);
}


TEST_F(GameFrameWorkTest, ReloginKeyIsLeftWithTheAccountScreen) {
    std::uint8_t key[AccountLogin::kReloginKeySize];
    for (std::size_t i = 0; i < sizeof(key); ++i) {
        key[i] = static_cast<std::uint8_t>(i + 1);
    }
    EXPECT_FALSE(GameFrameWork::ArmRelogin(key, sizeof(key))) << "no account screen";
    // ArmRelogin is static and takes no screen, so it can reach one only once it is registered
    // with RkFrameMgr. Until then it returns false.
    auto* account = new AccountFrameWork;
    RkFrameMgr::Instance().Register(account);
    // A key one byte short is refused, and the refusal must leave the screen unarmed rather than
    // half filled.
    EXPECT_FALSE(GameFrameWork::ArmRelogin(key, sizeof(key) - 1));
    EXPECT_FALSE(account->IsReloginArmed());
    EXPECT_TRUE(GameFrameWork::ArmRelogin(key, sizeof(key)));
    EXPECT_TRUE(account->IsReloginArmed());
    RkFrameMgr::Instance().Shutdown();
}


TEST_F(GameFrameWorkTest, WalkAwayWindowClosesBeyondHundredSeventyUnits) {
    GameFrameTestFrame frame;
    MainChar main;
    g_pkMainChar = &main;
    // LoadMap is not used here, so the map name and kind are set by hand; LoadTerrain comes after
    // them, and PlaceMainChar after the terrain.
    FieldScene::Instance().SetMapName("Rou");
    FieldScene::Instance().SetMapKind(3);
    ASSERT_TRUE(FieldScene::Instance().LoadTerrain());
    ASSERT_TRUE(frame.PlaceMainChar());
    WdFadeNode* root = main.GetRootNode();
    root->SetTranslate(NiPoint3(1000.0f, 1000.0f, 0.0f));
    // The hidden window is added first on purpose: choosing simply the first entry would pick it
    // instead of the shown one.
    RkWinPtr hidden = new RkWin;
    hidden->Show(false);
    RkWinPtr npc = new RkWin;
    npc->Show(true);
    frame.AddWalkAwayWin(hidden);
    frame.AddWalkAwayWin(npc);

    frame.Update(1.0f);
    ASSERT_EQ(frame.GetWalkAwayWin(), npc.operator->()) << "the first shown window is watched";
    // The distance is measured from where the character stood when the window was first watched,
    // not from the last frame: 1169 - 1000 = 169 stays. The next move is only 2 units but reaches
    // 171, past the limit of 170.
    root->SetTranslate(NiPoint3(1000.0f, 1169.0f, 0.0f));
    frame.Update(1.1f);
    EXPECT_EQ(frame.GetWalkAwayWin(), npc.operator->()) << "169 units stay";
    root->SetTranslate(NiPoint3(1000.0f, 1171.0f, 0.0f));
    frame.Update(1.2f);
    EXPECT_EQ(frame.GetWalkAwayWin(), nullptr) << "171 units close it";
}

// Armed at 10, the mark is still pending at 13.9 and done at 14.0, so the fourth second itself
// counts. The update at 18.5 lies more than another four seconds on and shows that it does not arm
// itself again.
TEST_F(GameFrameWorkTest, QuizMarkComesOnceFourSecondsAfterTheQuiz) {
    GameFrameTestFrame frame;
    frame.ArmOXMark(10.0f, true);
    frame.Update(13.9f);
    EXPECT_TRUE(frame.IsOXMarkPending());
    frame.Update(14.0f);
    EXPECT_FALSE(frame.IsOXMarkPending());
    frame.Update(18.5f);
    EXPECT_FALSE(frame.IsOXMarkPending());
}


// Counts its own firings, so a test can tell a timer that ran once from one that never ran or ran
// twice.
class GameFrameTestTimer : public ITimer {
public:
    void OnTimer() override { ++m_iFired; }
    int m_iFired = 0;
};

TEST_F(GameFrameWorkTest, FrameTicksTheTimersAndStopDropsThem) {
    ASSERT_TRUE(NetMgr::Instance().Initialize());
    GameFrameWork frame;
    MainChar main;
    g_pkMainChar = &main;
    ASSERT_TRUE(frame.Start(nullptr));
    // Sets the timers' clock to 10 before arming, so the spans count from there: 1 second ends at
    // 11 and 5 seconds at 15. The Update at 11 therefore fires the first and leaves the second.
    TickTimers(10.0f);
    GameFrameTestTimer due;
    GameFrameTestTimer later;
    due.Arm(1.0f);
    later.Arm(5.0f);
    frame.Update(11.0f);
    EXPECT_EQ(due.m_iFired, 1);
    EXPECT_EQ(later.m_iFired, 0);
    // A trade proposal waiting for its answer: its time-out goes with the screen too, and
    // fires into no later screen.
    if (std::uint8_t* pucRefuse =
            GetGameOptions().FlagAt(GetServerGameOptionOffset(GameFrameWork::kRefuseTradeOption))) {
        *pucRefuse = 0;
    }
    frame.OnPacket(19, 2, 0, nullptr);
    EXPECT_TRUE(frame.IsTradeProposalShown());
    // The two are the later timer and the proposal's time-out; the due timer has fired and no
    // longer counts.
    EXPECT_EQ(GetArmedTimerCount(), 2u);
    frame.Stop();
    EXPECT_FALSE(later.IsArmed()) << "leaving the game drops the timers";
    EXPECT_EQ(later.m_iFired, 0);
    EXPECT_FALSE(frame.IsTradeProposalShown());
    EXPECT_EQ(GetArmedTimerCount(), 0u);
    // Well past the 15 at which the later timer would have ended. The empty queue afterwards shows
    // that no time-out reached the stopped framework.
    TickTimers(100.0f);
    EXPECT_EQ(frame.GetQueuedMessageCount(), 0u);
}

// The abnormal-state request of the state icons' menu.
TEST(GameFrameWorkAbStateRequest, TheRequestIsOpcode9300AndTheKey) {
    // Opcode and key are both written low byte first: 9300 is 0x2454, giving 0x54, 0x24, and the
    // key 0x1234 gives 0x34, 0x12. The builder is static, so this test needs neither the fixture
    // nor its tables.
    EXPECT_EQ(GameFrameWork::BuildAbStateRequest(0x1234),
              (std::array<std::uint8_t, 4>{0x54, 0x24, 0x34, 0x12}));
}

} // namespace
