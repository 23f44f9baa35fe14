/*
 * Compares each count-down window's remaining time with its open state and shows or closes it only
 * when the two disagree, so repeated calls change nothing.
 */
#include "game/CountdownWindows.h"

#include "game/GameFrameWork.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"

void FollowCountdownWindows(GameFrameWork& kGame) {
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    if (!pkManager) {
        return;
    }
    for (const GameWinSlot eSlot : {GameWinSlot::KQuestTimeWin, GameWinSlot::IDTimeWin}) {
        RkWin* pkWin = kGame.GetWin(eSlot);
        const ICountdownView* pkCount = kGame.GetView<ICountdownView>(eSlot);
        // A slot lacking its window or view is passed over, and the other is still handled.
        if (!pkWin || !pkCount) {
            continue;
        }
        const bool bOpen = pkManager->IsOpen(pkWin);
        if (pkCount->GetTimeLeft() > 0 && !bOpen) {
            GameFrameWork::ShowOnScreen(pkWin);
        } else if (pkCount->GetTimeLeft() == 0 && bOpen) {
            GameFrameWork::CloseOnScreen(pkWin);
        }
    }
}
