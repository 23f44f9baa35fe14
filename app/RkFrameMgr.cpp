/*
 * Runs the registered frameworks by id, keeping one list of running ids and one of paused ids.
 * Posted commands wait in a queue until the next Update, which executes them and then updates the
 * running frameworks in list order; Start acts at once instead. Parent ids link a pushed framework
 * to the one it paused, so that a pop can resume it. Registered frameworks belong to the manager,
 * and Shutdown deletes them.
 */
#include "app/RkFrameMgr.h"

RkFrameMgr& RkFrameMgr::Instance() {
    static RkFrameMgr kInstance;
    return kInstance;
}

RkFrameMgr::RkFrameMgr() : m_kFrameWorks(37), m_kCommands(8) {}

RkFrameMgr::~RkFrameMgr() {
    Shutdown();
}

RkFrameWorkId RkFrameMgr::Register(RkFrameWork* pkFrameWork) {
    if (!pkFrameWork) {
        return nullptr;
    }
    const RkFrameWorkId pkId = pkFrameWork->GetId();
    RkFrameWork* pkKnown = nullptr;
    // The first framework registered under an id stays; a later one is not stored, so Shutdown
    // does not delete it.
    if (!m_kFrameWorks.Lookup(pkId, pkKnown)) {
        m_kFrameWorks.SetAt(pkId, pkFrameWork);
    }
    return pkId;
}

RkFrameWork* RkFrameMgr::GetFrameWork(RkFrameWorkId pkId) const {
    RkFrameWork* pkFrameWork = nullptr;
    return m_kFrameWorks.Lookup(pkId, pkFrameWork) ? pkFrameWork : nullptr;
}

bool RkFrameMgr::IsRunning(RkFrameWorkId pkId) const {
    return m_kRunning.FindPos(pkId) != nullptr;
}

bool RkFrameMgr::IsPaused(RkFrameWorkId pkId) const {
    return m_kPaused.FindPos(pkId) != nullptr;
}

void RkFrameMgr::PostCommand(const RkFrameCommand& kCommand) {
    m_kCommands.Push(kCommand);
}

// Does not go through the queue, so it takes effect ahead of commands already posted.
bool RkFrameMgr::Start(RkFrameWorkId pkId, const RkFrameRecord* pkRecord) {
    if (!StartFrameWork(pkId, pkRecord)) {
        return false;
    }
    Resume(pkId);
    return true;
}

bool RkFrameMgr::Init() {
    m_bQuit = false;
    return true;
}

void RkFrameMgr::RequestQuit(std::int32_t iCode) {
    m_bQuit = true;
    m_iExitCode = iCode;
}

void RkFrameMgr::Update(float fTime) {
    // Commands come first, so a framework they set running gets its first update in this same
    // call.
    ProcessCommands();
    // The next node is taken before the call, so a framework may leave the list during
    // its own update.
    for (auto kPos = m_kRunning.GetHeadPos(); kPos;) {
        const RkFrameWorkId pkId = m_kRunning.GetNext(kPos);
        if (RkFrameWork* pkFrameWork = GetFrameWork(pkId)) {
            pkFrameWork->Update(fTime);
        }
    }
}

void RkFrameMgr::Render() {
    for (auto kPos = m_kRunning.GetHeadPos(); kPos;) {
        const RkFrameWorkId pkId = m_kRunning.GetNext(kPos);
        if (RkFrameWork* pkFrameWork = GetFrameWork(pkId)) {
            pkFrameWork->Render();
        }
    }
}

// Every listed framework is stopped before the first is deleted, so a Stop can still reach the
// others through the manager. The destructor calls this again, which finds everything empty after
// an earlier call.
void RkFrameMgr::Shutdown() {
    while (!m_kRunning.IsEmpty()) {
        if (RkFrameWork* pkFrameWork = GetFrameWork(m_kRunning.RemoveHead())) {
            pkFrameWork->Stop();
        }
    }
    while (!m_kPaused.IsEmpty()) {
        if (RkFrameWork* pkFrameWork = GetFrameWork(m_kPaused.RemoveHead())) {
            pkFrameWork->Stop();
        }
    }
    for (auto kPos = m_kFrameWorks.GetFirstPos(); kPos;) {
        RkFrameWorkId pkId = nullptr;
        RkFrameWork* pkFrameWork = nullptr;
        m_kFrameWorks.GetNext(kPos, pkId, pkFrameWork);
        // Covers all registered frameworks, including those that never ran.
        delete pkFrameWork;
    }
    m_kFrameWorks.RemoveAll();
    RkFrameCommand kDropped;
    while (m_kCommands.Pop(kDropped)) {
    }
}

void RkFrameMgr::ProcessCommands() {
    // The count is taken once, so commands posted while these execute wait for the next Update;
    // frameworks that keep posting cannot hold up the frame.
    const std::uint32_t uiCount = m_kCommands.Count();
    for (std::uint32_t i = 0; i < uiCount; ++i) {
        RkFrameCommand kCommand;
        if (!m_kCommands.Pop(kCommand)) {
            break;
        }
        Execute(kCommand);
    }
}

