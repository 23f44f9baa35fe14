/*
 * Loads six pictures, kept as three pairs of normal and pressed, and switches them by state
 * number. Every change of picture goes through SetSprites: SetMode and the open and close handlers
 * call it for whole pairs, while Update calls it to flip the control pair as long as m_bBlink is
 * set. The time of the last flip is shared by all windows of this class.
 */
#include "windows/minihouse/mhMouseControlWin.h"

#include "engine/core/NiSystem.h"

namespace {

constexpr const char* kSpriteNodes[mhMouseControlWin::kSpriteCount] = {
    "TurnL", "TurnLClick", "TurnR", "TurnRClick", "CtrlNor", "CtrlClick"};

// One blink clock for every sign.
float g_fLastBlink = 0.0f;

} // namespace

mhMouseControlWin* mhMouseControlWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<mhMouseControlWin>(pkOwner);
}

bool mhMouseControlWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout(kLayoutFile, spLayout)) {
        if (NiMessageBoxHook) {
            NiMessageBoxHook("Game\\MyHomeMouseControl.nif load fail", "LoadFail", 0);
        }
        return false;
    }
    if (!CreateEmpty(0, 0, nullptr, pkOwner, "mhMouseControlWin", 0)) {
        return false;
    }
    for (std::size_t i = 0; i < kSpriteCount; ++i) {
        m_apSprites[i] = AddLayoutSprite(spLayout, kSpriteNodes[i], 0);
        // A picture missing from the layout leaves a null entry and does not fail the build, so
        // later uses of the array test for null.
        if (m_apSprites[i]) {
            m_apSprites[i]->Enable(false);
        }
    }
    return true;
}

void mhMouseControlWin::SetSprites(int iState, bool bShow) {
    auto show = [this](Sprite eSprite, bool bOn) {
        if (RkWinSpr* pkSprite = m_apSprites[eSprite]) {
            pkSprite->Show(bOn);
        }
    };
    switch (iState) {
    case 0:
    case 2:
    case 4: {
        // An even state is the index of a normal picture, with its pressed partner one above.
        // State 4 with bShow true shows picture 4 and hides 5; with false they swap, which is what
        // the blink relies on.
        const auto eFirst = static_cast<Sprite>(iState);
        show(eFirst, bShow);
        show(static_cast<Sprite>(eFirst + 1), !bShow);
        break;
    }
    case 1:
    case 3:
    case 5: {
        const auto eSecond = static_cast<Sprite>(iState);
        show(eSecond, bShow);
        show(static_cast<Sprite>(eSecond - 1), !bShow);
        break;
    }
    case 7:
    case 8:
    case 9: {
        // Maps 7, 8 and 9 to the first picture of a pair: 0, 2 and 4.
        const auto eFirst = static_cast<Sprite>((iState - 7) * 2);
        show(eFirst, bShow);
        show(static_cast<Sprite>(eFirst + 1), bShow);
        break;
    }
    case 10:
        SetSprites(7, bShow);
        SetSprites(8, bShow);
        SetSprites(9, bShow);
        break;
    default:
        break;
    }
}

void mhMouseControlWin::SetMode(int iMode) {
    m_iMode = iMode;
    m_bBlink = iMode != 0;
    SetSprites(7, iMode != 0);
    SetSprites(8, iMode != 0);
    SetSprites(4, true);
}

bool mhMouseControlWin::IsSpriteShown(Sprite eSprite) const {
    return eSprite < kSpriteCount && m_apSprites[eSprite] && m_apSprites[eSprite]->IsShown();
}

std::int32_t mhMouseControlWin::GetOffsetX() const {
    const RkWinSpr* pkArrow = m_apSprites[kTurnL];
    if (!pkArrow) {
        return 1;
    }
    const RkWinSpr* pkCtrl = m_apSprites[kCtrl];
    // With a control sign 40 wide and an arrow 30 wide this gives 20 + 30 - 5 = 45.
    return (pkCtrl ? pkCtrl->GetWidth() / 2 : 0) + pkArrow->GetWidth() - 5;
}

std::int32_t mhMouseControlWin::GetOffsetY() const {
    const RkWinSpr* pkArrow = m_apSprites[kTurnL];
    if (!pkArrow || pkArrow->GetHeight() == 0) {
        return 1;
    }
    return pkArrow->GetHeight() / 2;
}

void mhMouseControlWin::OnOpen() {
    RkWinFrame::OnOpen();
    SetPos(ms_iMouseX, ms_iMouseY);
    // Each opening starts with the arrows hidden and the blink off, so a mode has to be set after
    // the window opens to be seen.
    m_bBlink = false;
    SetSprites(7, false);
    SetSprites(8, false);
    SetSprites(4, true);
}

void mhMouseControlWin::OnClose() {
    SetSprites(10, false);
    RkWinFrame::OnClose();
}

void mhMouseControlWin::Update(float fTime) {
    // After a flip at 10.0 the next comes on the first frame later than 10.3. The flip reads
    // whether the normal picture is shown and asks for the opposite, so no separate phase is kept.
    if (m_bBlink && fTime > g_fLastBlink + kBlinkSeconds) {
        SetSprites(4, !IsSpriteShown(kCtrl));
        g_fLastBlink = fTime;
    }
    RkWinFrame::Update(fTime);
}
