// The openers of the dialogs that ask the player for one value. The text dialog and the
// number pad belong to the window framework and are called directly; the quantity, money
// and reward money dialogs sit above the game and are reached through their window step.

#include "game/GameFrameWork.h"

#include "game/DialogWinCall.h"
#include "ui/CalculatorWin.h"
#include "ui/InputBox.h"
#include "ui/RkWin.h"

namespace {

std::int64_t CallDialog(RkWin* pkDialog, DialogWinOp eOp, RkWin* pkOwner = nullptr,
                        std::initializer_list<std::int64_t> kValues = {},
                        const char* pcText0 = nullptr, const char* pcText1 = nullptr) {
    if (!pkDialog) {
        return 0;
    }
    DialogWinCall kCall;
    kCall.m_eOp = eOp;
    kCall.m_pkOwner = pkOwner;
    std::size_t i = 0;
    for (std::int64_t iValue : kValues) {
        if (i < std::size(kCall.m_aiValues)) {
            kCall.m_aiValues[i++] = iValue;
        }
    }
    kCall.m_apcTexts[0] = pcText0;
    kCall.m_apcTexts[1] = pcText1;
    return RunGameWinStep(GameWinStep::DialogWinCall, pkDialog, nullptr,
                          reinterpret_cast<std::int64_t>(&kCall));
}

} // namespace

void GameFrameWork::OpenDivideWin(RkWin* pkOwner, std::int32_t iKind, std::uint32_t uiBound,
                                  const char* pcCaption, std::int32_t iFlag) {
    CallDialog(GetWin(GameWinSlot::DivideWin), DialogWinOp::OpenDivide, pkOwner,
               {iKind, uiBound, iFlag}, pcCaption);
}

void GameFrameWork::OpenInputTextWin(RkWin* pkOwner, std::int32_t iKind, const char* pcCaption) {
    if (auto* pkDialog = dynamic_cast<InputTextWin*>(GetWin(GameWinSlot::InputTextWin))) {
        pkDialog->Open(pkOwner, iKind, pcCaption);
    }
}

void GameFrameWork::OpenMoneyWin(RkWin* pkOwner, std::int32_t iOkCommand,
                                 std::int32_t iCancelCommand, const char* pcCaption,
                                 const char* pcMessage) {
    CallDialog(GetWin(GameWinSlot::MoneyWin), DialogWinOp::OpenMoney, pkOwner,
               {iOkCommand, iCancelCommand}, pcCaption, pcMessage);
}

void GameFrameWork::OpenHolyRewardMoneyWin(std::int32_t iValue1, std::int32_t iValue2,
                                           const char* pcText1, const char* pcText2) {
    RkWin* pkDialog = GetWin(GameWinSlot::HolyRewardMoneyWin);
    if (pkDialog && !pkDialog->IsShownWithParents()) {
        CallDialog(pkDialog, DialogWinOp::OpenHolyReward, nullptr, {iValue1, iValue2}, pcText1,
                   pcText2);
    }
}

void GameFrameWork::SetHolyRewardAmount(std::uint64_t uiAmount) {
    CallDialog(GetWin(GameWinSlot::HolyRewardMoneyWin), DialogWinOp::SetHolyRewardAmount, nullptr,
               {static_cast<std::int64_t>(uiAmount)});
}

void GameFrameWork::OpenCalculatorWin(RkWin* pkOwner, std::int32_t iCommand,
                                      std::uint32_t uiMaximum, const char* pcMessage) {
    if (auto* pkPad = dynamic_cast<CalculatorWin*>(GetWin(GameWinSlot::CalculatorWin))) {
        pkPad->Open(pkOwner, iCommand, uiMaximum, pcMessage);
    }
}
