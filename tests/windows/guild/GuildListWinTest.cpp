// The guild list window over the guild list task on the demo layout: the rows follow the
// task's chunks with the kind texts and the count, the headers sort descending then
// ascending, a search filters and marks its first match, an empty search filters nothing,
// "show all" lists everything again, and the list is asked for once while it shows.

#include "windows/guild/GuildListWin.h"

#include "data/TextData.h"
#include "tests/windows/guild/GuildDemoWinTest.h"
#include "ui/EditWin.h"
#include "ui/PopupMenu.h"
#include "ui/SlideListWin.h"
#include "windows/guild/GuildListTask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class GuildListWinTest : public GuildDemoWinTest {
protected:
    void SetUp() override {
        GuildDemoWinTest::SetUp();
        GuildListEntries::ResetToggles();
        m_pkTask = GuildListTask::New(nullptr);
        TickTasks(0.0f);
        m_pkWin = m_pkTask->GetListWin();
        ASSERT_NE(m_pkWin, nullptr);
        ASSERT_NE(m_pkWin->GetList(), nullptr);
        ASSERT_NE(m_pkWin->GetSearchEdit(), nullptr);
    }
    void TearDown() override {
        m_kMgr.CloseAll();
        GuildListTask::Release();
        GuildListEntries::ResetToggles();
        GuildDemoWinTest::TearDown();
    }
    std::vector<std::string> Cells(std::uint32_t column) const {
        std::vector<std::string> cells;
        SlideListWin* list = m_pkWin->GetList();
        for (std::int32_t row = 0; row < list->GetRowCount(); ++row) {
            const char* text = list->GetCellText(row, column);
            cells.emplace_back(text ? text : "");
        }
        return cells;
    }
    static std::string Count(int n) {
        std::string format = TextData2::GetText(GuildListWin::kCountText2);
        const std::size_t at = format.find("%d");
        return at == std::string::npos ? format : format.replace(at, 2, std::to_string(n));
    }
    void Search(const char* text) {
        m_pkWin->GetSearchEdit()->SetText(text);
        m_pkWin->OnCommand(GuildListWin::CMD_SEARCH, 0);
    }

    GuildListTask* m_pkTask = nullptr;
    GuildListWin* m_pkWin = nullptr;
};

const std::vector<ListGuild> kListed = {
    {"Bears", "Zed", 1, 5, 300},
    {"Lions", "Amy", 0, 9, 100},
    {"Crows", "Moe", 2, 1, 200},
    {"Lynx", "Lil", 0, 3, 50},
};

TEST_F(GuildListWinTest, TheListIsAskedForOnceWhileItShows) {
    EXPECT_TRUE(m_pkTask->OpenList());
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkWin));
    EXPECT_FALSE(m_pkTask->OpenList());
    EXPECT_EQ(World(), (std::vector<GameTestBytes>{{0x03, 0x74}})); // 29/3, empty
    m_kMgr.Close(m_pkWin);
    EXPECT_TRUE(m_pkTask->OpenList());
    EXPECT_EQ(World().size(), 1u);
}

