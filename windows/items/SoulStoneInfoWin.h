#pragma once
// The tooltip of the soul-stone shop's two entries (HP and SP stones): a title, the count
// carried, the stone's value, a description and the price as a row of coins, in a
// nine-part box made once at game-screen start and refilled by the shop icon.

#include "ui/FrameBoxWin.h"
#include "windows/items/CoinRow.h"

#include <array>
#include <cstdint>

class NiSourceTexture;
class RkWinText;

class SoulStoneInfoWin : public FrameBoxWin {
public:
    static constexpr int kLineCount = 20;
    static constexpr std::int32_t kLineStep = 14;
    static constexpr std::uint32_t kDescWidth = 200;
    static constexpr int kFirstDescLine = 4;
    // TextData: titles, the count and value lines, descriptions.
    static constexpr std::uint32_t kHPTitleText = 0x474A93A0;
    static constexpr std::uint32_t kSPTitleText = 0x475593A0;
    static constexpr std::uint32_t kCarriedText = 0xE9F80745;
    static constexpr std::uint32_t kValueText = 0xD502074B;
    static constexpr std::uint32_t kHPDescText = 0x2D4F563C;
    static constexpr std::uint32_t kSPDescText = 0x2D5A563C;

    SoulStoneInfoWin();
    ~SoulStoneInfoWin() override;

    // Registered, Create, OnCreate; null without the texture or "Game\Money.nif".
    static SoulStoneInfoWin* New(NiSourceTexture* pkTexture, std::int32_t iCornerWidth,
                                 std::int32_t iCornerHeight);
    // The box, the 20 lines (x = corner width, y = corner height + 2 + 14 i, 256 x 16) and
    // the coin row, all hidden.
    virtual bool Create(NiSourceTexture* pkTexture, std::int32_t iCornerWidth, std::int32_t iCornerHeight);

    // Filled for the stone: the carried count, the stone's value and its price in copper.
    void ShowHPStone(std::int32_t iCarried, std::uint32_t uiValue, std::uint32_t uiPrice);
    void ShowSPStone(std::int32_t iCarried, std::uint32_t uiValue, std::uint32_t uiPrice);
    // Fitted around the lines and the coins.
    void OnTooltipShown() override;
    void Fit();

    RkWinText* GetLine(int i) const;
    const CoinRow& GetCoins() const { return m_kCoins; }
    // The lines written by the last fill (the title and counts, the blank and the
    // description).
    int GetLinesWritten() const { return m_iLinesWritten; }

private:
    void Fill(std::uint32_t uiTitle, std::uint32_t uiDesc, std::int32_t iCarried, std::uint32_t uiValue,
              std::uint32_t uiPrice);

    std::array<RkWinText*, kLineCount> m_apLines{};
    CoinRow m_kCoins;
    std::int32_t m_iCornerWidth = 0;
    std::int32_t m_iCornerHeight = 0;
    std::int32_t m_iCoinRowWidth = 0;
    bool m_bCoinsShown = false;
    int m_iLinesWritten = 0;
};
