// The guild emblem picker on the demo data's twenty emblem atlases: its pages (three, the
// last half full; two that wrap with sixteen; none with eight), the selection across
// colours and pages, what OK sends, and the answers of the server that open and close it.

#include "windows/guild/GuildEmblemWin.h"

#include "app/NetMgr.h"
#include "tests/game/GameTestSockets.h"
#include "tests/ui/IconTestSupport.h"
#include "tests/windows/guild/GuildTestSupport.h"
#include "ui/GuildEmblemIcon.h"
#include "ui/UiServices.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The number is padded to three digits, so 7 gives GuildEmblem007.png. Atlases count from 0, which
// makes 019 the last of the twenty.
std::string AtlasPath(int n) {
    char path[64];
    std::snprintf(path, sizeof(path), "ResMenu/Icon/Png/GuildEmblem%03d.png", n);
    return path;
}

// Adds recorded connections and caught system messages to the icon test, and can take atlases out
// of the demo data to try other page layouts. What is taken out is noted in m_kRemoved and put
// back at teardown.
class GuildEmblemWinTest : public IconTest {
protected:
    void SetUp() override {
        IconTest::SetUp();
        UseImageConverterWithPng();
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        GetUiServices().m_kShowSystemMessage = [this](const char* text) {
            m_kShown.push_back(text ? text : "");
        };
    }
    void TearDown() override {
        // The windows go first, while the icon caches and the connections they may use are still
        // there.
        m_kMgr.DestroyAll();
        for (int n : m_kRemoved) {
            DemoDataRoot::Use().Restore(AtlasPath(n));
        }
        ClearIconCaches();
        // The message hook captures this fixture, so it must not outlive the test.
        GetUiServices() = UiServices();
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        IconTest::TearDown();
    }
    // Only the first `count` atlases are left.
    void KeepAtlases(int count) {
        // Atlases are taken away and not brought back within a test, so later calls can only lower
        // the number: after 16, a call with 8 removes 8 to 19. The caches are cleared afterwards
        // so that the next window sees the new set.
        for (int n = count; n < 20; ++n) {
            DemoDataRoot::Use().Remove(AtlasPath(n));
            m_kRemoved.push_back(n);
        }
        ClearIconCaches();
    }
    // Gives null if the window could not be made, which the callers assert before using it.
    GuildEmblemWin* Open() {
        GuildEmblemWin* win = GuildEmblemWin::New(nullptr);
        if (win) {
            m_kMgr.Open(win);
        }
        return win;
    }
    std::vector<GameTestBytes> World() { return GameTestNewMessages(m_kWorldSent, m_uiWorldTaken); }
    // Which grid rows show a symbol.
    static std::vector<bool> RowsShown(const GuildEmblemWin& win) {
        // The first symbol stands for its whole row, because a row is filled from a single atlas:
        // row 3 is judged by symbol 24.
        std::vector<bool> rows;
        for (int r = 0; r < GuildEmblemWin::kGridSide; ++r) {
            rows.push_back(win.GetSymbol(r * GuildEmblemWin::kGridSide)->IsShown());
        }
        return rows;
    }

    GameTestBytes m_kLoginSent, m_kWorldSent, m_kZoneSent;
    std::size_t m_uiWorldTaken = 0;
    std::vector<std::string> m_kShown;
    std::vector<int> m_kRemoved;
};

TEST_F(GuildEmblemWinTest, TwentyAtlasesMakeThreePagesTheLastHalfFull) {
    GuildEmblemWin* win = Open();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(GuildEmblemWin::CountAtlases(), 20);
    // The page count holds the full pages, 20 / 8 = 2, and IsExact tells whether atlases are left
    // over. Here 4 are, so there is one page more and the last page index is 2.
    EXPECT_EQ(win->GetPageCount(), 2);
    EXPECT_FALSE(win->IsExact());
    EXPECT_TRUE(win->GetNextButton()->IsEnabled());
    EXPECT_EQ(RowsShown(*win), std::vector<bool>(8, true));
    // Each symbol stands on its slot (the demo's slots are 36 pixels apart).
    EXPECT_EQ(win->GetSymbol(9)->GetX() - win->GetSymbol(0)->GetX(), 36);
    EXPECT_EQ(win->GetSymbol(9)->GetY() - win->GetSymbol(0)->GetY(), 36);
    EXPECT_EQ(win->GetColourMarker(1)->GetX() - win->GetColourMarker(0)->GetX(), 36);
    EXPECT_TRUE(win->GetColourMarker(0)->IsSelected());
    EXPECT_FALSE(win->GetPreview()->IsShown());
    win->ChangePage(true);
    win->ChangePage(true);
    EXPECT_EQ(win->GetPage(), 2);
    EXPECT_EQ(RowsShown(*win),
              (std::vector<bool>{true, true, true, true, false, false, false, false}))
        << "atlases 16-19 in the first four rows";
    // Symbol 24 opens row 3, and on page 2 that row shows atlas 2 * 8 + 3 = 19.
    EXPECT_EQ(win->GetSymbol(3 * 8)->GetPictureTexturing()->GetBaseTexture(),
              GetEmblemTexture("GuildEmblem019"));
    win->ChangePage(true);
    EXPECT_EQ(win->GetPage(), 0) << "wraps after the last page";
    win->ChangePage(false);
    EXPECT_EQ(win->GetPage(), 2) << "and back";
}

