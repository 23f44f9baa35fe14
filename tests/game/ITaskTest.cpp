/*
 * Builds small task trees under a fresh root and checks them by comparing the exact order of log
 * lines. Probe tasks, and one plain messenger, write their calls through a global pointer into the
 * running fixture's log, which a test drains between steps. Tests drive the tree through the free
 * functions for ticking, finishing, packets and broadcasts, and tick an owner directly to exercise
 * its queue. Finished tasks are deleted by the tree, so raw pointers to them must not be used
 * after the tick that ends them.
 */
#include "game/ITask.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Points at the running fixture's log and is null between tests, when TaskTreeNote drops its line.
std::vector<std::string>* g_pkTaskTreeLog = nullptr;

void TaskTreeNote(const std::string& kLine) {
    if (g_pkTaskTreeLog) {
        g_pkTaskTreeLog->push_back(kLine);
    }
}

// A task that writes each call into the test's log ("A start", "A update 0", ...), finishes
// itself at a chosen tick and takes the packets of one department.
class TaskTreeProbe : public ITask {
public:
    TaskTreeProbe(std::string kName, ITask* pkParent = nullptr)
        : ITask(pkParent), m_kName(std::move(kName)) {}
    ~TaskTreeProbe() override { TaskTreeNote(m_kName + " deleted"); }

    void OnStart() override { TaskTreeNote(m_kName + " start"); }
    void OnFinish() override { TaskTreeNote(m_kName + " finish"); }
    // The counter is raised before the comparison, so m_iFinishOnUpdate = 1 ends the task in its
    // first update, and the default -1 never matches. The time is cut to a whole number to keep
    // the log lines exact.
    void Update(float fTime) override {
        TaskTreeNote(m_kName + " update " + std::to_string(static_cast<int>(fTime)));
        if (++m_iUpdates == m_iFinishOnUpdate) {
            SetState(STATE_DONE);
        }
    }
    // Logs before answering, so a probe that declines a packet still shows that it was offered.
    bool OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t,
                  const void*) override {
        TaskTreeNote(m_kName + " packet " + std::to_string(iDepartment) + "/" +
                     std::to_string(iCommand));
        return iDepartment == m_iTakesDepartment;
    }
    void OnMessage(std::uint32_t uiKind, void*, IDirectMessenger*) override {
        TaskTreeNote(m_kName + " message " + std::to_string(uiKind));
    }

    int m_iFinishOnUpdate = -1;
    int m_iTakesDepartment = -1;

private:
    std::string m_kName;
    int m_iUpdates = 0;
};

// Finishes in its first update. ms_iMade counts constructions for the whole process and is not
// reset, so a test must compare it with a value taken beforehand.
class TaskTreeSingleton : public ISingletonTask<TaskTreeSingleton> {
public:
    TaskTreeSingleton() { ++ms_iMade; }
    void Update(float) override { SetState(STATE_DONE); }
    static inline int ms_iMade = 0;
};

class TaskTreeMessenger : public IDirectMessenger {
public:
    void OnMessage(std::uint32_t uiKind, void*, IDirectMessenger*) override {
        TaskTreeNote("target message " + std::to_string(uiKind));
    }
};

class ITaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_pkTaskTreeLog = &m_kLog;
        m_spRoot = new ITask;
        ITask::SetRootTask(m_spRoot);
    }
    // The log is detached last: a probe that goes with the root still writes its "deleted" line,
    // and m_kLog is alive to take it.
    void TearDown() override {
        ITask::SetRootTask(nullptr);
        m_spRoot = nullptr;
        g_pkTaskTreeLog = nullptr;
    }
    // Hands over the lines and leaves the log empty, so the next expectation sees just what
    // happened since.
    std::vector<std::string> TakeLog() { return std::exchange(m_kLog, {}); }

    std::vector<std::string> m_kLog;
    NiPointer<ITask> m_spRoot;
};

using TaskTreeLines = std::vector<std::string>;

TEST_F(ITaskTest, TaskFinishedInItsFirstTickStartsUpdatesAndGoesInThatTick) {
    auto* pkTask = new TaskTreeProbe("A");
    pkTask->m_iFinishOnUpdate = 1;
    // A task made without a parent is placed under the current root.
    EXPECT_EQ(pkTask->GetParent(), m_spRoot);
    TickTasks(5.0f);
    EXPECT_EQ(TakeLog(), (TaskTreeLines{"A start", "A update 5", "A finish", "A deleted"}));
    EXPECT_EQ(m_spRoot->GetChildCount(), 0u);
}

