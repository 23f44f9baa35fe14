/*
 * Turns button clicks and mouse presses on a track into an integer position and reports it to the
 * parent window. Create builds the track, the two step buttons and the slider as children, and the
 * buttons' commands come back to OnCommand while presses on the track arrive in OnChildMouse. Both
 * paths end in SetPos, which clamps the position and moves the slider, followed by Notify. That
 * order matters because the event does not carry the position: the parent reads it from the bar.
 */
#include "ui/SlideBar.h"

#include "engine/core/NiTexturingProperty.h"
#include "ui/RkSprData.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinSpr.h"

#include <cmath>
#include <string>

namespace {

// A step button from the nodes name + "Nor", "Click" and "Over"; null when one is missing.
RkWinBut* MakeSlideBarButton(NiNode* pkScene, const char* pcName, NiSourceTexture* pkTexture,
                             std::int32_t iCommand, RkWin* pkBar) {
    if (!pcName) {
        return nullptr;
    }
    const std::string kName(pcName);
    std::int32_t x = 0, y = 0;
    // The "Nor" node gives the button its place and first frame; the other two are appended in the
    // order Click, Over, so this order fixes the frame numbers.
    RkSprDataPtr spData = CreateSprDataFromLayout(pkScene, (kName + "Nor").c_str(), x, y, pkTexture);
    if (!spData || !spData->AddFrame(pkScene, (kName + "Click").c_str()) ||
        !spData->AddFrame(pkScene, (kName + "Over").c_str())) {
        return nullptr;
    }
    return RkWinBut::New(x, y, spData, pkBar, iCommand, nullptr, 0);
}

} // namespace

SlideBar* SlideBar::New(NiNode* pkScene, const char* pcTrack, const char* pcUp,
                        const char* pcDown, RkSprData* pkSlider, std::int32_t iCommandData,
                        NiNode* pkParent) {
    return NewRegisteredWindow<SlideBar>([&](SlideBar& kBar) {
        return kBar.Create(pkScene, pcTrack, pcUp, pcDown, pkSlider, iCommandData, pkParent);
    });
}

bool SlideBar::Create(NiNode* pkScene, const char* pcTrack, const char* pcUp, const char* pcDown,
                      RkSprData* pkSlider, std::int32_t iCommandData, NiNode* pkParent) {
    if (!RkWin::Create(0, 0, 0, 0, pkParent, "", 0)) {
        return false;
    }
    m_iCommandData = iCommandData;
    NiAVObject* pkTrackNode = pkScene && pcTrack ? pkScene->GetObjectByName(pcTrack) : nullptr;
    if (!pkTrackNode) {
        return false;
    }
    // The track's picture serves the track and both buttons.
    auto* pkTexturing =
        NiDynamicCast<NiTexturingProperty>(pkTrackNode->GetProperty(NiProperty::TEXTURING));
    NiSourceTexture* pkTexture =
        pkTexturing ? NiDynamicCast<NiSourceTexture>(pkTexturing->GetBaseTexture()) : nullptr;

    std::int32_t x = 0, y = 0;
    RkSprDataPtr spTrack = CreateSprDataFromLayout(pkScene, pcTrack, x, y, pkTexture);
    m_pkTrack = spTrack ? RkWinSpr::New(x, y, spTrack, this, nullptr, 0) : nullptr;
    if (!m_pkTrack || !MakeSlideBarButton(pkScene, pcUp, pkTexture, kUpCommand, this) ||
        !MakeSlideBarButton(pkScene, pcDown, pkTexture, kDownCommand, this)) {
        return false;
    }
    // The slider is made after the track, so it comes later among the child windows and is drawn
    // on top.
    m_pkSlider = RkWinSpr::New(0, 0, pkSlider, this, nullptr, 0);
    if (!m_pkSlider) {
        return false;
    }
    // The mouse falls through the slider to the track.
    m_pkSlider->Enable(false);
    // Must come last, since SetPos places the slider only when both track and slider exist.
    SetPos(0);
    return true;
}

