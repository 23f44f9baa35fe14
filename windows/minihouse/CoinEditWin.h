#pragma once
// The amount box of the coin exchange: digits only, at most 12. While it is not being
// edited a text over it shows the amount grouped by three digits.

#include "ui/EditWin.h"

#include <cstdint>

class RkWinText;

class CoinEditWin : public EditWin {
public:
    static CoinEditWin* New(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, RkWin* pkParent);
    bool Create(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, RkWin* pkParent);
    using EditWin::Create;

    // The typing shows the plain amount (empty for 0) and hides the grouped text.
    void TakeFocus() override;
    // The box emptied and the amount shown grouped (empty for 0).
    void ShowValue();
    void SetValue(std::int64_t value) { m_lValue = value; }
    std::int64_t GetValue() const { return m_lValue; }
    RkWinText* GetValueText() const { return m_pkValueText; }
    // The typed text as a decimal amount (0 when empty or not a number).
    static std::int64_t ParseAmount(const char* pcText);

private:
    std::int64_t m_lValue = 0;
    RkWinText* m_pkValueText = nullptr;
};
