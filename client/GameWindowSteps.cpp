// The step still asked of the game screen's window classes through the window services:
// the feature windows' updates (client/FeatureWinUpdates.cpp). Every other way from the game
// to its windows goes through the windows' views (game/GameWinView.h).

#include "client/GameWindowFactory.h"

#include "client/FeatureWinUpdates.h"
#include "game/FeatureWinUpdate.h"

#include <cstdint>

std::int64_t RunGameWindowStep(GameWinStep eStep, RkWin* pkWin, RkWin* pkOther,
                               std::int64_t iValue) {
    (void)pkOther;
    switch (eStep) {
    case GameWinStep::FeatureUpdate:
        return RunFeatureUpdate(pkWin, *reinterpret_cast<const FeatureWinUpdate*>(iValue));
    default:
        return 0;
    }
}
