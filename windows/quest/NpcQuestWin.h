#pragma once
// The NPC quest window: a frame with a title, two tab buttons, a button that closes it and
// a help link. It keeps nothing of its own; what its tabs would select is not decided, so
// they do nothing. The game screen makes it with its window set; nothing in the game opens
// it (the "$NpcQuestWin" chat line does).

#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;

class NpcQuestWin : public RkWinFrame {
public:
    // Read from the menu folder itself, not from its "Game" folder.
    static constexpr const char* kLayoutFile = "NpcQuestWin.nif";
    static constexpr std::int32_t CMD_TAB1 = 0;
    static constexpr std::int32_t CMD_TAB2 = 1;
    static constexpr std::int32_t CMD_CLOSE = 2;
    static constexpr std::int32_t CMD_HELP = 3;
    static constexpr std::uint32_t kTitleText = 0xA304FBEA;
    static constexpr std::uint32_t kCloseText = 0x9AE7FBF4;

    static NpcQuestWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
};
