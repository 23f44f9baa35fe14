// The character sheet's title, stat title and free-stat windows on the demo data inside a
// game screen: the title list's order and colours, the panels' stat lines, the wear
// request (only an owned title that is not worn), the title result's refresh, and the
// sheet's buttons that open the three windows.

#include "windows/character/CharTitleWin.h"

#include "data/CharacterTitleTable.h"
#include "data/CheckedFormat.h"
#include "data/GameInfoTables.h"
#include "tests/windows/character/CharacterWinTestSupport.h"
#include "ui/RkWinMgr.h"
#include "ui/SlideListWin.h"
#include "windows/character/CharInfoWin.h"
#include "windows/character/FreeStatView.h"
#include "windows/character/StatTitleWin.h"

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t kWornLine = 0xE1DB2D44;   // TextData2
constexpr std::uint32_t kPickedLine = 0xDAD4E331; // TextData2

std::string Line(std::uint32_t uiText, const char* pcName) {
    return FormatChecked(TextData2::GetText(uiText), {pcName});
}

// A free-stat line: the label (TextData) and the value.
std::string Bonus(std::uint32_t uiLabel, const char* pcValue) {
    return std::string(TextData::GetText(uiLabel)) + " : " + pcValue;
}

constexpr std::uint8_t Owned(std::uint8_t ucLevel) {
    return static_cast<std::uint8_t>(ucLevel | 2 << 6);
}

class CharTitleWinTest : public CharacterWinTest {
protected:
    void SetUp() override {
        CharacterWinTest::SetUp();
        ASSERT_TRUE(CharacterTitleTable::Instance().Load("ResSystem/CharacterTitleData.zrn"));
        ASSERT_TRUE(CharacterTitleStateViewTab::Load("ResSystem/CharacterTitleStateView.zrn"));
        m_pkInfo = Win<CharInfoWin>(GameWinSlot::CharInfoWin);
        ASSERT_NE(m_pkInfo, nullptr) << "the window set makes the real character sheet";
    }
    void TearDown() override {
        CharacterTitleStateViewTab::ReleaseInstance();
        CharacterWinTest::TearDown();
    }
    // The main character holds exactly these titles (after the no-title entry).
    static void HoldTitles(std::initializer_list<std::pair<std::uint8_t, std::uint8_t>> kTitles) {
        g_pkMainChar->SetTitleList(nullptr, 0);
        for (const auto& [ucId, ucLevelState] : kTitles) {
            g_pkMainChar->AppendTitle(ucId, ucLevelState);
        }
    }
    CharTitleWin* OpenTitles() {
        m_pkInfo->OnCommand(CharInfoWin::CMD_TITLE, 0);
        return m_pkInfo->GetTitleWin();
    }
    CharInfoWin* m_pkInfo = nullptr;
};

TEST(CharTitleOrder, EntriesOfOneTitleComeTogetherInRisingLevel) {
    const struct {
        std::vector<std::pair<int, int>> m_kIn;
        std::vector<std::pair<int, int>> m_kOut;
    } cases[] = {
        {{{5, 2}, {7, 0}, {5, 1}}, {{5, 1}, {5, 2}, {7, 0}}},
        {{{1, 0}, {2, 0}, {1, 3}, {2, 1}}, {{1, 0}, {1, 3}, {2, 0}, {2, 1}}},
        {{{3, 1}}, {{3, 1}}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        std::vector<TitleEntry> kEntries;
        for (const auto& [id, level] : c.m_kIn) {
            TitleEntry e;
            e.Set(static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(level), 2);
            kEntries.push_back(e);
        }
        CharTitleWin::GroupTitles(kEntries.data(), static_cast<int>(kEntries.size()));
        std::vector<std::pair<int, int>> kOut;
        for (const TitleEntry& e : kEntries) {
            kOut.emplace_back(e.m_ucId, e.GetLevel());
        }
        EXPECT_EQ(kOut, c.m_kOut);
    }
}

TEST_F(CharTitleWinTest, TheListSkipsUnlistedTitlesAndColoursEachState) {
    // The no-title entry is worn (state 3); title 1 level 0 is only listed (state 1),
    // title 2 level 1 is owned, title 1 level 2 is not listed at all (state 0).
    HoldTitles({{2, Owned(1)}, {1, 0 | 1 << 6}, {1, 2}});
    CharTitleWin* pkTitles = OpenTitles();
    ASSERT_NE(pkTitles, nullptr);
    EXPECT_TRUE(m_kMgr.IsOpen(pkTitles));
    ASSERT_EQ(pkTitles->GetRowCount(), 3);
    const struct {
        std::uint8_t m_ucId;
        std::uint8_t m_ucLevel;
        std::int32_t m_iRed, m_iGreen, m_iBlue;
    } rows[] = {{0, 0, 255, 0, 255}, {2, 1, 255, 255, 255}, {1, 0, 0, 0, 0}};
    SlideListWin* pkList = pkTitles->GetList();
    ASSERT_NE(pkList, nullptr);
    for (std::int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pkTitles->GetRowRecord(i)->m_ucId, rows[i].m_ucId);
        EXPECT_EQ(pkTitles->GetRowRecord(i)->GetLevel(), rows[i].m_ucLevel);
        std::int32_t r = -1, g = -1, b = -1;
        ASSERT_TRUE(pkList->GetRow(i)->GetCellColor(0, r, g, b));
        EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({rows[i].m_iRed, rows[i].m_iGreen, rows[i].m_iBlue}));
    }
    EXPECT_EQ(std::string(pkList->GetCellText(1, 0)), "Ranger");
}