// Children tick before their parent. P is done after tick 1 but goes on being updated while C
// runs; once C is done, both go in tick 3, because C is removed before P is looked at.
TEST_F(ITaskTest, FinishedParentWaitsForItsRunningChild) {
    auto* pkParent = new TaskTreeProbe("P");
    auto* pkChild = new TaskTreeProbe("C", pkParent);
    pkParent->m_iFinishOnUpdate = 1;
    TickTasks(1.0f);
    EXPECT_EQ(TakeLog(), (TaskTreeLines{"C start", "C update 1", "P start", "P update 1"}));
    TickTasks(2.0f);
    EXPECT_EQ(TakeLog(), (TaskTreeLines{"C update 2", "P update 2"})) << "P stays while C runs";

    pkChild->SetState(ITask::STATE_DONE);
    TickTasks(3.0f);
    EXPECT_EQ(TakeLog(), (TaskTreeLines{"C update 3", "C finish", "C deleted", "P update 3",
                                        "P finish", "P deleted"}));
    EXPECT_EQ(m_spRoot->GetChildCount(), 0u);
}

TEST_F(ITaskTest, FinishAllTasksEndsADepthThreeTreeDeepestFirst) {
    auto* pkA = new TaskTreeProbe("A");
    auto* pkB = new TaskTreeProbe("B", pkA);
    new TaskTreeProbe("C", pkB);
    TickTasks(1.0f);
    TakeLog();
    new TaskTreeProbe("N"); // made but never ticked: no start, only the last update

    FinishAllTasks();
    // The closing update passes time 0. Siblings go in the order they were made, so the branch of
    // A ends before N.
    EXPECT_EQ(TakeLog(), (TaskTreeLines{"C update 0", "C finish", "C deleted", "B update 0",
                                        "B finish", "B deleted", "A update 0", "A finish",
                                        "A deleted", "N update 0", "N finish", "N deleted"}));
    EXPECT_EQ(m_spRoot->GetChildCount(), 0u);
    EXPECT_EQ(m_spRoot->GetState(), ITask::STATE_DONE);

    // The root takes new tasks at the next entry.
    new TaskTreeProbe("D");
    TickTasks(1.0f);
    EXPECT_EQ(TakeLog(), (TaskTreeLines{"D start", "D update 1"}));
}

// A and its child B both take 43, yet C is still offered it: a taker does not stop the round. For
// 47 the last task alone accepts, which is enough for true.
TEST_F(ITaskTest, EveryTaskSeesEachPacketAndTheResultIsTheirOr) {
    auto* pkA = new TaskTreeProbe("A");
    auto* pkB = new TaskTreeProbe("B", pkA);
    auto* pkC = new TaskTreeProbe("C");
    pkA->m_iTakesDepartment = 43;
    pkB->m_iTakesDepartment = 43;
    pkC->m_iTakesDepartment = 47;
    struct Case {
        int iDepartment;
        bool bTaken;
    };
    for (const Case& kCase : {Case{43, true}, Case{47, true}, Case{2, false}}) {
        SCOPED_TRACE(kCase.iDepartment);
        EXPECT_EQ(DispatchPacketToTasks(kCase.iDepartment, 1, 0, nullptr), kCase.bTaken);
        const std::string kSuffix = " packet " + std::to_string(kCase.iDepartment) + "/1";
        EXPECT_EQ(TakeLog(), (TaskTreeLines{"A" + kSuffix, "B" + kSuffix, "C" + kSuffix}));
    }
}

TEST_F(ITaskTest, SingletonIsMadeAgainAfterItsTaskWent) {
    const int iBefore = TaskTreeSingleton::ms_iMade;
    TaskTreeSingleton* pkFirst = TaskTreeSingleton::GetInstance();
    EXPECT_EQ(TaskTreeSingleton::GetInstance(), pkFirst);
    EXPECT_EQ(TaskTreeSingleton::ms_iMade, iBefore + 1);
    EXPECT_EQ(pkFirst->GetParent(), m_spRoot);

    TickTasks(1.0f); // finishes and is unlinked
    // FindInstance does not create a task; the GetInstance after it does, which brings the count
    // to iBefore + 2.
    EXPECT_EQ(TaskTreeSingleton::FindInstance(), nullptr);
    EXPECT_NE(TaskTreeSingleton::GetInstance(), nullptr);
    EXPECT_EQ(TaskTreeSingleton::ms_iMade, iBefore + 2);
}

