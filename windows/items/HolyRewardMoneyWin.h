#pragma once
// The reward money dialog ("Game\HolyPReward.nif"): it shows an amount the server offers
// (a holy-promise reward) in the four coins and lets the player accept it (the answer goes
// to the world manager) or decline it. The game screen makes one and opens it when the
// reward information arrives (GameFrameWork::OpenHolyRewardMoneyWin).

#include "game/DialogWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstdint>

class RkWinBut;
class RkWinText;

class HolyRewardMoneyWin : public RkWinFrame, public IHolyRewardMoneyView {
public:
    static constexpr const char* kLayoutFile = "Game\\HolyPReward.nif";
    static constexpr std::int32_t kAcceptCommand = 0;
    static constexpr std::int32_t kDeclineCommand = 1;
    static constexpr int kCoinCount = 4;
    // Texts of the second table: the button labels and the notice of a declined reward;
    // of the first table: the second message until one is given.
    static constexpr std::uint32_t kAcceptLabelText2 = 0x9BA4D1EF;
    static constexpr std::uint32_t kDeclineLabelText2 = 0xF23B3C34;
    static constexpr std::uint32_t kDeclinedText2 = 0x40A8555A;
    static constexpr std::uint32_t kSecondMessageText = 0x3B609389;

    HolyRewardMoneyWin();
    ~HolyRewardMoneyWin() override;

    // Registered and built from its layout; null (and unregistered) without interface
    // texture 4, the layout or its node "Plane01".
    static HolyRewardMoneyWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The two messages (each only when given), the two values kept; opens as the modal
    // window.
    void Open(std::int32_t iValue1, std::int32_t iValue2, const char* pcText1, const char* pcText2) override;
    // The amount's four coins in the four texts; accepting is possible only for an amount
    // that is not 0.
    void SetAmount(std::uint64_t uiAmount) override;

    void Update(float fTime) override;
    void OnClose() override {}
    // Accept: the reward answer to the world manager, then closed. Decline: a notice, then
    // closed.
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    RkWinBut* GetAcceptButton() const { return m_spAccept; }
    // The coin texts: copper, silver, gold, gem.
    RkWinText* GetCoinText(int iCoin) const;
    RkWinText* GetMessage(int iIndex) const;
    std::int32_t GetValue(int iIndex) const { return iIndex == 0 ? m_iValue1 : m_iValue2; }

private:
    NiPointer<RkWinBut> m_spAccept;
    NiPointer<RkWinText> m_aspCoins[kCoinCount];
    NiPointer<RkWinText> m_aspMessages[2];
    std::int32_t m_iValue1 = 0;
    std::int32_t m_iValue2 = 0;
};
