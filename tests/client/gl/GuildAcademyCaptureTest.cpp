// The guild academy's windows alone, drawn by the window manager on the OpenGL device
// (llvmpipe) with the demo data: the academy menu, the academy list with six academies
// sorted by their second figure, the ranking of five places, the hall of fame of four
// characters and the notice editor with a notice typed. Compared with AcademyMenu.png,
// AcademySelect.png, AcademyRanking.png, AcademyHallOfFame.png and AcademyNoticeEditor.png
// in GUILD_ACADEMY_WINDOWS_REFERENCE_DIR (written instead when
// GUILD_ACADEMY_WINDOWS_WRITE_REFERENCE is "1"; a changed reference is a reviewed change).
// Nothing here moves with time: each window is drawn once as it stands.

#include "data/AccountCharData.h"
#include "data/ByteFields.h"
#include "data/RowScanTables.h"
#include "game/ITask.h"
#include "tests/client/gl/WindowCaptureTest.h"
#include "ui/EditWin.h"
#include "windows/guild/GuildAcademyHallOfFameWin.h"
#include "windows/guild/GuildAcademyMenuWin.h"
#include "windows/guild/GuildAcademyNoticeEditorWin.h"
#include "windows/guild/GuildAcademyRankingWin.h"
#include "windows/guild/GuildAcademySelectWin.h"
#include "windows/guild/GuildAcademyTask.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kAcademyShotTolerance = 24;
constexpr double kAcademyShotOutlierShare = 0.01;

using AcademyBytes = std::vector<std::uint8_t>;

void AcademyPut(AcademyBytes& bytes, const char* text, std::size_t size) {
    AcademyBytes field(size, 0);
    std::memcpy(field.data(), text, std::min(std::strlen(text), size));
    bytes.insert(bytes.end(), field.begin(), field.end());
}

void AcademyPut16(AcademyBytes& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void AcademyPut32(AcademyBytes& bytes, std::uint32_t value) {
    AcademyPut16(bytes, static_cast<std::uint16_t>(value));
    AcademyPut16(bytes, static_cast<std::uint16_t>(value >> 16));
}

// Nine calendar fields (seconds first).
void AcademyPutDate(AcademyBytes& bytes, std::uint32_t day, std::uint32_t month, std::uint32_t year) {
    for (const std::uint32_t field : {0u, 0u, 12u, day, month, year - 1900, 0u, 0u, 0u}) {
        AcademyPut32(bytes, field);
    }
}

class GuildAcademyCaptureTest : public WindowCaptureTest {
protected:
    void Start(const char* pcName, std::uint32_t uiWidth, std::uint32_t uiHeight) {
        ASSERT_NO_FATAL_FAILURE(StartCapture(pcName, uiWidth, uiHeight));
        ASSERT_TRUE(TextData2::Load("ResSystem\\TextData2.zrn"));
        ASSERT_TRUE(TextData3::Load("ResSystem\\TextData3.zrn"));
        m_kOldName = AccountCharData::Instance().GetCharName();
        AccountCharData::Instance().SetCharName("Demo");
        m_spRoot = new ITask();
        ITask::SetRootTask(m_spRoot);
        GuildAcademyTask::New(nullptr);
        GuildAcademySelectTask::New(nullptr);
        TickTasks(0.0f);
    }
    void TearDown() override {
        if (m_pkMgr) {
            m_pkMgr->CloseAll();
        }
        GuildAcademyTask::Release();
        GuildAcademySelectTask::Release();
        if (m_spRoot) {
            ITask::FinishTree(m_spRoot);
            TickTasks(0.0f);
            ITask::SetRootTask(nullptr);
            m_spRoot = nullptr;
        }
        AccountCharData::Instance().SetCharName(m_kOldName);
        TextData2::ReleaseInstance();
        TextData3::ReleaseInstance();
        WindowCaptureTest::TearDown();
    }
    void Compare(const char* pcFile) {
        CompareWithReference("GUILD_ACADEMY_WINDOWS_REFERENCE_DIR", "GUILD_ACADEMY_WINDOWS_WRITE_REFERENCE", pcFile,
                             Draw(), kAcademyShotTolerance, kAcademyShotOutlierShare);
    }
    void OpenTopLeft(RkWin* pkWin) {
        ASSERT_NE(pkWin, nullptr);
        if (!m_pkMgr->IsOpen(pkWin)) {
            m_pkMgr->Open(pkWin);
        }
        pkWin->SetPos(5, 5);
    }
    static void Take(std::int32_t department, std::int32_t command, const AcademyBytes& body) {
        DispatchPacketToTasks(department, command, static_cast<std::int32_t>(body.size()), body.data());
    }

    NiPointer<ITask> m_spRoot;
    std::string m_kOldName;
};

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
    const Academy academies[] = {
        {"Lions", "Talker", {3, 120, 12}}, {"NightOwls", "Moon", {18, 340, 25}}, {"Bears", "Grizzly", {11, 210, 17}},
        {"Crows", "Raven", {7, 90, 9}},    {"Lynx", "Tuft", {22, 410, 31}},      {"Otters", "Reed", {5, 60, 6}},
    };
    AcademyBytes body;
    AcademyPut16(body, GuildAcademySelectTask::kListResult);
    body.push_back(1);
    AcademyPut32(body, 0);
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
    body.insert(body.end(), 40, 0);
    AcademyPut32(body, 5);
    const std::pair<std::uint32_t, const char*> places[] = {
        {2, "NightOwls"}, {1, "Lynx"}, {4, "Lions"}, {3, "Bears"}, {5, "Crows"}};
    const char* masters[] = {"Moon", "Tuft", "Talker", "Grizzly", "Raven"};
    for (std::size_t i = 0; i < 5; ++i) {
        AcademyPut32(body, places[i].first);
        AcademyPut(body, places[i].second, 16);
        AcademyPut(body, masters[i], 20);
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
    AcademyPut16(body, 4);
    AcademyPut16(body, 4);
    struct Entry {
        const char* m_pcName;
        std::uint8_t m_ucClass;
        std::uint8_t m_ucFigure;
        std::uint32_t m_auiFirst[3];
        std::uint32_t m_auiSecond[3];
    };
    const Entry entries[] = {
        {"Walker", 3, 42, {3, 1, 2026}, {20, 5, 2026}}, {"Abel", 1, 51, {10, 2, 2025}, {1, 8, 2025}},
        {"Sleepy", 5, 38, {7, 9, 2025}, {2, 0, 2026}},  {"Ranger", 8, 55, {1, 3, 2024}, {15, 11, 2024}},
    };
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
    pkEditor->GetNoticeEdit()->DropFocus(true);
    Compare("AcademyNoticeEditor.png");
}

} // namespace
