/*
 * Lays out an amount of money as up to four figure-and-coin pairs on one line. CoinRow::Create
 * fills two parallel arrays, coins and figures, which share one index per unit, and Show hands
 * them to PlaceCoinRow, which splits the amount, decides which pairs appear and advances x past
 * each shown pair. Create must run first, since until then all pointers are null and nothing is
 * drawn.
 */
#include "windows/items/CoinRow.h"

#include "data/Money.h"
#include "ui/AutoSizingTextWin.h"
#include "ui/FontSlots.h"
#include "ui/RkWinFrame.h"
#include "ui/RkWinSpr.h"

#include <string>

namespace {

// The order gem, gold, silver, copper must match aulParts in PlaceCoinRow, because one index picks
// the coin, its figure and its part of the amount.
constexpr const char* kCoinRowNodes[CoinRow::kCoins] = {"MyGemBtn", "MyGoldBtn", "MySilverBtn", "MyCopperBtn"};
constexpr int kCoinRowCopper = 3;

} // namespace

void CoinRow::Create(RkWinFrame& kParent, NiNode* pkLayout, int iFigureFont) {
    for (int c = 0; c < kCoins; ++c) {
        const auto u = static_cast<std::size_t>(c);
        m_apCoins[u] = pkLayout ? kParent.AddLayoutSprite(pkLayout, kCoinRowNodes[c], 0) : nullptr;
        m_apFigures[u] = AutoSizingTextWin::New(0, 0, GetFontByIndex(iFigureFont), &kParent);
        for (RkWin* pkWin : {static_cast<RkWin*>(m_apCoins[u]), static_cast<RkWin*>(m_apFigures[u])}) {
            if (pkWin) {
                pkWin->Enable(false);
                pkWin->Show(false);
            }
        }
    }
}

void CoinRow::Hide() {
    for (int c = 0; c < kCoins; ++c) {
        const auto u = static_cast<std::size_t>(c);
        for (RkWin* pkWin : {static_cast<RkWin*>(m_apCoins[u]), static_cast<RkWin*>(m_apFigures[u])}) {
            if (pkWin) {
                pkWin->Show(false);
            }
        }
    }
}

std::int32_t CoinRow::GetCoinWidth() const {
    // The gem coin stands for all four: its width spaces every unit, so the coins are assumed to
    // be equally wide. A missing gem coin gives 0.
    return m_apCoins[0] ? m_apCoins[0]->GetWidth() : 0;
}

std::int32_t CoinRow::GetCoinHeight() const {
    return m_apCoins[0] ? m_apCoins[0]->GetHeight() : 0;
}

std::int32_t CoinRow::Show(std::int32_t x, std::int32_t y, std::uint64_t ulAmount, const std::uint8_t (&aucRgba)[4]) {
    return PlaceCoinRow(m_apFigures.data(), m_apCoins.data(), x, y, ulAmount, GetCoinWidth(), aucRgba);
}

std::int32_t PlaceCoinRow(AutoSizingTextWin* const* ppkFigures, RkWinSpr* const* ppkCoins, std::int32_t x,
                          std::int32_t y, std::uint64_t ulAmount, std::int32_t iCoinWidth,
                          const std::uint8_t (&aucRgba)[4]) {
    const std::uint64_t aulParts[CoinRow::kCoins] = {GetMoneyGem(ulAmount), GetMoneyGold(ulAmount),
                                                     GetMoneySilver(ulAmount), GetMoneyCopper(ulAmount)};
    const std::int32_t iStart = x;
    for (int c = 0; c < CoinRow::kCoins; ++c) {
        AutoSizingTextWin* pkFigure = ppkFigures[c];
        RkWinSpr* pkCoin = ppkCoins[c];
        if (pkFigure) {
            pkFigure->SetColorRGBA(aucRgba[0], aucRgba[1], aucRgba[2], aucRgba[3]);
        }
        // A part of 0 is hidden and takes no room, so 3 gold, 0 silver and 5 copper show as two
        // adjacent pairs. Only a total of 0 keeps the copper pair, as "0".
        const bool bShown = aulParts[c] != 0 || (ulAmount == 0 && c == kCoinRowCopper);
        for (RkWin* pkWin : {static_cast<RkWin*>(pkFigure), static_cast<RkWin*>(pkCoin)}) {
            if (pkWin) {
                pkWin->Show(bShown);
            }
        }
        if (!bShown) {
            continue;
        }
        std::int32_t iFigureWidth = 0;
        if (pkFigure) {
            pkFigure->SetTextAndFit(std::to_string(aulParts[c]).c_str());
            pkFigure->SetPos(x, y + 3);
            iFigureWidth = pkFigure->GetWidth();
        }
        if (pkCoin) {
            pkCoin->SetPos(x + iFigureWidth + 1, y);
        }
        // A figure 12 wide and a coin 16 wide put the coin at x + 13 and the next unit at x + 30.
        // The pixel after the last coin is counted in the returned width too.
        x += iFigureWidth + iCoinWidth + 2;
    }
    return x - iStart;
}
