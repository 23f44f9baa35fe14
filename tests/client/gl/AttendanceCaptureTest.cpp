// The attendance's and the puzzle's windows on the game screen (the shared game,
// GameScreenCapture.h), from the events scenario (tools/devserver/scenarios/events.txt).
// The first picture: the attendance record of the scenario (the first week attended, today
// the ninth day) lights the button at the bottom, and the calendar opened by it shows the
// dates from 1 December, seven stamps, a missed day, the first week's lit gift and the
// later gifts still to come (Attendance.png). The second: the reward message of the first
// week's gift, the stop-watch at the top counting down from 20 s and the event's friend
// counter in the top left corner (AttendanceReward.png). Each is compared with its
// reference picture (written instead when ATTENDANCE_WRITE_REFERENCE is "1"; a changed
// reference is a reviewed change). Both put the windows back as the game entered: closed,
// the button hidden and unavailable, the calendar and the stop-watch reset.

#include "game/AttendanceViews.h"
#include "game/GameFrameWork.h"
#include "tests/client/gl/GameScreenCapture.h"
#include "tools/devserver/DevScenario.h"
#include "ui/RkWinMgr.h"
#include "windows/quest/AttendCheckWin.h"
#include "windows/quest/AttendIconWin.h"
#include "windows/quest/AttendRewardWin.h"
#include "windows/quest/EventFriendCountWin.h"
#include "windows/quest/PuzzleTimeWin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

using devserver::DevScenario;

constexpr unsigned kAttendFrameLimit = 3000;
// By then the attendance record and the timed reward have come.
constexpr long long kAttendAllMs = 31000;
constexpr int kAttendSettleFrames = 20;
constexpr int kAttendTolerance = 24;
constexpr double kAttendOutlierShare = 0.02;

struct AttendSeen {
    DevScenario m_kScript;
    int m_iSettleFrames = 0;
    bool m_bLit = false;
    std::string m_kDay;
    std::int32_t m_iGiftState = -1;
    std::int32_t m_iDigit = -1;
    CaptureShot m_kShot;
};

// Every window of this capture closed; the button hidden and unavailable as on entering.
void PutBackAttendance(GameFrameWork& game) {
    RkWinMgr* windows = RkWinMgr::GetInstance();
    for (GameWinSlot slot : {GameWinSlot::AttendCheckWin, GameWinSlot::AttendRewardWin, GameWinSlot::PuzzleTimeWin,
                             GameWinSlot::EventFriendCountWin}) {
        if (RkWin* win = game.GetWin(slot); win && windows && windows->IsOpen(win)) {
            windows->Close(win);
        }
    }
    if (auto* calendar = dynamic_cast<AttendCheckWin*>(game.GetWin(GameWinSlot::AttendCheckWin))) {
        calendar->Reset();
    }
    if (auto* button = dynamic_cast<AttendIconWin*>(game.GetWin(GameWinSlot::AttendIconWin))) {
        button->SetActive(false);
        button->SetAvailable(false);
        button->Show(false);
    }
    if (auto* watch = dynamic_cast<PuzzleTimeWin*>(game.GetWin(GameWinSlot::PuzzleTimeWin))) {
        watch->Start(0, 0.0f);
    }
}

GameScreenCapture::Step AttendStep(AttendSeen& seen, std::function<bool(const devserver::DevReply&)> keep,
                                   std::function<void(GameFrameWork&)> then,
                                   std::function<void(GameFrameWork&, AttendSeen&)> look) {
    return [&seen, keep, then, look](MainApp& app, GameFrameWork& game, unsigned frame) {
        if (frame == 1) {
            seen.m_kScript.Start(1, 0);
            HandScriptMessages(game, seen.m_kScript, kAttendAllMs,
                               [&keep](devserver::DevReply& message) { return keep(message); });
            then(game);
            return;
        }
        if (++seen.m_iSettleFrames < kAttendSettleFrames) {
            return;
        }
        look(game, seen);
        seen.m_kShot = ReadBackWindow(app);
        PutBackAttendance(game);
        GameScreenCapture::EndCapture();
    };
}

void CompareOrWriteAttendance(const std::string& reference, const CaptureShot& shot) {
    if (CaptureWriteAsked("ATTENDANCE_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(reference, shot));
        GTEST_SKIP() << "reference written to " << reference;
    }
    ExpectNearReference(reference, shot, kAttendTolerance, kAttendOutlierShare);
}

} // namespace

