#pragma once
// The commands of the social messages target (SocialMessagesFuzz.cpp) in the order its
// first input byte picks them, shared with the seed writer, which picks them by number.

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace social_messages_target {

struct SocialCommand {
    std::uint8_t m_ucDepartment;
    std::uint16_t m_usCommand;
};

inline constexpr SocialCommand kSocialCommands[] = {
    {14, 3},  {14, 7},  {14, 9},  {14, 11}, {14, 21}, {14, 30}, {14, 41}, {14, 50}, {14, 51},
    {14, 61}, {14, 71}, {14, 73}, {14, 74}, {14, 76}, {14, 81}, {14, 83}, {14, 85}, {14, 91},
    {14, 92}, {14, 93}, {14, 95}, {21, 2},  {21, 3},  {21, 6},  {21, 7},  {21, 8},  {21, 9},
    {21, 10}, {21, 11}, {21, 12}, {21, 13}, {21, 14}, {21, 15}, {21, 30}, {21, 32}, {21, 34},
    {21, 36}, {21, 37}, {36, 3},  {36, 4},  {36, 11}, {36, 12}, {36, 13}, {36, 16}, {37, 2},
    {37, 3},  {37, 4},  {37, 7},  {37, 11}, {37, 20}, {37, 21}, {37, 22}, {37, 23}, {37, 24},
    {37, 25}, {37, 26}, {37, 27}, {37, 61}, {37, 65}, {37, 69}, {38, 105}, {38, 106}, {38, 110},
    {41, 12}, {42, 2},  {42, 6},  {42, 10}, {42, 14}, {44, 2},  {44, 3},  {44, 5},  {44, 6},
    {44, 9},  {44, 10}, {44, 13}, {44, 14}, {44, 16}, {44, 17}, {44, 18}, {44, 21}, {44, 22},
    {44, 25}, {44, 26}, {44, 27}, {44, 30}, {44, 32}, {44, 33}, {44, 34}, {44, 35}, {44, 38},
    {44, 40}, {44, 41}, {44, 44}, {44, 45}, {44, 46}, {44, 49}, {44, 50}, {44, 51}, {44, 54},
    {44, 56}, {44, 59}, {44, 61}, {44, 65}, {44, 67}, {44, 68}, {45, 13}, {45, 19},
    // Added after the first seeds, so that their first bytes keep their commands.
    {12, 1}};

// The first input byte that picks the command; the list's length for one not listed.
constexpr std::uint8_t SocialCommandChoice(std::uint8_t ucDepartment, std::uint16_t usCommand) {
    std::size_t i = 0;
    while (i < std::size(kSocialCommands) &&
           (kSocialCommands[i].m_ucDepartment != ucDepartment || kSocialCommands[i].m_usCommand != usCommand)) {
        ++i;
    }
    return static_cast<std::uint8_t>(i);
}

} // namespace social_messages_target