TEST_F(GuildEmblemWinTest, PagesByTheNumberOfAtlases) {
    struct Case {
        int m_iAtlases;
        int m_iPageCount;
        bool m_bExact;
        bool m_bPaged;                 // the page buttons shown
        std::vector<int> m_kNextPages; // pages after each next
        int m_iPreviousFromFirst;
    };
    // The numbers fall from case to case because atlases can only be taken away. 16 fills two
    // pages exactly, so next goes 1, then 0. 8 fills one page, and 5 fills none but still shows a
    // partial page 0; with a single page the buttons are disabled and a page change stays on 0.
    const Case cases[] = {
        {16, 2, true, true, {1, 0}, 1},
        {8, 1, true, false, {0, 0}, 0},
        {5, 0, false, false, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_iAtlases);
        KeepAtlases(c.m_iAtlases);
        GuildEmblemWin* win = Open();
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(win->GetPageCount(), c.m_iPageCount);
        EXPECT_EQ(win->IsExact(), c.m_bExact);
        EXPECT_EQ(win->GetPreviousButton()->IsEnabled(), c.m_bPaged);
        EXPECT_EQ(win->GetNextButton()->IsEnabled(), c.m_bPaged);
        std::vector<int> pages;
        for (std::size_t i = 0; i < c.m_kNextPages.size(); ++i) {
            win->ChangePage(true);
            pages.push_back(win->GetPage());
        }
        EXPECT_EQ(pages, c.m_kNextPages);
        // Each list of next pages ends on 0, so this step back starts from the first page and
        // shows where it wraps to.
        win->ChangePage(false);
        EXPECT_EQ(win->GetPage(), c.m_iPreviousFromFirst);
        // Destroyed before the next round changes the atlases under it.
        m_kMgr.Destroy(win);
    }
}

