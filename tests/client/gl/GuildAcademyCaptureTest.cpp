// The guild academy's windows alone, drawn by the window manager on the OpenGL device
// (llvmpipe) with the demo data: the academy menu, the academy list with six academies
// sorted by their second figure, the ranking of five places, the hall of fame of four
// characters, the notice editor with a notice typed, the academy page's information and
// member tabs, the money and item rewards and the academy storage. Compared with
// AcademyMenu.png, AcademySelect.png, AcademyRanking.png, AcademyHallOfFame.png,
// AcademyNoticeEditor.png, AcademyWinInfo.png, AcademyWinMembers.png, AcademyMoneyReward.png,
// AcademyItemReward.png and AcademyStorage.png in GUILD_ACADEMY_WINDOWS_REFERENCE_DIR (written instead when
// GUILD_ACADEMY_WINDOWS_WRITE_REFERENCE is "1"; a changed reference is a reviewed change).
// Nothing here moves with time: each window is drawn once as it stands.

#include "app/RkFrameMgr.h"
#include "data/AccountCharData.h"
#include "data/ByteFields.h"
#include "data/RowScanTables.h"
#include "data/ItemFactory.h"
#include "game/GameFrameWork.h"
#include "game/ITask.h"
#include "tests/windows/guild/GuildTestSupport.h"
#include "tests/client/gl/WindowCaptureTest.h"
#include "ui/EditWin.h"
#include "windows/guild/AcademyStorageModel.h"
#include "windows/guild/GuildAcademyHallOfFameWin.h"
#include "windows/guild/GuildAcademyMenuWin.h"
#include "windows/guild/GuildAcademyNoticeEditorWin.h"
#include "windows/guild/GuildAcademyRankingWin.h"
#include "windows/guild/GuildAcademySelectWin.h"
#include "windows/guild/GuildAcademyRewardWins.h"
#include "windows/guild/GuildAcademyStorageWin.h"
#include "windows/guild/GuildAcademyTask.h"
#include "windows/guild/GuildAcademyWin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Each test builds message bodies byte by byte, hands them to the task tree as if a server had
// sent them, opens one window and compares what is drawn with a stored picture. Start sets up the
// capture, texts, character name and academy tasks, and StartGame adds the game framework and a
// guild on top of it. The Put helpers append fields in wire order, so the order of calls is the
// message layout. Data goes in before Compare, which draws at once. TearDown undoes the shared
// state, also after a test that stopped early.
constexpr int kAcademyShotTolerance = 24;
constexpr double kAcademyShotOutlierShare = 0.01;

using AcademyBytes = std::vector<std::uint8_t>;

// Writes a fixed-width text field: the text, then zeros up to size, so "Lions" in 16 bytes is 5
// letters and 11 zeros. Longer text is cut at size, and a text that fills the field has no
// terminating zero.
void AcademyPut(AcademyBytes& bytes, const char* text, std::size_t size) {
    AcademyBytes field(size, 0);
    std::memcpy(field.data(), text, std::min(std::strlen(text), size));
    bytes.insert(bytes.end(), field.begin(), field.end());
}

