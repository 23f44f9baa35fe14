/*
 * Creates buttons and turns the shared left-button states of each input step into a look and a
 * command. ProcessInput lets the base window decide whether the mouse is over the button, passes
 * press and release to StepClick, then picks the state from the result; SetState maps that state
 * to a frame. A completed click goes through the virtual FireCommand, which is how the close
 * button reuses all of this with a different message to the parent. The left-button states are
 * static and shared with other windows, so the counts raised at the start of a step must be given
 * back at its end.
 */
#include "ui/RkWinBut.h"

#include "app/AppServices.h"
#include "ui/RkWinFactory.h"

NiImplementRTTI(RkWinBut, RkWin);

RkWinBut* RkWinBut::New(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent,
                        std::int32_t iCommandId, const char* pcName, std::int32_t iId) {
    return NewRegisteredWindow<RkWinBut>([&](RkWinBut& kBut) {
        return kBut.CreateBut(x, y, pkData, pkParent, iCommandId, pcName, iId);
    });
}

RkWinBut* RkWinBut::NewSized(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                             NiNode* pkParent, std::int32_t iCommandId, const char* pcName,
                             std::int32_t iId) {
    return NewRegisteredWindow<RkWinBut>([&](RkWinBut& kBut) {
        return kBut.CreateSized(x, y, w, h, pkParent, iCommandId, pcName, iId);
    });
}

RkWinCloseBut* RkWinCloseBut::New(std::int32_t x, std::int32_t y, RkSprData* pkData,
                                  NiNode* pkParent) {
    // The command id stays 0 because this class's FireCommand does not read it.
    return NewRegisteredWindow<RkWinCloseBut>(
        [&](RkWinCloseBut& kBut) { return kBut.CreateBut(x, y, pkData, pkParent, 0, nullptr, 0); });
}

// --- creation -------------------------------------------------------------------------------

bool RkWinBut::CreateSized(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                           NiNode* pkParent, std::int32_t iCommandId, const char* pcName,
                           std::int32_t iId) {
    // The call names RkWin directly and so passes over the sprite creation, as there is no sprite
    // data. The frame count of 0 then makes FrameOfState answer 0 for every state.
    if (!RkWin::Create(x, y, w, h, pkParent, pcName, iId)) {
        return false;
    }
    SetState(STATE_NORMAL);
    m_uiFrameCount = 0;
    SetCommandId(iCommandId);
    return true;
}

bool RkWinBut::CreateFromTextureGrid(std::int32_t x, std::int32_t y, NiSourceTexture* pkTexture,
                                     bool bBuildMask, const RkSprRect* pkRects,
                                     std::uint32_t uiCount, NiNode* pkParent,
                                     std::int32_t iCommandId) {
    // The smart pointer holds the new sprite data for the length of the CreateBut call; without
    // data no window is created.
    RkSprDataPtr spData = CreateSprDataFromTextureGrid(pkTexture, bBuildMask, pkRects, uiCount);
    return spData && CreateBut(x, y, spData, pkParent, iCommandId, nullptr, 0);
}

bool RkWinBut::CreateBut(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent,
                         std::int32_t iCommandId, const char* pcName, std::int32_t iId) {
    if (!RkWinSpr::Create(x, y, pkData, pkParent, pcName, iId)) {
        return false;
    }
    SetState(STATE_NORMAL);
    m_uiFrameCount = pkData->GetFrameCount();
    SetCommandId(iCommandId);
    return true;
}

// --- state ----------------------------------------------------------------------------------

void RkWinBut::Enable(bool bEnable) {
    // The base call comes first because SetState asks IsEnabled to decide on the disabled look.
    RkWin::Enable(bEnable);
    if (!bEnable) {
        SetState(STATE_DISABLED);
    }
}

// The count test keeps the frame index inside the sprite: with 2 frames, pressed gives 1 while
// over and disabled fall back to 0.
std::uint32_t RkWinBut::FrameOfState(std::uint32_t uiState) const {
    switch (uiState) {
    case STATE_PRESSED:
        return m_uiFrameCount >= 2 ? 1u : 0u;
    case STATE_OVER:
        return m_uiFrameCount >= 3 ? 2u : 0u;
    case STATE_DISABLED:
        return m_uiFrameCount > 3 ? 3u : 0u;
    default:
        return 0;
    }
}

