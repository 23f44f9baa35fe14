// The full map's tracked quests on the demo's layout, fed by a quest source of the test's:
// numbers per quest (1, 1, 2), one mark for a repeated monster but an area per place,
// marks set apart below 21 pixels, the areas' sizes, the list's rows and values, a chosen
// row showing its target alone, the quest window's way to a quest's map, and the cut of
// long lines that never splits a double-byte character.

#include "windows/system/FullMapWin.h"
#include "windows/system/MiniMapMarkWin.h"
#include "windows/system/MiniMapWin.h"
#include "windows/system/QuestMapSource.h"

#include "game/GameFrameWork.h"
#include "tests/ui/DialogTestSupport.h"
#include "tools/demodata/DemoWindowLayouts.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/SlideListWin.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// A MobCoordinate row: monster, map, point, ranges and radius.
struct QuestPlaceFixture {
    std::array<std::uint8_t, 68> m_aucBytes{};
    QuestPlaceFixture(std::uint16_t usMob, const char* pcMap, std::uint32_t x, std::uint32_t y,
                      std::uint32_t rx = 0, std::uint32_t ry = 0, std::uint32_t radius = 0) {
        const auto put = [this](std::size_t at, std::uint32_t v, int n) {
            for (int i = 0; i < n; ++i) {
                m_aucBytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
            }
        };
        put(2, usMob, 2);
        for (std::size_t i = 0; pcMap[i] && i < 12; ++i) {
            m_aucBytes[4 + i] = static_cast<std::uint8_t>(pcMap[i]);
        }
        put(16, x, 4);
        put(20, y, 4);
        put(24, rx, 4);
        put(28, ry, 4);
        put(32, radius, 4);
    }
};

class FakeQuestSource : public QuestMapSource {
public:
    void Add(std::uint16_t usQuest, QuestPlaceFixture kPlace, bool bLeftOff = false) {
        m_kPlaces.push_back(kPlace);
        const auto& bytes = m_kPlaces.back().m_aucBytes;
        m_kTargets.push_back({usQuest, DataRow(bytes.data(), static_cast<std::uint32_t>(bytes.size())), bLeftOff});
    }
    void GetTargets(std::vector<QuestMapTarget>& kTargets) const override { kTargets = m_kTargets; }
    void GetLines(std::uint16_t usQuest, QuestMapLines& kLines) const override {
        const auto it = m_kLines.find(usQuest);
        kLines = it != m_kLines.end() ? it->second : QuestMapLines{"Quest " + std::to_string(usQuest), {}};
    }
    std::string GetTargetText(std::uint16_t usQuest, std::uint16_t usMob) const override {
        return "target " + std::to_string(usQuest) + "/" + std::to_string(usMob);
    }
    bool IsTargetOpen(std::uint16_t usQuest, std::uint16_t usMob) const override {
        return !m_kClosed.count({usQuest, usMob});
    }
    void ForgetHoveredMob() override { ++m_iForgets; }

    std::deque<QuestPlaceFixture> m_kPlaces;
    std::vector<QuestMapTarget> m_kTargets;
    std::map<std::uint16_t, QuestMapLines> m_kLines;
    std::set<std::pair<std::uint16_t, std::uint16_t>> m_kClosed;
    int m_iForgets = 0;
};

class FullMapQuestsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        for (const DemoWindowLayout& kLayout : DemoMapLayouts()) {
            std::string kName = kLayout.m_pcPath;
            kName = kName.substr(kName.rfind('/') + 1);
            kName = kName.substr(0, kName.size() - 4);
            WriteLayout(kName.c_str(), kLayout.m_kDescription.c_str());
        }
        if (WithAreaTexture()) {
            m_kData.WriteBytes("ResMenu/Game/MainInterface_6.tga", DialogTestTga(16, 16));
        }
        m_pkMiniMap = MiniMapWin::New(&m_kGame);
        ASSERT_NE(m_pkMiniMap, nullptr);
        m_pkFull = m_pkMiniMap->GetFullMapWin();
        ASSERT_NE(m_pkFull, nullptr);
        FieldScene::Instance().SetMapName("Rou");
        m_pkFull->LoadMapPicture(false);
        // One world unit a pixel: x as it is, y from the bottom of the 512-pixel map.
        m_pkFull->SetTransform(FullMapTransform::Of(0.02f, 0, 0, 511, 511));
        GetMapMarkHooks().m_kQuestSource = [this]() -> QuestMapSource* { return &m_kSource; };
    }
    void TearDown() override {
        GetMapMarkHooks().m_kQuestSource = nullptr;
        m_kMgr.Destroy(m_pkMiniMap);
        FieldScene::Instance().SetMapName("");
        DialogTest::TearDown();
    }
    virtual bool WithAreaTexture() const { return true; }

    std::vector<std::string> ListTexts() const {
        std::vector<std::string> kTexts;
        SlideListWin* pkList = m_pkFull->GetQuestList();
        for (std::int32_t i = 0; i < pkList->GetRowCount(); ++i) {
            kTexts.emplace_back(pkList->GetCellText(i, 1) ? pkList->GetCellText(i, 1) : "");
        }
        return kTexts;
    }
    std::int32_t RowValue(std::int32_t iRow) const {
        std::int32_t iValue = 0;
        m_pkFull->GetQuestList()->GetRowData(iRow, iValue);
        return iValue;
    }
    // The (quest, monster) of each quest mark shown, and the monsters of the areas shown.
    std::vector<std::pair<int, int>> ShownMarks() const {
        std::vector<std::pair<int, int>> kShown;
        for (const QuestHelperMarkWin* pkMark : m_pkFull->GetQuestMarks()) {
            if (pkMark->IsShown()) {
                kShown.emplace_back(pkMark->GetQuest(), pkMark->GetMob());
            }
        }
        return kShown;
    }
    std::vector<int> ShownAreas() const {
        std::vector<int> kShown;
        for (const MobAreaMarkWin* pkMark : m_pkFull->GetAreaMarks()) {
            if (pkMark->IsShown()) {
                kShown.push_back(pkMark->GetMob());
            }
        }
        return kShown;
    }

    GameFrameWork m_kGame;
    MiniMapWin* m_pkMiniMap = nullptr;
    FullMapWin* m_pkFull = nullptr;
    FakeQuestSource m_kSource;
};

TEST_F(FullMapQuestsTest, QuestsAreNumberedAndRepeatedMonstersMarkedOnce) {
    m_kSource.Add(1, {10, "Rou", 100, 100});
    m_kSource.Add(1, {10, "Rou", 300, 100});  // the same monster elsewhere: an area, no mark
    m_kSource.Add(1, {11, "Rou", 120, 120});  // 20 pixels from the first mark both ways
    m_kSource.Add(2, {12, "Rou", 200, 200});
    m_kSource.Add(2, {13, "Eld", 200, 200});  // another map
    m_kSource.Add(3, {14, "Rou", 400, 400}, true);
    m_pkFull->RebuildQuestMarks();
    EXPECT_EQ(m_kSource.m_iForgets, 1) << "the monster tooltip is built anew";

    const auto& marks = m_pkFull->GetQuestMarks();
    ASSERT_EQ(marks.size(), 3u);
    ASSERT_EQ(m_pkFull->GetQuestMarkNumbers().size(), 3u);
    const std::pair<int, int> expected[] = {{1, 10}, {1, 11}, {2, 12}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(std::make_pair(int(marks[i]->GetQuest()), int(marks[i]->GetMob())), expected[i]) << i;
        EXPECT_FALSE(marks[i]->IsShown()) << "marks wait for a chosen line";
        EXPECT_TRUE(m_pkFull->GetQuestMarkNumbers()[i]->IsShown());
    }
    // Numbers 1, 1, 2: the pictures of the layout's numbers.
    const auto number = [this](std::size_t i) { return m_pkFull->GetQuestMarkNumbers()[i]->GetSprData(); };
    EXPECT_EQ(number(0), number(1));
    EXPECT_NE(number(1), number(2));
    EXPECT_EQ(std::string(marks[0]->GetSprite()->GetTooltipText()), "target 1/10");
    // Four places counted: four areas, the repeated monster's two among them.
    ASSERT_EQ(m_pkFull->GetAreaMarks().size(), 4u);
    EXPECT_EQ(m_pkFull->GetAreaMarks()[1]->GetMob(), 10);
    // The second mark lay within 20 pixels of the first: moved right by its width.
    EXPECT_EQ(marks[0]->GetMarkX(), 100.0f);
    EXPECT_EQ(marks[0]->GetMarkY(), 412.0f);
    EXPECT_EQ(marks[1]->GetMarkX(), 100.0f + static_cast<float>(marks[1]->GetWidth()));
    EXPECT_EQ(marks[1]->GetMarkY(), 392.0f);
    EXPECT_EQ(m_pkFull->GetQuestMarkNumbers()[1]->GetX(), static_cast<std::int32_t>(marks[1]->GetMarkX()) - 5);
    EXPECT_EQ(m_pkFull->GetQuestMarkNumbers()[1]->GetY(), 392 - 7);
    EXPECT_TRUE(m_pkFull->IsQuestListShown());
}

