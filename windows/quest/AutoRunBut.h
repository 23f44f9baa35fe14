#pragma once
// The small button beside a description row that names a monster or an NPC: a click asks
// the quest window to travel to where the target lives (command 19, the target id as its
// data; 0xFFFF for none). While shown it claims the place under the cursor before the
// windows below it do, so a click on it never reaches the list row under it.

#include "ui/RkWinBut.h"

class AutoRunBut : public RkWinBut {
public:
    static constexpr std::int32_t kCommand = 19;
    static constexpr std::uint16_t kNoTarget = 0xFFFF;

    static AutoRunBut* New(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent);
    void ProcessInput(bool& bTook) override;
    std::uint16_t GetTarget() const { return static_cast<std::uint16_t>(m_pCommandData); }
};
