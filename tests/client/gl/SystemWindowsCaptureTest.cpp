// The system menu with the option window on its sound page on the game screen (the shared
// game, GameScreenCapture.h): the framework message 21 opens the system menu, and the menu's sound button opens the option frame beside it. The window is
// read back and compared with its reference picture (written instead when
// SYSTEM_WINDOWS_WRITE_REFERENCE is "1"; a changed reference is a reviewed change).

#include "game/GameFrameWork.h"
#include "tests/client/gl/GameScreenCapture.h"
#include "ui/RkWinMgr.h"
#include "windows/system/OptionBaseWin.h"
#include "windows/system/SystemWin.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr unsigned kSystemFrameLimit = 600;
constexpr int kSystemSettleFrames = 20;
constexpr int kSystemTolerance = 24;
constexpr double kSystemOutlierShare = 0.02;
constexpr std::int32_t kSystemToggleMessage = 21;

struct SystemSeen {
    int m_iStage = 0;
    int m_iSettleFrames = 0;
    bool m_bMenuOpen = false;
    bool m_bOptionsOpen = false;
    std::int32_t m_iPage = -1;
    CaptureShot m_kShot;
};

TEST_F(GameScreenCapture, SystemMenuAndTheSoundPage) {
    const char* pcReference = std::getenv("SYSTEM_WINDOWS_REFERENCE");
    ASSERT_NE(pcReference, nullptr) << "set SYSTEM_WINDOWS_REFERENCE to the reference picture";
    SystemSeen seen;
    ASSERT_TRUE(Play(kSystemFrameLimit, [&seen](MainApp& app, GameFrameWork& game, unsigned) {
        auto* menu = dynamic_cast<SystemWin*>(game.GetWin(GameWinSlot::SystemWin));
        auto* options = dynamic_cast<OptionBaseWin*>(game.GetWin(GameWinSlot::OptionBaseWin));
        if (!menu || !options) {
            return;
        }
        if (seen.m_iStage == 0) {
            game.HandleMessage(kSystemToggleMessage, 0, 0);
            menu->OnCommand(SystemWin::CMD_SOUND_OPTIONS, 0);
            ++seen.m_iStage;
            return;
        }
        if (++seen.m_iSettleFrames < kSystemSettleFrames) {
            return;
        }
        seen.m_bMenuOpen = RkWinMgr::GetInstance()->IsOpen(menu);
        seen.m_bOptionsOpen = RkWinMgr::GetInstance()->IsOpen(options);
        seen.m_iPage = options->GetPageIndex();
        seen.m_kShot = ReadBackWindow(app);
        EndCapture();
    }));
    EXPECT_TRUE(seen.m_bMenuOpen) << "the option buttons leave the menu open";
    EXPECT_TRUE(seen.m_bOptionsOpen);
    EXPECT_EQ(seen.m_iPage, OptionBaseWin::PAGE_SOUND);
    ASSERT_FALSE(seen.m_kShot.m_kRgb.empty());
    if (CaptureWriteAsked("SYSTEM_WINDOWS_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, seen.m_kShot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, seen.m_kShot, kSystemTolerance, kSystemOutlierShare);
}

} // namespace
