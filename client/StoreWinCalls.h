#pragma once
// The store, market, scenario, option and report window operations (game/StoreWinCall.h)
// handed to the window's class.

#include <cstdint>

class RkWin;
struct StoreWinCall;

std::int64_t RunStoreWinCall(RkWin* pkWin, const StoreWinCall& kCall);
