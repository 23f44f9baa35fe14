#include "ui/RkWinBut.h"

#include "ui/RkWinFactory.h"

RkWinButExt* RkWinButExt::New(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent,
                              std::int32_t iCommandId, const char* pcName, std::int32_t iId) {
    return NewRegisteredWindow<RkWinButExt>([&](RkWinButExt& kBut) {
        return kBut.CreateBut(x, y, pkData, pkParent, iCommandId, pcName, iId);
    });
}

void RkWinButExt::MoveToPressed() {
    if (m_bMoveOnPress) {
        SetPos(m_iRestX + m_iPressDX, m_iRestY + m_iPressDY);
    }
}

void RkWinButExt::SetState(std::uint32_t uiState) {
    if (uiState == m_uiState) {
        return;
    }
    m_uiState = uiState;
    switch (uiState) {
    case STATE_NORMAL:
        SetFrame(0);
        if (m_bMoveOnPress) {
            SetPos(m_iRestX, m_iRestY);
        }
        break;
    case STATE_PRESSED:
        // The pressed look is the over frame; a button without one keeps frame 0 rather
        // than showing nothing while it is held.
        SetFrame(m_uiFrameCount > 2 ? 2u : 0u);
        MoveToPressed();
        break;
    case STATE_OVER:
        if (m_uiFrameCount > 2) {
            SetFrame(2);
            MoveToPressed();
        } else {
            // Without an over frame hovering looks like resting, at the rest position too
            // (a button released over itself would otherwise stay down).
            SetFrame(0);
            if (m_bMoveOnPress) {
                SetPos(m_iRestX, m_iRestY);
            }
        }
        break;
    case STATE_DISABLED:
        SetFrame(m_uiFrameCount > 3 ? 3u : 0u);
        break;
    default:
        break;
    }
}

void RkWinButExt::ProcessInput(bool& bTook) {
    if (!IsActive()) {
        return;
    }
    Bool& kPressed = ms_kLButtonPressed;
    Bool& kReleased = ms_kLButtonReleased;
    // Only the press and the release are kept from the base step; the held state is left
    // to it.
    for (Bool* pkState : {&kPressed, &kReleased}) {
        if (pkState->m_iCount != 0) {
            ++pkState->m_iCount;
        }
    }
    RkWin::ProcessInput(bTook);
    kPressed.m_bMarker = false;
    kReleased.m_bMarker = false;

    StepClick(kPressed, kReleased, bTook, [this] { FireCommand(); });

    if (bTook) {
        if (m_bPressed) {
            SetState(STATE_PRESSED);
        } else {
            SetState(STATE_OVER);
            m_bDraggedOut = false;
        }
    } else if (!m_bPressed) {
        SetState(STATE_NORMAL);
        m_bDraggedOut = false;
    } else if (m_bDragOutDetect) {
        m_bDraggedOut = true;
    }

    for (Bool* pkState : {&kPressed, &kReleased}) {
        if (pkState->m_bMarker) {
            pkState->Consume();
            pkState->m_bMarker = false;
        }
        pkState->Consume();
    }
}
