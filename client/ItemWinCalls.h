#pragma once
// The item, NPC-menu and quest window operations (game/ItemWinCall.h) handed to the
// window's class.

#include <cstdint>

class RkWin;
struct ItemWinCall;

std::int64_t RunItemWinCall(RkWin* pkWin, const ItemWinCall& kCall);
