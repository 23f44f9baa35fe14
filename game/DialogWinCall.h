#pragma once
// The operations the game screen asks of its amount dialogs that sit above the game: the
// quantity dialog (DivideWin), the money entry dialog (MoneyWin) and the reward money
// dialog (HolyRewardMoneyWin). Each call travels as one window step
// (GameWinStep::DialogWinCall) to the framework's member; the client's window factory hands
// it to the dialog's class. A missing dialog skips the call.

#include <cstdint>

class RkWin;

enum class DialogWinOp : std::uint16_t {
    // DivideWin: the requester's flag := value 2, then opened for `m_pkOwner` with the
    // request kind value 0, the upper bound value 1 and the caption text 0.
    OpenDivide,
    // MoneyWin: opened for `m_pkOwner` with the OK command value 0, the cancel command value
    // 1 and the caption text 0; text 1, when given, becomes its message.
    OpenMoney,
    // HolyRewardMoneyWin: opened with the values 0 and 1 and the texts 0 and 1 (each only
    // when given); shows the amount value 0 (an unsigned 64-bit amount).
    OpenHolyReward,
    SetHolyRewardAmount,
};

struct DialogWinCall {
    DialogWinOp m_eOp = DialogWinOp::OpenDivide;
    RkWin* m_pkOwner = nullptr;
    std::int64_t m_aiValues[3] = {};
    const char* m_apcTexts[2] = {};
};
