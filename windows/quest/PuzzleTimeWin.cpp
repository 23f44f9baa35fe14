/*
 * Counts a timed puzzle down and draws the time left by showing one digit picture per place.
 * Create builds each picture hidden, Start sets the count and restarts the second timer, and
 * Update then takes off the seconds, lights the fire and picks the pictures. The count is static,
 * so it belongs to no single window, while the timer and the fired flag belong to the instance.
 */
#include "windows/quest/PuzzleTimeWin.h"

#include "app/GameFrameClock.h"
#include "effects/SoundMgr.h"
#include "effects/SpriteEffect.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinSpr.h"
#include "ui/UIUtil.h"

#include <cstdio>

namespace {

constexpr float kPuzzleSecond = 1.0f;

} // namespace

std::uint32_t PuzzleTimeWin::ms_uiPuzzleRemainingSeconds = 0;

PuzzleTimeWin::PuzzleTimeWin() = default;

PuzzleTimeWin::~PuzzleTimeWin() = default;

PuzzleTimeWin* PuzzleTimeWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<PuzzleTimeWin>(pkOwner);
}

bool PuzzleTimeWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    if (!LoadLayout(kLayoutFile, spLayout) || !GetLayoutNodeRect(spLayout, "Panel01", fx, fy, fw, fh) ||
        !CreateFrameFromLayout(spLayout, "Panel01", pkOwner, "PuzzleTimeWin", nullptr)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    m_pkPanel = kBuilder.CreateSpr("Panel01", nullptr);
    RkWinSpr* pkFace = kBuilder.CreateSpr("Panel02", nullptr);
    if (!m_pkPanel || !pkFace) {
        return false;
    }
    m_pkPanel->Enable(false);
    pkFace->Enable(false);
    // Node names count places from 1 and digits from 0, so the picture of 5 in the tens of seconds
    // is "Num03_5". The tens places have six pictures, which leaves their slots 6 to 9 null.
    for (std::size_t uiPlace = 0; uiPlace < kPlaces; ++uiPlace) {
        for (std::uint32_t uiDigit = 0; uiDigit < kDigitCounts[uiPlace]; ++uiDigit) {
            char acNode[32];
            std::snprintf(acNode, sizeof(acNode), "Num%02u_%u", static_cast<unsigned>(uiPlace + 1), uiDigit);
            RkWinSpr* pkDigit = kBuilder.CreateSpr(acNode, nullptr);
            if (!pkDigit) {
                return false;
            }
            pkDigit->Enable(false);
            pkDigit->Show(false);
            m_aapDigits[uiPlace][uiDigit] = pkDigit;
        }
    }
    m_upFire = SpriteEffect::FromEffectScene(kFireEffect);
    m_kSecondTimer.m_fInterval = kPuzzleSecond;
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 0.0f);
    // Must follow the alignment: it keeps the centred x and replaces only the y.
    SetPos(GetX(), kTop);
    return true;
}

// Clearing the fired flag lets the fire burn again in a new count. With 0 seconds Update returns
// early, so the digits stay hidden.
void PuzzleTimeWin::Start(std::uint32_t uiSeconds, float fNow) {
    ms_uiPuzzleRemainingSeconds = uiSeconds;
    m_kSecondTimer.m_fInterval = kPuzzleSecond;
    m_kSecondTimer.Restart(fNow);
    m_bFired = false;
    for (const auto& aPlace : m_aapDigits) {
        for (RkWinSpr* pkDigit : aPlace) {
            if (pkDigit) {
                pkDigit->Show(false);
            }
        }
    }
}

void PuzzleTimeWin::StartCountDown(std::uint32_t uiSeconds) {
    Start(uiSeconds, g_fAppTime);
}

void PuzzleTimeWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // Stands before the zero check so that a burning fire plays on after the count has ended.
    if (m_upFire && m_upFire->IsPlaying()) {
        m_upFire->Update(fTime);
    }
    if (ms_uiPuzzleRemainingSeconds == 0) {
        return;
    }
    // At most one second comes off per call. The call that reaches 0 still draws 00:00, which then
    // stays, because later calls return above.
    if (m_kSecondTimer.Update(fTime) > 0) {
        Show(true);
        --ms_uiPuzzleRemainingSeconds;
    }
    const std::uint32_t uiLeft = ms_uiPuzzleRemainingSeconds;
    // The count stays at ten for many frames, and the flag keeps the fire from restarting in each
    // of them. A count started below ten never fires.
    if (uiLeft == kFireAtSeconds && !m_bFired) {
        m_bFired = true;
        if (m_upFire && m_pkPanel) {
            m_upFire->Play(m_pkPanel);
        }
        if (SoundMgr* pkSound = SoundMgr::GetInstance()) {
            pkSound->PlayInterfaceSoundByName(kFireSound);
        }
    }
    // 754 seconds are 12 minutes 34, shown as 1, 2, 3, 4. Minutes wrap at 60 to fit the six tens
    // pictures: 3725 seconds show 02:05.
    const std::uint32_t uiMinutes = (uiLeft / 60) % 60;
    const std::array<std::uint32_t, kPlaces> kShown{uiMinutes / 10, uiMinutes % 10, (uiLeft % 60) / 10, uiLeft % 10};
    for (std::size_t uiPlace = 0; uiPlace < kPlaces; ++uiPlace) {
        for (std::uint32_t uiDigit = 0; uiDigit < kDigitCounts[uiPlace]; ++uiDigit) {
            if (RkWinSpr* pkDigit = m_aapDigits[uiPlace][uiDigit]) {
                pkDigit->Show(uiDigit == kShown[uiPlace]);
            }
        }
    }
}

std::int32_t PuzzleTimeWin::GetShownDigit(std::size_t uiPlace) const {
    // The place is checked before it indexes the table, so one out of range gives -1.
    for (std::uint32_t uiDigit = 0; uiPlace < kPlaces && uiDigit < kDigitCounts[uiPlace]; ++uiDigit) {
        const RkWinSpr* pkDigit = m_aapDigits[uiPlace][uiDigit];
        if (pkDigit && pkDigit->IsShown()) {
            return static_cast<std::int32_t>(uiDigit);
        }
    }
    return -1;
}

bool PuzzleTimeWin::IsFirePlaying() const {
    return m_upFire && m_upFire->IsPlaying();
}
