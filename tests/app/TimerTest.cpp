/*
 * Feeds the timer classes hand-picked clock values instead of real time and checks what fires, in
 * which order and how often. TickTimers takes the current time, while Arm takes a delay counted
 * from the last tick. Armed timers share one program-wide list and NamedTimer firings land in the
 * global g_kFired, so the fixture resets both before a test. FrameWorkTimer takes a longer path:
 * firing queues a message, which reaches MessageLog only through DispatchQueuedMessages. The
 * interval, countdown and controller tests need no fixture, because they update their timer
 * objects directly.
 */
#include "app/ITimer.h"
#include "app/IntervalTimer.h"
#include "app/RkFrameWork.h"
#include "app/TimerController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_kFired;

class NamedTimer : public ITimer {
public:
    explicit NamedTimer(std::string kName) : m_kName(std::move(kName)) {}
    void OnTimer() override {
        g_kFired.push_back(m_kName);
        if (m_pkDeleteOnFire) {
            delete m_pkDeleteOnFire;
            // Cleared so that a later firing does not delete the same timer twice.
            m_pkDeleteOnFire = nullptr;
        }
        // A negative value means no re-arming. The value is reset after use, so one setting
        // re-arms the timer once and not at each firing.
        if (m_fRearm >= 0.0f) {
            Arm(m_fRearm);
            m_fRearm = -1.0f;
        }
    }
    std::string m_kName;
    ITimer* m_pkDeleteOnFire = nullptr;
    float m_fRearm = -1.0f;
};

class MessageLog : public RkFrameWork {
public:
    void HandleMessage(std::int32_t iKind, std::intptr_t, std::intptr_t) override {
        kKinds.push_back(iKind);
    }
    std::vector<std::int32_t> kKinds;
};

class TimerTest : public ::testing::Test {
protected:
    // The list is emptied before the clock goes back to 0, so that tick has nothing left over to
    // fire. Without the rewind, delays would count from the last time the previous test ticked.
    void SetUp() override {
        ClearTimers();
        TickTimers(0.0f);
        g_kFired.clear();
    }
    void TearDown() override { ClearTimers(); }
};

