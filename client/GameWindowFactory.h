#pragma once
// The game screen's window factory (GameServices::m_kMakeWindow and its steps): the game
// framework asks for its windows by class, and this makes each through the class's New.

#include "game/GameWindowSet.h"

#include <cstdint>

RkWin* MakeGameWindow(const GameWinRequest& kRequest);
// The classes whose factory can make a window (the others are still to be built).
bool IsGameWindowClassBuilt(GameWinClass eClass);
// Whether the class speaks a view of the game's (game/GameWinView.h); the game reaches the
// others not at all.
bool GameWinClassSpeaksView(GameWinClass eClass);
RkWin* GameWindowChild(GameWinChild eChild, RkWin* pkWin);
// Fills the three window slots of the game services.
void InstallGameWindowFactory();
