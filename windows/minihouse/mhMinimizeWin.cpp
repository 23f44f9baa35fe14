/*
 * Builds a window that is nothing more than one picture button, stands it at a fixed ratio of the
 * screen, and turns a click into a queued framework message. Create has to succeed before there is
 * a button to click. OnCommand leaves the window as it is, so closing it is up to whoever handles
 * the message.
 */
#include "windows/minihouse/mhMinimizeWin.h"

#include "data/TextData.h"
#include "engine/core/NiSystem.h"
#include "game/GameFrameWork.h"
#include "ui/RkSprData.h"
#include "ui/RkWinBut.h"
#include "ui/UIUtil.h"

mhMinimizeWin::~mhMinimizeWin() = default;

mhMinimizeWin* mhMinimizeWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<mhMinimizeWin>(pkOwner);
}

bool mhMinimizeWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout(kLayoutFile, spLayout)) {
        if (NiMessageBoxHook) {
            NiMessageBoxHook("Game\\MyHomeMinButton.nif load fail", "LoadFail", 0);
        }
        return false;
    }
    std::int32_t x = 0, y = 0;
    RkSprDataPtr spData = CreateSprDataFromLayout(spLayout, "MyHomeBtnNor", x, y);
    // A layout that lacks one of the pictures ends the build here, before any window is created.
    if (!spData || !spData->AddFrame(spLayout, "MyHomeBtnClick") || !spData->AddFrame(spLayout, "MyHomeBtnOver")) {
        return false;
    }
    // No frame of its own: the window is the button's size.
    if (!RkWin::Create(0, 0, spData->GetFrameWidth(0), spData->GetFrameHeight(0), nullptr, "mhMinimizeWin", 0)) {
        return false;
    }
    SetOwner(pkOwner);
    m_pkButton = RkWinBut::New(0, 0, spData, this, 0, nullptr, 0);
    if (m_pkButton) {
        const char* pcTip = TextData2::GetText(kTipText);
        m_pkButton->SetTooltipWin(GetSharedTooltipWin());
        m_pkButton->SetTooltipText(pcTip ? pcTip : "");
    }
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.9f, 0.3f);
    // The window already exists at this point, but without its button it could never be clicked,
    // so the build counts as failed.
    return m_pkButton != nullptr;
}

void mhMinimizeWin::OnCommand(std::int32_t iId, std::intptr_t) {
    if (iId != 0) {
        return;
    }
    // The cast gives null for a missing owner or one of another type, and the click then does
    // nothing.
    if (auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork)) {
        pkGame->QueueMessage(kRestoreMessage, 0, 0);
    }
}
