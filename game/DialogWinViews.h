#pragma once
// What the game tells the amount dialogs that sit above it: the quantity dialog, the money
// entry dialog and the reward money dialog. A dialog whose class is not built yet has no
// view (game/GameWinView.h).

#include "game/GameWinView.h"

#include <cstdint>

class RkWin;

// DivideWin: the requester's flag; opened for the requester with the request kind, the
// upper bound and the caption.
class IDivideView : public virtual IGameWinView {
public:
    virtual void SetRequesterFlag(std::int32_t iFlag) = 0;
    virtual void Open(RkWin* pkRequester, std::int32_t iKind, std::uint32_t uiBound, const char* pcCaption) = 0;
};

// MoneyWin: opened for the owner with the OK and cancel commands and the caption; its
// message.
class IMoneyView : public virtual IGameWinView {
public:
    virtual void Open(RkWin* pkOwner, std::int32_t iOkCommand, std::int32_t iCancelCommand,
                      const char* pcCaption) = 0;
    virtual void SetMessage(const char* pcText) = 0;
};

// HolyRewardMoneyWin: opened with the two values and the two messages (each only when
// given); the amount shown.
class IHolyRewardMoneyView : public virtual IGameWinView {
public:
    virtual void Open(std::int32_t iValue1, std::int32_t iValue2, const char* pcText1, const char* pcText2) = 0;
    virtual void SetAmount(std::uint64_t uiAmount) = 0;
};
