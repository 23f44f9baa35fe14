#pragma once
// The dice table's money report ("Game\DiceGameReport.nif") in two variants: the reward
// (variant 1, "MHDiceRewardMoneyWin") whose accept button asks the table for the money of
// the dice-table item in a bag slot (43/15) and stays open, and the expected money
// (variant 0, "MHDiceExpectMoneyWin") with an OK button and a second text box. Both show
// an amount as gem, gold, silver and copper.

#include "game/DiceGameWinViews.h"
#include "game/MiniHouseWinViews.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>
#include <string>

class IDirectMessenger;
class RkWinText;

class MHDiceRewardMoneyWin : public RkWinFrame, public IDiceRewardView, public IDiceRewardMoneyView {
public:
    static constexpr const char* kLayoutFile = "Game\\DiceGameReport.nif";
    enum Command : std::int32_t { CMD_ACCEPT = 0, CMD_CANCEL = 1, CMD_OK = 2 };
    static constexpr std::uint32_t kFrameTexture = 4;
    static constexpr std::uint32_t kAcceptText = 0x96947FE1;  // second table
    static constexpr std::uint32_t kCancelText = 0x8C94D3E2;  // second table
    static constexpr std::uint32_t kOkText = 0x4F5F499F;      // first table
    static constexpr std::uint32_t kMainTexts[3] = {0x96E6C0DE, 0x889AABCD, 0xA1737AE5}; // second table
    static constexpr std::uint32_t kSecondText = 0x3B609389;  // first table
    // The money parts in the order of their text windows.
    enum MoneyPart : std::size_t { COPPER = 0, SILVER = 1, GOLD = 2, GEM = 3 };

    static MHDiceRewardMoneyWin* New(IDirectMessenger* pkOwner, std::int32_t iKind);
    bool Create(std::pair<IDirectMessenger*, std::int32_t> kParam);

    // The four parts of the amount, each printed as a decimal number.
    void SetMoney(std::uint64_t ullAmount) override;
    void SetMainText(const char* pcText) override;
    void SetSecondText(const char* pcText) override;
    void SetItemSlot(std::uint16_t usSlot) override { m_usItemSlot = usSlot; }
    std::uint16_t GetItemSlot() const { return m_usItemSlot; }
    bool IsReward() const { return m_bReward; }

    // The game screen's report of a dice-table item: its two prices are the halves of
    // the item's 64-bit amount (the buy price the low half), and its bag slot.
    void SetDiceReward(std::uint32_t uiBuyPrice, std::uint32_t uiSellPrice, std::uint16_t usLocation) override;

    std::string GetMoneyText(MoneyPart ePart) const;
    RkWinText* GetMoneyTextWin(MoneyPart ePart) const { return ePart < m_apkMoney.size() ? m_apkMoney[ePart] : nullptr; }
    RkWinText* GetMainTextWin() const { return m_pkMainText; }
    RkWinText* GetSecondTextWin() const { return m_pkSecondText; }

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void Update(float fTime) override;
    void OnOpen() override { RkWin::OnOpen(); }
    // No closing sound.
    void OnClose() override {}

private:
    std::array<RkWinText*, 4> m_apkMoney{};
    RkWinText* m_pkMainText = nullptr;
    RkWinText* m_pkSecondText = nullptr;
    bool m_bReward = false;
    std::uint16_t m_usItemSlot = 0;
};
