/*
 * Drives a progress gauge from a start time and a duration, then fades it out. Two values hold the
 * state: a duration above 0 means running, and a duration of 0 with m_fFade above 0 means fading.
 * Start sets both, while Finish, ClearTimer, a death or the end of the time zero the duration,
 * after which Update steps the fade.
 */
#include "windows/character/CastingProgressWin.h"

#include "actors/MainChar.h"
#include "app/GameFrameClock.h"
#include "ui/RkWinBar.h"
#include "ui/RkWinFactory.h"
#include "windows/character/HudGauge.h"

namespace {
constexpr float kCastingPlaceX = 0.5f;
constexpr float kCastingPlaceY = 0.8f;
} // namespace

CastingProgressWin* CastingProgressWin::New(IDirectMessenger* pkOwner, std::int32_t iProduct) {
    return NewRegisteredWindow<CastingProgressWin>(
        [&](CastingProgressWin& kWin) { return kWin.Create(pkOwner, iProduct); });
}

bool CastingProgressWin::Create(IDirectMessenger* pkOwner, std::int32_t iProduct) {
    HudLayout kLayout;
    if (!kLayout.Build(*this, iProduct != 0 ? kProductLayout : kCastingLayout, "Panel01",
                       "CastingProgressWin", pkOwner)) {
        return false;
    }
    kLayout.Sprite("Panel02");
    m_pkGauge = kLayout.Bar("Fill_HP", RkWinBar::KEEP_LEFT);
    m_pkStartCap = kLayout.Bar("Fill_HP_Start", RkWinBar::KEEP_LEFT);
    m_pkEndCap = kLayout.Bar("Fill_HP_End", RkWinBar::KEEP_LEFT);
    if (!m_pkGauge || !m_pkStartCap || !m_pkEndCap) {
        return false;
    }
    Show(false);
    Enable(false);
    SetMovable(false);
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, kCastingPlaceX, kCastingPlaceY);
    return true;
}

void CastingProgressWin::OnOpen() {
    RkWinFrame::OnOpen();
    // Opening must not bring up an idle bar, but one that is running or still fading stays
    // visible.
    if (!IsRunning() && m_fFade <= 0.0f) {
        Show(false);
    }
}

// Milliseconds become seconds, so 2500 runs for 2.5. With 0 the bar never counts as running and
// starts to fade at the next Update.
void CastingProgressWin::Start(std::uint32_t uiMs, bool bStopAtEnd) {
    m_fStartTime = g_fAppTime;
    m_fDuration = static_cast<float>(uiMs) / 1000.0f;
    m_fFade = 1.0f;
    SetGauge(m_pkGauge, 1.0f, 0.0f);
    Show(true);
    SetAlpha(1.0f);
    ShowWin(m_pkStartCap, false);
    ShowWin(m_pkEndCap, false);
    m_bStopAtEnd = bStopAtEnd;
    m_bInterrupted = false;
}

// Zeroing the duration keeps Update from writing a partial share over the full gauge.
void CastingProgressWin::Finish() {
    m_fDuration = 0.0f;
    m_fFade = 1.0f;
    ShowWin(m_pkStartCap, true);
    ShowWin(m_pkEndCap, true);
    SetGauge(m_pkGauge, 1.0f, 1.0f);
}

void CastingProgressWin::ClearTimer() {
    m_fDuration = 0.0f;
    m_fFade = 1.0f;
}

void CastingProgressWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // The flag lets this run once per start; otherwise a dead character would reset the fade to 1
    // every frame and the bar would never vanish.
    if (!m_bInterrupted && g_pkMainChar &&
        (g_pkMainChar->MatchActionCode(kDeathAction) || !g_pkMainChar->IsAlive())) {
        // A death breaks the cast off at once; the bar stays down until the next start.
        m_bInterrupted = true;
        m_fDuration = 0.0f;
        m_fFade = 1.0f;
    }
    if (IsRunning()) {
        // IsRunning guarantees a divisor above 0. Started at 10 with a duration of 2, the share at
        // time 11 is 0.5.
        const float fShare = (fTime - m_fStartTime) / m_fDuration;
        if (fShare > 1.0f && m_bStopAtEnd) {
            m_fDuration = 0.0f;
            m_fFade = 1.0f;
        } else {
            SetProgressGauge(m_pkGauge, m_pkStartCap, m_pkEndCap, fShare);
        }
        return;
    }
    StepHudFade(*this, m_fFade, g_fFrameTime);
}
