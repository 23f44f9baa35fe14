// The academy page of the community windows on the demo layout: the information lines and
// the notice rows, the member list's columns, sorting and menu by the own guild grade, the
// buttons' requests and refusals, the history's kinds, and renamed and deleted characters.

#include "windows/guild/GuildAcademyWin.h"

#include "data/AccountCharData.h"
#include "data/ByteFields.h"
#include "tests/windows/guild/GuildDemoWinTest.h"
#include "tests/windows/guild/GuildNetTest.h"
#include "ui/MsgBox.h"
#include "ui/PopupMenuWin.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "ui/SlideListWin.h"
#include "windows/guild/AcademyCalendar.h"
#include "windows/guild/GuildAcademyNoticeEditorWin.h"
#include "windows/guild/GuildAcademyRequestTasks.h"
#include "windows/guild/GuildAcademyTask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

GuildBytes AwPadded(const char* text, std::size_t size) {
    GuildBytes field(size, 0);
    std::memcpy(field.data(), text, std::min(std::strlen(text), size));
    return field;
}

struct AcademyMember {
    const char* m_pcName;
    std::uint8_t m_ucLevel;
    bool m_bOnline;
    std::uint32_t m_uiYear;
    std::uint32_t m_uiMonth;
    std::uint32_t m_uiDay;
};

// 38/14: u16, first index, count, 109-byte records.
GuildBytes AcademyMembers(const std::vector<AcademyMember>& members) {
    GuildBytes body(6, 0);
    PutU16(body.data() + 4, static_cast<std::uint16_t>(members.size()));
    for (const AcademyMember& m : members) {
        GuildBytes record(109, 0);
        std::memcpy(record.data(), m.m_pcName, std::strlen(m.m_pcName));
        PutU16(record.data() + 85, m.m_bOnline ? 1 : 0);
        record[89] = 1;
        record[90] = m.m_ucLevel;
        PutU32(record.data() + 104, m.m_uiYear << 1 | m.m_uiMonth << 12 | m.m_uiDay << 16);
        body.insert(body.end(), record.begin(), record.end());
    }
    return body;
}

// 38/38: u32, the notice time (36 bytes), the writer (20), u16, the text.
GuildBytes AcademyNotice(const char* writer, const char* text) {
    GuildBytes body(62, 0);
    for (const auto& [at, value] : {std::pair{4 + 8, 18u}, std::pair{4 + 12, 5u}, std::pair{4 + 16, 8u},
                                    std::pair{4 + 20, 113u}}) {
        PutU32(body.data() + at, value);
    }
    std::memcpy(body.data() + 40, writer, std::strlen(writer));
    body.insert(body.end(), text, text + std::strlen(text) + 1);
    return body;
}

class GuildAcademyWinTest : public GuildDemoWinTest {
protected:
    void SetUp() override {
        GuildDemoWinTest::SetUp();
        m_kOldName = AccountCharData::Instance().GetCharName();
        AccountCharData::Instance().SetCharName("Me");
        GuildTask::New(&m_kPosts);
        m_pkAcademy = GuildAcademyTask::New(&m_kPosts);
        TickTasks(0.0f);
        m_pkWin = GuildAcademyWin::New(&m_kPosts);
        ASSERT_NE(m_pkWin, nullptr);
        World();
    }
    void TearDown() override {
        m_kMgr.CloseAll();
        GuildAcademyTask::Release();
        GuildTask::Release();
        AccountCharData::Instance().SetCharName(m_kOldName);
        GuildDemoWinTest::TearDown();
    }
    // In the guild "Lions" with the own grade.
    void Join(std::uint8_t ucGrade) {
        ASSERT_TRUE(GuildTaskTree::Take(4, 18, GuildDataMessage(77, "Lions")));
        ASSERT_TRUE(GuildTaskTree::Take(29, 27, MemberPage(0, {{"Me", ucGrade}, {"Boss", 0}})));
    }
    void ShowMembers(const std::vector<AcademyMember>& members) {
        ASSERT_TRUE(GuildTaskTree::Take(38, 14, AcademyMembers(members)));
        m_kMgr.Open(m_pkWin);
        m_pkWin->ShowTab(1);
    }
    std::vector<std::string> Column(SlideListWin* list, std::uint32_t column) const {
        std::vector<std::string> texts;
        for (std::int32_t row = 0; row < list->GetRowCount(); ++row) {
            texts.emplace_back(list->GetCellText(row, column));
        }
        return texts;
    }
    // The menu entries' tags as the right click on the row left them.
    std::vector<std::int32_t> MenuOn(std::int32_t row) {
        m_pkWin->GetMemberList()->SelectRow(row);
        m_pkWin->OnCommand(GuildAcademyWin::CMD_MEMBER_MENU, 0);
        std::vector<std::int32_t> tags;
        PopupMenuWin* menu = m_pkWin->GetMemberMenu();
        for (std::uint32_t i = 0; i < menu->GetItemCount(); ++i) {
            tags.push_back(menu->GetItem(i)->GetTag());
        }
        return tags;
    }
    static std::string Text3(std::uint32_t id) { return TextData3::GetText(id); }

