// The road of the whole program on the demo data, end to end against the development
// server playing its login, world-manager and zone roles in one process with one
// character store, on loopback: start, the loading screen, the login screen, the account
// name and password typed as SDL events, the world list, a world chosen with the keys,
// the world-manager login that hands over to character select; the create button
// clicked, the creation screen with a name typed and the character made (5/1, 5/6), back
// on character select with the new character; the new character selected and the start
// button clicked (4/1, 4/3), the zone login (6/1 ... 6/2) that finds the new character
// in the store, the loading screen that hands over to the game, the game with the player
// standing in the empty scene, the game's own screenshot without the interface, the way
// back to character select and into the game once more (the same picture again), the
// server's sight scenario (held still) with its 30 players and 150 monsters around the
// player once all are loaded and faded in, a click on the ground behind the map's yard
// wall that walks the player around the wall to it, the server's walkers coming round the player and each walking to the next corner
// of its square, the walk key held that walks the player forward, and the window closed, which in
// the game asks to quit: the logout request (4/113), its wait's count skipped, then the server sees
// the connections close. At
// each step the window is read back and compared with its reference picture
// (reference/LoginRoad<step>.png, beside this file) with a per-channel tolerance; a few pixels may
// differ more (the edit box's blinking caret). The game's screenshot file is read back too and
// compared with the reference of the frame it captured. With LOGIN_ROAD_WRITE_REFERENCE=1 the test
// writes the references instead; a changed reference is a reviewed change.

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/FriendPartyList.h"
#include "app/GameFrameClock.h"
#include "app/Net.h"
#include "app/NetMgr.h"
#include "app/OptionFiles.h"
#include "app/RkFrameMgr.h"
#include "data/AccountCharData.h"
#include "data/CMD5Checksum.h"
#include "engine/collision/NiCollisionGroup.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiRenderTargetGroup.h"
#include "engine/core/NiRenderer.h"
#include "engine/devices/InputKeyCode.h"
#include "game/GameFrameWork.h"
#include "gameapp/MainApp.h"
#include "login/AccountFrameWork.h"
#include "login/AccountWin.h"
#include "login/CharCreateClassWin.h"
#include "login/CharCreateFrameWork.h"
#include "login/CharCreateInfoWin.h"
#include "login/CharSelectFrameWork.h"
#include "login/CharSelectMenuWin.h"
#include "login/WorldSelectFiles.h"
#include "platform/KeyCodes.h"
#include "platform/Log.h"
#include "platform/SdlInputInjection.h"
#include "platform/UserFolders.h"
#include "platform/WindowMessages.h"
#include "tests/app/DevServerProcess.h"
#include "tests/client/gl/CaptureRun.h"
#include "ui/EditWin.h"
#include "ui/ImeEditWin.h"
#include "ui/RkWinBut.h"
#include "tools/mapgen/DemoMapWriter.h"
#include "world/FieldScene.h"
#include "world/WdFadeNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kRoadTolerance = 24;
constexpr double kRoadOutlierShare = 0.005;
// The screens whose characters play their animations on the real clock (character select
// and creation) differ a little more from run to run on a loaded machine.
constexpr double kRoadActorsOutlierShare = 0.01;
// How long a step may take: counted in the processor time of the program's own thread,
// which a loaded machine does not stretch (an unloaded one takes well under a second a
// step, the entry into the game a few), and in wall-clock time only far beyond that, for
// a server that stops answering while the program waits idle. The run's frame limit is
// only a backstop behind both.
constexpr double kRoadStepCpuSeconds = 60.0;
constexpr double kRoadStepWallSeconds = 300.0;
constexpr unsigned kRoadFrameLimit = 100000;
// The name the road gives the character it makes.
constexpr const char* kRoadNewName = "Newcomer";
// The actors the sight scenario shows at once: 30 players and 150 monsters.
constexpr std::size_t kRoadSightActors = 180;
// The ground the road's click walks the player to, from where it entered: behind the yard
// wall of the demo map (mapgen::kYardWall*), whose ends lie well off the straight way.
// How far the player must have gone from where it stood for a walk to count.
constexpr float kRoadWalkTargetX = 10.0f;
constexpr float kRoadWalkTargetY = -90.0f;
constexpr float kRoadWalkMinDistance = 20.0f;
// How far the walk must stray from the straight line at least (the wall's nearer end is
// 30 units off it), and how near the clicked point it must end (the click's pixel).
constexpr float kRoadWalkMinBend = 20.0f;
constexpr float kRoadWalkEndTolerance = 4.0f;
// The frames the walk key is held.
constexpr unsigned kRoadKeyWalkFrames = 30;
// The development server's walkers: how many, their first handle.
constexpr int kRoadWalkers = 8;
constexpr std::uint16_t kRoadFirstWalker = 3000;
// The steps of the second entry into the game (between the first game's shot and the
// sight scenario).
constexpr int kRoadAgainStep = 100;

