// The guild window on the demo layout, following the guild model: outside a guild it
// shows no information and no members; in one it lists the members with their grade
// names, keeps its sort order over a refresh, leaves out history kinds without a text,
// breaks the notice at line feeds, and offers the member commands of the own grade; it
// opens the notice editor for the grades that may write (which sends the notice whole),
// shows the emblem in the master's states, follows renamed and deleted members, and posts
// each of its messages once.

#include "windows/guild/GuildWin.h"

#include "tests/windows/guild/GuildWindowTest.h"
#include "ui/ColumnBut.h"
#include "ui/EditWin.h"
#include "ui/FontSlots.h"
#include "ui/GuildEmblemIcon.h"
#include "ui/RkFont.h"
#include "ui/RkWinText.h"
#include "ui/SlideListWin.h"
#include "windows/guild/GuildMemberMenu.h"
#include "windows/guild/GuildNoticeEditorWin.h"
#include "windows/guild/GuildRequestTasks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A member page whose records carry a level (offset 96) and, for the first, the online bit.
GuildBytes LevelledPage(const std::vector<std::tuple<const char*, std::uint8_t, std::uint8_t>>& members) {
    std::vector<std::pair<const char*, std::uint8_t>> named;
    for (const auto& [name, grade, level] : members) {
        named.emplace_back(name, grade);
    }
    GuildBytes body = MemberPage(0, named);
    for (std::size_t i = 0; i < members.size(); ++i) {
        body[6 + CGuildMember::kRecordSize * i + 96] = std::get<2>(members[i]);
    }
    return body;
}

class GuildWinTest : public GuildWindowTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GuildWindowTest::SetUp());
        m_pkWin = GuildWin::New(&m_kPosts);
        ASSERT_NE(m_pkWin, nullptr);
    }
    void Join() {
        ASSERT_TRUE(GuildTaskTree::Take(4, 18, GuildDataMessage(77, "Lions")));
        ASSERT_TRUE(GuildTaskTree::Take(29, 27,
                                        LevelledPage({{"Me", 0, 30}, {"Talker", 2, 12}, {"Odd", 5, 8}, {"Ghost", 3, 0}})));
    }
    GuildWin* m_pkWin = nullptr;
};

TEST_F(GuildWinTest, OutsideAGuildNothingIsShown) {
    m_pkWin->ShowInfoTab();
    for (int i = 0; i < GuildWin::kInfoLines; ++i) {
        ASSERT_NE(m_pkWin->GetInfoLine(i), nullptr);
        EXPECT_FALSE(m_pkWin->GetInfoLine(i)->IsShown());
    }
    EXPECT_EQ(m_pkWin->GetNoticeList()->GetRowCount(), 0);
    m_pkWin->ShowMemberTab();
    EXPECT_EQ(m_pkWin->GetMemberList()->GetRowCount(), 0);
}

TEST_F(GuildWinTest, MembersAreListedWithGradeNamesAndKeepTheirOrder) {
    Join();
    m_pkWin->ShowMemberTab();
    // A member without a level is not listed; grade 5 has no name of its own. The names
    // come in the order of the first column.
    EXPECT_EQ(Cells(m_pkWin->GetMemberList(), 0), (std::vector<std::string>{"Me", "Odd", "Talker"}));
    EXPECT_EQ(Cells(m_pkWin->GetMemberList(), 2), (std::vector<std::string>{"30", "8", "12"}));
    EXPECT_EQ(Cells(m_pkWin->GetMemberList(), 3)[1], "default");
    m_pkWin->OnCommand(GuildWin::CMD_SORT_FIRST + 2, 0);
    const std::vector<std::string> sorted = Cells(m_pkWin->GetMemberList(), 0);
    m_pkWin->OnMessage(GuildWin::kGuildChanged, nullptr, nullptr);
    EXPECT_EQ(Cells(m_pkWin->GetMemberList(), 0), sorted);
    // The information tab shows its lines once in a guild.
    m_pkWin->ShowInfoTab();
    EXPECT_TRUE(m_pkWin->GetInfoLine(0)->IsShown());
    EXPECT_EQ(m_pkWin->GetMemberList()->GetRowCount(), 0) << "the member list is filled on its tab only";
}

