// The guild academy's windows on the demo layouts: the academy list's sorting, appending,
// search and refresh cool-down, the join's refusals, the hall of fame's dates, the
// ranking's order and master renames, the menu's requests and its one leave question,
// and the notice editor's empty openings.

#include "windows/guild/GuildAcademyHallOfFameWin.h"
#include "windows/guild/GuildAcademyMenuWin.h"
#include "windows/guild/GuildAcademyNoticeEditorWin.h"
#include "windows/guild/GuildAcademyRankingWin.h"
#include "windows/guild/GuildAcademyRequestTasks.h"
#include "windows/guild/GuildAcademySelectWin.h"
#include "windows/guild/GuildAcademyTask.h"

#include "data/AccountCharData.h"
#include "tests/windows/guild/GuildDemoWinTest.h"
#include "tests/windows/guild/GuildNetTest.h"
#include "ui/EditWin.h"
#include "ui/MsgBox.h"
#include "ui/RkWinMgr.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct AcademyEntry {
    const char* m_pcName;
    const char* m_pcMaster;
    std::uint16_t m_usFigure1;
    std::uint16_t m_usFigure2;
    std::uint16_t m_usFigure3;
};

// 38/12: result 6312, flags, 4 bytes, i32 count, 42-byte entries.
GuildBytes AcademyListBody(std::uint8_t flags, const std::vector<AcademyEntry>& entries) {
    GuildBytes body(11, 0);
    PutU16(body.data(), 6312);
    body[2] = flags;
    PutU32(body.data() + 7, static_cast<std::uint32_t>(entries.size()));
    for (const AcademyEntry& e : entries) {
        GuildBytes entry(42, 0);
        std::memcpy(entry.data(), e.m_pcName, std::strlen(e.m_pcName));
        std::memcpy(entry.data() + 16, e.m_pcMaster, std::strlen(e.m_pcMaster));
        PutU16(entry.data() + 36, e.m_usFigure1);
        PutU16(entry.data() + 38, e.m_usFigure2);
        PutU16(entry.data() + 40, e.m_usFigure3);
        body.insert(body.end(), entry.begin(), entry.end());
    }
    return body;
}

// Nine calendar fields (seconds first).
GuildBytes AcademyBreakdown(std::int32_t day, std::int32_t month, std::int32_t yearsSince1900) {
    GuildBytes bytes(36, 0);
    PutU32(bytes.data() + 12, static_cast<std::uint32_t>(day));
    PutU32(bytes.data() + 16, static_cast<std::uint32_t>(month));
    PutU32(bytes.data() + 20, static_cast<std::uint32_t>(yearsSince1900));
    return bytes;
}

GuildBytes AcademyBytes(std::initializer_list<GuildBytes> parts) {
    GuildBytes all;
    for (const GuildBytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

GuildBytes AcademyPadded(const char* text, std::size_t size) {
    GuildBytes field(size, 0);
    std::memcpy(field.data(), text, std::min(std::strlen(text), size));
    return field;
}

GuildBytes AcademyLe16(std::uint16_t v) { return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)}; }
GuildBytes AcademyLe32(std::uint32_t v) {
    GuildBytes b(4);
    PutU32(b.data(), v);
    return b;
}

