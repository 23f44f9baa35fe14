/*
 * Builds one calendar cell from a shared layout and switches its look by state. Both Create and
 * CreateGift go through Build, which makes the stamp, the three date texts and, for a gift cell, a
 * hidden button with its effect. SetState then decides which of stamp and button is seen. State
 * numbers 0 to 3 double as stamp frame numbers, so the order in which Build adds frames and the
 * two enums must stay in step. A cell whose stamp was not made ignores SetState.
 */
#include "windows/quest/AttendCheckBut.h"

#include "effects/SpriteEffect.h"
#include "engine/core/NiSystem.h"
#include "ui/FontSlots.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWin.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFrame.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kStampFont = 1;
constexpr int kStampDateAlign = 1;

const NiColorA kStampWhite(1.0f, 1.0f, 1.0f, 1.0f);

// A text over the layout node's rectangle moved by (dx, dy); null without the node.
RkWinText* StampText(NiNode* pkLayout, const char* pcNode, std::int32_t dx, std::int32_t dy, RkWin* pkParent) {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(pkLayout, pcNode, x, y, w, h)) {
        return nullptr;
    }
    // A node without width or height still gets a text of one pixel, and a negative size cannot
    // turn into a huge unsigned one.
    RkWinText* pkText = RkWinText::New(x + dx, y + dy, static_cast<std::uint32_t>(std::max(w, 1)),
                                       static_cast<std::uint32_t>(std::max(h, 1)), GetFontByIndex(kStampFont),
                                       pkParent, nullptr, 0);
    if (pkText) {
        pkText->Enable(false);
        pkText->SetText("");
    }
    return pkText;
}

} // namespace

AttendCheckBut::AttendCheckBut() = default;

AttendCheckBut::~AttendCheckBut() = default;

bool AttendCheckBut::CreateGift(std::int32_t x, std::int32_t y, std::int32_t iCommandId, std::intptr_t data,
                                RkWin* pkParent, NiSourceTexture* pkTheme) {
    return Build(x, y, pkParent, pkTheme, true, iCommandId, data);
}

bool AttendCheckBut::Create(std::int32_t x, std::int32_t y, RkWin* pkParent, NiSourceTexture* pkTheme) {
    return Build(x, y, pkParent, pkTheme, false, 0, 0);
}

// Fails only while the stamp is being made, before any member is set. Missing date nodes, a
// missing gift button or a missing effect leave null members behind, which is why the other
// methods test them.
bool AttendCheckBut::Build(std::int32_t x, std::int32_t y, RkWin* pkParent, NiSourceTexture* pkTheme, bool bGift,
                           std::int32_t iCommandId, std::intptr_t data) {
    NiNodePtr spLayout;
    if (!RkWinFrame::LoadCachedLayout(kLayoutFile, spLayout)) {
        if (NiMessageBoxHook) {
            NiMessageBoxHook("Game\\AttendStamp.nif load fail", "LoadFail", 0);
        }
        return false;
    }
    // Every node stands where the layout puts it relative to the stamp, moved to the cell.
    std::int32_t bx = 0, by = 0, bw = 0, bh = 0;
    if (!GetLayoutNodeRect(spLayout, "BaseStamp", bx, by, bw, bh)) {
        return false;
    }
    // With the cell at x = 100 and BaseStamp at 30 in the layout, dx is 70, and a node at 40 lands
    // at 110.
    const std::int32_t dx = x - bx;
    const std::int32_t dy = y - by;
    std::int32_t lx = 0, ly = 0;
    RkSprDataPtr spStamp = CreateSprDataFromLayout(spLayout, "BaseStamp", lx, ly, pkTheme);
    // The layout may carry the picture under either name. The call is only a test for the node;
    // the rectangle it fills in is not used.
    const char* pcSuccess = GetLayoutNodeRect(spLayout, "SuccessStamp", lx, ly, bw, bh) ? "SuccessStamp"
                                                                                         : "SuccessStamp00";
    // The adding order gives the frame numbers of StampFrame: base 0, success 1, fail 2, gift
    // disabled 3. Only a gift cell has frame 3, so STATE_GIFT_TO_COME is meant for gift cells.
    if (!spStamp || !spStamp->AddFrame(spLayout, pcSuccess) || !spStamp->AddFrame(spLayout, "FailStamp") ||
        (bGift && !spStamp->AddFrame(spLayout, "GiftDisableBtn"))) {
        return false;
    }
    m_pkStamp = RkWinSpr::New(x, y, spStamp, pkParent, "AttendStamp", 0);
    if (!m_pkStamp) {
        return false;
    }
    m_pkStamp->Enable(false);
    m_pkMonth = StampText(spLayout, "Month", dx, dy, pkParent);
    m_pkSlash = StampText(spLayout, "Slash", dx, dy, pkParent);
    m_pkDay = StampText(spLayout, "Day", dx, dy, pkParent);
    for (RkWinText* pkText : {m_pkMonth, m_pkDay}) {
        if (pkText) {
            pkText->SetAlign(kStampDateAlign);
        }
    }
    // Written once here; SetDate and ClearDate touch only the month and the day.
    if (m_pkSlash) {
        m_pkSlash->SetText("/");
    }
    if (!bGift) {
        SetDateColor(kStampWhite);
    } else if (m_pkSlash) {
        m_pkSlash->SetAlign(kStampDateAlign);
    }
    if (bGift) {
        std::int32_t gx = 0, gy = 0;
        RkSprDataPtr spGift = CreateSprDataFromLayout(spLayout, "GiftBtnNor", gx, gy, pkTheme);
        const char* pcDone = GetLayoutNodeRect(spLayout, "MissonComplete", lx, ly, bw, bh) ? "MissonComplete"
                                                                                           : "MissonComplete00";
        // Frames go by position: normal, click, normal again, complete. Leaving out the repeated
        // normal picture would move the complete one forward by a place.
        if (spGift && spGift->AddFrame(spLayout, "GiftBtnClick") && spGift->AddFrame(spLayout, "GiftBtnNor") &&
            spGift->AddFrame(spLayout, pcDone)) {
            m_pkGift = RkWinBut::New(gx + dx, gy + dy, spGift, pkParent, iCommandId, "AttendGift", 0);
        }
        if (m_pkGift) {
            m_pkGift->SetCommandData(data);
            // The button stays hidden until SetState gives the cell a gift state; the effect below
            // is hidden to match.
            m_pkGift->Show(false);
            // The effect stays on the button: it runs whenever the lit button shows.
            m_upGiftEffect = SpriteEffect::FromEffectScene(kGiftEffect);
            if (m_upGiftEffect) {
                m_upGiftEffect->m_bHold = true;
                m_upGiftEffect->Play(m_pkGift);
                ShowGiftEffect(false);
            }
        }
    }
    return true;
}

