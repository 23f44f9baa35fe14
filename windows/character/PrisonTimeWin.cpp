/*
 * Shows a number of remaining seconds as a clock and a day count. Create builds the two texts, and
 * SetPrisonTime gives a starting value. Update then takes the count from the game framework if
 * that is the owner, redraws both texts through ShowSeconds and decides whether the warning
 * sounds. The count itself is not decremented here.
 */
#include "windows/character/PrisonTimeWin.h"

#include "app/AppServices.h"
#include "game/GameFrameWork.h"
#include "ui/FontSlots.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"

#include <cstdio>

namespace {

constexpr int kPrisonAlign = 5;
constexpr int kPrisonTimeFont = 6;
constexpr int kPrisonDayFont = 2;

// A text over the layout node, two pixels lower, disabled.
RkWinText* PrisonText(NiNode* pkLayout, const char* pcNode, std::int32_t fx, std::int32_t fy, int iFont,
                      const char* pcText, RkWin* pkParent) {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    // A missing node gives null, which makes Create fail, because it needs both texts.
    if (!GetLayoutNodeRect(pkLayout, pcNode, x, y, w, h)) {
        return nullptr;
    }
    RkWinText* pkText = RkWinText::New(x - fx, y - fy + 2, static_cast<std::uint32_t>(w),
                                       static_cast<std::uint32_t>(h), GetFontByIndex(iFont), pkParent, nullptr, 0);
    if (pkText) {
        pkText->SetAlign(kPrisonAlign);
        pkText->SetText(pcText);
        pkText->Enable(false);
    }
    return pkText;
}

} // namespace

PrisonTimeWin* PrisonTimeWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<PrisonTimeWin>(pkOwner);
}

bool PrisonTimeWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout(kLayoutFile, spLayout)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    if (!GetLayoutNodeRect(spLayout, "Frame", fx, fy, fw, fh) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "PrisonTimeWin")) {
        return false;
    }
    if (RkWinSpr* pkTime = AddLayoutSprite(spLayout, "Time", 0)) {
        pkTime->Enable(false);
    }
    m_pkTime = PrisonText(spLayout, "Time", fx, fy, kPrisonTimeFont, "00:00:00", this);
    m_pkDay = PrisonText(spLayout, "Day", fx, fy, kPrisonDayFont, "0", this);
    if (!m_pkTime || !m_pkDay) {
        return false;
    }
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 1.0f, 0.0f);
    // Set after the alignment, so kPlaceY decides the height and the alignment only the horizontal
    // place.
    SetY(kPlaceY);
    SetMovable(true);
    return true;
}

std::string PrisonTimeWin::ClockText(std::uint32_t uiSeconds) {
    char acText[32] = {};
    // Whole days are dropped from the hours: 90061 seconds give "01:01:01" here and "01" in
    // DayText.
    std::snprintf(acText, sizeof(acText), "%02u:%02u:%02u", uiSeconds / 3600 % 24, uiSeconds / 60 % 60,
                  uiSeconds % 60);
    return acText;
}

std::string PrisonTimeWin::DayText(std::uint32_t uiSeconds) {
    char acText[16] = {};
    std::snprintf(acText, sizeof(acText), "%02u", uiSeconds / 86400);
    return acText;
}

bool PrisonTimeWin::IsRed(std::uint32_t uiSeconds) {
    // Tested first, because values below 60 are also below 300. So 299 is red, 59 is red, 58 is
    // white.
    if (uiSeconds < kBlinkBelow) {
        return uiSeconds % 2 == 1;
    }
    return uiSeconds < kRedBelow;
}

void PrisonTimeWin::SetPrisonTime(std::uint32_t uiSeconds) {
    m_uiSeconds = uiSeconds;
    // Forgetting the last warning lets a newly set time sound it again.
    m_uiWarnedAt = 0;
    ShowSeconds(uiSeconds);
}

void PrisonTimeWin::ShowSeconds(std::uint32_t uiSeconds) {
    if (m_pkTime) {
        m_pkTime->SetText(ClockText(uiSeconds).c_str());
        m_pkTime->SetColor(IsRed(uiSeconds) ? NiColorA(1.0f, 0.0f, 0.0f, 1.0f) : NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    }
    if (m_pkDay) {
        m_pkDay->SetText(DayText(uiSeconds).c_str());
    }
}

void PrisonTimeWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // With another kind of owner, the value from SetPrisonTime stays on display unchanged.
    if (const auto* pkGame = dynamic_cast<const GameFrameWork*>(m_pkOwnerFrameWork)) {
        m_uiSeconds = pkGame->GetPrisonSeconds();
    }
    ShowSeconds(m_uiSeconds);
    // The warning sounds once when the last minute is reached, not on every frame of it.
    if (m_uiSeconds == kWarningAt && m_uiWarnedAt != kWarningAt) {
        // The mark is set even when no sound function is installed, so the test above fails on
        // later frames at 60.
        m_uiWarnedAt = kWarningAt;
        if (const auto& kPlay = GetAppServices().m_kPlayStaticSound) {
            kPlay(static_cast<int>(kWarningSound), 0);
        }
    } else if (m_uiSeconds > kWarningAt) {
        // Re-arms the warning: a count raised from 40 to 600 sounds again on reaching 60.
        m_uiWarnedAt = 0;
    }
}