// Low byte first by shifting, whatever the host's byte order: 6576 is 0x19B0 and goes out as B0
// 19.
void AcademyPut16(AcademyBytes& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The low half goes first, which together with AcademyPut16 gives four bytes in little-endian
// order.
void AcademyPut32(AcademyBytes& bytes, std::uint32_t value) {
    AcademyPut16(bytes, static_cast<std::uint16_t>(value));
    AcademyPut16(bytes, static_cast<std::uint16_t>(value >> 16));
}

// Nine calendar fields (seconds first).
void AcademyPutDate(AcademyBytes& bytes, std::uint32_t day, std::uint32_t month, std::uint32_t year) {
    // This is 36 bytes in the order of C's tm, with the time fixed at 12:00:00. Months count from
    // 0 and the year from 1900, so 1, 11, 2026 means 1 December and is written as 1, 11, 126. The
    // subtraction is unsigned, so a year before 1900 would wrap.
    for (const std::uint32_t field : {0u, 0u, 12u, day, month, year - 1900, 0u, 0u, 0u}) {
        AcademyPut32(bytes, field);
    }
}

// Holds what the tests share and must be put back afterwards: the root task, the character's real
// name and whether a game framework was registered. A test calls either Start or StartGame first,
// since SetUp does not do it.
class GuildAcademyCaptureTest : public WindowCaptureTest {
protected:
    // The ASSERT macros return only from the function they stand in, so callers wrap this in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void Start(const char* pcName, std::uint32_t uiWidth, std::uint32_t uiHeight) {
        ASSERT_NO_FATAL_FAILURE(StartCapture(pcName, uiWidth, uiHeight));
        ASSERT_TRUE(TextData2::Load("ResSystem\\TextData2.zrn"));
        ASSERT_TRUE(TextData3::Load("ResSystem\\TextData3.zrn"));
        // Saved before it is overwritten, because the character data is a singleton that outlives
        // the test; TearDown writes the name back.
        m_kOldName = AccountCharData::Instance().GetCharName();
        AccountCharData::Instance().SetCharName("Demo");
        // The root must be in place before the tasks are created and ticked. The smart pointer
        // keeps it alive until TearDown has finished its tree.
        m_spRoot = new ITask();
        ITask::SetRootTask(m_spRoot);
        GuildAcademyTask::New(nullptr);
        GuildAcademySelectTask::New(nullptr);
        // One round with no time passing, run after both tasks exist and before a test asks them
        // for windows or sends them messages.
        TickTasks(0.0f);
    }
    // The game tables (items), the academy storage's game framework and the own guild,
    // with Demo its master.
    void StartGame(const char* pcName, std::uint32_t uiWidth, std::uint32_t uiHeight) {
        ASSERT_NO_FATAL_FAILURE(Start(pcName, uiWidth, uiHeight));
        ASSERT_NO_FATAL_FAILURE(LoadGameTables());
        // The flag set next tells TearDown that there is a framework to shut down; tests that use
        // only Start leave it false.
        RkFrameMgr::Instance().Register(new GameFrameWork);
        m_bGame = true;
        GuildTask::New(nullptr);
        TickTasks(0.0f);
        // The guild comes first and its member page second. "Demo" in the page is the name Start
        // gave the own character, which is how the player is found among the members.
        Take(4, 18, GuildDataMessage(77, "Lions"));
        Take(29, 27, MemberPage(0, {{"Demo", 0}, {"Talker", 2}}));
    }
    // Runs even when Start failed halfway, hence the checks on the manager, the flag and the root.
    // Windows are closed first, while the tasks they belong with still exist.
    void TearDown() override {
        if (m_pkMgr) {
            m_pkMgr->CloseAll();
        }
        GuildTask::Release();
        if (m_bGame) {
            RkFrameMgr::Instance().Shutdown();
        }
        GuildAcademyTask::Release();
        GuildAcademySelectTask::Release();
        if (m_spRoot) {
            // The tree is finished and then ticked while it is still the root. Clearing the root
            // first would leave the tick without this tree to work on.
            ITask::FinishTree(m_spRoot);
            TickTasks(0.0f);
            ITask::SetRootTask(nullptr);
            m_spRoot = nullptr;
        }
        AccountCharData::Instance().SetCharName(m_kOldName);
        TextData2::ReleaseInstance();
        TextData3::ReleaseInstance();
        // The base class goes last, since the steps above still use the window manager inherited
        // from it.
        WindowCaptureTest::TearDown();
    }
    // The window is drawn during this call, so data, tab, position and focus must all be settled
    // before it.
    void Compare(const char* pcFile) {
        CompareWithReference("GUILD_ACADEMY_WINDOWS_REFERENCE_DIR", "GUILD_ACADEMY_WINDOWS_WRITE_REFERENCE", pcFile,
                             Draw(), kAcademyShotTolerance, kAcademyShotOutlierShare);
    }
    // A null window is a fatal failure here, so callers wrap the call and do not go on to draw. A
    // window that is already open is not opened again but is still moved to the common corner.
    void OpenTopLeft(RkWin* pkWin) {
        ASSERT_NE(pkWin, nullptr);
        if (!m_pkMgr->IsOpen(pkWin)) {
            m_pkMgr->Open(pkWin);
        }
        pkWin->SetPos(5, 5);
    }
    // The length is taken from the body itself, so it cannot disagree with the bytes; department
    // and command choose the receiver.
    static void Take(std::int32_t department, std::int32_t command, const AcademyBytes& body) {
        DispatchPacketToTasks(department, command, static_cast<std::int32_t>(body.size()), body.data());
    }

    NiPointer<ITask> m_spRoot;
    std::string m_kOldName;
    bool m_bGame = false;
};

