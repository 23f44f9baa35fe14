// The guild windows alone, drawn by the window manager on the OpenGL device (llvmpipe) with
// the demo data and the guild model fed by the guild messages: the war board with twelve
// guilds and two wars (the countdown three seconds on, the second guild chosen), the
// notice editor with a notice typed, and the guild window's information tab with the
// members, the notice and the guild's emblem. Compared with GuildWarBoard.png,
// GuildNoticeEditor.png and GuildWinInfo.png in GUILD_WINDOWS_REFERENCE_DIR (written instead
// when GUILD_WINDOWS_WRITE_REFERENCE is "1"; a changed reference is a reviewed change).
// Time is the guild task's clock, set by the test, never the wall clock.

#include "data/AccountCharData.h"
#include "data/DataFileCheckList.h"
#include "data/DataTableCatalogue.h"
#include "tests/client/gl/WindowCaptureTest.h"
#include "tests/ui/IconTestSupport.h"
#include "tests/windows/guild/GuildTestSupport.h"
#include "ui/EditWin.h"
#include "ui/GuildEmblemIcon.h"
#include "ui/SlideListWin.h"
#include "windows/guild/GuildNoticeEditorWin.h"
#include "windows/guild/GuildWarStateWin.h"
#include "windows/guild/GuildWin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <string>

namespace {

constexpr int kGuildShotTolerance = 24;
constexpr double kGuildShotOutlierShare = 0.01;

GuildBytes GuildText(const std::string& text, std::size_t size) {
    GuildBytes field(size, 0);
    std::memcpy(field.data(), text.data(), std::min(text.size(), size));
    return field;
}

class GuildWindowsCaptureTest : public WindowCaptureTest {
protected:
    void Start(const char* pcName, std::uint32_t uiWidth, std::uint32_t uiHeight) {
        ASSERT_NO_FATAL_FAILURE(StartCapture(pcName, uiWidth, uiHeight));
        UseImageConverterWithPng();
        DataFileCheckList::Instance().Reset();
        ASSERT_TRUE(LoadDataTables([](int) {}));
        ASSERT_TRUE(TextData::Load("ResSystem\\TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem\\TextData2.zrn"));
        ASSERT_TRUE(TextData3::Load("ResSystem\\TextData3.zrn"));
        m_kOldName = AccountCharData::Instance().GetCharName();
        AccountCharData::Instance().SetCharName("Demo");
        m_spTree = std::make_unique<GuildTaskTree>();
        GuildTask::New();
        TickTasks(0.0f);
        // The guild "Lions" (propensity 2), its master Demo and three members, two online.
        GuildBytes data = GuildDataMessage(77, "Lions");
        data[4 + CGuild::kPropensityOffset] = 2;
        data[4 + CGuild::kSecondPropensityOffset] = 2;
        // Noon of 2026-01-01 (UTC): the same day in the time zones a test runs in.
        PutU32(data.data() + 4 + CGuild::kFoundingTimeOffset, 1767268800);
        ASSERT_TRUE(GuildTaskTree::Take(4, 18, data));
        GuildBytes members = MemberPage(0, {{"Demo", 0}, {"Talker", 2}, {"Archer", 3}, {"Healer", 4}});
        for (std::size_t i = 0; i < 4; ++i) {
            std::uint8_t* record = members.data() + 6 + CGuildMember::kRecordSize * i;
            record[CGuildMember::kByteCOffset] = 1;
            record[CGuildMember::kByteDOffset] = static_cast<std::uint8_t>(30 - 5 * i);
            record[CGuildMember::kStateOffset] = i < 2 ? 1 : 0;
        }
        ASSERT_TRUE(GuildTaskTree::Take(29, 27, members));
    }
    void TearDown() override {
        m_spTree.reset();
        ClearIconCaches();
        AccountCharData::Instance().SetCharName(m_kOldName);
        TextData2::ReleaseInstance();
        TextData3::ReleaseInstance();
        WindowCaptureTest::TearDown();
    }
    void Compare(const char* pcFile) {
        CompareWithReference("GUILD_WINDOWS_REFERENCE_DIR", "GUILD_WINDOWS_WRITE_REFERENCE", pcFile, Draw(),
                             kGuildShotTolerance, kGuildShotOutlierShare);
    }

