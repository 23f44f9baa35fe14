// The play guide drawn by the window manager on the OpenGL device (llvmpipe) with the demo
// data: the guide opened at the second page of its first category (the rows slid apart to
// the categories before and after it, the page's title, picture, explanation, "2/5" and
// both page buttons), the guide's list after a search for "퀘스트" (the three quest pages),
// and the small guide button. Compared with PlayGuide.png, PlayGuideSearch.png and
// PlayGuideMin.png in PLAY_GUIDE_REFERENCE_DIR (written instead when
// PLAY_GUIDE_WRITE_REFERENCE is "1"; a changed reference is a reviewed change). The rows
// slide by whole frames of the frame clock's frame time, never by the wall clock.

#include "engine/devices/NiDevImageConverter.h"
#include "engine/devices/NiPNGReader.h"
#include "tests/client/gl/WindowCaptureTest.h"
#include "tests/support/ReferencePicture.h"
#include "tools/demodata/DemoTables.h"
#include "ui/EditWin.h"
#include "ui/RkWinText.h"
#include "windows/quest/PlayGuideMinWin.h"
#include "windows/quest/PlayGuideWin.h"

#include <gtest/gtest.h>

namespace {

constexpr int kGuideShotTolerance = 24;
constexpr double kGuideShotOutlierShare = 0.01;
constexpr float kGuideFrameTime = 1.0f / 30.0f;
// More frames than the longest slide takes (a row crosses the list in seven).
constexpr int kGuideSlideFrames = 20;

class PlayGuideCaptureTest : public WindowCaptureTest {
protected:
    void Start(const char* pcName, std::uint32_t uiWidth, std::uint32_t uiHeight) {
        ASSERT_NO_FATAL_FAILURE(StartCapture(pcName, uiWidth, uiHeight));
        // The pages' pictures are PNG files.
        auto* pkConverter = new NiDevImageConverter;
        pkConverter->AddReader(new NiPNGReader);
        NiImageConverter::SetImageConverter(pkConverter);
        ASSERT_NO_FATAL_FAILURE(LoadGameTables());
    }
    void TearDown() override {
        TextData2::ReleaseInstance();
        TextData3::ReleaseInstance();
        WindowCaptureTest::TearDown();
    }
    // Whole frames of the frame clock through the window's own update.
    static void Frames(PlayGuideWin& kGuide, int iCount) {
        for (int i = 0; i < iCount; ++i) {
            g_fFrameTime = kGuideFrameTime;
            g_fAppTime += kGuideFrameTime;
            kGuide.Update(g_fAppTime);
        }
    }
    void Compare(const char* pcFile) {
        CompareWithReference("PLAY_GUIDE_REFERENCE_DIR", "PLAY_GUIDE_WRITE_REFERENCE", pcFile, Draw(),
                             kGuideShotTolerance, kGuideShotOutlierShare);
    }
};

TEST_F(PlayGuideCaptureTest, ThePageViewOfTheFirstCategorysSecondPage) {
    ASSERT_NO_FATAL_FAILURE(Start("play_guide", 370, 460));
    PlayGuideWin* pkGuide = PlaceTopLeft(PlayGuideWin::New(nullptr));
    ASSERT_NE(pkGuide, nullptr);
    m_pkMgr->Open(pkGuide);
    pkGuide->OpenAtPage(2);
    Frames(*pkGuide, kGuideSlideFrames);
    ASSERT_FALSE(pkGuide->IsAnimating());
    ASSERT_FALSE(pkGuide->IsListMode());
    EXPECT_EQ(std::string(pkGuide->GetPageNumberText()->GetText()), "2/5");
    Compare("PlayGuide.png");
}

TEST_F(PlayGuideCaptureTest, TheListOfAQuestSearch) {
    ASSERT_NO_FATAL_FAILURE(Start("play_guide_search", 370, 460));
    PlayGuideWin* pkGuide = PlaceTopLeft(PlayGuideWin::New(nullptr));
    ASSERT_NE(pkGuide, nullptr);
    m_pkMgr->Open(pkGuide);
    pkGuide->GetSearchBox()->SetText(DemoText("퀘스트").c_str());
    pkGuide->OnCommand(PlayGuideWin::CMD_SEARCH, 0);
    Frames(*pkGuide, kGuideSlideFrames);
    ASSERT_EQ(pkGuide->GetResults().size(), 3u);
    // The caret is left out of the picture: it blinks by the system's clock.
    pkGuide->GetSearchBox()->DropFocus(true);
    Compare("PlayGuideSearch.png");
}

TEST_F(PlayGuideCaptureTest, TheSmallGuideButton) {
    ASSERT_NO_FATAL_FAILURE(Start("play_guide_min", 48, 48));
    PlayGuideMinWin* pkButton = PlaceTopLeft(PlayGuideMinWin::New(nullptr));
    ASSERT_NE(pkButton, nullptr);
    m_pkMgr->Open(pkButton);
    pkButton->SetPos(8, 8);
    Compare("PlayGuideMin.png");
}

} // namespace
