// The map change's round trip against the development server's zone role on loopback,
// with the real screens: the zone login, the game on its map, then a change to another
// map on the same zone server (6/9) and a change that reconnects to the zone server
// (6/10); each time the game is paused under the link screen, which moves the character
// (logging it in again on the new connection for 6/10), pops, and the game goes on on the
// new map and reports it ready to the server. The character's store keeps it on "Rou":
// only the change's session key brings it to the third map.

#include "gameapp/LinkFrameWork.h"

#include "actors/MainChar.h"
#include "app/FriendPartyList.h"
#include "app/Net.h"
#include "app/NetMgr.h"
#include "app/OptionFiles.h"
#include "app/RkFrameMgr.h"
#include "data/AccountCharData.h"
#include "data/CMD5Checksum.h"
#include "data/CQuest.h"
#include "data/DataFileCheckList.h"
#include "data/RowScanTables.h"
#include "data/WorldTables.h"
#include "engine/core/NiImageConverter.h"
#include "engine/devices/NiDevImageConverter.h"
#include "game/GameFrameWork.h"
#include "game/SightServices.h"
#include "login/CharSelectFrameWork.h"
#include "login/LoginInfo.h"
#include "login/ZoneCharMessages.h"
#include "login/ZoneLoginNetFrameWork.h"
#include "platform/UserFolders.h"
#include "tests/app/DevServerProcess.h"
#include "tests/support/TestDataRoot.h"
#include "tools/demodata/TgaWriter.h"
#include "tools/mapgen/MapObjectWriter.h"
#include "tools/mapgen/TerrainWriter.h"
#include "tools/zrn/ZrnWriter.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"
#include "world/FieldScene.h"
#include "world/WdFadeNode.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Character select as the zone login sees it: it hears the outcome.
class LinkRoadSelect : public CharSelectFrameWork {
public:
    void HandleMessage(std::int32_t iKind, std::intptr_t, std::intptr_t) override {
        m_kHeard.push_back(iKind);
    }
    std::vector<std::int32_t> m_kHeard;
};

struct LinkRoadMap {
    std::uint16_t m_usId;
    const char* m_pcName;
    std::int32_t m_iX;
    std::int32_t m_iY;
};

// Field maps of 1600 x 1600 units, each entered at its own point.
constexpr LinkRoadMap kLinkRoadMaps[] = {
    {1, "Rou", 300, 400}, {2, "Eld", 900, 700}, {3, "RouN", 1200, 250}};

class LinkFrameWorkRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        ASSERT_TRUE(m_kWinMgr.Init());
        RkWin::ms_uiScreenWidth = 1024;
        RkWin::ms_uiScreenHeight = 768;
        LoginInfo::Instance() = LoginInfo();
        DataFileCheckList::Instance().Reset();
        ZoneLoginNetFrameWork::ClearMarks();

        std::vector<std::uint8_t> kPixels(64 * 64 * 4, 0x80);
        m_kData.WriteBytes("ResMenu/Loading/MapLoading.tga", WriteTga32(64, 64, kPixels));
        ZrnWriter kViews(MapViewInfoTab::kTableId);
        ZrnWriter kMaps(MapInfoTab::kTableId);
        for (const LinkRoadMap& kMap : kLinkRoadMaps) {
            kViews.AddRow(ZrnRowBuilder(216)
                              .U16(0, kMap.m_usId)
                              .Text(2, 12, kMap.m_pcName)
                              .Text(132, 32, "MapLoading"));
            kMaps.AddRow(ZrnRowBuilder(80)
                             .U16(0, kMap.m_usId)
                             .Text(2, 12, kMap.m_pcName)
                             .I32(50, kMap.m_iX)
                             .I32(54, kMap.m_iY)
                             .U32(72, 5000));
            const std::string kFolder = std::string("ResMap\\field\\") + kMap.m_pcName + "\\";
            for (const mapgen::MapFile& kFile :
                 mapgen::MapTerrainFiles(kFolder, kMap.m_pcName, 17, 100.0f)) {
                m_kData.WriteBytes(mapgen::ToFolderPath(kFile.m_kPath), kFile.m_kBytes);
            }
            m_kData.WriteText(std::string("ResMap/field/") + kMap.m_pcName + "/" + kMap.m_pcName +
                                  ".zrmd",
                              mapgen::WriteMapObjectFile(mapgen::MapObjectSpec()));
        }
        m_kData.WriteBytes("ResSystem/MapViewInfo.zrn", kViews.Build());
        m_kData.WriteBytes("ResSystem/MapInfo.zrn", kMaps.Build());
        // The client loads the map table the zone server checks; the view table is not
        // one of the checked tables.
        ASSERT_TRUE(MapViewInfoTab::Load("ResSystem\\MapViewInfo.zrn"));
        ASSERT_TRUE(MapInfoTab::Load("ResSystem\\MapInfo.zrn"));
        ASSERT_TRUE(FieldScene::Instance().BuildSceneGraph());

        std::vector<std::uint8_t> kSlot(130, 0);
        std::memcpy(kSlot.data() + 4, "Alpha", 5);
        AccountCharData& kAccount = AccountCharData::Instance();
        kAccount.SetCharSlots(kSlot.data(), kSlot.size(), 1);
        kAccount.SetSelectedSlot(0);
        kAccount.SetAccountName("tester");
        m_kData.WriteText("accounts.txt", "account tester " + ComputeMD5Hex("pw", 2) +
                                              "\nchar tester 0 Alpha 12 Rou\n");
        ZoneCharMessages::SetQuestManager(&m_kQuest);
        LoginInfo::Instance().m_usWorldSession = 7;
        g_pkMainChar = &m_kMain;
        GetSightServices().m_kPushLinkFrameWork = &LinkFrameWork::PushOverGame;
        LinkFrameWork::ms_uiReconnectPauseMs = 0;
        LinkFrameWork::ms_uiReconnectJitterMs = 0;

        ASSERT_TRUE(NetMgr::Instance().Initialize());
        m_pkSelect = new LinkRoadSelect;
        Mgr().Register(new ZoneLoginNetFrameWork);
        Mgr().Register(m_pkSelect);
        Mgr().Register(new GameFrameWork);
        Mgr().Register(new LinkFrameWork);
        Mgr().Init();
    }
    void TearDown() override {
        Mgr().Shutdown();
        m_kServer.Stop();
        NetMgr::Instance().Release();
        GetSightServices().m_kPushLinkFrameWork = nullptr;
        LinkFrameWork::ms_uiReconnectPauseMs = 300;
        LinkFrameWork::ms_uiReconnectJitterMs = 200;
        g_pkMainChar = nullptr;
        FieldScene::Instance().ClearCharNodes();
        FieldScene::Instance().ClearMap();
        FieldScene::Instance().Release();
        FieldScene::Instance().SetMapName("nonMap");
        m_kWinMgr.Shutdown();
        ZoneCharMessages::SetQuestManager(nullptr);
        ZoneLoginNetFrameWork::ClearMarks();
        MapViewInfoTab::ReleaseInstance();
        MapInfoTab::ReleaseInstance();
        LoginInfo::Instance() = LoginInfo();
        AccountCharData::Instance().SetCharSlots(nullptr, 0, 0);
        std::filesystem::remove(platform::LogFolder() + "/UserInfo.txt");
        std::remove(GetUserOptionFilePath(kFriendPartyListFile).c_str());
        NiImageConverter::SetImageConverter(new NiImageConverter);
    }
    static RkFrameMgr& Mgr() { return RkFrameMgr::Instance(); }

    // Runs the screens' frames until the condition holds (bounded by kTestEventWait).
    bool Pump(const std::function<bool()>& kDone) {
        const auto kEnd = std::chrono::steady_clock::now() + kTestEventWait;
        while (std::chrono::steady_clock::now() < kEnd) {
            Mgr().Update(m_fTime += 0.02f);
            m_pkSelect->DispatchQueuedMessages();
            if (kDone()) {
                return true;
            }
            m_kServer.Drain(5);
        }
        return false;
    }
    static bool Running(RkFrameWorkId pkId) { return Mgr().IsRunning(pkId); }
    // The main character stands at the map's entry point.
    void ExpectAt(const LinkRoadMap& kMap) {
        EXPECT_EQ(FieldScene::Instance().GetMapName(), kMap.m_pcName);
        NiPoint3 kPosition;
        m_kMain.GetPosition(kPosition);
        EXPECT_FLOAT_EQ(kPosition.x, static_cast<float>(kMap.m_iX)) << kMap.m_pcName;
        EXPECT_FLOAT_EQ(kPosition.y, static_cast<float>(kMap.m_iY)) << kMap.m_pcName;
        EXPECT_TRUE(FieldScene::Instance().HasChar(m_kMain.GetRootNode())) << kMap.m_pcName;
        // The maps name no camera distance: the camera keeps its own, not 0 (in the body).
        EXPECT_EQ(FieldScene::Instance().GetCameraMaxDistance(), m_fCameraMax) << kMap.m_pcName;
    }

    TestDataRoot m_kData{"link_road"};
    RkWinMgr m_kWinMgr;
    DevServerProcess m_kServer;
    CQuest m_kQuest{nullptr};
    MainChar m_kMain;
    LinkRoadSelect* m_pkSelect = nullptr;
    float m_fTime = 1.0f;
    float m_fCameraMax = 0.0f;
};

