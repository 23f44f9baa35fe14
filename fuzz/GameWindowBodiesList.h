#pragma once
// The messages of the game_window_bodies target, in the order its selector byte picks
// them; the seed writer finds a message's selector by its department and command.

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace game_window_bodies {

struct WindowMessage {
    std::uint8_t m_ucDepartment;
    std::uint16_t m_usCommand;
};

inline constexpr WindowMessage kWindowMessages[] = {
    {2, 69}, {4, 223}, {7, 8},  {7, 9},  {7, 14}, {27, 23}, {12, 92},
    {12, 93}, {28, 68}, {12, 33}, {12, 45}, {12, 35}, {12, 65}, {12, 67}, {27, 18},
    {2, 73}, {8, 17}, {31, 3}, {31, 5},
    {18, 4}, {18, 15}, {18, 16}, {18, 20}, {18, 29}, {18, 30}, {18, 31}, {18, 33}, {18, 35}, {18, 39},
    {18, 40}, {18, 44}, {18, 45}, {8, 59},
    {6, 31}, {6, 21}, {6, 23}, {12, 86}, {12, 96}, {53, 5},
    {8, 63}, {8, 70}, {51, 2}, {51, 10}, {12, 22}, {23, 2}, {24, 2}, {36, 11},
    {15, 4}, {15, 5}, {15, 10}, {15, 11}, {4, 212}, {2, 111},
    {12, 24}, {12, 110}, {12, 112}, {12, 84}, {12, 98}, {12, 43},
    {12, 82}, {12, 88}, {12, 106}, {12, 108}, {4, 291}, {4, 293}, {4, 295}, {4, 297}, {4, 299}, {4, 301},
    {4, 228}, {4, 231}, {4, 234}, {49, 5}, {49, 6}, {49, 7}, {49, 11}, {49, 15}, {49, 19},
    // The kingdom quest's and the events' windows.
    {2, 16}, {4, 237}, {4, 240}, {4, 242}, {4, 245}, {4, 246},
    {22, 20}, {22, 24}, {22, 33}, {22, 34}, {22, 35}, {22, 54}, {22, 60}, {22, 61},
    {27, 22}, {27, 26}, {27, 29}, {27, 32}, {27, 33}, {27, 34},
};

// The selector of a listed message; the list's length for one not listed.
constexpr std::uint8_t WindowBodyChoice(std::uint8_t ucDepartment, std::uint16_t usCommand) {
    for (std::size_t i = 0; i < std::size(kWindowMessages); ++i) {
        if (kWindowMessages[i].m_ucDepartment == ucDepartment && kWindowMessages[i].m_usCommand == usCommand) {
            return static_cast<std::uint8_t>(i);
        }
    }
    return static_cast<std::uint8_t>(std::size(kWindowMessages));
}

} // namespace game_window_bodies
