#pragma once
// The places a shop window's layout gives (the shop, the special shop, the skill trainer):
// the frame, the title strip, the page number and the item slots "IconSlot001" …, read
// from the layout before any sprite is made from its nodes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class NiAVObject;

struct ShopLayoutRects {
    // x, y, width, height of each.
    std::array<std::int32_t, 4> m_aiFrame{};
    std::array<std::int32_t, 4> m_aiTitle{};
    std::array<std::int32_t, 4> m_aiNumber{};
    // x, y of each slot.
    std::vector<std::array<std::int32_t, 2>> m_kSlots;
};

// False when a node is missing: the window cannot be made from this layout.
bool ReadShopLayoutRects(NiAVObject* pkLayout, std::size_t uiSlots, ShopLayoutRects& kOut);
