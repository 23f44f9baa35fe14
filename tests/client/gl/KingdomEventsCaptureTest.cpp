// The kingdom quest's and the events' windows on the game screen (the shared game,
// GameScreenCapture.h), from the events scenario (tools/devserver/scenarios/events.txt).
// The first picture: the kingdom quest's timer at the right edge (5:10 left, two life
// icons, the kill icon with the number still needed), its two-sided score and the result
// ranking of four players (KingdomQuestTimer.png). The second: the dungeon timer and the
// event timer under it, the event ranking on its second list and the live ranking with
// the own row first (EventTimers.png). Each is compared with its reference picture
// (written instead when KINGDOM_EVENTS_WRITE_REFERENCE is "1"; a changed reference is a
// reviewed change). Both put the timers' counts back at the end: the game screen keeps a
// timer open while its count runs.

#include "game/GameFrameWork.h"
#include "tests/client/gl/GameScreenCapture.h"
#include "tools/devserver/DevScenario.h"
#include "ui/RkWinMgr.h"
#include "ui/SlideListWin.h"
#include "windows/character/PkRealTiemRankWin.h"
#include "windows/quest/EventRankWin.h"
#include "windows/quest/EventTimeWin.h"
#include "windows/quest/IDTimeWin.h"
#include "windows/quest/KQScoreWin.h"
#include "windows/quest/KQuestTimeWin.h"
#include "windows/quest/PkKqRankingWin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

using devserver::DevScenario;

constexpr unsigned kEventsFrameLimit = 3000;
// By then every message of the scenario has come.
constexpr long long kEventsAllMs = 51000;
constexpr int kEventsSettleFrames = 20;
constexpr int kEventsTolerance = 24;
constexpr double kEventsOutlierShare = 0.02;

struct EventsSeen {
    DevScenario m_kScript;
    int m_iSettleFrames = 0;
    std::string m_kTime;
    int m_iRows = 0;
    int m_iOtherRows = 0;
    CaptureShot m_kShot;
};

// The timers' counts end and the live ranking empties, so that nothing of this capture
// stays on the screen.
void PutBackEvents(GameFrameWork& game) {
    if (auto* time = dynamic_cast<KQuestTimeWin*>(game.GetWin(GameWinSlot::KQuestTimeWin))) {
        time->SetRemainingTime(0, 0.0f);
    }
    if (auto* dungeon = dynamic_cast<IDTimeWin*>(game.GetWin(GameWinSlot::IDTimeWin))) {
        dungeon->Start(0, 0.0f);
    }
    if (auto* live = dynamic_cast<PkRealTiemRankWin*>(game.GetWin(GameWinSlot::PkRealTiemRankWin))) {
        live->ClearAndHide();
    }
}

// The step of a capture: the scenario's messages that `keep` takes on the first frame,
// then, once the screen settled, `look` and the read-back; the counts are put back.
GameScreenCapture::Step EventsStep(EventsSeen& seen, std::function<bool(const devserver::DevReply&)> keep,
                                   std::function<void(GameFrameWork&, EventsSeen&)> look) {
    return [&seen, keep, look](MainApp& app, GameFrameWork& game, unsigned frame) {
        if (frame == 1) {
            seen.m_kScript.Start(1, 0);
            HandScriptMessages(game, seen.m_kScript, kEventsAllMs,
                               [&keep](devserver::DevReply& message) { return keep(message); });
            return;
        }
        if (++seen.m_iSettleFrames < kEventsSettleFrames) {
            return;
        }
        look(game, seen);
        seen.m_kShot = ReadBackWindow(app);
        PutBackEvents(game);
        GameScreenCapture::EndCapture();
    };
}