    std::string m_kOldName;
    GuildPostRecorder m_kPosts;
    GuildAcademyTask* m_pkAcademy = nullptr;
    GuildAcademyWin* m_pkWin = nullptr;
};

TEST_F(GuildAcademyWinTest, ValueCIsShownInHoursAndMinutes) {
    const std::string format = TextData2::GetText(0xEFCFDD01);
    char expected[128] = {};
    std::snprintf(expected, sizeof(expected), format.c_str(), 1u, 2u);
    EXPECT_EQ(GuildAcademyWin::PlayTimeText(3725), expected);
    std::snprintf(expected, sizeof(expected), format.c_str(), 0u, 0u);
    EXPECT_EQ(GuildAcademyWin::PlayTimeText(59), expected);
}

TEST_F(GuildAcademyWinTest, TheNoticeBreaksAtLineFeedsAndAtSpacesWithinTheWidth) {
    // Ten bytes a row, cut back to the last space when a word would not fit.
    const auto fit = [](const std::string& rest) -> std::size_t {
        if (rest.size() <= 10) {
            return rest.size();
        }
        const std::size_t space = rest.rfind(' ', 10);
        return space == std::string::npos || space == 0 ? 10 : space;
    };
    EXPECT_EQ(GuildAcademyWin::WrapNotice("Meet\nat dusk", fit), (std::vector<std::string>{"Meet", "at dusk", ""}));
    // Each piece after a cut at a space begins with that space.
    EXPECT_EQ(GuildAcademyWin::WrapNotice("bring four potions", fit),
              (std::vector<std::string>{"bring four", " potions", ""}));
    // A row holds at most 255 bytes and never half a double-byte character.
    const std::string wide(300, '\xB0');
    const std::vector<std::string> rows = GuildAcademyWin::WrapNotice(wide, [](const std::string&) { return 0u; });
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].size(), 254u);
}

TEST_F(GuildAcademyWinTest, TheInformationTabShowsTheAcademyToMembersOnly) {
    m_kMgr.Open(m_pkWin);
    for (int i = 0; i < GuildAcademyWin::kInfoLines; ++i) {
        EXPECT_FALSE(m_pkWin->GetInfoLine(i)->IsShown()) << i;
    }
    EXPECT_FALSE(m_pkWin->GetNoticeButton()->IsShown());
    EXPECT_EQ(m_pkWin->GetNoticeList()->GetRowCount(), 0);
    Join(0);
    ASSERT_TRUE(GuildTaskTree::Take(38, 38, AcademyNotice("Talker", "Meet\nat dusk")));
    m_pkWin->Refresh();
    EXPECT_TRUE(m_pkWin->GetNoticeButton()->IsShown());
    EXPECT_TRUE(m_pkWin->GetInfoLine(0)->IsShown());
    // Eight head rows, the two lines and an empty last row.
    SlideListWin* notice = m_pkWin->GetNoticeList();
    ASSERT_EQ(notice->GetRowCount(), 11);
    EXPECT_EQ(std::string(notice->GetCellText(8, 0)), "Meet");
    EXPECT_EQ(std::string(notice->GetCellText(9, 0)), "at dusk");
    EXPECT_EQ(std::string(notice->GetCellText(10, 0)), "");
    // The writer and the date (2013-09-05 18:00 as the demo format prints it) in the head.
    EXPECT_NE(std::string(notice->GetCellText(3, 0)).find("Talker"), std::string::npos);
    std::tm when{};
    when.tm_hour = 18;
    when.tm_mday = 5;
    when.tm_mon = 8;
    when.tm_year = 113;
    const std::string date = FormatCalendarTime(when, TextData2::GetText(0x1A2B4123), 31);
    EXPECT_FALSE(date.empty());
    EXPECT_NE(std::string(notice->GetCellText(4, 0)).find(date), std::string::npos);
    // A member of grade 1 has no notice button; pressing it shows the box.
    Join(1);
    m_pkWin->Refresh();
    EXPECT_FALSE(m_pkWin->GetNoticeButton()->IsShown());
    m_pkWin->OnCommand(GuildAcademyWin::CMD_NOTICE, 0);
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkWin->GetNoticeEditor()));
    Join(0);
    m_pkWin->OnCommand(GuildAcademyWin::CMD_NOTICE, 0);
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkWin->GetNoticeEditor()));
}

