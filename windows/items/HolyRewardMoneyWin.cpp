/*
 * Runs a modal dialog that offers an amount of money and takes the player's yes or no. Create
 * builds the frame from the layout and keeps the accept button, the coin texts and the two
 * messages; Open sets the messages and shows the dialog, SetAmount fills the coins, and OnCommand
 * answers and closes. Open does not touch the amount, so SetAmount has to be called for the coins
 * and the accept button to match the offer.
 */
#include "windows/items/HolyRewardMoneyWin.h"

#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/DialogLayout.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "windows/items/MoneyDialogParts.h"

#include <string>

HolyRewardMoneyWin::HolyRewardMoneyWin() = default;
HolyRewardMoneyWin::~HolyRewardMoneyWin() = default;

HolyRewardMoneyWin* HolyRewardMoneyWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<HolyRewardMoneyWin>(pkOwner);
}

bool HolyRewardMoneyWin::Create(IDirectMessenger* pkOwner) {
    MoneyDialogButtons kButtons;
    kButtons.m_pcOkLabel = TextData2::GetText(kAcceptLabelText2);
    kButtons.m_pcCancelLabel = TextData2::GetText(kDeclineLabelText2);
    NiNodePtr spLayout;
    if (!BuildMoneyDialog(*this, kLayoutFile, "HolyRewardMoneyWin", pkOwner, kButtons, spLayout)) {
        return false;
    }
    m_spAccept = kButtons.m_pkOk;
    for (int i = 0; i < kCoinCount; ++i) {
        m_aspCoins[i] = NewMoneyDialogText(spLayout, kMoneyInputNodes[i], this);
    }
    m_aspMessages[0] = NewMoneyDialogText(spLayout, "TextBox01", this);
    m_aspMessages[1] = NewMoneyDialogText(spLayout, "TextBox02", this);
    if (m_aspMessages[1]) {
        m_aspMessages[1]->SetText(TextData::GetText(kSecondMessageText));
    }
    CenterOnScreen(this);
    return true;
}

RkWinText* HolyRewardMoneyWin::GetCoinText(int iCoin) const {
    return iCoin >= 0 && iCoin < kCoinCount ? m_aspCoins[iCoin].Get() : nullptr;
}

RkWinText* HolyRewardMoneyWin::GetMessage(int iIndex) const {
    return iIndex >= 0 && iIndex < 2 ? m_aspMessages[iIndex].Get() : nullptr;
}

void HolyRewardMoneyWin::Open(std::int32_t iValue1, std::int32_t iValue2, const char* pcText1,
                              const char* pcText2) {
    const char* apcTexts[2] = {pcText1, pcText2};
    for (int i = 0; i < 2; ++i) {
        // A null text leaves its message as it was, so a text from an earlier Open stays when the
        // next call passes null.
        if (apcTexts[i] && m_aspMessages[i]) {
            m_aspMessages[i]->SetText(apcTexts[i]);
        }
    }
    m_iValue1 = iValue1;
    m_iValue2 = iValue2;
    if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
        pkMgr->DoModal(this);
    }
}

void HolyRewardMoneyWin::SetAmount(std::uint64_t uiAmount) {
    std::uint64_t auiParts[kCoinCount] = {};
    SplitMoneyParts(uiAmount, auiParts);
    for (int i = 0; i < kCoinCount; ++i) {
        if (m_aspCoins[i]) {
            m_aspCoins[i]->SetText(std::to_string(auiParts[i]).c_str());
        }
    }
    // An amount of 0 puts "0" in the coin texts and disables the accept button.
    if (m_spAccept) {
        m_spAccept->Enable(uiAmount != 0);
    }
}

void HolyRewardMoneyWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    CloseMoneyDialogOnEscape(this);
}

void HolyRewardMoneyWin::OnCommand(std::int32_t iId, std::intptr_t) {
    auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
    if (iId == kAcceptCommand) {
        // Without a GameFrameWork as owner no answer is sent, but the dialog still closes below.
        if (pkGame) {
            pkGame->SendHolyRewardMoney();
        }
    } else if (iId == kDeclineCommand) {
        if (pkGame) {
            pkGame->ShowSystemMessage(TextData2::GetText(kDeclinedText2));
        }
    } else {
        // An unknown command must not reach the close event, or it would shut the dialog
        // unanswered.
        return;
    }
    PostEvent(this, EVENT_CLOSE, 0, 0);
}
