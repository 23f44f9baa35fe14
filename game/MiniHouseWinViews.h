#pragma once
// What the game tells the mini-house windows and asks of them. A window whose class is not
// built yet has no view (game/GameWinView.h).

#include "game/GameWinView.h"

#include <cstdint>

// mhInfoWin and mhPortalListWin: back to their first state.
class IMiniHouseResetView : public virtual IGameWinView {
public:
    virtual void Reset() = 0;
};

// mhRepairObjWin: back to its first state; the bag slot of the repair kit shown (0: none);
// the world manager's clock (seconds since 1970) its times count from.
class IRepairObjView : public virtual IGameWinView {
public:
    virtual void Reset() = 0;
    virtual void TakeRepairSlot(std::int32_t iSlot) = 0;
    virtual void SetServerTime(std::uint32_t uiSeconds) = 0;
};
