#pragma once
// The head every house window builds from its layout file: the file loaded (one that does
// not load is reported through the engine's message-box hook as "<file> load fail"), the
// window's frame made from the "Frame" node under its owner with its name (not movable
// unless asked), and where the frame and the "WinTitle" node stand in the layout.

#include "engine/core/NiNode.h"

#include <cstdint>

class IDirectMessenger;
class RkWinFrame;

struct HouseFrameLayout {
    NiNodePtr m_spLayout;
    std::int32_t m_iFrameX = 0;
    std::int32_t m_iFrameY = 0;
    std::int32_t m_iTitleX = 0;
    std::int32_t m_iTitleY = 0;
    std::int32_t m_iTitleWidth = 0;
    std::int32_t m_iTitleHeight = 0;
};

// False when the file, "Frame" or "WinTitle" is missing or the frame cannot be made.
bool LoadHouseFrame(RkWinFrame& kWin, IDirectMessenger* pkOwner, const char* pcLayoutFile,
                    const char* pcWindowName, HouseFrameLayout& kOut, bool bMovable = false);
