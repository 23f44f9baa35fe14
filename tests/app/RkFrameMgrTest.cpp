/*
 * Drives the shared frame manager with four logging frameworks and compares its lists and the log
 * with the expected order of events. Frameworks mostly post commands, which the manager carries
 * out at the start of its next update, before it updates and renders the running ones. Starting,
 * pushing, popping and stopping move frameworks between the running and the paused list. Once
 * registered, the frameworks belong to the manager, whose shutdown deletes them.
 */
#include "app/RkFrameMgr.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

// Shared by all frameworks and kept outside them, because they still write to it from their
// destructors.
std::vector<std::string> g_kLog;

// A framework that logs what happens to it. Each instantiation is its own class, with its
// own type object, so its own id.
template <int N> class LogFrameWork : public RkFrameWork {
public:
    static const NiRTTI ms_RTTI;
    // Gives the address of this instantiation's own type object. That address is the id which
    // Register returns and the manager's lists hold.
    const NiRTTI* GetType() const override { return &ms_RTTI; }

    bool Start(const RkFrameRecord* pkRecord) override {
        // The kind is added only when a record came along, so "D.start(0)" means a record of kind
        // 0, while "D.start" would mean none.
        g_kLog.push_back(Name() + ".start" +
                         (pkRecord ? "(" + std::to_string(pkRecord->iKind) + ")" : ""));
        // The attempt is already logged at this point, but the base class start is skipped, so a
        // refused framework does not become running.
        if (m_bRefuseStart) {
            return false;
        }
        return RkFrameWork::Start(pkRecord);
    }
    void Stop() override {
        g_kLog.push_back(Name() + ".stop");
        RkFrameWork::Stop();
    }
    void Update(float fTime) override {
        // Logged before the base update, which hands out the queued messages. That is why
        // "A.update" comes before "A.msg..." in the expected logs.
        g_kLog.push_back(Name() + ".update");
        RkFrameWork::Update(fTime);
        // Runs after this update's messages have been handled, so anything it queues waits for a
        // later frame. It is cleared after the call and therefore acts once.
        if (m_pfnOnUpdate) {
            m_pfnOnUpdate(this);
            m_pfnOnUpdate = nullptr;
        }
    }
    void Render() override { g_kLog.push_back(Name() + ".render"); }
    void HandleMessage(std::int32_t iKind, std::intptr_t a, std::intptr_t b) override {
        g_kLog.push_back(Name() + ".msg" + std::to_string(iKind) + "," + std::to_string(a) + "," +
                         std::to_string(b));
    }
    // The name is taken while the object still is a LogFrameWork; in the base destructor virtual
    // calls would no longer reach this class.
    ~LogFrameWork() override { g_kLog.push_back(Name() + ".deleted"); }

    std::string Name() const { return GetName(); }
    bool m_bRefuseStart = false;
    // A plain function pointer, so only lambdas without captures fit; they get the framework as
    // their argument.
    void (*m_pfnOnUpdate)(RkFrameWork*) = nullptr;
};

// One definition serves all instantiations, and N picks the name: 0, 1 and 2 give A, B and C, any
// other value gives D.
template <int N>
const NiRTTI LogFrameWork<N>::ms_RTTI(N == 0   ? "A"
                                      : N == 1 ? "B"
                                      : N == 2 ? "C"
                                               : "D",
                                      &RkFrameWork::ms_RTTI);

using FwA = LogFrameWork<0>;
using FwB = LogFrameWork<1>;
using FwC = LogFrameWork<2>;
using FwD = LogFrameWork<3>;