void SlideBar::SetPos(std::int32_t iPos) {
    // The upper limit is applied before the lower one: for a range of 0 the first test gives -1
    // and the second brings it back to 0.
    if (iPos >= m_iRange) {
        iPos = m_iRange - 1;
    }
    if (iPos < 0) {
        iPos = 0;
    }
    m_iPos = iPos;
    if (!m_pkTrack || !m_pkSlider) {
        return;
    }
    const std::int32_t iLeft = m_pkTrack->GetLeft();
    const std::int32_t iTop = m_pkTrack->GetTop();
    // There is one step fewer than there are positions. With range 5, a track 100 wide at left 10
    // and a slider 20 wide, a step is 80 / 4 = 20, so position 4 puts the slider at 90 and its
    // right edge on the track's end, 110. A range of 1 would divide by zero, hence the minimum.
    std::int32_t iSteps = m_iRange - 1;
    if (iSteps == 0) {
        iSteps = 1;
    }
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (m_iOrientation == HORIZONTAL) {
        const float fStep =
            static_cast<float>(m_pkTrack->GetWidth() - m_pkSlider->GetWidth()) / static_cast<float>(iSteps);
        x = static_cast<std::int32_t>(std::trunc(static_cast<float>(m_iPos) * fStep + static_cast<float>(iLeft)));
        y = iTop;
    } else if (m_iOrientation == VERTICAL) {
        const float fStep =
            static_cast<float>(m_pkTrack->GetHeight() - m_pkSlider->GetHeight()) / static_cast<float>(iSteps);
        y = static_cast<std::int32_t>(std::trunc(static_cast<float>(m_iPos) * fStep + static_cast<float>(iTop)));
        x = iLeft;
    }
    m_pkSlider->RkWin::SetPos(x, y);
}

void SlideBar::SetRange(std::int32_t iRange) {
    m_iRange = iRange;
    // Going through SetPos both pulls the position in and moves the slider, as the step length
    // depends on the range. Shrinking the range from 10 to 4 at position 7 gives position 3.
    SetPos(m_iPos);
}

void SlideBar::StepUp() {
    SetPos(m_iPos - 1);
    Notify();
}

void SlideBar::StepDown() {
    SetPos(m_iPos + 1);
    Notify();
}

void SlideBar::Notify() {
    // A bar whose scene parent is not a window has nobody to tell, and the change is kept
    // silently.
    if (RkWin* pkParent = GetParentWin()) {
        RkWin::SendEvent(pkParent, EVENT_COMMAND, m_iCommandId, m_iCommandData);
    }
}

void SlideBar::OnCommand(std::int32_t iId, std::intptr_t) {
    if (iId == kUpCommand) {
        StepUp();
    } else if (iId == kDownCommand) {
        StepDown();
    }
}

void SlideBar::OnChildMouse(std::int32_t a, std::intptr_t b) {
    // The second argument carries the address of the child that was hit. Only the track counts,
    // which is why the slider lying over it is disabled.
    if (IsShownWithParents() && m_pkTrack && b == reinterpret_cast<std::intptr_t>(m_pkTrack) &&
        a == CHILD_LBUTTON_DOWN && IsEnabled()) {
        TrackMouse();
    }
}

void SlideBar::TrackMouse() {
    if (!m_pkTrack || !m_pkTrack->HitTestAt(ms_iMouseX, ms_iMouseY)) {
        return;
    }
    std::int32_t x = ms_iMouseX;
    std::int32_t y = ms_iMouseY;
    // The track's edges are measured in the bar's own coordinates, so the mouse point is converted
    // before the two are compared.
    ScreenToClient(x, y);
    float fRatio = 0.0f;
    if (m_iOrientation == HORIZONTAL) {
        fRatio = static_cast<float>(x - m_pkTrack->GetLeft()) / static_cast<float>(m_pkTrack->GetWidth());
    } else if (m_iOrientation == VERTICAL) {
        fRatio = static_cast<float>(y - m_pkTrack->GetTop()) / static_cast<float>(m_pkTrack->GetHeight());
    }
    // With range 5 and a track 100 wide, a point 50 from its left gives 2.5, cut to position 2,
    // and the last pixel gives 4.95, cut to 4. A result outside the range is clamped by SetPos.
    SetPos(static_cast<std::int32_t>(std::trunc(static_cast<float>(m_iRange) * fRatio)));
    Notify();
}

void RenameNumberedSlideBarNodes(NiNode* pkLayout, const char* pcNumber) {
    if (!pkLayout || !pcNumber) {
        return;
    }
    // Has to run before the bar is created, because MakeSlideBarButton appends the state to the
    // name it is given and would not find nodes with the number at the end. Names the layout lacks
    // are passed over.
    for (const char* pcButton : {"SlideBar_DnBtn", "SlideBar_UpBtn"}) {
        for (const char* pcState : {"Nor", "Click", "Over"}) {
            const std::string kFrom = std::string(pcButton) + pcState + pcNumber;
            if (NiAVObject* pkNode = pkLayout->GetObjectByName(kFrom.c_str())) {
                pkNode->SetName((std::string(pcButton) + pcNumber + pcState).c_str());
            }
        }
    }
}