TEST_F(GuildAcademyWinTest, MembersShowTheirDateWithoutZerosAndSortByLevelThenAsText) {
    ShowMembers({{"Walker", 9, true, 2013, 9, 5}, {"Sleepy", 10, false, 2012, 11, 20}, {"Abel", 30, false, 2013, 1, 2}});
    SlideListWin* list = m_pkWin->GetMemberList();
    EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"Abel", "Sleepy", "Walker"}));
    EXPECT_EQ(Column(list, 4), (std::vector<std::string>{"2013-1-2", "2012-11-20", "2013-9-5"}));
    // The first click on the level puts the highest first, the next the lowest.
    m_pkWin->OnCommand(GuildAcademyWin::CMD_SORT_LEVEL, 0);
    EXPECT_EQ(Column(list, 2), (std::vector<std::string>{"30", "10", "9"}));
    m_pkWin->OnCommand(GuildAcademyWin::CMD_SORT_LEVEL, 0);
    EXPECT_EQ(Column(list, 2), (std::vector<std::string>{"9", "10", "30"}));
    // A refresh sorts the level column as text.
    m_pkWin->Refresh();
    EXPECT_EQ(Column(list, 2), (std::vector<std::string>{"10", "30", "9"}));
    // The date column sorts as text as well.
    m_pkWin->OnCommand(GuildAcademyWin::CMD_SORT_LAST, 0);
    EXPECT_EQ(Column(list, 4), (std::vector<std::string>{"2012-11-20", "2013-1-2", "2013-9-5"}));
}

TEST_F(GuildAcademyWinTest, TheMemberMenuFollowsTheOwnGuildGrade) {
    ShowMembers({{"Me", 20, true, 2013, 1, 1}, {"Walker", 9, true, 2013, 9, 5}});
    using W = GuildAcademyWin;
    struct Case {
        std::int32_t m_iGrade;
        std::vector<std::int32_t> m_kEntries;
    };
    const Case cases[] = {
        {0, {W::MENU_WHISPER, W::MENU_ASK_33, W::MENU_ASK_138, W::MENU_ASK_41, W::MENU_EXPEL}},
        {1, {W::MENU_WHISPER, W::MENU_ASK_33, W::MENU_ASK_138, W::MENU_ASK_41}},
        {2, {W::MENU_WHISPER, W::MENU_ASK_33, W::MENU_ASK_138}},
        {3, {W::MENU_WHISPER, W::MENU_ASK_33, W::MENU_ASK_138}},
        {4, {W::MENU_WHISPER}},
        {-1, {W::MENU_WHISPER}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GuildAcademyWin::MenuEntriesFor(c.m_iGrade), c.m_kEntries) << c.m_iGrade;
    }
    Join(0);
    // Rows by name: "Me" first, then "Walker".
    EXPECT_EQ(MenuOn(1), cases[0].m_kEntries);
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkWin->GetMemberMenu()));
    // No menu on the own row, and the open one closes.
    EXPECT_TRUE(MenuOn(0).empty());
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkWin->GetMemberMenu()));
    // The entries send the row's name.
    m_pkWin->GetMemberList()->SelectRow(1);
    for (const std::int32_t code : {W::MENU_ASK_41, W::MENU_ASK_33, W::MENU_ASK_138}) {
        std::int32_t chosen = code;
        m_pkWin->OnMessage(GuildAcademyWin::kPopupChosen, &chosen, nullptr);
    }
    const GuildBytes name = AwPadded("Walker", 20);
    EXPECT_EQ(World(), (std::vector<GameTestBytes>{GameTestMessage(38, 41, name), GameTestMessage(38, 33, name),
                                                   GameTestMessage(38, 138, name)}));
    std::int32_t expel = W::MENU_EXPEL;
    m_pkWin->OnMessage(GuildAcademyWin::kPopupChosen, &expel, nullptr);
    ASSERT_NE(GuildAcademyMemberVanishTask::FindInstance(), nullptr);
    EXPECT_EQ(GuildAcademyMemberVanishTask::FindInstance()->GetName(), "Walker");
}