TEST_F(GuildWinTest, OnlyHistoryKindsWithATextAreListed) {
    Join();
    GuildBytes history(8, 0);
    PutU16(history.data(), 12672);
    const std::uint32_t kinds[] = {0, 4, 9, 13, 14, 10};
    PutU16(history.data() + 4, static_cast<std::uint16_t>(std::size(kinds)));
    for (const std::uint32_t kind : kinds) {
        GuildBytes record(32, 0);
        PutU16(record.data() + 4, 2026);
        record[6] = 12;
        record[7] = 17;
        std::memcpy(record.data() + 8, "Talker", 6);
        PutU32(record.data() + 28, kind);
        history.insert(history.end(), record.begin(), record.end());
    }
    ASSERT_TRUE(GuildTaskTree::Take(29, 254, history));
    m_pkWin->ShowHistoryTab();
    EXPECT_EQ(m_pkWin->GetHistoryList()->GetRowCount(), 3);
    EXPECT_EQ(Cells(m_pkWin->GetHistoryList(), 0)[0], "2026-12-17");
    // A history the message does not hold is refused whole.
    PutU16(history.data() + 4, 7);
    ASSERT_TRUE(GuildTaskTree::Take(29, 254, history));
    EXPECT_EQ(m_pkGuild->GetHistory().size(), std::size(kinds));
}

TEST_F(GuildWinTest, TheNoticeBreaksAtLineFeedsAndAtTheWidth) {
    RkFont* font = GetFontByIndex(2);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(GuildWin::WrapNotice("one\ntwo\n\nthree", font, 400),
              (std::vector<std::string>{"one", "two", "", "three"}));
    const std::vector<std::string> rows = GuildWin::WrapNotice("abcdefghij abcdefghij abcdefghij", font, 60);
    ASSERT_GT(rows.size(), 1u);
    std::string joined;
    for (const std::string& row : rows) {
        SpSize size;
        font->GetTextExtent(row.c_str(), static_cast<int>(row.size()), size);
        EXPECT_LE(size.cx, 60);
        joined += row;
    }
    EXPECT_EQ(joined, "abcdefghij abcdefghij abcdefghij");
    // A double-byte character is never split.
    for (const std::string& row : GuildWin::WrapNotice("\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1", font, 20)) {
        EXPECT_EQ(row.size() % 2, 0u);
    }
}

TEST_F(GuildWinTest, TheMemberMenuOffersTheOwnGradesCommands) {
    Join();
    m_pkWin->ShowMemberTab();
    SlideListWin* list = m_pkWin->GetMemberList();
    const std::vector<std::string> names = Cells(list, 0);
    const auto rowOf = [&](const char* name) {
        return static_cast<std::int32_t>(std::find(names.begin(), names.end(), name) - names.begin());
    };
    list->SelectRow(rowOf("Me"));
    m_pkWin->OnCommand(GuildWin::CMD_MEMBER_MENU, 0);
    EXPECT_EQ(m_pkWin->GetMenuCommands(), (std::vector<std::int32_t>{GuildMemberMenu::kReleaseAcademyMaster}));
    list->SelectRow(rowOf("Talker"));
    m_pkWin->OnCommand(GuildWin::CMD_MEMBER_MENU, 0);
    EXPECT_EQ(m_pkWin->GetMenuCommands().size(), 8u);
    // Choosing removal starts the removal task for that member.
    std::int32_t remove = GuildMemberMenu::kRemove;
    m_pkWin->OnMessage(GuildWin::kPopupChosen, &remove, nullptr);
    ASSERT_NE(GuildMemberVanishTask::FindInstance(), nullptr);
    EXPECT_EQ(GuildMemberVanishTask::FindInstance()->GetName(), "Talker");
}

