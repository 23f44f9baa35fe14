#pragma once
// The local player's actor. Exactly one exists once the character manager has made it at
// start-up; until then g_pkMainChar is null.

#include "actors/Char.h"

class MainChar : public Char {};

// The main character; null before the character manager made it.
extern MainChar* g_pkMainChar;
