// The road of the whole program on the demo data, end to end against the development
// server's login, world-manager and zone roles on loopback: start, the loading screen,
// the login screen, the account name and password typed as SDL events, the world list, a
// world chosen with the keys, the world-manager login that hands over to character
// select; a character selected and the start button clicked (4/1, 4/3), the zone login
// (6/1 ... 6/2), the loading screen that hands over to the game, the game with the player
// standing in the empty scene, the game's own screenshot without the interface, and the
// window closed, which in the game asks to quit: the logout request (4/113), then the
// servers see the connections close. At each step the window is read back and compared
// with its reference picture (reference/LoginRoad<step>.png, beside this file) with a
// per-channel tolerance; a few pixels may differ more (the edit box's blinking caret).
// The game's screenshot file is read back too and compared with the reference of the
// frame it captured. With LOGIN_ROAD_WRITE_REFERENCE=1 the test writes the references
// instead; a changed reference is a reviewed change.

#include "actors/MainChar.h"
#include "app/FriendPartyList.h"
#include "app/MainApp.h"
#include "app/Net.h"
#include "app/NetMgr.h"
#include "app/OptionFiles.h"
#include "app/RkFrameMgr.h"
#include "data/CMD5Checksum.h"
#include "engine/devices/InputKeyCode.h"
#include "game/GameFrameWork.h"
#include "login/AccountFrameWork.h"
#include "login/AccountWin.h"
#include "login/CharSelectFrameWork.h"
#include "login/CharSelectMenuWin.h"
#include "login/WorldSelectFiles.h"
#include "platform/KeyCodes.h"
#include "platform/SdlInputInjection.h"
#include "platform/UserFolders.h"
#include "platform/WindowMessages.h"
#include "tests/app/DevServerProcess.h"
#include "tests/client/gl/CaptureRun.h"
#include "ui/EditWin.h"
#include "ui/RkWinBut.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRoadTolerance = 24;
constexpr double kRoadOutlierShare = 0.005;
// Frames a step may wait for the program (the servers answer within a few frames).
constexpr unsigned kRoadStepFrames = 40;
constexpr unsigned kRoadSteps = 12;

// What the road saw, in step order; the failure that ended it early, if any.
struct RoadRun {
    std::vector<std::pair<std::string, CaptureShot>> m_kShots;
    std::string m_kFailure;
    std::unique_ptr<platform::SdlInputSession> m_spInput;
    int m_iStep = 0;
    unsigned m_uiStepFrames = 0;
    bool m_bLoadingPending = false;
    bool m_bPlayerInScene = false;
    bool m_bGameQuit = false;
};

void RoadShoot(RoadRun& run, MainApp& app, const char* pcName) {
    run.m_kShots.emplace_back(pcName, ReadBackWindow(app));
}

int RoadScancode(std::uint8_t ucEngineKey) {
    const platform::KeyCodeEntry* pkEntry = platform::FindKeyByEngineKey(ucEngineKey);
    return pkEntry ? pkEntry->sdlScancode : 0;
}

template <class Screen>
Screen* RoadScreen() {
    RkFrameMgr& kMgr = RkFrameMgr::Instance();
    return kMgr.IsRunning(&Screen::ms_RTTI)
               ? static_cast<Screen*>(kMgr.GetFrameWork(&Screen::ms_RTTI))
               : nullptr;
}

// Where the road stopped: what the account window holds and whom it calls.
std::string RoadStopReport(const RoadRun& run) {
    std::string kWhy = "step " + std::to_string(run.m_iStep) + " timed out";
    AccountFrameWork* pkAccount = RoadScreen<AccountFrameWork>();
    if (pkAccount && pkAccount->GetAccountWin()) {
        AccountWin* pkWin = pkAccount->GetAccountWin();
        kWhy += std::string(" name '") + pkWin->GetNameBox()->GetText() + "' password " +
                std::to_string(std::strlen(pkWin->GetPasswordBox()->GetText())) + " focus " +
                std::to_string(pkWin->GetFocus()) + " box '" + pkAccount->GetLastBoxText() + "'";
        if (Net* pkNet = NetMgr::Instance().GetLogin()) {
            kWhy += std::string(" net ") + pkNet->GetAddress() + ":" +
                    std::to_string(pkNet->GetPort());
        }
    }
    if (RoadScreen<CharSelectFrameWork>()) {
        kWhy += " select box '" + CharSelectFrameWork::GetLastBoxText() + "'";
    }
    kWhy += " running";
    for (auto it = RkFrameMgr::Instance().GetRunningList().GetHeadPos(); it;) {
        kWhy += std::string(" ") + RkFrameMgr::Instance().GetRunningList().GetNext(it)->GetName();
    }
    return kWhy;
}

