// The login road of the whole program on the demo data, end to end against the
// development server's login and world-manager roles on loopback: start, the loading
// screen, the login screen, the account name and password typed as SDL events, the world
// list, a world chosen with the keys, and the world-manager login that hands over to
// character select. At each step the window is read back and compared with its reference
// picture (reference/LoginRoad<step>.png, beside this file) with a per-channel tolerance;
// a few pixels may differ more (the edit box's blinking caret). With
// LOGIN_ROAD_WRITE_REFERENCE=1 the test writes the references instead; a changed
// reference is a reviewed change.

#include "actors/ActionInfoSet.h"
#include "app/MainApp.h"
#include "app/RkFrameMgr.h"
#include "app/NetMgr.h"
#include "app/Net.h"
#include "client/ProcessEntry.h"
#include "data/CMD5Checksum.h"
#include "data/DataFileCheckList.h"
#include "data/DataTableRegistry.h"
#include "engine/core/NiPixelData.h"
#include "engine/core/NiRenderer.h"
#include "engine/devices/InputKeyCode.h"
#include "engine/devices/NiPNGWriter.h"
#include "login/AccountFrameWork.h"
#include "login/AccountWin.h"
#include "ui/EditWin.h"
#include "login/CharSelectFrameWork.h"
#include "login/LoginWorldNetFrameWork.h"
#include "login/WorldSelectFiles.h"
#include "platform/D3D9GlDevice.h"
#include "platform/D3D9Module.h"
#include "platform/KeyCodes.h"
#include "platform/SdlInputInjection.h"
#include "tests/app/DevServerProcess.h"
#include "tests/support/ReferencePicture.h"
#include "tests/support/TestDataRoot.h"
#include "tools/demodata/DemoData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kLoginRoadTolerance = 24;
constexpr double kLoginRoadOutlierShare = 0.005;
// Frames a step may wait for the program (the servers answer within a few frames).
constexpr unsigned kLoginRoadStepFrames = 40;

struct LoginRoadShot {
    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
    std::vector<std::uint8_t> m_kRgb;
};

// What the observer saw, in step order; the failure that ended the road early, if any.
struct LoginRoadRun {
    std::vector<std::pair<std::string, LoginRoadShot>> m_kShots;
    std::string m_kFailure;
    std::unique_ptr<platform::SdlInputSession> m_spInput;
    int m_iStep = 0;
    unsigned m_uiStepFrames = 0;
    int m_iLoadingPending = 0;
};
LoginRoadRun* g_pkLoginRoad = nullptr;

void LoginRoadShoot(MainApp& app, const char* pcName) {
    LoginRoadShot kShot;
    if (NiRenderer* pkRenderer = app.GetRenderer()) {
        if (NiPixelDataPtr spShot = pkRenderer->TakeScreenShot(nullptr)) {
            kShot.m_uiWidth = spShot->GetWidth();
            kShot.m_uiHeight = spShot->GetHeight();
            kShot.m_kRgb = ScreenShotRgb(*spShot);
        }
    }
    g_pkLoginRoad->m_kShots.emplace_back(pcName, std::move(kShot));
}

int LoginRoadScancode(std::uint8_t ucEngineKey) {
    const platform::KeyCodeEntry* pkEntry = platform::FindKeyByEngineKey(ucEngineKey);
    return pkEntry ? pkEntry->sdlScancode : 0;
}

AccountFrameWork* LoginRoadAccount() {
    RkFrameMgr& kMgr = RkFrameMgr::Instance();
    return kMgr.IsRunning(&AccountFrameWork::ms_RTTI)
               ? static_cast<AccountFrameWork*>(kMgr.GetFrameWork(&AccountFrameWork::ms_RTTI))
               : nullptr;
}

