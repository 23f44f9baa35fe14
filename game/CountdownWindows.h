#pragma once
// The count-down windows the game screen keeps open exactly while their count runs: the
// kingdom quest timer and the dungeon timer. Each window counts its seconds down itself.

#include "game/GameWinView.h"

#include <cstdint>

class GameFrameWork;

// KQuestTimeWin, IDTimeWin: the seconds their count still runs.
class ICountdownView : public virtual IGameWinView {
public:
    virtual std::uint32_t GetTimeLeft() const = 0;
};

// Once a frame: each count-down window opens while time remains and it is closed, and
// closes once its count is over.
void FollowCountdownWindows(GameFrameWork& kGame);