// Gives each test four fresh frameworks in the one shared manager. The pointers are for the tests'
// use only and are not deleted here: the manager does that in Shutdown, after which they must not
// be followed.
class RkFrameMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_kLog.clear();
        m_pkA = new FwA;
        m_pkB = new FwB;
        m_pkC = new FwC;
        m_pkD = new FwD;
        // The casts give the list a single element type, as the four pointers have unrelated
        // derived types.
        for (RkFrameWork* pkFrameWork :
             {static_cast<RkFrameWork*>(m_pkA), static_cast<RkFrameWork*>(m_pkB),
              static_cast<RkFrameWork*>(m_pkC), static_cast<RkFrameWork*>(m_pkD)}) {
            Mgr().Register(pkFrameWork);
        }
        // Init keeps what was registered before it; the tests rely on finding all four afterwards.
        Mgr().Init();
    }
    void TearDown() override {
        // Shutdown writes stop and delete lines to the log, so the log is cleared after it and not
        // before.
        Mgr().Shutdown();
        g_kLog.clear();
    }
    static RkFrameMgr& Mgr() { return RkFrameMgr::Instance(); }
    // One frame: the manager's update and render.
    static void Frame() {
        Mgr().Update(0.0f);
        Mgr().Render();
    }
    // Turns ids into names in list order, so that a test can compare membership and order in one
    // step.
    static std::vector<std::string> Running() {
        std::vector<std::string> kNames;
        for (RkFrameWorkId pkId : Mgr().GetRunningList()) {
            kNames.push_back(pkId->GetName());
        }
        return kNames;
    }
    static std::vector<std::string> Paused() {
        std::vector<std::string> kNames;
        for (RkFrameWorkId pkId : Mgr().GetPausedList()) {
            kNames.push_back(pkId->GetName());
        }
        return kNames;
    }
    // Sends a raw command number, for cases such as a start without listing, a stop of a chain or
    // an unknown number.
    static void Post(std::int32_t iCommand, RkFrameWorkId pkId, RkFrameWorkId pkSecond = nullptr) {
        RkFrameCommand kCommand;
        kCommand.iCommand = iCommand;
        kCommand.kRecord.pkId = pkId;
        kCommand.kRecord.pkSecondId = pkSecond;
        Mgr().PostCommand(kCommand);
    }

    FwA* m_pkA = nullptr;
    FwB* m_pkB = nullptr;
    FwC* m_pkC = nullptr;
    FwD* m_pkD = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(RkFrameMgrTest, RegisteringTwiceKeepsOneEntryAndIdsAreTypeObjects) {
    EXPECT_EQ(Mgr().Register(m_pkA), NiGetRTTI(FwA));
    EXPECT_EQ(Mgr().GetFrameWork(NiGetRTTI(FwA)), m_pkA);
    EXPECT_EQ(Mgr().Register(nullptr), nullptr);
    EXPECT_STREQ(m_pkA->GetName(), "A");
    // The std::string on one side makes this a comparison of text instead of pointers.
    EXPECT_EQ(RkFrameWork::ms_RTTI.GetName(), std::string("RkFrameWork"));
}

TEST_F(RkFrameMgrTest, CommandsTakeEffectAtTheNextUpdate) {
    // A is not running yet but can still post. The list stays empty until the frame below, because
    // the call only queues a command.
    m_pkA->StartOther(NiGetRTTI(FwA));
    EXPECT_TRUE(Running().empty());
    Frame();
    EXPECT_EQ(Running(), Names({"A"}));
    EXPECT_TRUE(m_pkA->IsRunning());

    // A stop posted during A's own update: A still updates and renders this frame.
    m_pkA->m_pfnOnUpdate = [](RkFrameWork* pkSelf) { pkSelf->StopSelf(); };
    g_kLog.clear();
    Frame();
    EXPECT_EQ(g_kLog, Names({"A.update", "A.render"}));
    g_kLog.clear();
    // Commands come first in a frame, so the stop takes effect before A could be updated or
    // rendered again.
    Frame();
    EXPECT_EQ(g_kLog, Names({"A.stop"}));
    EXPECT_TRUE(Running().empty());
}

TEST_F(RkFrameMgrTest, NineCommandsInOneFrameGrowTheQueueAndRunInOrder) {
    // The queue begins with 8 slots; the ninth post finds it full and doubles it to 16.
    EXPECT_EQ(Mgr().GetCommandCapacity(), 8u);
    const RkFrameWorkId apkIds[] = {NiGetRTTI(FwA), NiGetRTTI(FwB), NiGetRTTI(FwC)};
    for (int i = 0; i < 9; ++i) {
        RkFrameRecord kMessage;
        kMessage.iKind = i;
        // Targets rotate: A gets kinds 0, 3 and 6, B gets 1, 4 and 7, C gets 2, 5 and 8. The
        // record is a local that ends with each pass, so its contents must be copied when posted.
        m_pkD->PostToOther(apkIds[i % 3], &kMessage);
    }
    EXPECT_EQ(Mgr().GetCommandCapacity(), 16u);
    EXPECT_EQ(Mgr().GetQueuedCommandCount(), 9u);
    // Only moves the messages to their targets' own queues. None of these frameworks was started,
    // so the test empties two of the queues by hand.
    Mgr().ProcessCommands();
    EXPECT_EQ(m_pkA->GetQueuedMessageCount(), 3u);
    m_pkA->DispatchQueuedMessages();
    m_pkB->DispatchQueuedMessages();
    EXPECT_EQ(g_kLog, Names({"A.msg0,0,0", "A.msg3,0,0", "A.msg6,0,0", "B.msg1,0,0", "B.msg4,0,0",
                             "B.msg7,0,0"}));
}

