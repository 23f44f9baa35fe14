// The openers of the dialogs that ask the player for one value. The text dialog and the
// number pad belong to the window framework and are called directly; the quantity, money
// and reward money dialogs sit above the game and are reached through their views.

#include "game/GameFrameWork.h"

#include "game/DialogWinViews.h"
#include "ui/CalculatorWin.h"
#include "ui/InputBox.h"
#include "ui/RkWin.h"

void GameFrameWork::OpenDivideWin(RkWin* pkOwner, std::int32_t iKind, std::uint32_t uiBound,
                                  const char* pcCaption, std::int32_t iFlag) {
    if (IDivideView* pkDialog = GetView<IDivideView>(GameWinSlot::DivideWin)) {
        pkDialog->SetRequesterFlag(iFlag);
        pkDialog->Open(pkOwner, iKind, uiBound, pcCaption);
    }
}

void GameFrameWork::OpenInputTextWin(RkWin* pkOwner, std::int32_t iKind, const char* pcCaption) {
    if (auto* pkDialog = dynamic_cast<InputTextWin*>(GetWin(GameWinSlot::InputTextWin))) {
        pkDialog->Open(pkOwner, iKind, pcCaption);
    }
}

void GameFrameWork::OpenMoneyWin(RkWin* pkOwner, std::int32_t iOkCommand,
                                 std::int32_t iCancelCommand, const char* pcCaption,
                                 const char* pcMessage) {
    if (IMoneyView* pkDialog = GetView<IMoneyView>(GameWinSlot::MoneyWin)) {
        pkDialog->Open(pkOwner, iOkCommand, iCancelCommand, pcCaption);
        if (pcMessage) {
            pkDialog->SetMessage(pcMessage);
        }
    }
}

void GameFrameWork::OpenHolyRewardMoneyWin(std::int32_t iValue1, std::int32_t iValue2,
                                           const char* pcText1, const char* pcText2) {
    RkWin* pkWin = GetWin(GameWinSlot::HolyRewardMoneyWin);
    if (auto* pkDialog = ViewOf<IHolyRewardMoneyView>(pkWin); pkDialog && !pkWin->IsShownWithParents()) {
        pkDialog->Open(iValue1, iValue2, pcText1, pcText2);
    }
}

void GameFrameWork::SetHolyRewardAmount(std::uint64_t uiAmount) {
    if (auto* pkDialog = GetView<IHolyRewardMoneyView>(GameWinSlot::HolyRewardMoneyWin)) {
        pkDialog->SetAmount(uiAmount);
    }
}

void GameFrameWork::OpenCalculatorWin(RkWin* pkOwner, std::int32_t iCommand,
                                      std::uint32_t uiMaximum, const char* pcMessage) {
    if (auto* pkPad = dynamic_cast<CalculatorWin*>(GetWin(GameWinSlot::CalculatorWin))) {
        pkPad->Open(pkOwner, iCommand, uiMaximum, pcMessage);
    }
}