TEST_F(FullMapQuestsTest, MarksTwentyPixelsApartAreSetApartTwentyOneAreNot) {
    const struct {
        std::uint32_t m_uiApart;
        bool m_bMoved;
    } cases[] = {{20, true}, {21, false}, {0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_uiApart);
        m_kSource.m_kTargets.clear();
        m_kSource.Add(1, {10, "Rou", 200, 200});
        m_kSource.Add(2, {11, "Rou", 200 + c.m_uiApart, 200 - c.m_uiApart});
        m_pkFull->RebuildQuestMarks();
        ASSERT_EQ(m_pkFull->GetQuestMarks().size(), 2u);
        const QuestHelperMarkWin* pkSecond = m_pkFull->GetQuestMarks()[1];
        const float fx = 200.0f + static_cast<float>(c.m_uiApart);
        EXPECT_EQ(pkSecond->GetMarkX(), c.m_bMoved ? 200.0f + static_cast<float>(pkSecond->GetWidth()) : fx);
        EXPECT_EQ(pkSecond->GetMarkY(), 312.0f + static_cast<float>(c.m_uiApart));
    }
}

TEST_F(FullMapQuestsTest, AreasTakeTheirRangeOrRadiusAtLeastFortyPixels) {
    const struct {
        std::uint32_t m_uiRangeX, m_uiRangeY, m_uiRadius;
        std::int32_t m_iW, m_iH;
    } cases[] = {{0, 0, 0, 40, 40}, {10, 0, 0, 40, 40}, {100, 60, 0, 100, 60}, {0, 0, 55, 55, 55},
                 {0, 0, 30, 40, 40},  {0, 70, 90, 40, 70}};
    for (const auto& c : cases) {
        m_kSource.Add(1, {10, "Rou", 256, 256, c.m_uiRangeX, c.m_uiRangeY, c.m_uiRadius});
    }
    m_pkFull->RebuildQuestMarks();
    ASSERT_EQ(m_pkFull->GetAreaMarks().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const MobAreaMarkWin* pkArea = m_pkFull->GetAreaMarks()[i];
        EXPECT_EQ(pkArea->GetWidth(), cases[i].m_iW);
        EXPECT_EQ(pkArea->GetHeight(), cases[i].m_iH);
        EXPECT_EQ(pkArea->GetSprite()->GetWidth(), cases[i].m_iW);
        EXPECT_FALSE(pkArea->IsShown());
        // Centred on the point (256, 256).
        EXPECT_EQ(pkArea->GetMarkX(), 256.0f - static_cast<float>(cases[i].m_iW / 2));
        EXPECT_EQ(pkArea->GetMarkY(), 256.0f - static_cast<float>(cases[i].m_iH / 2));
    }
}

