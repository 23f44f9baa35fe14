#include "actors/CharacterManager.h"

Char* g_pkMainChar = nullptr;
