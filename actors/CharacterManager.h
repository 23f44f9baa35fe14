#pragma once
// The owner of every actor on the client. So far only the process-wide pointer to the
// local player that lower layers read (actors/MainChar.h).

#include "actors/MainChar.h"
