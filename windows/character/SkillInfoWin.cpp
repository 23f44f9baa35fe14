/*
 * Puts skill tooltips on screen: the text is built by m_kLines, copied into a fixed column of text
 * windows, and coins can be shown below it as a price. Each Show method first clears the previous
 * price, then writes the lines and copies them over. OnTooltipShown fits the box to what was
 * written, so it has to run after the Show method. The last window created through New is kept in
 * ms_pkShared.
 */
#include "windows/character/SkillInfoWin.h"

#include "ui/FontSlots.h"
#include "ui/RkFont.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinText.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::int32_t kLineWidth = 256;
// Width inside the borders until the first fit replaces it.
constexpr std::int32_t kStartWidth = 173;
constexpr std::int32_t kLineGap = 2;
constexpr int kFigureFont = 2;
// The guild-tournament form's box before it is fitted.
constexpr std::int32_t kTournamentExtraWidth = 10;
constexpr std::int32_t kTournamentExtraHeight = 16;
constexpr std::uint8_t kMoneyColour[4] = {255, 255, 255, 255};

// False for a null font or empty text, so callers can tell an unused line from a blank one: " " is
// not empty and still gets measured.
bool MeasureIn(RkFont* pkFont, std::string_view text, SpSize& kSize) {
    return pkFont && !text.empty() &&
           pkFont->MeasureText(text.data(), static_cast<int>(text.size()), kSize, 0, false, true, nullptr);
}

int MeasureFont0(std::string_view text) {
    SpSize kSize;
    return MeasureIn(GetFontByIndex(0), text, kSize) ? kSize.cx : 0;
}

} // namespace

SkillInfoWin* SkillInfoWin::ms_pkShared = nullptr;

SkillInfoWin::SkillInfoWin() {
    m_kLines.m_pfnMeasure = &MeasureFont0;
}

SkillInfoWin::~SkillInfoWin() {
    // A newer window may have taken the shared pointer; only the current holder clears it.
    if (ms_pkShared == this) {
        ms_pkShared = nullptr;
    }
}

SkillInfoWin* SkillInfoWin::New(NiSourceTexture* pkTexture, std::int32_t iBorderWidth, std::int32_t iBorderHeight) {
    SkillInfoWin* pkWin = NewRegisteredWindow<SkillInfoWin>(
        [&](SkillInfoWin& kWin) { return kWin.Create(pkTexture, iBorderWidth, iBorderHeight); });
    if (pkWin) {
        ms_pkShared = pkWin;
    }
    return pkWin;
}

bool SkillInfoWin::Create(NiSourceTexture* pkTexture, std::int32_t iBorderWidth, std::int32_t iBorderHeight) {
    RkFont* pkFont = GetFontByIndex(0);
    if (!pkTexture || !pkFont ||
        !CreateBox(pkTexture, iBorderHeight, iBorderWidth, 0, 0, nullptr, nullptr)) {
        return false;
    }
    m_iCornerWidth = iBorderWidth;
    m_iCornerHeight = iBorderHeight;
    SpSize kSize;
    // The line height must be known before the loop below, because each row's position depends on
    // it. If measuring fails, the member keeps the value it had.
    if (MeasureIn(pkFont, "W", kSize) && kSize.cy > 0) {
        m_iLineHeight = kSize.cy;
    }
    for (int i = 0; i < SkillInfoLines::kLineCount; ++i) {
        RkWinText* pkLine = RkWinText::New(iBorderWidth, iBorderHeight + 2 + i * (m_iLineHeight + kLineGap),
                                           kLineWidth, static_cast<std::uint32_t>(m_iLineHeight + 4),
                                           GetFontByIndex(i == 0 ? 1 : 0), this, nullptr, 0);
        if (!pkLine) {
            return false;
        }
        pkLine->Enable(false);
        m_apLines[static_cast<std::size_t>(i)] = pkLine;
    }
    SetBoxSize(2 * iBorderWidth + kStartWidth, m_iLineHeight + 2 * iBorderHeight);
    Show(false);
    NiNodePtr spMoney;
    if (!LoadLayout(CoinRow::kLayout, spMoney)) {
        return false;
    }
    m_kCoins.Create(*this, spMoney, kFigureFont);
    return true;
}

RkWinText* SkillInfoWin::GetLine(int i) const {
    return i >= 0 && i < SkillInfoLines::kLineCount ? m_apLines[static_cast<std::size_t>(i)] : nullptr;
}

