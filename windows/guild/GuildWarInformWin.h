#pragma once
// The "Guild War Inform" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing.

#include "ui/RkWinFrame.h"

#include <cstdint>
#include <string>

class IDirectMessenger;

class GuildWarInformWin : public RkWinFrame {
public:
    static GuildWarInformWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
    // The notice text (shown in the window's text box once it is built).
    void ShowText(const char* pcText) { m_kText = pcText ? pcText : ""; }
    const std::string& GetText() const { return m_kText; }

private:
    std::string m_kText;
};
