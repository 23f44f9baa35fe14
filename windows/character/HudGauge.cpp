/*
 * Turns the nodes of a layout scene into HUD controls and gives the small per-frame helpers that
 * fill, show and fade them. HudLayout::Build has to succeed first: it loads the scene and stores
 * the frame's corner, which later placements are measured from. The makers return null when their
 * node is absent, and the gauge, visibility and value helpers skip null windows, so a window can
 * run on a layout that lacks some pieces. Portraits and circle gauges go further and take the
 * geometry itself out of the scene.
 */
#include "windows/character/HudGauge.h"

#include "ui/FontSlots.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "ui/InterfaceTexture.h"
#include "ui/MaskedWin.h"
#include "ui/RkWinCircleGauge.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBar.h"
#include "ui/RkWinFrame.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "data/TextData.h"
#include "ui/UiServices.h"
#include "ui/WindowEffect.h"
#include "actors/PortraitCache.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr std::uint32_t kHudGaugeTexture = 4;
// A fade below this counts as finished; at two units per second it is 0.05 ms of fading.
constexpr float kHudFadeRest = 1e-4f;
} // namespace

bool HudLayout::Build(RkWinFrame& kFrame, const char* pcFile, const char* pcFrameNode,
                      const char* pcName, IDirectMessenger* pkOwner) {
    NiSourceTexture* pkTexture = GetInterfaceTexture(kHudGaugeTexture);
    if (!pkTexture || !RkWinFrame::LoadLayout(pcFile, m_spLayout)) {
        return false;
    }
    // The place first: building the frame moves its node's quads.
    std::int32_t w = 0, h = 0;
    if (!GetLayoutNodeRect(m_spLayout, pcFrameNode, m_iX, m_iY, w, h) ||
        !kFrame.CreateFrameFromLayout(m_spLayout, pcFrameNode, pkOwner, pcName, pkTexture)) {
        return false;
    }
    // The builder gets the same origin that NodeRect subtracts, so controls it makes and controls
    // placed by hand share one coordinate system. It also holds the frame as parent, so the frame
    // must outlive the use of this builder.
    m_kBuilder.SetLayout(m_spLayout);
    m_kBuilder.SetParent(&kFrame);
    m_kBuilder.SetOrigin(m_iX, m_iY);
    return true;
}

// Turns layout coordinates into frame coordinates: a node at (120, 40) in a frame at (100, 30)
// gives (20, 10). The size is left as it is.
bool HudLayout::NodeRect(const char* pcNode, std::int32_t& x, std::int32_t& y, std::int32_t& w,
                         std::int32_t& h) const {
    if (!GetLayoutNodeRect(m_spLayout, pcNode, x, y, w, h)) {
        return false;
    }
    x -= m_iX;
    y -= m_iY;
    return true;
}

RkWinSpr* HudLayout::Sprite(const char* pcNode, bool bEnabled) {
    RkWinSpr* pkSpr = m_kBuilder.CreateSpr(pcNode, nullptr);
    if (pkSpr) {
        pkSpr->Enable(bEnabled);
    }
    return pkSpr;
}

RkWinBar* HudLayout::Bar(const char* pcNode, std::uint32_t uiDirection) {
    RkWinBar* pkBar = m_kBuilder.CreateBar(pcNode, nullptr);
    if (pkBar) {
        pkBar->SetDirection(uiDirection);
        pkBar->Enable(false);
    }
    return pkBar;
}

// The offset moves only the corner; width and height stay those of the node, so a shifted text can
// reach past its rectangle.
RkWinText* HudLayout::Text(const char* pcNode, int iFont, int iAlign, const NiColorA& kColour,
                           std::int32_t dx, std::int32_t dy, const char* pcText) {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (!NodeRect(pcNode, x, y, w, h)) {
        return nullptr;
    }
    return NewHudText(m_kBuilder.GetParent(), x + dx, y + dy, w, h, iFont, iAlign, kColour, pcText);
}

namespace {

// The named geometry of the layout (or the first geometry under a named group), taken out
// of the layout scene; null without it.
template <class T> NiPointer<T> HudTakeLayoutGeometry(NiNode* pkLayout, const char* pcNode) {
    NiAVObject* pkObject = pkLayout ? pkLayout->GetObjectByName(pcNode) : nullptr;
    // A group stands for its first child alone; an empty group or an empty first slot ends in
    // null.
    if (auto* pkGroup = NiDynamicCast<NiNode>(pkObject)) {
        pkObject = pkGroup->GetArrayCount() > 0 ? pkGroup->GetAt(0) : nullptr;
    }
    // The smart pointer must hold the geometry before the detach, because the parent's reference
    // may be the last one. An object of another type fails the cast and stays in the scene.
    NiPointer<T> spGeometry = NiDynamicCast<T>(pkObject);
    if (spGeometry && spGeometry->GetParent()) {
        spGeometry->GetParent()->DetachChild(spGeometry);
    }
    return spGeometry;
}

} // namespace

