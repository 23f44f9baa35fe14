/*
 * Draws a betting button and sends its clicks to the parent window. Two inputs set the look: the
 * mouse state, through SetState, and the round's mode, through SetMode. While the mode is normal
 * or staked, ProcessInput runs the base class's left click and then the same step for the right
 * button. Once it is won, lost or frozen, SetState and ProcessInput return early and Update
 * carries the look, fading m_fAlpha and blinking the overlay child.
 */
#include "windows/minihouse/BettingBut.h"

#include "ui/RkSprData.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinSpr.h"

namespace {

// Zero-based, so a sprite needs at least four frames to get an overlay; with fewer, m_pkOverlay
// stays null and ShowOverlay does nothing.
constexpr std::uint32_t kBetOverlayFrame = 3;

} // namespace

BettingBut* BettingBut::New(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent,
                            std::int32_t iCommandId) {
    return NewRegisteredWindow<BettingBut>(
        [&](BettingBut& kBut) { return kBut.Create(x, y, pkData, pkParent, iCommandId); });
}

bool BettingBut::Create(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent,
                        std::int32_t iCommandId) {
    if (!pkData || !RkWinSpr::Create(x, y, pkData, pkParent, nullptr, 0)) {
        return false;
    }
    m_uiFrameCount = pkData->GetFrameCount();
    m_uiState = STATE_NORMAL;
    SetFrame(0);
    SetCommandId(iCommandId);
    m_fAlpha = 1.0f;
    m_iMode = MODE_NORMAL;
    m_fBlink = 0.0f;
    m_bFadingIn = true;
    m_bBlinkOn = false;
    m_kClock.Restart();
    // The highlight is the fourth frame drawn over the button, never its own face.
    if (m_uiFrameCount > kBetOverlayFrame) {
        m_pkOverlay = RkWinSpr::New(0, 0, pkData, this, nullptr, 0);
        if (m_pkOverlay) {
            // The overlay shares the button's sprite data and sits at its corner. It is disabled
            // so that it does not take the mouse from the button below.
            m_pkOverlay->SetFrame(kBetOverlayFrame);
            m_pkOverlay->Enable(false);
            m_pkOverlay->Show(false);
        }
    }
    return true;
}

void BettingBut::ShowOverlay(bool bShow) {
    if (m_pkOverlay) {
        m_pkOverlay->Show(bShow);
    }
}

bool BettingBut::IsOverlayShown() const {
    return m_pkOverlay && m_pkOverlay->IsShown();
}

void BettingBut::FireCommand() {
    if (RkWin* pkParent = GetParentWin()) {
        RkWin::PostCommand(pkParent, m_iCommandId, 1);
    }
}

void BettingBut::FireRightCommand() {
    if (RkWin* pkParent = GetParentWin()) {
        RkWin::PostCommand(pkParent, m_iCommandId, 0);
    }
}

void BettingBut::ProcessInput(bool& bTook) {
    if (m_iMode == MODE_WON || m_iMode == MODE_LOST || m_iMode == MODE_FROZEN) {
        // A won button keeps its overlay as it is, because Update blinks it.
        if (m_iMode != MODE_WON) {
            ShowOverlay(false);
        }
        return;
    }
    if (!IsActive()) {
        return;
    }
    Bool* const apkStates[] = {&ms_kLButtonPressed, &ms_kLButtonReleased, &ms_kRButtonPressed, &ms_kRButtonReleased};
    // One extra count each, so that the left step cannot use up the right events.
    for (Bool* pkState : apkStates) {
        // A count of zero stays zero: raising it would make up a click that did not happen.
        if (pkState->m_iCount != 0) {
            ++pkState->m_iCount;
        }
    }
    RkWinBut::ProcessInput(bTook);
    // The right button gets its turn only when no left event is set.
    if (!ms_kLButtonPressed.IsSet() && !ms_kLButtonReleased.IsSet()) {
        Bool& kPressed = ms_kRButtonPressed;
        Bool& kReleased = ms_kRButtonReleased;
        // Cleared first, so that a marker found set after StepClick belongs to this step and its
        // event is consumed.
        kPressed.m_bMarker = false;
        kReleased.m_bMarker = false;
        StepClick(kPressed, kReleased, bTook, [this] { FireRightCommand(); });
        if (bTook) {
            SetState(m_bPressed ? STATE_PRESSED : STATE_OVER);
        } else {
            SetState(m_bPressed ? STATE_OVER : STATE_NORMAL);
        }
        for (Bool* pkState : {&kPressed, &kReleased}) {
            if (pkState->m_bMarker) {
                pkState->Consume();
                pkState->m_bMarker = false;
            }
        }
    }
    for (Bool* pkState : apkStates) {
        pkState->Consume();
    }
    ShowOverlay(m_bHighlight);
}