// One finished frame: the next action of the road, each a few frames after the last so
// the program has taken the events.
void LoginRoadFrame(MainApp& app) {
    LoginRoadRun& kRun = *g_pkLoginRoad;
    ++kRun.m_uiStepFrames;
    auto next = [&kRun] {
        ++kRun.m_iStep;
        kRun.m_uiStepFrames = 0;
    };
    auto fail = [&kRun](const char* pcWhy) {
        kRun.m_kFailure = pcWhy;
        RkFrameMgr::Instance().RequestQuit(0);
    };
    if (!kRun.m_kFailure.empty()) {
        return;
    }
    if (kRun.m_uiStepFrames > kLoginRoadStepFrames) {
        // Where the road stopped: what the account window holds and whom it calls.
        std::string kWhy = "step " + std::to_string(kRun.m_iStep) + " timed out";
        AccountFrameWork* pkAccount = LoginRoadAccount();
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
        fail(kWhy.c_str());
        return;
    }
    platform::SdlInputSession* pkInput = kRun.m_spInput.get();
    const int iEnter = LoginRoadScancode(KEY_RETURN);
    switch (kRun.m_iStep) {
    case 0: // the login screen: the window takes the focus, then its third frame is shot
        if (!LoginRoadAccount()) {
            kRun.m_uiStepFrames = 0;
            break;
        }
        if (kRun.m_uiStepFrames == 1) {
            kRun.m_spInput = platform::SdlInputSession::ForWindow(app.GetWindowReference());
            if (!kRun.m_spInput) {
                fail("no window to type into");
                return;
            }
            kRun.m_spInput->PushFocus(true);
        } else if (kRun.m_uiStepFrames == 3) {
            LoginRoadShoot(app, "Login");
            kRun.m_spInput->PushText("demo");
            next();
        }
        break;
    case 1: // Enter moves to the password box (the focus follows two frames later)
        if (kRun.m_uiStepFrames == 2) {
            pkInput->PushKey(iEnter, true);
        } else if (kRun.m_uiStepFrames == 3) {
            pkInput->PushKey(iEnter, false);
        } else if (kRun.m_uiStepFrames == 8) {
            pkInput->PushText("demo");
        } else if (kRun.m_uiStepFrames == 11) {
            LoginRoadShoot(app, "Typed");
            pkInput->PushKey(iEnter, true);
        } else if (kRun.m_uiStepFrames == 12) {
            pkInput->PushKey(iEnter, false);
            next();
        }
        break;
    case 2: { // the world list, then Down and Enter choose the first world
        AccountFrameWork* pkAccount = LoginRoadAccount();
        if (pkAccount && pkAccount->IsWorldListShown()) {
            next();
        }
        break;
    }
    case 3:
        if (kRun.m_uiStepFrames == 3) {
            LoginRoadShoot(app, "WorldList");
            pkInput->PushKey(LoginRoadScancode(KEY_DOWN), true);
        } else if (kRun.m_uiStepFrames == 4) {
            pkInput->PushKey(LoginRoadScancode(KEY_DOWN), false);
        } else if (kRun.m_uiStepFrames == 6) {
            pkInput->PushKey(iEnter, true);
        } else if (kRun.m_uiStepFrames == 7) {
            pkInput->PushKey(iEnter, false);
            next();
        }
        break;
    case 4: // the world manager's character list hands over to character select
        if (RkFrameMgr::Instance().IsRunning(&CharSelectFrameWork::ms_RTTI)) {
            next();
        }
        break;
    case 5:
        if (kRun.m_uiStepFrames == 2) {
            LoginRoadShoot(app, "WorldManagerLogin");
            next();
            RkFrameMgr::Instance().RequestQuit(0);
        }
        break;
    default:
        break;
    }
}

void LoginRoadObserve(MainApp& app) {
    app.SetLifeObserver([&app](const char* phase, int step) {
        LoginRoadRun& kRun = *g_pkLoginRoad;
        // A loading frame is complete when the next step begins: read it back then.
        if (kRun.m_iLoadingPending) {
            kRun.m_iLoadingPending = 0;
            LoginRoadShoot(app, "Loading");
        }
        const std::string kPhase = phase;
        if (kPhase == "loading" && step == 100) {
            kRun.m_iLoadingPending = step;
        } else if (kPhase == "frame" && step == 13) {
            LoginRoadFrame(app);
        } else if (kPhase == "terminate" && step == 1) {
            kRun.m_spInput.reset();
        }
    });
}

