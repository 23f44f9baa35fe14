#pragma once
// What the game framework asks of higher layers: the game application's window state and
// screenshot, and the shortcut model of the game windows. The client's start-up installs
// every service whose answering class exists (client/ServiceHooks.cpp); an empty one does
// nothing, which is also what the game tests rely on unless they install their own.

#include <functional>

struct GameServices {
    // Whether the application's window is the active one (MainApp::IsActive); while this
    // is empty the window counts as active.
    std::function<bool()> m_kIsApplicationActive;
    // Writes the next numbered screenshot of the render window
    // (MainApp::TakeScreenshotOfWindow).
    std::function<void()> m_kTakeScreenshotOfWindow;

    // The shortcut model of the quick-slot bars (ShortCutMgr), while it lives: sends the
    // player's changes to the world manager (at most once a second, by the game time in
    // seconds); empties the slots of skills the character cannot use.
    std::function<void(float fNow)> m_kSendShortCutChanges;
    std::function<void()> m_kRemoveInvalidSkillShortCuts;
};

// The installed services (a process-wide object).
GameServices& GetGameServices();
