#pragma once
// What the application shell asks of the layers above it (the renderer, the world and
// character managers, the sound groups, the login information's game clock). The client's
// start-up installs every service whose answering class exists (client/ServiceHooks.cpp);
// an empty one does nothing and answers "not done", which is also what the tests of this
// layer rely on.

#include <cstdint>
#include <functional>
#include <string_view>

// The three 256-entry gamma ramps of the screen.
struct GammaRamp {
    std::uint16_t m_ausRed[256];
    std::uint16_t m_ausGreen[256];
    std::uint16_t m_ausBlue[256];
};

struct AppServices {
    // Sets the screen's gamma ramp; false when the screen refuses it.
    std::function<bool(const GammaRamp& ramp)> m_kSetGammaRamp;
    // The toon outline switch of every character (CharacterManager::ApplyToonShading).
    std::function<void(bool enabled)> m_kSetToonOutline;
    // Sets a boolean property of a world configuration object ("GlowScreenEffect",
    // "Enable"); false when the object or property is missing or not boolean.
    std::function<bool(std::string_view object, std::string_view property, bool value)>
        m_kSetWorldConfigBool;
    // Plays a key of the static interface sound group.
    std::function<void(int key, int argument)> m_kPlayStaticSound;
    // Report the live key map (28/57) and game option values (28/59) to the world manager
    // through the game framework (GameFrameWork::SendKeyMapReq, SendOptionsReq); nothing
    // while no game framework is registered.
    std::function<void()> m_kReportKeyMap;
    std::function<void()> m_kReportGameOptions;
    // Sets the game clock from the server's time of day (hour, minute, second) at the
    // application time `now` (LoginInfo::SetGameClock).
    std::function<void(std::uint8_t hour, std::uint8_t minute, std::uint8_t second, float now)>
        m_kSetGameClock;
};

// The installed services (a process-wide object).
AppServices& GetAppServices();
