#pragma once
// The time left in an instance dungeon as hours, minutes and seconds, at the right edge of
// the screen: white, red under five minutes, red and white by turns through the last
// minute. The server's 27/22 starts the count; the window counts down once a second; the
// game screen keeps it open exactly while time remains.

#include "app/IntervalTimer.h"
#include "game/CountdownWindows.h"
#include "game/QuestWinViews.h"
#include "windows/quest/QuestTimeBaseWin.h"

#include <cstdint>

class IDirectMessenger;

class IDTimeWin : public QuestTimeBaseWin, public ITimeCountView, public ICountdownView {
public:
    // Registered and built from the quest time layout; null without it, one of its nodes
    // or the interface texture.
    static IDTimeWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The dungeon's time left, one value for the whole program.
    static std::uint32_t GetIndunRemainingSeconds() { return ms_uiIndunRemainingSeconds; }
    // A new count of `uiSeconds` from `fNow`.
    void Start(std::uint32_t uiSeconds, float fNow);
    void StartCountDown(std::uint32_t uiSeconds) override;
    std::uint32_t GetTimeLeft() const override { return ms_uiIndunRemainingSeconds; }
    void Update(float fTime) override;

private:
    static std::uint32_t ms_uiIndunRemainingSeconds;

    IntervalTimer m_kSecondTimer;
};
