#pragma once
// The game screen's windows a window test made, with the shared tooltip windows that
// outlive the framework, destroyed before the window manager shuts down.

#include "game/GameFrameWork.h"
#include "ui/RkWinMgr.h"

inline void DestroyGameTestWindows(GameFrameWork& game, RkWinMgr& windows) {
    game.DestroyWindows();
    for (std::size_t i = 0; i < GameFrameWork::kSharedTipCount; ++i) {
        windows.Destroy(GameFrameWork::GetSharedTipWin(i));
    }
}
