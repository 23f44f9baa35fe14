#pragma once
// Window positions the player chose, remembered by window name for the rest of the run as
// fractions of the screen size, so that a window comes back at the same place after a
// change of resolution. Windows that share a name share a position.

#include "app/RkTList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace MachineOpt {

struct WinPos {
    std::string m_kName;
    float m_fX = 0.0f; // fraction of the screen width
    float m_fY = 0.0f; // fraction of the screen height
};

} // namespace MachineOpt

// The remembered positions, in the order they were first saved.
const RkTList<MachineOpt::WinPos*>& GetWindowPositions();

// Remembers the window's position (x / screen width, y / screen height) under its name:
// the entry of that name is updated, or a new one appended. False (nothing stored) for an
// empty name or a screen without size.
bool SaveWindowPosition(std::string_view name, int x, int y, int screenWidth, int screenHeight);
// The position of the named window on the current screen: (x x width, y x height). False
// when no entry has that name (names compare exactly).
bool RestoreWindowPosition(std::string_view name, int screenWidth, int screenHeight, int& x,
                           int& y);
const MachineOpt::WinPos* FindWindowPosition(std::string_view name);
// Forgets every position (when the game screen is destroyed).
void ClearWindowPositions();

// The list as bytes: u32 count, then per entry u32 name length with its terminator, the
// name and its terminator, f32 x, f32 y.
std::vector<std::uint8_t> WriteWindowPositions();
// Reads such bytes entry by entry into the list (updating entries of the same name).
// False at the first entry that does not fit or is malformed; the entries before it stay.
bool ReadWindowPositions(const std::uint8_t* data, std::size_t size);
