/*
 * Keeps the task tree linked, ticks it and carries packets and messages through it. Each task has
 * two lists: children, which are all ticked, and a queue, of which only the head is. Both hold the
 * counted references, while m_pkParentTask is a raw link that must change together with them,
 * which is why linking goes through Adopt. The loops that call into tasks hold a reference to the
 * current one, so it can finish or move during its own call.
 */
#include "game/ITask.h"

#include <algorithm>
#include <iterator>

ITask* ITask::ms_pkRoot = nullptr;

ITask::ITask(ITask* pkParent) {
    if (!pkParent) {
        pkParent = ms_pkRoot;
    }
    if (pkParent && pkParent != this) {
        // The list takes its reference while the derived part is not built yet; this works because
        // the NiRefObject base is complete and linking calls no virtual method.
        pkParent->AddChild(this);
    }
}

ITask::~ITask() {
    // A task that outlives this one through someone else's reference must not point back
    // at a parent that is gone.
    for (std::list<NiPointer<ITask>>* pkList : {&m_kQueue, &m_kChildren}) {
        for (const NiPointer<ITask>& spTask : *pkList) {
            if (spTask->m_pkParentTask == this) {
                spTask->m_pkParentTask = nullptr;
            }
        }
    }
    m_kQueue.clear();
    m_kChildren.clear();
}

void ITask::Adopt(ITask* pkTask, std::list<NiPointer<ITask>>& kList) {
    if (!pkTask || pkTask == this) {
        return;
    }
    // Keep the task alive while it moves from its old parent's list to this one.
    NiPointer<ITask> spKeep(pkTask);
    // Unlinking must come before the append. For a child moved to the same parent's queue,
    // SetParent would otherwise find the new queue entry and erase that one, leaving the task
    // among the children.
    pkTask->SetParent(this);
    kList.push_back(spKeep);
}

void ITask::AddChild(ITask* pkChild) {
    Adopt(pkChild, m_kChildren);
}

NiPointer<ITask> ITask::RemoveChild(ITask* pkChild) {
    auto it = std::find_if(m_kChildren.begin(), m_kChildren.end(),
                           [pkChild](const NiPointer<ITask>& sp) { return sp == pkChild; });
    if (it == m_kChildren.end()) {
        return nullptr;
    }
    // This copy keeps the task alive across the erase; if the caller drops the returned reference
    // and it was the last, the task is destroyed.
    NiPointer<ITask> spChild = *it;
    m_kChildren.erase(it);
    spChild->m_pkParentTask = nullptr;
    return spChild;
}

// Erasing the old list entry can drop the last reference, so the caller must hold one, as Adopt
// does; the link is still written afterwards. A null parent leaves the task unlinked.
void ITask::SetParent(ITask* pkParent) {
    if (m_pkParentTask) {
        ITask* pkOld = m_pkParentTask;
        // A queued task leaves its queue the same way.
        auto it = std::find_if(pkOld->m_kQueue.begin(), pkOld->m_kQueue.end(),
                               [this](const NiPointer<ITask>& sp) { return sp == this; });
        if (it != pkOld->m_kQueue.end()) {
            pkOld->m_kQueue.erase(it);
        } else {
            pkOld->RemoveChild(this);
        }
    }
    m_pkParentTask = pkParent;
}

void ITask::Enqueue(ITask* pkTask) {
    Adopt(pkTask, m_kQueue);
}

bool ITask::IsDone() const {
    return m_eState == STATE_DONE && m_kChildren.empty() && m_kQueue.empty();
}

void ITask::FinishTree(ITask* pkTask) {
    if (!pkTask) {
        return;
    }
    // Only states change here, so the list stays intact during the walk; unlinking is left to the
    // next tick.
    for (const NiPointer<ITask>& spChild : pkTask->m_kChildren) {
        FinishTree(spChild);
    }
    pkTask->m_eState = STATE_DONE;
}

// New children are appended, so with children A and B, one added by A is still reached in this
// tick, while one added by B, the last, waits for the next.
void ITask::TickChildren(float fTime) {
    auto it = m_kChildren.begin();
    while (it != m_kChildren.end()) {
        // The next node is read first: the current child may leave the list below.
        auto itNext = std::next(it);
        NiPointer<ITask> spChild = *it;
        spChild->TickChildren(fTime);
        if (spChild->m_eState == STATE_NEW) {
            // Set before OnStart, so that a task may mark itself done there without being
            // overwritten; it still gets one Update before it is unlinked.
            spChild->m_eState = STATE_RUNNING;
            spChild->OnStart();
        }
        spChild->Update(fTime);
        // The child's own children were ticked above, so a finished branch can go in a single
        // tick, from the bottom up.
        if (spChild->IsDone()) {
            spChild->OnFinish();
            // Its own code may have moved it meanwhile; only this list's entry goes.
            if (spChild->m_pkParentTask == this) {
                RemoveChild(spChild);
            }
        }
        it = itNext;
    }
}

