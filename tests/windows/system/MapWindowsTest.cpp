// The map windows built from the demo's layouts: the minimap makes its full map, which
// makes the world map; the zoom buttons follow the zoom and the zoom permission; timed map
// marks are read whole entry by entry, replace the mark of their key, and show only inside
// the round map area; the world-link reply's closing code closes the world map and leaves
// the minimap open.

#include "windows/system/FullMapWin.h"
#include "windows/system/MiniMapMarkWin.h"
#include "windows/system/MiniMapWin.h"
#include "windows/system/WorldMapWin.h"

#include "actors/MainChar.h"
#include "data/AccountCharData.h"
#include "data/RowScanTables.h"
#include "game/GameFrameWork.h"
#include "tests/game/GameWindowTestSupport.h"
#include "tests/ui/DialogTestSupport.h"
#include "tests/windows/guild/GuildTestSupport.h"
#include "tools/demodata/DemoWindowLayouts.h"
#include "tools/zrn/ZrnWriter.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinSpr.h"
#include "ui/SlideListWin.h"
#include "windows/system/MapViewRow.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One timed map-mark entry: key, x, y, kind, duration (ms).
void AddMapMarkEntry(std::vector<std::uint8_t>& kBody, std::uint16_t usKey, std::uint32_t x,
                     std::uint32_t y, std::uint8_t ucKind, std::uint32_t uiMs) {
    auto put = [&](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) {
            kBody.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    };
    put(usKey, 2);
    put(x, 4);
    put(y, 4);
    put(ucKind, 1);
    put(uiMs, 4);
}

class MapWindowsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        for (const DemoWindowLayout& kLayout : DemoMapLayouts()) {
            std::string kName = kLayout.m_pcPath;
            kName = kName.substr(kName.rfind('/') + 1);
            kName = kName.substr(0, kName.size() - 4);
            WriteLayout(kName.c_str(), kLayout.m_kDescription.c_str());
        }
    }

    GameFrameWork m_kGame;
};

TEST_F(MapWindowsTest, MiniMapMakesTheFullMapAndTheWorldMap) {
    MiniMapWin* pkMiniMap = MiniMapWin::New(&m_kGame);
    ASSERT_NE(pkMiniMap, nullptr);
    ASSERT_NE(pkMiniMap->GetFullMapWin(), nullptr);
    ASSERT_NE(pkMiniMap->GetWorldMapWin(), nullptr);
    EXPECT_NE(pkMiniMap->GetMainCharMark(), nullptr);
    EXPECT_NE(pkMiniMap->GetShortcutContainer(), nullptr);
    EXPECT_EQ(pkMiniMap->GetFullMapWin()->GetMapList()->GetRowCount(), 0) << "no map table";
    m_kMgr.Destroy(pkMiniMap);
}

TEST_F(MapWindowsTest, ZoomButtonsFollowTheZoomAndItsPermission) {
    MiniMapWin* pkMiniMap = MiniMapWin::New(&m_kGame);
    ASSERT_NE(pkMiniMap, nullptr);
    RkWinBut* pkIn = pkMiniMap->GetZoomInButton();
    RkWinBut* pkOut = pkMiniMap->GetZoomOutButton();
    ASSERT_TRUE(pkIn && pkOut);
    EXPECT_TRUE(pkMiniMap->IsZoomedIn());
    EXPECT_TRUE(pkOut->IsShown());
    EXPECT_FALSE(pkIn->IsShown());
    pkMiniMap->OnCommand(MiniMapWin::CMD_ZOOM_OUT, 0);
    EXPECT_FALSE(pkMiniMap->IsZoomedIn());
    EXPECT_TRUE(pkIn->IsShown());
    EXPECT_FALSE(pkOut->IsShown());
    // A map that may not zoom shows the near view and neither button.
    pkMiniMap->SetZoomAllowed(false);
    EXPECT_TRUE(pkMiniMap->IsZoomedIn());
    EXPECT_FALSE(pkIn->IsShown());
    EXPECT_FALSE(pkOut->IsShown());
    pkMiniMap->OnCommand(MiniMapWin::CMD_ZOOM_OUT, 0);
    EXPECT_TRUE(pkMiniMap->IsZoomedIn());
    pkMiniMap->SetZoomAllowed(true);
    EXPECT_TRUE(pkOut->IsShown());
    m_kMgr.Destroy(pkMiniMap);
}

