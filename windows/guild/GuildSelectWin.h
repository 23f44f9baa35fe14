#pragma once
// The small choice a guild NPC offers first ("Game\GuildSelect.nif"): the guild NPC's menu
// or the guild academy's. The guild task makes it once and opens it when the server
// reports the NPC's guild function; the menus lead back to it.

#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;

class GuildSelectWin : public RkWinFrame {
public:
    enum Command : std::int32_t { CMD_ACADEMY = 0, CMD_GUILD = 1, CMD_HELP = 2 };
    static constexpr std::uint32_t kTitleText = 0x9BEAF4F4;   // TextData
    static constexpr std::uint32_t kAcademyText = 0x253B184C; // TextData

    // Registered and built; null without the layout or its "WinTitle".
    static GuildSelectWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The guild NPC's menu (or the academy's) opens where this window stands, unless it
    // is already shown; this window closes either way.
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
};

// Closes `pkFrom` and opens `pkTo` at its place unless `pkTo` is already shown (then it
// stays where it is).
void HandOverGuildWin(RkWin* pkFrom, RkWin* pkTo);