TEST_F(TimerTest, DueTimersFireInArmingOrderOncePerArming) {
    NamedTimer kLate("late"), kFirst("first"), kSecond("second");
    kLate.Arm(2.0f);
    kFirst.Arm(1.0f);
    kSecond.Arm(1.0f);
    TickTimers(0.5f);
    EXPECT_TRUE(g_kFired.empty());
    TickTimers(1.0f);
    EXPECT_EQ(g_kFired, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(kFirst.IsArmed());
    TickTimers(5.0f);
    EXPECT_EQ(g_kFired.size(), 3u);
    EXPECT_EQ(GetArmedTimerCount(), 0u);
}

TEST_F(TimerTest, ArmingTwiceKeepsOneEntryWithTheNewTime) {
    {
        NamedTimer kTimer("t");
        kTimer.Arm(1.0f);
        // The second call replaces the due time 1.0 with 3.0, so the tick at 2.0 passes the old
        // time without firing.
        kTimer.Arm(3.0f);
        EXPECT_EQ(GetArmedTimerCount(), 1u);
        TickTimers(2.0f);
        EXPECT_TRUE(g_kFired.empty());
    } // destroyed while armed: its entry goes with it
    EXPECT_EQ(GetArmedTimerCount(), 0u);
    TickTimers(4.0f);
    EXPECT_TRUE(g_kFired.empty());
}

// All three are due in the same tick. The first deletes the second while the tick is still under
// way, so the walk over due timers must not touch the removed entry and must still reach the
// third.
TEST_F(TimerTest, ATimerMayDeleteTheNextTimerWhileBeingTold) {
    NamedTimer kFirst("first");
    auto* pkSecond = new NamedTimer("second");
    NamedTimer kThird("third");
    kFirst.Arm(1.0f);
    pkSecond->Arm(1.0f);
    kThird.Arm(1.0f);
    kFirst.m_pkDeleteOnFire = pkSecond;
    TickTimers(1.0f);
    EXPECT_EQ(g_kFired, (std::vector<std::string>{"first", "third"}));
}

TEST_F(TimerTest, ATimerReArmedWhileToldFiresAtItsNewTime) {
    NamedTimer kTimer("t"), kOther("other");
    kTimer.Arm(1.0f);
    kOther.Arm(1.0f);
    // Re-armed during the tick at 1.0 with a delay of 2.0, the timer is due at 3.0: the tick at
    // 2.5 leaves the count at 2, and the one at 3.0 fires it again.
    kTimer.m_fRearm = 2.0f;
    TickTimers(1.0f);
    EXPECT_EQ(g_kFired.size(), 2u);
    TickTimers(2.5f);
    EXPECT_EQ(g_kFired.size(), 2u);
    TickTimers(3.0f);
    EXPECT_EQ(g_kFired.back(), "t");
}

TEST_F(TimerTest, FrameWorkTimerQueuesItsKindOrIsForgottenWhenDeletedFirst) {
    MessageLog kFrameWork;
    // The constructor arms the timer, and the test keeps no pointer to it. The second one is
    // deleted before the tick, so its kind 26 must not arrive.
    new FrameWorkTimer(1.0f, 25, &kFrameWork);
    auto* pkCancelled = new FrameWorkTimer(1.0f, 26, &kFrameWork);
    delete pkCancelled;
    TickTimers(1.0f);
    EXPECT_EQ(GetArmedTimerCount(), 0u);
    kFrameWork.DispatchQueuedMessages();
    EXPECT_EQ(kFrameWork.kKinds, std::vector<std::int32_t>{25});
}

TEST_F(TimerTest, ClearingDropsTimersAndFreesFrameWorkTimers) {
    MessageLog kFrameWork;
    // This timer lives on the stack, so the clear may only unlink it, whereas the heap-made one
    // below has no other owner.
    NamedTimer kWindowTimer("window");
    kWindowTimer.Arm(1.0f);
    new FrameWorkTimer(1.0f, 25, &kFrameWork); // freed by the clear (the leak check sees it)
    ClearTimers();
    EXPECT_EQ(GetArmedTimerCount(), 0u);
    EXPECT_FALSE(kWindowTimer.IsArmed());
    TickTimers(2.0f);
    EXPECT_TRUE(g_kFired.empty());
    EXPECT_EQ(kFrameWork.GetQueuedMessageCount(), 0u);
}

// A held timer waits once however often it is armed; disarmed, it queues nothing, and a
// clear drops it without freeing it.
TEST_F(TimerTest, AHeldFrameWorkTimerWaitsOnceAndCanBeDisarmed) {
    MessageLog kFrameWork;
    FrameWorkMessageTimer kTimer(25, &kFrameWork);
    for (int i = 0; i < 5; ++i) {
        kTimer.Arm(1.0f + static_cast<float>(i));
    }
    EXPECT_EQ(GetArmedTimerCount(), 1u);
    TickTimers(4.5f);
    EXPECT_EQ(kFrameWork.GetQueuedMessageCount(), 0u) << "only the last arming counts";
    TickTimers(5.0f);
    kFrameWork.DispatchQueuedMessages();
    EXPECT_EQ(kFrameWork.kKinds, std::vector<std::int32_t>{25});
    // The clock stands at 5.0, so this arming would be due at 6.0 and the tick at 10.0 would queue
    // a message if it were still in the list. The second Disarm shows that disarming an idle timer
    // is allowed.
    kTimer.Arm(1.0f);
    kTimer.Disarm();
    kTimer.Disarm();
    TickTimers(10.0f);
    EXPECT_EQ(kFrameWork.GetQueuedMessageCount(), 0u);
    kTimer.Arm(1.0f);
    ClearTimers();
    EXPECT_FALSE(kTimer.IsArmed());
}

// A timer kept to the end of an object of static storage made before the first timer (a
// framework the frame manager holds, say) ends after every later object of static
// storage, at the program's exit: taking it off the list then must find the list there.
// (Without, this program's exit reports a member call on an ended list.)
struct TimerKeptToTheEnd {
    std::unique_ptr<NamedTimer> m_spTimer;
};
TimerKeptToTheEnd g_kKeptToTheEnd;

TEST_F(TimerTest, ATimerKeptByAnEarlierStaticEndsAfterEveryLaterOneAtTheExit) {
    g_kKeptToTheEnd.m_spTimer = std::make_unique<NamedTimer>("kept");
    // The delay is far beyond the times ticked here. TearDown takes the timer off the list, but
    // the object itself lives on until the static holder is destroyed.
    g_kKeptToTheEnd.m_spTimer->Arm(1000.0f);
    EXPECT_TRUE(g_kKeptToTheEnd.m_spTimer->IsArmed());
}

// Restart returns whether the timer had fired since the previous restart. From 10.5 to 12.5 the
// accumulator grows from 0.5 to 2.5, giving two intervals and a rest of 0.5; that rest plus the
// next 0.5 completes one more at 13.0.
TEST(IntervalTimer, CountsWholeIntervalsAndKeepsTheRest) {
    IntervalTimer kTimer;
    kTimer.m_fInterval = 1.0f;
    EXPECT_FALSE(kTimer.Restart(10.0f));
    EXPECT_EQ(kTimer.Update(10.5f), 0u);
    EXPECT_FALSE(kTimer.m_bFired);
    EXPECT_EQ(kTimer.Update(12.5f), 2u);
    EXPECT_FLOAT_EQ(kTimer.m_fAccumulator, 0.5f);
    EXPECT_EQ(kTimer.Update(13.0f), 1u);
    EXPECT_EQ(kTimer.Update(13.2f), 0u);
    EXPECT_TRUE(kTimer.m_bFired); // sticky
    EXPECT_TRUE(kTimer.Restart(20.0f));
    EXPECT_FALSE(kTimer.m_bFired);
}

// The first update uses the interval as constructed, the second a negative one; neither counts,
// however much time passes.
TEST(IntervalTimer, ANonPositiveIntervalCountsNothing) {
    IntervalTimer kTimer;
    kTimer.Restart(0.0f);
    EXPECT_EQ(kTimer.Update(5.0f), 0u);
    kTimer.m_fInterval = -1.0f;
    EXPECT_EQ(kTimer.Update(6.0f), 0u);
}

TEST(CountdownTimer, ReportsExpiryOnceOrKeepsReportingByResetState) {
    // Update gives -1 while running, 1 on expiry and 0 when idle. With a duration of 1.0 the timer
    // still runs at 0.5 and has expired by 1.5; the reset state decides what 1.5 and 2.0 report.
    struct Case {
        std::int32_t iResetState;
        std::vector<std::int32_t> expected; // updates at 0.5, 1.5, 2.0
    };
    const Case cases[] = {
        {1, {-1, 1, 0}},
        {0, {-1, 1, 1}},
        {-1, {-1, 0, 0}}, // running equals the reset state: idle after the first report
    };
    for (const Case& kCase : cases) {
        CountdownTimer kTimer;
        kTimer.m_fDuration = 1.0f;
        EXPECT_EQ(kTimer.Update(0.2f), 0);
        EXPECT_EQ(kTimer.Start(0.0f, kCase.iResetState), 0);
        std::vector<std::int32_t> kResults;
        for (float fNow : {0.5f, 1.5f, 2.0f}) {
            kResults.push_back(kTimer.Update(fNow));
        }
        EXPECT_EQ(kResults, kCase.expected) << "reset state " << kCase.iResetState;
    }
}

TEST(TimerController, FiresItsRepeatCountThenStops) {
    NiPointer<TimerController> spTimer = new TimerController(1.0f);
    std::vector<std::string> kCalls;
    spTimer->SetCallback([&kCalls](const char* pcName) { kCalls.push_back(pcName); });
    spTimer->SetName("blink");
    spTimer->SetRepeatCount(3);
    // Setting the time before the start keeps the repeat count, as the 3 remaining repeats show;
    // on a running timer it would drop the limit.
    spTimer->SetTime(1.0f);
    EXPECT_TRUE(spTimer->Start(true));
    EXPECT_EQ(spTimer->GetRemainingRepeats(), 3);
    for (float fNow = 1.0f; fNow <= 10.0f; fNow += 0.5f) {
        spTimer->Update(fNow);
    }
    EXPECT_EQ(kCalls, (std::vector<std::string>{"blink", "blink", "blink"}));
    EXPECT_FALSE(spTimer->IsActive());
}

// Twenty-one updates one second apart with a period of 2 give 10 firings, and the timer is still
// active. Start(false) then stops it, so the update at 30 adds none.
TEST(TimerController, SetTimeOnARunningTimerMakesItEndless) {
    NiPointer<TimerController> spTimer = new TimerController;
    int iCalls = 0;
    spTimer->SetCallback([&iCalls](const char*) { ++iCalls; });
    spTimer->Start(true);
    spTimer->SetTime(2.0f);
    EXPECT_EQ(spTimer->GetPeriod(), 2.0f);
    for (float fNow = 1.0f; fNow <= 21.0f; fNow += 1.0f) {
        spTimer->Update(fNow);
    }
    EXPECT_EQ(iCalls, 10);
    EXPECT_TRUE(spTimer->IsActive());
    spTimer->Start(false);
    spTimer->Update(30.0f);
    EXPECT_EQ(iCalls, 10);
}

TEST(TimerController, ZeroRepeatsRefusesToStartAndAnEmptyCallbackIsHarmless) {
    NiPointer<TimerController> spTimer = new TimerController(0.5f);
    spTimer->SetRepeatCount(0);
    EXPECT_FALSE(spTimer->Start(true));
    EXPECT_FALSE(spTimer->IsActive());
    // A refused start leaves the object usable: with a count of 1 the same timer starts.
    spTimer->SetRepeatCount(1);
    spTimer->SetTime(0.5f);
    EXPECT_TRUE(spTimer->Start(true));
    spTimer->Update(1.0f);
    EXPECT_TRUE(spTimer->Tick(1.0f)); // no callback: fires without effect
}

} // namespace
