// The main menu bar and the skill book alone, drawn by the window manager on the OpenGL
// device (llvmpipe) with the demo data's layouts, atlas, skill tables and icons: the bar at
// the bottom right with its ten buttons and the fold button, and the book opened on the
// active tab with the demo character's skills (the three-level chain shown once, at its
// highest level), and the book on the passive tab with the tooltip of its first row (the
// skill information panel's passive form). Compared with their reference pictures
// MainMenu.png, SkillBook.png and PassiveTooltip.png (written instead when SKILL_WINDOWS_WRITE_REFERENCE is "1"; a changed reference is a
// reviewed change).

#include "data/LearnedSkills.h"
#include "data/SkillTables.h"
#include "data/UseClassType.h"
#include "tests/support/ReferencePicture.h"
#include "tests/client/gl/WindowCaptureTest.h"
#include "ui/IconWin.h"
#include "windows/character/MainMenuWin.h"
#include "windows/character/SkillInfoWin.h"
#include "windows/character/SkillInvWin.h"
#include "windows/character/SkillWin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kSkillShotTolerance = 24;
constexpr double kSkillShotOutlierShare = 0.01;

class SkillWindowsCaptureTest : public WindowCaptureTest {
protected:
    void TearDown() override {
        ClearSkillLists();
        IconWin::ClearCoolTimeIcons();
        IconWin::ReleaseSharedTemplates();
        TextData2::ReleaseInstance();
        TextData3::ReleaseInstance();
        WindowCaptureTest::TearDown();
    }
    void Compare(const char* pcFile, const CaptureShot& shot) {
        CompareWithReference("SKILL_WINDOWS_REFERENCE_DIR", "SKILL_WINDOWS_WRITE_REFERENCE", pcFile, shot, kSkillShotTolerance, kSkillShotOutlierShare);
    }
};

TEST_F(SkillWindowsCaptureTest, TheMainMenuBarAtTheBottomRight) {
    ASSERT_NO_FATAL_FAILURE(StartCapture("main_menu", 400, 60));
    ASSERT_TRUE(TextData2::Load("ResSystem\\TextData2.zrn"));
    MainMenuWin* pkMenu = MainMenuWin::New(nullptr);
    ASSERT_NE(pkMenu, nullptr);
    m_pkMgr->Open(pkMenu);
    pkMenu->ShowNewItemMark(true);
    Compare("MainMenu.png", Draw());
}

TEST_F(SkillWindowsCaptureTest, TheSkillBookOnTheActiveTab) {
    ASSERT_NO_FATAL_FAILURE(StartCapture("skill_book", 330, 440));
    ASSERT_TRUE(TextData2::Load("ResSystem\\TextData2.zrn"));
    ASSERT_TRUE(TextData3::Load("ResSystem\\TextData3.zrn"));
    ASSERT_TRUE(LoadSkillTables());
    ClearSkillLists();
    for (const std::uint16_t id : {1, 2, 3, 10, 11, 12, 13, 20000, 20001}) {
        ASSERT_TRUE(AddLearnedSkill(id, nullptr, 0));
    }
    SetSkillPowerPoint(3);
    SkillWin* pkBook = SkillWin::New(nullptr);
    ASSERT_NE(pkBook, nullptr);
    pkBook->SetPos(5, 5);
    m_pkMgr->Open(pkBook);
    pkBook->ShowActiveTab();
    g_fAppTime = 10.0f;
    Compare("SkillBook.png", Draw());
}

// The hover of a passive row: the panel beside the icon with the skill's name, kind,
// class and level lines and its two-line description. The time is fixed (the frame
// clock of a window capture), so nothing depends on the machine's speed.
TEST_F(SkillWindowsCaptureTest, APassiveSkillsTooltipBesideTheBook) {
    ASSERT_NO_FATAL_FAILURE(StartCapture("passive_tooltip", 620, 440));
    ASSERT_TRUE(TextData2::Load("ResSystem\\TextData2.zrn"));
    ASSERT_TRUE(TextData3::Load("ResSystem\\TextData3.zrn"));
    ASSERT_TRUE(UseCalssTypeTable::Load("ResSystem\\UseClassTypeInfo.zrn"));
    ASSERT_TRUE(LoadSkillTables());
    ClearSkillLists();
    for (const std::uint16_t id : {1, 20000, 20001}) {
        ASSERT_TRUE(AddLearnedSkill(id, nullptr, 0));
    }
    SkillWin* pkBook = SkillWin::New(nullptr);
    ASSERT_NE(pkBook, nullptr);
    pkBook->SetPos(5, 5);
    m_pkMgr->Open(pkBook);
    pkBook->ShowPassiveTab();
    SkillInfoWin* pkInfo = SkillInfoWin::New(GetInterfaceTexture(1), 7, 7);
    ASSERT_NE(pkInfo, nullptr);
    m_pkMgr->Open(pkInfo);
    pkBook->GetRowIcon(0)->ShowTooltip();
    ASSERT_TRUE(pkInfo->IsShown());
    g_fAppTime = 10.0f;
    Compare("PassiveTooltip.png", Draw());
}

} // namespace