TEST_F(RkFrameMgrTest, PushThenPopRunsTheParentAgain) {
    // Takes effect at once, unlike StartOther, which waits for the next round of commands.
    Mgr().Start(NiGetRTTI(FwA), nullptr);
    RkFrameRecord kMessage;
    kMessage.iKind = 42;
    m_pkA->PushFrameWork(NiGetRTTI(FwB), &kMessage);
    Frame();
    EXPECT_EQ(Running(), Names({"B"}));
    EXPECT_EQ(Paused(), Names({"A"}));
    // The parent link tells the pop below whom to run again, and it is cleared once B has been
    // popped.
    EXPECT_EQ(m_pkB->GetParentId(), NiGetRTTI(FwA));
    EXPECT_NE(std::find(g_kLog.begin(), g_kLog.end(), "B.start(42)"), g_kLog.end());

    m_pkB->PopSelf();
    Frame();
    EXPECT_EQ(Running(), Names({"A"}));
    EXPECT_TRUE(Paused().empty());
    EXPECT_FALSE(m_pkB->IsRunning());
    EXPECT_EQ(m_pkB->GetParentId(), nullptr);
}

TEST_F(RkFrameMgrTest, ReplaceFromAPushedFrameWorkStopsTheWholeChain) {
    Mgr().Start(NiGetRTTI(FwA), nullptr);
    m_pkA->PushFrameWork(NiGetRTTI(FwB));
    Frame();
    m_pkB->PushFrameWork(NiGetRTTI(FwC));
    Frame();
    EXPECT_EQ(Running(), Names({"C"}));
    // Paused frameworks are listed in the order they were pushed away, outermost first.
    EXPECT_EQ(Paused(), Names({"A", "B"}));
    g_kLog.clear();
    m_pkC->SwitchTo(NiGetRTTI(FwD));
    // Used instead of a whole frame, so that no update or render lines of D get into the log.
    Mgr().ProcessCommands();
    // The chain stops from the innermost framework outward, and only then does D start. D gets a
    // record of kind 0 although SwitchTo was given none.
    EXPECT_EQ(g_kLog, Names({"C.stop", "B.stop", "A.stop", "D.start(0)"}));
    EXPECT_EQ(Running(), Names({"D"}));
    EXPECT_TRUE(Paused().empty());
}

TEST_F(RkFrameMgrTest, StopOfAPushedFrameWorkLeavesItsParentPaused) {
    Mgr().Start(NiGetRTTI(FwA), nullptr);
    m_pkA->PushFrameWork(NiGetRTTI(FwB));
    Frame();
    // A stop is not a pop: B ends, but its parent is not brought back to the running list.
    m_pkB->StopSelf();
    Frame();
    EXPECT_TRUE(Running().empty());
    EXPECT_EQ(Paused(), Names({"A"}));
    // The stop-chain command reaches it through B's chain only while B is linked; A
    // itself can be stopped with it directly.
    Post(RKFC_STOP_CHAIN, NiGetRTTI(FwA));
    Frame();
    EXPECT_TRUE(Paused().empty());
    EXPECT_FALSE(m_pkA->IsRunning());
}

