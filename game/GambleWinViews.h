#pragma once
// What the gamble house's messages tell its windows: the slot machine, the two balance
// windows and the coin exchange (game/GambleHouseMessages.cpp).

#include "game/GameWinView.h"

#include <cstdint>

// SlotMachineWin: the machine started with its bet unit and the player's coins; back to
// its first state; the answers to the spin, the symbols, the outcome and the amounts by
// unit of the server's message.
class ISlotMachineView : public virtual IGameWinView {
public:
    virtual void StartMachine(std::uint32_t uiBetUnit, std::uint64_t ulCoins) = 0;
    virtual void ResetMachine() = 0;
    virtual void OnSpinReply(bool bAccepted) = 0;
    // Symbol of row r and column c at index 3 r + c; taken only while the reels spin.
    virtual void OnSymbols(const std::uint8_t (&aucSymbols)[9]) = 0;
    virtual void OnOutcome(std::uint32_t uiWin, std::uint8_t ucLines, std::uint8_t ucFlags) = 0;
    virtual void SetUnitAmount(std::uint16_t usUnit, std::uint32_t uiAmount) = 0;
    virtual std::int32_t GetSlotState() const = 0;
};

// GambleWin and GambleHouseCardWin: the balances shown again; GambleWin's leave button.
class IGambleBalanceView : public virtual IGameWinView {
public:
    virtual void Refresh() = 0;
    virtual void EnableLeave(bool bEnable) { (void)bEnable; }
};

// CoinExchangeWin: the balance text shows the gamble-house coins.
class ICoinExchangeView : public virtual IGameWinView {
public:
    virtual void ShowGambleCoins(std::int64_t value) = 0;
};