class GuildAcademyWinsTest : public GuildDemoWinTest {
protected:
    void SetUp() override {
        GuildDemoWinTest::SetUp();
        m_kOldName = AccountCharData::Instance().GetCharName();
        m_ucOldLevel = AccountCharData::Instance().GetLevel();
        AccountCharData::Instance().SetCharName("Me");
        AccountCharData::Instance().SetLevel(30);
        m_pkAcademy = GuildAcademyTask::New(&m_kPosts);
        GuildAcademySelectTask::New(&m_kPosts);
        TickTasks(0.0f);
        m_pkSelect = GuildAcademySelectTask::GetSelectWin();
        ASSERT_NE(m_pkSelect, nullptr);
        ASSERT_NE(m_pkAcademy->GetMenuWin(), nullptr);
        ASSERT_NE(m_pkAcademy->GetRankingWin(), nullptr);
        ASSERT_NE(m_pkAcademy->GetHallOfFameWin(), nullptr);
        World();
    }
    void TearDown() override {
        m_kMgr.CloseAll();
        GuildAcademyTask::Release();
        GuildAcademySelectTask::Release();
        AccountCharData::Instance().SetCharName(m_kOldName);
        AccountCharData::Instance().SetLevel(m_ucOldLevel);
        GuildDemoWinTest::TearDown();
    }
    // The academy names of the list's rows from the top.
    std::vector<std::string> Names(const GuildAcademyListWin& win, std::uint32_t column = 0) const {
        std::vector<std::string> names;
        for (std::int32_t row = 0; row < win.GetRowCount(); ++row) {
            names.push_back(win.CellText(row, column));
        }
        return names;
    }
    void Search(const char* text) {
        m_pkSelect->GetSearchBox()->SetText(text);
        m_pkSelect->OnCommand(GuildAcademySelectWin::CMD_SEARCH, 0);
    }

    std::string m_kOldName;
    std::uint8_t m_ucOldLevel = 0;
    GuildPostRecorder m_kPosts;
    GuildAcademyTask* m_pkAcademy = nullptr;
    GuildAcademySelectWin* m_pkSelect = nullptr;
};

const std::vector<AcademyEntry> kFirstPage = {
    {"Owls", "Hoot", 10, 30, 1}, {"NightOwlery", "Moon", 12, 50, 2}, {"Bears", "Grizzly", 8, 40, 3}};

TEST_F(GuildAcademyWinsTest, TheListSortsByItsSecondFigureAndEachHeaderKeepsItsDirection) {
    ASSERT_TRUE(GuildTaskTree::Take(38, 12, AcademyListBody(1, kFirstPage)));
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkSelect));
    EXPECT_EQ(Names(*m_pkSelect), (std::vector<std::string>{"NightOwlery", "Bears", "Owls"}));
    // The first click on column 3 sorts it descending again: nothing moves.
    m_pkSelect->OnCommand(GuildAcademySelectWin::CMD_FIRST_HEADER + 3, 0);
    EXPECT_EQ(Names(*m_pkSelect), (std::vector<std::string>{"NightOwlery", "Bears", "Owls"}));
    m_pkSelect->OnCommand(GuildAcademySelectWin::CMD_FIRST_HEADER + 3, 0);
    EXPECT_EQ(Names(*m_pkSelect), (std::vector<std::string>{"Owls", "Bears", "NightOwlery"}));
    // Another column's first click is descending, whatever column 3's flag says.
    m_pkSelect->OnCommand(GuildAcademySelectWin::CMD_FIRST_HEADER + 0, 0);
    EXPECT_EQ(Names(*m_pkSelect), (std::vector<std::string>{"Owls", "NightOwlery", "Bears"}));
    EXPECT_TRUE(m_pkSelect->IsSortDescending(0));
    EXPECT_FALSE(m_pkSelect->IsSortDescending(3));

    // A list without bit 0 appends and sorts all by the second figure again.
    GuildTaskTree::Take(38, 12, AcademyListBody(0, {{"Crows", "Raven", 1, 45, 1}}));
    EXPECT_EQ(Names(*m_pkSelect), (std::vector<std::string>{"NightOwlery", "Crows", "Bears", "Owls"}));
    // A count beyond the body stops at its end.
    GuildBytes cut = AcademyListBody(1, kFirstPage);
    PutU32(cut.data() + 7, 1000);
    GuildTaskTree::Take(38, 12, cut);
    EXPECT_EQ(m_pkSelect->GetRowCount(), 3);
}