TEST_F(CharTitleWinTest, OnlyAnOwnedTitleIsAskedForAndItsPanelEmpties) {
    HoldTitles({{2, Owned(1)}, {1, 0 | 1 << 6}});
    CharTitleWin* pkTitles = OpenTitles();
    ASSERT_NE(pkTitles, nullptr);
    Zone();
    // The worn no-title row and the listed-only row send nothing.
    for (std::int32_t iRow : {0, 2}) {
        pkTitles->OnCommand(CharTitleWin::CMD_SELECT, iRow);
        pkTitles->OnCommand(CharTitleWin::CMD_OK, 0);
    }
    EXPECT_EQ(Zone(), std::vector<Bytes>{});
    // The owned one: 24/1 {id, level, u16 0}; the picked panel is cleared after it.
    pkTitles->OnCommand(CharTitleWin::CMD_SELECT, 1);
    EXPECT_EQ(pkTitles->GetPanelLine(1, 0), Line(kPickedLine, "Ranger"));
    EXPECT_EQ(pkTitles->GetPanelLine(1, 1), "DEX +2");
    EXPECT_EQ(pkTitles->GetPanelLine(1, 3), "MEN +1");
    pkTitles->OnCommand(CharTitleWin::CMD_OK, 0);
    EXPECT_EQ(Zone(), (std::vector<Bytes>{Message(24, 1, {2, 1, 0, 0})}));
    EXPECT_EQ(pkTitles->GetPanelLine(1, 0), "");
}

TEST_F(CharTitleWinTest, TheResultMarksTheWornTitleAndRebuildsTheList) {
    HoldTitles({{1, Owned(1)}, {2, Owned(0)}});
    CharTitleWin* pkTitles = OpenTitles();
    ASSERT_NE(pkTitles, nullptr);
    // 24/2 success for title 1 level 1: the row turns magenta, the worn panel shows it with
    // its two stat lines, the sheet's title text names it.
    const Bytes kBody{1, 1, 0, 0, 0x01, 0x0A};
    m_kGame.On_NC_CHARTITLE_SELECT_ACK(static_cast<std::int32_t>(kBody.size()), kBody.data());
    ASSERT_EQ(pkTitles->GetRowCount(), 3);
    EXPECT_EQ(pkTitles->GetRowRecord(1)->GetState(), 3);
    EXPECT_EQ(pkTitles->GetRowRecord(0)->GetState(), 2);
    EXPECT_EQ(pkTitles->GetPanelLine(0, 0), Line(kWornLine, "Adept"));
    EXPECT_EQ(pkTitles->GetPanelLine(0, 1), "STR +2");
    EXPECT_EQ(pkTitles->GetPanelLine(0, 2), "CON +1");
    EXPECT_EQ(pkTitles->GetPanelLine(0, 3), "");
    EXPECT_EQ(TextOf(m_pkInfo->GetText("SubNameTxt")), "Adept");
    // Picking the worn title shows nothing below.
    pkTitles->OnCommand(CharTitleWin::CMD_SELECT, 1);
    EXPECT_EQ(pkTitles->GetPanelLine(1, 0), "");
    // Title 0 (success) hides the title over the character and empties its text.
    const Bytes kNone{0, 0, 0, 0, 0x01, 0x0A};
    m_kGame.On_NC_CHARTITLE_SELECT_ACK(static_cast<std::int32_t>(kNone.size()), kNone.data());
    EXPECT_FALSE(g_pkMainChar->HasTitle());
    EXPECT_EQ(std::string(static_cast<const Char*>(g_pkMainChar)->GetTitle()), "");
    EXPECT_EQ(pkTitles->GetRowRecord(0)->GetState(), 3);
    // Closing the sheet closes the title window and clears its worn panel.
    m_kMgr.Open(m_pkInfo);
    m_kMgr.Close(m_pkInfo);
    EXPECT_FALSE(m_kMgr.IsOpen(pkTitles));
    EXPECT_EQ(pkTitles->GetPanelLine(0, 0), "");
}

