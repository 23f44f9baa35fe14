// The login road's screens at the two sizes the program runs at, against the development
// server (login, world-manager and zone roles in one process): in an 800 x 600 window, and
// full screen at 1024 x 768 reached the way a display without the asked mode reaches it
// (the 800 x 600 window first, then full screen at the desktop's size: the renderer is made
// anew at another size after the window framework has started). Each run goes login, world
// list, character select, back to the world list with Escape, character select again, the
// creation screen opened with its button (its right turn button clicked, then left again),
// character select once more (the same picture as the first time, its figures' outlines as
// thick), a
// character started with the start button, and the game, where the first Escape (pressed
// and let go within one frame) opens the system menu, the next closes it and one held over
// a few frames opens it again; each screen is read back and compared with its reference picture
// (reference/Screen<size><step>.png, beside this file) with a per-channel tolerance, and
// every button the road clicks is a real click at the middle of the button as drawn. With
// SCREEN_SIZES_WRITE_REFERENCE=1 the test writes the references instead; a changed
// reference is a reviewed change.

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/FriendPartyList.h"
#include "app/OptionFiles.h"
#include "app/OptionRecords.h"
#include "app/RkFrameMgr.h"
#include "data/AccountCharData.h"
#include "data/CMD5Checksum.h"
#include "engine/devices/InputKeyCode.h"
#include "game/GameFrameWork.h"
#include "gameapp/MainApp.h"
#include "login/AccountFrameWork.h"
#include "login/CharCreateFrameWork.h"
#include "login/CharCreateInfoWin.h"
#include "login/CharSelectFrameWork.h"
#include "login/CharSelectMenuWin.h"
#include "login/WorldSelectFiles.h"
#include "platform/DisplayModeSource.h"
#include "platform/SdlInputInjection.h"
#include "tests/app/DevServerProcess.h"
#include "tests/client/gl/CaptureRun.h"
#include "ui/RkWin.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "world/FieldScene.h"
#include "world/WdFadeNode.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kScreensTolerance = 24;
// A few pixels may differ more: the edit boxes' blinking caret, the characters' edges.
constexpr double kScreensOutlierShare = 0.01;
// How long a step may wait for the program and the servers (a loaded machine); the frame
// limit is only a backstop behind it.
constexpr double kScreensStepSeconds = 180.0;
constexpr unsigned kScreensFrameLimit = 20000;
// The engine clock moves this much each frame, whatever the machine's load: what the
// screens animate is the same at the same frame.
constexpr double kScreensFrameSeconds = 1.0 / 30.0;

// One size the road is run at: the saved display options it starts from and the display
// modes the device reports.
struct ScreenSize {
    const char* m_pcName;
    bool m_bFullScreen;
    std::uint32_t m_uiAskedWidth;
    std::uint32_t m_uiAskedHeight;
    std::uint32_t m_uiWidth; // what the screens are drawn at
    std::uint32_t m_uiHeight;
    bool m_bWindowedModes; // the adapter lists 800 x 600 beside its desktop
};

// The shots of one run, in step order; the failure that ended it early, if any.
struct ScreensRun {
    std::vector<std::pair<std::string, CaptureShot>> m_kShots;
    std::string m_kFailure;
    std::unique_ptr<platform::SdlInputSession> m_spInput;
    int m_iStep = 0;
    unsigned m_uiStepFrames = 0;
    std::chrono::steady_clock::time_point m_kStepStart = std::chrono::steady_clock::now();
    bool m_bInGame = false;
};

// Character select with its characters in and their poses done.
bool ScreensSelectSettled() {
    const CharacterManager* pkChars = CharacterManager::GetInstance();
    return CaptureScreen<CharSelectFrameWork>() && !CharSelectFrameWork::ms_bPosePending &&
           (!pkChars || pkChars->GetPendingLoadCount() == 0);
}