// The processor time the calling thread (the program's frame loop) has used.
double RoadThreadCpuSeconds() {
    struct timespec used {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) * 1e-9;
}

// What the road saw, in step order; the failure that ended it early, if any.
struct RoadRun {
    std::vector<std::pair<std::string, CaptureShot>> m_kShots;
    std::string m_kFailure;
    std::unique_ptr<platform::SdlInputSession> m_spInput;
    int m_iStep = 0;
    unsigned m_uiStepFrames = 0;
    std::chrono::steady_clock::time_point m_kStepStart = std::chrono::steady_clock::now();
    double m_dStepCpuStart = RoadThreadCpuSeconds();
    bool m_bLoadingPending = false;
    bool m_bPlayerInScene = false;
    bool m_bGameQuit = false;
    int m_iNewSlot = -1; // the slot of the character the road made
    std::uint32_t m_uiShotsBefore = 0;
    DevServerProcess* m_pkServer = nullptr;
    bool m_bSightShown = false;
    NiPoint3 m_kWalkStart{0.0f, 0.0f, 0.0f};
    // Where the click's walk began, the ground point it walks to, its pixel, where the
    // player stood on each frame of the walk, and the most waypoints a plan of it held.
    NiPoint3 m_kClickWalkStart{0.0f, 0.0f, 0.0f};
    NiPoint3 m_kWalkTarget{0.0f, 0.0f, 0.0f};
    int m_iWalkPixelX = 0;
    int m_iWalkPixelY = 0;
    std::vector<NiPoint3> m_kWalkPath;
    int m_iWalkWaypoints = 0;
    bool m_bWalked = false;
    // The game's collision group held the main character's collision node against the
    // world's collision copies.
    bool m_bCollisionInstalled = false;
    bool m_bKeyWalked = false;
    // Where each walker stood when it was told to move.
    std::vector<NiPoint3> m_kWalkerStarts;
    bool m_bWalkersMoved = false;
};

// The farthest the player stood from the straight line between where the walk began and
// where it ended (0 without a walk).
float RoadWalkBend(const RoadRun& run) {
    if (run.m_kWalkPath.empty()) {
        return 0.0f;
    }
    const NiPoint3 from(run.m_kClickWalkStart.x, run.m_kClickWalkStart.y, 0.0f);
    const NiPoint3 to(run.m_kWalkPath.back().x, run.m_kWalkPath.back().y, 0.0f);
    NiPoint3 along = to - from;
    const float length = along.Length();
    if (length <= 0.0f) {
        return 0.0f;
    }
    along = along / length;
    float farthest = 0.0f;
    for (const NiPoint3& at : run.m_kWalkPath) {
        const NiPoint3 offset(at.x - from.x, at.y - from.y, 0.0f);
        farthest = std::max(farthest, std::fabs(offset.x * along.y - offset.y * along.x));
    }
    return farthest;
}

// The window pixel that shows a world point through the field scene's camera; false when
// the camera does not see it.
bool RoadPixelOf(const NiPoint3& point, int& x, int& y) {
    const NiCamera* camera = FieldScene::Instance().GetCamera();
    const NiRenderer* renderer = NiRenderer::GetRenderer();
    const NiRenderTargetGroup* target =
        renderer ? renderer->GetDefaultRenderTargetGroup() : nullptr;
    float u = 0.0f;
    float v = 0.0f;
    if (!camera || !target || !camera->WorldToScreen(point, u, v)) {
        return false;
    }
    x = static_cast<int>(std::lround(u * static_cast<float>(target->GetWidth(0))));
    y = static_cast<int>(std::lround((1.0f - v) * static_cast<float>(target->GetHeight(0))));
    return true;
}

