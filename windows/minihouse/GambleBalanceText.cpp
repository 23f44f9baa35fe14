/*
 * Makes two balance texts over their layout nodes in Build and fills them with the account's
 * amounts in Refresh, which passes over a text whose node was absent.
 */
#include "windows/minihouse/GambleBalanceText.h"

#include "data/AccountCharData.h"
#include "game/MHDiceGameTask.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/UIUtil.h"
#include "windows/minihouse/GambleMoney.h"

namespace {

const NiColorA kBalanceBlue(0.565f, 0.784f, 1.0f, 1.0f);

RkWinAbbreviateText* BalanceText(UIUtil& kBuilder, const char* pcNode) {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (!kBuilder.GetLayout() || !GetLayoutNodeRect(kBuilder.GetLayout(), pcNode, x, y, w, h)) {
        return nullptr;
    }
    RkWinAbbreviateText* pkText =
        kBuilder.CreateAbbrevText(x, y, w, h, "000,000,000", kBuilder.GetParent(), 0, kBalanceBlue, 5, 0, false);
    if (pkText) {
        pkText->Enable(false);
    }
    return pkText;
}

void ShowGrouped(RkWinAbbreviateText* pkText, std::uint64_t ulValue) {
    if (!pkText) {
        return;
    }
    // A signed 64-bit number has at most 19 digits, so with six separators, a sign and the end
    // mark it needs 27 characters.
    char acText[64];
    FormatMoneyGrouped(static_cast<std::int64_t>(ulValue), acText, sizeof(acText));
    pkText->SetText(acText);
}

} // namespace

void GambleBalanceTexts::Build(UIUtil& kBuilder) {
    m_pkCoins = BalanceText(kBuilder, "Text03");
    m_pkGambleCoins = BalanceText(kBuilder, "Text04");
}

void GambleBalanceTexts::Refresh() {
    // Without a running dice task the texts keep what they last showed.
    if (!MHDiceGameTask::Find()) {
        return;
    }
    ShowGrouped(m_pkCoins, AccountCharData::Instance().GetCoin());
    ShowGrouped(m_pkGambleCoins, AccountCharData::Instance().GetGBCoin());
}