// The near-black pixels of a shot: on character select, the figures' outlines.
std::size_t ScreensOutlinePixels(const CaptureShot& kShot) {
    std::size_t uiCount = 0;
    for (std::size_t i = 0; i + 2 < kShot.m_kRgb.size(); i += 3) {
        if (kShot.m_kRgb[i] < 16 && kShot.m_kRgb[i + 1] < 16 && kShot.m_kRgb[i + 2] < 16) {
            ++uiCount;
        }
    }
    return uiCount;
}

// Whether the game screen's system menu is open and shown.
bool ScreensSystemMenuShown() {
    GameFrameWork* pkGame = CaptureScreen<GameFrameWork>();
    RkWin* pkMenu = pkGame ? pkGame->GetWin(GameWinSlot::SystemWin) : nullptr;
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    return pkMenu && pkManager && pkManager->IsOpen(pkMenu) && pkMenu->IsShown();
}

// One finished frame: the road's next action, each a few frames after the last so the
// program has taken the events.
void ScreensFrame(ScreensRun& run, MainApp& app) {
    ++run.m_uiStepFrames;
    auto next = [&run] {
        ++run.m_iStep;
        run.m_uiStepFrames = 0;
        run.m_kStepStart = std::chrono::steady_clock::now();
    };
    auto fail = [&run](const std::string& kWhy) {
        run.m_kFailure = "step " + std::to_string(run.m_iStep) + ": " + kWhy;
        RkFrameMgr::Instance().RequestQuit(0);
    };
    auto shoot = [&run, &app](const char* pcName) {
        run.m_kShots.emplace_back(pcName, ReadBackWindow(app));
    };
    if (!run.m_kFailure.empty() || run.m_bInGame) {
        return;
    }
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - run.m_kStepStart).count() >
        kScreensStepSeconds) {
        std::string kRunning;
        for (auto it = RkFrameMgr::Instance().GetRunningList().GetHeadPos(); it;) {
            kRunning += std::string(" ") +
                        RkFrameMgr::Instance().GetRunningList().GetNext(it)->GetName();
        }
        const CharacterManager* pkChars = CharacterManager::GetInstance();
        fail("timed out (select box '" + CharSelectFrameWork::GetLastBoxText() + "', running" +
             kRunning + ", player " + (g_pkMainChar ? "made" : "none") + ", in the scene " +
             (g_pkMainChar && FieldScene::Instance().HasChar(g_pkMainChar->GetRootNode()) ? "yes"
                                                                                          : "no") +
             ", fade " +
             std::to_string(g_pkMainChar && g_pkMainChar->GetRootNode()
                                ? static_cast<int>(g_pkMainChar->GetRootNode()->GetFadeState())
                                : -1) +
             ", loads pending " +
             std::to_string(pkChars ? pkChars->GetPendingLoadCount() : 0) + ")");
        return;
    }
    const platform::SdlInputSession* pkInput = run.m_spInput.get();
    const int iEnter = CaptureScancode(KEY_RETURN);
    auto press = [pkInput](int iScancode, unsigned uiFrame, unsigned uiAt) {
        if (uiFrame == uiAt) {
            pkInput->PushKey(iScancode, true);
        } else if (uiFrame == uiAt + 1) {
            pkInput->PushKey(iScancode, false);
        }
    };
    // Once character select has settled, a click on one of its menu buttons.
    auto clickMenu = [&](RkWinBut* (CharSelectMenuWin::*pfnButton)() const, const char* pcNone) {
        if (!ScreensSelectSettled()) {
            run.m_uiStepFrames = 0;
            return;
        }
        RkWinBut* pkButton = CaptureSelectMenuButton(pfnButton);
        if (!pkButton) {
            fail(pcNone);
        } else if (CaptureClick(*pkInput, run.m_uiStepFrames, *pkButton)) {
            next();
        }
    };
    switch (run.m_iStep) {
    case 0: // the login screen: the window takes the focus, then its third frame is shot
        if (!CaptureScreen<AccountFrameWork>()) {
            run.m_uiStepFrames = 0;
            break;
        }
        if (run.m_uiStepFrames == 1) {
            run.m_spInput = CaptureFocusedInput(app);
            if (!run.m_spInput) {
                fail("no window to type into");
                return;
            }
        } else if (run.m_uiStepFrames == 3) {
            shoot("Login");
            run.m_spInput->PushText("demo");
        } else if (run.m_uiStepFrames == 6) {
            next();
        }
        break;
    case 1: // Enter moves to the password box; the password; Enter logs in
        press(iEnter, run.m_uiStepFrames, 2);
        if (run.m_uiStepFrames == 8) {
            pkInput->PushText("demo");
        }
        press(iEnter, run.m_uiStepFrames, 11);
        if (run.m_uiStepFrames == 12) {
            next();
        }
        break;
    case 2: // the world list; the first world chosen with Up and Enter
    case 5: {
        AccountFrameWork* pkAccount = CaptureScreen<AccountFrameWork>();
        if (!pkAccount || !pkAccount->IsWorldListShown()) {
            run.m_uiStepFrames = 0;
            break;
        }
        if (run.m_uiStepFrames == 3) {
            shoot(run.m_iStep == 2 ? "WorldList" : "WorldListAgain");
        }
        press(CaptureScancode(KEY_UP), run.m_uiStepFrames, 4);
        press(iEnter, run.m_uiStepFrames, 7);
        if (run.m_uiStepFrames == 8) {
            next();
        }
        break;
    }
    case 3: // character select; Escape goes back to the world list
        if (!ScreensSelectSettled()) {
            run.m_uiStepFrames = 0;
            break;
        }
        if (run.m_uiStepFrames == 3) {
            shoot("Select");
        }
        press(CaptureScancode(KEY_ESCAPE), run.m_uiStepFrames, 4);
        if (run.m_uiStepFrames == 5) {
            next();
        }
        break;
    case 4: // character select has handed back to the account screen
        if (CaptureScreen<AccountFrameWork>()) {
            next();
        }
        break;
    case 6: // character select again: a click on the create button
        clickMenu(&CharSelectMenuWin::GetCreateBut, "no create button");
        break;
    case 7: { // the creation screen; then back to character select
        CharCreateFrameWork* pkCreate = CaptureScreen<CharCreateFrameWork>();
        if (!pkCreate) {
            run.m_uiStepFrames = 0;
            break;
        }
        if (!pkCreate->GetOkCancelWin()) {
            fail("no create and back buttons on the creation screen");
            return;
        }
        if (run.m_uiStepFrames == 6) {
            shoot("Create");
            next();
        }
        break;
    }
    case 8: { // a click on the right turn button turns the preview; then back to select
        CharCreateFrameWork* pkCreate = CaptureScreen<CharCreateFrameWork>();
        RkWinBut* pkTurn = pkCreate && pkCreate->GetViewCtrlWin()
                               ? pkCreate->GetViewCtrlWin()->GetRightButton()
                               : nullptr;
        if (!pkTurn) {
            fail("no right turn button");
            return;
        }
        if (run.m_uiStepFrames <= 7) {
            CaptureClick(*pkInput, run.m_uiStepFrames, *pkTurn);
        } else if (run.m_uiStepFrames == 10) {
            if (pkCreate->m_ucTurning != 1 || pkCreate->m_ucTurnDirection != 0) {
                fail("the right turn button did not turn the preview");
                return;
            }
            pkCreate->GetOkCancelWin()->OnCommand(1, 0);
            next();
        }
        break;
    }
    case 9: // character select again, shot as the first time; the first character chosen
        if (!ScreensSelectSettled()) {
            run.m_uiStepFrames = 0;
            break;
        }
        if (run.m_uiStepFrames == 3) {
            shoot("SelectAgain");
            CaptureScreen<CharSelectFrameWork>()->SelectSlot(0);
            next();
        }
        break;
    case 10: // its selection pose done: a click on the start button
        clickMenu(&CharSelectMenuWin::GetStartBut, "no start button");
        break;
    case 11: { // the zone login and the loading screen hand over to the game
        if (run.m_uiStepFrames == 30 && CaptureScreen<CharSelectFrameWork>() &&
            !CaptureScreen<CharSelectFrameWork>()->IsStartRequested()) {
            fail("the start button did not ask to start");
            return;
        }
        if (CaptureScreen<GameFrameWork>() && g_pkMainChar &&
            FieldScene::Instance().HasChar(g_pkMainChar->GetRootNode())) {
            next();
        }
        break;
    }
    case 12: // the game with its interface, the player faded in
        if (run.m_uiStepFrames == 45) {
            shoot("Game");
            next();
        }
        break;
    case 13: // the first Escape in the game, pressed and let go within one frame, opens
    case 14: // the system menu; the next closes it; one held over a few frames opens it again
    case 15: {
        const int iEscape = CaptureScancode(KEY_ESCAPE);
        if (run.m_uiStepFrames == 3) {
            pkInput->PushKey(iEscape, true);
            if (run.m_iStep != 15) {
                pkInput->PushKey(iEscape, false);
            }
        } else if (run.m_uiStepFrames == 7 && run.m_iStep == 15) {
            pkInput->PushKey(iEscape, false);
        } else if (run.m_uiStepFrames == 12) {
            const bool bWanted = run.m_iStep != 14;
            if (ScreensSystemMenuShown() != bWanted) {
                fail(bWanted ? "one Escape did not open the system menu"
                             : "one Escape did not close the system menu");
                return;
            }
            if (run.m_iStep == 15) {
                run.m_bInGame = true;
                RkFrameMgr::Instance().RequestQuit(0);
            } else {
                next();
            }
        }
        break;
    }
    default:
        break;
    }
}

