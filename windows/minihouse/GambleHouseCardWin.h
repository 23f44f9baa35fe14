#pragma once
// The gamble house's balance card ("Game\GB_MoneyCard.nif"): the coin and gamble-coin
// balances, opened and closed by the server's card message.

#include "game/GambleWinViews.h"
#include "ui/RkWinFrame.h"
#include "windows/minihouse/GambleBalanceText.h"

#include <cstdint>

class IDirectMessenger;

class GambleHouseCardWin : public RkWinFrame, public IGambleBalanceView {
public:
    static constexpr const char* kLayoutFile = "Game\\GB_MoneyCard.nif";

    ~GambleHouseCardWin() override;
    static GambleHouseCardWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void OnOpen() override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void Refresh() override { m_kBalances.Refresh(); }

    const GambleBalanceTexts& GetBalances() const { return m_kBalances; }

private:
    GambleBalanceTexts m_kBalances;
};