TEST_F(GuildWinTest, TheNoticeEditorOpensForWritersAndSendsTheNoticeWhole) {
    Join();
    auto* editor = dynamic_cast<GuildNoticeEditorWin*>(m_pkWin->GetNoticeEditor());
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->GetNoticeEdit(), nullptr);
    m_pkWin->ShowInfoTab();
    m_pkWin->OnCommand(GuildWin::CMD_NOTICE_EDIT, 0);
    EXPECT_TRUE(m_kMgr.IsOpen(editor));

    // 400 characters with line feeds reach the server as they were typed.
    std::string notice = "Welcome to the Lions!\nWar practice at dusk.\n\n";
    while (notice.size() < GuildNoticeEditorWin::kMaxNoticeLength) {
        notice += notice.size() % 50 == 0 ? '\n' : static_cast<char>('a' + notice.size() % 26);
    }
    editor->GetNoticeEdit()->SetText(notice.c_str());
    ASSERT_EQ(std::string(editor->GetNoticeEdit()->GetText()), notice);
    World();
    editor->OnCommand(GuildNoticeEditorWin::CMD_CONFIRM, 0);
    EXPECT_FALSE(m_kMgr.IsOpen(editor));
    TickTasks(0.0f);
    GameTestBytes body = {static_cast<std::uint8_t>((notice.size() + 1) & 0xFF),
                          static_cast<std::uint8_t>((notice.size() + 1) >> 8)};
    body.insert(body.end(), notice.begin(), notice.end());
    body.push_back(0);
    EXPECT_EQ(World(), (std::vector<GameTestBytes>{GameTestMessage(29, 16, body)}));
    ASSERT_NE(GuildNotifyTask::FindInstance(), nullptr);
    GuildBytes reply(2, 0);
    PutU16(reply.data(), CGuild::kSuccess);
    GuildTaskTree::Take(29, 17, reply);
    TickTasks(0.0f);
    EXPECT_EQ(GuildNotifyTask::FindInstance(), nullptr);

    // An empty notice starts nothing; the editor still closes.
    m_pkWin->OnCommand(GuildWin::CMD_NOTICE_EDIT, 0);
    editor->GetNoticeEdit()->SetText("");
    editor->OnCommand(GuildNoticeEditorWin::CMD_CONFIRM, 0);
    TickTasks(0.0f);
    EXPECT_TRUE(World().empty());
    EXPECT_FALSE(m_kMgr.IsOpen(editor));

    // A grade that may not write gets a box instead.
    ASSERT_TRUE(GuildTaskTree::Take(29, 27, LevelledPage({{"Me", 3, 30}})));
    m_pkWin->OnCommand(GuildWin::CMD_NOTICE_EDIT, 0);
    EXPECT_FALSE(m_kMgr.IsOpen(editor));
}

TEST_F(GuildWinTest, ALongNoticeWrapsAndKeepsItsLineFeeds) {
    Join();
    std::string text = "First line\n\nThird line\n";
    const std::string lastLine(380 - text.size(), 'w');
    text += lastLine;
    GuildBytes notice(62, 0);
    std::memcpy(notice.data() + 40, "Me", 2);
    notice.insert(notice.end(), text.begin(), text.end());
    notice.push_back(0);
    ASSERT_TRUE(GuildTaskTree::Take(29, 45, notice));
    m_pkWin->ShowInfoTab();
    const std::vector<std::string> rows = Cells(m_pkWin->GetNoticeList(), 0);
    // Eight heading rows, then the text: a row per line, the long line over several rows.
    ASSERT_GT(rows.size(), 8u + 4u);
    EXPECT_EQ(std::vector<std::string>(rows.begin() + 8, rows.begin() + 11),
              (std::vector<std::string>{"First line", "", "Third line"}));
    std::string rest;
    for (std::size_t i = 11; i < rows.size(); ++i) {
        rest += rows[i];
    }
    EXPECT_EQ(rest, lastLine);
}

