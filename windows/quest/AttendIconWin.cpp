/*
 * Builds two buttons, one per look, in a single small frame and shows one at a time. Both carry
 * the same command, so a click on either reaches OnCommand. The lit state has no field of its own:
 * SetActive writes it as the visibility of the two buttons and IsLit reads it back from the active
 * one. Create must succeed first; until then SetActive changes nothing and IsLit is false.
 */
#include "windows/quest/AttendIconWin.h"

#include "effects/SpriteEffect.h"
#include "game/GameFrameWork.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/UIUtil.h"

namespace {

// The layout's node names: the plain ones, or those of the numbered look.
struct AttendIconNodes {
    const char* m_pcInert;
    const char* m_pcInertClick;
    const char* m_pcActive;
    const char* m_pcActiveClick;
};
constexpr AttendIconNodes kAttendIconPlain{"InertNor", "InertClick", "ActiveNor", "AcctiveClick"};
constexpr AttendIconNodes kAttendIconNumbered{"Inert00_Nor", "Inert00_Click", "Active00_Nor", "Acctive00_Click"};

} // namespace

AttendIconWin::AttendIconWin() = default;

AttendIconWin::~AttendIconWin() = default;

AttendIconWin* AttendIconWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<AttendIconWin>(pkOwner);
}

bool AttendIconWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout(kLayoutFile, spLayout)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    // The inert node alone decides the name set: if "InertNor" exists all four plain names are
    // used, otherwise all four numbered ones. The rect is read again below, where a layout with
    // neither name fails.
    const AttendIconNodes& kNodes =
        GetLayoutNodeRect(spLayout, kAttendIconPlain.m_pcInert, fx, fy, fw, fh) ? kAttendIconPlain : kAttendIconNumbered;
    if (!GetLayoutNodeRect(spLayout, kNodes.m_pcInert, fx, fy, fw, fh) ||
        !CreateFrameFromLayout(spLayout, kNodes.m_pcInert, pkOwner, "AttendButton", nullptr)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    m_pkInert = kBuilder.CreateBut(kButtonCommand, kNodes.m_pcInert, kNodes.m_pcInertClick, nullptr, nullptr, nullptr);
    m_pkActive =
        kBuilder.CreateBut(kButtonCommand, kNodes.m_pcActive, kNodes.m_pcActiveClick, nullptr, nullptr, nullptr);
    m_upEffect = SpriteEffect::FromEffectScene(kButtonEffect);
    if (!m_pkInert || !m_pkActive || !m_upEffect) {
        return false;
    }
    // The effect stays on the active button: it runs whenever the button shows.
    m_upEffect->m_bHold = true;
    m_upEffect->Play(m_pkActive);
    // The window starts unlit, whatever the effect is doing.
    m_pkActive->Show(false);
    SetMovable(false);
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.05f, 0.2f);
    return true;
}

void AttendIconWin::SetActive(bool bActive) {
    if (m_pkActive && m_pkInert) {
        m_pkActive->Show(bActive);
        m_pkInert->Show(!bActive);
    }
}

bool AttendIconWin::IsLit() const {
    return m_pkActive && m_pkActive->IsShown();
}

void AttendIconWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    (void)data;
    if (iId != kButtonCommand) {
        return;
    }
    if (auto* pkGame = dynamic_cast<GameFrameWork*>(GetOwnerFrameWork())) {
        pkGame->ToggleAttendCheckWin();
    }
    // Runs after the toggle, so the button ends unlit whatever the toggle did to it.
    SetActive(false);
}
