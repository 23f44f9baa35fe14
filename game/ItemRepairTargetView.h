#pragma once
// ItemRepairWin: the item the player chose to repair, by its inventory location (kind 8
// equipment or kind 9 bag).

#include "game/GameWinView.h"

#include <cstdint>

class IItemRepairTargetView : public virtual IGameWinView {
public:
    virtual void SetTarget(std::uint16_t usLocation) = 0;
};
