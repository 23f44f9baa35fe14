#pragma once
// The messages of the guild academy target, as its input's command byte picks them (the
// byte modulo the count): the target and its seed writer share the list, so that a seed
// names its messages by department and command. New messages go at the end, so that the
// written seeds keep their meaning.

#include <cstdint>
#include <iterator>

namespace guild_academy_target {

struct AcademyCommand {
    std::int32_t m_iDepartment;
    std::int32_t m_iCommand;
};

inline constexpr AcademyCommand kAcademyCommands[] = {
    {4, 151},  {38, 8},   {38, 12},  {38, 14},  {38, 18},  {38, 19},  {38, 23},  {38, 24},  {38, 28},
    {38, 32},  {38, 34},  {38, 35},  {38, 37},  {38, 38},  {38, 50},  {38, 54},  {38, 58},  {38, 62},
    {38, 66},  {38, 70},  {38, 74},  {38, 78},  {38, 90},  {38, 91},  {38, 95},  {38, 96},  {38, 97},
    {38, 98},  {38, 99},  {38, 100}, {38, 101}, {38, 102}, {38, 103}, {38, 115}, {38, 117}, {38, 124},
    {38, 125}, {38, 126}, {38, 129}, {38, 131}, {38, 139}, {38, 140}, {38, 144}, {12, 48},  {12, 50},
    {45, 14},
    // The academy storage's list, through the storage and reward windows.
    {38, 110},
};

// The command byte of a message; the list's length (no message) when it is not listed.
constexpr std::uint8_t AcademySelector(std::int32_t iDepartment, std::int32_t iCommand) {
    for (std::uint8_t i = 0; i < std::size(kAcademyCommands); ++i) {
        if (kAcademyCommands[i].m_iDepartment == iDepartment && kAcademyCommands[i].m_iCommand == iCommand) {
            return i;
        }
    }
    return static_cast<std::uint8_t>(std::size(kAcademyCommands));
}

} // namespace guild_academy_target
