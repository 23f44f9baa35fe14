#pragma once
// The "Mini Map" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing.

#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;

class MiniMapWin : public RkWinFrame {
public:
    static MiniMapWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
    // The navigator's route is switched off.
    void StopRoute() { m_bRouteOn = false; }
    bool IsRouteOn() const { return m_bRouteOn; }
    // Shows or hides the side part, the shortcut container with everything in it (the
    // tutorial scripts switch it); nothing while the container is not built.
    void ShowSideWin(bool bShow) {
        if (m_pkShortcutContainer) {
            m_pkShortcutContainer->Show(bShow);
        }
    }
    RkWin* GetShortcutContainer() const { return m_pkShortcutContainer; }

private:
    bool m_bRouteOn = true;
    // The row of shortcut buttons beside the map, built with the window's layout.
    RkWin* m_pkShortcutContainer = nullptr;
};
