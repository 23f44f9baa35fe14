#pragma once
// The hooks that the character-data and death messages hand to the character information,
// buff and death-prompt windows of the game screen.

#include <cstdint>

class GameFrameWork;
class RkWin;
struct DeathMenu;
struct FeatureWinUpdate;
struct ItemWinCall;

// Installs the sight-service slots these windows answer (InstallServiceHooks runs it).
void InstallCharacterWinHooks();
// The death message: both prompts get their countdowns, the revive menu its priority, its
// save-point and item-mall buttons and the revival item count; the inventory is dimmed and
// the rebirth prompt or the revive menu opens.
void OpenDeathPrompt(GameFrameWork& kGame, const DeathMenu& kMenu);
// One item-window call on one of these windows; false when the window is none of them.
bool RunCharacterWinCall(RkWin* pkWin, const ItemWinCall& kCall, std::int64_t& iAnswer);
// One feature-window update on one of these windows; false when the window is none of them.
bool RunCharacterWinUpdate(RkWin* pkWin, const FeatureWinUpdate& kUpdate, std::int64_t& iAnswer);