TEST_F(RkFrameMgrTest, RefusedStartsLeaveTheListsAsTheCommandTableSays) {
    m_pkB->m_bRefuseStart = true;
    Mgr().Start(NiGetRTTI(FwA), nullptr);
    m_pkA->PushFrameWork(NiGetRTTI(FwB));
    Frame();
    EXPECT_TRUE(Running().empty());
    EXPECT_EQ(Paused(), Names({"A"})); // a failed push start leaves the first paused

    // B still refuses, so this start puts nothing on the running list either.
    m_pkA->StartOther(NiGetRTTI(FwB));
    Post(RKFC_START, NiGetRTTI(FwC)); // start only: not on any list
    Frame();
    EXPECT_TRUE(Running().empty());
    // Two different questions: the framework's own flag says it was started, while the manager's
    // list does not contain it.
    EXPECT_TRUE(m_pkC->IsRunning());
    EXPECT_FALSE(Mgr().IsRunning(NiGetRTTI(FwC)));
}

TEST_F(RkFrameMgrTest, CommandsForUnregisteredFrameWorksStopAtTheLookup) {
    // A valid type object that was never registered, so a lookup by this id finds no framework.
    static const NiRTTI kStranger("Stranger", &RkFrameWork::ms_RTTI);
    Mgr().Start(NiGetRTTI(FwA), nullptr);
    m_pkA->PushFrameWork(&kStranger);
    m_pkA->StartOther(&kStranger);
    RkFrameRecord kMessage;
    m_pkA->PostToOther(&kStranger, &kMessage);
    Post(RKFC_POP, &kStranger);
    Post(99, NiGetRTTI(FwA));
    Frame();
    // The push had already paused A before its unknown target was looked up, so A stays paused.
    // The remaining commands, including the unknown number 99, change nothing.
    EXPECT_TRUE(Running().empty());
    EXPECT_EQ(Paused(), Names({"A"}));
}

TEST_F(RkFrameMgrTest, MessagesPostedDuringAnUpdateArriveInTheNextFrame) {
    Mgr().Start(NiGetRTTI(FwA), nullptr);
    m_pkA->m_pfnOnUpdate = [](RkFrameWork* pkSelf) {
        RkFrameRecord kMessage;
        kMessage.iKind = 5;
        kMessage.a = 6;
        kMessage.b = 7;
        // Travels through the manager's command queue and reaches A's message queue only in the
        // next frame. QueueMessage puts its entry there directly, so kind 8 is handled before kind
        // 5.
        pkSelf->PostToSelf(&kMessage);
        pkSelf->QueueMessage(8, 9, 10);
    };
    g_kLog.clear();
    Frame();
    EXPECT_EQ(g_kLog, Names({"A.update", "A.render"}));
    g_kLog.clear();
    // Next frame: the post lands on A's queue before A's update, behind the message A
    // queued itself; both arrive in that update, in order.
    Frame();
    EXPECT_EQ(g_kLog, Names({"A.update", "A.msg8,9,10", "A.msg5,6,7", "A.render"}));
}

TEST_F(RkFrameMgrTest, ShutdownStopsDeletesAndDropsQueuedCommands) {
    Mgr().Start(NiGetRTTI(FwA), nullptr);
    m_pkA->PushFrameWork(NiGetRTTI(FwB));
    Frame();
    // Posted but not carried out before the shutdown. If it still ran, the log would hold more
    // than the six lines expected: two stops and four deletions.
    m_pkB->StopSelf();
    g_kLog.clear();
    Mgr().Shutdown();
    ASSERT_EQ(g_kLog.size(), 6u);
    EXPECT_EQ(Names(g_kLog.begin(), g_kLog.begin() + 2), Names({"B.stop", "A.stop"}));
    Names kDeleted(g_kLog.begin() + 2, g_kLog.end());
    // Sorted because the order of deletion is not part of what is checked; the order of the two
    // stops above is.
    std::sort(kDeleted.begin(), kDeleted.end());
    EXPECT_EQ(kDeleted, Names({"A.deleted", "B.deleted", "C.deleted", "D.deleted"}));
    // Asks the manager by id, since m_pkA now points to a deleted object. TearDown will call
    // Shutdown a second time, on an empty manager.
    EXPECT_EQ(Mgr().GetFrameWork(NiGetRTTI(FwA)), nullptr);
    EXPECT_EQ(Mgr().GetQueuedCommandCount(), 0u);
    Mgr().RequestQuit(3);
    EXPECT_TRUE(Mgr().IsQuitRequested());
    EXPECT_EQ(Mgr().GetExitCode(), 3);
}

} // namespace