// The academy page's model: three members, the values, the notice and two events.
void FillAcademyPage(GuildAcademyTask& kAcademy) {
    // The array is 20 bytes long, and the 14 after the name are zeros by initialization.
    const std::uint8_t master[20] = {'T', 'a', 'l', 'k', 'e', 'r'};
    kAcademy.SetMasterName(master);
    kAcademy.SetValues(12, 340, 3725);
    AcademyBytes members;
    AcademyPut16(members, 0);
    AcademyPut16(members, 0);
    // The third 16-bit field is the number of records that follow and must match the list below.
    AcademyPut16(members, 3);
    struct Member {
        const char* m_pcName;
        std::uint8_t m_ucClass;
        std::uint8_t m_ucLevel;
        bool m_bOnline;
        std::uint32_t m_uiDate;
    };
    // The date is packed into one number: the year from bit 1, the month from bit 12, the day from
    // bit 16. For the first member that is 4026 + 36864 + 327680 = 368570. A year above 2047 would
    // run into the month's bits.
    const Member list[] = {{"Walker", 3, 30, true, 2013u << 1 | 9u << 12 | 5u << 16},
                           {"Sleepy", 5, 18, false, 2026u << 1 | 11u << 12 | 20u << 16},
                           {"Abel", 1, 9, false, 2025u << 1 | 2u << 12 | 1u << 16}};
    for (const Member& m : list) {
        // A record is 109 bytes, zeroed first, so the name is terminated and the fields not set
        // here are zero. The offsets below are the wire layout; moving one shifts what the page
        // reads.
        AcademyBytes record(109, 0);
        std::memcpy(record.data(), m.m_pcName, std::strlen(m.m_pcName));
        record[85] = m.m_bOnline ? 1 : 0;
        record[89] = m.m_ucClass;
        record[90] = m.m_ucLevel;
        PutU32(record.data() + 104, m.m_uiDate);
        members.insert(members.end(), record.begin(), record.end());
    }
    DispatchPacketToTasks(38, 14, static_cast<std::int32_t>(members.size()), members.data());
    // Four zero bytes, a 36-byte date, a 20-byte name and a 16-bit zero come before the text,
    // which therefore starts at byte 62.
    AcademyBytes notice(4, 0);
    AcademyPutDate(notice, 5, 8, 2026);
    AcademyPut(notice, "Talker", 20);
    AcademyPut16(notice, 0);
    const char* text = "Academy practice at dusk by the north gate.\nBring potions and a friend.";
    // The extra one copies the terminating zero along with the text.
    notice.insert(notice.end(), text, text + std::strlen(text) + 1);
    DispatchPacketToTasks(38, 38, static_cast<std::int32_t>(notice.size()), notice.data());
    AcademyBytes history;
    AcademyPut16(history, 12680);
    AcademyPut16(history, 0);
    // The number of events below. Each takes 4 + 2 + 1 + 1 + 20 + 4 = 32 bytes, so the body is 8 +
    // 64 = 72 bytes long.
    AcademyPut16(history, 2);
    AcademyPut16(history, 0);
    for (const auto& [name, kind] : {std::pair{"Walker", 100u}, std::pair{"Sleepy", 102u}}) {
        AcademyPut32(history, 0);
        AcademyPut16(history, 2026);
        history.push_back(11);
        history.push_back(3);
        AcademyPut(history, name, 20);
        AcademyPut32(history, kind);
    }
    DispatchPacketToTasks(38, 144, static_cast<std::int32_t>(history.size()), history.data());
}

