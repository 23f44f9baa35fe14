// Messages through the window tree and window events through the manager's queue.

#include "tests/ui/WinTestSupport.h"

namespace {

// A messenger outside the window tree (a task or a framework) that logs what it hears.
class EventLogMessenger : public IDirectMessenger {
public:
    // The log is borrowed. Messengers and windows write to the same vector, so the expected lists
    // also pin the order between them.
    EventLogMessenger(std::vector<std::string>* pkLog, const char* pcName)
        : m_pkLog(pkLog), m_kName(pcName) {}
    void OnMessage(std::uint32_t uiId, void*, IDirectMessenger*) override {
        m_pkLog->push_back(m_kName + ":msg" + std::to_string(uiId));
    }
    // Logs the request and goes no further, so a "down" entry proves that this target was asked to
    // pass the message on, not that anything below it was reached.
    void BroadcastToChildren(std::uint32_t uiId, void*, IDirectMessenger*) override {
        m_pkLog->push_back(m_kName + ":down" + std::to_string(uiId));
    }
    void ForwardToParents(std::uint32_t uiId, void*, IDirectMessenger*) override {
        m_pkLog->push_back(m_kName + ":up" + std::to_string(uiId));
    }
    std::vector<std::string>* m_pkLog;
    std::string m_kName;
};

// root > mid > leaf, with a sibling of leaf; the root's parent target is a task, mid's is
// its owner framework.
class MessageTree : public ::testing::Test {
protected:
    // The leaf and its sibling start without a parent target; a test that needs one sets it
    // itself.
    void SetUp() override {
        m_spRoot = new LogWin(&m_kLog, "root");
        m_spMid = new LogWin(&m_kLog, "mid");
        m_spLeaf = new LogWin(&m_kLog, "leaf");
        m_spSibling = new LogWin(&m_kLog, "sibling");
        m_spRoot->AttachChildWin(m_spMid);
        m_spMid->AttachChildWin(m_spLeaf);
        m_spMid->AttachChildWin(m_spSibling);
        m_spRoot->SetParentTarget(&m_kTask);
        m_spMid->SetParentTarget(&m_kFrame);
    }
    // Members are destroyed in reverse order: with the log first and the windows last, the
    // windows' references go before the messengers and the log they point to.
    std::vector<std::string> m_kLog;
    EventLogMessenger m_kTask{&m_kLog, "task"};
    EventLogMessenger m_kFrame{&m_kLog, "frame"};
    EventLogMessenger m_kLeafTarget{&m_kLog, "target"};
    RkWinPtr m_spRoot, m_spMid, m_spLeaf, m_spSibling;
};

// The sender does not hear its own message, so the log has no leaf entry. Its target gets
// OnMessage and then ForwardToParents. For each ancestor the target's OnMessage comes just before
// the ancestor's own, so mid gives frame:msg44, mid:msg44. The ancestors' targets are not asked to
// forward, hence no frame:up44.
TEST_F(MessageTree, RouteUpReachesEveryAncestorAndTheirTargets) {
    m_spLeaf->SetParentTarget(&m_kLeafTarget);
    m_spLeaf->Send(44, nullptr, IDirectMessenger::ROUTE_UP);
    EXPECT_EQ(m_kLog, (std::vector<std::string>{"target:msg44", "target:up44", "frame:msg44",
                                                "mid:msg44", "task:msg44", "root:msg44"}));
}

// As on the way up, only the sender's own target gets the extra forwarding call. Mid's target
// hears the message before mid does, and mid before its children, which follow in the order they
// were attached.
TEST_F(MessageTree, RouteDownReachesEveryDescendantDepthFirst) {
    m_spRoot->Send(27, nullptr, IDirectMessenger::ROUTE_DOWN);
    EXPECT_EQ(m_kLog, (std::vector<std::string>{"task:msg27", "task:down27", "frame:msg27",
                                                "mid:msg27", "leaf:msg27", "sibling:msg27"}));
}

// Route 2 ends at the sender's target. The leaf has none, so the same call logs nothing there,
// while ROUTE_UP still climbs through mid and root.
TEST_F(MessageTree, OtherRoutesStopAtTheTargetAndWithoutTargetsOnlyTheTreeHears) {
    m_spRoot->Send(5, nullptr, 2);
    EXPECT_EQ(m_kLog, (std::vector<std::string>{"task:msg5"}));
    m_kLog.clear();
    m_spLeaf->Send(5, nullptr, 2);
    EXPECT_TRUE(m_kLog.empty()) << "no target, no route";
    m_spLeaf->Send(6, nullptr, IDirectMessenger::ROUTE_UP);
    EXPECT_EQ(m_kLog,
              (std::vector<std::string>{"frame:msg6", "mid:msg6", "task:msg6", "root:msg6"}));
}

struct KindCase {
    std::int32_t iKind;
    // The whole log of one dispatch, so an extra handler call fails the case just as a missing one
    // does.
    std::vector<std::string> kExpected;
};

// DispatchEvent is called directly on an unregistered window. Kinds 1 and 2 reach OnEvent alone,
// while 0, 20 and -3 share the user handler. The id is 9 throughout the table, so kind 5 logs
// w:command9 and then w:event5/9.
TEST(RkWinEvents, EachKindReachesItsHandlerThenOnEvent) {
    std::vector<std::string> kLog;
    RkWinPtr spWin = new LogWin(&kLog, "w");
    const KindCase akCases[] = {
        {0, {"w:user0", "w:event0/9"}},
        {1, {"w:event1/9"}},
        {2, {"w:event2/9"}},
        {3, {"w:editchanged", "w:event3/9"}},
        {4, {"w:editnotify", "w:event4/9"}},
        {5, {"w:command9", "w:event5/9"}},
        {6, {"w:event6", "w:event6/9"}},
        {8, {"w:editaltup", "w:event8/9"}},
        {20, {"w:user20", "w:event20/9"}},
        {-3, {"w:user-3", "w:event-3/9"}},
    };
    for (const KindCase& kCase : akCases) {
        kLog.clear();
        spWin->DispatchEvent(kCase.iKind, 9, 0);
        EXPECT_EQ(kLog, kCase.kExpected) << kCase.iKind;
    }
    kLog.clear();
    RkWinPtr spChild = new LogWin(&kLog, "c");
    // Kind 7 stands apart from the table because its data is a window pointer, where the table
    // passes 0. spChild keeps that window alive during the call.
    spWin->DispatchEvent(7, 3, reinterpret_cast<std::intptr_t>(spChild.Get()));
    EXPECT_EQ(kLog, (std::vector<std::string>{"w:child3:c", "w:event7/3"}));
}

using RkWinQueue = WinMgrTest;

TEST_F(RkWinQueue, EventsNeedARegisteredTargetAndWaitForTheNextPass) {
    LogWin* pkWin = Make("w", 0, 0, 10, 10);
    RkWinPtr spStray = new LogWin(&m_kLog, "stray");
    EXPECT_FALSE(RkWin::PostEvent(spStray, 5, 1, 0));
    EXPECT_FALSE(RkWin::PostEvent(nullptr, 5, 1, 0));
    EXPECT_FALSE(RkWin::SendEvent(spStray, 5, 1, 0));
    EXPECT_EQ(m_kMgr.GetRequests().Count(), 0u);

    EXPECT_TRUE(RkWin::PostCommand(pkWin, 12, 34));
    EXPECT_TRUE(m_kLog.empty()) << "posting delivers nothing yet";
    // SendEvent delivers before it returns, so it overtakes the command posted above, which stays
    // queued until ProcessRequests.
    EXPECT_TRUE(RkWin::SendEvent(pkWin, 20, 2, 0));
    EXPECT_EQ(m_kLog, (std::vector<std::string>{"w:user20", "w:event20/2"}));
    m_kLog.clear();
    m_kMgr.ProcessRequests();
    EXPECT_EQ(m_kLog, (std::vector<std::string>{"w:command12", "w:event5/12"}));
}

TEST_F(RkWinQueue, ACloseThatAHandlerPostsHappensOnTheNextPass) {
    struct ClosingWin : public LogWin {
        using LogWin::LogWin;
        void OnCommand(std::int32_t iId, std::intptr_t data) override {
            LogWin::OnCommand(iId, data);
            // Runs while ProcessRequests is delivering the command. The pass does not go on to
            // requests added during it, so the close is the one entry left afterwards and the
            // window is still open.
            PostEvent(this, EVENT_CLOSE, 0, 0);
        }
    };
    ClosingWin* pkWin = new ClosingWin(&m_kLog, "w");
    m_kMgr.Register(pkWin);
    pkWin->Create(0, 0, 10, 10, nullptr, "w", 0);
    m_kMgr.Open(pkWin);
    RkWin::PostCommand(pkWin, 1, 0);
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(m_kMgr.IsOpen(pkWin));
    EXPECT_EQ(m_kMgr.GetRequests().Count(), 1u);
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsOpen(pkWin));
    EXPECT_TRUE(m_kMgr.IsRegistered(pkWin)) << "closed, not destroyed";
}

