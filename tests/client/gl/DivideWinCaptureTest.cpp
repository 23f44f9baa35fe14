// The quantity dialog alone, drawn by the window manager on the OpenGL device (llvmpipe)
// with the demo data's message layout, labels and game font: opened for a stack split of
// 20 pieces, its field showing the bound selected. Compared with its reference picture
// (written instead when DIVIDE_WIN_WRITE_REFERENCE is "1"; a changed reference is a
// reviewed change).

#include "tests/client/gl/WindowCaptureTest.h"
#include "tests/support/ReferencePicture.h"
#include "ui/EditWin.h"
#include "windows/items/DivideWin.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr std::uint32_t kDivideShotWidth = 340;
constexpr std::uint32_t kDivideShotHeight = 170;
constexpr int kDivideShotTolerance = 24;
constexpr double kDivideShotOutlierShare = 0.01;

class DivideWinCaptureTest : public WindowCaptureTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartCapture("divide", kDivideShotWidth, kDivideShotHeight));
    }
};

TEST_F(DivideWinCaptureTest, TheQuantityDialogOpenedForAStackSplit) {
    const char* pcReference = std::getenv("DIVIDE_WIN_REFERENCE");
    ASSERT_NE(pcReference, nullptr) << "set DIVIDE_WIN_REFERENCE to the reference picture";
    DivideWin* pkDivide = DivideWin::New(nullptr);
    ASSERT_NE(pkDivide, nullptr);
    RkWin* pkRequester = RkWin::New(0, 0, 10, 10, nullptr, "requester", 0);
    ASSERT_NE(pkRequester, nullptr);
    // The mouse in the middle of the picture: the dialog opens centred on it.
    RkWin::ms_iMouseX = static_cast<std::int32_t>(kDivideShotWidth / 2);
    RkWin::ms_iMouseY = static_cast<std::int32_t>(kDivideShotHeight / 2);
    g_fAppTime = 10.0f;
    // "몇 개를 나눌까요?" (how many to split off?)
    pkDivide->Open(pkRequester, 16, 20, "\xB8\xEE \xB0\xB3\xB8\xA6 \xB3\xAA\xB4\xAD\xB1\xEE\xBF\xE4?");
    ASSERT_TRUE(m_pkMgr->IsOpen(pkDivide));
    EXPECT_STREQ(pkDivide->GetEdit()->GetText(), "20");

    const CaptureShot shot = Draw();
    if (CaptureWriteAsked("DIVIDE_WIN_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, shot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, shot, kDivideShotTolerance, kDivideShotOutlierShare);
}

} // namespace
