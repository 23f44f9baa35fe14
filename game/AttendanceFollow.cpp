/*
 * Polls the calendar window and passes its state on to the button's view and window, keeping
 * nothing between calls.
 */
#include "game/AttendanceViews.h"

#include "game/GameFrameWork.h"
#include "ui/RkWin.h"

void FollowAttendance(GameFrameWork& kGame) {
    const IAttendanceView* pkCalendar = kGame.GetView<IAttendanceView>(GameWinSlot::AttendCheckWin);
    IAttendButtonView* pkButton = kGame.GetView<IAttendButtonView>(GameWinSlot::AttendIconWin);
    RkWin* pkButtonWin = kGame.GetWin(GameWinSlot::AttendIconWin);
    if (!pkCalendar || !pkButton || !pkButtonWin) {
        return;
    }
    // Only switches the light on; a frame without a claimable reward leaves it as it was.
    if (pkCalendar->HasClaimableReward()) {
        pkButton->SetActive(true);
    }
    if (pkCalendar->GetToday() >= IAttendanceView::kPeriodDays && pkCalendar->IsMonthDone()) {
        pkButtonWin->Show(false);
        pkButton->SetAvailable(false);
    }
}
