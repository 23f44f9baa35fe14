// The full map's marks on the demo's layouts: the picture of each kind (22 none, past the
// table "NPCNormal"), every minimap mark change passed on to the full map first (timed
// marks by key, party and expedition members, scan points), the main character's arrows
// kept above the marks, and the scan points staying over a map change.

#include "windows/system/FullMapWin.h"
#include "windows/system/MiniMapMarkWin.h"
#include "windows/system/MiniMapWin.h"

#include "actors/MainChar.h"
#include "data/AccountCharData.h"
#include "game/GameFrameWork.h"
#include "tests/windows/guild/GuildTestSupport.h"
#include "tests/ui/DialogTestSupport.h"
#include "tools/demodata/DemoWindowLayouts.h"
#include "ui/RkWinSpr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

void AddFullMapMarkEntry(std::vector<std::uint8_t>& kBody, std::uint16_t usKey, std::uint32_t x,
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

class FullMapMarksTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        for (const DemoWindowLayout& kLayout : DemoMapLayouts()) {
            std::string kName = kLayout.m_pcPath;
            kName = kName.substr(kName.rfind('/') + 1);
            kName = kName.substr(0, kName.size() - 4);
            WriteLayout(kName.c_str(), kLayout.m_kDescription.c_str());
        }
        m_pkMiniMap = MiniMapWin::New(&m_kGame);
        ASSERT_NE(m_pkMiniMap, nullptr);
        m_pkFull = m_pkMiniMap->GetFullMapWin();
        ASSERT_NE(m_pkFull, nullptr);
    }
    void TearDown() override {
        m_kMgr.Destroy(m_pkMiniMap);
        DialogTest::TearDown();
    }
    // The last two children of the full map's map area are the main character's arrows.
    bool ArrowsOnTop() {
        NiNode* area = m_pkFull->GetMainCharMark(0)->GetParent();
        const unsigned n = area->GetArrayCount();
        return n >= 2 && area->GetAt(n - 2) == m_pkFull->GetMainCharMark(0) &&
               area->GetAt(n - 1) == m_pkFull->GetMainCharMark(1);
    }

    GameFrameWork m_kGame;
    MiniMapWin* m_pkMiniMap = nullptr;
    FullMapWin* m_pkFull = nullptr;
};

TEST_F(FullMapMarksTest, EachKindTakesItsPicture) {
    const struct {
        std::uint32_t m_uiKind;
        const char* m_pcNode;
    } cases[] = {{0, "NPCFurniture"},    {1, "NPCGuild"},         {5, "NPCLink"},   {7, "NPCQuest"},
                 {13, "NPCNormal"},      {15, "MiniHouse"},       {16, "GuilWarFlag_Red"},
                 {18, "GuilWarFlag_Yellow"}, {21, "WarpGray"},   {23, "NPCLinkTown"}, {24, "NPCLink"},
                 {25, "ChiefMonster"},   {30, "Flag"},            {31, "NPCNormal"}, {0xFFFFFFFFu, "NPCNormal"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_uiKind);
        ASSERT_NE(m_pkFull->MarkSprite(c.m_pcNode), nullptr);
        EXPECT_EQ(m_pkFull->GetMarkSprite(c.m_uiKind), m_pkFull->MarkSprite(c.m_pcNode));
    }
    EXPECT_EQ(m_pkFull->GetMarkSprite(22), nullptr) << "kind 22 has no mark";
    // A timed mark of kind 22 is not made; the other entries of the list still are.
    std::vector<std::uint8_t> body;
    AddFullMapMarkEntry(body, 1, 10, 10, 22, 60000);
    AddFullMapMarkEntry(body, 2, 10, 10, 16, 60000);
    m_pkFull->AddMapMarks(body.data(), 2, body.size());
    EXPECT_EQ(m_pkFull->FindMapMark(1), nullptr);
    ASSERT_NE(m_pkFull->FindMapMark(2), nullptr);
    EXPECT_EQ(m_pkFull->FindMapMark(2)->GetSprite()->GetSprData(), m_pkFull->MarkSprite("GuilWarFlag_Red"));
}

