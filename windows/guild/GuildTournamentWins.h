#pragma once
// The guild tournament's windows that the guild task drives: the base window with its
// request list, the schedule, the dice, the battle status (full and small) and the two
// capture flags. The guild task makes them once through the window factory.

#include "windows/guild/GTIFlagWin.h"
#include "windows/guild/GTStatusWin.h"
#include "windows/guild/GTTDiceWin.h"
#include "windows/guild/GuildTournamentBaseWin.h"
#include "windows/guild/GuildTournamentScheduleWin.h"
