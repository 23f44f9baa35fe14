#pragma once
// What the game asks of the casting bar beyond ICastingBarView (game/CharacterWinViews.h).

#include "game/GameWinView.h"

// CastingProgressWin: a bar is running (a cast or a timed use is under way).
class ICastingTimerView : public virtual IGameWinView {
public:
    virtual bool IsRunning() const = 0;
};
