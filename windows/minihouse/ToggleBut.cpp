/*
 * Maps the button states to sprite frames and lets a released chip fall back to the pressed look
 * whenever the mouse is not over it. SetReleased stores the flag, and FollowMouse applies it again
 * after each input step or mouse leave. SetState ignores a repeated state, so the frame changes
 * only on a real transition.
 */
#include "windows/minihouse/ToggleBut.h"

#include "ui/RkSprData.h"
#include "ui/RkWinFactory.h"

ToggleBut* ToggleBut::New(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent,
                          std::int32_t iCommandId) {
    return NewRegisteredWindow<ToggleBut>(
        [&](ToggleBut& kBut) { return kBut.Create(x, y, pkData, pkParent, iCommandId); });
}

bool ToggleBut::Create(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent,
                       std::int32_t iCommandId) {
    if (!pkData || !RkWinSpr::Create(x, y, pkData, pkParent, nullptr, 0)) {
        return false;
    }
    m_uiFrameCount = pkData->GetFrameCount();
    m_uiState = STATE_NORMAL;
    // The state is first set to normal because SetState returns early on an equal state; this way
    // the pressed frame is really applied.
    SetState(STATE_PRESSED);
    SetCommandId(iCommandId);
    m_bReleased = false;
    return true;
}

void ToggleBut::FireCommand() {
    if (RkWin* pkParent = GetParentWin()) {
        RkWin::PostCommand(pkParent, m_iCommandId, 1);
    }
}

void ToggleBut::FollowMouse(bool bInside) {
    if (bInside) {
        SetState(m_bPressed ? STATE_PRESSED : STATE_OVER);
        return;
    }
    SetState(m_bPressed ? STATE_OVER : STATE_NORMAL);
    if (m_bReleased) {
        SetState(STATE_PRESSED);
    }
}

void ToggleBut::ProcessInput(bool& bTook) {
    if (!IsActive()) {
        return;
    }
    RkWinBut::ProcessInput(bTook);
    FollowMouse(bTook);
}

void ToggleBut::OnMouseLeave() {
    FollowMouse(false);
}

void ToggleBut::SetState(std::uint32_t uiState) {
    if (uiState == m_uiState) {
        return;
    }
    OnStateChanged(uiState);
    m_uiState = uiState;
    switch (uiState) {
    case STATE_NORMAL:
        SetFrame(0);
        break;
    case STATE_PRESSED:
        // Each look needs its own frame count and otherwise falls back to frame 0: with two
        // frames, over and disabled both show frame 0.
        SetFrame(m_uiFrameCount >= 2 ? 1u : 0u);
        break;
    case STATE_OVER:
        SetFrame(m_uiFrameCount >= 3 ? 2u : 0u);
        break;
    case STATE_DISABLED:
        SetFrame(m_uiFrameCount > 3 ? 3u : 0u);
        break;
    default:
        break;
    }
}

// An inactive button keeps its look and only remembers the flag.
void ToggleBut::SetReleased(bool bReleased) {
    m_bReleased = bReleased;
    if (IsActive()) {
        SetState(bReleased ? STATE_PRESSED : STATE_NORMAL);
    }
}
