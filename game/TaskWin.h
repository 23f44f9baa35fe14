#pragma once
// The windows that the guild task and the guild academy task hold and the framework's
// window operations reach (GameServices::m_kTaskWin answers them).

#include <cstdint>

enum class TaskWin : std::uint8_t {
    // GuildTask: the guild NPC's menu, the tournament team skill window and its small
    // form, the tournament storage.
    GuildNpcMenu,
    TournamentSkill,
    TournamentMiniSkill,
    TournamentStorage,
    // GuildAcademyTask: the academy storage.
    AcademyStorage,
    // GuildTask: the tournament's capture flags, blue (index 0, the match's second guild)
    // and red (index 1, its first).
    TournamentBlueFlag,
    TournamentRedFlag,
};