void RkFrameMgr::Execute(const RkFrameCommand& kCommand) {
    const RkFrameRecord& kRecord = kCommand.kRecord;
    const RkFrameWorkId pkId = kRecord.pkId;
    const RkFrameWorkId pkSecond = kRecord.pkSecondId;
    switch (kCommand.iCommand) {
    case RKFC_START:
        // Only starts the framework; it gets no updates until something puts it in the running
        // list, as RKFC_START_RUN does at once.
        StartFrameWork(pkId, &kRecord);
        break;
    case RKFC_STOP:
        StopFrameWork(pkId);
        break;
    case RKFC_STOP_CHAIN:
        StopChain(pkId);
        break;
    case RKFC_START_RUN:
        if (StartFrameWork(pkId, &kRecord)) {
            Resume(pkId);
        }
        break;
    case RKFC_REPLACE:
        // The old chain goes first, and it stays stopped even when the second framework does not
        // start. With a null first id nothing is stopped.
        StopChain(pkId);
        if (StartFrameWork(pkSecond, &kRecord)) {
            Resume(pkSecond);
        }
        break;
    case RKFC_PUSH:
        Pause(pkId);
        if (StartFrameWork(pkSecond, &kRecord)) {
            // Set after the start has succeeded, so the framework is known to be registered;
            // RKFC_POP later reads this link.
            GetFrameWork(pkSecond)->SetParentId(pkId);
            Resume(pkSecond);
        }
        break;
    case RKFC_POP: {
        RkFrameWork* pkFrameWork = GetFrameWork(pkId);
        if (!pkFrameWork) {
            break;
        }
        // Read before the stop, which would lose the way back to the parent.
        const RkFrameWorkId pkParent = pkFrameWork->GetParentId();
        StopFrameWork(pkId);
        if (pkParent) {
            Resume(pkParent);
        }
        break;
    }
    case RKFC_POST:
        // The message is queued whether the framework is running, paused or stopped.
        if (RkFrameWork* pkFrameWork = GetFrameWork(pkId)) {
            pkFrameWork->QueueMessage(kRecord.iKind, kRecord.a, kRecord.b);
        }
        break;
    default:
        break;
    }
}

// Leaves both lists alone; callers follow a success with Resume when the framework is to be
// updated.
bool RkFrameMgr::StartFrameWork(RkFrameWorkId pkId, const RkFrameRecord* pkRecord) {
    RkFrameWork* pkFrameWork = GetFrameWork(pkId);
    return pkFrameWork && pkFrameWork->Start(pkRecord);
}

bool RkFrameMgr::StopFrameWork(RkFrameWorkId pkId) {
    // The id leaves both lists before Stop is called, so IsRunning and IsPaused are already false
    // during it. This happens for an unregistered id too.
    RemoveRunning(pkId);
    RemovePaused(pkId);
    RkFrameWork* pkFrameWork = GetFrameWork(pkId);
    if (!pkFrameWork) {
        return false;
    }
    pkFrameWork->Stop();
    return true;
}

bool RkFrameMgr::StopChain(RkFrameWorkId pkId) {
    if (!pkId) {
        return false;
    }
    // Stop clears the parent, so it is read first. A chain can hold each framework once
    // only: a parent link back into the chain ends the walk.
    std::uint32_t uiSteps = 0;
    while (pkId) {
        RkFrameWork* pkFrameWork = GetFrameWork(pkId);
        // With three registered frameworks a fourth step can only be a repeat, so the walk ends
        // there. False does not mean that nothing happened: the frameworks visited before stay
        // stopped.
        if (!pkFrameWork || ++uiSteps > m_kFrameWorks.GetCount()) {
            return false;
        }
        const RkFrameWorkId pkParent = pkFrameWork->GetParentId();
        StopFrameWork(pkId);
        pkId = pkParent;
    }
    return true;
}

// An id listed twice would be updated and rendered twice per frame. New ids go to the tail, so the
// framework resumed last is also drawn last.
void RkFrameMgr::AddRunning(RkFrameWorkId pkId) {
    if (!m_kRunning.FindPos(pkId)) {
        m_kRunning.AddTail(pkId);
    }
}

void RkFrameMgr::AddPaused(RkFrameWorkId pkId) {
    if (!m_kPaused.FindPos(pkId)) {
        m_kPaused.AddTail(pkId);
    }
}

// Adds to one list before removing from the other, so the id is in at least one of them
// throughout; Pause does the same the other way round. An unregistered id is accepted, and Update
// and Render pass over it.
void RkFrameMgr::Resume(RkFrameWorkId pkId) {
    AddRunning(pkId);
    RemovePaused(pkId);
}

void RkFrameMgr::Pause(RkFrameWorkId pkId) {
    AddPaused(pkId);
    RemoveRunning(pkId);
}