TEST(LoginRoadCaptureTest, StartToWorldManagerLoginMatchesTheReferences) {
    const char* pcReferences = std::getenv("LOGIN_ROAD_REFERENCE_DIR");
    ASSERT_NE(pcReferences, nullptr) << "set LOGIN_ROAD_REFERENCE_DIR to the reference folder";
    ReleaseDataTables();
    ActionInfoSets::ReleaseAll();
    DataFileCheckList::Instance().Reset();
    TestDataRoot data("login_road");
    std::string error;
    ASSERT_TRUE(WriteDemoData(data.Root().string(), {}, error)) << error;
    platform::PathResolver::Instance().ForgetListings();
    std::remove(WorldSelectFiles::LastChoicePath().c_str());

    // The world manager first: the login server's world choice names its port.
    data.WriteText("accounts.txt", "account demo " + ComputeMD5Hex("demo", 4) +
                                       "\nworld 1 Lodestar 6\nworld 2 Harbor 9\n"
                                       "char demo 0 Demo 1 Rou 1 1\n"
                                       "char demo 1 Mira 12 Eld 6 0\n"
                                       "char demo 2 Tarn 20 RouN 11 1\n"
                                       "char demo 3 Sela 33 Rou 16 0\n"
                                       "char demo 4 Vok 41 EldPri 21 1\n"
                                       "char demo 5 Nia 57 Rou 26 0\n");
    DevServerProcess world;
    ASSERT_TRUE(world.Start({"--role", "world", "--accounts", data.Real("accounts.txt"),
                             "--keepalive-ms", "0", "--max-seconds", "300"}))
        << "set DEVSERVER_PATH to the built devserver";
    DevServerProcess login;
    ASSERT_TRUE(login.Start({"--role", "login", "--accounts", data.Real("accounts.txt"),
                             "--world-port", std::to_string(world.Port()), "--keepalive-ms", "0",
                             "--max-seconds", "300"}));
    platform::SetDirect3DBackEnd(platform::MakeGlDirect3DCreate9());

    const std::string lock = (data.Root() / "lock/").string();
    std::filesystem::create_directories(lock);
    ProcessEntryOptions options;
    options.m_uiFrameLimit = 6 * kLoginRoadStepFrames;
    options.m_kLockFolder = lock;
    options.m_pfnBeforeInitialize = LoginRoadObserve;
    LoginRoadRun run;
    g_pkLoginRoad = &run;
    AccountFrameWork::ResetShownBefore();
    const std::string port = std::to_string(login.Port());
    const char* args[] = {"client", "-i", "127.0.0.1", "-p", port.c_str()};
    const ProcessEntryResult result = RunProcessEntry(5, args, options);
    g_pkLoginRoad = nullptr;
    platform::SetDirect3DBackEnd({});
    ReleaseDataTables();
    ActionInfoSets::ReleaseAll();
    std::remove(WorldSelectFiles::LastChoicePath().c_str());
    std::remove(AccountFrameWork::GetConnectWorldInfoPath().c_str());
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_EQ(run.m_kFailure, "");

    // The servers saw the road: the account, the world choice, the world-manager login.
    EXPECT_FALSE(login.WaitFor("login 1 account demo Original accepted").empty());
    EXPECT_FALSE(login.WaitFor("login 1 world 1 granted").empty());
    EXPECT_FALSE(world.WaitFor("world 1 login demo world 1 session 1 chars 6").empty());
    EXPECT_FALSE(world.WaitFor("world 1 session start").empty());

    const std::vector<std::string> kSteps = {"Loading", "Login", "Typed", "WorldList",
                                             "WorldManagerLogin"};
    const char* pcWrite = std::getenv("LOGIN_ROAD_WRITE_REFERENCE");
    const bool bWrite = pcWrite && std::string(pcWrite) == "1";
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
            ASSERT_TRUE(NiWritePNGFile(kPath.c_str(), kShot.m_uiWidth, kShot.m_uiHeight,
                                       kShot.m_kRgb));
            continue;
        }
        std::uint32_t w = 0, h = 0;
        std::vector<std::uint8_t> want;
        ASSERT_TRUE(ReadReferencePicture(kPath, w, h, want)) << kPath;
        ASSERT_EQ(w, kShot.m_uiWidth);
        ASSERT_EQ(h, kShot.m_uiHeight);
        const std::size_t outliers = CountPixelsOffReference(want, kShot.m_kRgb,
                                                             kLoginRoadTolerance);
        EXPECT_LE(static_cast<double>(outliers) / (double(w) * h), kLoginRoadOutlierShare)
            << outliers << " pixels differ";
    }
    if (bWrite) {
        GTEST_SKIP() << "references written to " << pcReferences;
    }
}

} // namespace
