/*
 * Lays out a notice banner from three sprites and a line of text, and closes it by time or by
 * button. Create places the pieces and keeps the X the banner grows around; SetText measures the
 * text and moves the pieces to fit. OnOpen stamps the shared app clock and Update compares against
 * it, so the time runs from opening, not from SetText.
 */
#include "windows/quest/CollectPopupWin.h"

#include "app/GameFrameClock.h"
#include "ui/CSpFont.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "windows/quest/CollectLayout.h"

#include <algorithm>

namespace {

constexpr const char* kPopupLayout = "Game\\Collect_GetPopup.nif";
constexpr float kPopupPlaceY = 0.2f;

} // namespace

CollectPopupWin* CollectPopupWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<CollectPopupWin>(pkOwner);
}

bool CollectPopupWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0;
    if (!LoadLayout(kPopupLayout, spLayout) || !CollectNodePos(spLayout, "Panel01", fx, fy) ||
        !CreateFrameFromLayout(spLayout, "Panel01", pkOwner, "CollectPopupWin")) {
        return false;
    }
    const CollectOrigin kAt{spLayout, fx, fy};
    CollectButton(kAt, "ClsNor", "ClsClick", "ClsOver", nullptr, this, 0);
    m_pkMiddle = CollectSprite(kAt, "BtnMiddle", this);
    m_pkLeft = CollectSprite(kAt, "Left", this);
    m_pkRight = CollectSprite(kAt, "BtnRight", this);
    if (m_pkMiddle) {
        // Taken once, before SetText moves the sprite: read again later, it would make the banner
        // drift left with each new text.
        m_iMiddleCentre = m_pkMiddle->GetX();
    }
    m_pkText = CollectNodeText(kAt, "Text", this, 0, 5, "");
    SetPos(static_cast<std::int32_t>(ms_uiScreenWidth) / 2 - GetWidth() / 2,
           static_cast<std::int32_t>(static_cast<float>(ms_uiScreenHeight) * kPopupPlaceY));
    SetMovable(false);
    return true;
}

void CollectPopupWin::SetText(const char* pcText) {
    if (!m_pkText) {
        return;
    }
    m_pkText->SetText(pcText ? pcText : "");
    SpSize kSize{};
    std::int32_t w = 1;
    if (m_pkText->GetTextSize(kSize)) {
        // An empty or unmeasured text still gives a width of 1, so the middle sprite never gets a
        // zero or negative width.
        w = std::max<std::int32_t>(1, static_cast<std::int32_t>(kSize.cx));
    }
    if (!m_pkMiddle) {
        return;
    }
    m_pkMiddle->SetSprWidth(static_cast<std::uint32_t>(w));
    // With m_iMiddleCentre 200 and a text 101 wide, x is 200 - 50 = 150: the left cap ends at 150
    // and the right cap starts at 251.
    const std::int32_t x = m_iMiddleCentre - w / 2;
    m_pkMiddle->SetPos(x, m_pkMiddle->GetY());
    if (m_pkLeft) {
        m_pkLeft->SetPos(x - m_pkLeft->GetWidth(), m_pkLeft->GetY());
    }
    if (m_pkRight) {
        m_pkRight->SetPos(x + w, m_pkRight->GetY());
    }
}

void CollectPopupWin::OnOpen() {
    RkWinFrame::OnOpen();
    m_fOpenTime = g_fAppTime;
}

void CollectPopupWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    if (IsShown() && g_fAppTime - m_fOpenTime > kShowSeconds) {
        if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
            pkMgr->Close(this);
        }
    }
}

void CollectPopupWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    (void)data;
    // 0 is the command Create gave the close button.
    if (iId == 0) {
        if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
            pkMgr->Close(this);
        }
    }
}