void RkWinBut::SetState(std::uint32_t uiState) {
    if (uiState == m_uiState) {
        return;
    }
    // The hook runs while m_uiState still holds the old state, so an override can compare both. It
    // receives the requested state, even if a disabled button then shows another.
    OnStateChanged(uiState);
    m_uiState = uiState;
    std::uint32_t uiShown = uiState;
    if (!IsEnabled()) {
        // A disabled button always looks disabled; only one that has the disabled frame
        // also remembers the state as disabled.
        if (m_uiFrameCount > 3) {
            m_uiState = STATE_DISABLED;
        }
        uiShown = STATE_DISABLED;
    } else if (uiState > STATE_DISABLED) {
        // An unknown state is remembered but leaves the current frame in place.
        return;
    }
    SetFrame(FrameOfState(uiShown));
}

// --- commands -------------------------------------------------------------------------------

void RkWinBut::FireCommand() {
    if (RkWin* pkParent = GetParentWin()) {
        RkWin::PostCommand(pkParent, m_iCommandId, m_pCommandData);
    }
}

void RkWinCloseBut::FireCommand() {
    if (RkWin* pkParent = GetParentWin()) {
        RkWin::PostEvent(pkParent, EVENT_CLOSE, 0, 0);
    }
}

void RkWinBut::PlayClickSound() {
    // Without an installed sound callback the click is silent.
    if (const auto& kPlay = GetAppServices().m_kPlayStaticSound) {
        kPlay(static_cast<int>(kClickSound), 0);
    }
}

// --- the mouse step -------------------------------------------------------------------------

void RkWinBut::ProcessInput(bool& bTook) {
    if (!IsActive()) {
        return;
    }
    Bool& kPressed = ms_kLButtonPressed;
    Bool& kReleased = ms_kLButtonReleased;
    Bool& kDown = ms_kLButtonDown;

    // The base step consumes what happens over the window; one extra count each keeps the
    // left-button states for the button's own decisions below.
    if (kPressed.m_iCount != 0) {
        // Only a count that is already nonzero is raised, so this step cannot invent a press or
        // release.
        ++kPressed.m_iCount;
    }
    if (kReleased.m_iCount != 0) {
        ++kReleased.m_iCount;
    }
    if (kDown.IsSet()) {
        ++kDown.m_iCount;
    }
    RkWin::ProcessInput(bTook);
    if (!bTook) {
        // The base step did not take the mouse, so the extra count of the held state is given back
        // here.
        kDown.Consume();
    }
    // StepClick reports through these markers what it handled; they are cleared first so that an
    // older mark is not mistaken for its answer.
    kPressed.m_bMarker = false;
    kReleased.m_bMarker = false;
    // This ends the pressed look once the button is no longer held, even if no release reached
    // this window.
    if (!kDown.IsSet()) {
        m_bPressed = false;
    }

    StepClick(kPressed, kReleased, bTook, [this] {
        FireCommand();
        if (m_bClickSound) {
            PlayClickSound();
        }
    });

    // The toggle overrides only the look; the click above has already been handled as usual.
    if (m_bToggled) {
        SetState(STATE_PRESSED);
    } else if (bTook) {
        SetState(m_bPressed ? STATE_PRESSED : STATE_OVER);
    } else {
        // A button held while the pointer has moved off it shows the over look until the hold
        // ends.
        SetState(m_bPressed ? STATE_OVER : STATE_NORMAL);
    }

    // An unmarked state is consumed once, which takes back the extra count added above. A marked
    // one is consumed a second time, which uses up the press or release itself.
    for (Bool* pkState : {&kPressed, &kReleased}) {
        if (pkState->m_bMarker) {
            pkState->Consume();
            pkState->m_bMarker = false;
        }
        pkState->Consume();
    }
}