void BettingBut::SetState(std::uint32_t uiState) {
    if (m_iMode == MODE_WON || m_iMode == MODE_LOST || m_iMode == MODE_FROZEN || uiState == m_uiState) {
        return;
    }
    OnStateChanged(uiState);
    m_uiState = uiState;
    if (!m_bHighlight) {
        ShowOverlay(false);
    }
    if (m_iMode == MODE_STAKED) {
        // A staked button shows frame 1 whatever the mouse does.
        SetFrame(m_uiFrameCount > 3 ? 1u : 0u);
        return;
    }
    switch (uiState) {
    case STATE_OVER:
        SetFrame(m_uiFrameCount >= 3 ? 1u : 0u);
        break;
    case STATE_DISABLED:
        SetFrame(m_uiFrameCount > 3 ? 2u : 0u);
        break;
    default:
        SetFrame(0);
        if (uiState >= STATE_PLAIN) {
            // STATE_PLAIN is stored as STATE_NORMAL, so the next STATE_PLAIN still differs from
            // the stored state and redraws frame 0.
            m_uiState = STATE_NORMAL;
        }
        break;
    }
}

void BettingBut::SetFace(std::uint32_t uiFrame) {
    SetFrame(uiFrame);
    ShowOverlay(m_bHighlight);
}

void BettingBut::SetMode(std::int32_t iMode) {
    m_iMode = iMode;
    if (iMode == MODE_LOST) {
        // Clearing this flag is what starts the fade down in Update.
        m_bFadingIn = false;
        m_uiAfterFade = 2;
        if (m_uiFrameCount < 3) {
            ShowOverlay(false);
        }
    } else if (iMode == MODE_WON) {
        m_bFadingIn = true;
        m_uiAfterFade = 1;
    }
}

void BettingBut::ResetLook() {
    m_iMode = MODE_NORMAL;
    m_bHighlight = false;
    m_fBlink = 0.0f;
    m_bBlinkOn = false;
    m_bFadingIn = true;
    SetFace(0);
    m_fAlpha = 1.0f;
    ApplyAlpha();
}

void BettingBut::SetBoardAlpha(float fAlpha) {
    m_fBoardAlpha = fAlpha;
    ApplyAlpha();
}

void BettingBut::ApplyAlpha() {
    // The two fades multiply: 0.5 on the button and 0.5 on the board give 0.25.
    SetAlpha(m_fAlpha * m_fBoardAlpha);
}

void BettingBut::Update(float fTime) {
    RkWinBut::Update(fTime);
    m_kClock.Tick(fTime);
    const float fDelta = m_kClock.m_fDelta;
    if (!m_bFadingIn) {
        if (m_fAlpha > kFadeFloor) {
            // Alpha falls by one per second, so the way from 1.0 to the floor of 0.1 takes about
            // 0.9 s.
            m_fAlpha -= fDelta;
        } else {
            // Faded out: the result's frame shows and the button fades back in.
            SetFace(m_uiAfterFade);
            m_bFadingIn = true;
        }
        ApplyAlpha();
        return;
    }
    if (m_fAlpha < 1.0f) {
        m_fAlpha += fDelta;
        if (m_fAlpha > 1.0f) {
            m_fAlpha = 1.0f;
        }
        ApplyAlpha();
    }
    if (m_iMode == MODE_WON) {
        m_fBlink += fDelta;
        if (m_fBlink > kBlinkSeconds) {
            m_bBlinkOn = !IsOverlayShown();
            ShowOverlay(m_bBlinkOn);
            m_fBlink = 0.0f;
        }
    }
}
