#include "actors/MainChar.h"

MainChar* g_pkMainChar = nullptr;