void CompareOrWrite(const char* pcReference, const CaptureShot& shot) {
    if (CaptureWriteAsked("KINGDOM_EVENTS_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, shot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, shot, kEventsTolerance, kEventsOutlierShare);
}

} // namespace

TEST_F(GameScreenCapture, TheKingdomQuestTimerItsScoreAndTheResultRanking) {
    const char* pcReference = std::getenv("KINGDOM_QUEST_TIMER_REFERENCE");
    const char* pcScript = std::getenv("KINGDOM_EVENTS_SCENARIO");
    ASSERT_NE(pcReference, nullptr) << "set KINGDOM_QUEST_TIMER_REFERENCE to the reference picture";
    ASSERT_NE(pcScript, nullptr) << "set KINGDOM_EVENTS_SCENARIO to the events scenario";
    EventsSeen seen;
    std::string error;
    ASSERT_TRUE(seen.m_kScript.LoadFile(pcScript, error)) << error;
    // The kingdom quest's messages but the live ranking and the last kill count.
    const auto keep = [](const devserver::DevReply& message) {
        const bool kingdom = message.department == 2 || message.department == 22;
        const bool allKilled = message.department == 22 && message.command == 34 && message.payload.size() >= 1 &&
                               message.payload[0] == 6;
        return kingdom && message.command != 33 && !allKilled;
    };
    ASSERT_TRUE(Play(kEventsFrameLimit, EventsStep(seen, keep, [](GameFrameWork& game, EventsSeen& s) {
        if (auto* time = dynamic_cast<KQuestTimeWin*>(game.GetWin(GameWinSlot::KQuestTimeWin))) {
            s.m_kTime = time->GetTimeText();
        }
        if (auto* ranking = dynamic_cast<PkKqRankingWin*>(game.GetWin(GameWinSlot::PkKqRankingWin))) {
            s.m_iRows = ranking->GetList()->GetRowCount();
        }
    })));
    EXPECT_EQ(seen.m_kTime, "05:10");
    EXPECT_EQ(seen.m_iRows, 4) << "the result ranking's four players";
    ASSERT_FALSE(seen.m_kShot.m_kRgb.empty());
    CompareOrWrite(pcReference, seen.m_kShot);
}

TEST_F(GameScreenCapture, TheDungeonAndEventTimersAndTheEventRankings) {
    const char* pcReference = std::getenv("EVENT_TIMERS_REFERENCE");
    const char* pcScript = std::getenv("KINGDOM_EVENTS_SCENARIO");
    ASSERT_NE(pcReference, nullptr) << "set EVENT_TIMERS_REFERENCE to the reference picture";
    ASSERT_NE(pcScript, nullptr) << "set KINGDOM_EVENTS_SCENARIO to the events scenario";
    EventsSeen seen;
    std::string error;
    ASSERT_TRUE(seen.m_kScript.LoadFile(pcScript, error)) << error;
    // The scenario messages (27/x) but the event timer's stop, and the live ranking.
    const auto keep = [](const devserver::DevReply& message) {
        return (message.department == 27 && message.command != 34) ||
               (message.department == 22 && message.command == 33);
    };
    ASSERT_TRUE(Play(kEventsFrameLimit, EventsStep(seen, keep, [](GameFrameWork& game, EventsSeen& s) {
        if (auto* dungeon = dynamic_cast<IDTimeWin*>(game.GetWin(GameWinSlot::IDTimeWin))) {
            s.m_kTime = dungeon->GetTimeText();
        }
        if (auto* ranks = dynamic_cast<EventRankWin*>(game.GetWin(GameWinSlot::EventRankWin))) {
            s.m_iRows = ranks->GetList()->GetRowCount();
        }
        if (auto* live = dynamic_cast<PkRealTiemRankWin*>(game.GetWin(GameWinSlot::PkRealTiemRankWin))) {
            s.m_iOtherRows = live->GetList()->GetRowCount();
        }
    })));
    EXPECT_EQ(seen.m_kTime, "01:02:05");
    EXPECT_EQ(seen.m_iRows, 2) << "the event ranking's second list";
    EXPECT_EQ(seen.m_iOtherRows, 4) << "the live ranking: the own row, then the three others";
    ASSERT_FALSE(seen.m_kShot.m_kRgb.empty());
    CompareOrWrite(pcReference, seen.m_kShot);
}
