/*
 * Makes a window of one button that opens or closes the play guide. Frame and button come from the
 * same layout node, and a click arrives in OnCommand, which asks the game framework through
 * ToggleGuide whether the guide is on screen.
 */
#include "windows/quest/PlayGuideMinWin.h"

#include "game/GameFrameWork.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkWinFactory.h"
#include "ui/UIUtil.h"

namespace {

// The button's place: this far across and down the screen.
constexpr float kMinWinAcross = 0.9f;
constexpr float kMinWinDown = 0.66f;

} // namespace

PlayGuideMinWin* PlayGuideMinWin::New(IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<PlayGuideMinWin>([&](PlayGuideMinWin& kWin) { return kWin.Create(pkOwner); });
}

bool PlayGuideMinWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout(kLayoutFile, spLayout)) {
        return false;
    }
    NiSourceTexture* pkTexture = GetInterfaceTexture(kInterfaceTexture);
    if (!CreateFrameFromLayout(spLayout, "MinimumNor", pkOwner, "PlayGuideMinWin", pkTexture)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    // The node's own corner becomes the origin, so the button sits at the window's top left
    // instead of at its layout position.
    if (GetLayoutNodeRect(spLayout, "MinimumNor", x, y, w, h)) {
        kBuilder.SetOrigin(x, y);
    }
    kBuilder.CreateBut(CMD_TOGGLE, "MinimumNor", "MinimumClick", "MinimumOver", nullptr, pkTexture);
    SetMovable(false);
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, kMinWinAcross, kMinWinDown);
    return true;
}

void PlayGuideMinWin::ToggleGuide() {
    // With an owner that is not a GameFrameWork the cast gives null and the click does nothing.
    GameFrameWork* pkGame = dynamic_cast<GameFrameWork*>(GetOwnerFrameWork());
    if (!pkGame) {
        return;
    }
    if (GameFrameWork::IsOnScreen(pkGame->GetWin(GameWinSlot::PlayGuideWin))) {
        pkGame->ClosePlayGuideWin();
    } else {
        pkGame->ShowPlayGuideWin();
    }
}

void PlayGuideMinWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    if (iId == CMD_TOGGLE) {
        ToggleGuide();
        return;
    }
    // Other commands keep the frame's own handling.
    RkWinFrame::OnCommand(iId, data);
}