void RoadShoot(RoadRun& run, MainApp& app, const char* pcName) {
    run.m_kShots.emplace_back(pcName, ReadBackWindow(app));
}

// The walkers, each made, its model loaded and faded in; their places are kept.
bool RoadWalkersIn(RoadRun& run) {
    const CharacterManager* pkChars = CharacterManager::GetInstance();
    if (!pkChars || pkChars->GetPendingLoadCount() != 0 || pkChars->GetPendingMobLoadCount() != 0) {
        return false;
    }
    run.m_kWalkerStarts.clear();
    for (int i = 0; i < kRoadWalkers; ++i) {
        const Char* pkWalker =
            pkChars->FindByHandle(static_cast<std::uint16_t>(kRoadFirstWalker + i));
        if (!pkWalker || !pkWalker->GetRootNode() ||
            pkWalker->GetRootNode()->GetFadeState() != WdFadeNode::FADE_NONE) {
            return false;
        }
        run.m_kWalkerStarts.push_back(*pkWalker->GetNodePosition());
    }
    return true;
}

// Every walker has left its place and stands again.
bool RoadWalkersStill(const RoadRun& run) {
    const CharacterManager* pkChars = CharacterManager::GetInstance();
    for (int i = 0; pkChars && i < kRoadWalkers; ++i) {
        const Char* pkWalker =
            pkChars->FindByHandle(static_cast<std::uint16_t>(kRoadFirstWalker + i));
        if (!pkWalker || pkWalker->IsMoving() ||
            (*pkWalker->GetNodePosition() - run.m_kWalkerStarts[i]).Length() <
                kRoadWalkMinDistance) {
            return false;
        }
    }
    return pkChars != nullptr;
}

// The slot of the account's character of that name, -1 when it has none.
int RoadSlotOf(const char* pcName) {
    const CharSlotInfo* pkSlot = AccountCharData::Instance().FindCharSlotByName(pcName);
    return pkSlot ? pkSlot->GetSlotNumber() : -1;
}