TEST_F(MapWindowsTest, MapMarksReplaceByKeyAndShowOnlyInsideTheRoundArea) {
    MiniMapWin* pkMiniMap = MiniMapWin::New(&m_kGame);
    ASSERT_NE(pkMiniMap, nullptr);
    pkMiniMap->SetMapScale(0.3125f);
    pkMiniMap->SetMapBounds(0, 0, 511, 511);
    std::vector<std::uint8_t> kBody;
    AddMapMarkEntry(kBody, 1, 0, 0, 5, 60000);          // at the view's centre
    AddMapMarkEntry(kBody, 2, 100000, 0, 16, 60000);    // far outside the round area
    AddMapMarkEntry(kBody, 1, 40, 0, 17, 60000);        // replaces key 1
    // A count claiming one entry more than the bytes hold reads the whole entries only.
    pkMiniMap->AddMapMarks(kBody.data(), 4, kBody.size());
    EXPECT_EQ(pkMiniMap->GetMapMarkCount(), 2u);
    MapMarkWin* pkNear = pkMiniMap->FindMapMark(1);
    MapMarkWin* pkFar = pkMiniMap->FindMapMark(2);
    ASSERT_TRUE(pkNear && pkFar);
    EXPECT_EQ(pkNear->GetPointX(), 40.0f);
    pkMiniMap->Update(0.0f);
    EXPECT_TRUE(pkNear->IsShown());
    EXPECT_FALSE(pkFar->IsShown());
    // A short body adds nothing; removing by key and all at once empty the collection.
    pkMiniMap->AddMapMarks(kBody.data(), 1, MiniMapWin::kMapMarkEntrySize - 1);
    EXPECT_EQ(pkMiniMap->GetMapMarkCount(), 2u);
    pkMiniMap->RemoveMapMark(2);
    EXPECT_EQ(pkMiniMap->FindMapMark(2), nullptr);
    pkMiniMap->ClearForMapChange();
    EXPECT_EQ(pkMiniMap->GetMapMarkCount(), 0u);
    // An actor list whose count claims more records than the body holds adds nothing.
    std::vector<std::uint8_t> kActors(1 + MiniMapWin::kActorRecordSize, 0);
    kActors[0] = 2;
    pkMiniMap->AddNpcMarks(kActors.data(), kActors.size());
    EXPECT_EQ(pkMiniMap->GetNpcMarkCount(), 0u);
    m_kMgr.Destroy(pkMiniMap);
}

// A tournament scan point shows red to the match's second guild and blue to its first;
// a player of neither guild sees nothing, and the marks go all at once.
TEST_F(MapWindowsTest, ScanMarksTakeTheSideOfTheOwnGuild) {
    MainChar kMain;
    g_pkMainChar = &kMain;
    GuildTaskTree kTree;
    ASSERT_NE(GuildTask::New(), nullptr);
    // 29/131: the first and second guild, the match value, the own number.
    GuildBytes kMatch(14, 0);
    PutU32(kMatch.data(), 41);
    PutU32(kMatch.data() + 4, 42);
    ASSERT_TRUE(GuildTaskTree::Take(29, 131, kMatch));
    MiniMapWin* pkMiniMap = MiniMapWin::New(&m_kGame);
    ASSERT_NE(pkMiniMap, nullptr);
    struct Case {
        std::uint32_t uiGuild;
        const char* pcSprite;
    };
    for (const Case c : {Case{41, "ForceBlue"}, Case{42, "ForceRed"}, Case{43, nullptr}, Case{0, nullptr}}) {
        SCOPED_TRACE(c.uiGuild);
        kMain.SetGuild(c.uiGuild, 0);
        pkMiniMap->RemoveAllGTIScanMarks();
        pkMiniMap->AddGTIScanMark(3000000000u, 200);
        if (!c.pcSprite) {
            EXPECT_TRUE(pkMiniMap->GetScanMarks().empty());
            continue;
        }
        ASSERT_EQ(pkMiniMap->GetScanMarks().size(), 1u);
        const GTIScanMarkWin* pkMark = pkMiniMap->GetScanMarks()[0];
        EXPECT_EQ(pkMark->GetPointX(), 3000000000u) << "an unsigned point stays whole";
        ASSERT_NE(pkMark->GetSprite(), nullptr);
        EXPECT_EQ(pkMark->GetSprite()->GetSprData(), pkMiniMap->MarkSprite(c.pcSprite));
        EXPECT_NE(pkMiniMap->MarkSprite(c.pcSprite), nullptr);
    }
    m_kMgr.Destroy(pkMiniMap);
    g_pkMainChar = nullptr;
}

// The scenario's map marks (27/23) reach the minimap through its view, at most the count
// the game read and each entry whole.
TEST_F(MapWindowsTest, ScenarioMapMarksReachTheMiniMapThroughItsView) {
    MiniMapWin* pkMiniMap = MiniMapWin::New(&m_kGame);
    ASSERT_NE(pkMiniMap, nullptr);
    IMiniMapView& kView = *pkMiniMap;
    std::vector<std::uint8_t> kBody;
    AddMapMarkEntry(kBody, 1, 0, 0, 5, 60000);
    AddMapMarkEntry(kBody, 2, 40, 0, 16, 60000);
    kView.TakeMapMarks(kBody.data(), 2, kBody.size());
    EXPECT_EQ(pkMiniMap->GetMapMarkCount(), 2u);
    EXPECT_NE(pkMiniMap->FindMapMark(2), nullptr);
    // A count above what the entries hold reads no more than they hold.
    pkMiniMap->ClearForMapChange();
    kView.TakeMapMarks(kBody.data(), 3, kBody.size() - 1);
    EXPECT_EQ(pkMiniMap->GetMapMarkCount(), 1u);
    // Points at the far ends of the 32-bit range make marks too (found by the window
    // bodies' fuzz target: the window's start went through an int cast out of range).
    pkMiniMap->ClearForMapChange();
    kBody.clear();
    AddMapMarkEntry(kBody, 3, 0xFFFFFFFFu, 0x80000000u, 5, 60000);
    AddMapMarkEntry(kBody, 4, 0x7FFFFFFFu, 0xFFFFFF00u, 16, 60000);
    kView.TakeMapMarks(kBody.data(), 2, kBody.size());
    EXPECT_EQ(pkMiniMap->GetMapMarkCount(), 2u);
    m_kMgr.Destroy(pkMiniMap);
}