    std::unique_ptr<GuildTaskTree> m_spTree;
    std::string m_kOldName;
};

TEST_F(GuildWindowsCaptureTest, TheWarBoardWithTwelveGuildsAndTwoWars) {
    ASSERT_NO_FATAL_FAILURE(Start("guild_war_board", 530, 480));
    GuildWarStateWin* pkWin = PlaceTopLeft(GuildWarStateWin::New(nullptr));
    ASSERT_NE(pkWin, nullptr);
    m_pkMgr->Open(pkWin);
    pkWin->SetPos(5, 5);
    // Twelve guilds of the three propensities, some without a second name or a rank.
    const char* names[] = {"Lions", "Bears",  "Wolves", "Owls",   "Hawks", "Foxes",
                           "Stags", "Otters", "Ravens", "Boars", "Lynxes", "Herons"};
    const char* seconds[] = {"Demo", "Bruin", "Fang", "", "Talon", "Red", "Antler", "", "Quill", "Tusk", "Tuft", "Reed"};
    GuildBytes list(5, 0);
    PutU16(list.data(), CGuild::kSuccess);
    list[2] = 1;
    PutU16(list.data() + 3, 12);
    for (std::uint32_t i = 0; i < 12; ++i) {
        GuildBytes entry(CGuild::kListEntrySize, 0);
        PutU32(entry.data(), 77 + i);
        const GuildBytes name = GuildText(names[i], 16);
        std::copy(name.begin(), name.end(), entry.begin() + 4);
        entry[20] = static_cast<std::uint8_t>(i % 3);
        PutU16(entry.data() + 23, i % 4 == 3 ? 0xFFFF : static_cast<std::uint16_t>(3 * i + 1));
        const GuildBytes second = GuildText(seconds[i], 16);
        std::copy(second.begin(), second.end(), entry.begin() + 26);
        list.insert(list.end(), entry.begin(), entry.end());
    }
    ASSERT_TRUE(GuildTaskTree::Take(29, 37, list));
    // The war asked for at 100: the one declared on the Bears, the one the Wolves declared.
    TickTasks(100.0f);
    GuildBytes wars = WarListMessage({{78, 1}, {79, 2}});
    for (std::size_t i = 0; i < 2; ++i) {
        std::uint8_t* record = wars.data() + 5 + GuildWarEntry::kSize * i;
        std::memcpy(record + 4, i == 0 ? "Bears" : "Wolves", i == 0 ? 5 : 6);
        PutU32(record + 22, i == 0 ? 600 : 3000);
        PutU32(record + GuildWarEntry::kDeclaringGuildOffset, i == 0 ? 77 : 79);
        PutU32(record + 164, i == 0 ? 3 : 12);
        PutU32(record + 206, i == 0 ? 5 : 9);
    }
    ASSERT_TRUE(GuildTaskTree::Take(29, 39, wars));
    pkWin->RefreshList(0);
    pkWin->RefreshList(1);
    pkWin->GetGuildList()->SelectRow(1);
    pkWin->GetGuildList()->Refresh();
    TickTasks(103.0f);
    pkWin->Update(103.0f);
    Compare("GuildWarBoard.png");
}

TEST_F(GuildWindowsCaptureTest, TheNoticeEditorWithANoticeTyped) {
    ASSERT_NO_FATAL_FAILURE(Start("guild_notice_editor", 350, 310));
    GuildNoticeEditorWin* pkWin = PlaceTopLeft(GuildNoticeEditorWin::New(nullptr));
    ASSERT_NE(pkWin, nullptr);
    m_pkMgr->Open(pkWin);
    pkWin->SetPos(5, 5);
    ASSERT_NE(pkWin->GetNoticeEdit(), nullptr);
    pkWin->GetNoticeEdit()->SetText("Guild war against the Wolves tonight.\nMeet at the gate.");
    pkWin->GetNoticeEdit()->DropFocus(true);
    Compare("GuildNoticeEditor.png");
}

TEST_F(GuildWindowsCaptureTest, TheGuildWindowsInformationTabWithTheEmblem) {
    ASSERT_NO_FATAL_FAILURE(Start("guild_win_info", 430, 470));
    GuildBytes notice(62, 0);
    // The time's breakdown as the server sends it: 2026-01-02 20:30.
    PutU32(notice.data(), 1767385800);
    const std::int32_t breakdown[] = {0, 30, 20, 2, 0, 126, 5, 1, 0};
    for (std::size_t i = 0; i < std::size(breakdown); ++i) {
        PutU32(notice.data() + 4 + 4 * i, static_cast<std::uint32_t>(breakdown[i]));
    }
    std::memcpy(notice.data() + 40, "Demo", 4);
    const std::string text = "Guild war against the Wolves tonight.\nMeet at the gate.";
    notice.insert(notice.end(), text.begin(), text.end());
    notice.push_back(0);
    ASSERT_TRUE(GuildTaskTree::Take(29, 45, notice));
    GuildWin* pkWin = PlaceTopLeft(GuildWin::New(nullptr));
    ASSERT_NE(pkWin, nullptr);
    m_pkMgr->Open(pkWin);
    pkWin->SetPos(5, 5);
    pkWin->SetGuildEmblem(2, 9, 0);
    ASSERT_TRUE(pkWin->IsEmblemShown());
    // The notice scrolled to its text.
    pkWin->GetNoticeList()->SetFirstVisible(6);
    pkWin->GetNoticeList()->Refresh();
    Compare("GuildWinInfo.png");
}

} // namespace