TEST_F(GuildAcademyWinsTest, SearchIgnoresAsciiCaseAndFindsAgainAfterASearch) {
    GuildTaskTree::Take(38, 12, AcademyListBody(1, kFirstPage));
    Search("OWL");
    EXPECT_EQ(Names(*m_pkSelect), (std::vector<std::string>{"NightOwlery", "Owls"}));
    // The received rows stay: a second search still finds.
    Search("bear");
    EXPECT_EQ(Names(*m_pkSelect), (std::vector<std::string>{"Bears"}));
    // No match: the text, and the list keeps its rows.
    m_kPosts.Clear();
    Search("zebra");
    EXPECT_EQ(Names(*m_pkSelect), (std::vector<std::string>{"Bears"}));
    EXPECT_EQ(m_kPosts.m_kTexts, (std::vector<std::string>{TextData3::GetText(0xB5D1D1A8)}));
    // A lead byte alone is too short; an empty text too.
    m_kPosts.Clear();
    Search("\xB1");
    Search("");
    EXPECT_EQ(m_kPosts.m_kTexts.size(), 2u);
    EXPECT_EQ(m_kPosts.m_kTexts.front(), TextData3::GetText(0x96D0CDB6));
    // Matches start at characters: the second byte of a double-byte character followed
    // by the next one is no match.
    EXPECT_TRUE(GuildAcademySelectWin::NameHolds("\xB1\xE6\xB5\xE5", "\xB5\xE5"));
    EXPECT_FALSE(GuildAcademySelectWin::NameHolds("\xB1\xE6\xB5\xE5", "\xE6\xB5"));
}

TEST_F(GuildAcademyWinsTest, ARefreshDuringTheCoolDownSendsNothing) {
    m_pkSelect->OnCommand(GuildAcademySelectWin::CMD_REFRESH, 0);
    m_pkSelect->OnCommand(GuildAcademySelectWin::CMD_REFRESH, 0);
    EXPECT_EQ(World(), (std::vector<GameTestBytes>{GameTestMessage(38, 11)}));
    EXPECT_FALSE(m_pkSelect->IsListRequestReady());
}

// Closing the list takes a row's tooltip with it (another window's stays), and the list's
// input step leaves a press outside it to the windows behind, and does nothing while the
// window is hidden.
TEST_F(GuildAcademyWinsTest, ClosingHidesTheListsTooltipAndTheInputStepLeavesOtherPresses) {
    RkWin* tip = RkWin::New(0, 0, 10, 10, nullptr, "tooltip", 0);
    m_kMgr.Register(tip);
    m_kMgr.Open(tip);
    SetSharedTooltipWin(tip);
    GuildTaskTree::Take(38, 12, AcademyListBody(1, kFirstPage));
    ASSERT_TRUE(m_kMgr.IsOpen(m_pkSelect));

    RkWin::ms_iMouseX = m_pkSelect->GetX() + m_pkSelect->GetWidth() + 50;
    RkWin::ms_iMouseY = m_pkSelect->GetY() + m_pkSelect->GetHeight() + 50;
    RkWin::ms_kLButtonPressed.Reset(true);
    RkWin::ms_kLButtonReleased.Reset(false);
    bool took = false;
    m_pkSelect->ProcessInput(took);
    EXPECT_EQ(RkWin::ms_kLButtonPressed.m_iCount, 1) << "a press outside stays for the windows behind";
    EXPECT_EQ(RkWin::ms_kLButtonReleased.m_iCount, 0) << "no release made up";
    EXPECT_FALSE(RkWin::ms_kLButtonPressed.m_bMarker);

    // Another window's tooltip (the one under the mouse, as the manager's input pass finds
    // it) stays when the list closes.
    RkWin* other = m_pkAcademy->GetRankingWin();
    other->SetTooltipWin(tip);
    m_kMgr.SetMouseOverWin(other);
    other->ShowTooltip();
    m_pkSelect->OnCommand(GuildAcademySelectWin::CMD_CLOSE, 0);
    EXPECT_TRUE(tip->IsShown());

    GuildTaskTree::Take(38, 12, AcademyListBody(1, kFirstPage));
    ASSERT_TRUE(m_kMgr.IsOpen(m_pkSelect));
    m_pkSelect->GetList()->SetTooltipWin(tip);
    m_kMgr.SetMouseOverWin(m_pkSelect->GetList());
    m_pkSelect->GetList()->ShowTooltip();
    ASSERT_TRUE(tip->IsShown());
    m_pkSelect->OnCommand(GuildAcademySelectWin::CMD_CLOSE, 0);
    EXPECT_FALSE(tip->IsShown());
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkSelect));
    m_kMgr.SetMouseOverWin(nullptr);

    // Hidden, the step leaves the press as it was.
    RkWin::ms_kLButtonPressed.Reset(true);
    m_pkSelect->ProcessInput(took);
    EXPECT_EQ(RkWin::ms_kLButtonPressed.m_iCount, 1);
    RkWin::ms_kLButtonPressed.Reset(false);
    SetSharedTooltipWin(nullptr);
}

