#pragma once
// The gamble house's coin exchange ("Game\GB_ChangeCoin.nif"): the player types an amount,
// sees what it brings at the rate of the first GBHouse row (the money tab takes a fee) and
// sends the exchange; the coin tab sends 47/15, the money tab 47/19. Closing tells the
// server that the NPC's menu is closed.

#include "game/GambleWinViews.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>

class ColumnBut;
class CoinEditWin;
class IDirectMessenger;
class RkWinAbbreviateText;
class RkWinBut;
class RkWinText;

class CoinExchangeWin : public RkWinFrame, public ICoinExchangeView {
public:
    static constexpr const char* kLayoutFile = "Game\\GB_ChangeCoin.nif";
    enum Command : std::int32_t { CMD_MONEY_TAB = 0, CMD_COIN_TAB = 1, CMD_CLOSE = 2, CMD_CHANGE = 4 };
    static constexpr std::uint32_t kCoinExchangeCommand = 15;
    static constexpr std::uint32_t kMoneyExchangeCommand = 19;
    // TextData: an exchange without an amount.
    static constexpr std::uint32_t kNoAmountText = 0x3bafa08d;

    ~CoinExchangeWin() override;
    static CoinExchangeWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void OnOpen() override;
    void OnClose() override;
    void OnEditNotify(std::int32_t a, std::intptr_t b) override;
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void ShowGambleCoins(std::int64_t value) override;

    void SelectCoinTab();
    void SelectMoneyTab();
    void Exchange();
    // The four money texts show what `amount` brings on the current tab.
    void Preview(std::int64_t amount);

    bool IsCoinTab() const { return m_bCoinTab; }
    bool IsChangeEnabled() const { return m_bChangeEnabled; }
    CoinEditWin* GetEditBox() const { return m_pkEdit; }
    // Copper, silver, gold, gem.
    RkWinAbbreviateText* GetMoneyText(std::size_t uiIndex) const { return uiIndex < 4 ? m_apkMoney[uiIndex] : nullptr; }
    RkWinAbbreviateText* GetBalanceText() const { return m_pkBalance; }

private:
    void EnableChange(bool bEnable);
    void SelectTab(bool bCoinTab);
    // The typed text taken as the amount and shown grouped.
    void TakeTypedAmount();

    bool m_bEditing = false;
    bool m_bCoinTab = true;
    bool m_bChangeEnabled = false;
    std::int64_t m_lAmount = 0;
    CoinEditWin* m_pkEdit = nullptr;
    ColumnBut* m_pkCoinTab = nullptr;
    ColumnBut* m_pkMoneyTab = nullptr;
    std::array<RkWinAbbreviateText*, 4> m_apkMoney{};
    RkWinAbbreviateText* m_pkBalance = nullptr;
    RkWinText* m_pkText01 = nullptr;
    RkWinText* m_pkText03 = nullptr;
    RkWinText* m_pkText06 = nullptr;
    RkWinBut* m_pkChange = nullptr;
};