TEST_F(MapWindowsTest, WorldLinkCloseCodeClosesTheWorldMapNotTheMiniMap) {
    MiniMapWin* pkMiniMap = MiniMapWin::New(&m_kGame);
    ASSERT_NE(pkMiniMap, nullptr);
    WorldMapWin* pkWorld = pkMiniMap->GetWorldMapWin();
    ASSERT_NE(pkWorld, nullptr);
    m_kMgr.Open(pkMiniMap);
    m_kMgr.Open(pkWorld);
    IMiniMapView* pkView = pkMiniMap; // as the game tells it
    pkView->CloseWorldMap();
    EXPECT_FALSE(m_kMgr.IsOpen(pkWorld));
    EXPECT_TRUE(m_kMgr.IsOpen(pkMiniMap));
    // Any other code is the world map's result: the region stays selected.
    pkWorld->OnCommand(5, 0);
    pkView->OnWorldLinkResult(14153, 0);
    EXPECT_EQ(pkWorld->GetSelectedRegion(), 5);
    EXPECT_TRUE(m_kMgr.IsOpen(pkMiniMap));
    m_kMgr.Destroy(pkMiniMap);
}

TEST_F(MapWindowsTest, FullMapTogglesItsGridAndMapList) {
    MiniMapWin* pkMiniMap = MiniMapWin::New(&m_kGame);
    ASSERT_NE(pkMiniMap, nullptr);
    FullMapWin* pkFull = pkMiniMap->GetFullMapWin();
    ASSERT_NE(pkFull, nullptr);
    ASSERT_NE(pkFull->GetGridSprite(0), nullptr);
    EXPECT_FALSE(pkFull->GetGridSprite(0)->IsShown());
    pkFull->OnCommand(FullMapWin::CMD_GRID, 0);
    for (int i = 0; i < FullMapWin::kGridCount; ++i) {
        EXPECT_TRUE(pkFull->GetGridSprite(i)->IsShown()) << i;
    }
    pkFull->OnCommand(FullMapWin::CMD_GRID, 0);
    EXPECT_FALSE(pkFull->GetGridSprite(21)->IsShown());
    ASSERT_NE(pkFull->GetMapList(), nullptr);
    EXPECT_FALSE(pkFull->GetMapList()->IsShown());
    pkFull->OnCommand(FullMapWin::CMD_MAP_LIST, 0);
    EXPECT_TRUE(pkFull->GetMapList()->IsShown());
    // Opening closes the list again.
    m_kMgr.Open(pkFull);
    EXPECT_FALSE(pkFull->GetMapList()->IsShown());
    m_kMgr.Destroy(pkMiniMap);
}

// The title names the map being entered, also after a link within the zone, where the
// character's own record still names the map it came in on.
TEST_F(MapWindowsTest, TheTitleNamesTheMapBeingEntered) {
    ZrnWriter maps(MapInfoTab::kTableId);
    maps.AddRow(ZrnRowBuilder(80).U16(0, 1).Text(2, 12, "Rou").Text(14, 32, "Town of Rou"));
    maps.AddRow(ZrnRowBuilder(80).U16(0, 2).Text(2, 12, "GBHouse").Text(14, 32, "Gamble House"));
    m_kData.WriteBytes("ResSystem/MapInfo.zrn", maps.Build());
    ASSERT_TRUE(MapInfoTab::Load("ResSystem/MapInfo.zrn"));
    AccountCharData::Instance().SetMapName("Rou");
    MiniMapWin* pkMiniMap = MiniMapWin::New(&m_kGame);
    ASSERT_NE(pkMiniMap, nullptr);
    const std::pair<const char*, const char*> kEntries[] = {
        {"Rou", "Town of Rou"}, {"GBHouse", "Gamble House"}, {"Rou", "Town of Rou"}, {"GBHouse", "Gamble House"}};
    for (const auto& [pcMap, pcTitle] : kEntries) {
        FieldScene::Instance().SetMapName(pcMap);
        pkMiniMap->EnterMap();
        EXPECT_STREQ(pkMiniMap->GetTitle(), pcTitle) << pcMap;
        EXPECT_STREQ(pkMiniMap->GetTitle(), mapwin::DisplayName(pcMap).c_str()) << pcMap;
    }
    m_kMgr.Destroy(pkMiniMap);
    FieldScene::Instance().SetMapName("");
    MapInfoTab::ReleaseInstance();
}

} // namespace