TEST_F(GuildAcademyWinsTest, JoinAsksForTheChosenAcademyAndRefusesWhatItMust) {
    // Level 60 gets the level text even without a chosen row.
    AccountCharData::Instance().SetLevel(60);
    m_pkSelect->OnCommand(GuildAcademySelectWin::CMD_JOIN, 0);
    EXPECT_EQ(m_pkSelect->GetConfirmBox(), nullptr);
    ASSERT_EQ(m_kPosts.m_kTexts.size(), 1u);
    AccountCharData::Instance().SetLevel(30);
    m_pkSelect->OnCommand(GuildAcademySelectWin::CMD_JOIN, 0);
    m_pkSelect->OnCommand(GuildAcademySelectWin::CMD_HALL_OF_FAME, 0);
    EXPECT_EQ(m_kPosts.m_kTexts.size(), 3u) << "no chosen row";
    EXPECT_TRUE(World().empty());

    GuildTaskTree::Take(38, 12, AcademyListBody(1, kFirstPage));
    m_pkSelect->GetList()->SelectRow(1);
    m_pkSelect->OnCommand(GuildAcademySelectWin::CMD_HALL_OF_FAME, 0);
    m_pkSelect->OnCommand(GuildAcademySelectWin::CMD_RANKING, 0);
    EXPECT_EQ(World(), (std::vector<GameTestBytes>{GameTestMessage(38, 73, AcademyPadded("Bears", 16)),
                                                   GameTestMessage(38, 77, AcademyLe32(0))}));
    m_pkSelect->OnCommand(GuildAcademySelectWin::CMD_JOIN, 0);
    RkWin* box = m_pkSelect->GetConfirmBox();
    ASSERT_NE(box, nullptr);
    std::int32_t answer = 0;
    box->Send(27, &answer, IDirectMessenger::ROUTE_UP);
    EXPECT_EQ(World(), (std::vector<GameTestBytes>{GameTestMessage(38, 17, AcademyPadded("Bears", 16))}));
    EXPECT_TRUE(m_pkSelect->IsJoinRequested());
    // The join task started by the window opens no input box; its reply clears the flag
    // and asks for the list once.
    TickTasks(0.0f);
    ASSERT_NE(GuildAcademyJoinReqTask::FindInstance(), nullptr);
    EXPECT_EQ(GuildAcademyJoinReqTask::FindInstance()->GetInputBox(), nullptr);
    GuildTaskTree::Take(38, 18, AcademyBytes({AcademyPadded("Bears", 16), AcademyLe16(6029)}));
    EXPECT_FALSE(m_pkSelect->IsJoinRequested());
    EXPECT_EQ(World(), (std::vector<GameTestBytes>{GameTestMessage(38, 11)}));
}

