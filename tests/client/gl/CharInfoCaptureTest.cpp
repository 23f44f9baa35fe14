// The character information window and the buff row, drawn by the window manager on the
// OpenGL device (llvmpipe) with the demo data's layouts, texts, icons and game font: the
// sheet of a character with raised, lowered and invested stats, and the buff window with
// the demo buff and the debuff window with the stun. Compared with their reference pictures
// (written instead when CHAR_INFO_WRITE_REFERENCE is "1"; a changed reference is a reviewed
// change).

#include "actors/AbStateInfectee.h"
#include "data/AccountCharData.h"
#include "data/ItemTables.h"
#include "tests/client/gl/WindowCaptureTest.h"
#include "tests/support/ReferencePicture.h"
#include "ui/RkWinText.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "data/CharacterTitleTable.h"
#include "data/GameInfoTables.h"
#include "ui/RkWinMgr.h"
#include "ui/SlideListWin.h"
#include "windows/character/CharInfoWin.h"
#include "windows/character/CharTitleWin.h"
#include "windows/character/FreeStatView.h"
#include "windows/character/StatTitleWin.h"
#include "windows/character/StatusBuffWin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kCharInfoShotTolerance = 24;
constexpr double kCharInfoShotOutlierShare = 0.01;

class CharInfoCaptureTest : public WindowCaptureTest {
protected:
    void TearDown() override {
        AccountCharData& data = AccountCharData::Instance();
        for (int i = 0; i < 16; ++i) {
            data.SetStatBase(i, 0);
            data.SetStatValue(i, 0);
        }
        data.ClearSpentStatPoints();
        data.SetFreeStatPoints(0);
        data.SetMaxHP(0);
        data.SetHP(0);
        data.SetMaxSP(0);
        data.SetSP(0);
        data.SetCharName("");
        data.SetLevel(0);
        WindowCaptureTest::TearDown();
    }
    void Check(const char* pcVariable, const CaptureShot& shot) {
        const char* pcReference = std::getenv(pcVariable);
        ASSERT_NE(pcReference, nullptr) << "set " << pcVariable << " to the reference picture";
        if (CaptureWriteAsked("CHAR_INFO_WRITE_REFERENCE")) {
            ASSERT_TRUE(WriteCaptureReference(pcReference, shot));
            GTEST_SKIP() << "reference written to " << pcReference;
        }
        ExpectNearReference(pcReference, shot, kCharInfoShotTolerance, kCharInfoShotOutlierShare);
    }
};

TEST_F(CharInfoCaptureTest, TheCharacterSheetWithItsValues) {
    ASSERT_NO_FATAL_FAILURE(StartCapture("charinfo", 320, 520));
    AccountCharData& data = AccountCharData::Instance();
    data.SetCharName("Demo");
    data.SetLevel(7);
    // Strength raised by equipment, intelligence lowered, two points put into strength.
    const struct {
        int m_iStat;
        std::uint32_t m_uiBase;
        std::uint32_t m_uiCurrent;
    } stats[] = {{0, 15, 18}, {1, 12, 12}, {2, 10, 10}, {3, 8, 7},   {5, 9, 9},   {6, 20, 22}, {7, 28, 31},
                 {8, 18, 18}, {9, 25, 25}, {10, 11, 11}, {11, 5, 5}, {12, 9, 9}, {13, 6, 6}};
    for (const auto& s : stats) {
        data.SetStatBase(s.m_iStat, s.m_uiBase);
        data.SetStatValue(s.m_iStat, s.m_uiCurrent);
    }
    data.SpendStatPoints(0, 2);
    data.SetFreeStatPoints(3);
    data.SetMaxHP(1000);
    data.SetHP(640);
    data.SetMaxSP(300);
    data.SetSP(300);
    CharInfoWin* pkWin = CharInfoWin::New(nullptr);
    ASSERT_NE(pkWin, nullptr);
    pkWin->SetPos(10, 10);
    m_pkMgr->Open(pkWin);
    ASSERT_TRUE(m_pkMgr->IsOpen(pkWin));
    const CaptureShot shot = Draw();
    ASSERT_NE(pkWin->GetText("StrNum")->GetText(), nullptr);
    EXPECT_EQ(std::string(pkWin->GetText("StrNum")->GetText()), "18 (+2)");
    Check("CHAR_INFO_REFERENCE", shot);
}

TEST_F(CharInfoCaptureTest, TheBuffRowAndTheStun) {
    ASSERT_NO_FATAL_FAILURE(StartCapture("buffs", 200, 70));
    ASSERT_TRUE(TextData2::Load("ResSystem\\TextData2.zrn"));
    ASSERT_TRUE(AbnormalStateInfoTab::Load("ResSystem\\AbState.zrn"));
    ASSERT_TRUE(AbnormalStateViewInfoTab::Load("ResSystem\\AbStateView.zrn"));
    StatusBuffWin* pkBuffs = StatusBuffWin::New(nullptr, StatusBuffWin::KIND_BUFF);
    StatusBuffWin* pkDebuffs = StatusBuffWin::New(nullptr, StatusBuffWin::KIND_DEBUFF);
    ASSERT_NE(pkBuffs, nullptr);
    ASSERT_NE(pkDebuffs, nullptr);
    // The demo buff (state 2) and the stun (state 4) held by the character.
    AbStateInfectee holder;
    holder.AddAbState(2, 30.0f, true);
    holder.AddAbState(4, 5.0f, true);
    // The mouse away from the windows: their resize boxes stay hidden.
    RkWin::ms_iMouseX = -100;
    RkWin::ms_iMouseY = -100;
    pkBuffs->SetPos(0, 10);
    pkDebuffs->SetPos(0, 40);
    m_pkMgr->Open(pkBuffs);
    m_pkMgr->Open(pkDebuffs);
    pkBuffs->FillFromStates(holder);
    pkDebuffs->FillFromStates(holder);
    EXPECT_EQ(pkBuffs->GetUsedSlots(), 1);
    EXPECT_EQ(pkDebuffs->GetUsedSlots(), 1);
    Check("BUFF_ROW_REFERENCE", Draw());
}

