#pragma once
// The desktop of the game screen: an invisible window as large as the largest screen,
// open behind every other window. It takes what no other window takes: an item dragged
// out of a window and released over the world is dropped on the ground (ItemDropTask
// sends the request), and a click on the empty screen ends the tool-item targeting.

#include "ui/RkWin.h"

#include <cstdint>

class IDirectMessenger;

class DesktopWin : public RkWin {
public:
    // Framework message that ends the tool-item targeting.
    static constexpr std::int32_t kEndTargetingMessage = 260;
    static constexpr std::int32_t kTargetingCursorState = 1;
    static constexpr std::uint32_t kQuickSlotSound = 3;

    DesktopWin();

    // Registered and created at (0, 0) with the size; null on failure.
    static DesktopWin* New(std::uint32_t uiWidth, std::uint32_t uiHeight, IDirectMessenger* pkOwner);
    virtual bool CreateDesktop(std::uint32_t uiWidth, std::uint32_t uiHeight, IDirectMessenger* pkOwner);

    void ProcessInput(bool& bTook) override;
    // A drag released over the world: an item of a place the drop request may name starts
    // a drop; everything else is refused.
    bool CanDropHere(RkWinDrop* pkDrag, std::int32_t x, std::int32_t y) override;

    // The location a drag of this source kind and index names; 0xFFFF when the source
    // cannot be dropped on the ground.
    static std::uint16_t DropLocation(std::int32_t iSourceKind, std::int32_t iSourceIndex);

private:
    IDirectMessenger* m_pkGame = nullptr;
};
