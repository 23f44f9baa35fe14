#pragma once
// The key binding table: one entry per action id 0-94, each a modifier key and a key as
// virtual-key codes, the numbers the server stores for every character. The defaults
// apply until the server's bindings arrive after login.

#include <array>
#include <cstddef>
#include <cstdint>

struct KeyBinding {
    std::uint16_t m_usActionId = 0;
    std::uint8_t m_ucModifier = 0;   // 0 none, VK_SHIFT, VK_CONTROL or VK_MENU (Alt)
    std::uint8_t m_ucKey = 0;        // 0 unbound
    std::uint8_t m_aucState[4] = {}; // kept while the program runs; the defaults leave it
};

inline constexpr std::size_t kKeyBindingCount = 95;

using KeyBindingTable = std::array<KeyBinding, kKeyBindingCount>;

// The live table.
KeyBindingTable& GetKeyBindings();
// The binding of an action; null for ids of 95 and above.
KeyBinding* FindKeyBinding(std::uint16_t actionId);

// Every entry back to its default action id, modifier and key.
void ResetKeyBindings();
