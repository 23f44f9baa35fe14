#pragma once
// The amount dialogs' operations (game/DialogWinCall.h) carried out on their classes.

#include <cstdint>

class RkWin;
struct DialogWinCall;

std::int64_t RunDialogWinCall(RkWin* pkWin, const DialogWinCall& kCall);
