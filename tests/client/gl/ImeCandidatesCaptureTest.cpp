// The candidate list of an IME edit box filled by the input-method bus: the scripted
// service on a private bus composes "한", opens its candidate list and moves the selection
// down twice in answer to the keys; the box drawn by the window manager on the OpenGL
// device (llvmpipe) with the demo data's font shows the list above the composition, the
// third candidate in green. Compared with its reference picture (written instead when
// IME_CANDIDATES_WRITE_REFERENCE is "1"; a changed reference is a reviewed change). Then
// the list is hidden and the composition committed into the box.

#include "platform/ImeBus.h"
#include "platform/KeyboardFocus.h"
#include "platform/SdlInputInjection.h"
#include "platform/WindowMessages.h"
#include "tests/client/gl/WindowCaptureTest.h"
#include "tests/support/PrivateImeBus.h"
#include "tests/support/ReferencePicture.h"
#include "ui/ImeCandListWin.h"
#include "ui/ImeEditWin.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

constexpr std::uint32_t kImeShotWidth = 240;
constexpr std::uint32_t kImeShotHeight = 220;
constexpr int kImeShotTolerance = 24;
constexpr double kImeShotOutlierShare = 0.01;
// SDL's scancodes of the keys the service answers.
constexpr int kScanG = 10;
constexpr int kScanReturn = 40;
constexpr int kScanEscape = 41;
constexpr int kScanF9 = 66;
constexpr int kScanDown = 81;

class ImeCandidatesCaptureTest : public WindowCaptureTest {
protected:
    void SetUp() override {
        platform::ResetKeyboardFocusState();
        platform::ClearWindowMessages();
        ASSERT_NO_FATAL_FAILURE(StartCapture("ime", kImeShotWidth, kImeShotHeight));
        m_pkInput = platform::SdlInputSession::ForWindow(m_hWindow);
        ASSERT_NE(m_pkInput, nullptr);
        ASSERT_TRUE(m_kBus.Start()) << m_kBus.GetError();
    }
    void TearDown() override {
        platform::StopImeBus();
        platform::ResetKeyboardFocusState();
        platform::ClearWindowMessages();
        m_pkInput.reset();
        WindowCaptureTest::TearDown();
    }
    // Presses and releases a key, then pumps the messages into the focus until `done`
    // holds (bounded).
    bool Press(int iScancode, const std::function<bool()>& kDone) {
        if (!m_pkInput->PushKey(iScancode, true) || !m_pkInput->PushKey(iScancode, false)) {
            return false;
        }
        const auto kEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < kEnd) {
            platform::WindowMessage kMessage;
            while (platform::PeekWindowMessage(kMessage)) {
                platform::DispatchToKeyboardFocus(kMessage);
            }
            m_pkMgr->ProcessRequests();
            if (kDone()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    std::unique_ptr<platform::SdlInputSession> m_pkInput;
    PrivateImeBus m_kBus;
};

TEST_F(ImeCandidatesCaptureTest, TheBusFillsTheCandidateListAboveTheComposition) {
    const char* pcReference = std::getenv("IME_CANDIDATES_REFERENCE");
    ASSERT_NE(pcReference, nullptr) << "set IME_CANDIDATES_REFERENCE to the reference picture";
    ImeEditWin* pkBox = ImeEditWin::New(20, 180, 200, 24, nullptr, EditWin::STYLE_PLAIN, 32, 1,
                                        false, 0, true);
    ASSERT_NE(pkBox, nullptr);
    m_pkMgr->Open(pkBox);
    pkBox->TakeFocus();
    ASSERT_TRUE(platform::StartImeBus(m_kBus.GetAddress()));
    ASSERT_FALSE(m_kBus.WaitForCall("call FocusIn").empty());
    ImeCandListWin* pkList = pkBox->GetCandList();
    ASSERT_NE(pkList, nullptr);

    ASSERT_TRUE(Press(kScanG, [&] { return pkBox->HasComposition(); }));
    ASSERT_TRUE(Press(kScanF9, [&] { return pkBox->HasOpenCandidates(); }));
    int iMoves = 0;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Press(kScanDown, [&] {
            return platform::GetImeCandidateList() &&
                   platform::GetImeCandidateList()->m_uiSelection == static_cast<unsigned>(iMoves + 1);
        }));
        ++iMoves;
    }
    g_fAppTime = 10.0f;
    pkBox->Update(g_fAppTime);
    ASSERT_TRUE(pkList->IsShown());
    const CaptureShot shot = Draw();
    if (CaptureWriteAsked("IME_CANDIDATES_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, shot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, shot, kImeShotTolerance, kImeShotOutlierShare);

    // Escape hides the list; Return commits the composition into the box.
    ASSERT_TRUE(Press(kScanEscape, [&] { return !pkBox->HasOpenCandidates(); }));
    pkBox->Update(g_fAppTime);
    EXPECT_FALSE(pkList->IsShown());
    ASSERT_TRUE(Press(kScanReturn, [&] { return !pkBox->HasComposition(); }));
    EXPECT_STREQ(pkBox->GetText(), "\xC7\xD1"); // "한"
}

} // namespace
