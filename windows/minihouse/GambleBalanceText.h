#pragma once
// The two balance texts that the gamble house's money window and balance card share: coins
// over "Text03" and gamble-house coins over "Text04", grouped by three digits, light blue.

#include <cstdint>

class RkWinAbbreviateText;
class UIUtil;

struct GambleBalanceTexts {
    RkWinAbbreviateText* m_pkCoins = nullptr;
    RkWinAbbreviateText* m_pkGambleCoins = nullptr;

    void Build(UIUtil& kBuilder);
    // The account's balances, while the gamble task lives (else the texts keep their value).
    void Refresh();
};
