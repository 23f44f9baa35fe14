#pragma once
// A row of money in the tooltips: each unit that is not 0 (gem, gold, silver, copper) as
// its figure followed by its coin, "0" with the copper coin for an amount of 0. The coins
// come from the layout "Game\Money.nif" ("MyGemBtn", "MyGoldBtn", "MySilverBtn",
// "MyCopperBtn"); the figures are auto-sizing texts.

#include <array>
#include <cstdint>

class AutoSizingTextWin;
class NiNode;
class RkWin;
class RkWinFrame;
class RkWinSpr;

struct CoinRow {
    static constexpr int kCoins = 4; // gem, gold, silver, copper
    static constexpr const char* kLayout = "Game\\Money.nif";

    std::array<RkWinSpr*, kCoins> m_apCoins{};
    std::array<AutoSizingTextWin*, kCoins> m_apFigures{};

    // The coins from the layout and the figures (the font slot) under the window, all
    // hidden and taking no input; a missing coin node leaves its coin out.
    void Create(RkWinFrame& kParent, NiNode* pkLayout, int iFigureFont);
    void Hide();
    // The row from (x, y) in the colour: each figure 3 pixels lower than its coin's top,
    // its coin one pixel after it, 2 pixels between units. Answers the row's width.
    std::int32_t Show(std::int32_t x, std::int32_t y, std::uint64_t ulAmount, const std::uint8_t (&aucRgba)[4]);
    std::int32_t GetCoinWidth() const;
    std::int32_t GetCoinHeight() const;
};

// The same steps on any four figures and coins (null ones are skipped).
std::int32_t PlaceCoinRow(AutoSizingTextWin* const* ppkFigures, RkWinSpr* const* ppkCoins, std::int32_t x,
                          std::int32_t y, std::uint64_t ulAmount, std::int32_t iCoinWidth,
                          const std::uint8_t (&aucRgba)[4]);
