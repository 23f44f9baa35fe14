#pragma once
// The wing item's teleport menu: framework message 230 lists the item's saved positions
// (five at most) as a pop-up at the mouse; picking entry k comes back as framework message
// 231 + k, which the wing-stone window takes as its selection.

#include <cstdint>
#include <string>

class GameFrameWork;

inline constexpr std::int32_t kWingMenuMessage = 230;
inline constexpr std::int32_t kWingMenuFirstChoice = 231;
inline constexpr std::int32_t kWingMenuChoices = 5;
// The empty entry's text (TextData), the list's marker of an empty entry, and its literal.
inline constexpr std::uint32_t kWingEmptyEntryText = 0x4E3E2E25;
inline constexpr std::uint32_t kWingEmptyMarkText = 0x9BEBE5D9;

// The text of saved entry i (0-based) of the map (0xFFFF: empty), numbered from 1.
std::string WingStoneEntryText(std::size_t i, std::uint16_t usMapId);
// Framework message 230: nothing without the wing item or when it lists nothing.
void OpenWingStoneMenu(GameFrameWork& kGame);