TEST_F(GuildAcademyCaptureTest, TheAcademyMenu) {
    ASSERT_NO_FATAL_FAILURE(Start("academy_menu", 210, 266));
    ASSERT_NO_FATAL_FAILURE(OpenTopLeft(GuildAcademyTask::GetInstance()->GetMenuWin()));
    Compare("AcademyMenu.png");
}

TEST_F(GuildAcademyCaptureTest, TheAcademyListFilled) {
    ASSERT_NO_FATAL_FAILURE(Start("academy_select", 510, 410));
    struct Academy {
        const char* m_pcName;
        const char* m_pcMaster;
        std::uint16_t m_ausFigures[3];
    };
    // The second figures arrive as 120, 340, 210, 90, 410, 60, in neither rising nor falling
    // order, so a sorted list in the picture cannot come from the order of arrival.
    const Academy academies[] = {
        {"Lions", "Talker", {3, 120, 12}}, {"NightOwls", "Moon", {18, 340, 25}}, {"Bears", "Grizzly", {11, 210, 17}},
        {"Crows", "Raven", {7, 90, 9}},    {"Lynx", "Tuft", {22, 410, 31}},      {"Otters", "Reed", {5, 60, 6}},
    };
    AcademyBytes body;
    AcademyPut16(body, GuildAcademySelectTask::kListResult);
    body.push_back(1);
    AcademyPut32(body, 0);
    // Must equal the number of academies. With 11 bytes of header and 42 for each entry (16 + 20 +
    // 3 times 2) the body is 263 bytes.
    AcademyPut32(body, 6);
    for (const Academy& a : academies) {
        AcademyPut(body, a.m_pcName, 16);
        AcademyPut(body, a.m_pcMaster, 20);
        for (const std::uint16_t figure : a.m_ausFigures) {
            AcademyPut16(body, figure);
        }
    }
    Take(38, 12, body);
    ASSERT_NO_FATAL_FAILURE(OpenTopLeft(GuildAcademySelectTask::GetSelectWin()));
    Compare("AcademySelect.png");
}

TEST_F(GuildAcademyCaptureTest, TheRankingOfFivePlaces) {
    ASSERT_NO_FATAL_FAILURE(Start("academy_ranking", 470, 390));
    AcademyBytes body;
    AcademyPut16(body, 6576);
    body.push_back(1);
    // 2026-12-01, midday UTC: the same local day in every time zone but the farthest.
    AcademyPut32(body, 1796126400);
    // These 40 zero bytes hold the place between the time and the count; with another length the
    // count would be read from the wrong bytes.
    body.insert(body.end(), 40, 0);
    AcademyPut32(body, 5);
    // The places are sent out of order. The masters stand in a separate array and are matched by
    // index, so both must be changed together.
    const std::pair<std::uint32_t, const char*> places[] = {
        {2, "NightOwls"}, {1, "Lynx"}, {4, "Lions"}, {3, "Bears"}, {5, "Crows"}};
    const char* masters[] = {"Moon", "Tuft", "Talker", "Grizzly", "Raven"};
    for (std::size_t i = 0; i < 5; ++i) {
        AcademyPut32(body, places[i].first);
        AcademyPut(body, places[i].second, 16);
        AcademyPut(body, masters[i], 20);
        // The first place gets 4100 and the fifth 500. The arithmetic is unsigned, so a sixth
        // place would wrap round instead of going below zero.
        AcademyPut32(body, 5000 - 900 * places[i].first);
    }
    Take(38, 78, body);
    ASSERT_NO_FATAL_FAILURE(OpenTopLeft(GuildAcademyTask::GetInstance()->GetRankingWin()));
    Compare("AcademyRanking.png");
}