// Writes the display options a run starts from; false when they cannot be written.
bool ScreensWriteOptions(const ScreenSize& size) {
    LoadSystemOptions();
    SystemOptionRecord& options = GetSystemOptions();
    options.m_ucFullScreen = size.m_bFullScreen ? 1 : 0;
    options.m_uiScreenWidth = size.m_uiAskedWidth;
    options.m_uiScreenHeight = size.m_uiAskedHeight;
    return SaveSystemOptions();
}

// The road at one size, its shots compared with (or written as) the references.
void RunScreensRoad(const ScreenSize& kSize) {
    const char* pcReferences = std::getenv("SCREEN_SIZES_REFERENCE_DIR");
    ASSERT_NE(pcReferences, nullptr) << "set SCREEN_SIZES_REFERENCE_DIR to the reference folder";
    CaptureRun capture(std::string("screen_sizes_") + kSize.m_pcName);
    ASSERT_TRUE(capture.IsReady()) << capture.GetError();
    capture.SetFrameClock(kScreensFrameSeconds);
    const D3DDISPLAYMODE kDesktop{1024, 768, 60, D3DFMT_X8R8G8B8};
    std::vector<D3DDISPLAYMODE> kModes{kDesktop};
    if (kSize.m_bWindowedModes) {
        kModes.insert(kModes.begin(), D3DDISPLAYMODE{800, 600, 60, D3DFMT_X8R8G8B8});
    }
    auto spModes = std::make_shared<platform::FakeDisplayModeSource>();
    spModes->AddAdapter(kDesktop, kModes);
    capture.SetDisplayModes(spModes);
    const TestDataRoot& data = capture.Data();
    data.WriteText("accounts.txt", "account demo " + ComputeMD5Hex("demo", 4) +
                                       "\nworld 1 Lodestar 6\nworld 2 Harbor 9\n"
                                       "char demo 0 Demo 1 Rou 1 1\n"
                                       "char demo 1 Mira 12 Eld 6 0\n"
                                       "char demo 2 Tarn 20 RouN 11 1\n");
    DevServerProcess server;
    // The server's own limit only stops one left behind (as on the road's capture).
    ASSERT_TRUE(server.Start({"--role", "all", "--data", data.Root().string(), "--accounts",
                              data.Real("accounts.txt"), "--keepalive-ms", "0", "--max-seconds",
                              "1800", "--clock", "12:00:00"}))
        << server.GetError();
    const std::string kOptionFile = GetUserOptionFilePath(kSystemOptionFile);
    std::error_code kIgnored;
    ASSERT_FALSE(std::filesystem::exists(kOptionFile, kIgnored)) << "options left by another run";
    ASSERT_TRUE(ScreensWriteOptions(kSize));
    std::remove(WorldSelectFiles::LastChoicePath().c_str());
    AccountFrameWork::ResetShownBefore();

    ScreensRun run;
    const ProcessEntryResult result = capture.Run(
        {"client", "-i", "127.0.0.1", "-p", std::to_string(server.Port())}, kScreensFrameLimit,
        [&run](MainApp& app, unsigned) { ScreensFrame(run, app); },
        [&run](MainApp&, const char* phase, int step) {
            if (std::string(phase) == "terminate" && step == 1) {
                run.m_spInput.reset();
            }
        });
    std::remove(WorldSelectFiles::LastChoicePath().c_str());
    std::remove(AccountFrameWork::GetConnectWorldInfoPath().c_str());
    std::remove(GetUserOptionFilePath(kFriendPartyListFile).c_str());
    std::filesystem::remove(kOptionFile, kIgnored);
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_EQ(run.m_kFailure, "");
    EXPECT_TRUE(run.m_bInGame) << "the road reached the game";
    // The windows were laid out in the size they are drawn at.
    EXPECT_EQ(RkWin::ms_uiScreenWidth, kSize.m_uiWidth);
    EXPECT_EQ(RkWin::ms_uiScreenHeight, kSize.m_uiHeight);

    const std::vector<std::string> kSteps = {"Login",  "WorldList",   "Select", "WorldListAgain",
                                             "Create", "SelectAgain", "Game"};
    const bool bWrite = CaptureWriteAsked("SCREEN_SIZES_WRITE_REFERENCE");
    if (!bWrite) {
        ASSERT_EQ(run.m_kShots.size(), kSteps.size());
    }
    for (std::size_t i = 0; i < kSteps.size() && i < run.m_kShots.size(); ++i) {
        SCOPED_TRACE(kSteps[i]);
        const auto& [kName, kShot] = run.m_kShots[i];
        EXPECT_EQ(kName, kSteps[i]);
        EXPECT_EQ(kShot.m_uiWidth, kSize.m_uiWidth);
        EXPECT_EQ(kShot.m_uiHeight, kSize.m_uiHeight);
        // Character select after the creation screen is the same screen as the first time.
        const bool bAgain = kName == "SelectAgain";
        const std::string kPath = std::string(pcReferences) + "/Screen" + kSize.m_pcName +
                                  (bAgain ? std::string("Select") : kName) + ".png";
        if (bWrite && !bAgain) {
            WriteCaptureReference(kPath, kShot);
        } else if (!bWrite) {
            ExpectNearReference(kPath, kShot, kScreensTolerance, kScreensOutlierShare);
        }
    }
    // The figures' outlines are as thick after the creation screen as before it: what the
    // creation room sets for its own preview does not stay behind.
    if (!bWrite && run.m_kShots.size() == kSteps.size()) {
        const std::size_t uiFirst = ScreensOutlinePixels(run.m_kShots[2].second);
        const std::size_t uiAgain = ScreensOutlinePixels(run.m_kShots[5].second);
        EXPECT_GT(uiFirst, 0u);
        EXPECT_NEAR(static_cast<double>(uiAgain), static_cast<double>(uiFirst), 0.1 * uiFirst)
            << "outline pixels before the creation screen " << uiFirst << ", after " << uiAgain;
    }
    if (bWrite) {
        GTEST_SKIP() << "references written to " << pcReferences;
    }
}

// Each size in a process of its own: the program's second game entry in one process would
// find the first one's process-wide state.
TEST(ScreenSizesCaptureTest, TheRoadsScreensAreWholeAndUsableInAn800x600Window) {
    RunScreensRoad({"800", false, 800, 600, 800, 600, true});
}

// Full screen asked at a size the display lacks (a display that lists only its 1024 x 768
// desktop): an 800 x 600 window first, then full screen at the desktop's size, with the
// window framework running already.
TEST(ScreenSizesCaptureTest, TheRoadsScreensAreWholeAndUsableFullScreenAfterAnEarlierSize) {
    RunScreensRoad({"1024", true, 1280, 1024, 1024, 768, false});
}

} // namespace
