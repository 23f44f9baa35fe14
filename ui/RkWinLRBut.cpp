/*
 * Gives a button a second command, posted to the parent window when the right mouse button clicks
 * it. Creation lets the base button build itself with the left command and then stores the right
 * one. Each input step runs the base button's step first and the right button's afterwards, over
 * mouse states shared by all windows.
 */
#include "ui/RkWinBut.h"

#include "ui/RkWinFactory.h"

RkWinLRBut* RkWinLRBut::NewSized(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                                 NiNode* pkParent, std::int32_t iCommandId,
                                 std::int32_t iRightCommandId) {
    return NewRegisteredWindow<RkWinLRBut>([&](RkWinLRBut& kBut) {
        return kBut.CreateSized(x, y, w, h, pkParent, iCommandId, iRightCommandId);
    });
}

bool RkWinLRBut::CreateSized(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                             NiNode* pkParent, std::int32_t iCommandId,
                             std::int32_t iRightCommandId) {
    // The right id is stored only once the base button exists; a failed base creation leaves it
    // untouched.
    if (!RkWinBut::CreateSized(x, y, w, h, pkParent, iCommandId, nullptr, 0)) {
        return false;
    }
    SetRightCommandId(iRightCommandId);
    return true;
}

bool RkWinLRBut::CreateFromTextureGrid(std::int32_t x, std::int32_t y, NiSourceTexture* pkTexture,
                                       bool bBuildMask, const RkSprRect* pkRects,
                                       std::uint32_t uiCount, NiNode* pkParent,
                                       std::int32_t iCommandId, std::int32_t iRightCommandId) {
    // The smart pointer keeps the sprite data alive while CreateBut runs. Null data ends the
    // creation before a button is built.
    RkSprDataPtr spData = CreateSprDataFromTextureGrid(pkTexture, bBuildMask, pkRects, uiCount);
    return spData && CreateBut(x, y, spData, pkParent, iCommandId, iRightCommandId);
}

bool RkWinLRBut::CreateBut(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent,
                           std::int32_t iCommandId, std::int32_t iRightCommandId) {
    if (!RkWinBut::CreateBut(x, y, pkData, pkParent, iCommandId, nullptr, 0)) {
        return false;
    }
    SetRightCommandId(iRightCommandId);
    return true;
}

void RkWinLRBut::FireRightCommand() {
    if (RkWin* pkParent = GetParentWin()) {
        RkWin::PostCommand(pkParent, m_iRightCommandId, m_pRightCommandData);
    }
}

void RkWinLRBut::ProcessInput(bool& bTook) {
    // An inactive button leaves bTook as the caller passed it.
    if (!IsActive()) {
        return;
    }
    Bool* const apkStates[] = {&ms_kLButtonPressed, &ms_kLButtonReleased, &ms_kRButtonPressed,
                               &ms_kRButtonReleased};
    // One extra count each, so the left step below cannot use up the right events (nor
    // the left ones before the test whether a left event is still pending).
    for (Bool* pkState : apkStates) {
        if (pkState->m_iCount != 0) {
            ++pkState->m_iCount;
        }
    }
    RkWinBut::ProcessInput(bTook);

    // The right button only when no left event is pending.
    if (!ms_kLButtonPressed.IsSet() && !ms_kLButtonReleased.IsSet()) {
        Bool& kPressed = ms_kRButtonPressed;
        Bool& kReleased = ms_kRButtonReleased;
        // Cleared first, so that a marker found set after StepClick belongs to this step and its
        // event is consumed exactly once below.
        kPressed.m_bMarker = false;
        kReleased.m_bMarker = false;
        StepClick(kPressed, kReleased, bTook, [this] { FireRightCommand(); });
        // A toggled button keeps its pressed look here as well: the left step has set it.
        if (!m_bToggled) {
            // Held and under the mouse shows pressed; held with the mouse moved away shows only
            // the over look.
            if (bTook) {
                SetState(m_bPressed ? STATE_PRESSED : STATE_OVER);
            } else {
                SetState(m_bPressed ? STATE_OVER : STATE_NORMAL);
            }
        }
        for (Bool* pkState : {&kPressed, &kReleased}) {
            if (pkState->m_bMarker) {
                pkState->Consume();
                pkState->m_bMarker = false;
            }
        }
    }
    // Balances the extra counts given above, so no path may return between the two loops.
    for (Bool* pkState : apkStates) {
        pkState->Consume();
    }
}
