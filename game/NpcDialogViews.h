#pragma once
// What the NPC dialogue's own actions tell the dialogue window (beyond INpcDialogView,
// game/QuestWinViews.h): the dialogue ends, or it shows another face cut.

#include "game/GameWinView.h"

#include <cstdint>

// NpcDialogWin: the dialogue ends (8/11 with it); the face cut of the two numbers (the
// NPC's menu at the event block).
class INpcDialogActionView : public virtual IGameWinView {
public:
    virtual void CloseDialog() = 0;
    virtual void LoadFaceCut(std::int32_t iFirst, std::int32_t iSecond) = 0;
};