TEST_F(GuildAcademyCaptureTest, TheHallOfFameOfFourCharacters) {
    ASSERT_NO_FATAL_FAILURE(Start("academy_hall_of_fame", 510, 410));
    // The class column names the classes of the job class table.
    ASSERT_TRUE(CharClass::Load("ResSystem\\ClassName.zrn"));
    AcademyBytes body;
    AcademyPut16(body, 6568);
    body.push_back(1);
    AcademyPut32(body, 0);
    AcademyPut(body, "Lions", 16);
    AcademyPut32(body, 0);
    AcademyPutDate(body, 1, 11, 2026);
    // Both 16-bit fields carry the number of entries, here 4, and close a header of 67 bytes.
    AcademyPut16(body, 4);
    AcademyPut16(body, 4);
    struct Entry {
        const char* m_pcName;
        std::uint8_t m_ucClass;
        std::uint8_t m_ucFigure;
        // Day, month and year in the order AcademyPutDate takes them, with January as month 0.
        std::uint32_t m_auiFirst[3];
        std::uint32_t m_auiSecond[3];
    };
    const Entry entries[] = {
        {"Walker", 3, 42, {3, 1, 2026}, {20, 5, 2026}}, {"Abel", 1, 51, {10, 2, 2025}, {1, 8, 2025}},
        {"Sleepy", 5, 38, {7, 9, 2025}, {2, 0, 2026}},  {"Ranger", 8, 55, {1, 3, 2024}, {15, 11, 2024}},
    };
    // Each entry is 20 + 1 + 5 + 36 + 1 + 4 + 36 = 103 bytes; the runs of 5 and 4 zeros keep the
    // later fields at their offsets.
    for (const Entry& e : entries) {
        AcademyPut(body, e.m_pcName, 20);
        body.push_back(e.m_ucClass);
        body.insert(body.end(), 5, 0);
        AcademyPutDate(body, e.m_auiFirst[0], e.m_auiFirst[1], e.m_auiFirst[2]);
        body.push_back(e.m_ucFigure);
        body.insert(body.end(), 4, 0);
        AcademyPutDate(body, e.m_auiSecond[0], e.m_auiSecond[1], e.m_auiSecond[2]);
    }
    Take(38, 74, body);
    ASSERT_NO_FATAL_FAILURE(OpenTopLeft(GuildAcademyTask::GetInstance()->GetHallOfFameWin()));
    Compare("AcademyHallOfFame.png");
}

TEST_F(GuildAcademyCaptureTest, TheNoticeEditorWithANotice) {
    ASSERT_NO_FATAL_FAILURE(Start("academy_notice_editor", 350, 310));
    GuildAcademyNoticeEditorWin* pkEditor = GuildAcademyNoticeEditorWin::New(nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenTopLeft(pkEditor));
    pkEditor->GetNoticeEdit()->SetText("Academy practice at dusk.\nBring potions.");
    // The edit gives up the focus before the drawing, so the picture shows the text in its
    // unfocused state.
    pkEditor->GetNoticeEdit()->DropFocus(true);
    Compare("AcademyNoticeEditor.png");
}

TEST_F(GuildAcademyCaptureTest, TheAcademyPageInformationTab) {
    ASSERT_NO_FATAL_FAILURE(StartGame("academy_win_info", 430, 470));
    // The model is filled before the window is created and opened, so the page has its data when
    // the tab is shown.
    FillAcademyPage(*GuildAcademyTask::GetInstance());
    GuildAcademyWin* win = GuildAcademyWin::New(nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenTopLeft(win));
    win->ShowTab(0);
    Compare("AcademyWinInfo.png");
}

TEST_F(GuildAcademyCaptureTest, TheAcademyPageMemberTab) {
    ASSERT_NO_FATAL_FAILURE(StartGame("academy_win_members", 430, 470));
    FillAcademyPage(*GuildAcademyTask::GetInstance());
    GuildAcademyWin* win = GuildAcademyWin::New(nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenTopLeft(win));
    // The same data as for the information tab; only the tab chosen after opening differs.
    win->ShowTab(1);
    Compare("AcademyWinMembers.png");
}