TEST_F(FullMapQuestsTest, TheListNamesEachQuestOnceWithItsLinesAndValues) {
    m_kSource.m_kLines[1] = {"Hunt", {{"- 0/5 Boar", 10, 24}, {"- Level : 7", QuestMapLine::kNoValue, 0}}};
    m_kSource.m_kLines[2] = {"An overly long quest title here", {{"- 1/2 a very long item line", 12, 20}}};
    m_kSource.m_kLines[3] = {"", {{"- never listed", 14, 0}}};
    m_kSource.Add(1, {10, "Rou", 100, 100});
    m_kSource.Add(1, {11, "Rou", 300, 300});
    m_kSource.Add(3, {14, "Rou", 50, 50});
    m_kSource.Add(2, {12, "Rou", 200, 200});
    m_pkFull->RebuildQuestMarks();
    const std::vector<std::string> expected = {"Hunt", "- 0/5 Boar", "- Level : 7", "\n",
                                               "An overly long quest tit...", "- 1/2 a very long it...", "\n"};
    EXPECT_EQ(ListTexts(), expected);
    // Title values count the listed quests from 0xFFFF; lines carry their monsters.
    const std::int32_t values[] = {0xFFFF, 10, -1, -1, 0x10000, 12, -1};
    for (std::int32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(RowValue(i), values[i]) << i;
    }
    // The first two visible title rows carry the balls 0 and 1; there are no more.
    SlideListWin* pkList = m_pkFull->GetQuestList();
    ASSERT_TRUE(m_pkFull->GetQuestListBall(0)->IsShown());
    EXPECT_EQ(m_pkFull->GetQuestListBall(0)->GetX(), pkList->GetCellX(0, 0));
    EXPECT_EQ(m_pkFull->GetQuestListBall(0)->GetY(), pkList->GetCellY(0, 0) - 5);
    EXPECT_EQ(m_pkFull->GetQuestListNumber(0)->GetX(), pkList->GetCellX(0, 0) + 6);
    EXPECT_TRUE(m_pkFull->GetQuestListBall(1)->IsShown());
    EXPECT_FALSE(m_pkFull->GetQuestListBall(2)->IsShown());
    // Closing the list hides its numbers; the source gone, nothing is listed or marked.
    m_pkFull->ShowQuestList(false);
    EXPECT_FALSE(m_pkFull->GetQuestListBall(0)->IsShown());
    GetMapMarkHooks().m_kQuestSource = nullptr;
    m_pkFull->RebuildQuestMarks();
    EXPECT_TRUE(m_pkFull->GetQuestMarks().empty());
    EXPECT_TRUE(m_pkFull->GetAreaMarks().empty());
    EXPECT_EQ(pkList->GetRowCount(), 0);
    EXPECT_FALSE(m_pkFull->IsQuestListShown());
}

TEST_F(FullMapQuestsTest, AChosenLineShowsItsTargetAlone) {
    m_kSource.m_kLines[1] = {"Hunt", {{"- boars", 10, 24}, {"- bats", 11, 24}, {"- last", QuestMapLine::kNoValue, 20}}};
    m_kSource.m_kLines[2] = {"Spiders", {{"- spiders", 12, 24}, {"- boars too", 10, 24}}};
    m_kSource.Add(1, {10, "Rou", 100, 100});
    m_kSource.Add(1, {10, "Rou", 150, 100});
    m_kSource.Add(1, {11, "Rou", 300, 300});
    m_kSource.Add(2, {12, "Rou", 200, 200});
    m_kSource.Add(2, {10, "Rou", 400, 100});
    m_pkFull->RebuildQuestMarks();
    // Rows: 0 Hunt, 1 boars, 2 bats, 3 last, 4 separator, 5 Spiders, 6 spiders, 7 boars too.
    const struct {
        std::int32_t m_iRow;
        std::vector<std::pair<int, int>> m_kMarks;
        std::vector<int> m_kAreas;
    } cases[] = {
        {1, {{1, 10}}, {10, 10}},
        {2, {{1, 11}}, {11}},
        {3, {{1, 11}}, {11}},  // no target: nothing changes
        {0, {{1, 11}}, {11}},  // the first quest's title: nothing changes
        {7, {{2, 10}}, {10}},  // the second quest's boars, not the first's
        {6, {{2, 12}}, {12}},
        {5, {}, {}},           // another quest's title hides them all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_iRow);
        m_pkFull->OnCommand(FullMapWin::CMD_QUEST_ROW, c.m_iRow);
        EXPECT_EQ(ShownMarks(), c.m_kMarks);
        EXPECT_EQ(ShownAreas(), c.m_kAreas);
    }
}