TEST_F(GameScreenCapture, TheAttendanceButtonAndItsCalendar) {
    const char* pcDir = std::getenv("ATTENDANCE_REFERENCE_DIR");
    const char* pcScript = std::getenv("KINGDOM_EVENTS_SCENARIO");
    ASSERT_NE(pcDir, nullptr) << "set ATTENDANCE_REFERENCE_DIR to the reference pictures' folder";
    ASSERT_NE(pcScript, nullptr) << "set KINGDOM_EVENTS_SCENARIO to the events scenario";
    AttendSeen seen;
    std::string error;
    ASSERT_TRUE(seen.m_kScript.LoadFile(pcScript, error)) << error;
    // The attendance record only; the calendar opened as its button would.
    const auto keep = [](const devserver::DevReply& message) {
        return message.department == 4 && message.command == 237;
    };
    ASSERT_TRUE(Play(kAttendFrameLimit,
                     AttendStep(
                         seen, keep, [](GameFrameWork& game) { game.ToggleAttendCheckWin(); },
                         [](GameFrameWork& game, AttendSeen& s) {
                             if (auto* button = dynamic_cast<AttendIconWin*>(game.GetWin(GameWinSlot::AttendIconWin))) {
                                 s.m_bLit = button->IsLit() && button->IsShown();
                             }
                             if (auto* calendar =
                                     dynamic_cast<AttendCheckWin*>(game.GetWin(GameWinSlot::AttendCheckWin))) {
                                 s.m_kDay = std::string(calendar->GetCell(27).GetMonthText()) + "/" +
                                            calendar->GetCell(27).GetDayText();
                                 s.m_iGiftState = calendar->GetCell(6).GetState();
                             }
                         })));
    EXPECT_TRUE(seen.m_bLit) << "the first week's gift waits";
    EXPECT_EQ(seen.m_kDay, "12/28") << "28 days from 1 December";
    EXPECT_EQ(seen.m_iGiftState, AttendCheckBut::STATE_GIFT_CLAIMABLE);
    ASSERT_FALSE(seen.m_kShot.m_kRgb.empty());
    CompareOrWriteAttendance(std::string(pcDir) + "/Attendance.png", seen.m_kShot);
}

TEST_F(GameScreenCapture, TheAttendanceRewardTheStopWatchAndTheFriendCounter) {
    const char* pcDir = std::getenv("ATTENDANCE_REFERENCE_DIR");
    const char* pcScript = std::getenv("KINGDOM_EVENTS_SCENARIO");
    ASSERT_NE(pcDir, nullptr) << "set ATTENDANCE_REFERENCE_DIR to the reference pictures' folder";
    ASSERT_NE(pcScript, nullptr) << "set KINGDOM_EVENTS_SCENARIO to the events scenario";
    AttendSeen seen;
    std::string error;
    ASSERT_TRUE(seen.m_kScript.LoadFile(pcScript, error)) << error;
    // The record and the first week's reward.
    const auto keep = [](const devserver::DevReply& message) { return message.department == 4; };
    const auto then = [](GameFrameWork& game) {
        // The stop-watch as 27/29 starts it under the scenario's camera, and the counter as
        // its chat line opens it.
        if (auto* watch = dynamic_cast<PuzzleTimeWin*>(game.GetWin(GameWinSlot::PuzzleTimeWin))) {
            watch->StartCountDown(20);
            GameFrameWork::ShowOnScreen(watch);
        }
        if (auto* counter = dynamic_cast<EventFriendCountWin*>(game.GetWin(GameWinSlot::EventFriendCountWin))) {
            counter->SetCount(3);
            GameFrameWork::ShowOnScreen(counter);
        }
    };
    ASSERT_TRUE(Play(kAttendFrameLimit, AttendStep(seen, keep, then, [](GameFrameWork& game, AttendSeen& s) {
        if (auto* watch = dynamic_cast<PuzzleTimeWin*>(game.GetWin(GameWinSlot::PuzzleTimeWin))) {
            s.m_iDigit = watch->GetShownDigit(1);
        }
        if (auto* reward = dynamic_cast<AttendRewardWin*>(game.GetWin(GameWinSlot::AttendRewardWin))) {
            s.m_bLit = RkWinMgr::GetInstance()->IsOpen(reward);
        }
    })));
    EXPECT_TRUE(seen.m_bLit) << "the reward message is open";
    EXPECT_EQ(seen.m_iDigit, 0) << "under a minute left";
    ASSERT_FALSE(seen.m_kShot.m_kRgb.empty());
    CompareOrWriteAttendance(std::string(pcDir) + "/AttendanceReward.png", seen.m_kShot);
}
