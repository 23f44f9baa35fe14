#pragma once
// The guild NPC's academy page ("Game\GuildMenu.nif"): seven buttons to the academy list,
// the academy ranking, the own academy's hall of fame, the money and item rewards,
// leaving the academy, and back to the guild NPC's first choice. It holds no data: each
// button sends a request whose reply opens another academy window, or starts the leave
// task. The academy task makes it; the guild NPC's windows open it where they stood.

#include "ui/RkWinFrame.h"
#include "windows/guild/GuildMenuLayout.h"

#include <array>
#include <cstdint>

class IDirectMessenger;

class GuildAcademyMenuWin : public RkWinFrame {
public:
    enum Command : std::int32_t {
        CMD_LIST = 10,
        CMD_RANKING = 11,
        CMD_HALL_OF_FAME = 12,
        CMD_MONEY_REWARD = 15,
        CMD_ITEM_REWARD = 16,
        CMD_LEAVE = 17,
        CMD_BACK = 18,
        CMD_HELP = 21,
    };
    static constexpr std::size_t kButtonCount = 7;
    static constexpr std::uint32_t kTitleText = 0x253B184C;
    static constexpr std::uint32_t kNoAcademyText = 0x026A937C;
    static constexpr std::uint32_t kNoGuildText = 0x1D2F7C72;

    static GuildAcademyMenuWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // No closing sound.
    void OnClose() override {}
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // 38/73 with the name of the main character's guild (once the name cache has it), for
    // a character in a guild or an academy.
    void RequestOwnHallOfFame();
    // The leave task (one at most) for an academy member.
    void Leave();
    // This menu closes and the guild NPC's first choice opens where it stood.
    void BackToGuildMenu();

    const char* GetButtonLabel(std::size_t uiIndex) const;

private:
    void PostText(const char* pcText);

    std::array<GuildMenuButton, kButtonCount> m_akButtons{};
};
