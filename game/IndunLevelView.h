#pragma once
// What the game tells the instance dungeon's level windows (IndunLevelSelectWin for a
// choice, IndunLevelMsgWin for a single level) of an offer (41/12), and the levels' names.

#include "game/GameWinView.h"

#include <cstddef>
#include <cstdint>

// The levels a dungeon has (0, 1, 2); the choice window has a button for each.
inline constexpr std::size_t kIndunLevelCount = 3;

// The name of a level; "" for a level outside 0..2.
const char* GetIndunLevelName(std::uint32_t uiLevel);

class IIndunLevelView : public virtual IGameWinView {
public:
    // The dungeon, the 12-character name of its map and the levels as offered (none, one
    // or more; a window shows what it has room for).
    virtual void SetIndunLevels(std::uint16_t usDungeon, const char* pcMap, const std::uint32_t* puiLevels,
                                std::size_t uiCount) = 0;
};