TEST_F(FullMapQuestsTest, TheQuestWindowOpensTheMapOfAnOpenTarget) {
    m_kSource.Add(1, {10, "Eld", 100, 100});
    m_kSource.Add(1, {11, "Rou", 300, 300});
    m_kSource.Add(1, {12, "Rou", 200, 200});
    m_kSource.Add(2, {13, "Eld", 100, 100});
    // The map on show holds an open target of quest 1: it stays, with that target's marks.
    m_pkFull->ShowQuestOnMap(1);
    EXPECT_EQ(m_pkFull->GetShownMapName(), "Rou");
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkFull));
    EXPECT_EQ(ShownMarks(), (std::vector<std::pair<int, int>>{{1, 11}}));
    // Done with the target on show: the next open one on it.
    m_kSource.m_kClosed.insert({1, 11});
    m_pkFull->ShowQuestOnMap(1);
    EXPECT_EQ(ShownMarks(), (std::vector<std::pair<int, int>>{{1, 12}}));
    // Quest 2 lives on Eld alone, whose picture is missing here: the current field shows,
    // without marks of quest 2.
    m_pkFull->ShowQuestOnMap(2);
    EXPECT_EQ(m_pkFull->GetShownMapName(), "Rou");
    EXPECT_EQ(m_pkFull->GetQuestMarks().size(), 2u);
    EXPECT_TRUE(ShownMarks().empty());
}

TEST_F(FullMapQuestsTest, CutTextNeverSplitsADoubleByteCharacter) {
    const std::string a23(23, 'a');
    const std::string a24(24, 'a');
    const std::string pair = "\xB0\xA1";  // one double-byte character
    const struct {
        std::string m_kText;
        std::string m_kCut;
    } cases[] = {
        {"", ""},
        {a23, a23},
        {a24, a24 + "..."},
        {a24 + "bcd", a24 + "..."},
        {a23 + pair + "xyz", a23 + pair + "..."},  // 25 bytes: the pair stays whole
        {std::string(22, 'a') + pair + "xyz", std::string(22, 'a') + pair + "..."},
        {std::string(22, 'a') + "\xB0", std::string(22, 'a') + "\xB0"},  // shorter: whole
        {a23 + "\xB0", a23 + "..."},  // a lead byte without its pair is no character
        {a24 + "\xB0", a24 + "..."},
        {a23 + "b\xB0", a23 + "b..."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FullMapWin::CutText(c.m_kText, 24), c.m_kCut) << c.m_kText;
    }
}

class FullMapQuestsWithoutAreaTest : public FullMapQuestsTest {
protected:
    bool WithAreaTexture() const override { return false; }
};

TEST_F(FullMapQuestsWithoutAreaTest, WithoutTheAreaPictureOnlyTheAreasAreMissing) {
    m_kSource.Add(1, {10, "Rou", 100, 100, 50, 50, 0});
    m_pkFull->RebuildQuestMarks();
    EXPECT_EQ(m_pkFull->GetQuestMarks().size(), 1u);
    EXPECT_TRUE(m_pkFull->GetAreaMarks().empty());
}

} // namespace
