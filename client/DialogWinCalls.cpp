/*
 * Unpacks a general call record into the typed calls of one amount dialog. The operation decides
 * which class is expected and a dynamic cast checks the window against it; a null window or one of
 * another class is left alone. The result is 0 on every path, so it doesn't tell whether the call
 * reached a dialog.
 */
#include "client/DialogWinCalls.h"

#include "game/DialogWinCall.h"
#include "windows/items/DivideWin.h"
#include "windows/items/HolyRewardMoneyWin.h"
#include "windows/items/MoneyWin.h"

std::int64_t RunDialogWinCall(RkWin* pkWin, const DialogWinCall& kCall) {
    const auto value = [&](int i) { return static_cast<std::int32_t>(kCall.m_aiValues[i]); };
    switch (kCall.m_eOp) {
    case DialogWinOp::OpenDivide:
        if (auto* pkDivide = dynamic_cast<DivideWin*>(pkWin)) {
            pkDivide->SetRequesterFlag(value(2));
            pkDivide->Open(kCall.m_pkOwner, value(0), static_cast<std::uint32_t>(kCall.m_aiValues[1]),
                           kCall.m_apcTexts[0]);
        }
        return 0;
    case DialogWinOp::OpenMoney:
        if (auto* pkMoney = dynamic_cast<MoneyWin*>(pkWin)) {
            pkMoney->Open(kCall.m_pkOwner, value(0), value(1), kCall.m_apcTexts[0]);
            // The message is replaced only when a second text is given, and after Open has run.
            if (kCall.m_apcTexts[1]) {
                pkMoney->SetMessage(kCall.m_apcTexts[1]);
            }
        }
        return 0;
    case DialogWinOp::OpenHolyReward:
        if (auto* pkReward = dynamic_cast<HolyRewardMoneyWin*>(pkWin)) {
            pkReward->Open(value(0), value(1), kCall.m_apcTexts[0], kCall.m_apcTexts[1]);
        }
        return 0;
    case DialogWinOp::SetHolyRewardAmount:
        if (auto* pkReward = dynamic_cast<HolyRewardMoneyWin*>(pkWin)) {
            // Read straight from the record because value() cuts to 32 bits: an amount of
            // 5000000000 would come out of it as 705032704.
            pkReward->SetAmount(static_cast<std::uint64_t>(kCall.m_aiValues[0]));
        }
        return 0;
    }
    return 0;
}
