/*
 * Shows one text over a black sprite of half opacity and keeps the sprite, the text field and the
 * window equally wide. Create builds both children at a provisional width and fixes the height,
 * SetText then fits the widths to each new text and places the window again. ShowFor only records
 * a start and a duration; Update compares them with the frame time and asks the window manager to
 * close the window.
 */
#include "windows/quest/BoxAnnounceWin.h"

#include "app/NiApplication.h"
#include "engine/core/NiSceneHelpers.h"
#include "ui/FontSlots.h"
#include "ui/RkFont.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"

#include <algorithm>

namespace {

constexpr int kBoxAlign = 5;
constexpr float kBoxSpriteAlpha = 0.5f;

float BoxAnnounceNow() {
    const NiApplication* pkApp = NiApplication::GetApplication();
    return pkApp ? pkApp->GetCurrentTime() : 0.0f;
}

} // namespace

BoxAnnounceWin* BoxAnnounceWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<BoxAnnounceWin>(pkOwner);
}

bool BoxAnnounceWin::Create(IDirectMessenger* pkOwner) {
    RkFont* pkFont = GetFontByIndex(kFontSlot);
    if (!pkFont || !CreateEmpty(0, 0, nullptr, pkOwner, "BoxAnnounceWin", 0)) {
        return false;
    }
    SpSize kLine;
    pkFont->GetTextExtent("W", 1, kLine);
    // Three lines of the font high; a measured height of 0 counts as 1. SetText never changes this
    // height.
    const std::int32_t iHeight = 3 * std::max(kLine.cy, 1);
    NiSourceTexturePtr spTexture = CreateSolidColorTexture(0, 0, 0, 255);
    m_pkBox = spTexture
                  ? RkWinSpr::NewFromTexture(spTexture, 0, 0, kBoxWidth, iHeight, this, nullptr, 0)
                  : nullptr;
    m_pkText = RkWinText::New(0, 0, kBoxWidth, static_cast<std::uint32_t>(iHeight), pkFont, this,
                              nullptr, 0);
    if (!m_pkBox || !m_pkText) {
        return false;
    }
    m_pkBox->SetAlpha(kBoxSpriteAlpha);
    m_pkBox->Enable(false);
    m_pkText->SetAlign(kBoxAlign);
    m_pkText->Enable(false);
    SetWidth(kBoxWidth);
    SetHeight(static_cast<std::uint32_t>(iHeight));
    Enable(false);
    return true;
}

void BoxAnnounceWin::SetText(const char* pcText) {
    if (!m_pkBox || !m_pkText) {
        return;
    }
    m_pkText->SetText(pcText ? pcText : "");
    SpSize kSize;
    // A failed measurement counts as width 0, which leaves a box of just the 30 pixel margin.
    if (!m_pkText->GetTextSize(kSize)) {
        kSize.cx = 0;
    }
    const std::uint32_t uiWidth = static_cast<std::uint32_t>(std::max(kSize.cx, 0)) + kTextMargin;
    m_pkText->SetWidth(uiWidth);
    m_pkText->SetAlign(kBoxAlign);
    m_pkBox->SetSprWidth(uiWidth);
    SetWidth(uiWidth);
    // Placed after the width is set, because centring depends on the new width.
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, kPlaceX, kPlaceY);
}

const char* BoxAnnounceWin::GetText() const {
    return m_pkText ? m_pkText->GetText() : nullptr;
}

void BoxAnnounceWin::ShowFor(float fSeconds) {
    m_bTimed = true;
    m_fShownAt = BoxAnnounceNow();
    m_fDuration = fSeconds;
}

void BoxAnnounceWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // Shown at 10 for 5 seconds, it closes on the first update later than 15.
    if (m_bTimed && m_fShownAt + m_fDuration < fTime) {
        m_bTimed = false;
        if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
            pkManager->Close(this);
        }
    }
}
