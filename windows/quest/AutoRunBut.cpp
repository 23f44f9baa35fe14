/*
 * Creates the button with its fixed command and, ahead of the base class's input handling, claims
 * the mouse for it when the cursor is inside and no window holds that claim yet.
 */
#include "windows/quest/AutoRunBut.h"

#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"

AutoRunBut* AutoRunBut::New(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent) {
    return NewRegisteredWindow<AutoRunBut>([&](AutoRunBut& kBut) {
        return kBut.CreateBut(x, y, pkData, pkParent, kCommand, nullptr, 0);
    });
}

void AutoRunBut::ProcessInput(bool& bTook) {
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    // An existing claim is left alone, so the first window to register keeps the cursor.
    if (pkManager && IsShown() && !pkManager->GetMouseOverWin() && IsInside(ms_iMouseX, ms_iMouseY)) {
        pkManager->SetMouseOverWin(this);
    }
    RkWinBut::ProcessInput(bTook);
}