TEST_F(CharTitleWinTest, APanelShowsSixStatLinesAtMost) {
    EXPECT_EQ(CharTitleWin::StatLines(1, 1), (std::vector<std::string>{"STR +2", "CON +1"}));
    EXPECT_TRUE(CharTitleWin::StatLines(99, 0).empty());
    // The demo expert (title 2, level 2) has nine lines: lines 1-6 show the first six.
    ASSERT_EQ(CharTitleWin::StatLines(2, 2).size(), 9u);
    HoldTitles({{2, Owned(2)}});
    CharTitleWin* pkTitles = OpenTitles();
    ASSERT_NE(pkTitles, nullptr);
    pkTitles->OnCommand(CharTitleWin::CMD_SELECT, 1);
    EXPECT_EQ(pkTitles->GetPanelLine(1, 1), "STR +1");
    EXPECT_EQ(pkTitles->GetPanelLine(1, 6), "HP +50");
    for (int i = 0; i < CharTitleWin::kPanelLines; ++i) {
        EXPECT_NE(pkTitles->GetPanelLine(1, i), "SP +50") << i;
    }
}

TEST_F(CharTitleWinTest, TheSheetButtonsOpenTheStatTitleAndFreeStatWindows) {
    m_pkInfo->OnCommand(CharInfoWin::CMD_STAT_TITLE, 0);
    StatTitleWin* pkStat = m_pkInfo->GetStatTitleWin();
    ASSERT_NE(pkStat, nullptr);
    EXPECT_TRUE(m_kMgr.IsOpen(pkStat));
    for (int i = 0; i < StatTitleWin::kEntryCount; ++i) {
        ASSERT_NE(pkStat->GetEntry(i), nullptr) << i;
        EXPECT_EQ(TextOf(pkStat->GetEntry(i)->GetText(0)), "");
    }
    // Its selection button does nothing; OK and Cancel close it.
    pkStat->OnCommand(StatTitleWin::CMD_SELECTION, 0);
    EXPECT_TRUE(m_kMgr.IsOpen(pkStat));
    pkStat->OnCommand(StatTitleWin::CMD_OK, 0);
    EXPECT_FALSE(m_kMgr.IsOpen(pkStat));
    m_pkInfo->OnCommand(CharInfoWin::CMD_STAT_TITLE, 0);
    EXPECT_EQ(m_pkInfo->GetStatTitleWin(), pkStat) << "made once";
    pkStat->OnCommand(StatTitleWin::CMD_CANCEL, 0);
    EXPECT_FALSE(m_kMgr.IsOpen(pkStat));

    // The free-stat popup toggles; its values read 0 and 0.0%.
    FreeStatView* pkFree = m_pkInfo->GetFreeStatView();
    ASSERT_NE(pkFree, nullptr);
    m_pkInfo->OnCommand(CharInfoWin::CMD_FREE_STAT, 0);
    EXPECT_TRUE(m_kMgr.IsOpen(pkFree));
    EXPECT_EQ(TextOf(pkFree->GetLine(2)), Bonus(0x16404892, "0"));
    EXPECT_EQ(TextOf(pkFree->GetLine(4)), Bonus(0xD0F94C4F, "0.0%"));
    pkFree->SetValue(4, 25);
    pkFree->SetValue(0, 3);
    pkFree->Fill();
    EXPECT_EQ(TextOf(pkFree->GetLine(2)), Bonus(0x16404892, "+3"));
    EXPECT_EQ(TextOf(pkFree->GetLine(4)), Bonus(0xD0F94C4F, "+2.5%"));
    m_pkInfo->OnCommand(CharInfoWin::CMD_FREE_STAT, 0);
    EXPECT_FALSE(m_kMgr.IsOpen(pkFree));
    pkFree->SetValue(0, -4);
    pkFree->Fill();
    EXPECT_EQ(TextOf(pkFree->GetLine(2)), Bonus(0x16404892, "-4"));

    // Without a card collection window the card button does nothing.
    m_pkInfo->OnCommand(CharInfoWin::CMD_CARDS, 0);
    m_pkInfo->OnCommand(CharInfoWin::CMD_HELP, 0);
}

} // namespace
