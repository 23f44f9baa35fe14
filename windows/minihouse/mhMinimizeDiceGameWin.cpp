#include "windows/minihouse/mhMinimizeDiceGameWin.h"

#include "engine/core/NiSystem.h"
#include "game/GameFrameWork.h"
#include "ui/RkSprData.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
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
    return m_pkButton != nullptr;
}

void mhMinimizeDiceGameWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    (void)data;
    if (iId != 0) {
        return;
    }
    GameFrameWork* pkGame = dicewin::Game(*this);
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    RkWin* pkBoard = pkGame ? pkGame->GetWin(GameWinSlot::MiniHouseDiceGameWin) : nullptr;
    if (!pkManager || !pkBoard) {
        return;
    }
    // The board and this button swap places.
    if (pkManager->IsOpen(pkBoard)) {
        pkManager->Close(pkBoard);
        pkManager->Open(this);
    } else {
        pkManager->Close(this);
        pkManager->Open(pkBoard);
    }
}

void mhMinimizeDiceGameWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    GameFrameWork* pkGame = dicewin::Game(*this);
    RkWin* pkBoard = pkGame ? pkGame->GetWin(GameWinSlot::MiniHouseDiceGameWin) : nullptr;
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    // The round goes on behind the folded board.
    if (pkBoard && pkManager && !pkManager->IsOpen(pkBoard)) {
        pkBoard->Update(fTime);
    }
}
