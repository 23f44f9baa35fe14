#pragma once
// The gamble house's money window ("Game\GB_MoneyInfoMax.nif"): the coin and gamble-coin
// balances and the button that asks to leave the house; Close folds it into GambleMiniWin.
// Its twin GambleHouseCardWin ("Game\GB_MoneyCard.nif") shows the same balances as a card.

#include "game/GambleWinViews.h"
#include "ui/RkWinFrame.h"
#include "windows/minihouse/GambleBalanceText.h"

#include <cstdint>

class IDirectMessenger;
class RkWinBut;

class GambleWin : public RkWinFrame, public IGambleBalanceView {
public:
    static constexpr const char* kLayoutFile = "Game\\GB_MoneyInfoMax.nif";
    enum Command : std::int32_t { CMD_LEAVE = 0, CMD_CLOSE = 1 };
    static constexpr std::uint32_t kLeaveCommand = 2;

    ~GambleWin() override;
    static GambleWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void OnOpen() override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void Refresh() override { m_kBalances.Refresh(); }
    void EnableLeave(bool bEnable) override;

    const GambleBalanceTexts& GetBalances() const { return m_kBalances; }
    RkWinBut* GetLeaveButton() const { return m_pkLeave; }

private:
    GambleBalanceTexts m_kBalances;
    RkWinBut* m_pkLeave = nullptr;
};