TEST_F(GuildAcademyWinTest, TheButtonsAskOrSayWhyNot) {
    ShowMembers({{"Walker", 9, true, 2013, 9, 5}});
    m_pkWin->OnCommand(GuildAcademyWin::CMD_LIST, 0);
    EXPECT_EQ(World(), (std::vector<GameTestBytes>{GameTestMessage(38, 11)}));
    // Not the academy master; no row for the party; outside guild and academy.
    m_pkWin->OnCommand(GuildAcademyWin::CMD_MASTER_ACTION, 0);
    m_pkWin->OnCommand(GuildAcademyWin::CMD_PARTY, 0);
    m_pkWin->GetMemberList()->SelectRow(0);
    m_pkWin->OnCommand(GuildAcademyWin::CMD_PARTY, 0);
    EXPECT_EQ(m_kPosts.m_kTexts, (std::vector<std::string>{TextData::GetText(0x3D634B4E), TextData::GetText(0x8AA587D4),
                                                           TextData::GetText(0x1D2F7C72)}));
    m_pkAcademy->SetMasterName(AwPadded("Me", 20).data());
    m_pkWin->OnCommand(GuildAcademyWin::CMD_MASTER_ACTION, 0);
    EXPECT_EQ(World(), (std::vector<GameTestBytes>{GameTestMessage(38, 31, AwPadded("Walker", 20))}));
    // The page buttons name their pages.
    m_kPosts.Clear();
    m_pkWin->OnCommand(GuildAcademyWin::CMD_WEDDING, 0);
    EXPECT_TRUE(m_kPosts.Heard(GuildAcademyWin::kPostPage));
}

TEST_F(GuildAcademyWinTest, TheHistoryShowsItsFourKindsAndTheCharactersFollowRenames) {
    GuildBytes history = {0x88, 0x31, 0, 0, 3, 0, 0, 0};
    for (const auto& [name, kind] : {std::pair{"Walker", 100u}, std::pair{"Odd", 7u}, std::pair{"Sleepy", 103u}}) {
        GuildBytes record(32, 0);
        PutU16(record.data() + 4, 2026);
        record[6] = 11;
        record[7] = 3;
        std::memcpy(record.data() + 8, name, std::strlen(name));
        PutU32(record.data() + 28, kind);
        history.insert(history.end(), record.begin(), record.end());
    }
    ASSERT_TRUE(GuildTaskTree::Take(38, 144, history));
    ShowMembers({{"Walker", 9, true, 2013, 9, 5}, {"Sleepy", 12, false, 2013, 9, 6}});
    SlideListWin* historyList = m_pkWin->GetHistoryList();
    EXPECT_EQ(Column(historyList, 1), (std::vector<std::string>{"Walker", "Sleepy"}));
    EXPECT_EQ(Column(historyList, 0), (std::vector<std::string>{"2026-11-3", "2026-11-3"}));
    EXPECT_EQ(Column(historyList, 2), (std::vector<std::string>{Text3(0x4C8D4E49), Text3(0x498B5859)}));
    // A rename follows the member; one of no member and not the master changes nothing.
    m_pkWin->RenameName(MakeCharName("Walker"), MakeCharName("Runner"));
    EXPECT_EQ(Column(m_pkWin->GetMemberList(), 0), (std::vector<std::string>{"Runner", "Sleepy"}));
    m_pkWin->RenameName(MakeCharName("Nobody"), MakeCharName("Somebody"));
    EXPECT_EQ(Column(m_pkWin->GetMemberList(), 0), (std::vector<std::string>{"Runner", "Sleepy"}));
    // The master's rename reaches the academy; an empty new name changes nothing.
    m_pkAcademy->SetMasterName(AwPadded("Talker", 20).data());
    m_pkWin->RenameName(MakeCharName("Talker"), MakeCharName(""));
    EXPECT_EQ(m_pkAcademy->GetMasterName(), "Talker");
    m_pkWin->RenameName(MakeCharName("Talker"), MakeCharName("Teller"));
    EXPECT_EQ(m_pkAcademy->GetMasterName(), "Teller");
    // A deleted member leaves the list; deleting someone else changes nothing.
    m_pkWin->RemoveName(MakeCharName("Nobody"));
    m_pkWin->RemoveName(MakeCharName("Sleepy"));
    EXPECT_EQ(Column(m_pkWin->GetMemberList(), 0), (std::vector<std::string>{"Runner"}));
}

} // namespace