// Only the drawing is switched, by culling the effect's root. The effect is neither stopped nor
// played again, so it can be shown and hidden at will.
void AttendCheckBut::ShowGiftEffect(bool bShow) {
    if (m_upGiftEffect && m_upGiftEffect->GetRoot()) {
        m_upGiftEffect->GetRoot()->SetAppCulled(!bShow);
    }
}

bool AttendCheckBut::IsGiftEffectShown() const {
    return m_upGiftEffect && m_upGiftEffect->GetRoot() && !m_upGiftEffect->GetRoot()->GetAppCulled();
}

void AttendCheckBut::SetState(std::int32_t iState) {
    if (!m_pkStamp) {
        return;
    }
    // Stored before the look is chosen, so GetState returns the new state even where the cell has
    // no look for it.
    m_iState = iState;
    switch (iState) {
    // The only branch that shows the stamp again after a gift state has hidden it.
    case STATE_NONE:
        m_pkStamp->Show(true);
        m_pkStamp->SetFrame(FRAME_BASE);
        if (m_pkGift) {
            m_pkGift->Show(false);
        }
        ShowGiftEffect(false);
        return;
    case STATE_GIFT_RECEIVED:
    case STATE_GIFT_CLAIMABLE:
        // A cell without a gift button has no look for these.
        if (m_pkGift) {
            // Both states put the button in the stamp's place. Claimable enables it and shows the
            // effect; received leaves it visible but disabled and dark.
            const bool bClaimable = iState == STATE_GIFT_CLAIMABLE;
            m_pkStamp->Show(false);
            m_pkGift->Show(true);
            m_pkGift->Enable(bClaimable);
            ShowGiftEffect(bClaimable);
        }
        return;
    default:
        // The state is used directly as the frame number, so STATE_MISSED (2) shows FRAME_FAIL
        // (2). Stamp visibility and gift button are left alone, so a cell coming from a gift state
        // has to pass through STATE_NONE first.
        m_pkStamp->SetFrame(static_cast<std::uint32_t>(iState));
        return;
    }
}

void AttendCheckBut::SetDateColor(const NiColorA& kColour) {
    // Kept even when the cell has no texts, so GetDateColour reports the last colour asked for.
    m_kDateColour = kColour;
    for (RkWinText* pkText : {m_pkMonth, m_pkSlash, m_pkDay}) {
        if (pkText) {
            pkText->SetColor(kColour);
        }
    }
}

void AttendCheckBut::SetDate(std::int32_t iMonth, std::int32_t iDay) {
    char acText[16];
    if (m_pkMonth) {
        // Sixteen bytes hold any 32-bit number: at most 11 characters with the sign, plus the
        // terminator.
        std::snprintf(acText, sizeof(acText), "%d", iMonth);
        m_pkMonth->SetText(acText);
    }
    if (m_pkDay) {
        std::snprintf(acText, sizeof(acText), "%d", iDay);
        m_pkDay->SetText(acText);
    }
}

void AttendCheckBut::ClearDate() {
    for (RkWinText* pkText : {m_pkMonth, m_pkDay}) {
        if (pkText) {
            pkText->SetText("");
        }
    }
}

// Gives an empty string instead of null when the text is missing or unset.
const char* AttendCheckBut::GetMonthText() const {
    return m_pkMonth && m_pkMonth->GetText() ? m_pkMonth->GetText() : "";
}

const char* AttendCheckBut::GetDayText() const {
    return m_pkDay && m_pkDay->GetText() ? m_pkDay->GetText() : "";
}
