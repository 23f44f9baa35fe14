#pragma once
// What the player's guild grade allows. Each question takes the player's own member
// record (null when the player is not listed) and answers 0 when the action is allowed,
// otherwise the result code whose text explains the refusal. Grade 0 is the guild master;
// higher grades are lower ranks.

#include <cstdint>

class CGuildPermission {
public:
    // The grade byte of a member record.
    static constexpr unsigned kGradeOffset = 20;

    // True for the guild master.
    static bool IsMaster(const std::uint8_t* record);
    // Dismissal from the guild NPC menu: master only (3329 unlisted, 3330 refused).
    static std::uint16_t CheckDismissal(const std::uint8_t* record);
    // Master-only actions of the guild window (3305, 3307).
    static std::uint16_t CheckMasterAction(const std::uint8_t* record);
    // Officer actions of the guild menu, guild window and academy window: grades 0-1
    // (3280, 3283).
    static std::uint16_t CheckOfficerAction(const std::uint8_t* record);
    // Officer actions of the guild window: grades 0-1 (3313, 3315).
    static std::uint16_t CheckGuildWinOfficerAction(const std::uint8_t* record);
    // Actions of the guild war board: grades 0-1 (3361, 3362).
    static std::uint16_t CheckWarAction(const std::uint8_t* record);
    // Actions of the guild window open to grades 0-2 (3345, 3346).
    static std::uint16_t CheckSeniorAction(const std::uint8_t* record);
};
