#pragma once
// A window the map change sets back to its start (the second announcement, the market
// search): what it shows belongs to the map being left.

#include "game/GameWinView.h"

class IMapChangeResetView : public virtual IGameWinView {
public:
    virtual void ResetForMapChange() = 0;
};
