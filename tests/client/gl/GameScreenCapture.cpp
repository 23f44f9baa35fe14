#include "tests/client/gl/GameScreenCapture.h"

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/RkFrameMgr.h"
#include "engine/core/NiPoint3.h"
#include "game/GameFrameWork.h"
#include "gameapp/MainApp.h"
#include "platform/PathResolver.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"
#include "world/WdFadeNode.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The login screen gives way to the game on this frame; the first capture's first frame is
// the game's first full frame after it (the frame the captures began on when each started
// the program itself).
constexpr unsigned kGameScreenSwitchFrame = 2;
constexpr unsigned kGameScreenFirstFrame = 4;
// Frames the game may take to come in with its main character.
constexpr unsigned kGameScreenStartLimit = 600;
constexpr double kGameScreenFrameStep = 1.0 / 30.0;

// The started game: the program runs on a thread of its own (its window, device and frame
// loop all live there), and stops at the end of each frame until a capture gives it a step
// or the session ends; the tests' thread waits while a capture plays. Nothing runs between
// captures, so a capture sees the game as the last one left it, at the same moment of the
// frame clock.
class GameScreenSession {
public:
    static GameScreenSession& Get() {
        if (!ms_pkSession) {
            ms_pkSession = new GameScreenSession;
        }
        return *ms_pkSession;
    }
    // Ends the game, if one was started, and reports how it ended.
    static void End() {
        delete ms_pkSession;
        ms_pkSession = nullptr;
    }
    static GameScreenSession* Current() { return ms_pkSession; }

    GameScreenSession() : m_kRun("game_screen_capture") {
        if (!m_kRun.IsReady()) {
            m_kError = m_kRun.GetError();
            m_bEnded = true;
            return;
        }
        m_kRun.SetFrameClock(kGameScreenFrameStep);
        m_kThread = std::thread([this] {
            const ProcessEntryResult result =
                m_kRun.Run({"client"}, 0, [this](MainApp& app, unsigned frame) { OnFrame(app, frame); });
            std::lock_guard<std::mutex> lock(m_kLock);
            if (!result.m_bInitialized && m_kError.empty()) {
                m_kError = "the program did not start";
            }
            if (m_kError.empty() && !m_bEnding) {
                m_kError = "the program ended before the captures";
            }
            m_bEnded = true;
            m_kChanged.notify_all();
        });
    }
    ~GameScreenSession() {
        {
            std::lock_guard<std::mutex> lock(m_kLock);
            m_bEnding = true;
            m_kChanged.notify_all();
        }
        if (m_kThread.joinable()) {
            m_kThread.join();
        }
    }
    GameScreenSession(const GameScreenSession&) = delete;
    GameScreenSession& operator=(const GameScreenSession&) = delete;

    ::testing::AssertionResult Play(unsigned frameLimit, GameScreenCapture::Step step) {
        std::unique_lock<std::mutex> lock(m_kLock);
        m_kChanged.wait(lock, [this] { return m_bReady || m_bEnded; });
        if (m_bEnded) {
            return ::testing::AssertionFailure() << "the game screen is not running: " << m_kError;
        }
        // Another test of this process may have pointed the resolver at its own data.
        platform::PathResolver::Instance().SetDataRoot(m_kRun.Data().Root().string());
        platform::PathResolver::Instance().ForgetListings();
        m_kStep = std::move(step);
        m_uiStepLimit = frameLimit;
        m_uiStepFrames = 0;
        m_bStepEnded = false;
        m_bPlaying = true;
        m_kChanged.notify_all();
        m_kChanged.wait(lock, [this] { return !m_bPlaying || m_bEnded; });
        if (m_bPlaying) {
            return ::testing::AssertionFailure() << "the game ended during the capture: " << m_kError;
        }
        if (!m_bStepEnded) {
            return ::testing::AssertionFailure()
                   << "the capture had not ended after " << frameLimit << " frames";
        }
        return ::testing::AssertionSuccess();
    }

