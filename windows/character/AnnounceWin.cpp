/*
 * Keeps three fading text lines, of which the last in the array is the newest and the lowest on
 * screen. ShowAnnouncement clears or shifts the lines, then writes the last one, using up the
 * marks set beforehand for the next announcement. A timed announcement also raises a flag shared
 * by all windows of this class, which Update lowers when the timer of the window that showed it
 * runs out.
 */
#include "windows/character/AnnounceWin.h"

#include "app/GameFrameClock.h"
#include "game/GameLookups.h"
#include "ui/FontSlots.h"

bool AnnounceWin::ms_bTimedActive = false;

namespace {

constexpr int kAnnounceShadow = 1;
constexpr int kAnnounceAlign = 18;
constexpr float kAnnouncePlaceX = 0.5f;
constexpr float kAnnouncePlaceY = 0.2f;

// Colour parts from 0 to 255 become 0.0 to 1.0, with full opacity.
void SetLineColour(RkFadeTextGeometry& kLine, const GameColor& kColour) {
    kLine.SetColor(kColour.r / 255.0f, kColour.g / 255.0f, kColour.b / 255.0f, 1.0f);
}

} // namespace

AnnounceWin::~AnnounceWin() {
    for (RkFadeTextGeometryPtr& spLine : m_aspLines) {
        spLine = nullptr;
    }
}

AnnounceWin* AnnounceWin::New(IDirectMessenger* pkOwner, std::int32_t iFont) {
    return NewRegisteredWindow<AnnounceWin>([&](AnnounceWin& kWin) { return kWin.Create(pkOwner, iFont); });
}

bool AnnounceWin::Create(IDirectMessenger* pkOwner, std::int32_t iFont) {
    if (!CreateEmpty(0, 0, nullptr, pkOwner, "AnnounceWin", 0)) {
        return false;
    }
    RkFont* pkFont = GetFontByIndex(iFont < 0 ? kDefaultFont : iFont);
    if (!pkFont) {
        return false;
    }
    SpSize kSize;
    pkFont->GetTextExtent("W", 1, kSize);
    const int iLineHeight = kSize.cy;
    const GameColor kColour = GetColorInfo(kLineColourRow);
    // Each line sits its own height plus 2 below the one before: with a height of 14 the lines
    // start at -2, 14 and 30.
    int y = -2;
    for (RkFadeTextGeometryPtr& spLine : m_aspLines) {
        spLine = new RkFadeTextGeometry(pkFont);
        spLine->SetShadow(kAnnounceShadow);
        spLine->SetClipRect(RECT{0, 0, static_cast<int>(kWidth), iLineHeight});
        spLine->SetAlignFlags(kAnnounceAlign);
        SetLineColour(*spLine, kColour);
        spLine->SetTranslate(NiPoint3(0.0f, static_cast<float>(y), 0.0f));
        y += iLineHeight + 2;
        AttachChild(spLine);
    }
    // The huge interval means that no timed announcement runs; Update polls the timer only when
    // the interval is shorter.
    m_kTimedTimer.m_fInterval = kIdleInterval;
    m_kTimedTimer.Restart(g_fAppTime);
    NiNode::Update(0.0f, false);
    SetWidth(kWidth);
    SetHeight(kHeight);
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, kAnnouncePlaceX, kAnnouncePlaceY);
    Enable(false);
    return true;
}

void AnnounceWin::SetLineFont(RkFont* pkFont) {
    for (RkFadeTextGeometryPtr& spLine : m_aspLines) {
        if (spLine && pkFont) {
            spLine->SetFont(pkFont);
        }
    }
}

void AnnounceWin::ShowAnnouncement(const char* pcText, const GameColor& kColour, bool bClear, float fSeconds) {
    if (fSeconds == 0.0f) {
        fSeconds = kDefaultSeconds;
    }
    if (bClear) {
        ClearFadeLines(m_aspLines);
    } else {
        ShiftFadeLinesUp(m_aspLines);
    }
    RkFadeTextGeometry& kNewest = *m_aspLines[kLineCount - 1];
    // A timed announcement uses the caller's colour even when the default colour was also
    // requested.
    if (m_bTimedNext) {
        SetLineColour(kNewest, kColour);
        m_kTimedTimer.m_fInterval = kTimedSeconds;
        m_kTimedTimer.Restart(g_fAppTime);
        ms_bTimedActive = true;
    } else {
        SetLineColour(kNewest, m_bDefaultColourNext ? GetColorInfo(kDefaultColourRow) : kColour);
    }
    kNewest.SetText(pcText ? pcText : "");
    kNewest.SetLifeTime(fSeconds);
    // Both marks apply to one announcement only, so they are dropped whichever branch ran.
    m_bTimedNext = false;
    m_bDefaultColourNext = false;
}

void AnnounceWin::ClearLines() {
    ClearFadeLines(m_aspLines);
    m_bTimedNext = false;
}

void AnnounceWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // The timer is polled only while the window is shown, so a hidden window holds the shared flag
    // until it is shown again or ClearTimedAnnouncement is called.
    if (m_kTimedTimer.m_fInterval < kIdleInterval && IsShown() && m_kTimedTimer.Update(fTime) > 0) {
        ms_bTimedActive = false;
        m_kTimedTimer.m_fInterval = kIdleInterval;
    }
}
