#pragma once
// The time an event has run, as minutes and seconds counting up from 0 at the right edge
// of the screen. 27/33 starts it; 27/34 stops it and closes the window the given seconds
// later.

#include "app/IntervalTimer.h"
#include "game/QuestWinViews.h"
#include "windows/quest/QuestTimeBaseWin.h"

#include <cstdint>

class IDirectMessenger;

class EventTimeWin : public QuestTimeBaseWin, public IEventTimeView {
public:
    // Registered and built from the quest time layout; null without it, one of its nodes
    // or the interface texture.
    static EventTimeWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // Counts up from 0 at `fNow`, one second a second.
    void Start(float fNow);
    // Freezes the count; the window closes `uiSeconds` after `fNow`.
    void StopAndCloseAfter(std::uint32_t uiSeconds, float fNow);
    void StartEventTimer(std::int64_t iNowMs) override;
    void StartEventCountDown(std::int64_t iNowMs, std::uint32_t uiSeconds) override;
    void Update(float fTime) override;

    std::uint32_t GetSeconds() const { return m_uiSeconds; }
    bool IsRunning() const { return m_bRunning; }

private:
    IntervalTimer m_kTimer;
    std::uint32_t m_uiSeconds = 0;
    bool m_bRunning = false;
    bool m_bAutoClose = false;
};
