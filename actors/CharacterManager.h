#pragma once
// The owner of every actor on the client. So far only the process-wide pointer to the
// local player that lower layers read.

class Char;

// The local player; null before it is created and after it is released.
extern Char* g_pkMainChar;
