/*
 * Stands in for the folded dice board with a window that holds one button. A click toggles the
 * board through the running dice game task, and Update passes the frame time on to that task. The
 * task is looked up on each use instead of being kept, so a click or a frame without one does
 * nothing.
 */
#include "windows/minihouse/mhMinimizeDiceGameWin.h"

#include "engine/core/NiSystem.h"
#include "game/MHDiceGameTask.h"
#include "ui/RkSprData.h"
#include "ui/RkWinBut.h"
#include "ui/UIUtil.h"
#include "windows/minihouse/DiceWinParts.h"

#include <string>

mhMinimizeDiceGameWin* mhMinimizeDiceGameWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<mhMinimizeDiceGameWin>(pkOwner);
}

bool mhMinimizeDiceGameWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout(kLayoutFile, spLayout)) {
        if (NiMessageBoxHook) {
            NiMessageBoxHook((std::string(kLayoutFile) + " load fail").c_str(), "LoadFail", 0);
        }
        return false;
    }
    std::int32_t x = 0, y = 0;
    RkSprDataPtr spData = CreateSprDataFromLayout(spLayout, "100CopperNor", x, y);
    // The first picture creates the sprite data and the other two are added as frames, normal,
    // click, over; if one is missing, the window isn't made.
    if (!spData || !spData->AddFrame(spLayout, "100CopperClick") || !spData->AddFrame(spLayout, "100CopperOver")) {
        return false;
    }
    // No picture of its own: the window is the button's size.
    if (!RkWin::Create(0, 0, spData->GetFrameWidth(0), spData->GetFrameHeight(0), nullptr, "mhMinimizeDiceGameWin",
                       0)) {
        return false;
    }
    SetOwner(pkOwner);
    m_pkButton = RkWinBut::New(0, 0, spData, this, 0, nullptr, 0);
    if (m_pkButton) {
        m_pkButton->SetTooltipWin(GetSharedTooltipWin());
        m_pkButton->SetTooltipText(dicewin::Text2(kTipText));
    }
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.1f, 0.3f);
    // The button is the window's whole content, so Create fails without it.
    return m_pkButton != nullptr;
}

void mhMinimizeDiceGameWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    (void)data;
    if (iId != 0) {
        return;
    }
    if (MHDiceGameTask* pkTask = MHDiceGameTask::Find()) {
        pkTask->ToggleMinimize();
    }
}

void mhMinimizeDiceGameWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // The round goes on behind the folded board.
    if (MHDiceGameTask* pkTask = MHDiceGameTask::Find()) {
        pkTask->UpdateGameWin(fTime);
    }
}