TEST_F(LinkFrameWorkRoadTest, GameGoesThroughTheLinkScreenToAnotherMapAndComesBack) {
    ASSERT_TRUE(m_kServer.Start({"--role", "zone", "--accounts", m_kData.Real("accounts.txt"),
                                 "--data", m_kData.Root().string(), "--keepalive-ms", "0",
                                 "--max-seconds", "120"}))
        << m_kServer.GetError();
    LoginInfo& kInfo = LoginInfo::Instance();
    std::memcpy(kInfo.m_acZoneAddress, "127.0.0.1", 9);
    kInfo.m_uiZonePort = m_kServer.Port();

    // The zone login; the select screen's marks complete it and the game starts.
    ASSERT_TRUE(Mgr().Start(&ZoneLoginNetFrameWork::ms_RTTI, nullptr));
    auto* pkLogin = static_cast<ZoneLoginNetFrameWork*>(Mgr().GetFrameWork(&ZoneLoginNetFrameWork::ms_RTTI));
    ASSERT_TRUE(Pump([&] { return pkLogin->GetResult().iKind == ZoneLoginNetFrameWork::MSG_COMPLETE; }))
        << m_kServer.Transcript();
    for (std::int32_t i = 0; i < ZoneLoginNetFrameWork::MARK_COUNT; ++i) {
        ZoneLoginNetFrameWork::SetMark(static_cast<ZoneLoginNetFrameWork::Mark>(i));
    }
    ASSERT_TRUE(Pump([&] { return !m_pkSelect->m_kHeard.empty(); }));
    ASSERT_TRUE(Pump([&] { return !Running(&ZoneLoginNetFrameWork::ms_RTTI); }));
    ASSERT_TRUE(Mgr().Start(&GameFrameWork::ms_RTTI, nullptr));
    ASSERT_TRUE(Pump([&] { return !m_kServer.Take("zone 1 map ready session 7").empty(); }))
        << m_kServer.Transcript();
    m_fCameraMax = FieldScene::Instance().GetCameraMaxDistance();
    ASSERT_GT(m_fCameraMax, 0.0f);
    ExpectAt(kLinkRoadMaps[0]);

    // A change on this zone server: the link screen runs over the paused game, moves the
    // character and pops; the game reports the new map ready on the same connection.
    ASSERT_TRUE(m_kServer.Command("link 1 same Eld"));
    EXPECT_FALSE(m_kServer.WaitFor("zone 1 link same Eld").empty());
    bool bLinkSeen = false;
    ASSERT_TRUE(Pump([&] {
        bLinkSeen = bLinkSeen || Running(&LinkFrameWork::ms_RTTI);
        return !m_kServer.Take("zone 1 map ready session 7").empty();
    })) << m_kServer.Transcript();
    EXPECT_TRUE(bLinkSeen) << "the link screen ran";
    EXPECT_FALSE(Running(&LinkFrameWork::ms_RTTI));
    EXPECT_TRUE(Running(&GameFrameWork::ms_RTTI));
    ExpectAt(kLinkRoadMaps[1]);

    // A change that reconnects: the game stops sending and leaves the connection; the link
    // screen connects again and logs the character in with the change's session key; the
    // server puts it on the change's map; the game goes on with the new connection.
    m_kServer.Take("recv 1 ");
    ASSERT_TRUE(m_kServer.Command("link 1 other RouN"));
    EXPECT_FALSE(m_kServer.WaitFor("zone 1 link other RouN session 19456").empty());
    ASSERT_TRUE(Pump([&] { return !m_kServer.Take("zone 2 map ready session 19456").empty(); }))
        << m_kServer.Transcript();
    EXPECT_FALSE(m_kServer.Take("closed 1").empty()) << "the old connection was left";
    EXPECT_FALSE(m_kServer.Take("zone 2 login Alpha session 19456 map RouN").empty());
    EXPECT_TRUE(m_kServer.Take("recv 1 ").empty()) << "nothing more went to the old connection";
    EXPECT_FALSE(Running(&LinkFrameWork::ms_RTTI));
    auto* pkGame = static_cast<GameFrameWork*>(Mgr().GetFrameWork(&GameFrameWork::ms_RTTI));
    ASSERT_NE(pkGame, nullptr);
    EXPECT_EQ(pkGame->GetZoneNet(), NetMgr::Instance().GetZone());
    EXPECT_TRUE(pkGame->GetZoneNet()->IsConnected());
    EXPECT_EQ(AccountCharData::Instance().GetMapName(), "RouN");
    ExpectAt(kLinkRoadMaps[2]);
}

} // namespace
