#pragma once
// One-shot timers on the frame clock. An armed timer sits in one global list; the in-game
// framework's update ticks the list once a frame with the current time, and every timer
// due by then is taken off the list and told. Nothing reads the system clock here: the
// owner passes the time in.

#include <cstdint>

class RkFrameWork;

class ITimer {
public:
    ITimer() = default;
    ITimer(const ITimer&) = delete;
    ITimer& operator=(const ITimer&) = delete;
    // Takes the timer off the list when it is still armed.
    virtual ~ITimer();
    virtual void OnTimer() {}

    // Fires at the timer clock + `fDelay`. Arming an armed timer moves it to the end of
    // the list with the new time (a timer is in the list once at most).
    void Arm(float fDelay);
    // Takes the timer off the list without firing it (nothing when it is not armed).
    void Disarm();
    bool IsArmed() const;
    float GetFireTime() const { return m_fFireTime; }

protected:
    // Called when ClearTimers drops the timer without firing it. A timer that owns itself
    // deletes itself here.
    virtual void OnTimerCleared() {}

    float m_fFireTime = -1.0f;

    friend void ClearTimers();
};

// Timer clock := fNow; fires, in list order, every timer due at fNow. The walk reads the
// following node before telling a timer, so a timer armed during the tick is still
// visited unless it was appended behind the timer being told last.
void TickTimers(float fNow);
// Empties the list without firing anything.
void ClearTimers();
// The time given to the last tick.
float GetTimerClock();
std::uint32_t GetArmedTimerCount();

// A timer that queues framework message (kind, 0, 0) on a framework when it fires. Its
// owner holds it (a member) and arms it again for each wait: one wait at a time.
class FrameWorkMessageTimer : public ITimer {
public:
    FrameWorkMessageTimer(std::int32_t iKind, RkFrameWork* pkFrameWork);
    void OnTimer() override;

private:
    RkFrameWork* m_pkFrameWork;
    std::int32_t m_iKind;
};

// The same, made with `new` and armed at construction, that deletes itself when it fired
// or was cleared.
class FrameWorkTimer : public FrameWorkMessageTimer {
public:
    FrameWorkTimer(float fDelay, std::int32_t iKind, RkFrameWork* pkFrameWork);
    void OnTimer() override;

protected:
    void OnTimerCleared() override;
};