TEST_F(GuildListWinTest, RowsFollowTheChunksWithKindTextsAndTheCount) {
    m_pkTask->OpenList();
    ASSERT_TRUE(GuildTaskTree::Take(29, 4, ListChunk(GuildListTask::kChunkResult, GuildListTask::kClearFlag,
                                                     {kListed[0], kListed[1]})));
    EXPECT_EQ(m_pkWin->GetList()->GetRowCount(), 0) << "a chunk without bit 1 lists nothing";
    EXPECT_EQ(m_pkWin->GetCountText(), Count(40)) << "the transfer's total";
    ASSERT_TRUE(GuildTaskTree::Take(29, 4, ListChunk(GuildListTask::kChunkResult, GuildListTask::kListFlag,
                                                     {kListed[2], kListed[3]})));
    // Only the transfer's first entry puts the list in order; the others follow in their
    // arrival until the end of the transfer.
    EXPECT_EQ(Cells(1), (std::vector<std::string>{"Bears", "Lions", "Crows", "Lynx"}));
    EXPECT_EQ(Cells(0), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(Cells(3), (std::vector<std::string>{TextData::GetText(GuildListWin::kKindTexts[1]),
                                                  TextData::GetText(GuildListWin::kKindTexts[0]), "",
                                                  TextData::GetText(GuildListWin::kKindTexts[0])}));
    EXPECT_EQ(Cells(5), (std::vector<std::string>{"300", "100", "200", "50"}));
    EXPECT_EQ(m_pkWin->GetCountText(), Count(4));
    ASSERT_TRUE(GuildTaskTree::Take(29, 4, ListChunk(GuildListTask::kEndResult, 0, {})));
    EXPECT_EQ(Cells(1), (std::vector<std::string>{"Lynx", "Lions", "Crows", "Bears"}));
}

TEST_F(GuildListWinTest, HeadersSortDescendingThenAscending) {
    m_pkTask->OpenList();
    ASSERT_TRUE(GuildTaskTree::Take(29, 4, ListChunk(GuildListTask::kChunkResult, 3, kListed)));
    m_pkWin->OnCommand(GuildListWin::CMD_SORT_NUMBER_B, 0);
    EXPECT_EQ(Cells(5), (std::vector<std::string>{"300", "200", "100", "50"}));
    m_pkWin->OnCommand(GuildListWin::CMD_SORT_NUMBER_B, 0);
    EXPECT_EQ(Cells(5), (std::vector<std::string>{"50", "100", "200", "300"}));
    m_pkWin->OnCommand(GuildListWin::CMD_SORT_MASTER, 0);
    EXPECT_EQ(Cells(2), (std::vector<std::string>{"Zed", "Moe", "Lil", "Amy"}));
    // The running number follows the rows, not the entries.
    EXPECT_EQ(Cells(0), (std::vector<std::string>{"1", "2", "3", "4"}));
    // The number column's header does nothing.
    m_pkWin->OnCommand(GuildListWin::CMD_SORT_NUMBER, 0);
    EXPECT_EQ(Cells(2), (std::vector<std::string>{"Zed", "Moe", "Lil", "Amy"}));
}

TEST_F(GuildListWinTest, ASearchFiltersAndMarksItsFirstMatchUntilShowAll) {
    m_pkTask->OpenList();
    ASSERT_TRUE(GuildTaskTree::Take(29, 4, ListChunk(GuildListTask::kChunkResult, 3, kListed)));
    Search("L");
    EXPECT_EQ(Cells(1), (std::vector<std::string>{"{color,yellow,L}ynx", "{color,yellow,L}ions"}));
    EXPECT_EQ(m_pkWin->GetCountText(), Count(2));
    // A chunk that lists unfiltered shows nothing while the search is in force; the end of
    // the transfer drops the search.
    ASSERT_TRUE(GuildTaskTree::Take(29, 4, ListChunk(GuildListTask::kChunkResult, 2, {})));
    EXPECT_EQ(m_pkWin->GetList()->GetRowCount(), 0);
    ASSERT_TRUE(GuildTaskTree::Take(29, 4, ListChunk(GuildListTask::kEndResult, 0, {})));
    EXPECT_EQ(m_pkWin->GetList()->GetRowCount(), 4);

    // By master name: the master column is marked, the guild column plain.
    m_pkWin->OnMessage(15, nullptr, nullptr);
    PopupMenuChoice choice;
    choice.m_iTag = GuildListWin::kMenuMasterName;
    m_pkWin->OnMessage(15, &choice, nullptr);
    EXPECT_STREQ(m_pkWin->GetSearchKindText(), TextData2::GetText(GuildListWin::kMasterNameText2));
    Search("e");
    EXPECT_EQ(Cells(2), (std::vector<std::string>{"Z{color,yellow,e}d", "Mo{color,yellow,e}"}));
    EXPECT_EQ(Cells(1), (std::vector<std::string>{"Bears", "Crows"}));

    // An empty search filters nothing and marks nothing (in the master names' order).
    Search("");
    EXPECT_EQ(Cells(1), (std::vector<std::string>{"Bears", "Crows", "Lynx", "Lions"}));
    EXPECT_EQ(Cells(2), (std::vector<std::string>{"Zed", "Moe", "Lil", "Amy"}));

    Search("Zed");
    EXPECT_EQ(m_pkWin->GetList()->GetRowCount(), 1);
    m_pkWin->OnCommand(GuildListWin::CMD_SHOW_ALL, 0);
    EXPECT_EQ(Cells(1), (std::vector<std::string>{"Lynx", "Lions", "Crows", "Bears"}));

    // Closing goes back to the guild name search and empties the field; the rows stay.
    m_kMgr.Close(m_pkWin);
    EXPECT_STREQ(m_pkWin->GetSearchKindText(), TextData2::GetText(GuildListWin::kGuildNameText2));
    EXPECT_STREQ(m_pkWin->GetSearchEdit()->GetText(), "");
    EXPECT_EQ(m_pkWin->GetList()->GetRowCount(), 4);
}

TEST_F(GuildListWinTest, OnlyTheFirstMatchIsMarkedAndDoubleByteCharactersStayWhole) {
    // "\xB0\xA1" is one double-byte character; its trail byte is also an "A"-range byte
    // that a byte search would wrongly match.
    const std::vector<ListGuild> guilds = {
        {"LaLa", "x", 0, 1, 1},
        {"\xB0\x41z", "y", 0, 1, 1},
    };
    m_pkTask->OpenList();
    ASSERT_TRUE(GuildTaskTree::Take(29, 4, ListChunk(GuildListTask::kChunkResult, 3, guilds)));
    Search("La");
    EXPECT_EQ(Cells(1), (std::vector<std::string>{"{color,yellow,La}La"}));
    Search("A");
    EXPECT_EQ(m_pkWin->GetList()->GetRowCount(), 0) << "a trail byte is no match";
}

} // namespace