// Where the road stopped: what the account window holds and whom it calls.
std::string RoadStopReport(const RoadRun& run) {
    std::string kWhy = "step " + std::to_string(run.m_iStep) + " timed out";
    AccountFrameWork* pkAccount = CaptureScreen<AccountFrameWork>();
    if (pkAccount && pkAccount->GetAccountWin()) {
        AccountWin* pkWin = pkAccount->GetAccountWin();
        kWhy += std::string(" name '") + pkWin->GetNameBox()->GetText() + "' password " +
                std::to_string(std::strlen(pkWin->GetPasswordBox()->GetText())) + " focus " +
                std::to_string(pkWin->GetFocus()) + " box '" + pkAccount->GetLastBoxText() + "'";
        if (Net* pkNet = NetMgr::Instance().GetLogin()) {
            kWhy +=
                std::string(" net ") + pkNet->GetAddress() + ":" + std::to_string(pkNet->GetPort());
        }
    }
    if (CaptureScreen<CharSelectFrameWork>()) {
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
        run.m_kStepStart = std::chrono::steady_clock::now();
        run.m_dStepCpuStart = RoadThreadCpuSeconds();
    };
    auto fail = [&run](const std::string& kWhy) {
        run.m_kFailure = kWhy;
        RkFrameMgr::Instance().RequestQuit(0);
    };
    if (!run.m_kFailure.empty()) {
        return;
    }
    if (RoadThreadCpuSeconds() - run.m_dStepCpuStart > kRoadStepCpuSeconds ||
        std::chrono::duration<double>(std::chrono::steady_clock::now() - run.m_kStepStart).count() >
            kRoadStepWallSeconds) {
        fail(RoadStopReport(run));
        return;
    }
    platform::SdlInputSession* pkInput = run.m_spInput.get();
    const int iEnter = CaptureScancode(KEY_RETURN);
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
        AccountFrameWork* pkAccount = CaptureScreen<AccountFrameWork>();
        if (pkAccount && pkAccount->IsWorldListShown()) {
            next();
        }
        break;
    }
    case 3:
        if (run.m_uiStepFrames == 3) {
            RoadShoot(run, app, "WorldList");
            pkInput->PushKey(CaptureScancode(KEY_DOWN), true);
        } else if (run.m_uiStepFrames == 4) {
            pkInput->PushKey(CaptureScancode(KEY_DOWN), false);
        } else if (run.m_uiStepFrames == 6) {
            pkInput->PushKey(iEnter, true);
        } else if (run.m_uiStepFrames == 7) {
            pkInput->PushKey(iEnter, false);
            next();
        }
        break;
    case 4: // the world manager's character list hands over to character select
        if (CaptureScreen<CharSelectFrameWork>()) {
            next();
        }
        break;
    case 5:
        if (run.m_uiStepFrames == 2) {
            RoadShoot(run, app, "WorldManagerLogin");
            next();
        }
        break;
    case 6: { // a click on the create button opens the creation screen
        RkWinBut* pkCreate = CaptureSelectMenuButton(&CharSelectMenuWin::GetCreateBut);
        if (!pkCreate) {
            fail("no create button");
            return;
        }
        if (CaptureClick(*run.m_spInput, run.m_uiStepFrames, *pkCreate)) {
            next();
        }
        break;
    }
    case 7:
        if (CaptureScreen<CharCreateFrameWork>()) {
            next();
        }
        break;
    case 8: { // the creation screen; the name typed into its name box, then made
        CharCreateFrameWork* pkCreate = CaptureScreen<CharCreateFrameWork>();
        ImeEditWin* pkName =
            pkCreate && pkCreate->GetClassWin() ? pkCreate->GetClassWin()->GetNameBox() : nullptr;
        if (!pkName || !pkCreate->GetOkCancelWin()) {
            fail("no name box or create button on the creation screen");
            return;
        }
        if (run.m_uiStepFrames == 6) {
            RoadShoot(run, app, "Create");
            pkInput->PushText(kRoadNewName);
        } else if (run.m_uiStepFrames == 9) {
            if (std::string(pkName->GetText()) != kRoadNewName) {
                fail(std::string("the name box holds '") + pkName->GetText() + "'");
                return;
            }
            pkCreate->GetOkCancelWin()->OnCommand(0, 0);
            next();
        }
        break;
    }
    case 9: // the world manager made it: back on character select with the new character
        if (CaptureScreen<CharSelectFrameWork>() && RoadSlotOf(kRoadNewName) >= 0) {
            run.m_iNewSlot = RoadSlotOf(kRoadNewName);
            next();
        } else if (CaptureScreen<CharCreateFrameWork>() &&
                   CaptureScreen<CharCreateFrameWork>()->GetLastBoxText() != 0) {
            fail("the creation was refused");
            return;
        }
        break;
    case 10: { // the new character selected; shown in the frame its selection pose ended
        // (a fixed stance, where a later frame would catch its idle on the real clock)
        CharSelectFrameWork* pkSelect = CaptureScreen<CharSelectFrameWork>();
        if (!pkSelect) {
            fail("character select stopped");
            return;
        }
        if (run.m_uiStepFrames == 1) {
            pkSelect->SelectSlot(static_cast<std::uint8_t>(run.m_iNewSlot));
        } else if (!CharSelectFrameWork::ms_bPosePending) {
            if (pkSelect->IsStartRequested()) {
                fail("the selection alone asked to start");
                return;
            }
            RoadShoot(run, app, "Created");
            next();
        }
        break;
    }
    case 11: { // a click on the start button
        RkWinBut* pkStart = CaptureSelectMenuButton(&CharSelectMenuWin::GetStartBut);
        if (!pkStart) {
            fail("no start button");
            return;
        }
        if (CaptureClick(*run.m_spInput, run.m_uiStepFrames, *pkStart)) {
            next();
        }
        break;
    }
    case 12: // the start request, the zone login, the loading screen, then the game
        if (run.m_uiStepFrames == 10 && CaptureScreen<CharSelectFrameWork>() &&
            !CaptureScreen<CharSelectFrameWork>()->IsStartRequested()) {
            fail("the start button did not ask to start: box '" +
                 CharSelectFrameWork::GetLastBoxText() + "'");
            return;
        }
        if (CaptureScreen<GameFrameWork>()) {
            next();
        }
        break;
    case 13: { // the player in the scene; the screenshot without the interface
        GameFrameWork* pkGame = CaptureScreen<GameFrameWork>();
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
    case 14: { // the frame the game captures has no interface: read it back then
        GameFrameWork* pkGame = CaptureScreen<GameFrameWork>();
        if (pkGame && pkGame->GetShotCount() == 1) {
            RoadShoot(run, app, "Game");
            // Back to character select (the logout's wait skipped), to enter once more.
            pkGame->RequestLogoutToCharSelect();
            pkGame->UpdateLogoutWait(g_fAppTime + GameFrameWork::kLogoutWaitSeconds);
            run.m_iStep = kRoadAgainStep - 1;
            next();
        }
        break;
    }
    case kRoadAgainStep: { // character select again: the same character started once more
        CharSelectFrameWork* pkSelect = CaptureScreen<CharSelectFrameWork>();
        if (!pkSelect) {
            run.m_uiStepFrames = 0;
        } else if (run.m_uiStepFrames == 3) {
            pkSelect->SelectSlot(static_cast<std::uint8_t>(run.m_iNewSlot));
            pkSelect->StartGame();
            next();
        }
        break;
    }
    case kRoadAgainStep + 1: { // the game entered a second time: the same picture
        GameFrameWork* pkGame = CaptureScreen<GameFrameWork>();
        if (!pkGame) {
            run.m_uiStepFrames = 0;
        } else if (run.m_uiStepFrames == 3) {
            run.m_uiShotsBefore = pkGame->GetShotCount();
            pkGame->RequestShotWithoutUi();
        } else if (run.m_uiStepFrames > 3 && pkGame->GetShotCount() > run.m_uiShotsBefore) {
            RoadShoot(run, app, "GameAgain");
            run.m_iStep = 15 - 1;
            next();
        }
        break;
    }
    case 15: // the zone role's sight scenario, still: its players and monsters come
        if (run.m_uiStepFrames == 1) {
            if (!run.m_pkServer || !run.m_pkServer->Command("sight last 0")) {
                fail("the server did not start the sight scenario");
                return;
            }
            next();
        }
        break;
    case 16: { // every actor made, its model loaded and faded in: the shot
        const CharacterManager* pkChars = CharacterManager::GetInstance();
        const bool bAllIn =
            pkChars && pkChars->GetCharCount() == 1 + kRoadSightActors &&
            pkChars->GetPendingLoadCount() == 0 &&
            std::all_of(pkChars->GetCharList().begin(), pkChars->GetCharList().end(),
                        [](const Char* pkChar) {
                            return pkChar->GetRootNode() &&
                                   pkChar->GetRootNode()->GetFadeState() == WdFadeNode::FADE_NONE;
                        });
        if (!bAllIn) {
            run.m_uiStepFrames = 0;
        } else if (run.m_uiStepFrames == 3) {
            run.m_bSightShown = true;
            RoadShoot(run, app, "Sight");
            next();
        }
        break;
    }
    case 17: // a click on the ground behind the yard wall walks the player around it
        if (!g_pkMainChar) {
            fail("no player to walk");
            return;
        }
        if (run.m_uiStepFrames == 1) {
            run.m_kWalkStart = *g_pkMainChar->GetNodePosition();
            run.m_kClickWalkStart = run.m_kWalkStart;
            run.m_kWalkTarget = run.m_kWalkStart + NiPoint3(kRoadWalkTargetX, kRoadWalkTargetY, 0.0f);
            FieldScene::Instance().GetGroundHeight(run.m_kWalkTarget.x, run.m_kWalkTarget.y,
                                                   run.m_kWalkTarget.z);
            // The pixel comes from the camera as it stands now, so the click lands on the
            // same ground however the camera settled.
            if (!RoadPixelOf(run.m_kWalkTarget, run.m_iWalkPixelX, run.m_iWalkPixelY)) {
                fail("the ground behind the wall is not in view");
                return;
            }
        }
        if (CaptureClickAt(*run.m_spInput, run.m_uiStepFrames, run.m_iWalkPixelX,
                           run.m_iWalkPixelY)) {
            next();
        }
        break;
    case 18: { // it walked away from where it stood and has arrived: the shot
        if (g_pkMainChar) {
            run.m_kWalkPath.push_back(*g_pkMainChar->GetNodePosition());
            if (g_pkMainChar->IsPathActive()) {
                run.m_iWalkWaypoints = std::max(run.m_iWalkWaypoints, g_pkMainChar->GetPathCount());
            }
        }
        const bool bArrived = g_pkMainChar &&
                              (*g_pkMainChar->GetNodePosition() - run.m_kWalkStart).Length() >
                                  kRoadWalkMinDistance &&
                              !g_pkMainChar->IsMoving() && !g_pkMainChar->IsPathActive();
        if (!bArrived) {
            run.m_uiStepFrames = 0;
        } else if (run.m_uiStepFrames == 10) {
            run.m_bWalked = true;
            if (const GameFrameWork* pkGame = CaptureScreen<GameFrameWork>()) {
                const NiCollisionGroup* pkGroup = pkGame->GetCollisionGroup();
                run.m_bCollisionInstalled =
                    pkGroup && pkGroup->GetColliderCount() == 1 &&
                    pkGroup->GetCollider(0).m_pkGroupObject == g_pkMainChar->GetCameraNode() &&
                    pkGroup->GetCollideeCount() == 1 &&
                    pkGroup->GetCollidee(0).m_pkGroupObject ==
                        FieldScene::Instance().GetCollisionRoot();
            }
            RoadShoot(run, app, "Walked");
            next();
        }
        break;
    }
    case 19: // the server's walkers come, standing on their squares round the player
        if (run.m_uiStepFrames == 1) {
            // Round where the player stands now, so the camera sees them.
            const NiPoint3 kAt = g_pkMainChar ? *g_pkMainChar->GetNodePosition() : NiPoint3();
            if (!run.m_pkServer || !run.m_pkServer->Command(
                                       "walkers last 0 " + std::to_string(static_cast<int>(kAt.x)) +
                                       " " + std::to_string(static_cast<int>(kAt.y)))) {
                fail("the server did not start the walkers");
                return;
            }
            next();
        }
        break;
    case 20: // once all are in, each takes its next move (a walk)
        if (!RoadWalkersIn(run)) {
            run.m_uiStepFrames = 0;
        } else if (run.m_uiStepFrames == 3) {
            if (!run.m_pkServer->Command("walkstep last")) {
                fail("the walkers did not step");
                return;
            }
            next();
        }
        break;
    case 21: // every walker has walked to its next corner and stands: the shot
        if (!RoadWalkersStill(run)) {
            run.m_uiStepFrames = 0;
        } else if (run.m_uiStepFrames == 10) {
            run.m_bWalkersMoved = true;
            RoadShoot(run, app, "Walkers");
            next();
        }
        break;
    case 22: // the walk key held for a while walks the player forward
        if (!g_pkMainChar || !run.m_spInput) {
            fail("no player to walk by key");
            return;
        }
        if (run.m_uiStepFrames == 1) {
            run.m_kWalkStart = *g_pkMainChar->GetNodePosition();
            run.m_spInput->PushKey(CaptureScancode(KEY_W), true);
        } else if (run.m_uiStepFrames == kRoadKeyWalkFrames) {
            run.m_spInput->PushKey(CaptureScancode(KEY_W), false);
            next();
        }
        break;
    case 23: { // it has gone forward and stopped (no shot: how far it went follows the
               // frame times)
        const bool bStopped =
            g_pkMainChar &&
            (*g_pkMainChar->GetNodePosition() - run.m_kWalkStart).Length() > kRoadWalkMinDistance &&
            !g_pkMainChar->IsMoving();
        if (!bStopped) {
            run.m_uiStepFrames = 0;
        } else if (run.m_uiStepFrames == 10) {
            run.m_bKeyWalked = true;
            next();
        }
        break;
    }
    case 24: // the player closes the window: in the game that asks to quit
        if (CaptureScreen<GameFrameWork>()) {
            platform::PostWindowMessage(app.GetWindowReference(), platform::WM_CLOSE, 0, 0);
            run.m_bGameQuit = true;
        }
        next();
        break;
    case 25: { // the quit's logout wait has begun (the request is out): its count skipped,
               // as the road's way back to character select does, and the game quits
        // (ten seconds of frames with the sight scenario's crowd would cost more than the
        // rest of the road)
        GameFrameWork* pkGame = CaptureScreen<GameFrameWork>();
        if (pkGame && pkGame->IsLogoutWaitRunning() && run.m_uiStepFrames >= 3) {
            pkGame->UpdateLogoutWait(g_fAppTime + GameFrameWork::kLogoutWaitSeconds);
            next();
        }
        break;
    }
    default:
        break;
    }
}