TEST_F(GuildAcademyWinsTest, TheHallOfFameShowsItsDatesAsSent) {
    GuildAcademyHallOfFameWin* hall = m_pkAcademy->GetHallOfFameWin();
    auto entry = [](const char* name, std::uint8_t figure, std::int32_t month) {
        GuildBytes e(103, 0);
        std::memcpy(e.data(), name, std::strlen(name));
        e[62] = figure;
        const GuildBytes first = AcademyBreakdown(5, month, 126);
        std::copy(first.begin(), first.end(), e.begin() + 26);
        const GuildBytes second = AcademyBreakdown(9, 11, 126);
        std::copy(second.begin(), second.end(), e.begin() + 67);
        return e;
    };
    GuildBytes body = AcademyBytes({AcademyLe16(6568), {1}, GuildBytes(4, 0), AcademyPadded("Lions", 16), GuildBytes(4, 0),
                             AcademyBreakdown(1, 0, 126), AcademyLe16(77), AcademyLe16(2), entry("TwentyCharacterName1", 40, 0),
                             entry("Abel", 12, 5)});
    ASSERT_TRUE(GuildTaskTree::Take(38, 74, body));
    EXPECT_TRUE(m_kMgr.IsOpen(hall));
    EXPECT_STREQ(hall->GetAcademyName(), "Lions");
    EXPECT_STREQ(hall->GetDate(), "2026-01-01");
    EXPECT_STREQ(hall->GetFigure(), "77");
    // Sorted by name (the first column) as texts; a 20-character name whole.
    EXPECT_EQ(Names(*hall), (std::vector<std::string>{"Abel", "TwentyCharacterName1"}));
    EXPECT_EQ(hall->CellText(1, 3), "2026-01-05");
    EXPECT_EQ(hall->CellText(0, 3), "2026-06-05");
    EXPECT_EQ(hall->CellText(0, 4), "2026-12-09");
    // The first click on the figure sorts it descending, as numbers.
    hall->OnCommand(GuildAcademyHallOfFameWin::CMD_FIRST_HEADER + 2, 0);
    EXPECT_EQ(Names(*hall, 2), (std::vector<std::string>{"40", "12"}));
    // A count beyond the body stops at its end.
    PutU16(body.data() + 65, 900);
    GuildTaskTree::Take(38, 74, body);
    EXPECT_EQ(hall->GetRowCount(), 2);
}

TEST_F(GuildAcademyWinsTest, TheRankingSortsByRankAndRenamesMastersInAnyCase) {
    GuildAcademyRankingWin* ranking = m_pkAcademy->GetRankingWin();
    auto entry = [](std::uint32_t rank, const char* name, const char* master) {
        return AcademyBytes({AcademyLe32(rank), AcademyPadded(name, 16), AcademyPadded(master, 20), AcademyLe32(rank * 100)});
    };
    GuildBytes body = AcademyBytes({AcademyLe16(6576), {1}, AcademyLe32(1767225600), GuildBytes(40, 0), AcademyLe32(3), entry(3, "Crows", "Raven"),
                             entry(1, "Owls", "Hoot"), entry(2, "Bears", "Grizzly")});
    ASSERT_TRUE(GuildTaskTree::Take(38, 78, body));
    EXPECT_TRUE(m_kMgr.IsOpen(ranking));
    EXPECT_EQ(Names(*ranking), (std::vector<std::string>{"1", "2", "3"}));
    // A count beyond the body stops at its end.
    GuildBytes cut = body;
    PutU32(cut.data() + 47, 70000);
    GuildTaskTree::Take(38, 78, cut);
    EXPECT_EQ(ranking->GetRowCount(), 3);
    EXPECT_NE(std::string(ranking->GetDate()), "");
    ranking->RenameMaster("GRIZZLY", "Kodiak");
    ranking->RenameMaster("Hoot", "");
    EXPECT_EQ(Names(*ranking, 2), (std::vector<std::string>{"Hoot", "Kodiak", "Raven"}));
    // An empty reply with bit 0 empties the list and keeps the date.
    const std::string date = ranking->GetDate();
    GuildTaskTree::Take(38, 78, AcademyBytes({AcademyLe16(6576), {1}, AcademyLe32(0), GuildBytes(40, 0), AcademyLe32(0)}));
    EXPECT_EQ(ranking->GetRowCount(), 0);
    EXPECT_EQ(ranking->GetDate(), date);

    ranking->OnCommand(GuildAcademyRankingWin::CMD_KIND1, 0);
    ranking->OnCommand(GuildAcademyRankingWin::CMD_KIND0, 0);
    EXPECT_EQ(World(), (std::vector<GameTestBytes>{GameTestMessage(38, 77, AcademyLe32(1)), GameTestMessage(38, 77, AcademyLe32(0))}));
}