void ITask::TickQueueHead(float fTime) {
    if (m_kQueue.empty()) {
        return;
    }
    NiPointer<ITask> spHead = m_kQueue.front();
    if (spHead->m_eState == STATE_NEW) {
        // The state stays: a queued task that must not start twice moves it itself.
        spHead->OnStart();
    }
    spHead->Update(fTime);
    if (spHead->IsDone()) {
        spHead->OnFinish();
        // OnFinish may have changed the queue, so the head is checked again before it is popped.
        // The next queued task gets its first tick on the following call.
        if (!m_kQueue.empty() && m_kQueue.front() == spHead) {
            m_kQueue.pop_front();
            spHead->m_pkParentTask = nullptr;
        }
    }
}

void ITask::Tick(float fTime) {
    TickChildren(fTime);
    TickQueueHead(fTime);
}

bool ITask::DispatchPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                           const void* pvPayload) {
    bool bTaken = false;
    auto it = m_kChildren.begin();
    while (it != m_kChildren.end()) {
        auto itNext = std::next(it);
        NiPointer<ITask> spChild = *it;
        // The |= does not short-circuit as || would, so later tasks still see a packet that was
        // already taken.
        bTaken |= spChild->OnPacket(iDepartment, iCommand, iLength, pvPayload);
        bTaken |= spChild->DispatchPacket(iDepartment, iCommand, iLength, pvPayload);
        it = itNext;
    }
    return bTaken;
}

void ITask::BroadcastToChildren(std::uint32_t uiKind, void* pvData, IDirectMessenger* pkFrom) {
    auto it = m_kChildren.begin();
    while (it != m_kChildren.end()) {
        auto itNext = std::next(it);
        NiPointer<ITask> spChild = *it;
        spChild->Dispatch(uiKind, pvData, pkFrom);
        spChild->BroadcastToChildren(uiKind, pvData, pkFrom);
        it = itNext;
    }
}

void ITask::ForwardToParents(std::uint32_t uiKind, void* pvData, IDirectMessenger* pkFrom) {
    // Starts above this task, which does not get its own message. Queued tasks can forward too,
    // since Adopt sets their parent link as well.
    for (ITask* pkParent = m_pkParentTask; pkParent; pkParent = pkParent->m_pkParentTask) {
        pkParent->Dispatch(uiKind, pvData, pkFrom);
    }
}

void TickTasks(float fTime) {
    if (ITask* pkRoot = ITask::GetRootTask()) {
        // The root's own OnStart and Update are not called from here.
        pkRoot->TickChildren(fTime);
        pkRoot->TickQueueHead(fTime);
    }
}

void FinishAllTasks() {
    ITask* pkRoot = ITask::GetRootTask();
    if (!pkRoot) {
        return;
    }
    // Must precede the tick: tasks that are already done skip OnStart, and each parent finds its
    // finished children gone when its turn comes. Queued tasks keep their state, so the root's
    // queue head gets an ordinary tick.
    ITask::FinishTree(pkRoot);
    pkRoot->TickChildren(0.0f);
    pkRoot->TickQueueHead(0.0f);
}

bool DispatchPacketToTasks(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                           const void* pvPayload) {
    ITask* pkRoot = ITask::GetRootTask();
    return pkRoot && pkRoot->DispatchPacket(iDepartment, iCommand, iLength, pvPayload);
}

void BroadcastMessage(std::int32_t iKind, void* pvParam) {
    ITask* pkRoot = ITask::GetRootTask();
    if (!pkRoot) {
        return;
    }
    const auto uiKind = static_cast<std::uint32_t>(iKind);
    // This target is separate from the parent task link. The root is passed as the sender and gets
    // no Dispatch itself.
    if (IDirectMessenger* pkTarget = pkRoot->GetParentTarget()) {
        pkTarget->Dispatch(uiKind, pvParam, pkRoot);
        pkTarget->BroadcastToChildren(uiKind, pvParam, pkRoot);
    }
    pkRoot->BroadcastToChildren(uiKind, pvParam, pkRoot);
}
