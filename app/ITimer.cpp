#include "app/ITimer.h"

#include "app/RkFrameWork.h"
#include "engine/core/NiTPointerList.h"

namespace {

struct TimerList {
    NiTList<ITimer*> kTimers;
    float fClock = 0.0f;
    // The node the running tick visits next; a timer destroyed or moved meanwhile steps
    // it on, so the walk never touches a freed node.
    NiTList<ITimer*>::Iterator kWalkNext = nullptr;
};

// Never ended: a timer may end after every other object of static storage (held by one
// made before the list, or by a framework those end), and its end still takes it off the
// list at the program's exit.
TimerList& Timers() {
    static TimerList* const pkList = new TimerList;
    return *pkList;
}

void Unlink(ITimer* pkTimer) {
    TimerList& kList = Timers();
    auto kPos = kList.kTimers.FindPos(pkTimer);
    if (!kPos) {
        return;
    }
    if (kPos == kList.kWalkNext) {
        kList.kWalkNext = kList.kTimers.GetNextPos(kPos);
    }
    kList.kTimers.RemovePos(kPos);
}

} // namespace

ITimer::~ITimer() {
    Unlink(this);
}

void ITimer::Arm(float fDelay) {
    Unlink(this);
    TimerList& kList = Timers();
    m_fFireTime = kList.fClock + fDelay;
    kList.kTimers.AddTail(this);
}

void ITimer::Disarm() {
    Unlink(this);
}

bool ITimer::IsArmed() const {
    return Timers().kTimers.FindPos(const_cast<ITimer*>(this)) != nullptr;
}

void TickTimers(float fNow) {
    TimerList& kList = Timers();
    kList.fClock = fNow;
    auto kPos = kList.kTimers.GetHeadPos();
    while (kPos) {
        kList.kWalkNext = kList.kTimers.GetNextPos(kPos);
        ITimer* pkTimer = kList.kTimers.GetAt(kPos);
        if (pkTimer->GetFireTime() <= fNow) {
            kList.kTimers.RemovePos(kPos);
            pkTimer->OnTimer();
        }
        kPos = kList.kWalkNext;
    }
    kList.kWalkNext = nullptr;
}

void ClearTimers() {
    TimerList& kList = Timers();
    while (!kList.kTimers.IsEmpty()) {
        ITimer* pkTimer = kList.kTimers.RemoveHead();
        pkTimer->OnTimerCleared();
    }
    kList.kWalkNext = nullptr;
}

float GetTimerClock() {
    return Timers().fClock;
}

std::uint32_t GetArmedTimerCount() {
    return Timers().kTimers.GetSize();
}

FrameWorkMessageTimer::FrameWorkMessageTimer(std::int32_t iKind, RkFrameWork* pkFrameWork)
    : m_pkFrameWork(pkFrameWork), m_iKind(iKind) {}

void FrameWorkMessageTimer::OnTimer() {
    if (m_pkFrameWork) {
        m_pkFrameWork->QueueMessage(m_iKind, 0, 0);
    }
}

FrameWorkTimer::FrameWorkTimer(float fDelay, std::int32_t iKind, RkFrameWork* pkFrameWork)
    : FrameWorkMessageTimer(iKind, pkFrameWork) {
    Arm(fDelay);
}

void FrameWorkTimer::OnTimer() {
    FrameWorkMessageTimer::OnTimer();
    delete this;
}

void FrameWorkTimer::OnTimerCleared() {
    delete this;
}