TEST_F(GuildEmblemWinTest, AColourChangeKeepsTheSymbolAndOkSendsIt) {
    GuildEmblemWin* win = Open();
    ASSERT_NE(win, nullptr);
    // Without a selection OK sends nothing and shows one message instead.
    win->OnCommand(GuildEmblemWin::CMD_SUBMIT, 0);
    EXPECT_TRUE(World().empty()) << "nothing chosen";
    ASSERT_EQ(m_kShown.size(), 1u);

    // Row 1, column 2: atlas 1, colour 0's cell 2.
    win->OnCommand(GuildEmblemWin::CMD_SYMBOL, 10);
    EXPECT_EQ(win->GetSelectedCell(), 10);
    EXPECT_EQ(win->GetSelectedAtlas(), 1);
    EXPECT_EQ(win->GetSelectedAtlasCell(), 2);
    EXPECT_TRUE(win->GetSymbol(10)->IsSelected());
    EXPECT_EQ(win->GetPreview()->GetCell(), 2);
    // A colour is a row of eight cells inside the atlas. Changing it to 3 keeps grid cell 10 and
    // atlas 1 but moves the atlas cell from 2 to 3 * 8 + 2 = 26, and the grid's first symbol from
    // 0 to 24.
    win->OnCommand(GuildEmblemWin::CMD_COLOUR, 3);
    EXPECT_TRUE(win->GetColourMarker(3)->IsSelected());
    EXPECT_FALSE(win->GetColourMarker(0)->IsSelected());
    EXPECT_EQ(win->GetSelectedCell(), 10) << "the same symbol";
    EXPECT_EQ(win->GetSelectedAtlasCell(), 3 * 8 + 2) << "in the colour's row";
    EXPECT_EQ(win->GetPreview()->GetCell(), 26);
    EXPECT_EQ(win->GetSymbol(0)->GetCell(), 24) << "the grid shows the colour";
    win->OnCommand(GuildEmblemWin::CMD_SUBMIT, 0);
    // The message body is the atlas followed by the atlas cell, one byte each. The grid cell is
    // not sent.
    EXPECT_EQ(World(), (std::vector<GameTestBytes>{GameTestMessage(29, 261, {1, 26})}));

    // The next page selects the same grid place on it; a second click lets go.
    win->OnCommand(GuildEmblemWin::CMD_NEXT_PAGE, 1);
    EXPECT_EQ(win->GetSelectedAtlas(), 9);
    EXPECT_EQ(win->GetSelectedAtlasCell(), 26);
    win->OnCommand(GuildEmblemWin::CMD_SYMBOL, 10);
    EXPECT_EQ(win->GetSelectedCell(), GuildEmblemWin::kNone);
    EXPECT_FALSE(win->GetSymbol(10)->IsSelected());
    EXPECT_FALSE(win->GetPreview()->IsShown());
    win->OnCommand(GuildEmblemWin::CMD_NEXT_PAGE, 1);
    EXPECT_EQ(win->GetSelectedCell(), GuildEmblemWin::kNone) << "no selection follows";

    // Closing resets everything.
    win->OnCommand(GuildEmblemWin::CMD_SYMBOL, 63);
    // Colour 3 and page 2 are set at this point, so their return to 0 comes from the closing. The
    // window object survives Close, which is why it can still be read.
    m_kMgr.Close(win);
    EXPECT_EQ(win->GetSelectedCell(), GuildEmblemWin::kNone);
    EXPECT_EQ(win->GetColour(), 0);
    EXPECT_EQ(win->GetPage(), 0);
    EXPECT_FALSE(win->GetSymbol(63)->IsSelected());
}

TEST_F(GuildEmblemWinTest, AGridCellWithoutItsAtlasIsNotSelected) {
    GuildEmblemWin* win = Open();
    ASSERT_NE(win, nullptr);
    win->ChangePage(false); // page 2: rows 4-7 have no atlas
    // Row 5 on page 2 would be atlas 2 * 8 + 5 = 21, past the last one, 19, so the click selects
    // nothing.
    win->OnCommand(GuildEmblemWin::CMD_SYMBOL, 5 * 8 + 1);
    EXPECT_EQ(win->GetSelectedCell(), GuildEmblemWin::kNone);
    EXPECT_FALSE(win->GetPreview()->IsShown());
    // The cells run from 0 to 63; 64 is the first value outside the grid and is ignored.
    win->OnCommand(GuildEmblemWin::CMD_SYMBOL, 64);
    EXPECT_EQ(win->GetSelectedCell(), GuildEmblemWin::kNone);
}

TEST_F(GuildEmblemWinTest, TheGuildTaskTakesTheEmblemAnswers) {
    struct Case {
        std::int32_t m_iCommand;
        std::uint16_t m_usResult;
        bool m_bText;
    };
    const Case cases[] = {
        {258, 14080, false}, // opens the picker (no game screen here)
        {258, 14082, true},  {258, 14084, true}, {258, 14085, false},
        {262, 14080, false}, // closes it with a notice (no game screen: nothing)
        {262, 14081, true},
    };
    // The tree is set up before the guild task is made, and goes at the end of the test.
    GuildTaskTree tree;
    GuildTask::New();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.m_iCommand) + " " + std::to_string(c.m_usResult));
        std::vector<std::string> texts;
        // Each answer is tried twice: directly, with a callback that collects the texts, and then
        // as a two-byte message through the task tree, which must report it as taken whatever the
        // result code.
        ApplyGuildEmblemAnswer(c.m_iCommand, c.m_usResult,
                               [&](const char* text) { texts.emplace_back(text); });
        EXPECT_EQ(texts.size(), c.m_bText ? 1u : 0u);
        GuildBytes body(2);
        PutU16(body.data(), c.m_usResult);
        EXPECT_TRUE(GuildTaskTree::Take(29, c.m_iCommand, body));
    }
    // An empty body is too short for the result code, yet counts as taken.
    EXPECT_TRUE(GuildTaskTree::Take(29, 258, {})) << "a short answer is taken and ignored";
}

} // namespace
