#include "ui/SharedTooltip.h"

#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"
#include "ui/UIUtil.h"

namespace {

// The object lies in the window's scene tree (the window itself counts): the walk follows
// scene parents, as a list's cells sit under nodes that are not windows.
bool InTreeOf(const NiAVObject* pkObject, const RkWin* pkWin) {
    for (; pkObject; pkObject = pkObject->GetParent()) {
        if (pkObject == pkWin) {
            return true;
        }
    }
    return false;
}

} // namespace

bool IsSharedTooltipOf(const RkWin* pkWin) {
    const RkWin* pkTip = GetSharedTooltipWin();
    if (!pkWin || !pkTip || !pkTip->IsShown()) {
        return false;
    }
    // The owner is only known while the tooltip is placed; the manager's window under the
    // mouse is the one whose tooltip the frame shows.
    const RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    return InTreeOf(pkTip->GetTooltipOwner(), pkWin) || (pkMgr && InTreeOf(pkMgr->GetMouseOverWin(), pkWin));
}

void HideSharedTooltipOf(const RkWin* pkWin) {
    if (IsSharedTooltipOf(pkWin)) {
        GetSharedTooltipWin()->Show(false);
    }
}
