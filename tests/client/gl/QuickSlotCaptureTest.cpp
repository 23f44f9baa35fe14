// The horizontal main quick-slot bar alone, drawn by the window manager on the OpenGL
// device (llvmpipe) with the demo data's bar and key-label layouts and skill icons: three
// demo skills on its first slots, twelve positions shown with the labels of the keys 1 to
// 0, minus and equals. Compared with its reference picture (written instead when
// QUICK_SLOT_WRITE_REFERENCE is "1"; a changed reference is a reviewed change).

#include "data/SkillTables.h"
#include "tests/client/gl/WindowCaptureTest.h"
#include "tests/support/ReferencePicture.h"
#include "app/KeyBinding.h"
#include "windows/character/ShortCut.h"
#include "windows/character/ShortCutMgr.h"
#include "windows/character/ShortCutWin.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr std::uint32_t kQuickSlotShotWidth = 760;
constexpr std::uint32_t kQuickSlotShotHeight = 60;
constexpr int kQuickSlotShotTolerance = 24;
constexpr double kQuickSlotShotOutlierShare = 0.01;

class QuickSlotCaptureTest : public WindowCaptureTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartCapture("quickslot", kQuickSlotShotWidth, kQuickSlotShotHeight));
        ASSERT_TRUE(LoadSkillTables());
    }
    void TearDown() override {
        m_kShortCuts.ClearAll();
        WindowCaptureTest::TearDown();
    }
    ShortCutMgr m_kShortCuts;
};

TEST_F(QuickSlotCaptureTest, TheMainBarWithThreeSkillsAndItsKeyLabels) {
    const char* pcReference = std::getenv("QUICK_SLOT_REFERENCE");
    ASSERT_NE(pcReference, nullptr) << "set QUICK_SLOT_REFERENCE to the reference picture";
    ResetKeyBindings();
    std::uint32_t slot = 0;
    for (std::uint16_t id : {std::uint16_t{1}, std::uint16_t{10}, std::uint16_t{20}}) {
        auto* skill = new ShortCutSkill;
        skill->SetSkillId(id);
        m_kShortCuts.SetShortCut(skill, slot++, false);
    }
    ShortCutWin* pkBar = ShortCutWin::New(nullptr, 0, -1);
    ASSERT_NE(pkBar, nullptr);
    m_pkMgr->Open(pkBar);
    pkBar->Show(true);
    pkBar->SetPos(0, 10);
    pkBar->Refresh();
    g_fAppTime = 10.0f;

    const CaptureShot shot = Draw();
    if (CaptureWriteAsked("QUICK_SLOT_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, shot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, shot, kQuickSlotShotTolerance, kQuickSlotShotOutlierShare);
}

} // namespace
