#pragma once
// A chip (stake size) button of the dice board: one of a radio group that the board keeps.
// The selected chip shows its normal frame, the others ("released") their second frame;
// a disabled chip shows its fourth frame where it has one.

#include "ui/RkWinBut.h"

#include <cstdint>

class ToggleBut : public RkWinBut {
public:
    static ToggleBut* New(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent,
                          std::int32_t iCommandId);
    bool Create(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent, std::int32_t iCommandId);

    void ProcessInput(bool& bTook) override;
    void OnMouseLeave() override;
    // (id, 1) to the parent window.
    void FireCommand() override;
    void SetState(std::uint32_t uiState) override;

    // A released chip takes look 1, the selected one look 0 (while the button is active).
    void SetReleased(bool bReleased);
    bool IsReleased() const { return m_bReleased; }

private:
    // The look after the mouse step: `bInside` whether the mouse is over the button.
    void FollowMouse(bool bInside);

    bool m_bReleased = false;
};