TEST(RoadCaptureTest, StartToGameAndQuitMatchesTheReferences) {
    const char* pcReferences = std::getenv("LOGIN_ROAD_REFERENCE_DIR");
    ASSERT_NE(pcReferences, nullptr) << "set LOGIN_ROAD_REFERENCE_DIR to the reference folder";
    CaptureRun capture("road");
    ASSERT_TRUE(capture.IsReady()) << capture.GetError();
    // The game's clock moves on a thirtieth of a second a frame, however fast the machine
    // draws them, so the actors' animations and fades stand alike in every run.
    capture.SetFrameClock(1.0 / 30.0);
    const TestDataRoot& data = capture.Data();
    std::remove(WorldSelectFiles::LastChoicePath().c_str());

    // Five characters: the sixth slot is free for the one the road makes.
    data.WriteText("accounts.txt", "account demo " + ComputeMD5Hex("demo", 4) +
                                       "\nworld 1 Lodestar 6\nworld 2 Harbor 9\n"
                                       "char demo 0 Demo 1 Rou 1 1\n"
                                       "char demo 1 Mira 12 Eld 6 0\n"
                                       "char demo 2 Tarn 20 RouN 11 1\n"
                                       "char demo 3 Sela 33 Rou 16 0\n"
                                       "char demo 4 Vok 41 EldPri 21 1\n");
    DevServerProcess server;
    ASSERT_TRUE(
        server.Start({"--role", "all", "--data", data.Root().string(), "--accounts",
                      // The server ends with the test; its own limit only stops one left
                      // behind, far above a loaded machine's run (300 s once ended it mid-road).
                      data.Real("accounts.txt"), "--keepalive-ms", "0", "--max-seconds", "1800",
                      // The map's light and fog follow the time of day: always noon here.
                      "--clock", "12:00:00"}))
        << server.GetError();

    const std::filesystem::path documents = platform::DocumentsFolder();
    const std::vector<std::filesystem::path> kShotsBefore = ScreenshotFiles(documents);
    RoadRun run;
    run.m_pkServer = &server;
    // The road's log, passed on to standard error; its error lines are kept (the log
    // calls its sink one line at a time).
    std::vector<std::string> kErrors;
    const platform::LogSink kPreviousSink =
        platform::SetLogSink([&kErrors](platform::LogLevel level, std::string_view text) {
            std::fprintf(stderr, "[%s] %.*s\n", platform::LogLevelName(level),
                         static_cast<int>(text.size()), text.data());
            if (level == platform::LogLevel::Error) {
                kErrors.emplace_back(text);
            }
        });
    AccountFrameWork::ResetShownBefore();
    const ProcessEntryResult result = capture.Run(
        {"client", "-i", "127.0.0.1", "-p", std::to_string(server.Port())}, kRoadFrameLimit,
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
    platform::SetLogSink(kPreviousSink);
    ASSERT_TRUE(result.m_bInitialized);
    // Nothing on the road is a fault: not a message of the servers, not a file.
    EXPECT_EQ(kErrors, std::vector<std::string>{});
    EXPECT_EQ(run.m_kFailure, "");
    EXPECT_TRUE(run.m_bPlayerInScene) << "the player stands in the scene";
    EXPECT_TRUE(run.m_bSightShown) << "the sight scenario's actors all came";
    EXPECT_TRUE(run.m_bWalked) << "the click on the ground walked the player";
    EXPECT_TRUE(run.m_bCollisionInstalled) << "the player's collision node meets the world's";
    EXPECT_TRUE(run.m_bKeyWalked) << "the walk key walked the player";
    EXPECT_TRUE(run.m_bWalkersMoved) << "the server's walkers walked round the player";
    // The yard wall stands across the straight way: the plan went around it and the
    // player ended where the click was, behind the wall.
    EXPECT_GT(run.m_iWalkWaypoints, 1) << "the walk's plan has more than one leg";
    EXPECT_GT(RoadWalkBend(run), kRoadWalkMinBend) << "the walk went around the yard wall";
    if (!run.m_kWalkPath.empty()) {
        const NiPoint3 end = run.m_kWalkPath.back();
        EXPECT_NEAR(end.x, run.m_kWalkTarget.x, kRoadWalkEndTolerance);
        EXPECT_NEAR(end.y, run.m_kWalkTarget.y, kRoadWalkEndTolerance);
        EXPECT_LT(end.y, run.m_kClickWalkStart.y + mapgen::kYardWallSouth) << "behind the wall";
    }
    EXPECT_TRUE(run.m_bGameQuit) << "the road reached the game's quit";
    EXPECT_LT(result.m_uiFrames, kRoadFrameLimit) << "the game quit by itself";

    // The server saw the road: the account, the world choice, the world-manager login,
    // the new character made, its start, the zone login that found it, and the
    // connections closing when the game quit.
    EXPECT_FALSE(server.WaitFor("login 1 account demo Original accepted").empty());
    EXPECT_FALSE(server.WaitFor("login 1 world 1 granted").empty());
    EXPECT_FALSE(server.WaitFor("world 2 login demo world 1 session 1 chars 5").empty());
    EXPECT_FALSE(server.WaitFor("world 2 session start").empty());
    EXPECT_FALSE(server.WaitFor(std::string("world 2 create ") + kRoadNewName + " slot 5").empty());
    EXPECT_FALSE(server
                     .WaitFor(std::string("world 2 start ") + kRoadNewName + " zone " +
                              std::to_string(server.RolePort("zone")))
                     .empty());
    EXPECT_FALSE(
        server.WaitFor(std::string("zone 3 login ") + kRoadNewName + " session 1").empty());
    EXPECT_FALSE(server.WaitFor("zone 3 logout started session 1").empty()) << "the logout";
    EXPECT_FALSE(server.WaitFor("closed 3").empty());
    EXPECT_FALSE(server.WaitFor("closed 2").empty());

    // The game's own screenshot file: the frame without the interface, as the window
    // showed it (compared with the same reference, the file's colour planes being halved).
    // One from each entry into the game.
    const std::vector<std::filesystem::path> kMade =
        NewScreenshotFiles(kShotsBefore, ScreenshotFiles(documents));
    EXPECT_EQ(kMade.size(), 2u);
    std::vector<CaptureShot> kGameFiles;
    for (const auto& kFile : kMade) {
        kGameFiles.push_back(ReadScreenshotFile(kFile));
        std::error_code kError;
        std::filesystem::remove(kFile, kError);
    }

    // The second entry into the game shows the first one's picture (its reference too).
    const std::vector<std::string> kSteps = {
        "Loading", "Login",     "Typed", "WorldList", "WorldManagerLogin", "Create",
        "Created", "Game",      "GameAgain", "Sight", "Walked", "Walkers"};
    const bool bWrite = CaptureWriteAsked("LOGIN_ROAD_WRITE_REFERENCE");
    if (!bWrite) {
        ASSERT_EQ(run.m_kShots.size(), kSteps.size());
    }
    for (std::size_t i = 0; i < kSteps.size() && i < run.m_kShots.size(); ++i) {
        SCOPED_TRACE(kSteps[i]);
        const auto& [kName, kShot] = run.m_kShots[i];
        EXPECT_EQ(kName, kSteps[i]);
        ASSERT_FALSE(kShot.m_kRgb.empty());
        const bool bAgain = kName == "GameAgain";
        const std::string kPath =
            std::string(pcReferences) + "/LoginRoad" + (bAgain ? "Game" : kName) + ".png";
        if (bWrite && bAgain) {
            continue;
        }
        if (bWrite) {
            WriteCaptureReference(kPath, kShot);
        } else {
            const bool bActors = kName == "WorldManagerLogin" || kName == "Create" ||
                                 kName == "Created" || kName == "Sight" || kName == "Walked" ||
                                 kName == "Walkers";
            ExpectNearReference(kPath, kShot, kRoadTolerance,
                                bActors ? kRoadActorsOutlierShare : kRoadOutlierShare);
        }
    }
    if (bWrite) {
        GTEST_SKIP() << "references written to " << pcReferences;
    }
    SCOPED_TRACE("the game's screenshot files");
    for (const CaptureShot& kGameFile : kGameFiles) {
        ASSERT_FALSE(kGameFile.m_kRgb.empty());
        ExpectNearReference(std::string(pcReferences) + "/LoginRoadGame.png", kGameFile,
                            kRoadTolerance, kRoadOutlierShare);
    }
}

} // namespace
