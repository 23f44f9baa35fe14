#pragma once
// The trade, soul-stone, kingdom-quest, vote, ranking and title window updates
// (game/FeatureWinUpdate.h) handed to the window's class.

#include <cstdint>

class RkWin;
struct FeatureWinUpdate;

std::int64_t RunFeatureUpdate(RkWin* pkWin, const FeatureWinUpdate& kUpdate);