TEST_F(RkWinQueue, DestroyingAWindowDropsItsQueuedEvents) {
    LogWin* pkDoomed = Make("doomed", 0, 0, 10, 10);
    LogWin* pkChild = Make("child", 0, 0, 5, 5, pkDoomed);
    LogWin* pkOther = Make("other", 0, 0, 10, 10);
    RkWin::PostCommand(pkDoomed, 1, 0);
    RkWin::PostCommand(pkChild, 2, 0);
    RkWin::PostCommand(pkOther, 3, 0);
    // The destroy takes its turn in the queue: commands 1, 2 and 3 are delivered before it, and
    // command 4, posted behind it, is dropped with the window.
    RkWin::PostEvent(pkDoomed, RkWin::EVENT_DESTROY, 0, 0);
    RkWin::PostCommand(pkDoomed, 4, 0);
    m_kLog.clear();
    m_kMgr.ProcessRequests();
    // The first command precedes the destroy; the child goes with its parent.
    EXPECT_EQ(m_kLog, (std::vector<std::string>{
                          "doomed:command1", "doomed:event5/1", "child:command2", "child:event5/2",
                          "other:command3", "other:event5/3", "child:destroy", "doomed:destroy"}));
    EXPECT_EQ(m_kMgr.GetRequests().Count(), 0u);
    EXPECT_TRUE(RkWin::PostEvent(pkOther, 5, 0, 0));
    EXPECT_EQ(m_kMgr.GetRegisteredCount(), 1u);
}

