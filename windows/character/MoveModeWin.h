#pragma once
// The walk/run button of the game screen: one button that switches the main character
// between walking and running. The button only hands message 102 to the game framework
// at once (not queued); the framework does the switching and opens or closes this window
// for young characters.

#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;
class RkWinBut;

class MoveModeWin : public RkWinFrame {
public:
    static constexpr std::int32_t kToggleCommand = 0;
    static constexpr std::int32_t kToggleMessage = 102;
    static constexpr const char* kLayoutFile = "Game\\RunButton.nif";

    // Registered and built from the layout; null when the file or its nodes are missing.
    static MoveModeWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    RkWinBut* GetButton() const { return m_pkButton; }

private:
    RkWinBut* m_pkButton = nullptr;
};
