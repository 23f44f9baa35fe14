// What the game-screen targets share: one game framework for the process, whose files (the
// friend and party list a return to select saves) stay in the target's private folder, and
// the end of an input, which drops the screen switches the input's messages asked for.

#pragma once

#include "app/RkFrameMgr.h"
#include "fuzz/FuzzTarget.h"
#include "game/GameFrameWork.h"

#include <cstdlib>

namespace fuzzing {

inline GameFrameWork& MakeFuzzGame() {
    setenv("XDG_DATA_HOME", PrivateFolder().c_str(), 1);
    return *new GameFrameWork;
}

inline void EndGameInput(GameFrameWork& kGame) {
    RkFrameMgr::Instance().Shutdown();
    kGame.SetLeaving(false);
}

} // namespace fuzzing
