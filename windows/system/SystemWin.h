#pragma once
// The system menu ("Game\SystemWin.nif"): help, the three option pages, key remapping and
// the three ways out of the game (back to character selection, log out, quit). The game
// screen makes it once and toggles it on its framework message 21. The option buttons
// leave the menu open; the exits only queue their framework message, and the framework
// starts the logout countdown.

#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;
class RkWinBut;

class SystemWin : public RkWinFrame {
public:
    static constexpr const char* kLayoutFile = "Game\\SystemWin.nif";
    enum Command : std::int32_t {
        CMD_HELP = 1,
        CMD_GAME_OPTIONS = 2,
        CMD_GRAPHIC_OPTIONS = 3,
        CMD_SOUND_OPTIONS = 4,
        CMD_KEY_REMAPPING = 5,
        CMD_SELECT_CHAR = 6,
        CMD_LOGOUT = 7,
        CMD_QUIT = 8,
        CMD_CANCEL = 9,
        CMD_HELP_LINK = 10,
    };
    static constexpr std::int32_t kButtonCount = 9;
    // The framework messages of the three exits.
    static constexpr std::int32_t kLogoutMessage = 23;
    static constexpr std::int32_t kSelectCharMessage = 24;
    static constexpr std::int32_t kQuitMessage = 25;
    static constexpr std::uint32_t kTitleText = 0xF1FDF101;
    // The nine buttons' node prefixes and label texts, in command order 1-9.
    struct ButtonRow {
        const char* m_pcPrefix;
        std::uint32_t m_uiLabel;
    };
    static constexpr ButtonRow kButtons[kButtonCount] = {
        {"Help", 0x98A7F8F9},       {"Game", 0xD9F94C4E},       {"Graphic", 0x33414E85},
        {"Sound", 0xE7495556},      {"KeyRemapping", 0x2C4566AE}, {"SelectChar", 0x9F808694},
        {"Logout", 0xE9F54255},     {"Quit", 0xE2EB4C3E},       {"Cancel", 0x9FE7FBFC}};

    // Registered and built; null without the layout, "Frame" or "WinTitle", or when one of
    // the nine buttons' nodes is missing.
    static SystemWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    using RkWinFrame::Create;

    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // The graphic options cannot be changed while the program runs in a host's window.
    void EnableGraphicButton(bool bEnabled);
    RkWinBut* GetButton(std::int32_t iCommand) const;

private:
    RkWinBut* m_apkButtons[kButtonCount] = {};
};