TEST_F(GuildAcademyCaptureTest, TheMoneyRewardsOfThreeBrackets) {
    ASSERT_NO_FATAL_FAILURE(StartGame("academy_money_reward", 410, 470));
    FillAcademyPage(*GuildAcademyTask::GetInstance());
    // More than the first two rewards together, but less than the third alone, so the picture
    // covers amounts on both sides of the stored money.
    SetAcademyStorageMoney(123456789);
    AcademyBytes body;
    AcademyPut16(body, 6272);
    // The count is a single byte here, followed by 9 bytes for each bracket: level, amount and a
    // 32-bit zero.
    body.push_back(3);
    for (const auto& [level, amount] : {std::pair{10, 5000u}, std::pair{16, 1234567u}, std::pair{56, 1000000000u}}) {
        body.push_back(static_cast<std::uint8_t>(level));
        AcademyPut32(body, amount);
        AcademyPut32(body, 0);
    }
    Take(38, 50, body);
    ASSERT_NO_FATAL_FAILURE(OpenTopLeft(GuildAcademyTask::GetInstance()->GetMoneyRewardWin()));
    Compare("AcademyMoneyReward.png");
}

TEST_F(GuildAcademyCaptureTest, TheItemRewardsWithOneMissing) {
    ASSERT_NO_FATAL_FAILURE(StartGame("academy_item_reward", 550, 650));
    FillAcademyPage(*GuildAcademyTask::GetInstance());
    SetAcademyStorageMoney(123456789);
    // Items 100 and 124 are put in the storage while 131, named by the third reward below, is not;
    // that makes it the missing one.
    SetAcademyStorageItem(0, ItemFactory::CreateById(100));
    SetAcademyStorageItem(1, ItemFactory::CreateById(124));
    AcademyBytes body;
    AcademyPut16(body, 6280);
    body.push_back(3);
    // Lots of class 0 with a count, an amount item, and an item the storage lacks.
    for (const auto& [level, item, kind, value] :
         {std::tuple{10, 100, 3u, 5u}, std::tuple{20, 124, 2u, 0u}, std::tuple{30, 131, 2u, 0u}}) {
        // An entry is 1 + 2 + 1 + 4 + 4 + 4 = 16 bytes, so the three make a body of 51 with the
        // header.
        body.push_back(static_cast<std::uint8_t>(level));
        AcademyPut16(body, static_cast<std::uint16_t>(item));
        body.push_back(1);
        AcademyPut32(body, kind);
        AcademyPut32(body, value);
        AcademyPut32(body, 0);
    }
    Take(38, 54, body);
    // Called once both the storage and the reward list are in, and before the window is opened and
    // drawn.
    GuildAcademyTask::StorageArrived();
    ASSERT_NO_FATAL_FAILURE(OpenTopLeft(GuildAcademyTask::GetInstance()->GetItemRewardWin()));
    Compare("AcademyItemReward.png");
}

TEST_F(GuildAcademyCaptureTest, TheStorageWithItsMoneyAndThreeItems) {
    ASSERT_NO_FATAL_FAILURE(StartGame("academy_storage", 248, 366));
    SetAcademyStorageMoney(123456789);
    const NiPointer<Item> lots = ItemFactory::CreateById(100);
    // The count is set before the item goes into the storage, so the slot is filled with its final
    // state.
    lots->SetCount(5);
    SetAcademyStorageItem(0, lots);
    SetAcademyStorageItem(1, ItemFactory::CreateById(124));
    SetAcademyStorageItem(2, ItemFactory::CreateById(131));
    // Place 37 lies apart from the first three, leaving 3 to 36 without an item from this test.
    SetAcademyStorageItem(37, ItemFactory::CreateById(105));
    ASSERT_NO_FATAL_FAILURE(OpenTopLeft(GuildAcademyTask::GetInstance()->GetStorageWin()));
    Compare("AcademyStorage.png");
}

} // namespace