// One finished frame: the next action of the road, each a few frames after the last so
// the program has taken the events.
void RoadFrame(RoadRun& run, MainApp& app) {
    ++run.m_uiStepFrames;
    auto next = [&run] {
        ++run.m_iStep;
        run.m_uiStepFrames = 0;
    };
    auto fail = [&run](const std::string& kWhy) {
        run.m_kFailure = kWhy;
        RkFrameMgr::Instance().RequestQuit(0);
    };
    if (!run.m_kFailure.empty()) {
        return;
    }
    if (run.m_uiStepFrames > kRoadStepFrames) {
        fail(RoadStopReport(run));
        return;
    }
    platform::SdlInputSession* pkInput = run.m_spInput.get();
    const int iEnter = RoadScancode(KEY_RETURN);
    switch (run.m_iStep) {
    case 0: // the login screen: the window takes the focus, then its third frame is shot
        if (!RoadScreen<AccountFrameWork>()) {
            run.m_uiStepFrames = 0;
            break;
        }
        if (run.m_uiStepFrames == 1) {
            run.m_spInput = platform::SdlInputSession::ForWindow(app.GetWindowReference());
            if (!run.m_spInput) {
                fail("no window to type into");
                return;
            }
            run.m_spInput->PushFocus(true);
        } else if (run.m_uiStepFrames == 3) {
            RoadShoot(run, app, "Login");
            run.m_spInput->PushText("demo");
            next();
        }
        break;
    case 1: // Enter moves to the password box (the focus follows two frames later)
        if (run.m_uiStepFrames == 2) {
            pkInput->PushKey(iEnter, true);
        } else if (run.m_uiStepFrames == 3) {
            pkInput->PushKey(iEnter, false);
        } else if (run.m_uiStepFrames == 8) {
            pkInput->PushText("demo");
        } else if (run.m_uiStepFrames == 11) {
            RoadShoot(run, app, "Typed");
            pkInput->PushKey(iEnter, true);
        } else if (run.m_uiStepFrames == 12) {
            pkInput->PushKey(iEnter, false);
            next();
        }
        break;
    case 2: { // the world list, then Down and Enter choose the first world
        AccountFrameWork* pkAccount = RoadScreen<AccountFrameWork>();
        if (pkAccount && pkAccount->IsWorldListShown()) {
            next();
        }
        break;
    }
    case 3:
        if (run.m_uiStepFrames == 3) {
            RoadShoot(run, app, "WorldList");
            pkInput->PushKey(RoadScancode(KEY_DOWN), true);
        } else if (run.m_uiStepFrames == 4) {
            pkInput->PushKey(RoadScancode(KEY_DOWN), false);
        } else if (run.m_uiStepFrames == 6) {
            pkInput->PushKey(iEnter, true);
        } else if (run.m_uiStepFrames == 7) {
            pkInput->PushKey(iEnter, false);
            next();
        }
        break;
    case 4: // the world manager's character list hands over to character select
        if (RoadScreen<CharSelectFrameWork>()) {
            next();
        }
        break;
    case 5:
        if (run.m_uiStepFrames == 2) {
            RoadShoot(run, app, "WorldManagerLogin");
            next();
        }
        break;
    case 6: { // the first character selected, then a click on the start button
        CharSelectFrameWork* pkSelect = RoadScreen<CharSelectFrameWork>();
        RkWinBut* pkStart =
            pkSelect && pkSelect->GetMenuWin() ? pkSelect->GetMenuWin()->GetStartBut() : nullptr;
        if (!pkStart) {
            fail("no start button");
            return;
        }
        RECT kRect{};
        pkStart->GetScreenRect(kRect);
        const int x = (kRect.left + kRect.right) / 2;
        const int y = (kRect.top + kRect.bottom) / 2;
        if (run.m_uiStepFrames == 1) {
            pkSelect->SelectSlot(0);
        } else if (run.m_uiStepFrames == 3 && pkSelect->IsStartRequested()) {
            fail("the selection alone asked to start");
            return;
        } else if (run.m_uiStepFrames == 4) {
            pkInput->MovePointer(x, y);
        } else if (run.m_uiStepFrames == 6) {
            pkInput->PushMouseButton(platform::kSdlMouseLeft, true, x, y);
        } else if (run.m_uiStepFrames == 7) {
            pkInput->PushMouseButton(platform::kSdlMouseLeft, false, x, y);
            next();
        }
        break;
    }
    case 7: // the start request, the zone login, the loading screen, then the game
        if (run.m_uiStepFrames == 10 && RoadScreen<CharSelectFrameWork>() &&
            !RoadScreen<CharSelectFrameWork>()->IsStartRequested()) {
            fail("the start button did not ask to start: box '" +
                 CharSelectFrameWork::GetLastBoxText() + "'");
            return;
        }
        if (RoadScreen<GameFrameWork>()) {
            next();
        }
        break;
    case 8: { // the player in the scene; the screenshot without the interface
        GameFrameWork* pkGame = RoadScreen<GameFrameWork>();
        if (!pkGame) {
            fail("the game screen stopped");
            return;
        }
        if (run.m_uiStepFrames == 3) {
            run.m_bPlayerInScene =
                g_pkMainChar && FieldScene::Instance().HasChar(g_pkMainChar->GetRootNode());
            pkGame->RequestShotWithoutUi();
            next();
        }
        break;
    }
    case 9: { // the frame the game captures has no interface: read it back then
        GameFrameWork* pkGame = RoadScreen<GameFrameWork>();
        if (pkGame && pkGame->GetShotCount() == 1) {
            RoadShoot(run, app, "Game");
            next();
        }
        break;
    }
    case 10: // the player closes the window: in the game that asks to quit
        if (RoadScreen<GameFrameWork>()) {
            platform::PostWindowMessage(app.GetWindowReference(), platform::WM_CLOSE, 0, 0);
            run.m_bGameQuit = true;
        }
        next();
        break;
    default:
        break;
    }
}