    void EndStep() { m_bStepEnded = true; }

private:
    // On the program's thread, after each frame.
    void OnFrame(MainApp& app, unsigned frame) {
        GameFrameWork* game = CaptureGameOnFrame(frame, kGameScreenSwitchFrame);
        std::unique_lock<std::mutex> lock(m_kLock);
        if (!m_bReady) {
            if (game && frame >= kGameScreenFirstFrame) {
                KeepEntryState();
                m_bReady = true;
                m_kChanged.notify_all();
            } else if (frame > kGameScreenStartLimit || m_bEnding) {
                m_kError = "the game did not come in with its main character";
                RkFrameMgr::Instance().RequestQuit(0);
                return;
            } else {
                return;
            }
        }
        // Between captures the game waits here, at the end of a frame.
        m_kChanged.wait(lock, [this] { return m_bPlaying || m_bEnding; });
        if (m_bEnding) {
            RkFrameMgr::Instance().RequestQuit(0);
            return;
        }
        if (!game) {
            m_kError = "the game framework stopped running";
            m_bPlaying = false;
            m_kChanged.notify_all();
            RkFrameMgr::Instance().RequestQuit(0);
            return;
        }
        // The step runs with the lock held: the tests' thread only waits meanwhile.
        m_kStep(app, *game, ++m_uiStepFrames);
        if (m_bStepEnded || m_uiStepFrames >= m_uiStepLimit) {
            m_kStep = nullptr;
            RestoreEntryState();
            m_bPlaying = false;
            m_kChanged.notify_all();
        }
    }

    // The windows open on entering the game (and which of them showed), the player's place.
    void KeepEntryState() {
        if (RkWinMgr* windows = RkWinMgr::GetInstance()) {
            for (RkWin* win : windows->GetOpenWindows()) {
                m_kEntryWindows.push_back({win, win->IsShown()});
            }
        }
        if (g_pkMainChar && g_pkMainChar->GetRootNode()) {
            m_kEntryPlace = g_pkMainChar->GetRootNode()->GetTranslate();
        }
    }

    // What any capture may have changed that the next one would see: the actors it brought
    // in go (the players, monsters and movers the game had not on entering), the player
    // stands where it entered, the windows it opened are closed, those open on entering
    // are open and shown or hidden as they were, and the frame clock steps a thirtieth of
    // a second again.
    void RestoreEntryState() {
        CaptureRun::SetRunningFrameStep(kGameScreenFrameStep);
        if (CharacterManager* chars = CharacterManager::GetInstance()) {
            chars->RemoveNonNpcs();
        }
        if (g_pkMainChar) {
            g_pkMainChar->SetGroundPosition(m_kEntryPlace.x, m_kEntryPlace.y, 0);
        }
        RkWinMgr* windows = RkWinMgr::GetInstance();
        if (!windows) {
            return;
        }
        const auto entryWindow = [this](const RkWin* win) {
            return std::find_if(m_kEntryWindows.begin(), m_kEntryWindows.end(),
                                [win](const EntryWindow& entry) { return entry.m_pkWin == win; });
        };
        for (RkWin* win : windows->GetOpenWindows()) {
            if (entryWindow(win) == m_kEntryWindows.end()) {
                windows->Close(win);
            }
        }
        for (const EntryWindow& entry : m_kEntryWindows) {
            // A window the game destroyed meanwhile is not touched.
            if (!windows->IsRegistered(entry.m_pkWin)) {
                continue;
            }
            if (!windows->IsOpen(entry.m_pkWin)) {
                windows->Open(entry.m_pkWin);
            }
            if (entry.m_pkWin->IsShown() != entry.m_bShown) {
                entry.m_pkWin->Show(entry.m_bShown);
            }
        }
    }

    struct EntryWindow {
        RkWin* m_pkWin;
        bool m_bShown;
    };

    static GameScreenSession* ms_pkSession;

    CaptureRun m_kRun;
    std::thread m_kThread;
    std::mutex m_kLock;
    std::condition_variable m_kChanged;
    std::string m_kError;
    bool m_bReady = false;
    bool m_bEnded = false;
    bool m_bEnding = false;
    bool m_bPlaying = false;
    bool m_bStepEnded = false;
    GameScreenCapture::Step m_kStep;
    unsigned m_uiStepLimit = 0;
    unsigned m_uiStepFrames = 0;
    std::vector<EntryWindow> m_kEntryWindows;
    NiPoint3 m_kEntryPlace;
};

GameScreenSession* GameScreenSession::ms_pkSession = nullptr;

// Ends the shared game after the last test (its leak checks report to this run).
class GameScreenSessionEnd : public ::testing::Environment {
public:
    void TearDown() override { GameScreenSession::End(); }
};

const bool g_bGameScreenSessionEndRegistered = [] {
    ::testing::AddGlobalTestEnvironment(new GameScreenSessionEnd);
    return true;
}();

} // namespace

void GameScreenCapture::EndCapture() {
    if (GameScreenSession* session = GameScreenSession::Current()) {
        session->EndStep();
    }
}

::testing::AssertionResult GameScreenCapture::Play(unsigned frameLimit, Step step) {
    return GameScreenSession::Get().Play(frameLimit, std::move(step));
}
