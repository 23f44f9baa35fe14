/*
 * Keeps one amount in two views: plain digits in the edit box while the player types, and a
 * grouped text laid over it otherwise. TakeFocus fills the digits from m_lValue and ShowValue goes
 * back to the grouped text. Neither reads what was typed, so the owner has to call ParseAmount and
 * SetValue before ShowValue.
 */
#include "windows/minihouse/CoinEditWin.h"

#include "ui/FontSlots.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinText.h"
#include "windows/minihouse/GambleMoney.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::int32_t kCoinEditMaxLength = 12;
constexpr std::int32_t kCoinEditFontSlot = 0;
// Enter and Tab end the typing.
constexpr std::int32_t kCoinEditKeys = 3;
constexpr int kCoinValueFontSlot = 7;

} // namespace

CoinEditWin* CoinEditWin::New(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, RkWin* pkParent) {
    return NewRegisteredWindow<CoinEditWin>([&](CoinEditWin& kBox) { return kBox.Create(x, y, w, h, pkParent); });
}

bool CoinEditWin::Create(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, RkWin* pkParent) {
    if (!EditWin::Create(x, y, w, h, pkParent, STYLE_NUMBER, kCoinEditMaxLength, kCoinEditKeys, false,
                         kCoinEditFontSlot, true)) {
        return false;
    }
    // Negative sizes become 0 before the cast, which would otherwise turn them into huge unsigned
    // numbers.
    m_pkValueText = RkWinText::New(-2, -3, static_cast<std::uint32_t>(w > 0 ? w : 0),
                                   static_cast<std::uint32_t>(h > 0 ? h : 0), GetFontByIndex(kCoinValueFontSlot), this,
                                   nullptr, 0);
    if (m_pkValueText) {
        m_pkValueText->SetAlign(5);
        m_pkValueText->SetText("");
        m_pkValueText->Show(false);
        m_pkValueText->Enable(false);
    }
    return true;
}

void CoinEditWin::TakeFocus() {
    EditWin::TakeFocus();
    char acText[32] = "";
    if (m_lValue != 0) {
        std::snprintf(acText, sizeof(acText), "%" PRId64, m_lValue);
    }
    SetText(acText);
    if (m_pkValueText) {
        m_pkValueText->Show(false);
    }
}

void CoinEditWin::ShowValue() {
    // After this GetText has no digits left, so a caller must parse the typed text first.
    SetText("");
    if (!m_pkValueText) {
        return;
    }
    char acText[64] = "";
    if (m_lValue != 0) {
        FormatMoneyGrouped(m_lValue, acText, sizeof(acText));
    }
    m_pkValueText->SetText(acText);
    m_pkValueText->Show(true);
}

std::int64_t CoinEditWin::ParseAmount(const char* pcText) {
    if (!pcText) {
        return 0;
    }
    // Parsing stops at the first character that is not part of the number: "12a" gives 12.
    return std::strtoll(pcText, nullptr, 10);
}
