#pragma once
// The "Main Menu" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing.
//
// The tutorial makes one of its twelve buttons blink: while the blink is on, the others
// are dimmed (their dimming waits for the buttons themselves).

#include "ui/RkWinFrame.h"

class IDirectMessenger;

class MainMenuWin : public RkWinFrame {
public:
    static constexpr int kButtonCount = 12;

    static MainMenuWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }

    // The blink on or off and the button it shows.
    void SetBlink(bool bOn, int iButton) {
        m_bBlink = bOn;
        m_iBlinkButton = iButton;
    }
    bool IsBlinking() const { return m_bBlink; }
    int GetBlinkButton() const { return m_iBlinkButton; }

private:
    bool m_bBlink = false;
    int m_iBlinkButton = 0;
};
