/*
 * Makes a button that is also a drop target and answers a drop by firing its own command.
 */
#include "windows/items/InvTabButWin.h"

#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"

InvTabButWin* InvTabButWin::New(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent,
                                std::int32_t iCommandId) {
    return NewRegisteredWindow<InvTabButWin>(
        [&](InvTabButWin& kTab) { return kTab.CreateTab(x, y, pkData, pkParent, iCommandId); });
}

bool InvTabButWin::CreateTab(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent,
                             std::int32_t iCommandId) {
    return CreateBut(x, y, pkData, pkParent, iCommandId, nullptr, 0);
}

bool InvTabButWin::CanDropHere(RkWinDrop*, std::int32_t, std::int32_t) {
    // The flag goes up before the command, so whatever the command sets off already finds the drag
    // marked as kept.
    RkWinMgr::ms_bKeepDrag = true;
    FireCommand();
    return true;
}
