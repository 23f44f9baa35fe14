/*
 * Builds the soul-stone tooltip once and refills it for whichever stone is asked for. ShowHPStone
 * and ShowSPStone pass their text ids to Fill, which rewrites the text lines and places the coin
 * row under the last one, then keeps that row's width. The box keeps its old size until
 * OnTooltipShown calls Fit, which measures what Fill left behind, so a fill has to come before the
 * tooltip is shown.
 */
#include "windows/items/SoulStoneInfoWin.h"

#include "data/CheckedFormat.h"
#include "data/TextData.h"
#include "engine/core/NiNode.h"
#include "ui/FontSlots.h"
#include "ui/MsgBox.h"
#include "ui/RkFont.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinText.h"

#include <algorithm>
#include <string>

namespace {

// Wider than kDescWidth, so a description piece broken at 200 fits into its line of 256.
constexpr std::uint32_t kSoulLineWidth = 256;
constexpr std::uint32_t kSoulLineHeight = 16;
constexpr std::int32_t kSoulStartWidth = 128;
constexpr std::int32_t kSoulStartHeight = 12;
constexpr int kSoulFigureFont = 2;

// Copies the text and turns a missing one into an empty string, since a std::string must not be
// built from a null pointer.
std::string SoulText(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

} // namespace

SoulStoneInfoWin::SoulStoneInfoWin() = default;
SoulStoneInfoWin::~SoulStoneInfoWin() = default;

SoulStoneInfoWin* SoulStoneInfoWin::New(NiSourceTexture* pkTexture, std::int32_t iCornerWidth,
                                        std::int32_t iCornerHeight) {
    return NewRegisteredWindow<SoulStoneInfoWin>(
        [&](SoulStoneInfoWin& kWin) { return kWin.Create(pkTexture, iCornerWidth, iCornerHeight); });
}

bool SoulStoneInfoWin::Create(NiSourceTexture* pkTexture, std::int32_t iCornerWidth, std::int32_t iCornerHeight) {
    if (!pkTexture || !CreateBox(pkTexture, iCornerHeight, iCornerWidth, 0, 0, nullptr, nullptr)) {
        return false;
    }
    m_iCornerWidth = iCornerWidth;
    m_iCornerHeight = iCornerHeight;
    for (int i = 0; i < kLineCount; ++i) {
        RkWinText* pkLine = RkWinText::New(iCornerWidth, iCornerHeight + 2 + kLineStep * i, kSoulLineWidth,
                                           kSoulLineHeight, GetFontByIndex(0), this, nullptr, 0);
        if (!pkLine) {
            return false;
        }
        pkLine->Enable(false);
        m_apLines[static_cast<std::size_t>(i)] = pkLine;
    }
    // A provisional size that stands until Fit has text or coins to measure.
    SetBoxSize(2 * iCornerWidth + kSoulStartWidth, 2 * iCornerHeight + kSoulStartHeight);
    Show(false);
    NiNodePtr spLayout;
    if (!LoadCachedLayout(CoinRow::kLayout, spLayout)) {
        return false;
    }
    m_kCoins.Create(*this, spLayout, kSoulFigureFont);
    return true;
}

// Null can mean an index outside 0..19 or a line that was not made, so callers check the result.
RkWinText* SoulStoneInfoWin::GetLine(int i) const {
    return i >= 0 && i < kLineCount ? m_apLines[static_cast<std::size_t>(i)] : nullptr;
}

void SoulStoneInfoWin::ShowHPStone(std::int32_t iCarried, std::uint32_t uiValue, std::uint32_t uiPrice) {
    Fill(kHPTitleText, kHPDescText, iCarried, uiValue, uiPrice);
}

void SoulStoneInfoWin::ShowSPStone(std::int32_t iCarried, std::uint32_t uiValue, std::uint32_t uiPrice) {
    Fill(kSPTitleText, kSPDescText, iCarried, uiValue, uiPrice);
}

void SoulStoneInfoWin::Fill(std::uint32_t uiTitle, std::uint32_t uiDesc, std::int32_t iCarried,
                            std::uint32_t uiValue, std::uint32_t uiPrice) {
    m_kCoins.Hide();
    // A shorter description writes fewer lines than the one before it, so each line is emptied
    // first. Otherwise the old tail would stay visible and be measured by Fit.
    for (RkWinText* pkLine : m_apLines) {
        if (pkLine) {
            pkLine->SetText("");
            pkLine->SetColorRGBA(255, 255, 255, 255);
        }
    }
    const auto put = [this](int i, const std::string& kText) {
        if (RkWinText* pkLine = GetLine(i)) {
            pkLine->SetText(kText.c_str());
        }
    };
    put(0, SoulText(uiTitle));
    put(1, FormatChecked(SoulText(kCarriedText), {iCarried}));
    put(2, FormatChecked(SoulText(kValueText), {static_cast<std::int64_t>(uiValue)}));
    // A space rather than an empty string: Fit skips empty lines, and this blank row should count
    // towards the height.
    put(3, " ");
    int iLines = kFirstDescLine;
    RkFont* pkFont = GetFontByIndex(0);
    const std::string kDesc = SoulText(uiDesc);
    // Breaking the text needs the font's device context for measuring. Without it, or without a
    // text, iLines stays 4 and the coins follow the blank row directly.
    if (pkFont && pkFont->GetDC() && !kDesc.empty()) {
        // Holds 16 pieces, the 20 lines less the four fixed ones, so line indexes end at 19.
        std::string akPieces[kLineCount - kFirstDescLine];
        const int iPieces = SpreadTextOverLines(kDesc.c_str(), *pkFont->GetDC(), kDescWidth, akPieces,
                                                static_cast<int>(std::size(akPieces)));
        for (int i = 0; i < iPieces; ++i) {
            // A line broken at a space starts with the next word.
            akPieces[i].erase(0, std::min(akPieces[i].find_first_not_of(' '), akPieces[i].size()));
            put(iLines++, akPieces[i]);
        }
    }
    m_iLinesWritten = iLines;
    const std::uint8_t aucWhite[4] = {255, 255, 255, 255};
    m_iCoinRowWidth = m_kCoins.Show(m_iCornerWidth, m_iCornerHeight + kLineStep * iLines + 2, uiPrice, aucWhite);
    m_bCoinsShown = true;
}

// Takes the widest row as the width and adds up the row heights with a gap of 2 each. Six lines of
// height 12 and coins of height 12 give 7 * 14 = 98, plus both corners. With nothing to measure,
// the box keeps its size.
void SoulStoneInfoWin::Fit() {
    std::int32_t iWidth = 0;
    std::int32_t iHeight = 0;
    for (RkWinText* pkLine : m_apLines) {
        const char* pcText = pkLine ? pkLine->GetText() : nullptr;
        if (!pcText || !*pcText) {
            continue;
        }
        SpSize kSize{};
        if (pkLine->GetTextSize(kSize)) {
            iWidth = std::max<std::int32_t>(iWidth, kSize.cx);
            iHeight += kSize.cy + 2;
        }
    }
    if (m_bCoinsShown) {
        iHeight += m_kCoins.GetCoinHeight() + 2;
        iWidth = std::max(iWidth, m_iCoinRowWidth);
    }
    if (iWidth != 0) {
        SetBoxSize(iWidth + 2 * m_iCornerWidth, iHeight + 2 * m_iCornerHeight);
    }
}

void SoulStoneInfoWin::OnTooltipShown() {
    Fit();
}
