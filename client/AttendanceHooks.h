#pragma once
// The hooks that the attendance messages (4/237 to 4/246) hand to the game screen's
// calendar, its button and the reward window; each operation works on the game screen it
// is given (the installed hooks give the running one).

#include <cstddef>
#include <cstdint>

class GameFrameWork;

// 4/237: the record (its received list checked against the size) set up in the calendar;
// the button shows.
void TakeAttendance(GameFrameWork& kGame, const std::uint8_t* pucBody, std::size_t size);
// 4/240: the day's announcement; today stamped; the month reward claimed at once while the
// calendar shows, the button lit otherwise.
void TakeDayAttended(GameFrameWork& kGame);
// 4/245: the day changed.
void TakeDayChanged(GameFrameWork& kGame, std::uint8_t ucDay);
// 4/246: a new period from its first day; the button shows, unlit.
void TakeNewPeriod(GameFrameWork& kGame, const std::uint8_t* pucBody, std::size_t size);
// 4/242 (row and item found): the reward window shows the item; a weekly gift opens it at
// once, the month reward after the calendar's effect.
void TakeAttendReward(GameFrameWork& kGame, std::uint8_t ucId, std::uint16_t usItem, bool bMonth);

// Installs the sight-service slots these windows answer (InstallServiceHooks runs it).
void InstallAttendanceHooks();
