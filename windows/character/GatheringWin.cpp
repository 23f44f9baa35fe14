/*
 * Runs a timing game on a gauge that fills and empties in turn while the player tries to click
 * inside a marked zone. Start places the zone at random and sets the clock; Update draws the gauge
 * and Click judges a press, both through SweepAt, so picture and verdict agree for the same time.
 * Their fTime has to be on the g_fAppTime clock that Start stores. Update and Click share
 * m_iSweep, which limits the player to one attempt per sweep.
 */
#include "windows/character/GatheringWin.h"

#include "actors/MainChar.h"
#include "app/AppServices.h"
#include "app/GameFrameClock.h"
#include "ui/RkWinBar.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/UiServices.h"
#include "ui/WindowEffect.h"
#include "windows/character/HudGauge.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kGatheringPlaceX = 0.5f;
constexpr float kGatheringPlaceY = 0.7f;
constexpr float kGatheringZoneShare = 0.25f;

// Stays silent when the application has set no sound service.
void GatheringSound(int iKey) {
    if (const auto& play = GetAppServices().m_kPlayStaticSound) {
        play(iKey, 0);
    }
}
} // namespace

// The window is opened at once but was hidden by Create; Start is what shows it.
GatheringWin* GatheringWin::New(IDirectMessenger* pkOwner) {
    GatheringWin* pkWin = NewWindow<GatheringWin>(pkOwner);
    if (pkWin) {
        pkWin->SetMovable(false);
        if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
            pkMgr->Open(pkWin);
        }
    }
    return pkWin;
}

GatheringWin::~GatheringWin() = default;

bool GatheringWin::Create(IDirectMessenger* pkOwner) {
    HudLayout kLayout;
    if (!kLayout.Build(*this, kLayoutFile, "Panel01", "GatheringWin", pkOwner)) {
        return false;
    }
    kLayout.Sprite("Panel02");
    m_pkGauge = kLayout.Bar("Fill_HP", RkWinBar::KEEP_LEFT);
    m_pkStartCap = kLayout.Bar("Fill_HP_Start", RkWinBar::KEEP_LEFT);
    m_pkEndCap = kLayout.Bar("Fill_HP_End", RkWinBar::KEEP_LEFT);
    m_pkPickPoint = kLayout.Sprite("PickPoint");
    if (!m_pkGauge || !m_pkStartCap || !m_pkEndCap || !m_pkPickPoint) {
        return false;
    }
    // Kept from the layout, because the zone and the click positions are computed from these two
    // values.
    m_iGaugeX = m_pkGauge->GetX();
    m_iGaugeWidth = m_pkGauge->GetWidth();
    m_pkPickPoint->Show(false);
    m_pkHitEffect = MakeHudEffect("GatherSucc");
    m_pkMissEffect = MakeHudEffect("GatherFail");
    Show(false);
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, kGatheringPlaceX, kGatheringPlaceY);
    return true;
}

void GatheringWin::Start(std::uint32_t uiPeriodMs, std::uint32_t uiCount, std::int32_t) {
    m_fStartTime = g_fAppTime;
    // A period of 1500 ms and a count of 4 give 6 seconds.
    m_fRunTime = static_cast<float>(uiPeriodMs) * static_cast<float>(uiCount) / 1000.0f;
    m_fPeriod = static_cast<float>(uiPeriodMs) / 1000.0f;
    SetGauge(m_pkGauge, 1.0f, 0.0f);
    Show(true);
    SetAlpha(1.0f);
    ShowWin(m_pkStartCap, false);
    ShowWin(m_pkEndCap, false);
    // A quarter of the gauge: at width 200 the zone is 50 wide and starts 0 to 149 pixels into the
    // gauge, so it ends inside it.
    const std::int32_t iZone =
        std::min(m_iGaugeWidth, static_cast<std::int32_t>(static_cast<float>(m_iGaugeWidth) * kGatheringZoneShare));
    // A gauge no wider than its zone leaves no room to move the zone in.
    const std::int32_t iFree = m_iGaugeWidth - iZone;
    m_iZoneStart = m_iGaugeX + (iFree > 0 ? static_cast<std::int32_t>(m_kRandom() % static_cast<std::uint32_t>(iFree)) : 0);
    m_iZoneEnd = m_iZoneStart + iZone;
    m_pkPickPoint->SetPos(m_iZoneStart, 0);
    m_pkPickPoint->SetSprWidth(static_cast<std::uint32_t>(std::max(iZone, 0)));
    m_pkPickPoint->Show(true);
    m_iSweep = 0;
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, kGatheringPlaceX, kGatheringPlaceY);
}