TEST_F(FullMapMarksTest, MiniMapChangesReachTheFullMapFirst) {
    std::vector<std::uint8_t> body;
    AddFullMapMarkEntry(body, 1, 100, 200, 5, 60000);
    AddFullMapMarkEntry(body, 2, 300, 400, 27, 60000);
    AddFullMapMarkEntry(body, 1, 500, 600, 30, 60000); // replaces key 1
    m_pkMiniMap->AddMapMarks(body.data(), 3, body.size());
    EXPECT_EQ(m_pkFull->GetMapMarkCount(), 2u);
    ASSERT_NE(m_pkFull->FindMapMark(1), nullptr);
    EXPECT_EQ(m_pkFull->FindMapMark(1)->GetPointX(), 500.0f);
    EXPECT_EQ(m_pkFull->FindMapMark(1)->GetSprite()->GetSprData(), m_pkFull->MarkSprite("Flag"));
    EXPECT_TRUE(ArrowsOnTop()) << "the arrows stay above the new marks";
    m_pkMiniMap->RemoveMapMark(2);
    EXPECT_EQ(m_pkFull->FindMapMark(2), nullptr);
    // A point of the server's far coordinates (and a map without its scale yet) stays far
    // off the map, within what the window's whole-pixel places hold.
    std::vector<std::uint8_t> far;
    AddFullMapMarkEntry(far, 9, 0xFFFFFFFFu, 0xFFFFFFF0u, 30, 60000);
    m_pkFull->AddMapMarks(far.data(), 1, far.size());
    m_pkFull->UpdateMarks();
    ASSERT_NE(m_pkFull->FindMapMark(9), nullptr);
    EXPECT_LE(std::abs(m_pkFull->FindMapMark(9)->GetMarkX()), 100000.0f);
    EXPECT_LE(std::abs(m_pkFull->FindMapMark(9)->GetMarkY()), 100000.0f);
    m_pkFull->RemoveMapMark(9);

    const CharName ann = MakeCharName("Ann");
    const CharName bob = MakeCharName("Bob");
    m_pkMiniMap->AddPartyMark(ann);
    m_pkMiniMap->AddPartyMark(bob);
    ASSERT_EQ(m_pkFull->GetPartyMarks().size(), 2u);
    EXPECT_EQ(m_pkFull->GetPartyMarks()[0]->GetSprite()->GetSprData(), m_pkFull->MarkSprite("Party"));
    m_pkMiniMap->RemovePartyMark(ann);
    ASSERT_EQ(m_pkFull->GetPartyMarks().size(), 1u);
    EXPECT_EQ(m_pkFull->GetPartyMarks()[0]->GetMember(), bob);

    // An expedition member of the own name is marked nowhere; a repeated name once.
    AccountCharData::Instance().SetCharName("Self");
    m_pkMiniMap->AddRaidMark(MakeCharName("Self"));
    m_pkMiniMap->AddRaidMark(ann);
    m_pkMiniMap->AddRaidMark(ann);
    EXPECT_EQ(m_pkFull->GetRaidMarks().size(), 1u);
    EXPECT_EQ(m_pkMiniMap->GetRaidMarkCount(), 1u);

    // A map change drops the marks of both maps.
    m_pkMiniMap->ClearForMapChange();
    EXPECT_EQ(m_pkFull->GetMapMarkCount(), 0u);
    EXPECT_TRUE(m_pkFull->GetPartyMarks().empty());
    m_pkMiniMap->RemoveAllRaidMarks();
    EXPECT_TRUE(m_pkFull->GetRaidMarks().empty());
    AccountCharData::Instance().SetCharName("");
}

// Scan points reach both maps, stay over a map change and go with the scan's end.
TEST_F(FullMapMarksTest, ScanPointsStayUntilTheScanEnds) {
    MainChar kMain;
    g_pkMainChar = &kMain;
    GuildTaskTree kTree;
    ASSERT_NE(GuildTask::New(), nullptr);
    GuildBytes kMatch(14, 0);
    PutU32(kMatch.data(), 41);
    PutU32(kMatch.data() + 4, 42);
    ASSERT_TRUE(GuildTaskTree::Take(29, 131, kMatch));
    kMain.SetGuild(42, 0);
    m_pkMiniMap->AddGTIScanMark(1000, 2000);
    ASSERT_EQ(m_pkFull->GetScanMarks().size(), 1u);
    EXPECT_EQ(m_pkFull->GetScanMarks()[0]->GetSprite()->GetSprData(), m_pkFull->MarkSprite("ForceRed"));
    m_pkMiniMap->ClearForMapChange();
    m_pkFull->Update(0.0f);
    ASSERT_EQ(m_pkFull->GetScanMarks().size(), 1u);
    EXPECT_TRUE(m_pkFull->GetScanMarks()[0]->IsShown());
    // Placed by the frame (the map has no scale here: far off, held in range).
    EXPECT_NE(m_pkFull->GetScanMarks()[0]->GetMarkX(), 0.0f);
    EXPECT_LE(std::abs(m_pkFull->GetScanMarks()[0]->GetMarkX()), 100000.0f);
    m_pkMiniMap->RemoveAllGTIScanMarks();
    EXPECT_TRUE(m_pkFull->GetScanMarks().empty());
    EXPECT_TRUE(m_pkMiniMap->GetScanMarks().empty());
    g_pkMainChar = nullptr;
}

TEST_F(FullMapMarksTest, QuestIconsFollowTheMarkerKind) {
    const struct {
        std::int32_t m_iKind;
        int m_iIcon;
    } cases[] = {{6, 0}, {4, 1}, {5, 1}, {20, 1}, {8, 2}, {9, 3}, {0, -1}, {7, -1}, {21, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(NpcMarkWin::QuestIcon(c.m_iKind), c.m_iIcon) << c.m_iKind;
    }
}

} // namespace
