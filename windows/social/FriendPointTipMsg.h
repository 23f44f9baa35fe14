#pragma once
// The friend-point explanation: two lines of text, a table picture and a close button;
// the friend window's help button opens it.

#include "ui/RkWinFrame.h"

#include <cstdint>

class FriendPointTipMsg : public RkWinFrame {
public:
    static constexpr const char* kLayoutFile = "Game\\FriendPointTip.nif";
    static constexpr std::uint32_t kCloseText = 0x4F5F499F;  // TextData
    static constexpr std::uint32_t kLineText3 = 0x9B9B73B0;  // and the next id

    // Registered (without a name or owner) and built; null without interface texture 4
    // or the layout.
    static FriendPointTipMsg* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // 0 closes the window when it is shown.
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
};