void SkillInfoWin::CopyLines() {
    // Unused lines are copied too, so that text emptied in m_kLines also disappears from the
    // screen.
    for (int i = 0; i < SkillInfoLines::kLineCount; ++i) {
        RkWinText* pkLine = m_apLines[static_cast<std::size_t>(i)];
        if (!pkLine) {
            continue;
        }
        const SkillInfoLines::Line& kLine = m_kLines.GetLine(i);
        pkLine->SetColorRGBA(kLine.m_kColour[0], kLine.m_kColour[1], kLine.m_kColour[2], kLine.m_kColour[3]);
        pkLine->SetText(kLine.m_kText.c_str());
    }
}

int SkillInfoWin::ShowActiveSkill(std::uint16_t usId, bool bUseEmpower, const std::uint8_t* pucEmpower,
                                  bool bShowLearned) {
    m_kCoins.Hide();
    // A width left over from an earlier price would make OnTooltipShown reserve a coin row.
    m_iMoneyWidth = 0;
    const int n = m_kLines.WriteActiveSkill(usId, bUseEmpower, pucEmpower, bShowLearned);
    CopyLines();
    return n;
}

int SkillInfoWin::ShowPassiveSkill(std::uint16_t usId, bool bShowLearned) {
    m_kCoins.Hide();
    m_iMoneyWidth = 0;
    const int n = m_kLines.WritePassiveSkill(usId, bShowLearned);
    CopyLines();
    return n;
}

// The top of line n + 1, by the same formula as in Create. With border height 8, line height 14
// and n = 5: 8 + 2 + 6 * 16 = 106.
std::int32_t SkillInfoWin::MoneyRowY(int n) const {
    return m_iCornerHeight + 2 + (n + 1) * (m_iLineHeight + kLineGap);
}

void SkillInfoWin::ShowActiveSkillForSale(std::uint16_t usId, std::uint32_t uiPrice) {
    // A full panel returns 60, which is cut to 59, so the blank then replaces the last line.
    // ShowActiveSkill must come before ShowMoney, since it hides the coins and resets their width.
    const int n = std::min(ShowActiveSkill(usId, false, nullptr, true), SkillInfoLines::kLineCount - 1);
    m_kLines.Set(n, " ");
    m_kLines.WriteScrollPoints(usId, n + 1);
    // ShowActiveSkill copied the lines before the blank and the scroll points were added, so they
    // are copied again.
    CopyLines();
    ShowMoney(m_iCornerWidth, MoneyRowY(n), uiPrice);
}

void SkillInfoWin::ShowPassiveSkillForSale(std::uint16_t usId, std::uint32_t uiPrice) {
    const int n = std::min(ShowPassiveSkill(usId, true), SkillInfoLines::kLineCount - 1);
    // Line n stays blank as a spacer; the coins take the row after it.
    m_kLines.Set(n, " ");
    CopyLines();
    ShowMoney(m_iCornerWidth, MoneyRowY(n), uiPrice);
}

void SkillInfoWin::ShowGuildTournamentSkill(std::uint16_t usKey) {
    m_kCoins.Hide();
    m_iMoneyWidth = 0;
    if (m_kLines.WriteGuildTournamentSkill(usKey)) {
        SetBoxSize(2 * m_iCornerWidth + kTournamentExtraWidth, 2 * m_iCornerHeight + kTournamentExtraHeight);
    }
    // Runs without a description as well, so the blanked lines replace the former text.
    CopyLines();
}

void SkillInfoWin::ShowMoney(std::int32_t x, std::int32_t y, std::uint64_t ulAmount) {
    m_iMoneyWidth = m_kCoins.Show(x, y, ulAmount, kMoneyColour);
}

void SkillInfoWin::OnTooltipShown() {
    RkFont* pkFont = GetFontByIndex(0);
    std::int32_t iWidth = 0;
    std::int32_t iHeight = 0;
    for (int i = 0; i < SkillInfoLines::kLineCount; ++i) {
        SpSize kSize;
        if (MeasureIn(pkFont, m_kLines.GetLine(i).m_kText, kSize)) {
            iHeight += kSize.cy + kLineGap;
            iWidth = std::max(iWidth, kSize.cx);
        }
    }
    if (m_iMoneyWidth > 0) {
        iHeight += m_kCoins.GetCoinHeight() + kLineGap;
        iWidth = std::max(iWidth, m_iMoneyWidth);
    }
    // With neither text nor coins the box keeps its former size.
    if (iWidth != 0) {
        SetBoxSize(iWidth + 2 * m_iCornerWidth, iHeight + 2 * m_iCornerHeight);
    }
}