TEST(RoadCaptureTest, StartToGameAndQuitMatchesTheReferences) {
    const char* pcReferences = std::getenv("LOGIN_ROAD_REFERENCE_DIR");
    ASSERT_NE(pcReferences, nullptr) << "set LOGIN_ROAD_REFERENCE_DIR to the reference folder";
    CaptureRun capture("road");
    ASSERT_TRUE(capture.IsReady()) << capture.GetError();
    const TestDataRoot& data = capture.Data();
    std::remove(WorldSelectFiles::LastChoicePath().c_str());

    // The zone server first, then the world manager that names it, then the login server
    // whose world choice names the world manager's port.
    data.WriteText("accounts.txt", "account demo " + ComputeMD5Hex("demo", 4) +
                                       "\nworld 1 Lodestar 6\nworld 2 Harbor 9\n"
                                       "char demo 0 Demo 1 Rou 1 1\n"
                                       "char demo 1 Mira 12 Eld 6 0\n"
                                       "char demo 2 Tarn 20 RouN 11 1\n"
                                       "char demo 3 Sela 33 Rou 16 0\n"
                                       "char demo 4 Vok 41 EldPri 21 1\n"
                                       "char demo 5 Nia 57 Rou 26 0\n");
    const std::vector<std::string> kCommon = {"--accounts", data.Real("accounts.txt"),
                                              "--keepalive-ms", "0", "--max-seconds", "300"};
    auto arguments = [&kCommon](std::vector<std::string> kOwn) {
        kOwn.insert(kOwn.end(), kCommon.begin(), kCommon.end());
        return kOwn;
    };
    DevServerProcess zone;
    ASSERT_TRUE(zone.Start(arguments({"--role", "zone", "--data", data.Root().string()})))
        << zone.GetError();
    DevServerProcess world;
    ASSERT_TRUE(world.Start(
        arguments({"--role", "world", "--zone-port", std::to_string(zone.Port())})));
    DevServerProcess login;
    ASSERT_TRUE(login.Start(
        arguments({"--role", "login", "--world-port", std::to_string(world.Port())})));

    const std::filesystem::path documents = platform::DocumentsFolder();
    const std::vector<std::filesystem::path> kShotsBefore = ScreenshotFiles(documents);
    RoadRun run;
    AccountFrameWork::ResetShownBefore();
    const ProcessEntryResult result = capture.Run(
        {"client", "-i", "127.0.0.1", "-p", std::to_string(login.Port())},
        kRoadSteps * kRoadStepFrames,
        [&run](MainApp& app, unsigned) { RoadFrame(run, app); },
        [&run](MainApp& app, const char* phase, int step) {
            // A loading frame is complete when the next step begins: read it back then.
            if (run.m_bLoadingPending) {
                run.m_bLoadingPending = false;
                RoadShoot(run, app, "Loading");
            }
            const std::string kPhase = phase;
            if (kPhase == "loading" && step == 100 && run.m_kShots.empty()) {
                run.m_bLoadingPending = true;
            } else if (kPhase == "terminate" && step == 1) {
                run.m_spInput.reset();
            }
        });
    std::remove(WorldSelectFiles::LastChoicePath().c_str());
    std::remove(AccountFrameWork::GetConnectWorldInfoPath().c_str());
    std::remove(GetUserOptionFilePath(kFriendPartyListFile).c_str()); // saved by the quit
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_EQ(run.m_kFailure, "");
    EXPECT_TRUE(run.m_bPlayerInScene) << "the player stands in the scene";
    EXPECT_TRUE(run.m_bGameQuit) << "the road reached the game's quit";
    EXPECT_LT(result.m_uiFrames, kRoadSteps * kRoadStepFrames) << "the game quit by itself";

    // The servers saw the road: the account, the world choice, the world-manager login,
    // the start, the zone login, and the connections closing when the game quit.
    EXPECT_FALSE(login.WaitFor("login 1 account demo Original accepted").empty());
    EXPECT_FALSE(login.WaitFor("login 1 world 1 granted").empty());
    EXPECT_FALSE(world.WaitFor("world 1 login demo world 1 session 1 chars 6").empty());
    EXPECT_FALSE(world.WaitFor("world 1 session start").empty());
    EXPECT_FALSE(world.WaitFor("world 1 start Demo zone " + std::to_string(zone.Port())).empty());
    EXPECT_FALSE(zone.WaitFor("zone 1 login Demo session 1").empty());
    EXPECT_FALSE(zone.WaitFor("zone 1 back to select session 1").empty()) << "the logout";
    EXPECT_FALSE(zone.WaitFor("closed 1").empty());
    EXPECT_FALSE(world.WaitFor("closed 1").empty());

    // The game's own screenshot file: the frame without the interface, as the window
    // showed it (compared with the same reference, the file's colour planes being halved).
    const std::vector<std::filesystem::path> kMade =
        NewScreenshotFiles(kShotsBefore, ScreenshotFiles(documents));
    EXPECT_EQ(kMade.size(), 1u);
    CaptureShot kGameFile;
    for (const auto& kFile : kMade) {
        kGameFile = ReadScreenshotFile(kFile);
        std::error_code kError;
        std::filesystem::remove(kFile, kError);
    }

    const std::vector<std::string> kSteps = {"Loading", "Login", "Typed", "WorldList",
                                             "WorldManagerLogin", "Game"};
    const bool bWrite = CaptureWriteAsked("LOGIN_ROAD_WRITE_REFERENCE");
    if (!bWrite) {
        ASSERT_EQ(run.m_kShots.size(), kSteps.size());
    }
    for (std::size_t i = 0; i < kSteps.size() && i < run.m_kShots.size(); ++i) {
        SCOPED_TRACE(kSteps[i]);
        const auto& [kName, kShot] = run.m_kShots[i];
        EXPECT_EQ(kName, kSteps[i]);
        ASSERT_FALSE(kShot.m_kRgb.empty());
        const std::string kPath = std::string(pcReferences) + "/LoginRoad" + kName + ".png";
        if (bWrite) {
            WriteCaptureReference(kPath, kShot);
        } else {
            ExpectNearReference(kPath, kShot, kRoadTolerance, kRoadOutlierShare);
        }
    }
    if (bWrite) {
        GTEST_SKIP() << "references written to " << pcReferences;
    }
    SCOPED_TRACE("the game's screenshot file");
    ASSERT_FALSE(kGameFile.m_kRgb.empty());
    ExpectNearReference(std::string(pcReferences) + "/LoginRoadGame.png", kGameFile,
                        kRoadTolerance, kRoadOutlierShare);
}

} // namespace