TEST_F(RkWinQueue, DestroyClearsTheEntriesInTheQueue) {
    LogWin* pkDoomed = Make("doomed", 0, 0, 10, 10);
    // This reference keeps the object alive once Destroy has taken it out of the registry, so the
    // later PostEvent is refused for a live but unregistered window.
    RkWinPtr spKeep = pkDoomed;
    RkWin::PostCommand(pkDoomed, 1, 0);
    RkWin::PostCommand(pkDoomed, 2, 0);
    m_kMgr.Destroy(pkDoomed);
    // Destroy blanks the window pointer in each entry but leaves the entries in place, so the
    // count stays 2 until the next pass skips them.
    ASSERT_EQ(m_kMgr.GetRequests().Count(), 2u);
    EXPECT_EQ(m_kMgr.GetRequests().At(0)->pkWindow, nullptr);
    EXPECT_EQ(m_kMgr.GetRequests().At(1)->pkWindow, nullptr);
    EXPECT_FALSE(RkWin::PostEvent(pkDoomed, 5, 0, 0));
    m_kLog.clear();
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(m_kLog.empty());
}

TEST_F(RkWinQueue, MouseMessagesGoToTheWindowAndUpItsAncestors) {
    LogWin* pkParent = Make("parent", 0, 0, 100, 100);
    LogWin* pkChild = Make("child", 10, 10, 20, 20, pkParent);
    m_kMgr.Open(pkParent);
    ResetWinInput(15, 15);
    RkWin::ms_kRButtonReleased.Reset(true);
    RkWin::ms_kRButtonDown.Reset(true); // held elsewhere: released reads first
    m_kLog.clear();
    bool bTook = false;
    pkChild->ProcessInput(bTook);
    // own OnMessage, then the parent through Send (route up), for 6 then 7.
    EXPECT_EQ(std::vector<std::string>(m_kLog.begin(), m_kLog.begin() + 4),
              (std::vector<std::string>{"child:msg6", "parent:msg6", "child:msg7", "parent:msg7"}));

    // A press anywhere is broadcast to every open window.
    LogWin* pkFar = Make("far", 500, 500, 10, 10);
    m_kMgr.Open(pkFar);
    // This point lies outside both windows, so the press reaches them by broadcast and not by a
    // hit. The child has no entry: the broadcast calls the windows in the open list, not their
    // children.
    ResetWinInput(900, 700);
    PressLeft();
    m_kLog.clear();
    m_kMgr.ProcessInput(true);
    EXPECT_EQ(m_kLog, (std::vector<std::string>{"parent:msg9", "far:msg9"}));
}

} // namespace