TEST_F(GuildAcademyWinsTest, TheMenuSendsItsRequestsAndAsksToLeaveOnce) {
    GuildAcademyMenuWin* menu = m_pkAcademy->GetMenuWin();
    for (std::size_t i = 0; i < GuildAcademyMenuWin::kButtonCount; ++i) {
        EXPECT_NE(menu->GetButtonLabel(i), nullptr) << i;
        EXPECT_STRNE(menu->GetButtonLabel(i), "") << i;
    }
    menu->OnCommand(GuildAcademyMenuWin::CMD_LIST, 0);
    menu->OnCommand(GuildAcademyMenuWin::CMD_RANKING, 0);
    menu->OnCommand(GuildAcademyMenuWin::CMD_MONEY_REWARD, 0);
    menu->OnCommand(GuildAcademyMenuWin::CMD_ITEM_REWARD, 0);
    EXPECT_EQ(World(), (std::vector<GameTestBytes>{GameTestMessage(38, 11), GameTestMessage(38, 77, AcademyLe32(0)),
                                                   GameTestMessage(38, 49), GameTestMessage(38, 53)}));
    // Not a member: a text, no task.
    menu->OnCommand(GuildAcademyMenuWin::CMD_LEAVE, 0);
    EXPECT_EQ(GuildAcademyLeaveTask::FindInstance(), nullptr);
    // A member pressing twice before answering gets one question.
    m_pkAcademy->SetAcademyMember(true);
    menu->OnCommand(GuildAcademyMenuWin::CMD_LEAVE, 0);
    menu->OnCommand(GuildAcademyMenuWin::CMD_LEAVE, 0);
    TickTasks(0.0f);
    menu->OnCommand(GuildAcademyMenuWin::CMD_LEAVE, 0);
    TickTasks(0.0f);
    std::size_t boxes = 0;
    for (RkWin* win : m_kMgr.GetOpenWindows()) {
        boxes += dynamic_cast<MsgBox*>(win) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(boxes, 1u);
    EXPECT_TRUE(World().empty());
}

TEST_F(GuildAcademyWinsTest, TheNoticeEditorOpensEmptyAndHandsItsTextToTheTask) {
    GuildAcademyNoticeEditorWin* editor = GuildAcademyNoticeEditorWin::New(nullptr);
    ASSERT_NE(editor, nullptr);
    EXPECT_STREQ(editor->GetName(), "GuildAcademyNoticeEditorWin");
    m_kMgr.Open(editor);
    editor->GetNoticeEdit()->SetText("draft");
    m_kMgr.Close(editor);
    m_kMgr.Open(editor);
    EXPECT_STREQ(editor->GetNoticeEdit()->GetText(), "");
    // An empty notice sends nothing and closes the editor.
    editor->OnCommand(GuildAcademyNoticeEditorWin::CMD_CONFIRM, 0);
    EXPECT_FALSE(m_kMgr.IsOpen(editor));
    EXPECT_EQ(GuildAcademyNotifyTask::FindInstance(), nullptr);
    m_kMgr.Open(editor);
    editor->GetNoticeEdit()->SetText("Meet at dusk");
    editor->OnCommand(GuildAcademyNoticeEditorWin::CMD_CONFIRM, 0);
    ASSERT_NE(GuildAcademyNotifyTask::FindInstance(), nullptr);
    EXPECT_EQ(GuildAcademyNotifyTask::FindInstance()->GetText(), "Meet at dusk");
    TickTasks(0.0f);
    EXPECT_EQ(World(), (std::vector<GameTestBytes>{GameTestMessage(
                           38, 36, AcademyBytes({AcademyLe16(13), GuildBytes({'M', 'e', 'e', 't', ' ', 'a', 't', ' ', 'd', 'u', 's', 'k', 0})}))}));
}

} // namespace
