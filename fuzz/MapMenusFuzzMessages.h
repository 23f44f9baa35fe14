#pragma once
// The messages the map and menu fuzz target hands the game, by number: a seed picks one by
// its department and command (MapMenusSelector), never by its place in the list.

#include <cstdint>
#include <iterator>

namespace map_menus_fuzz {

struct MapMenusMessage {
    std::uint8_t m_ucDepartment;
    std::uint16_t m_usCommand;
};

// The server menu (15/1), the report replies (32/2, 32/4, 32/6), the timed map marks
// (27/23) and the NPC records, one (7/8) and a block (7/9).
inline constexpr MapMenusMessage kMapMenusMessages[] = {{15, 1}, {32, 2}, {32, 4}, {32, 6},
                                                        {27, 23}, {7, 8},  {7, 9}};

// The selector byte of the message; 0xFF for one not listed.
constexpr std::uint8_t MapMenusSelector(std::uint8_t department, std::uint16_t command) {
    for (std::size_t i = 0; i < std::size(kMapMenusMessages); ++i) {
        if (kMapMenusMessages[i].m_ucDepartment == department && kMapMenusMessages[i].m_usCommand == command) {
            return static_cast<std::uint8_t>(i);
        }
    }
    return 0xFF;
}

} // namespace map_menus_fuzz
