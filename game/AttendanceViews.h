#pragma once
// What the game screen asks of the attendance calendar and its button each frame, and the
// per-frame follow-up itself: a reward that can be claimed lights the button; once the
// period is over and nothing is left to claim, the button goes away.

#include "game/GameWinView.h"

#include <cstdint>

class GameFrameWork;

// AttendCheckWin: the current day (28 once the period ended), whether a reward can be
// claimed, and whether the month is done (its reward received or out of reach and no
// weekly gift still to come or to claim).
class IAttendanceView : public virtual IGameWinView {
public:
    static constexpr std::uint32_t kPeriodDays = 28;
    virtual std::uint32_t GetToday() const = 0;
    virtual bool HasClaimableReward() const = 0;
    virtual bool IsMonthDone() const = 0;
};

// AttendIconWin: lit (something to claim) or not; available (the feature runs for this
// character) or not.
class IAttendButtonView : public virtual IGameWinView {
public:
    virtual void SetActive(bool bActive) = 0;
    virtual bool IsAvailable() const = 0;
    virtual void SetAvailable(bool bAvailable) = 0;
};

// Once a frame, when the calendar and the button exist.
void FollowAttendance(GameFrameWork& kGame);
