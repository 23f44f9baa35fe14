#pragma once
// The hooks that the character-data and death messages hand to the character information
// and death-prompt windows of the game screen (through the windows' views).

class GameFrameWork;
struct DeathMenu;

// Installs the sight-service slots these windows answer (InstallServiceHooks runs it).
void InstallCharacterWinHooks();
// The death message: both prompts get their countdowns, the revive menu its priority, its
// save-point and item-mall buttons and the revival item count; the inventory is dimmed and
// the rebirth prompt or the revive menu opens.
void OpenDeathPrompt(GameFrameWork& kGame, const DeathMenu& kMenu);
