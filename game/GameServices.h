#pragma once
// What the game framework asks of higher layers: the game application's window state and
// screenshot, and the shortcut model of the game windows. The client's start-up installs
// every service whose answering class exists (client/ServiceHooks.cpp); an empty one does
// nothing, which is also what the game tests rely on unless they install their own.

#include "game/GameWindowSet.h"

#include <cstdint>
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

    // The window classes of the game screen: makes the asked window through its class's
    // factory (registered with the window manager) or gives null; gives a window's child
    // window (or null); runs one class-specific step on a window, giving its answer (0
    // when it has none).
    std::function<RkWin*(const GameWinRequest& kRequest)> m_kMakeWindow;
    // Whether the class is built (its factory can make it); a class still to be built
    // makes nothing without that being a failure to report.
    std::function<bool(GameWinClass eClass)> m_kIsWindowClassBuilt;
    std::function<RkWin*(GameWinChild eChild, RkWin* pkWin)> m_kWindowChild;
    std::function<std::int64_t(GameWinStep eStep, RkWin* pkWin, RkWin* pkOther,
                               std::int64_t iValue)>
        m_kWindowStep;
};

// The installed services (a process-wide object).
GameServices& GetGameServices();