TEST_F(GuildWinTest, TheEmblemShowsTheMastersStates) {
    Join();
    m_pkWin->ShowInfoTab();
    GuildEmblemIcon* icon = m_pkWin->GetEmblemIcon();
    ColumnBut* button = m_pkWin->GetEmblemButton();
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(button, nullptr);
    // Before any emblem message the master is offered the button.
    EXPECT_TRUE(button->IsShown());
    EXPECT_FALSE(icon->IsShown());
    const struct {
        std::uint8_t m_ucState;
        bool m_bButton;
        bool m_bPressed;
        bool m_bDimmed;
    } kStates[] = {{0, false, false, false}, {1, false, false, true}, {3, false, false, false},
                   {4, true, false, false},  {255, true, true, false}};
    for (const auto& state : kStates) {
        SCOPED_TRACE(static_cast<int>(state.m_ucState));
        m_pkWin->SetGuildEmblem(0, 9, state.m_ucState);
        EXPECT_TRUE(m_pkWin->IsEmblemShown());
        EXPECT_TRUE(icon->IsShown());
        EXPECT_EQ(button->IsShown(), state.m_bButton);
        EXPECT_EQ(button->IsSelected(), state.m_bPressed);
        EXPECT_EQ(m_pkWin->IsEmblemDimmed(), state.m_bDimmed);
        // The master may ask for the picker while the emblem is not waiting or refused.
        World();
        m_pkWin->OnCommand(GuildWin::CMD_EMBLEM, 0);
        const bool asks = state.m_ucState == 0 || state.m_ucState == 255;
        EXPECT_EQ(World(), asks ? std::vector<GameTestBytes>{GameTestMessage(29, 257)} : std::vector<GameTestBytes>{});
    }
    // Another tab hides the emblem; an atlas that does not exist shows none.
    m_pkWin->ShowMemberTab();
    EXPECT_FALSE(icon->IsShown());
    EXPECT_FALSE(button->IsShown());
    m_pkWin->ShowInfoTab();
    m_pkWin->SetGuildEmblem(GuildEmblemIcon::kNone, 0, 0);
    EXPECT_FALSE(m_pkWin->IsEmblemShown());
    m_pkWin->ClearGuildEmblem();
    EXPECT_FALSE(icon->IsShown());
}

TEST_F(GuildWinTest, RenamedAndDeletedMembersFollowInTheList) {
    Join();
    m_pkWin->ShowMemberTab();
    const auto name = [](const char* text) {
        CharName field{};
        std::memcpy(field.data(), text, std::strlen(text));
        return field;
    };
    m_pkWin->RenameName(name("Talker"), name("Speaker"));
    EXPECT_EQ(Cells(m_pkWin->GetMemberList(), 0), (std::vector<std::string>{"Me", "Odd", "Speaker"}));
    m_pkWin->RemoveName(name("Odd"));
    EXPECT_EQ(Cells(m_pkWin->GetMemberList(), 0), (std::vector<std::string>{"Me", "Speaker"}));
    m_pkWin->RenameName(name("Nobody"), name("Somebody"));
    m_pkWin->RemoveName(name("Nobody"));
    EXPECT_EQ(Cells(m_pkWin->GetMemberList(), 0), (std::vector<std::string>{"Me", "Speaker"}));
}

TEST_F(GuildWinTest, EachPostReachesTheGameOnce) {
    Join();
    m_kPosts.Clear();
    m_pkWin->OnCommand(GuildWin::CMD_WAR, 0);
    EXPECT_EQ(m_kPosts.m_kIds, (std::vector<std::uint32_t>{GuildWin::kPostWarWin}));
}

} // namespace
