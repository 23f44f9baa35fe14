#pragma once
// The game master's command panel ("Game\GMCommand.nif"): a title, a close button and
// four labelled command buttons (track, follow, the third from the text table, save the
// conversation) at the right edge of the screen. The buttons have no commands yet: a
// click does nothing.

#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>

class IDirectMessenger;
class RkWinBut;

class GMCommandWin : public RkWinFrame {
public:
    static constexpr const char* kLayoutFile = "Game\\GMCommand.nif";
    static constexpr int kButtonCount = 4;
    // The third button's label (first text table).
    static constexpr std::uint32_t kThirdLabelText = 0x33414E85;

    // Registered and built from its layout; null without the layout, "Frame" or "WinTitle".
    static GMCommandWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // Button i (command id i + 1); null when its node was missing.
    RkWinBut* GetButton(int i) const;

private:
    std::array<RkWinBut*, kButtonCount> m_apButtons{};
};
