#pragma once
// The process-wide display state that the game application applies and other subsystems
// read and set: the applied screen size, the multisample count and the requests the next
// frame serves.

#include <cstdint>

struct DisplayState {
    std::int32_t m_iScreenWidth = 1024; // the applied screen size
    std::int32_t m_iScreenHeight = 768;
    std::uint32_t m_uiMultisampleCount = 0;   // 0 = none
    bool m_bDisplayModeRequest = false;       // served by the next frame
    bool m_bOptionDisplayModeRequest = false; // served by the next frame, then re-laid out
    bool m_bDisplayApplied = false;           // cleared by the game framework after re-layout
    bool m_bRelayoutDone = false;             // the game re-laid its windows out for it
    bool m_bInWorld = false;                  // the game framework has entered the world
};
DisplayState& GetDisplayState();