TEST_F(ITaskTest, BroadcastReachesEveryTaskOnceParentsFirst) {
    auto* pkA = new TaskTreeProbe("A");
    new TaskTreeProbe("B", pkA);
    new TaskTreeProbe("C");
    BroadcastMessage(7, nullptr);
    EXPECT_EQ(TakeLog(), (TaskTreeLines{"A message 7", "B message 7", "C message 7"}));

    TaskTreeMessenger kTarget;
    m_spRoot->SetParentTarget(&kTarget);
    BroadcastMessage(8, nullptr);
    EXPECT_EQ(TakeLog(),
              (TaskTreeLines{"target message 8", "A message 8", "B message 8", "C message 8"}));
    // kTarget lives on this test's stack while the root lasts until TearDown, so the link is
    // cleared here.
    m_spRoot->SetParentTarget(nullptr);

    // Upwards: each ancestor once.
    auto* pkDeep = new TaskTreeProbe("D", pkA);
    TakeLog();
    // D does not receive its own message and its sibling B is passed by; the root is a plain ITask
    // and logs nothing.
    pkDeep->ForwardToParents(9, nullptr, pkDeep);
    EXPECT_EQ(TakeLog(), (TaskTreeLines{"A message 9"}));
}

TEST_F(ITaskTest, QueueRunsOneTaskAtATimeAndIsNotOfferedPackets) {
    auto* pkOwner = new TaskTreeProbe("O");
    auto* pkFirst = new TaskTreeProbe("Q1", pkOwner);
    auto* pkSecond = new TaskTreeProbe("Q2", pkOwner);
    pkOwner->Enqueue(pkFirst);
    pkOwner->Enqueue(pkSecond);
    EXPECT_EQ(pkOwner->GetQueueCount(), 2u);
    pkFirst->m_iFinishOnUpdate = 1;
    pkFirst->SetState(ITask::STATE_RUNNING); // a queued task sets its own state

    EXPECT_FALSE(DispatchPacketToTasks(2, 1, 0, nullptr));
    EXPECT_EQ(TakeLog(), (TaskTreeLines{"O packet 2/1"}));

    pkOwner->Tick(1.0f);
    // No "Q1 start" appears because its state was set to running by hand. Ticking the owner runs
    // the head of its queue and not the owner's own Update.
    EXPECT_EQ(TakeLog(), (TaskTreeLines{"Q1 update 1", "Q1 finish", "Q1 deleted"}));
    pkOwner->Tick(2.0f);
    pkOwner->Tick(3.0f);
    EXPECT_EQ(TakeLog(), (TaskTreeLines{"Q2 start", "Q2 update 2", "Q2 start", "Q2 update 3"}))
        << "the queue does not move a task out of state 0";

    // A finished owner waits for its queue.
    pkOwner->SetState(ITask::STATE_DONE);
    // Q2 is still queued, so the finished owner stays under the root. Once Q2 is done,
    // TickQueueHead takes it off the queue and the next tick removes the owner.
    TickTasks(4.0f);
    EXPECT_EQ(m_spRoot->GetChildCount(), 1u);
    pkSecond->SetState(ITask::STATE_DONE);
    pkOwner->TickQueueHead(5.0f);
    TickTasks(6.0f);
    EXPECT_EQ(m_spRoot->GetChildCount(), 0u);
}

// Removing P from the root and clearing spParent drops the last references to it, while spChild
// and spQueued keep the other two alive. Their parent links must then read null, for the plain
// child and the queued one alike.
TEST_F(ITaskTest, ReleasedParentLeavesNoDanglingLinkInAKeptChild) {
    NiPointer<ITask> spParent = new TaskTreeProbe("P", nullptr);
    NiPointer<ITask> spChild = new TaskTreeProbe("C", spParent);
    NiPointer<ITask> spQueued = new TaskTreeProbe("Q", spParent);
    spParent->Enqueue(spQueued);
    m_spRoot->RemoveChild(spParent);
    spParent = nullptr;
    EXPECT_EQ(spChild->GetParent(), nullptr);
    EXPECT_EQ(spQueued->GetParent(), nullptr);
    TakeLog();
}

} // namespace
