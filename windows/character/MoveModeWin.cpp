/*
 * Builds a fixed one-button window from its layout and passes the button's command on to the game
 * framework. Create must succeed before the window is of use; the click then arrives in OnCommand,
 * and no walk or run state is kept here.
 */
#include "windows/character/MoveModeWin.h"

#include "engine/core/NiSystem.h"
#include "game/GameFrameWork.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/UIUtil.h"

namespace {

constexpr float kPlaceX = 0.64f;
constexpr float kPlaceY = 0.5f;

} // namespace

MoveModeWin* MoveModeWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<MoveModeWin>(pkOwner);
}

bool MoveModeWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout(kLayoutFile, spLayout)) {
        // The hook is optional, so it is tested first. Only a layout that fails to load is
        // reported; a missing panel or button just returns false.
        if (NiMessageBoxHook) {
            NiMessageBoxHook("Game\\RunButton.nif load fail", "LoadFail", 0);
        }
        return false;
    }
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(spLayout, "Panel01", fx, fy, w, h) ||
        !CreateFrameFromLayout(spLayout, "Panel01", pkOwner, "MoveModeWin")) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    // The origin comes from Panel01, the same node the frame is built from.
    kBuilder.SetOrigin(fx, fy);
    m_pkButton = kBuilder.CreateBut(kToggleCommand, "BtnNormal", "BtnClick", "BtnOver", nullptr, nullptr);
    if (!m_pkButton) {
        return false;
    }
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, kPlaceX, kPlaceY);
    SetMovable(false);
    return true;
}

void MoveModeWin::OnCommand(std::int32_t iId, std::intptr_t) {
    if (iId != kToggleCommand) {
        return;
    }
    // At once, not queued: the button's own frame shows the new mode.
    if (auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork)) {
        pkGame->HandleMessage(kToggleMessage, 0, 0);
    }
}