// The sheet's companions: the title window with a worn, an owned, a listed and a picked
// title, the stat title window as it opens, and the free-stat popup. Compared with
// CharTitle.png, StatTitle.png and FreeStat.png in CHAR_TITLES_REFERENCE_DIR.
class CharTitlesCaptureTest : public CharInfoCaptureTest {
protected:
    void SetUp() override {
        CharInfoCaptureTest::SetUp();
        m_pkChars = std::make_unique<CharacterManager>();
    }
    void TearDown() override {
        m_pkChars.reset();
        CharacterTitleStateViewTab::ReleaseInstance();
        CharInfoCaptureTest::TearDown();
    }
    void CheckIn(const char* pcFile, const CaptureShot& shot) {
        const char* pcDir = std::getenv("CHAR_TITLES_REFERENCE_DIR");
        ASSERT_NE(pcDir, nullptr) << "set CHAR_TITLES_REFERENCE_DIR to the reference folder";
        const std::string kPath = std::string(pcDir) + "/" + pcFile;
        if (CaptureWriteAsked("CHAR_INFO_WRITE_REFERENCE")) {
            ASSERT_TRUE(WriteCaptureReference(kPath.c_str(), shot));
            GTEST_SKIP() << "reference written to " << kPath;
        }
        ExpectNearReference(kPath.c_str(), shot, kCharInfoShotTolerance, kCharInfoShotOutlierShare);
    }
    // The sheet (owner of the three windows) with the demo titles loaded.
    CharInfoWin* Sheet() {
        EXPECT_TRUE(TextData::Load("ResSystem\\TextData.zrn"));
        EXPECT_TRUE(TextData2::Load("ResSystem\\TextData2.zrn"));
        EXPECT_TRUE(TextData3::Load("ResSystem\\TextData3.zrn"));
        EXPECT_TRUE(CharacterTitleTable::Instance().Load("ResSystem\\CharacterTitleData.zrn"));
        EXPECT_TRUE(CharacterTitleStateViewTab::Load("ResSystem\\CharacterTitleStateView.zrn"));
        return CharInfoWin::New(nullptr);
    }
    std::unique_ptr<CharacterManager> m_pkChars;
};

TEST_F(CharTitlesCaptureTest, TheTitleWindowWithTheWornAndThePickedTitle) {
    ASSERT_NO_FATAL_FAILURE(StartCapture("chartitle", 560, 440));
    ASSERT_TRUE(m_pkChars->CreateMainChar());
    // Worn: Adept of title 1 (state 3); owned: Novice of title 1 and Pathfinder of title 2;
    // listed only: Scout of title 2.
    g_pkMainChar->SetTitleList(nullptr, 0);
    g_pkMainChar->AppendTitle(2, 2 | 2 << 6);
    g_pkMainChar->AppendTitle(1, 1 | 3 << 6);
    g_pkMainChar->AppendTitle(2, 0 | 1 << 6);
    g_pkMainChar->AppendTitle(1, 0 | 2 << 6);
    g_pkMainChar->WearTitle(1, 1);
    g_pkMainChar->SetTitle("Adept");
    CharInfoWin* pkSheet = Sheet();
    ASSERT_NE(pkSheet, nullptr);
    pkSheet->SetCurrentTitle(1, 1, 0);
    pkSheet->OnCommand(CharInfoWin::CMD_TITLE, 0);
    CharTitleWin* pkTitles = pkSheet->GetTitleWin();
    ASSERT_NE(pkTitles, nullptr);
    pkTitles->SetPos(10, 10);
    ASSERT_EQ(pkTitles->GetRowCount(), 5);
    // Grouped: no title, Scout, Pathfinder, Novice, Adept. The pathfinder is picked: its
    // first six stat lines show below.
    pkTitles->GetList()->SelectRow(2);
    pkTitles->OnCommand(CharTitleWin::CMD_SELECT, 2);
    EXPECT_EQ(pkTitles->GetPanelLine(1, 6), "HP +50");
    pkTitles->GetList()->Refresh();
    CheckIn("CharTitle.png", Draw());
}

TEST_F(CharTitlesCaptureTest, TheStatTitleWindowAsItOpens) {
    ASSERT_NO_FATAL_FAILURE(StartCapture("stattitle", 340, 370));
    CharInfoWin* pkSheet = Sheet();
    ASSERT_NE(pkSheet, nullptr);
    pkSheet->OnCommand(CharInfoWin::CMD_STAT_TITLE, 0);
    ASSERT_NE(pkSheet->GetStatTitleWin(), nullptr);
    pkSheet->GetStatTitleWin()->SetPos(10, 10);
    CheckIn("StatTitle.png", Draw());
}

TEST_F(CharTitlesCaptureTest, TheFreeStatPopup) {
    ASSERT_NO_FATAL_FAILURE(StartCapture("freestat", 420, 380));
    CharInfoWin* pkSheet = Sheet();
    ASSERT_NE(pkSheet, nullptr);
    pkSheet->OnCommand(CharInfoWin::CMD_FREE_STAT, 0);
    FreeStatView* pkFree = pkSheet->GetFreeStatView();
    ASSERT_NE(pkFree, nullptr);
    EXPECT_TRUE(m_pkMgr->IsOpen(pkFree));
    pkFree->SetPos(10, 10);
    CheckIn("FreeStat.png", Draw());
}

} // namespace