void GatheringWin::Stop() {
    m_fRunTime = 0.0f;
    m_fFade = 1.0f;
}

// Even sweeps fill, odd ones empty. With a period of one second, 2.25 s after the start is sweep 2
// at 0.25, and 1.25 s is sweep 1 at 0.75.
void GatheringWin::SweepAt(float fTime, std::int32_t& iSweep, float& fFill) const {
    const float fElapsed = fTime - m_fStartTime;
    // A sweep of no time stands still at its start.
    const float fSweeps = m_fPeriod > 0.0f ? std::floor(fElapsed / m_fPeriod) : 0.0f;
    iSweep = static_cast<std::int32_t>(fSweeps);
    const float fInSweep = fElapsed - fSweeps * m_fPeriod;
    fFill = iSweep % 2 == 0 ? fInSweep : 1.0f - fInSweep;
}

void GatheringWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    if (g_pkMainChar && g_pkMainChar->MatchActionCode(kDeathAction)) {
        m_fRunTime = 0.0f;
        m_fFade = 1.0f;
    }
    for (const auto* pkEffect : {&m_pkHitEffect, &m_pkMissEffect}) {
        if (*pkEffect) {
            (*pkEffect)->Update(fTime);
        }
    }
    if (IsRunning()) {
        std::int32_t iSweep = 0;
        float fFill = 0.0f;
        SweepAt(fTime, iSweep, fFill);
        // Takes the higher value because Click may have moved m_iSweep one ahead; a plain
        // assignment would give the used sweep back.
        m_iSweep = std::max(m_iSweep, iSweep);
        SetProgressGauge(m_pkGauge, m_pkStartCap, m_pkEndCap, fFill);
        return;
    }
    if (m_fFade > 0.0f) {
        m_pkPickPoint->Show(false);
    }
    StepHudFade(*this, m_fFade, g_fFrameTime);
}

bool GatheringWin::Click(float fTime, std::int32_t iScreenX, std::int32_t iScreenY) {
    if (!IsRunning()) {
        return false;
    }
    std::int32_t iSweep = 0;
    float fFill = 0.0f;
    SweepAt(fTime, iSweep, fFill);
    if (iSweep < m_iSweep) {
        return false; // one attempt per sweep
    }
    const auto iFill = static_cast<std::int32_t>(static_cast<float>(m_iGaugeX) +
                                                 static_cast<float>(m_iGaugeWidth) * fFill);
    bool bHit = false;
    if (IsInside(iScreenX, iScreenY)) {
        std::int32_t cx = iScreenX, cy = iScreenY;
        ScreenToClient(cx, cy);
        // A hit needs both the pointer and the gauge's front in the zone, its end excluded. With
        // gauge x 10, width 200 and fill 0.25 the front is at 60, inside a zone from 40 to 90.
        bHit = m_iZoneStart <= cx && cx < m_iZoneEnd && m_iZoneStart <= iFill && iFill < m_iZoneEnd;
        if (auto& pkEffect = bHit ? m_pkHitEffect : m_pkMissEffect) {
            pkEffect->Play(m_pkGauge);
        }
        if (bHit) {
            Send(kHitMessage, nullptr, ROUTE_UP);
        }
        GatheringSound(bHit ? kHitSound : kMissSound);
    }
    // Uses up this sweep, also for a click outside the window: after a click in sweep 2 the next
    // one counts from sweep 3.
    m_iSweep = iSweep + 1;
    return bHit;
}

void GatheringWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    RkWinFrame::OnMessage(uiId, pvData, pkFrom);
    if (uiId == MSG_LBUTTON_PRESSED_ANYWHERE && pvData) {
        // The message data is read as two 32-bit values, screen x and then y.
        const auto* piPoint = static_cast<const std::int32_t*>(pvData);
        Click(g_fAppTime, piPoint[0], piPoint[1]);
    }
}