MaskedWin* NewHudPortrait(HudLayout& kLayout, const char* pcNode, std::int32_t dy) {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    std::int32_t lx = 0, ly = 0;
    // Two corners are needed: the frame-relative one places the window, the layout one shifts the
    // geometry back to the window's own origin. Both are read before the geometry leaves the
    // scene, since the lookup goes by node name.
    if (!kLayout.NodeRect(pcNode, x, y, w, h) || !GetLayoutNodeRect(kLayout.m_spLayout, pcNode, lx, ly, w, h)) {
        return nullptr;
    }
    NiPointer<NiGeometry> spGeometry = HudTakeLayoutGeometry<NiGeometry>(kLayout.m_spLayout, pcNode);
    if (!spGeometry) {
        return nullptr;
    }
    // The window stands where the node did; its geometry is drawn from the window's corner.
    spGeometry->SetTranslate(NiPoint3(static_cast<float>(-lx), static_cast<float>(-ly), 0.0f));
    if (auto* pkTexturing = NiDynamicCast<NiTexturingProperty>(spGeometry->GetProperty(NiProperty::TEXTURING))) {
        // The dark map is multiplied with the base map, so the node's picture placed there masks
        // whatever picture the base shows. A dark map that the layout already brings is kept.
        if (NiTexturingProperty::Map* pkBase = pkTexturing->GetBaseMap(); pkBase && !pkTexturing->GetDarkMap()) {
            pkTexturing->SetDarkMap(new NiTexturingProperty::Map(pkBase->GetTexture(), 0));
        }
    }
    MaskedWin* pkWin = MaskedWin::New(x, y + dy, spGeometry, kLayout.m_kBuilder.GetParent());
    if (pkWin) {
        pkWin->SetTexture(GetNoPortraitTexture());
        pkWin->Enable(false);
    }
    return pkWin;
}

RkWinCircleGauge* NewHudCircle(HudLayout& kLayout, const char* pcNode) {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (!kLayout.NodeRect(pcNode, x, y, w, h)) {
        return nullptr;
    }
    // Here the geometry has to be a NiTriShape; any other kind gives null.
    NiPointer<NiTriShape> spShape = HudTakeLayoutGeometry<NiTriShape>(kLayout.m_spLayout, pcNode);
    if (!spShape) {
        return nullptr;
    }
    RkWinCircleGauge* pkGauge =
        RkWinCircleGauge::New(x, y, spShape, 0, 0.0f, 360.0f, kLayout.m_kBuilder.GetParent());
    if (pkGauge) {
        pkGauge->Enable(false);
    }
    return pkGauge;
}

// Sizes are raised to at least 1 before the cast, because a negative width such as -1 would become
// 4294967295 as unsigned. A null text is stored as an empty one.
RkWinText* NewHudText(RkWin* pkParent, std::int32_t x, std::int32_t y, std::int32_t w,
                      std::int32_t h, int iFont, int iAlign, const NiColorA& kColour,
                      const char* pcText) {
    RkWinText* pkText = RkWinText::New(x, y, static_cast<std::uint32_t>(std::max(w, 1)),
                                       static_cast<std::uint32_t>(std::max(h, 1)),
                                       GetFontByIndex(iFont), pkParent, nullptr, 0);
    if (pkText) {
        pkText->SetAlign(iAlign);
        pkText->SetColor(kColour);
        pkText->SetText(pcText ? pcText : "");
        pkText->Enable(false);
    }
    return pkText;
}

// The order of the arguments differs from the bar's own: maximum first here, value first in
// SetValue.
void SetGauge(RkWinBar* pkBar, float fMax, float fValue) {
    if (pkBar) {
        pkBar->SetValue(fValue, fMax);
    }
}

void ShowWin(RkWin* pkWin, bool bShow) {
    if (pkWin) {
        pkWin->Show(bShow);
    }
}

void SetValueText(RkWinText* pkText, std::int64_t iValue, std::int64_t iMax) {
    if (pkText) {
        // The casts match %lld exactly, since std::int64_t is plain long on some platforms.
        pkText->SetTextFormat("%lld/%lld", static_cast<long long>(iValue), static_cast<long long>(iMax));
    }
}

// The sine keeps the window bright at first and drops it fastest at the end: a fade of 0.5 still
// gives an alpha of about 0.71.
float HudFadeAlpha(float fFade) {
    return std::sin(std::clamp(fFade, 0.0f, 1.0f) * std::numbers::pi_v<float> / 2.0f);
}

void StepHudFade(RkWin& kWin, float& fFade, float fFrameTime) {
    // A fade that is not running leaves the window alone; otherwise a normally shown window would
    // be hidden each frame.
    if (fFade <= 0.0f) {
        return;
    }
    fFade -= 2.0f * fFrameTime;
    // What the steps leave of rounding is no fade at all: the window goes at 0.5 s.
    if (fFade < kHudFadeRest) {
        fFade = 0.0f;
    }
    kWin.SetAlpha(fFade > 0.0f ? HudFadeAlpha(fFade) : 0.0f);
    if (fFade <= 0.0f) {
        kWin.Show(false);
    }
}

// The maximum is 0.95, so a share of 0.475 fills half the gauge. A negative share hides both caps,
// and the end cap never stands without the start cap.
void SetProgressGauge(RkWinBar* pkGauge, RkWin* pkStartCap, RkWin* pkEndCap, float fShare) {
    if (fShare <= 1.0f) {
        SetGauge(pkGauge, kHudGaugeFull, fShare);
        ShowWin(pkStartCap, fShare >= 0.0f);
        ShowWin(pkEndCap, fShare >= kHudGaugeFull);
    } else {
        SetGauge(pkGauge, 1.0f, 1.0f);
        ShowWin(pkStartCap, true);
        ShowWin(pkEndCap, true);
    }
}

bool IsLPJobClass(std::uint8_t ucClass) {
    return ucClass == 26 || ucClass == 27;
}

const char* HudText(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

const char* HudText2(std::uint32_t uiId) {
    const char* pcText = TextData2::GetText(uiId);
    return pcText ? pcText : "";
}

const char* HudText3(std::uint32_t uiId) {
    const char* pcText = TextData3::GetText(uiId);
    return pcText ? pcText : "";
}

std::unique_ptr<WindowEffect> MakeHudEffect(const char* pcName) {
    // Without a registered maker the result is null, so callers have to test the effect before
    // they play it.
    const auto& make = GetUiServices().m_kMakeWindowEffect;
    return make ? make(pcName) : nullptr;
}
